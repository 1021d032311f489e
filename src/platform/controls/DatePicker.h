#pragma once
// A date picker: day, month and year entered part by part (see PartPicker),
// a drop-down calendar, limits, and an optional check box whose unticked state
// is Null.
//
// Typing into a part: the day and the month take two digits; the first shows at
// once and waits for the second ("3" then "1" gives 31). A pair the part cannot
// hold (a day 00 or 35, a month 00 or 13) or the month lacks is not taken: the
// part gets back what it held and waits to be typed again. Year
// digits are shown as typed and applied at the fourth digit, or when the caret
// leaves the year: one or two digits then follow the two-digit-year window
// (platform/db/TwoDigitYear.h); three are not a year.
// The day typed is kept while the month and year are typed after it: a month
// too short for it shows its last day, and a year typed after that (29 February
// of a leap year) brings the day typed back. The entry ends on the month and
// year typed, on the last day of the month when it lacks the day typed.
// The limits do not stop the typing: the parts typed show the date they make
// even beyond the limits (its value stays the last one within them), and when
// the date is whole (the fourth year digit) or the typing stops (the focus
// leaves, Enter, Esc) a date beyond them is brought to the nearest limit.
// Home and End put the caret on the day and the year, and so does a click on
// the drop-down button on the day.

#include "platform/controls/PartPicker.h"

#include <QDate>

namespace controls {

class DatePicker : public PartPicker {
    Q_OBJECT
public:
    enum class Format { Custom, ShortDate, LongDate };
    static constexpr const char* kDayMonthYear = "dd-MM-yyyy";   // also the short date

    explicit DatePicker(QWidget* parent = nullptr, bool withCheckBox = false);

    // The date, or Null when the check box is unticked.
    QVariant value() const;
    // Sets the date (Null unticks the box; on a picker without one it leaves the
    // date as it was). Throws std::invalid_argument for a date beyond the limits.
    void setValue(const QVariant& value);
    QDate date() const;                         // the date held, ticked or not
    QDate shownDate() const;                    // the date shown: the one being typed, even beyond the limits

    // The parts shown, and setters of one part of the date shown (which throw
    // beyond the limits); the month keeps the day when it can, else takes the month's last day.
    int day() const { return shownDate().day(); }
    int month() const { return shownDate().month(); }
    int year() const { return shownDate().year(); }
    void setDay(int day);
    void setMonth(int month);
    void setYear(int year);

    QDate minimumDate() const;
    QDate maximumDate() const;
    // Throw std::invalid_argument when the limits would cross; a date outside is brought in.
    void setMinimumDate(const QDate& date);
    void setMaximumDate(const QDate& date);

    void setFormat(Format format, const QString& custom = QString::fromLatin1(kDayMonthYear));

    std::optional<Part> caretOn(CaretMove move) const override;

protected:
    void typeDigit(Part part, int digit) override;
    void commitPending() override;
    void restorePair(const QDateTime& before) override;
    QVariant currentValue() const override { return value(); }
    void finishEntry() override;
    void endTyping() override;
    QDateTime shownDateTime() const override;

private:
    void setDateChecked(const QDate& d);        // throws when the limits refuse it
    bool tryDate(const QDate& d);               // operator typing: false when no date
    QDate typedIn(int year, int month) const;   // the day typed (or shown) in that month, or its last day
    int typedDay_ = 0;                          // the day typed in this entry (0: none)
    QDate typedDate_;                           // the date typed beyond the limits (invalid: none)
    bool typing_ = false;
};

} // namespace controls
