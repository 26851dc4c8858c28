#include "FuzzSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>

#include "platform/Pictures.h"

namespace {
// Qt's warnings about broken pictures would flood the output at thousands of inputs a
// second; a fatal message still ends the run.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Qt fatal: %s\n", qPrintable(text));
    }
}
}  // namespace

void startFuzzing() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    // Qt keeps argc and argv for the application's life. libFuzzer's own arguments are not
    // for Qt, which would take some of them for its own.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: it lives as long as the process. The map reader's target drives a
    // canvas, a widget.
    static QApplication* app = new QApplication(argc, argv);
    Q_UNUSED(app);
    Pictures::allowLargePictures();
}

bool declaresLargePicture(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.width() > kFuzzMaxDeclaredSide || size.height() > kFuzzMaxDeclaredSide) {
        return true;
    }
    if (bytes.size() >= 10 && (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))) {
        const auto byte = [&bytes](int i) {
            return static_cast<int>(static_cast<uchar>(bytes[i]));
        };
        return (byte(6) | byte(7) << 8) > kFuzzMaxDeclaredSide ||
               (byte(8) | byte(9) << 8) > kFuzzMaxDeclaredSide;
    }
    return false;
}

void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "\n*** %s%s%s\n", what, detail.isEmpty() ? "" : ": ", qPrintable(detail));
    std::abort();
}
