// Fuzzes the map file reader: whatever the bytes, MapFile::read either refuses them with a
// reason, or gives a background picture that the program can store again as the BMP of a
// map file and read back. A map that reads is then opened on a canvas as File > Open opens
// it, painted, an object dragged, deleted and pasted back, exported to a picture in memory,
// and saved, opened and saved again, which must give the same bytes.
#include <QImage>
#include <QImageReader>
#include <cstddef>
#include <cstdint>

#include <QPainter>

#include "FuzzSupport.h"
#include "canvas/ObjectContainerCanvas.h"
#include "document/MapExport.h"
#include "document/MapFile.h"
#include "document/MapFileWriter.h"
#include "platform/Pictures.h"

namespace {
// What a person does with an opened map: look at it, drag an object, delete it and paste it
// back, export the picture.
void useTheMap(ObjectContainerCanvas& canvas) {
    QImage screen(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&screen);
        painter.drawImage(QPoint(0, 0), canvas.backdrop());
        canvas.Event_Paint(painter);
    }
    if (!canvas.mCanvasObjects.empty()) {
        const CanvasObjectRef first = canvas.mCanvasObjects.front();
        const qint64 x = first->Left;
        const qint64 y = first->Top;
        if (canvas.Event_MouseDown(x, y)) {
            canvas.Event_MouseDrag(x, y);
            canvas.Event_MouseDrag(Saturating::add(x, 7), Saturating::add(y, -3));
            canvas.Event_MouseUp(x, y);
        }
        const CanvasObjectRef kept = canvas.SelectedObject();
        canvas.RemoveObject(kept);
        canvas.PasteObject(kept, false);
        canvas.PasteObject(kept, true);
        canvas.document().undo();
        canvas.document().redo();
    }
    const QImage exported = MapExport::render(canvas.document(), MapExport::title());
    if (exported.size() != canvas.backdrop().size()) {
        fail("the export is not the size of the background");
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzing();
    // The picture sits inside the file's base64 text, where its declared size cannot be
    // seen before reading; Qt's allocation limit keeps decoded pictures to 4096 x 4096 in
    // 32-bit colour (see kFuzzMaxDeclaredSide). Larger ones are refused by Qt as too large.
    QImageReader::setAllocationLimit(kFuzzMaxDeclaredSide * kFuzzMaxDeclaredSide * 4 / 1024 / 1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MapFile::Content content;
    QString error;
    if (!MapFile::read(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), content,
            &error)) {
        if (error.isEmpty()) {
            fail("a map file was refused without a reason");
        }
        return 0;
    }
    const QImage& picture = content.background;
    if (picture.isNull()) {
        fail("a map file was read without its background picture");
    }
    const QString sides = QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height());
    if (picture.width() > Pictures::kMaxBackgroundSide ||
        picture.height() > Pictures::kMaxBackgroundSide) {
        fail("a background larger than the limit was accepted", sides);
    }
    const QByteArray bmp = Pictures::encodeBmp(picture);
    if (bmp.isEmpty()) {
        fail("an accepted background cannot be stored as BMP", sides);
    }
    QString why;
    const QImage back = Pictures::decode(bmp, &why);
    if (back.isNull()) {
        fail("an accepted background does not read back from its BMP", sides + u' ' + why);
    }
    if (back.size() != picture.size()) {
        fail("an accepted background reads back at another size", sides);
    }

    ObjectContainerCanvas canvas;
    canvas.resize(320, 200);
    canvas.Event_Open();
    MapFile::load(canvas.document(), std::move(content));
    useTheMap(canvas);

    // Saved, opened and saved again: the same bytes.
    const QByteArray saved = MapFileWriter::documentText(canvas.document());
    MapFile::Content again;
    if (!MapFile::read(saved, again, &error)) {
        fail("a saved map cannot be opened", error);
    }
    ObjectContainerCanvas reopened;
    reopened.Event_Open();
    MapFile::load(reopened.document(), std::move(again));
    if (MapFileWriter::documentText(reopened.document()) != saved) {
        fail("saving an opened map gives other bytes than the map it was saved from");
    }
    return 0;
}
