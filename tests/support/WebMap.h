/*
 * Builds one fixed, repeatable map for tests to compare against. The caller passes in a
 * MapDocument; fill() gives it the picture painted by site(), then the objects, scale, sheet, line
 * and hazard. The awkward texts are shared constants, so a test can look for exactly what was put
 * in.
 */
#pragma once

#include <QPainter>
#include <QString>
#include <cmath>
#include <vector>

#include "document/MapDocument.h"
#include "document/ObjectKinds.h"

// The map the web page's tests export: a site of 1600 x 1000 pixels in large patches of colour,
// 28 objects of all seven kinds at many turns, captions that must come out as text, a scale, a
// driving line, a hazard with a name and a sheet title and subtitle with quotes and ampersands.
namespace WebMap {
// Markup characters and both kinds of quote: written out unescaped, these would become elements or
// end an attribute instead of showing as text.
inline const QString kScriptCaption = QStringLiteral("<script>alert(1)</script>");
inline const QString kTitle = QStringLiteral("Tom & \"Jerry's\" <b>Sprint</b>");
inline const QString kSubtitle = QStringLiteral("Round 3 & 4 'wet' \"dry\"");
inline const QString kQuoteCaption = QStringLiteral("Gate \"A\" & 'B'");
inline const QString kHazardName = QStringLiteral("Pole <i>&</i> \"curb\"");

inline QImage site(int width = 1600, int height = 1000) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(90, 96, 100));
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    const QColor colours[] = {QColor(70, 140, 60), QColor(150, 150, 150), QColor(200, 180, 120),
                              QColor(60, 70, 80)};
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(colours[i % 4]);
        // The remainders keep each 300 x 200 patch inside the picture, so width must exceed 300
        // and height 200. At the default size, i = 4 lands at (192, 44).
        painter.drawRect(QRect((i * 373) % (width - 300), (i * 211) % (height - 200), 300, 200));
    }
    return picture;
}

inline void fill(MapDocument& map, int width = 1600, int height = 1000) {
    map.setBackground(site(width, height));
    for (const SizeGroup group : {SizeGroup::Cones, SizeGroup::Pointers, SizeGroup::Directionals}) {
        map.setSize(group, 100);
    }
    const auto kinds = ObjectKinds::all();
    std::vector<CanvasObjectRef> objects;
    for (int i = 0; i < 28; ++i) {
        const ObjectKind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
        // The order matters: 8 is also a multiple of 4, so its own test must come first. Objects
        // 0, 4, 12, 16, 20 and 24 get "Gate n".
        const QString caption = i == 3       ? kScriptCaption
                                : i == 8     ? kQuoteCaption
                                : i % 4 == 0 ? QStringLiteral("Gate %1").arg(i)
                                             : QString();
        CanvasObjectRef object = map.makeObject(kind.picture(), caption, QLatin1String(kind.name));
        // Four rows of seven, at fixed places whatever the site size: object 8 goes to (300, 330).
        object->Left = 100 + (i % 7) * 200;
        object->Top = 120 + (i / 7) * 210;
        // Radians, from 0 to 2.8.
        object->rotation = (i % 5) * 0.7;
        objects.push_back(object);
    }
    map.insertObjects(0, objects);
    SiteScale scale;
    scale.pixelsPerMetre = 10.0;
    map.setScale(scale);
    SheetSettings sheet;
    sheet.title = kTitle;
    sheet.subtitle = kSubtitle;
    sheet.north = 30.0;
    map.setSheet(sheet);
    std::vector<QPointF> line;
    for (int i = 0; i < 7; ++i) {
        // A wave about y = 450 that stays between 150 and 750.
        line.emplace_back(140 + i * 200, 150 + 300 * std::sin(i * 0.9) + 300);
    }
    map.setLine(line);
    SiteFeatures::Features features;
    SiteFeatures::Hazard hazard;
    hazard.name = kHazardName;
    hazard.points = {QPointF(800, 60)};
    hazard.radius = 20;
    features.hazards.push_back(hazard);
    map.setFeatures(features, QStringLiteral("Hazard"));
}
}  // namespace WebMap
