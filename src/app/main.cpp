#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "document/FileTypeGroup1.h"
#include "platform/Pictures.h"

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const CommandLine line = CommandLine::parse(arguments);

    if (line.headless()) {
        // Exports need no display: unless told otherwise, draw without one.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // A command-line tool speaks for itself: Qt's own notes would only clutter its
        // one line of reason.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtFatalMsg) {
                std::fprintf(stderr, "%s\n", qPrintable(text));
            }
        });
        QGuiApplication application(argc, argv);
        App::setUp();
        Pictures::allowLargePictures();
        return line.run();
    }

    QApplication application(argc, argv);
    App::setUp();
    Pictures::allowLargePictures();
    FileTypeGroup1::registerAll();

    App::Event_Open();
    int result = 0;
    {
        MainWindow window;
        window.show();
        if (!line.map.isEmpty()) {
            window.openMapFile(line.map);
        }
        result = QApplication::exec();
    }
    App::Event_Close();
    return result;
}
