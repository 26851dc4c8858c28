// Writes the map that bench/xdamage_latency.sh opens in the program: 20 000 objects of all
// seven kinds on an 8000 x 6000 site kept as a JPEG, every fifth captioned. They all lie on the
// site, so that the fitted view needs no scroll bars; at 100 % most of them are out of view.
//
// The site has a frame 120 map pixels wide of one flat colour (kFrame in xdamage_latency.cpp),
// by which the measuring program finds where the canvas shows the site and at what zoom. No
// object lies in the top band of the frame, where it looks. Three places are kept clear of
// other objects: two objects to select (a cone at (600, 500), an arrow 300 pixels to its right)
// and a spot of empty ground between them, in view fitted and at 100 % from the top left.
//
// Usage: xdamage_map PATH   (XDAMAGE_SITE=12000x9000 for another site size)
#include <QApplication>
#include <QPainter>
#include <cstdio>
#include <random>

#include "document/MapDocument.h"
#include "document/MapFileWriter.h"
#include "document/ObjectKinds.h"
#include "platform/Pictures.h"

namespace {
int kWidth = 8000;
int kHeight = 6000;
constexpr int kObjects = 20000;
constexpr int kFrameWidth = 120;

QImage site() {
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(QColor(40, 200, 220));
    QPainter painter(&picture);
    painter.fillRect(kFrameWidth, kFrameWidth, kWidth - 2 * kFrameWidth, kHeight - 2 * kFrameWidth,
                     QColor(96, 112, 88));
    painter.setPen(Qt::NoPen);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(kFrameWidth, kWidth - kFrameWidth - 100),
        y(kFrameWidth, kHeight - kFrameWidth - 60), shade(60, 180);
    for (int i = 0; i < 3000; ++i) {
        painter.setBrush(QColor(shade(random), shade(random), shade(random)));
        painter.drawRect(x(random), y(random), 100, 60);
    }
    return picture;
}
}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: xdamage_map PATH\n");
        return 2;
    }
    if (const QByteArray size = qgetenv("XDAMAGE_SITE"); !size.isEmpty()) {
        const QList<QByteArray> sides = size.split('x');
        kWidth = sides.value(0).toInt();
        kHeight = sides.value(1).toInt();
        if (kWidth < 2000 || kHeight < 2000) {
            std::fprintf(stderr, "XDAMAGE_SITE is WIDTHxHEIGHT, each at least 2000\n");
            return 2;
        }
    }
    Pictures::allowLargePictures();
    MapDocument map;
    // The settings a new map starts with in the program.
    map.setGateWidth(MapDefaults::kGateWidth);
    map.setGridSize(MapDefaults::kGridSize);
    map.setSlalomWidth(MapDefaults::kSlalomWidth);
    for (const SizeGroup group : {SizeGroup::Cones, SizeGroup::Directionals, SizeGroup::Pointers}) {
        map.setSize(group, MapDefaults::kObjectSize);
    }
    const QByteArray jpeg = Pictures::encodeJpeg(site());
    map.setBackground(Pictures::decode(jpeg), jpeg);

    const auto kinds = ObjectKinds::all();
    const std::vector<QPointF> kept = {QPointF(600, 500), QPointF(900, 500), QPointF(750, 500)};
    std::mt19937 random(20240613);
    std::uniform_int_distribution<int> left(0, kWidth - 60), top(2 * kFrameWidth, kHeight - 60);
    std::uniform_int_distribution<int> tenths(0, 63);
    std::vector<CanvasObjectRef> objects;
    objects.reserve(kObjects);
    while (objects.size() + 2 < kObjects) {
        const QPointF at(left(random), top(random));
        bool clear = true;
        for (const QPointF& place : kept) {
            clear =
                clear && (std::abs(at.x() - place.x()) > 140 || std::abs(at.y() - place.y()) > 140);
        }
        if (!clear) {
            continue;
        }
        const std::size_t i = objects.size();
        const ObjectKind& kind = kinds[i % kinds.size()];
        CanvasObjectRef object = map.makeObject(
            kind.picture(), i % 5 == 0 ? QStringLiteral("Gate %1").arg(i) : QString(),
            QLatin1String(kind.name));
        object->Left = static_cast<qint64>(at.x());
        object->Top = static_cast<qint64>(at.y());
        object->rotation = tenths(random) / 10.0;
        objects.push_back(std::move(object));
    }
    // The two to select, centred on their places: a cone and an arrow.
    for (std::size_t k = 0; k < 2; ++k) {
        const ObjectKind& kind = kinds[k == 0 ? 0 : kinds.size() - 1];
        CanvasObjectRef object =
            map.makeObject(kind.picture(), QString(), QLatin1String(kind.name));
        object->Left = static_cast<qint64>(kept[k].x()) - object->Width() / 2;
        object->Top = static_cast<qint64>(kept[k].y()) - object->Height() / 2;
        objects.push_back(std::move(object));
    }
    map.insertObjects(0, objects);
    QString error;
    if (!MapFileWriter::write(map, QString::fromLocal8Bit(argv[1]), &error, nullptr,
                              MapFileWriter::kPieceBytes, true)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
