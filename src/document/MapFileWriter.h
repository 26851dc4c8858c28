#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class MapDocument;
class Progress;

// Writes a map as a map file: one compact JSON object with the objects, the background
// picture as base64 BMP in MIME lines and the ten map settings, then "\n".
//
// With keepCompressed, a background that came from a JPEG or PNG file is stored as that file's
// own bytes in place of the BMP (readers recognise the picture's format from its bytes): a map
// file about the size of the picture file. Other backgrounds are stored as BMP all the same.
class MapFileWriter {
    Q_DECLARE_TR_FUNCTIONS(MapFileWriter)

public:
    // The whole file's bytes. Empty, with the reason in error, when the map has no background
    // picture or the picture cannot be encoded.
    static QByteArray documentText(const MapDocument& map, QString* error = nullptr,
                                   bool keepCompressed = false);
    // Writes the file through a temporary file that replaces it only once everything was
    // written, so a failed or cancelled save leaves an earlier file as it was. False, with the
    // reason in error, when nothing was written.
    //
    // The bytes are documentText's, made a piece at a time: the picture's rows become BMP
    // bytes, base64 lines and the escaped JSON string in pieces of about pieceBytes, each
    // written before the next is made, so the save holds no whole BMP or text. (A picture in
    // a format that is not written row by row is encoded whole first.) The progress counts the
    // file's bytes; when it says stop, the write ends with kCancelled.
    static bool write(const MapDocument& map, const QString& path, QString* error = nullptr,
                      Progress* progress = nullptr, qsizetype pieceBytes = kPieceBytes,
                      bool keepCompressed = false);
    // Whether a write with keepCompressed stores the map's background as its JPEG or PNG bytes.
    static bool storesCompressed(const MapDocument& map);
    // The size of the file that a write with keepCompressed makes; -1 when it would store the
    // background as a bitmap all the same.
    static qint64 compressedFileSize(const MapDocument& map);

    // About how many bytes of the file are made and written at a time.
    static constexpr qsizetype kPieceBytes = 256 * 1024;

    // The reason documentText gives when the map has no background picture (given translated).
    static constexpr const char* kNoBackground =
        QT_TRANSLATE_NOOP("MapFileWriter", "There is no background image in this Map File.");
    // The reason write gives when the progress said stop (given translated).
    static constexpr const char* kCancelled =
        QT_TRANSLATE_NOOP("MapFileWriter", "Saving the file was cancelled.");
};
