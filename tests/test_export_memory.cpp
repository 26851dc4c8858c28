// The command-line export holds what it draws: the site's picture, a band of rows and the
// objects, not the bytes the site was stored as. Told by how far the export raises the peak
// resident memory of the process that runs it.
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <functional>
#include <string>

#include "cli/CommandLine.h"
#include "document/MapDocument.h"
#include "document/MapFileWriter.h"
#include "document/ObjectKinds.h"
#include "platform/BmpRows.h"
#include "support/Files.h"
#include "support/Sanitizers.h"

namespace {
// A figure of /proc/self/status, in bytes.
qint64 statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stoll(line.substr(prefix.size())) * 1024;
        }
    }
    return -1;
}

// How far the work raises the process's peak resident memory above its resident memory before
// it (the peak is reset first).
qint64 peakAdded(const std::function<void()>& work) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const qint64 before = statusBytes("VmRSS");
    work();
    return statusBytes("VmHWM") - before;
}

// A map of a site of that size under 200 objects of every kind, turned, some captioned.
void makeMap(MapDocument& map, int width, int height) {
    QImage site(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(site.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = qRgb(x * 7 % 256, y * 5 % 256, (x ^ y) % 256);
        }
    }
    map.setBackground(site);
    const auto kinds = ObjectKinds::all();
    std::vector<CanvasObjectRef> objects;
    for (int i = 0; i < 200; ++i) {
        const ObjectKind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
        CanvasObjectRef object = map.makeObject(
            kind.picture(), i % 4 == 0 ? QStringLiteral("Gate %1").arg(i) : QString(),
            QLatin1String(kind.name));
        object->Left = i * 37 % std::max(1, width);
        object->Top = i * 53 % std::max(1, height);
        object->rotation = (i % 9) * 0.3;
        objects.push_back(object);
    }
    map.insertObjects(0, objects);
}
}  // namespace

class TestExportMemory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theExportHoldsThePictureAndNotItsBytes() {
#ifdef MV_ADDRESS_SANITIZER
        // AddressSanitizer keeps freed memory aside for a while to catch late uses, so the
        // peak tells nothing of what the export holds.
        QSKIP("memory figures mean nothing under AddressSanitizer");
#endif
        QTemporaryDir dir;
        const QString path = dir.filePath("site.mv_map");
        qint64 picture = 0;
        qint64 bytes = 0;
        {
            MapDocument map;
            makeMap(map, 4000, 3000);
            QVERIFY(MapFileWriter::write(map, path));
            picture = map.background().sizeInBytes();
            bytes = BmpRows::Writer(map.background()).size();
        }
        const QString out = dir.filePath("site.jpg");
        int status = -1;
        const qint64 added = peakAdded([&] {
            status = CommandLine::parse(QStringList{"--export-jpeg", path, out})
                         .run(CommandLine::Program::Exports);
        });
        QCOMPARE(status, 0);
        QVERIFY(fileBytes(out).startsWith("\xFF\xD8"));
        const QByteArray figures =
            QStringLiteral("peak raised by %1 MiB; picture %2 MiB, bytes %3 MiB")
                .arg(added >> 20)
                .arg(picture >> 20)
                .arg(bytes >> 20)
                .toUtf8();
        // The picture is held (the figure tells the memory held), its bytes are not beside it.
        QVERIFY2(added > picture * 9 / 10, figures.constData());
        QVERIFY2(added < picture + bytes / 2, figures.constData());
    }
};

QTEST_MAIN(TestExportMemory)
#include "test_export_memory.moc"
