#pragma once

#include <QByteArray>

// Base64 as MIME writes it: lines of at most 76 characters, each line ended by CR LF except
// the last.
class Base64 {
public:
    static QByteArray encodeLines(const QByteArray& bytes);
    // Decodes base64 text, skipping line breaks. Returns false for text that is not base64.
    static bool decode(const QByteArray& text, QByteArray& bytes);
};
