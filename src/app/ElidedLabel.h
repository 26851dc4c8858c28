#pragma once

#include <QLabel>

// A status-bar label that gives way when the bar is short of room: it shows as much of its
// text as fits, with "…" where the rest is left out, and then the whole text as its tooltip
// when it has none of its own. text() stays the whole text; the label asks for the room its
// whole text takes, and needs no more than the room of "…".
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    // `mode`: where the text is shortened (Qt::ElideMiddle keeps a file's extension).
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    // The text as the label shows it: whole where it fits, else shortened with "…".
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    Qt::TextElideMode mMode;
};
