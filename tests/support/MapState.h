/*
 * Takes a snapshot of a map as plain values, so that a test can compare the map before an edit
 * with the map after its undo. Equality goes member by member, and the order of the objects counts
 * too. The object pointers are compared as addresses and own nothing, so a snapshot keeps no
 * object alive.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QTest>
#include <vector>

#include "document/MapDocument.h"

// Everything an edit can change, field by field.
struct MapState {
    struct Object {
        // Compared by address, so an equal copy standing in the object's place counts as a change.
        const CanvasObject* identity;
        QString type;
        qint64 left;
        qint64 top;
        double rotation;
        QString caption;
        // The picture's cache key, not its pixels: a picture made anew differs even when it looks
        // the same.
        qint64 picture;
        bool selected;
        bool operator==(const Object&) const = default;
    };
    std::vector<Object> objects;
    const CanvasObject* selected = nullptr;
    MapSettings settings;
    // The background's size and pixels: a picture that the history kept as its compressed
    // bytes comes back decoded anew, as the same pixels.
    size_t background = 0;
    bool operator==(const MapState&) const = default;

    static MapState of(const MapDocument& map) {
        MapState state;
        for (const CanvasObjectRef& o : map.objects()) {
            state.objects.push_back({o.get(), o->type, o->Left, o->Top, o->rotation, o->Caption,
                                     o->pix->picture().cacheKey(), o->Selected});
        }
        state.selected = map.selectedObject().get();
        state.settings = map.settings();
        const QImage& background = map.background();
        // Width and height are hashed along with the bytes, so a 4 x 2 and a 2 x 4 picture holding
        // the same bytes still differ.
        state.background =
            qHashMulti(0, background.width(), background.height(),
                       QByteArrayView(background.constBits(), background.sizeInBytes()));
        return state;
    }
    QString describe() const {
        QStringList lines;
        for (const Object& o : objects) {
            // The last part follows the picture key directly and brings its own space, so the line
            // of an unselected object ends at the key.
            lines << QStringLiteral("%1 at (%2, %3) turned %4 \"%5\" picture %6%7")
                         .arg(o.type)
                         .arg(o.left)
                         .arg(o.top)
                         .arg(o.rotation)
                         .arg(o.caption)
                         .arg(o.picture)
                         .arg(o.selected ? " selected" : "");
        }
        lines << QStringLiteral("grid %1 steps %2 shown %3, gate %4, cones %5, background %6")
                     .arg(settings.GridSize)
                     .arg(settings.gridSteps)
                     .arg(settings.ShowGrid)
                     .arg(settings.GateWidth)
                     .arg(settings.ConeSize)
                     .arg(background);
        return lines.join('\n');
    }
};

// Compares two states, showing both when they differ.
#define COMPARE_STATE(actual, expected)                           \
    QVERIFY2((actual) == (expected),                              \
             qPrintable(QStringLiteral("\nnow:\n%1\nwanted:\n%2") \
                            .arg((actual).describe(), (expected).describe())))
