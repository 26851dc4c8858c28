// Fuzzes picture decoding: whatever the bytes, Pictures::decode gives a picture no larger
// than kMaxBackgroundSide either way, or none and a reason.
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/Pictures.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (declaresLargePicture(bytes)) {
        return -1;  // legal, but too slow to fuzz; kept out of the corpus
    }
    QString error;
    const QImage picture = Pictures::decode(bytes, &error);
    if (picture.isNull()) {
        if (error.isEmpty()) {
            fail("a picture was refused without a reason");
        }
        return 0;
    }
    if (picture.width() > Pictures::kMaxBackgroundSide ||
        picture.height() > Pictures::kMaxBackgroundSide) {
        fail("a picture larger than the limit was accepted",
             QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
    }
    return 0;
}
