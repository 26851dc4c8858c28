#include "document/FileTypeGroup1.h"

namespace {
std::vector<const FileType*>& registry() {
    static std::vector<const FileType*> types;
    return types;
}
}  // namespace

QStringList FileType::patterns() const {
    QStringList result;
    for (QString extension : extensions.split(u';', Qt::SkipEmptyParts)) {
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
    return list == name ? list : name + QStringLiteral(" (") + list + u')';
}

const FileType& FileTypeGroup1::MapFileFormat() {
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

QString FileTypeGroup1::mapOpenFilter() {
    return MapFileFormat().filter();
}

QString FileTypeGroup1::mapSaveFilter() {
    return MapFileFormat().name;
}

QString FileTypeGroup1::backgroundImageFilter() {
    // Qt separates filter entries with ";;"; a single ";" inside an entry's name is just text.
    const QString both = Jpeg().name + u';' + Png().name + QStringLiteral(" (") +
                         (Jpeg().patterns() + Png().patterns()).join(u' ') + u')';
    return both + QStringLiteral(";;") + Jpeg().filter() + QStringLiteral(";;") + Png().filter();
}

QString FileTypeGroup1::jpegExportFilter() {
    return Jpeg().filter();
}

void FileTypeGroup1::registerAll() {
    registry() = {&MapFileFormat(), &Jpeg(), &Png()};
}

const std::vector<const FileType*>& FileTypeGroup1::registered() {
    return registry();
}
