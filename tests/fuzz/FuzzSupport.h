#pragma once

#include <QByteArray>
#include <QString>

// What the fuzz targets share.

// Starts what every target needs before its first input: Qt on its offscreen platform with
// a QGuiApplication, and the picture allocation limit that the program sets at start.
void startFuzzing();

// Pictures that declare a huge size are legal but slow to decode (a 16384 x 16384 picture
// takes 1 GiB), which would keep the fuzzer from trying many inputs and crowd the memory
// limit. The targets skip inputs that declare a picture of more than this many pixels either
// way: the size checks themselves do not depend on how large the limit is.
inline constexpr int kFuzzMaxDeclaredSide = 4096;

// True when the bytes declare a picture larger than kFuzzMaxDeclaredSide either way: by
// QImageReader::size(), or for a GIF by its logical screen (which its size() does not show).
bool declaresLargePicture(const QByteArray& bytes);

// Ends the run with the reason on standard error; libFuzzer keeps the input as a crash.
[[noreturn]] void fail(const char* what, const QString& detail = {});
