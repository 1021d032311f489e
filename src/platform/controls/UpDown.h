#pragma once
// Spin buttons bound to a text box (its buddy): each click steps the value by
// one within Min and Max and writes it as the box's text. The box may hold
// typed text: a click starts from the number it shows when that is a number.
// Not a tab stop. change is emitted for clicks, not when code sets the value.

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace controls {

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    void setBuddy(QLineEdit* box);
    QLineEdit* buddy() const { return buddy_; }
    void setRange(int min, int max);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    int value() const;
    void setValue(int value);       // clamped; written to the box

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void change();

private:
    void step(int by);
    QPointer<QLineEdit> buddy_;
    QToolButton* up_;
    QToolButton* down_;
    int min_ = 0, max_ = 10, value_ = 0;
};

} // namespace controls
