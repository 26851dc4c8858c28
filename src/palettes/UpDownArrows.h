#pragma once

#include <QWidget>

class QToolButton;

// A pair of small stacked arrow buttons, 16 x 23: the upper arrow raises, the lower arrow
// lowers. It never takes the keyboard focus, so clicking it leaves the focus in the field
// beside it.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 23;

    explicit UpDownArrows(QWidget* parent = nullptr);

    QToolButton* upButton() const { return mUp; }
    QToolButton* downButton() const { return mDown; }

Q_SIGNALS:
    void up();
    void down();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeArrows();

    QToolButton* mUp;
    QToolButton* mDown;
};
