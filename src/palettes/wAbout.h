#pragma once

#include "palettes/MV_Dialog.h"

class QLabel;
class QPushButton;

// The About box: the program's name and version, its maker's notice and contact line, and an
// OK button. Shown modally by Help > About; each showing builds a new box.
class wAbout : public MV_Dialog {
    Q_OBJECT
public:
    explicit wAbout(QWidget* parent = nullptr);
    ~wAbout() override;

    // Builds a new box, shows it modally and deletes it when it has closed.
    static void showModal();

    // The version text shown in the box, "1.1.0" for this release.
    static QString versionText();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* PushButton1 = nullptr;

    void Label1_Open();
    void PushButton1_Action();
};
