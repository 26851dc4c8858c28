/*
 * Describes the file types the program handles and builds the file dialogs' filter texts from
 * them. Each type is a constant made on first use and handed out by reference, so the registry can
 * hold plain pointers to them. The registry stays empty until registerAll() has run, while the
 * filters work without it because they ask the types directly.
 */
#include "document/FileTypeGroup1.h"

#include <algorithm>

namespace {
std::vector<const FileType*>& registry() {
    static std::vector<const FileType*> types;
    return types;
}
}  // namespace

QStringList FileType::patterns() const {
    QStringList result;
    for (QString extension : extensions.split(u';', Qt::SkipEmptyParts)) {
        // Extensions may be written with or without the star: ".png" becomes "*.png", while
        // "*.mv_map" stays as it is.
        extension = extension.trimmed();
        if (extension.startsWith(u'.')) {
            extension.prepend(u'*');
        }
        result << extension;
    }
    return result;
}

QString FileType::filter() const {
    const QString list = patterns().join(u' ');
    // A name that is itself the pattern list is returned bare, which avoids "*.mv_map (*.mv_map)".
    return list == name ? list : name + QStringLiteral(" (") + list + u')';
}

const FileType& FileTypeGroup1::MapFileFormat() {
    // The values follow the order of FileType's members, so a member added or moved there must be
    // matched in all three types.
    static const FileType type{QStringLiteral("*.mv_map"),
                               QStringLiteral("*.mv_map"),
                               QStringLiteral("application/json"),
                               QString(),
                               QStringLiteral("com.brisvale.mv-map-tool-.json"),
                               QStringLiteral(", public.data"),
                               QString(),
                               false};
    return type;
}

const FileType& FileTypeGroup1::Jpeg() {
    static const FileType type{QStringLiteral("image/jpeg"),
                               QStringLiteral(".jfif;.jpe;.jpeg;.jpg"),
                               QString(),
                               QStringLiteral("JPEG"),
                               QStringLiteral("public.jpeg"),
                               QStringLiteral("public.image, public.data"),
                               QString(),
                               true};
    return type;
}

const FileType& FileTypeGroup1::Png() {
    static const FileType type{QStringLiteral("image/png"),
                               QStringLiteral(".png"),
                               QString(),
                               QStringLiteral("PNGf"),
                               QStringLiteral("public.png"),
                               QStringLiteral("public.image, public.data"),
                               QString(),
                               true};
    return type;
}

namespace {
// A filter entry as people read it: a plain name and the patterns, commonest first.
QString entry(const QString& name, const QStringList& patterns) {
    return name + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

QStringList jpegPatterns() {
    // The type lists its extensions alphabetically; people look for .jpg first.
    QStringList patterns = FileTypeGroup1::Jpeg().patterns();
    // Sorts by place in `order`, turning .jfif, .jpe, .jpeg, .jpg into .jpg, .jpeg, .jpe, .jfif. A
    // pattern missing from the list has index -1 and would come before *.jpg, so a new extension
    // must be added there too.
    std::sort(patterns.begin(), patterns.end(), [](const QString& a, const QString& b) {
        static const QStringList order = {"*.jpg", "*.jpeg", "*.jpe", "*.jfif"};
        return order.indexOf(a) < order.indexOf(b);
    });
    return patterns;
}
}  // namespace

QString FileTypeGroup1::mapOpenFilter() {
    //: The map files' entry in the Open and Save dialogs' file types: "Marvane maps (*.mv_map)".
    return entry(tr("Marvane maps"), MapFileFormat().patterns());
}

QString FileTypeGroup1::mapSaveFilter() {
    return mapOpenFilter();
}

// The combined entry comes first, as Qt's dialogs start with the first filter unless told
// otherwise.
QString FileTypeGroup1::backgroundImageFilter() {
    // Qt separates filter entries with ";;".
    //: JPEG and PNG files together, in the Background Image dialog's file types.
    return entry(tr("Pictures"), jpegPatterns() + Png().patterns()) + QStringLiteral(";;") +
           jpegExportFilter() + QStringLiteral(";;") + entry(tr("PNG pictures"), Png().patterns());
}

QString FileTypeGroup1::jpegExportFilter() {
    return entry(tr("JPEG pictures"), jpegPatterns());
}

void FileTypeGroup1::registerAll() {
    // Assigns the whole list rather than adding to it, so a second call leaves no duplicates.
    registry() = {&MapFileFormat(), &Jpeg(), &Png()};
}

// Refers to the live list: iterators into it do not outlast another registerAll().
const std::vector<const FileType*>& FileTypeGroup1::registered() {
    return registry();
}
