// The preferences file: where it lives, what is written, what is read back from good and bad
// files, and what the user sees when it cannot be read or written.
#include <sys/resource.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

#include "app/Preferences.h"
#include "document/Globals.h"
#include "palettes/WindowState.h"
#include "platform/TextFile.h"
#include "support/ScriptedDialogs.h"

namespace {

// The preference values in the file's order, the true-or-false values as 0 or 1: the first 24,
// then those added since.
QList<qint64> prefValues() {
    namespace G = Globals;
    // Listing showCaptionOnOpen and the other flags as qint64 turns false into 0 and true into 1.
    // The tests that compare the whole list count on 20 geometry values followed by 5 flags, so a
    // new preference changes their expected lists too.
    return {G::MainWidth,         G::MainHeight,     G::MainTop,          G::MainLeft,
            G::wCaptionWidth,     G::wCaptionHeight, G::wCaptionTop,      G::wCaptionLeft,
            G::wGridWidth,        G::wGridHeight,    G::wGridTop,         G::wGridLeft,
            G::wRotateWidth,      G::wRotateHeight,  G::wRotateTop,       G::wRotateLeft,
            G::wSizeWidth,        G::wSizeHeight,    G::wSizeTop,         G::wSizeLeft,
            G::showCaptionOnOpen, G::showGridOnOpen, G::showRotateOnOpen, G::showSizeOnOpen,
            G::snapToGrid};
}

// Every geometry value set to value, every true-or-false value to show.
void setAllValues(qint64 value, bool show) {
    namespace G = Globals;
    // The loop goes over the addresses, since a list of the values themselves would only give
    // copies to write to.
    for (qint64* v : {&G::MainWidth,     &G::MainHeight,     &G::MainTop,     &G::MainLeft,
                      &G::wCaptionWidth, &G::wCaptionHeight, &G::wCaptionTop, &G::wCaptionLeft,
                      &G::wGridWidth,    &G::wGridHeight,    &G::wGridTop,    &G::wGridLeft,
                      &G::wRotateWidth,  &G::wRotateHeight,  &G::wRotateTop,  &G::wRotateLeft,
                      &G::wSizeWidth,    &G::wSizeHeight,    &G::wSizeTop,    &G::wSizeLeft}) {
        *v = value;
    }
    G::showCaptionOnOpen = G::showGridOnOpen = G::showRotateOnOpen = G::showSizeOnOpen = show;
    G::snapToGrid = show;
}

// Distinct values for every member: negative positions, palette widths above 50.
void setKnownValues() {
    namespace G = Globals;
    // These numbers must match kKnownFile one for one. A palette width of 50 or less would make
    // ReadPrefs skip that group, and the values would not survive a save and a read.
    G::MainWidth = 942, G::MainHeight = 554, G::MainTop = -20, G::MainLeft = -500;
    G::wCaptionWidth = 300, G::wCaptionHeight = 120, G::wCaptionTop = 40, G::wCaptionLeft = 1900;
    G::wGridWidth = 251, G::wGridHeight = 310, G::wGridTop = 60, G::wGridLeft = -1200;
    G::wRotateWidth = 222, G::wRotateHeight = 90, G::wRotateTop = 700, G::wRotateLeft = 5;
    // 3000000000 is above 2147483647, the largest 32-bit signed number, so it comes back unchanged
    // only if the value stays 64 bits wide on its way through the file.
    G::wSizeWidth = 260, G::wSizeHeight = 180, G::wSizeTop = 3000000000, G::wSizeLeft = 0;
    G::showCaptionOnOpen = true, G::showGridOnOpen = false;
    G::showRotateOnOpen = true, G::showSizeOnOpen = false;
    G::snapToGrid = true;
}

// The adjacent raw literals join into one line with no spaces or line breaks, as the comparison is
// byte for byte. The text ends at the 24th member; kKnownWritten cuts off the closing brace to
// append the 25th.
const QByteArray kKnownFile =
    R"({"MainWidth":942,"MainHeight":554,"MainTop":-20,"MainLeft":-500,)"
    R"("CaptionWidth":300,"CaptionHeight":120,"CaptionTop":40,"CaptionLeft":1900,)"
    R"("GridWidth":251,"GridHeight":310,"GridTop":60,"GridLeft":-1200,)"
    R"("RotateWidth":222,"RotateHeight":90,"RotateTop":700,"RotateLeft":5,)"
    R"("SizeWidth":260,"SizeHeight":180,"SizeTop":3000000000,"SizeLeft":0,)"
    R"("showCaptionOnOpen":true,"showGridOnOpen":false,"showRotateOnOpen":true,)"
    R"("showSizeOnOpen":false})";
// What SavePrefs writes for those values: the 24 first, then the members added since.
const QByteArray kKnownWritten = kKnownFile.chopped(1) + R"(,"snapToGrid":true})";

// A palette group's four values (width, height, top, left) by its key prefix.
QList<qint64> groupValues(const QString& group) {
    namespace G = Globals;
    if (group == "Caption") {
        return {G::wCaptionWidth, G::wCaptionHeight, G::wCaptionTop, G::wCaptionLeft};
    }
    if (group == "Grid") {
        return {G::wGridWidth, G::wGridHeight, G::wGridTop, G::wGridLeft};
    }
    if (group == "Rotate") {
        return {G::wRotateWidth, G::wRotateHeight, G::wRotateTop, G::wRotateLeft};
    }
    // Any name other than the three above ends up here, so a misspelt group would be compared with
    // the Size values without a warning.
    return {G::wSizeWidth, G::wSizeHeight, G::wSizeTop, G::wSizeLeft};
}

// A failed QVERIFY in here leaves only this helper: the failure is recorded, but the calling test
// runs on. The folder has to be made first, because init gives each test an empty configuration
// folder.
void writePrefFile(const QByteArray& bytes) {
    QVERIFY(QDir().mkpath(Globals::prefFolder()));
    QVERIFY(TextFile::writeReplace(Globals::prefFilePath(), bytes));
}

QByteArray prefFileBytes() {
    QByteArray bytes;
    if (!TextFile::readBytes(Globals::prefFilePath(), bytes)) {
        // A marker text instead of empty bytes keeps a file that cannot be read apart from an
        // empty one, and it shows up in the message of a failed comparison.
        return "<unreadable>";
    }
    return bytes;
}

}  // namespace

// The tests set the values in Globals, prepare or spoil the file, call ReadPrefs or SavePrefs,
// then compare the values, the bytes on disk and the list of dialogs shown. Qt Test runs init and
// cleanup around each test, and around each row of a test that has a _data function.
class TestPreferences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        Globals::resetToStart();
        mConfig = std::make_unique<QTemporaryDir>();
        QVERIFY(mConfig->isValid());
        // This must be set before anything asks for prefFolder(), which is expected to lie below
        // it. It keeps the tests away from the preferences of the user who runs them.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(mConfig->path()));
        mDialogs = &ScriptedDialogs::install();
    }
    void cleanup() {
        ScriptedDialogs::uninstall();
        mConfig.reset();
    }

    void missingFileKeepsStartValuesAndMakesTheFolders() {
        const QString folder = mConfig->path() + "/Brisvale Software/MV-Map-Tool";
        QCOMPARE(Globals::prefFolder(), folder);
        QCOMPARE(Globals::prefFilePath(), folder + "/MV-Map.json");
        // The folder must be absent at this point, or its presence after ReadPrefs would prove
        // nothing.
        QVERIFY(!QFileInfo::exists(folder));

        Globals::ReadPrefs();
        QVERIFY(QFileInfo(folder).isDir());
        // Reading makes the folders but no file; a first file appears only through SavePrefs.
        QVERIFY(!QFileInfo::exists(Globals::prefFilePath()));
        QCOMPARE(prefValues(), QList<qint64>(25, 0));
        QVERIFY(mDialogs->calls().empty());
    }

    void valuesSurviveToTheNextRun() {
        setKnownValues();
        const QList<qint64> saved = prefValues();
        Globals::SavePrefs();

        // Clearing the values in memory makes sure that what is compared next came from the file.
        Globals::resetToStart();
        Globals::ReadPrefs();
        QCOMPARE(prefValues(), saved);
        QVERIFY(mDialogs->calls().empty());

        // Every end of a run rewrites the file in full, also when nothing changed.
        QVERIFY(QFile::remove(Globals::prefFilePath()));
        Globals::SavePrefs();
        QCOMPARE(prefFileBytes(), kKnownWritten);
    }

    void writtenFileIsCompactJsonInFixedOrder() {
        setKnownValues();
        Globals::SavePrefs();
        QCOMPARE(prefFileBytes(), kKnownWritten);

        // Over an earlier file, at start values.
        Globals::resetToStart();
        Globals::SavePrefs();
        // The expected text stops at showSizeOnOpen: with snapToGrid false that member is left
        // out, while kKnownWritten, where it is true, has it.
        QCOMPARE(prefFileBytes(),
                 QByteArray(R"({"MainWidth":0,"MainHeight":0,"MainTop":0,"MainLeft":0,)"
                            R"("CaptionWidth":0,"CaptionHeight":0,"CaptionTop":0,"CaptionLeft":0,)"
                            R"("GridWidth":0,"GridHeight":0,"GridTop":0,"GridLeft":0,)"
                            R"("RotateWidth":0,"RotateHeight":0,"RotateTop":0,"RotateLeft":0,)"
                            R"("SizeWidth":0,"SizeHeight":0,"SizeTop":0,"SizeLeft":0,)"
                            R"("showCaptionOnOpen":false,"showGridOnOpen":false,)"
                            R"("showRotateOnOpen":false,"showSizeOnOpen":false})"));
    }

    void paletteGroupReadOnlyAboveFifty_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QByteArray>("width");  // JSON text of the width value, empty: no key
        QTest::addColumn<bool>("read");
        for (const char* group : {"Caption", "Grid", "Rotate", "Size"}) {
            // The limit itself is not enough: a width of 50 leaves the whole group alone, 51 lets
            // it be read.
            QTest::addRow("%s 50", group) << QString(group) << QByteArray("50") << false;
            QTest::addRow("%s 51", group) << QString(group) << QByteArray("51") << true;
        }
        QTest::newRow("Caption 80") << "Caption" << QByteArray("80") << true;
        QTest::newRow("Caption -80") << "Caption" << QByteArray("-80") << false;
        // A whole number written with a decimal point counts as whole, while 80.5 below is refused
        // and takes the rest of its group with it.
        QTest::newRow("Caption 80.0") << "Caption" << QByteArray("80.0") << true;
        QTest::newRow("Caption no width") << "Caption" << QByteArray() << false;
        QTest::newRow("Caption width text") << "Caption" << QByteArray("\"80\"") << false;
        QTest::newRow("Caption width 80.5") << "Caption" << QByteArray("80.5") << false;
    }
    void paletteGroupReadOnlyAboveFifty() {
        QFETCH(QString, group);
        QFETCH(QByteArray, width);
        QFETCH(bool, read);
        // 7 appears nowhere in the file text, so a 7 found afterwards means that the value was not
        // touched.
        setAllValues(7, false);
        QByteArray text = "{";
        if (!width.isEmpty()) {
            text += "\"" + group.toLatin1() + "Width\":" + width + ",";
        }
        text += "\"" + group.toLatin1() + "Height\":200,";
        text += "\"" + group.toLatin1() + "Top\":-30,";
        text += "\"" + group.toLatin1() + "Left\":40}";
        writePrefFile(text);

        Globals::ReadPrefs();
        // toLongLong gives 0 for "80.0", hence the special case. It also gives 0 for the empty,
        // quoted and 80.5 widths, but those rows expect four times 7 and never use the result.
        const qint64 expectedWidth = width == "80.0" ? 80 : width.toLongLong();
        QCOMPARE(groupValues(group),
                 read ? QList<qint64>({expectedWidth, 200, -30, 40}) : QList<qint64>(4, 7));
        // The other values are untouched.
        QCOMPARE(Globals::MainWidth, 7);
        for (const QString other : {"Caption", "Grid", "Rotate", "Size"}) {
            if (other != group) {
                QCOMPARE(groupValues(other), QList<qint64>(4, 7));
            }
        }
        QVERIFY(mDialogs->calls().empty());
    }

    // The main window has no lower limit on its width and accepts negative positions. The file
    // holds no palette keys, which does not get in the way of reading these four.
    void mainBoundsReadAsTheyAre() {
        // A main window on a screen left of and above the primary one.
        writePrefFile(R"({"MainLeft":-500,"MainTop":-20,"MainWidth":800,"MainHeight":600})");
        Globals::ReadPrefs();
        QCOMPARE(Globals::MainLeft, -500);
        QCOMPARE(Globals::MainTop, -20);
        QCOMPARE(Globals::MainWidth, 800);
        QCOMPARE(Globals::MainHeight, 600);
    }

    // Files made by others or damaged: what reads is taken, the rest keeps its value, and no
    // message is shown. Before reading, every geometry value is 7 and every show value true.
    void badFileTakesWhatReads_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<qint64>>("main");  // width, height, top, left
        QTest::addColumn<QList<qint64>>("grid");  // width, height, top, left
        QTest::addColumn<bool>("showGrid");
        const QList<qint64> kept(4, 7);

        QTest::newRow("empty") << QByteArray() << kept << kept << true;
        QTest::newRow("blank") << QByteArray(" \r\n\t ") << kept << kept << true;
        // MainWidth is complete in this text, yet it is not taken: a text that fails to parse
        // gives no values at all.
        QTest::newRow("cut short")
            << QByteArray(R"({"MainWidth":800,"MainHeight":)") << kept << kept << true;
        QTest::newRow("not JSON") << QByteArray("MainWidth=800\n") << kept << kept << true;
        // The bad bytes sit in a member nobody reads, and still the whole file is refused.
        QTest::newRow("not UTF-8")
            << QByteArray("{\"MainWidth\":800,\"x\":\"\xff\xfe\"}") << kept << kept << true;
        QTest::newRow("array") << QByteArray("[800,600]") << kept << kept << true;
        QTest::newRow("number") << QByteArray("800") << kept << kept << true;
        QTest::newRow("empty object") << QByteArray("{}") << kept << kept << true;
        // Each main value stands by itself, so a height is taken without a width, unlike in a
        // palette group.
        QTest::newRow("missing keys")
            << QByteArray(R"({"MainHeight":600})") << QList<qint64>{7, 600, 7, 7} << kept << true;
        // Only MainHeight has a usable type. GridHeight is a good number, but without a numeric
        // GridWidth its group is not read, and the number 1 does not pass for true.
        QTest::newRow("wrong types")
            << QByteArray(R"({"MainWidth":"800","MainHeight":600,"MainTop":true,"MainLeft":[1],)"
                          R"("GridWidth":{"a":1},"GridHeight":90,"showGridOnOpen":1})")
            << QList<qint64>{7, 600, 7, 7} << kept << true;
        QTest::newRow("nulls") << QByteArray(R"({"MainWidth":null,"showGridOnOpen":null})") << kept
                               << kept << true;
        // 8e2 is the whole number 800 and is taken. 600.25 has a fraction, and 1e300 and
        // 18446744073709551615 (2^64 - 1) do not fit in a qint64, so these three keep 7.
        QTest::newRow("whole and broken numbers")
            << QByteArray(R"({"MainWidth":8e2,"MainHeight":600.25,"MainTop":1e300,)"
                          R"("MainLeft":18446744073709551615})")
            << QList<qint64>{800, 7, 7, 7} << kept << true;
        // A GridWidth of 120 opens the group; after that each member is judged alone, so the text
        // and the null keep 7 while -5 is taken.
        QTest::newRow("bad value in a read group")
            << QByteArray(R"({"GridWidth":120,"GridHeight":"x","GridTop":null,"GridLeft":-5,)"
                          R"("showGridOnOpen":false})")
            << kept << QList<qint64>{120, 7, 7, -5} << false;
        // Members are found by name: the file gives left, height, top, width as 3, 4, 5, 6, which
        // in the column's order is 6, 4, 5, 3.
        QTest::newRow("other order and extra keys")
            << QByteArray(
                   R"({"Theme":[1,2],"MainLeft":3,"MainHeight":4,"MainTop":5,"MainWidth":6})")
            << QList<qint64>{6, 4, 5, 3} << kept << true;
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\"MainWidth\":800}")
                                         << QList<qint64>{800, 7, 7, 7} << kept << true;
    }
    void badFileTakesWhatReads() {
        QFETCH(QByteArray, text);
        QFETCH(QList<qint64>, main);
        QFETCH(QList<qint64>, grid);
        QFETCH(bool, showGrid);
        // The flags start as true so that a false can only have come from the file.
        setAllValues(7, true);
        writePrefFile(text);

        Globals::ReadPrefs();
        QCOMPARE(QList<qint64>({Globals::MainWidth, Globals::MainHeight, Globals::MainTop,
                                Globals::MainLeft}),
                 main);
        QCOMPARE(groupValues("Grid"), grid);
        QCOMPARE(Globals::showGridOnOpen, showGrid);
        QCOMPARE(groupValues("Caption"), QList<qint64>(4, 7));
        QVERIFY(Globals::showCaptionOnOpen);
        QVERIFY(mDialogs->calls().empty());
    }

    void unreadableFileShowsOneMessageAndTakesNothing_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("a folder") << "folder";  // cannot be read, even by root
        QTest::newRow("a link in a loop") << "loop";
        QTest::newRow("a pipe") << "pipe";
    }
    void unreadableFileShowsOneMessageAndTakesNothing() {
        QFETCH(QString, what);
        const QString path = Globals::prefFilePath();
        // The links and the pipe can only be created in a folder that exists.
        Globals::ConfirmPrefFolder();
        if (what == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (what == "loop") {
            // The first link stands at the preference path and points to the .other name; the
            // second points back, so opening either one never reaches a file.
            QVERIFY(QFile::link(path + ".other", path));
            QVERIFY(QFile::link(path, path + ".other"));
        } else {
            // Mode 0600 lets the owner read and write, so permissions are not what stops the read.
            // A plain blocking open of a pipe without a writer would wait forever, so ReadPrefs
            // must return without doing that.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        setAllValues(7, true);
        mDialogs->expectMessage();

        Globals::ReadPrefs();
        QCOMPARE(mDialogs->calls().size(), size_t(1));
        QCOMPARE(mDialogs->calls()[0].kind, ScriptedDialogs::Kind::Message);
        QCOMPARE(mDialogs->calls()[0].text, QString("Error accessing preference file."));
        QCOMPARE(mDialogs->pending(), 0);
        // The order of prefValues(): 20 geometry values at 7, then the five flags at 1.
        QList<qint64> kept(20, 7);
        kept << 1 << 1 << 1 << 1 << 1;
        QCOMPARE(prefValues(), kept);

        // Nor can it be written over: silently, with the values left as they are.
        Globals::SavePrefs();
        QCOMPARE(mDialogs->calls().size(), size_t(1));
        // (A link in a loop leads nowhere: the write puts a file in its place.)
        QCOMPARE(QFileInfo(path).isFile(), what == "loop");
        QCOMPARE(prefValues(), kept);
        // What stands at the path differs from row to row, so some of these removals fail as
        // expected and their results are not checked.
        QFile::remove(path + ".other");
        QFile::remove(path);
        QDir().rmdir(path);
    }

    void failedWriteKeepsTheEarlierFile() {
        setKnownValues();
        Globals::SavePrefs();
        QCOMPARE(prefFileBytes(), kKnownWritten);

        // A write that fails part-way (the file size limit stands for a full disk).
        setAllValues(99, false);
        struct rlimit before {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        // Only the soft limit is lowered. The hard limit stays as it was, which lets the process
        // raise the soft one again without special rights.
        struct rlimit small = before;
        small.rlim_cur = 16;
        // Writing past the limit raises SIGXFSZ, which by default ends the process. Once ignored,
        // the write returns an error instead, and SavePrefs has to deal with it.
        std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        Globals::SavePrefs();
        // The limit goes back before any check, because a failed check leaves the function and
        // would keep later writes of the test program at 16 bytes.
        setrlimit(RLIMIT_FSIZE, &before);

        QVERIFY(mDialogs->calls().empty());
        QCOMPARE(prefFileBytes(), kKnownWritten);
        // Hidden files are listed too, so a temporary file left over from the failed write would
        // show up even if its name began with a dot.
        QCOMPARE(QDir(Globals::prefFolder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"MV-Map.json"});
        QCOMPARE(Globals::MainWidth, 99);
    }

private:
    // Replaced in init and reset in cleanup, which deletes the folder with whatever a test left in
    // it.
    std::unique_ptr<QTemporaryDir> mConfig;
    // Not owned: init takes the address of what install() returns, and cleanup ends its use
    // through uninstall().
    ScriptedDialogs* mDialogs = nullptr;
};

QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
