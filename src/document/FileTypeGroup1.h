#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <vector>

// A file type offered by the file dialogs.
struct FileType {
    QString name;           // shown in the dialogs
    QString extensions;     // as the type lists them: "*.mv_map", ".jfif;.jpe;.jpeg;.jpg"
    QString mimeType;       // empty when the type has none
    QString macType;        // four-character Mac file type, empty when none
    QString identifier;     // uniform type identifier
    QString conformsTo;     // identifiers the type conforms to
    QString macCreator;     // Mac creator code, empty when none
    bool imported = false;  // a type of other programs (JPEG, PNG), not the program's own

    // The extensions as name patterns: "*.jfif", "*.jpe", ...
    QStringList patterns() const;
    // The type as one entry of a Qt name filter: "image/png (*.png)"; a type whose name is
    // its own pattern is that pattern alone ("*.mv_map").
    QString filter() const;
};

// The three file types of the program's dialogs: the map file, JPEG and PNG.
class FileTypeGroup1 {
    Q_DECLARE_TR_FUNCTIONS(FileTypeGroup1)

public:
    static const FileType& MapFileFormat();
    static const FileType& Jpeg();
    static const FileType& Png();

    // Qt name filters for the dialogs (entries are separated by ";;"), named as people call
    // the files.
    // Opening and saving a map: "Marvane maps (*.mv_map)".
    static QString mapOpenFilter();
    static QString mapSaveFilter();
    // Choosing a background picture: JPEG and PNG files listed together first ("Pictures"),
    // then each type on its own.
    static QString backgroundImageFilter();
    // Exporting a JPEG: "JPEG pictures (*.jpg *.jpeg *.jpe *.jfif)".
    static QString jpegExportFilter();

    // Called once at start. On Linux the desktop learns the map type from the program's
    // installed MIME file, so nothing is registered with the system here: the program records
    // the types that it offers, in order.
    static void registerAll();
    // The types recorded by registerAll(), in order; empty before it ran.
    static const std::vector<const FileType*>& registered();
};
