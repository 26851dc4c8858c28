// The platform layer: whole-file reads and the safe replace-write, and what each does with
// files that are not what they seem: pipes, devices, folders, links, pictures larger than they
// declare.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "document/JsonWriter.h"
#include "platform/Pictures.h"
#include "platform/TextFile.h"
#include "support/HostilePictures.h"

namespace {
// A GIF whose logical screen is width x height pixels, holding one 1 x 1 frame in its corner.
// The reader reports the frame's size, but decoding gives a picture of the whole screen.
QByteArray gif(int width, int height) {
    QByteArray bytes("GIF89a");
    for (const int side : {width, height}) {
        bytes.append(static_cast<char>(side & 0xFF));
        bytes.append(static_cast<char>(side >> 8 & 0xFF));
    }
    bytes.append("\x80\x00\x00", 3);                 // a global colour table of 2 colours
    bytes.append("\xFF\xFF\xFF\x00\x00\x00", 6);     // white, black
    bytes.append("\x2C\0\0\0\0\x01\0\x01\0\0", 10);  // a 1 x 1 frame at 0, 0
    bytes.append("\x02\x02\x44\x01\x00", 5);         // LZW: clear, colour 0, end
    bytes.append('\x3B');
    return bytes;
}

// The header of a 24-bit BMP of width x height pixels (a negative height: stored top down);
// its pixels follow.
QByteArray bmpHeader(qint32 width, qint32 height) {
    QByteArray bytes("BM");
    const auto add = [&bytes](qint64 value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.append(static_cast<char>(value >> (8 * i) & 0xFF));
        }
    };
    add(54, 4);  // file size
    add(0, 4);
    add(54, 4);  // where the pixels start
    add(40, 4);  // the header's size
    add(width, 4);
    add(height, 4);
    add(1, 2);               // planes
    add(24, 2);              // bits a pixel
    bytes.append(24, '\0');  // no compression, and the rest all 0
    return bytes;
}

QByteArray encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(picture);
    return bytes;
}

// An icon file holding one PNG picture. Its directory entry says 256 x 256 (a size byte of
// 0), which is what the reader reports, whatever the size of the PNG.
QByteArray iconWithPng(const QByteArray& png) {
    QByteArray bytes("\0\0\x01\0\x01\0", 6);  // an icon file with one picture
    bytes.append("\0\0\0\0\x01\0\x20\0", 8);  // 256 x 256, 1 plane, 32 bits
    const qint32 size = static_cast<qint32>(png.size());
    for (const qint32 value : {size, qint32{22}}) {  // bytes, and where they start
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.append(static_cast<char>(value >> shift & 0xFF));
        }
    }
    return bytes + png;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What a path holds, to compare before and after an operation that must leave it alone.
QString describe(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return QStringLiteral("nothing");
    }
    if (info.isDir()) {
        return QStringLiteral("folder: ") +
               QDir(path)
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                   .join(u',');
    }
    if (!info.isFile()) {
        return QStringLiteral("not an ordinary file");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("unreadable file");
    }
    return QStringLiteral("file %1: ").arg(static_cast<int>(info.permissions()), 0, 16) +
           QString::fromLatin1(file.readAll().toHex());
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

bool makePipe(const QString& path) {
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}
}  // namespace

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

    void failedWriteKeepsTheEarlierFile_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("full disk") << "full disk";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("in a missing folder") << "missing folder";
        QTest::newRow("a read-only file") << "read-only file";
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("a device (/dev/full)") << "device";
    }
    void failedWriteKeepsTheEarlierFile() {
        QFETCH(QString, target);
        QTemporaryDir dir;
        QString path = dir.filePath("map.mv_map");
        QVERIFY(TextFile::writeReplace(path, "first"));
        QVERIFY(TextFile::writeReplace(path, "second"));
        QByteArray bytes;
        QVERIFY(TextFile::readBytes(path, bytes));
        QCOMPARE(bytes, QByteArray("second"));

        if (target == "folder") {
            path = dir.filePath("maps");
            QVERIFY(QDir(dir.path()).mkdir("maps"));
            writeFile(dir.filePath("maps/inside.mv_map"), "inside");
        } else if (target == "missing folder") {
            path = dir.filePath("missing/map.mv_map");
        } else if (target == "read-only file") {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        } else if (target == "pipe") {
            path = dir.filePath("pipe");
            QVERIFY(makePipe(path));
        } else if (target == "device") {
            // As root, a copy of /dev/full in the test's folder, so that a failing test
            // cannot replace the machine's own; others cannot write in /dev anyway.
            path = QStringLiteral("/dev/full");
            if (geteuid() == 0) {
                path = dir.filePath("full");
                QCOMPARE(mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 7)),
                         0);
            }
        }
        const QString before = describe(path);
        const QStringList entriesBefore = entries(dir.path());

        QString error;
        bool wrote = false;
        if (target == "full disk") {
            // A write that fails part-way (the file size limit stands for a full disk).
            struct rlimit limit {};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
            struct rlimit small = limit;
            small.rlim_cur = 4;
            std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            wrote = TextFile::writeReplace(path, "a text longer than the limit", &error);
            setrlimit(RLIMIT_FSIZE, &limit);
        } else {
            wrote = TextFile::writeReplace(path, "a text", &error);
        }
        QVERIFY(!wrote);
        QVERIFY(!error.isEmpty());
        QCOMPARE(describe(path), before);
        QCOMPARE(entries(dir.path()), entriesBefore);  // no temporary file left behind
    }

    void readingRefusesWhatIsNotAnOrdinaryFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("a link to /dev/zero") << "link to /dev/zero";
        QTest::newRow("a link loop") << "link loop";
        QTest::newRow("a missing file") << "missing";
        QTest::newRow("a file without read permission") << "unreadable";
    }
    void readingRefusesWhatIsNotAnOrdinaryFile() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("map.mv_map");
        if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("map.mv_map"));
        } else if (kind == "pipe") {
            QVERIFY(makePipe(path));
        } else if (kind == "link to /dev/zero") {
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (kind == "link loop") {
            QVERIFY(QFile::link(dir.filePath("other.mv_map"), path));
            QVERIFY(QFile::link(path, dir.filePath("other.mv_map")));
        } else if (kind == "unreadable") {
            if (geteuid() == 0) {
                QSKIP("root reads a file without read permission");
            }
            writeFile(path, "{}");
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        }

        // A read that waited for a writer or never ended would stop the test here with
        // SIGALRM rather than hang the whole test run.
        alarm(30);
        QElapsedTimer timer;
        timer.start();
        QByteArray bytes("earlier");
        QString readError;
        const bool read = TextFile::readBytes(path, bytes, &readError);
        QString text("earlier");
        QString textError;
        const bool readText = TextFile::readUtf8(path, text, &textError);
        QString pictureError;
        const QImage picture = Pictures::load(path, &pictureError);
        alarm(0);

        QVERIFY(!read);
        QVERIFY(!readError.isEmpty());
        QCOMPARE(bytes, QByteArray("earlier"));
        QVERIFY(!readText);
        QCOMPARE(textError, readError);
        QCOMPARE(text, QString("earlier"));
        QVERIFY(picture.isNull());
        QVERIFY(!pictureError.isEmpty());
        QVERIFY2(timer.elapsed() < 5000, "refused at once");
    }

    void readingStopsAtItsBound_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("maxBytes");
        QTest::newRow("empty") << 0 << qint64{0};
        QTest::newRow("exactly the bound") << 1000 << qint64{1000};
        QTest::newRow("one byte over") << 1001 << qint64{1000};
        QTest::newRow("far over") << 100000 << qint64{10};
    }
    void readingStopsAtItsBound() {
        QFETCH(int, size);
        QFETCH(qint64, maxBytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("map.mv_map");
        writeFile(path, QByteArray(size, 'x'));
        QByteArray bytes("earlier");
        QString error;
        const bool read = TextFile::readBytes(path, bytes, &error, maxBytes);
        QCOMPARE(read, size <= maxBytes);
        QCOMPARE(bytes, read ? QByteArray(size, 'x') : QByteArray("earlier"));
        QCOMPARE(error.isEmpty(), read);
    }

    void kernelFilesThatShowNoSizeAreReadWithinTheBound() {
        // The kernel's files show a size of 0, yet hold text: reading goes on to the end, or
        // stops at the bound.
        const QString path = QStringLiteral("/proc/self/status");
        if (!QFileInfo::exists(path)) {
            QSKIP("no /proc here");
        }
        QCOMPARE(QFileInfo(path).size(), 0);
        QByteArray bytes;
        QVERIFY(TextFile::readBytes(path, bytes));
        QVERIFY(bytes.startsWith("Name:"));
        QString error;
        QByteArray bounded("earlier");
        QVERIFY(!TextFile::readBytes(path, bounded, &error, 16));
        QCOMPARE(bounded, QByteArray("earlier"));
        QVERIFY(!error.isEmpty());
    }

    void theLargestMapFileIsWithinTheReadBound() {
        // The largest background the program stores, as the BMP it writes (the size of a
        // one-row picture's BMP and of each further row tell), and as a 32-bit BMP with the
        // largest header, as another program may store it. Either leaves room for the objects
        // and the settings.
        constexpr qint64 side = Pictures::kMaxBackgroundSide;
        const qint64 oneRow = Pictures::encodeBmp(Pictures::blank(side, 1)).size();
        const qint64 row = Pictures::encodeBmp(Pictures::blank(side, 2)).size() - oneRow;
        QVERIFY(row >= side * 3);
        const qint64 written = oneRow + (side - 1) * row;
        const qint64 thirtyTwoBit = 138 + side * side * 4;
        for (const qint64 bmp : {written, thirtyTwoBit}) {
            const qint64 background = MapFile::JsonWriter::base64LinesSize(bmp);
            QVERIFY(background > bmp * 4 / 3);
            QVERIFY(TextFile::kMaxReadBytes - background >= qint64{32} * 1024 * 1024);
        }
    }

    void readingWithoutMemoryFailsWithAReason() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer needs more address space than this test allows");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("AddressSanitizer needs more address space than this test allows");
#endif
#endif
        // A file that needs more memory than the process may have: a sparse 512 MiB file,
        // with the address space limited to what the process has now and 128 MiB more.
        QTemporaryDir dir;
        const QString path = dir.filePath("map.mv_map");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64{512} * 1024 * 1024));
        }
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly)) {
            QSKIP("no /proc here");
        }
        const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
        QVERIFY(pages > 0);
        struct rlimit limit {};
        QCOMPARE(getrlimit(RLIMIT_AS, &limit), 0);
        struct rlimit small = limit;
        small.rlim_cur = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + 128 * 1024 * 1024);
        QCOMPARE(setrlimit(RLIMIT_AS, &small), 0);
        QByteArray bytes("earlier");
        QString error;
        const bool read = TextFile::readBytes(path, bytes, &error);
        setrlimit(RLIMIT_AS, &limit);
        QVERIFY(!read);
        QCOMPARE(error, QString("There is not enough memory to read the file."));
        QCOMPARE(bytes, QByteArray("earlier"));
    }

    void picturesLargerThanTheLimitAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");  // of the picture that decoding the bytes gives
        QTest::addColumn<bool>("accepted");
        QTest::newRow("GIF, 6 x 20000 screen, 1 x 1 frame")
            << gif(6, 20000) << QSize(6, 20000) << false;
        QTest::newRow("GIF, 30000 x 8000 screen")
            << gif(30000, 8000) << QSize(30000, 8000) << false;
        QTest::newRow("GIF, one pixel too wide") << gif(16385, 1) << QSize(16385, 1) << false;
        QTest::newRow("GIF, as wide as allowed") << gif(16384, 1) << QSize(16384, 1) << true;
        QTest::newRow("GIF, as tall as allowed") << gif(2, 16384) << QSize(2, 16384) << true;
        QTest::newRow("GIF, small") << gif(3, 2) << QSize(3, 2) << true;
        QTest::newRow("PNG, one pixel too tall")
            << encoded(Pictures::blank(1, 16385), "PNG") << QSize(1, 16385) << false;
        QTest::newRow("BMP, top down, far too tall")
            << bmpHeader(3, -33554687) << QSize(3, 33554687) << false;
        QTest::newRow("BMP, top down, as tall as allowed")
            << bmpHeader(3, -16384) + QByteArray(12 * 16384, '\x7F') << QSize(3, 16384) << true;
        QTest::newRow("BMP, as wide as allowed")
            << Pictures::encodeBmp(Pictures::blank(16384, 2)) << QSize(16384, 2) << true;
        QTest::newRow("icon holding a 20000 x 2 PNG")
            << iconWithPng(encoded(Pictures::blank(20000, 2), "PNG")) << QSize(20000, 2) << false;
    }
    void picturesLargerThanTheLimitAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(bool, accepted);
        // The file is named .png whatever it holds: the content decides how it is read.
        QTemporaryDir dir;
        const QString path = dir.filePath("site.png");
        writeFile(path, bytes);

        QString decodeError;
        const QImage decoded = Pictures::decode(bytes, &decodeError);
        QString loadError;
        const QImage loaded = Pictures::load(path, &loadError);
        for (const auto& [picture, error] :
             {std::pair{decoded, decodeError}, {loaded, loadError}}) {
            if (!accepted) {
                QVERIFY(picture.isNull());
                QCOMPARE(error, QStringLiteral("The picture is %1 x %2 pixels; the largest that "
                                               "can be opened is 16384 x 16384.")
                                    .arg(size.width())
                                    .arg(size.height()));
                continue;
            }
            QCOMPARE(picture.size(), size);
            // A map file stores the picture as BMP and reads that back through decode().
            QString why;
            const QImage back = Pictures::decode(Pictures::encodeBmp(picture), &why);
            QCOMPARE(why, QString());
            QCOMPARE(back.size(), size);
        }
    }

    // Files that would take the decoder far more time or memory than they are worth are
    // refused from their bytes, before any pixel is made; the ordinary ones open.
    void hostilePicturesAreRefusedBeforeDecoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");  // empty: opened
        const QString scans =
            "The picture has more than 100 scans, more than can be opened; "
            "saving it again as an ordinary JPEG helps.";
        QTest::newRow("progressive JPEG as Qt writes it")
            << HostilePictures::progressiveJpeg() << QString();
        QTest::newRow("JPEG of 100 scans") << HostilePictures::jpegWithScans(100) << QString();
        QTest::newRow("JPEG of 101 scans") << HostilePictures::jpegWithScans(101) << scans;
        QTest::newRow("JPEG of 5000 scans") << HostilePictures::jpegWithScans(5000) << scans;
        QTest::newRow("JPEG claiming 16384 x 16384") << HostilePictures::jpegClaiming(16384, 16384)
                                                     << HostilePictures::tooShort(16384, 16384);
        QTest::newRow("JPEG claiming 9000 x 12000")
            << HostilePictures::jpegClaiming(9000, 12000) << HostilePictures::tooShort(9000, 12000);
        QTest::newRow("JPEG claiming 64 x 48")
            << HostilePictures::jpegClaiming(64, 48) << QString();
        QTest::newRow("PNG claiming 16384 x 16384") << HostilePictures::pngClaiming(16384, 16384)
                                                    << HostilePictures::tooShort(16384, 16384);
        QTest::newRow("PNG claiming 16384 x 2000")
            << HostilePictures::pngClaiming(16384, 2000) << HostilePictures::tooShort(16384, 2000);
    }
    void hostilePicturesAreRefusedBeforeDecoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath("site.jpg");
        writeFile(path, bytes);
        QString decodeError;
        const QImage decoded = Pictures::decode(bytes, &decodeError);
        QString loadError;
        QByteArray compressed("earlier");
        const QImage loaded = Pictures::load(path, compressed, &loadError);
        for (const auto& [picture, error] :
             {std::pair{decoded, decodeError}, {loaded, loadError}}) {
            QCOMPARE(error, refusal);
            QCOMPARE(picture.isNull(), !refusal.isEmpty());
        }
        // An opened JPEG is kept as its bytes, to be stored so in the map file, when they are
        // fewer than its pixels'.
        const bool kept = refusal.isEmpty() && bytes.size() < loaded.sizeInBytes();
        QCOMPARE(compressed, kept ? bytes : QByteArray());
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
