#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <string_view>

// Base64 as map files hold it: MIME lines of 76 characters with CR LF between lines, both
// written and read a piece at a time.
namespace Base64Lines {

inline constexpr qsizetype kLineChars = 76;
inline constexpr qsizetype kLineBytes = 57;  // 57 bytes make one 76-character line

// How many characters encode() writes for that many bytes when each line break is
// breakChars long.
qsizetype encodedSize(qsizetype byteCount, qsizetype breakChars);
// Writes the bytes in base64 lines to out, with lineBreak between lines ("\r\n", or its
// escaped form inside a JSON string); returns the end of what was written. The text ends with
// the padding of the last group.
char* encode(QByteArrayView bytes, char* out, std::string_view lineBreak);
// The same as a new byte array, with CR LF between lines.
QByteArray encode(QByteArrayView bytes);

// Encodes bytes that arrive in pieces into one text of base64 lines: every piece but the last
// must hold whole lines (a multiple of kLineBytes).
class PieceEncoder {
public:
    explicit PieceEncoder(std::string_view lineBreak) : mBreak(lineBreak) {}
    // Room that encode() needs for a piece of that many bytes.
    qsizetype room(qsizetype byteCount) const {
        return encodedSize(byteCount, static_cast<qsizetype>(mBreak.size())) +
               static_cast<qsizetype>(mBreak.size());
    }
    // Writes the piece's lines, after a line break when lines came before; returns the end.
    char* encode(QByteArrayView bytes, char* out);

private:
    std::string_view mBreak;
    bool mFirst = true;
};

// Decodes base64 text that arrives in pieces, skipping CR and LF, into a growing buffer.
// Padding may be left out; anything after the padding, or any other character, is an error.
class Decoder {
public:
    // Starts a new text; sizeHint bytes are set aside for the result.
    void start(qsizetype sizeHint);
    void feed(const char* text, size_t length);
    // Ends the text; false when it was not base64.
    bool finish();
    // The decoded bytes; the decoder is empty afterwards. Room set aside and not used stays
    // with them, untouched (a picture's bytes are not copied to shed it).
    QByteArray take();
    // The bytes decoded so far of the text being decoded, less those dropped; the view lasts
    // until the next feed or drop.
    QByteArrayView decoded() const { return {mOut.constData(), mUsed}; }
    // Lets go of the first count bytes of decoded(), which are no longer needed: what follows
    // them moves to the start, and the memory behind it is written no further than before.
    void drop(qsizetype count);
    // How many bytes of the text being decoded were dropped: decoded() starts there.
    qint64 dropped() const { return mDropped; }
    // How many texts were started: tells a new text from the one before.
    int starts() const { return mStarts; }

private:
    void reserve(qsizetype more);
    unsigned char* flushTail(unsigned char* out);

    QByteArray mOut;
    qsizetype mUsed = 0;
    qint64 mDropped = 0;
    unsigned mAcc = 0;
    int mCount = 0;  // characters in mAcc
    int mPads = 0;
    bool mEnded = false;  // the padding closed the text
    bool mBad = false;
    int mStarts = 0;
};

// Decodes a whole base64 text, skipping line breaks; false when it is not base64.
bool decode(QByteArrayView text, QByteArray& bytes);

}  // namespace Base64Lines
