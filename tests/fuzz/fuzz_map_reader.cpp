// Fuzzes the map file reader: whatever the bytes, MapFile::read either refuses them with a
// reason, or gives a background picture that the program can store again as the BMP of a
// map file and read back (as saving and opening the map would).
#include <QImage>
#include <QImageReader>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "document/MapFile.h"
#include "platform/Pictures.h"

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
    return 0;
}
