/*
 * Fills a form from the given sheet settings and reads the fields back into a new SheetSettings,
 * leaving the caller's untouched. Each combo box entry carries its setting as item data: the
 * constructor selects by that data and settings() returns it, so translated texts never become
 * settings. Whether the map has a scale is kept only as the enabled state of the ratio box, which
 * settings() consults.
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
    setWindowTitle(tr("Course Sheet"));
    auto* form = new QFormLayout(this);

    title = new QLineEdit(sheet.title, this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setPlaceholderText(tr("Event"));
    subtitle = new QLineEdit(sheet.subtitle, this);
    subtitle->setObjectName(QStringLiteral("sheetSubtitle"));
    subtitle->setPlaceholderText(tr("Date, venue"));
    form->addRow(tr("&Title:"), title);
    form->addRow(tr("S&ubtitle:"), subtitle);

    north = new QSpinBox(this);
    north->setObjectName(QStringLiteral("sheetNorth"));
    north->setRange(0, 359);
    north->setWrapping(true);
    north->setSuffix(QStringLiteral("\u00B0"));
    // Rounding can reach 360, which the range excludes: 359.6 rounds to 360 and the remainder
    // makes it 0, where the range alone would hold it at 359.
    north->setValue(static_cast<int>(std::lround(sheet.north)) % 360);
    north->setToolTip(tr("Degrees clockwise from the top of the site picture"));
    form->addRow(tr("&North:"), north);

    page = new QComboBox(this);
    page->setObjectName(QStringLiteral("sheetPage"));
    // The page's name is the sheet's setting; only its shown name is translated.
    //: The North American paper size.
    for (const char* name : {QT_TR_NOOP("Letter"), "A4", "A3"}) {
        page->addItem(tr(name), QLatin1String(name));
    }
    // findData gives -1 for a page not in the list; the first entry, Letter, is then chosen rather
    // than none.
    page->setCurrentIndex(std::max(0, page->findData(sheet.page)));
    form->addRow(tr("&Page:"), page);

    orientation = new QComboBox(this);
    orientation->setObjectName(QStringLiteral("sheetOrientation"));
    orientation->addItem(tr("As the site"), QStringLiteral("auto"));
    orientation->addItem(tr("Portrait"), QStringLiteral("portrait"));
    orientation->addItem(tr("Landscape"), QStringLiteral("landscape"));
    orientation->setCurrentIndex(std::max(0, orientation->findData(sheet.orientation)));
    form->addRow(tr("&Orientation:"), orientation);

    ratio = new QComboBox(this);
    ratio->setObjectName(QStringLiteral("sheetRatio"));
    ratio->addItem(tr("Fit the site to the page"), qint64{0});
    for (const qint64 r : kRatios) {
        ratio->addItem(QStringLiteral("1:%1").arg(r), r);
    }
    // A ratio outside kRatios, such as 750, gets its own entry at the end, so accepting the dialog
    // keeps it.
    if (sheet.ratio > 0 && ratio->findData(sheet.ratio) < 0) {
        ratio->addItem(QStringLiteral("1:%1").arg(sheet.ratio), sheet.ratio);
    }
    ratio->setCurrentIndex(hasScale ? std::max(0, ratio->findData(sheet.ratio)) : 0);
    ratio->setEnabled(hasScale);
    if (!hasScale) {
        ratio->setToolTip(tr("Set the site's scale (Tools > Set Scale) to print at a scale"));
    }
    form->addRow(tr("&Scale:"), ratio);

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
    // Without a scale the box is disabled and the result is 0, fit to page, even if the sheet came
    // in with 500.
    sheet.ratio = ratio->isEnabled() ? ratio->currentData().toLongLong() : 0;
    return sheet;
}
