#pragma once
// A text box whose got-focus, key-down and key-press events come before its
// own handling (see KeyHooks.h), for the entry routines.
#include <QLineEdit>

namespace controls {

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr) : QLineEdit(parent) {}

signals:
    void gotFocus();
    void keyDown(int& keyCode, int shift);
    void keyPress(int& character);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace controls
