#pragma once

#include <QByteArray>
#include <QString>

// Small picture files that ask a decoder for far more than they hold, made from real files
// that Qt writes.
namespace HostilePictures {

// A progressive JPEG of a small picture with its last scan written again until the file has
// `scans` scans.
QByteArray jpegWithScans(int scans);
// A progressive JPEG as Qt writes it, of a small picture: about ten scans.
QByteArray progressiveJpeg();
// A small baseline JPEG whose frame declares width x height.
QByteArray jpegClaiming(quint16 width, quint16 height);
// A small PNG whose header declares width x height, with the header's checksum made right.
QByteArray pngClaiming(quint32 width, quint32 height);
// A small PNG, cut short in its pixels: libpng gives up on it.
QByteArray pngCutShort();
// The reason given for a picture file far too short for the size that it declares.
QString tooShort(int width, int height);

}  // namespace HostilePictures
