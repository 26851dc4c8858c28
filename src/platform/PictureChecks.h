#pragma once

#include <QByteArrayView>
#include <QString>

// Checks made on a JPEG or PNG file's bytes before a decoder sees them, so that what would
// take the decoder minutes, gigabytes or a complaint on standard error is refused with a
// reason at once.
namespace PictureChecks {

// The most scans a JPEG file may have: a progressive JPEG has about ten, and each scan is a
// pass over the whole picture.
constexpr int kMaxJpegScans = 100;

// True, saying why in error, when the bytes of a JPEG file have more scans than
// kMaxJpegScans, or are too few to hold a picture of the size that they declare.
bool refuseJpeg(QByteArrayView bytes, QString* error);
// True, saying why in error, when the bytes of a PNG file are too few for the picture that
// they declare, or are damaged so that libpng would give up on them: a chunk cut short or
// with a wrong checksum, no end chunk, or pixels that do not unpack to whole rows. libpng
// says so on standard error itself, past Qt's messages, before it gives up.
bool refusePng(QByteArrayView bytes, QString* error);

}  // namespace PictureChecks
