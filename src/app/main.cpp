#include <QApplication>

#include "app/App.h"
#include "app/MainWindow.h"
#include "cli/CommandLine.h"
#include "document/FileTypeGroup1.h"
#include "platform/Pictures.h"
#include "platform/Translations.h"

int main(int argc, char* argv[]) {
    const CommandLine line = CommandLine::parse(argc, argv);
    // The exports run here as in marvane-map-tool-cli, the very same code, with no window.
    if (line.headless()) {
        return line.runHeadless(argc, argv);
    }

    QApplication application(argc, argv);
    Translations::install();
    App::setUp();
    Pictures::allowLargePictures();
    Pictures::quietDecoders();
    FileTypeGroup1::registerAll();

    App::Event_Open();
    int result = 0;
    {
        MainWindow window;
        window.show();
        // Maps left behind by a crash are offered over the window they open in.
        window.offerRecovery();
        window.openStartMap(line.map, line.unusableName.isEmpty());
        result = QApplication::exec();
    }
    App::Event_Close();
    return result;
}
