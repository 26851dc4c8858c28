// The platform layer: whole-file reads and the safe replace-write.
#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "platform/Pictures.h"
#include "platform/TextFile.h"

class TestPlatform : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textFileReadsUtf8Whole() {
        QTemporaryDir dir;
        const QString path = dir.filePath("t.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Kegel \xc3\xa9\xe2\x86\x92 1\n2");
        file.close();
        QString text;
        QVERIFY(TextFile::readUtf8(path, text));
        QCOMPARE(text, QString::fromUtf8("Kegel \xc3\xa9\xe2\x86\x92 1\n2"));
        QString error;
        QVERIFY(!TextFile::readUtf8(dir.filePath("missing.txt"), text, &error));
        QVERIFY(!error.isEmpty());
    }

    void failedWriteKeepsTheEarlierFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("map.mv_map");
        QVERIFY(TextFile::writeReplace(path, "first"));
        QVERIFY(TextFile::writeReplace(path, "second"));
        QByteArray bytes;
        QVERIFY(TextFile::readBytes(path, bytes));
        QCOMPARE(bytes, QByteArray("second"));

        // A write that fails part-way (the file size limit stands for a full disk): the
        // earlier file keeps its content.
        struct rlimit before {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        struct rlimit small = before;
        small.rlim_cur = 4;
        std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const bool wrote = TextFile::writeReplace(path, "a text longer than the limit", &error);
        setrlimit(RLIMIT_FSIZE, &before);
        QVERIFY(!wrote);
        QVERIFY(!error.isEmpty());
        QVERIFY(TextFile::readBytes(path, bytes));
        QCOMPARE(bytes, QByteArray("second"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"map.mv_map"});
    }

    void picturesRoundTripThroughBmpAndClampSizes() {
        QImage picture = Pictures::blank(3, 2);
        QCOMPARE(picture.pixel(0, 0), qRgba(0, 0, 0, 0));
        picture.setPixel(1, 1, qRgb(10, 200, 30));
        const QImage back = Pictures::decode(Pictures::encodeBmp(picture));
        QCOMPARE(back.size(), QSize(3, 2));
        QCOMPARE(back.pixel(1, 1) & 0xFFFFFF, qRgb(10, 200, 30) & 0xFFFFFF);

        QCOMPARE(Pictures::blank(0, -5).size(), QSize(1, 1));
        QCOMPARE(Pictures::scaled(picture, 40000, 2).size(), QSize(32767, 2));

        QString error;
        QVERIFY(Pictures::decode("not a picture", &error).isNull());
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
