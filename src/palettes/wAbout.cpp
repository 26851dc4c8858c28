#include "palettes/wAbout.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "palettes/PaletteHost.h"
#include "platform/Dialogs.h"

namespace {
constexpr int kBoxWidth = 404;
constexpr int kBoxHeight = 184;
constexpr QRect kLabel1Box(113, 27, 176, 42);
constexpr int kTextSlack = 4;
}  // namespace

wAbout::wAbout(QWidget* parent) : MV_Dialog(parent) {
    setWindowTitle(tr("About MV-Map Tool"));
    setFixedSize(kBoxWidth, kBoxHeight);
    setSizeGripEnabled(false);

    Label1 = new QLabel(QStringLiteral("Marvane Map Tool\nVersion x.x.x"), this);
    Label1->setGeometry(kLabel1Box);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSize(14);
    Label1->setFont(big);
    Label1_Open();
    // On most screens 14 points is more pixels than the box was drawn for: grow it about its
    // centre so the name keeps to one line and the version line below it shows whole.
    const int nameWidth =
        QFontMetrics(big).horizontalAdvance(QStringLiteral("Marvane Map Tool")) + 2 * kTextSlack;
    const int width = std::min(std::max(kLabel1Box.width(), nameWidth), kBoxWidth - 2 * kTextSlack);
    const int height = std::max(kLabel1Box.height(), Label1->heightForWidth(width));
    Label1->setGeometry(kLabel1Box.center().x() + 1 - width / 2, kLabel1Box.top(), width, height);

    Label2 = new QLabel(this);
    Label2->setGeometry(63, 89, 275, 64);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setWordWrap(true);
    Label2->setText(
        tr("Cone layout maps for motor-sport events.\n"
           "Made by Brisvale Software.\n"
           "\n"
           "Contact: support@brisvale.example"));

    // The box is not resizable, so the button's place at the bottom left is fixed.
    PushButton1 = new QPushButton(tr("OK"), this);
    PushButton1->setGeometry(314, 152, 80, 24);
    PushButton1->setDefault(true);
    PushButton1->setFocus();
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
}

wAbout::~wAbout() = default;

QString wAbout::versionText() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(MV_VERSION_TEXT) : version;
}

void wAbout::Label1_Open() {
    //: %1 is the version number.
    Label1->setText(tr("Marvane Map Tool Version %1").arg(versionText()));
}

void wAbout::PushButton1_Action() {
    close();
}

void wAbout::showModal() {
    // The main window owns the box while it is shown; should it go first, so does the box.
    QPointer<wAbout> box = new wAbout(PaletteHost::window);
    Dialogs::get().showModal(box);
    delete box.data();
}
