#include "platform/Dialogs.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {
std::unique_ptr<Dialogs>& current() {
    static std::unique_ptr<Dialogs> dialogs;
    return dialogs;
}
}  // namespace

Dialogs& Dialogs::get() {
    if (!current()) {
        current() = std::make_unique<QtDialogs>();
    }
    return *current();
}

void Dialogs::install(std::unique_ptr<Dialogs> dialogs) {
    current() = std::move(dialogs);
}

void QtDialogs::message(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

Dialogs::Answer QtDialogs::askYesNoCancel(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

QString QtDialogs::openFile(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QString QtDialogs::saveFile(QWidget* parent, const QString& filter, const QString& proposedName) {
    return QFileDialog::getSaveFileName(parent, QString(), proposedName, filter);
}

void QtDialogs::showModal(QWidget* window) {
    QPointer<QWidget> guard(window);
    const Qt::WindowModality before = window->windowModality();
    if (window->isVisible()) {
        window->hide();  // Qt applies a change of modality only to a hidden window
    }
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The window is deleted on close or hidden; either ends the modal show.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    window->raise();
    window->activateWindow();
    while (guard && guard->isVisible()) {
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::EventLoopExec);
    }
    if (guard) {
        guard->setWindowModality(before);
    }
}

QAction* QtDialogs::popup(QMenu* menu, const QPoint& globalPos) {
    return menu->exec(globalPos);
}
