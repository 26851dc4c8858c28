#include <QApplication>

#include "app/App.h"
#include "app/MainWindow.h"
#include "document/FileTypeGroup1.h"
#include "platform/Pictures.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    App::setUp();
    Pictures::allowLargePictures();
    FileTypeGroup1::registerAll();

    App::Event_Open();
    int result = 0;
    {
        MainWindow window;
        window.show();
        result = QApplication::exec();
    }
    App::Event_Close();
    return result;
}
