#pragma once

#include <QByteArray>
#include <QString>

class MapDocument;

// Writes a map as a map file: one compact JSON object with the objects, the background
// picture as base64 BMP in MIME lines and the ten map settings, then "\n".
class MapFileWriter {
public:
    // The whole file's bytes. Empty, with the reason in error, when the map has no background
    // picture or the picture cannot be encoded.
    static QByteArray documentText(const MapDocument& map, QString* error = nullptr);
    // Writes the file through a temporary file that replaces it only once everything was
    // written, so a failed save leaves an earlier file as it was. False, with the reason in
    // error, when nothing was written.
    static bool write(const MapDocument& map, const QString& path, QString* error = nullptr);

    // The reason documentText gives when the map has no background picture.
    static constexpr char kNoBackground[] = "There is no background image in this Map File.";
};
