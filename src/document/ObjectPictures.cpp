/*
 * Each picture function keeps its image in a local static, so the first call runs loadPicture and
 * later calls skip it.
 */
#include "document/ObjectPictures.h"

#include <QImageReader>

// Kept outside the namespaces, because Q_INIT_RESOURCE declares a function that must be found at
// global scope.
static void initPictureResources() {
    Q_INIT_RESOURCE(pictures);
}

namespace ObjectPictures {
namespace {
int gLoads = 0;

QImage loadPicture(const char* fileName) {
    static const bool resourcesReady = (initPictureResources(), true);
    (void)resourcesReady;
    ++gLoads;
    QImageReader reader(QStringLiteral(":/pictures/") + QLatin1String(fileName));
    QImage image = reader.read();
    if (image.isNull()) {
        // The pictures are built into the program; a missing one is a build fault.
        qCritical("Picture %s could not be loaded: %s", fileName, qPrintable(reader.errorString()));
        // The caller's static keeps this null image too, so a failed load is not tried again.
        return image;
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
}  // namespace

// The function's name is also the file's: Cone_Top reads ":/pictures/Cone_Top.png", so renaming
// one means renaming the other.
#define MV_PICTURE_PROVIDER(name)                                \
    const QImage& name() {                                       \
        static const QImage picture = loadPicture(#name ".png"); \
        return picture;                                          \
    }

MV_PICTURE_PROVIDER(Cone_Top)
MV_PICTURE_PROVIDER(Cone_Top_Green)
MV_PICTURE_PROVIDER(Cone_Pointer_Orange)
MV_PICTURE_PROVIDER(Cone_Pointer_Green)
MV_PICTURE_PROVIDER(direction_arrow)
MV_PICTURE_PROVIDER(direction_left_arrow)
MV_PICTURE_PROVIDER(direction_right_arrow)
MV_PICTURE_PROVIDER(direction_icon)
MV_PICTURE_PROVIDER(direction_left_icon)
MV_PICTURE_PROVIDER(direction_right_icon)

#undef MV_PICTURE_PROVIDER

int loadCount() {
    return gLoads;
}
}  // namespace ObjectPictures
