// Fuzzes the preferences file: whatever the file holds, reading it, saving the preferences
// and reading them again gives the very values that the first read gave, and the file the
// program saved reads without a complaint.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "app/Preferences.h"
#include "palettes/WindowState.h"
#include "platform/Dialogs.h"

namespace {
// Answers every dialog at once without showing anything, and counts the messages.
class SilentDialogs : public Dialogs {
public:
    void message(QWidget*, const QString&) override { ++messages; }
    Answer askYesNoCancel(QWidget*, const QString&) override { return Answer::Cancel; }
    Recovery askRecover(QWidget*, const QString&) override { return Recovery::Later; }
    QString openFile(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    bool askSlalom(QWidget*, Slalom&) override { return false; }
    bool askTurn(QWidget*, double&, bool, bool&) override { return false; }
    bool askExportOptions(QWidget*, bool&, bool&) override { return false; }
    bool askVehicle(QWidget*, Vehicle&) override { return false; }
    bool askRules(QWidget*, std::vector<Rule>&) override { return false; }
    bool askCount(QWidget*, const QString&, const QString&, int&, int, int) override {
        return false;
    }
    bool askHazard(QWidget*, QString&, bool&) override { return false; }
    void showModal(QWidget*) override {}
    QAction* popup(QMenu*, const QPoint&) override { return nullptr; }
    std::unique_ptr<ProgressWindow> progress(QWidget*, const QString&) override { return {}; }
    qint64 clockMs() override { return 0; }
    bool askLength(QWidget*, const QString&, double&, QString&) override { return false; }
    bool print(QWidget*, QPrinter&) override { return false; }

    static inline int messages = 0;
};

// Every value that the preferences file holds.
using Values = std::array<qint64, 24>;

Values readValues() {
    Globals::resetToStart();
    Globals::ReadPrefs();
    return {Globals::MainLeft,       Globals::MainTop,          Globals::MainWidth,
            Globals::MainHeight,     Globals::wCaptionLeft,     Globals::wCaptionTop,
            Globals::wCaptionWidth,  Globals::wCaptionHeight,   Globals::wGridLeft,
            Globals::wGridTop,       Globals::wGridWidth,       Globals::wGridHeight,
            Globals::wRotateLeft,    Globals::wRotateTop,       Globals::wRotateWidth,
            Globals::wRotateHeight,  Globals::wSizeLeft,        Globals::wSizeTop,
            Globals::wSizeWidth,     Globals::wSizeHeight,      Globals::showCaptionOnOpen,
            Globals::showGridOnOpen, Globals::showRotateOnOpen, Globals::showSizeOnOpen};
}

QString describe(const Values& values) {
    QStringList numbers;
    for (const qint64 value : values) {
        numbers << QString::number(value);
    }
    return numbers.join(u' ');
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The preferences live in a folder of the fuzzer's own, never the user's; in memory
    // where there is such a place, since every save waits for the disk.
    const QString shm = QStringLiteral("/dev/shm");
    static QTemporaryDir* config = QFileInfo(shm).isWritable()
                                       ? new QTemporaryDir(shm + QStringLiteral("/mv-fuzz-XXXXXX"))
                                       : new QTemporaryDir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config->path()));
    startFuzzing();
    Dialogs::install(std::make_unique<SilentDialogs>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Globals::ConfirmPrefFolder();
    {
        QFile file(Globals::prefFilePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
                static_cast<qint64>(size)) {
            fail("the preferences file cannot be written", file.errorString());
        }
    }
    const Values first = readValues();
    Globals::SavePrefs();
    const int messages = SilentDialogs::messages;
    const Values second = readValues();
    if (SilentDialogs::messages != messages) {
        fail("the preferences file the program saved cannot be read");
    }
    if (second != first) {
        fail("saved preferences read back differently",
             QStringLiteral("first %1, then %2").arg(describe(first), describe(second)));
    }
    return 0;
}
