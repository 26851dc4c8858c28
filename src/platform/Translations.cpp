#include "platform/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <memory>
#include <vector>

namespace {
// The catalogues installed, owned by the application, which deletes what is left at its end.
std::vector<QPointer<QTranslator>>& installed() {
    static std::vector<QPointer<QTranslator>> translators;
    return translators;
}

QString& languageInUse() {
    static QString language;
    return language;
}

// The names a catalogue may have for one UI language, most particular first: "de-Latn-DE"
// gives "de_Latn_DE", "de_Latn" and "de".
QStringList namesOf(const QString& uiLanguage) {
    QString name = uiLanguage;
    name.replace(u'-', u'_');
    QStringList names;
    while (!name.isEmpty()) {
        names << name;
        const qsizetype cut = name.lastIndexOf(u'_');
        name = cut > 0 ? name.left(cut) : QString();
    }
    return names;
}

// The texts of the code are English: English, and the C locale, need no catalogue.
bool isEnglish(const QString& uiLanguage) {
    const QString base = namesOf(uiLanguage).value(0).section(u'_', 0, 0).toLower();
    return base.isEmpty() || base == QLatin1String("en") || base == QLatin1String("c") ||
           base == QLatin1String("posix");
}

bool load(const QString& file) {
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!QFileInfo(file).isFile() || !translator->load(file) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return false;
    }
    installed().push_back(translator.release());
    return true;
}
}  // namespace

void Translations::install() {
    install(QLocale::system().uiLanguages(), QCoreApplication::applicationDirPath());
}

QString Translations::install(const QStringList& languages, const QString& programFolder) {
    remove();
    const QStringList folders = foldersFrom(programFolder);
    for (const QString& uiLanguage : languages) {
        if (isEnglish(uiLanguage)) {
            return {};
        }
        for (const QString& name : namesOf(uiLanguage)) {
            for (const QString& folder : folders) {
                const QString program =
                    QDir(folder).filePath(QStringLiteral("marvane-map-tool_%1.qm").arg(name));
                if (!QFileInfo(program).isFile()) {
                    continue;
                }
                // Qt's catalogue first, so that the program's own texts win where both
                // translate the same text in the same context.
                const QDir qt(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
                for (const QString& qtName : namesOf(name)) {
                    if (load(qt.filePath(QStringLiteral("qtbase_%1.qm").arg(qtName)))) {
                        break;
                    }
                }
                if (!load(program)) {
                    remove();
                    return {};
                }
                languageInUse() = name;
                return name;
            }
        }
    }
    return {};
}

void Translations::remove() {
    for (const QPointer<QTranslator>& translator : installed()) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    installed().clear();
    languageInUse().clear();
}

QString Translations::language() {
    return languageInUse();
}

QStringList Translations::foldersFrom(const QString& programFolder) {
    const QDir folder(programFolder);
    return {
        folder.filePath(QStringLiteral("translations")),
        QDir::cleanPath(folder.filePath(QStringLiteral("../share/marvane-map-tool/translations")))};
}
