#pragma once

#include <QString>
#include <QStringList>

// The program's texts in the user's language, through Qt's translation layer: the program's
// catalogue (marvane-map-tool_<language>.qm, which holds the texts of both programs) and Qt's
// own (qtbase_<language>.qm, for the buttons and standard dialogs Qt puts into words). At an
// English or C locale, or for a language the program has no catalogue for, nothing is
// installed and every text is the English of the code.
class Translations {
public:
    // For the user's UI languages (QLocale::system().uiLanguages(), which follows LANGUAGE
    // before LC_ALL, LC_MESSAGES and LANG), with the program's catalogues found from the
    // running program's folder. Needs the application object; call it before any text is
    // made.
    static void install();
    // The same for the given languages, most wanted first ("de", "de-DE", "fr_FR", "C"), for
    // a program in programFolder: the first language before any English one that the program
    // has a catalogue for wins, and Qt's catalogue of that language comes with it. Returns
    // the language installed ("de"), empty when the texts stay English. What an earlier call
    // installed is removed first.
    static QString install(const QStringList& languages, const QString& programFolder);
    // Takes out what install put in: the texts are English again.
    static void remove();
    // The language of the program's catalogue in use ("de"), empty for English.
    static QString language();
    // Where a program in programFolder finds its catalogues: in "translations" beside it in
    // its build folder, in "../share/marvane-map-tool/translations" once installed.
    static QStringList foldersFrom(const QString& programFolder);
};
