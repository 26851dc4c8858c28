/*
 * Builds a form from a given set of sheet settings and turns its fields back into such a set on
 * request. The constructor copies the values into the widgets and keeps no reference to its
 * argument, so Ok and Cancel only close the dialog. A caller that wants the answer has to read
 * settings() while the dialog still exists, since the widgets are its children and go with it.
 */
#include "app/SheetDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <cmath>

SheetDialog::SheetDialog(QWidget* parent, const SheetSettings& sheet, bool hasScale)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Course Sheet"));
    auto* form = new QFormLayout(this);

    title = new QLineEdit(sheet.title, this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setPlaceholderText(QStringLiteral("Event"));
    subtitle = new QLineEdit(sheet.subtitle, this);
    subtitle->setObjectName(QStringLiteral("sheetSubtitle"));
    subtitle->setPlaceholderText(QStringLiteral("Date, venue"));
    form->addRow(QStringLiteral("&Title:"), title);
    form->addRow(QStringLiteral("S&ubtitle:"), subtitle);

    north = new QSpinBox(this);
    north->setObjectName(QStringLiteral("sheetNorth"));
    north->setRange(0, 359);
    north->setWrapping(true);
    north->setSuffix(QStringLiteral("\u00B0"));
    // Rounding can reach 360: 359.6 rounds to 360 and the remainder makes it 0, where the range
    // would otherwise hold it at 359.
    north->setValue(static_cast<int>(std::lround(sheet.north)) % 360);
    north->setToolTip(QStringLiteral("Degrees clockwise from the top of the site picture"));
    form->addRow(QStringLiteral("&North:"), north);

    page = new QComboBox(this);
    page->setObjectName(QStringLiteral("sheetPage"));
    for (const char* name : {"Letter", "A4", "A3"}) {
        page->addItem(QLatin1String(name), QLatin1String(name));
    }
    // findData gives -1 for a page that is not in the list, and the first entry, Letter, is then
    // chosen.
    page->setCurrentIndex(std::max(0, page->findData(sheet.page)));
    form->addRow(QStringLiteral("&Page:"), page);

    orientation = new QComboBox(this);
    orientation->setObjectName(QStringLiteral("sheetOrientation"));
    orientation->addItem(QStringLiteral("As the site"), QStringLiteral("auto"));
    orientation->addItem(QStringLiteral("Portrait"), QStringLiteral("portrait"));
    orientation->addItem(QStringLiteral("Landscape"), QStringLiteral("landscape"));
    orientation->setCurrentIndex(std::max(0, orientation->findData(sheet.orientation)));
    form->addRow(QStringLiteral("&Orientation:"), orientation);

    ratio = new QComboBox(this);
    ratio->setObjectName(QStringLiteral("sheetRatio"));
    ratio->addItem(QStringLiteral("Fit the site to the page"), qint64{0});
    for (const qint64 r : kRatios) {
        ratio->addItem(QStringLiteral("1:%1").arg(r), r);
    }
    // A ratio outside kRatios, such as 300, gets its own entry after 1:10000; without it the
    // lookup below would fall back to fitting the page.
    if (sheet.ratio > 0 && ratio->findData(sheet.ratio) < 0) {
        ratio->addItem(QStringLiteral("1:%1").arg(sheet.ratio), sheet.ratio);
    }
    // Without a scale the first entry is shown whatever ratio was given.
    ratio->setCurrentIndex(hasScale ? std::max(0, ratio->findData(sheet.ratio)) : 0);
    ratio->setEnabled(hasScale);
    if (!hasScale) {
        ratio->setToolTip(
            QStringLiteral("Set the site's scale (Tools > Set Scale) to print at a "
                           "scale"));
    }
    form->addRow(QStringLiteral("&Scale:"), ratio);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

SheetSettings SheetDialog::settings() const {
    SheetSettings sheet;
    sheet.title = title->text();
    sheet.subtitle = subtitle->text();
    sheet.north = north->value();
    sheet.page = page->currentData().toString();
    sheet.orientation = orientation->currentData().toString();
    // A disabled list counts as 0, the value of the fit entry, so a ratio of 500 given without a
    // scale comes back as 0.
    sheet.ratio = ratio->isEnabled() ? ratio->currentData().toLongLong() : 0;
    return sheet;
}
