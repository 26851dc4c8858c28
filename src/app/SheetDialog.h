#pragma once

#include <QDialog>

#include "document/CourseSettings.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

// The course sheet's settings, asked before it is printed or exported: title and subtitle,
// the direction of north, the page and its orientation, and the site fitted to the page or at
// a scale (offered only when the map has a scale).
class SheetDialog : public QDialog {
    Q_OBJECT
public:
    // The ratios offered besides fitting the site to the page.
    static constexpr qint64 kRatios[] = {200, 250, 500, 1000, 2000, 2500, 5000, 10000};

    SheetDialog(QWidget* parent, const SheetSettings& sheet, bool hasScale);

    // The settings as the fields show them.
    SheetSettings settings() const;

    QLineEdit* title;
    QLineEdit* subtitle;
    QSpinBox* north;
    QComboBox* page;
    QComboBox* orientation;
    QComboBox* ratio;
};
