#pragma once
// A code combo: its list comes from a model (list column shown, bound column
// holding the code), its bound value is kept apart from the shown text, and its
// events come before its own handling, with the key code changeable:
//   keyDown(int& keyCode, int shift)  Windows key code; 0 swallows the key,
//                                     27 makes the combo take Esc instead
//   keyPress(int& character)           the character about to be typed; 0 withholds it
//   gotFocus(), click() (mouse or a choice in the list), change() (shown text changed).
// The events come first whether the list is open or not: with the list open,
// keys that move in it or take a row (arrows, Page Up/Down, Home, End, Enter, F4)
// go on to the list; any other key closes the list and reaches the combo.
// Esc reaching the combo puts back the chosen row's text and closes the list;
// it never reaches the window (the window cancels through the entry routines).
// DataCombo (over a catalogue recordset) derives from it and sets the model.

#include "platform/controls/CodeComboTarget.h"

#include <QComboBox>

namespace controls {

class CodeComboBox : public QComboBox, public CodeComboTarget {
    Q_OBJECT
public:
    explicit CodeComboBox(QWidget* parent = nullptr, bool freeText = true);

    // The list: the model's rows, listColumn shown, boundColumn the code. A reset
    // of the model (a requery) reads the list again and chooses the bound code's row.
    void setList(QAbstractItemModel* model, int listColumn, int boundColumn);
    int boundColumn() const { return boundColumn_; }

    QWidget& comboWidget() override { return *this; }
    // The code of the entry the combo holds: text typed that names no entry leaves
    // it as it was, and leaving the combo puts that entry's text back.
    QString boundText() const override;
    void setBoundText(const QString& code) override;
    void refreshList() override;
    bool showsEntry() const override;

    QString text() const { return currentText(); }
    void setText(const QString& text);     // "" clears the choice (the bound value stays, as before)

    bool isLocked() const { return locked_; }
    void setLocked(bool locked);           // no typing and no list choice; code can still set values

signals:
    void gotFocus();
    void click();
    void keyDown(int& keyCode, int shift);
    void keyPress(int& character);
    void change();

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showPopup() override;
    void mousePressEvent(QMouseEvent* e) override;
    // Called by refreshList, and after a reset of the model, before the bound value
    // is matched again (DataCombo finds its columns again there).
    virtual void reloadList() {}

private:
    void matchBound();            // selects the row of bound_
    void followText(const QString& text);
    int entryRow(const QString& text) const;   // the row whose shown text this is; -1: none
    bool handleKey(QKeyEvent& k);   // true: consumed
    bool listKeyPress(QKeyEvent& k);   // a key reaching the open list; true: consumed
    void mouseClick();
    QString bound_;
    int boundColumn_ = 0;
    QMetaObject::Connection aboutToReset_, reset_;
    bool locked_ = false;
    bool clickPosted_ = false;
    bool focusKeptBehind_ = false;
    bool freshList_ = false;          // the list dropped down and nothing typed since   // the window went behind another while the combo had the focus
    int codeDepth_ = 0;
};

} // namespace controls
