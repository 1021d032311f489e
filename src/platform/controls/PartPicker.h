#pragma once
// What DatePicker and TimePicker share: a date-time box entered part by part
// (day, month, year; hour, minute) with an optional check box in front whose
// unticked state is Null.
//
// The picker behaves as the entry routines expect of it:
//  - Left and Right move the caret from part to part, the check box being the
//    first part when there is one (the cycle wraps); where caretOn says so,
//    Home, End and a click on the button move it too; Space on the check box,
//    or the mouse pressed on it, ticks or unticks it; Up and Down step the part
//    under the caret (days, months, hours and minutes cycle in their range, a
//    year stops at the limits); digits
//    are typed into that part without moving the caret on (the routines do that);
//    a pair of digits the part refuses leaves it as it was (refusesDigit);
//    Tab, Enter and Esc go to the focus chain and the window as usual. The
//    part under the caret shows selected only while the picker has the keyboard.
//  - keyDown, mouseDown and gotFocus are emitted before the picker does its own
//    part of the work, so a handler sees the state the key or click finds.
//  - entryFinished is emitted when the operator's entry ends: the focus leaves
//    the picker (not for its calendar or another window for a moment), or Enter
//    or Esc reaches it; digits still pending are applied first. What a handler
//    changes then is notified by change, as the end of the operator's typing.
//  - change is emitted when the operator's typing, stepping, calendar choice or
//    ticking leaves a value different from the last one notified. Code that sets
//    the value or the limits never raises it; the part setters (setDay…) used by
//    the entry routines don't either, and the next operator change is notified.
// Setting an impossible value (a day the month lacks, a date beyond the limits)
// throws std::invalid_argument: the callers' error traps report it like any
// other failed step.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QDateTimeEdit;
class QKeyEvent;
class QMouseEvent;
class QFocusEvent;

namespace controls {

class PickerEditor;

// A part of a picker in caret order; Button is the drop-down or spin buttons.
enum class Part { CheckBox, Day, Month, Year, Hour, Minute, Button };

class PartPicker : public QWidget {
    Q_OBJECT
public:
    ~PartPicker() override;

    bool hasCheckBox() const;
    void setCheckBox(bool on);                 // shows or removes the check box (value kept)
    bool isNull() const;                       // the box is there and unticked

    Part currentPart() const { return part_; }
    void setCurrentPart(Part part);            // moves the caret; ignored for a part it lacks
    QList<Part> parts() const;                 // caret order, the check box first
    Part partAt(int xPixels) const;            // the part under a point of the picker
    Part partAtTwips(double x) const { return partAt(qRound(x / 15.0)); }
    int widthTwips() const;

    QString displayFormat() const;
    void setDisplayFormat(const QString& format);
    QString text() const;                      // the text shown

    QDateTimeEdit* editor() const;             // the box itself (colours, calendar)

    // Where Home, End or a click on the drop-down or spin buttons put the caret,
    // when they move it (a date picker's), so that the entry routines follow.
    enum class CaretMove { Home, End, Button };
    virtual std::optional<Part> caretOn(CaretMove move) const;

    // Digits are being typed: from the first one until the focus leaves or the
    // entry ends. A change told meanwhile is a part of a value still being typed.
    bool typingDigits() const { return typingDigits_; }

    // The digit, typed now, would end a pair that the part under the caret can
    // never hold (a day 00, a month 13, an hour 24): the picker refuses the pair,
    // and the part waits to be typed again.
    bool refusesDigit(int digit) const;

signals:
    void gotFocus();
    void lostFocus();
    void keyDown(int& keyCode, int shift);     // Windows key code, may be changed or set to 0
    void mouseDown(int button, int shift, double x, double y);   // x, y in twips
    void change();
    void entryFinished();

protected:
    explicit PartPicker(bool withCheckBox, QWidget* parent);

    // The picker's own entry of one digit into a part (never the check box).
    virtual void typeDigit(Part part, int digit) = 0;
    // Applies digits still pending in a part (the caret leaves it); clears the buffers.
    virtual void commitPending() {}
    virtual QVariant currentValue() const = 0;
    // Ends the operator's entry (entryFinished, then change if the value moved).
    virtual void finishEntry();
    // The operator's typing stops (the focus leaves, the entry ends): a value
    // typed beyond what the picker may hold gives way to one it holds.
    virtual void endTyping() {}
    // The value the text shows: the one typed while the operator types.
    virtual QDateTime shownDateTime() const;

    // Code changes run under a guard: no change event, and settle() takes the
    // result as the last notified value.
    struct CodeChange {
        explicit CodeChange(PartPicker& p) : p_(p) { ++p_.codeDepth_; }
        ~CodeChange() { --p_.codeDepth_; }
        PartPicker& p_;
    };
    void settle();
    void setTicked(bool ticked);               // under the caller's guard or not
    void refreshText();                        // redraws the text from the value
    void showPartText(Part part, const QString& text);   // pending digits shown in a part
    // Types a digit into a two-digit part (day, month, hour, minute): the first
    // shows at once through take and waits for the second. A pair beyond the
    // part's range, or that take refuses, is not taken: the value before the
    // pair comes back (restorePair) and the part waits to be typed again.
    void typePair(Part part, int digit, const std::function<bool(int)>& take);
    virtual void restorePair(const QDateTime& before);
    int spanStart(Part part) const;

    QDateTimeEdit* edit_ = nullptr;
    QString typed_;                            // digits typed in the current part
    Part typedPart_ = Part::Day;

private:
    friend class PickerEditor;
    enum class KeyRoute { Consumed, Base, FocusNext, FocusPrevious };
    KeyRoute handleKey(QKeyEvent& event);
    bool handleMousePress(QMouseEvent& event, QPoint posInPicker);   // true: let the box see it
    void handleFocusIn(Qt::FocusReason reason);
    void handleFocusOut(Qt::FocusReason reason);
    void moveCaret(int step);
    void moveCaretTo(Part part);
    void notifyIfChanged();
    void updateLook();
    bool eventFilter(QObject* watched, QEvent* event) override;

    PickerEditor* editorImpl() const;
    QCheckBox* box_ = nullptr;
    Part part_ = Part::Day;
    int codeDepth_ = 0;
    bool typingDigits_ = false;
    QVariant lastNotified_;
    QDateTime pairBefore_;                     // the value before the first digit of a pair
};

} // namespace controls
