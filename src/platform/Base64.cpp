/*
 * Turns bytes into base64 broken into lines and back again; Qt does the coding and the code here
 * the line breaks.
 */
#include "platform/Base64.h"

#include <cstring>

namespace {
constexpr qsizetype kLine = 76;
}

QByteArray Base64::encodeLines(const QByteArray& bytes) {
    const QByteArray plain = bytes.toBase64();
    const qsizetype n = plain.size();
    if (n <= kLine) {
        return plain;
    }
    // Breaks stand only between lines: 152 characters give (152 - 1) / 76 = 1 break, 153 give 2.
    const qsizetype breaks = (n - 1) / kLine;
    QByteArray out(n + 2 * breaks, Qt::Uninitialized);
    const char* src = plain.constData();
    char* dst = out.data();
    for (qsizetype at = 0; at < n; at += kLine) {
        const qsizetype len = std::min(kLine, n - at);
        std::memcpy(dst, src + at, static_cast<size_t>(len));
        dst += len;
        if (at + len < n) {
            *dst++ = '\r';
            *dst++ = '\n';
        }
    }
    return out;
}

bool Base64::decode(const QByteArray& text, QByteArray& bytes) {
    QByteArray compact(text.size(), Qt::Uninitialized);
    char* dst = compact.data();
    for (const char c : text) {
        if (c != '\r' && c != '\n') {
            *dst++ = c;
        }
    }
    compact.truncate(dst - compact.constData());
    // Decoding is strict: a space or other foreign character fails the whole text, and bytes then
    // keeps what it held.
    auto result = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        return false;
    }
    bytes = std::move(*result);
    return true;
}
