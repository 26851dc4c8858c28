#include "palettes/MV_Dialog.h"

#include <QShowEvent>

#ifdef Q_OS_WIN
#include <QLibrary>
#include <QtEndian>
#include <array>
#endif

MV_Dialog::MV_Dialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {}

MV_Dialog::~MV_Dialog() = default;

void MV_Dialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!mOpened) {
        mOpened = true;
        Event_Open();
    }
}

void MV_Dialog::Event_Open() {
    applyTitleBarAttributes();
    Q_EMIT opened();
}

void MV_Dialog::applyTitleBarAttributes() {
#ifdef Q_OS_WIN
    // The non-client theme options: flags and mask, each 2 (no caption icon) + 4 (no system
    // menu), as two little-endian 32-bit values.
    std::array<unsigned char, 8> options{};
    qToLittleEndian<quint32>(6, options.data());
    qToLittleEndian<quint32>(6, options.data() + 4);
    using SetWindowThemeAttribute =
        long(__stdcall*)(void* window, int attribute, void* data, unsigned long size);
    constexpr int kNonClientAttribute = 1;
    // Not every Windows has the call; the dialog works without it.
    if (const auto set = reinterpret_cast<SetWindowThemeAttribute>(
            QLibrary::resolve(QStringLiteral("UxTheme"), "SetWindowThemeAttribute"))) {
        set(reinterpret_cast<void*>(winId()), kNonClientAttribute, options.data(),
            static_cast<unsigned long>(options.size()));
    }
#endif
}
