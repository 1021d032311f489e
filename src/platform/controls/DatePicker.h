#pragma once
// A date picker: day, month and year entered part by part (see PartPicker),
// a drop-down calendar, limits, and an optional check box whose unticked state
// is Null.
//
// Typing into a part: the day and the month take two digits; the first shows at
// once and waits for the second ("3" then "1" gives 31). A pair the part cannot
// hold (a day 00 or 35, a month 00 or 13), the month lacks or the limits refuse
// is not taken: the part gets back what it held and waits to be typed again. Year
// digits are shown as typed and applied at the fourth digit, or when the caret
// leaves the year: one or two digits then follow the two-digit-year window
// (platform/db/TwoDigitYear.h); three are not a year.
// The day typed is kept while the month and year are typed after it: a month
// too short for it shows its last day, and a year typed after that (29 February
// of a leap year) brings the day typed back. The entry ends on the month and
// year typed, on the last day of the month when it lacks the day typed.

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
    QDate date() const;                         // the date shown, ticked or not

    int day() const { return date().day(); }
    int month() const { return date().month(); }
    int year() const { return date().year(); }
    // Set one part; the month keeps the day when it can, else takes the month's last day.
    void setDay(int day);
    void setMonth(int month);
    void setYear(int year);

    QDate minimumDate() const;
    QDate maximumDate() const;
    // Throw std::invalid_argument when the limits would cross; a date outside is brought in.
    void setMinimumDate(const QDate& date);
    void setMaximumDate(const QDate& date);

    void setFormat(Format format, const QString& custom = QString::fromLatin1(kDayMonthYear));

protected:
    void typeDigit(Part part, int digit) override;
    void commitPending() override;
    void restorePair(const QDateTime& before) override;
    QVariant currentValue() const override { return value(); }
    void finishEntry() override;

private:
    void setDateChecked(const QDate& d);        // throws when the limits refuse it
    bool tryDate(const QDate& d);               // operator typing: false when refused
    QDate typedIn(int year, int month) const;   // the day typed (or shown) in that month, or its last day
    int typedDay_ = 0;                          // the day typed in this entry (0: none)
    bool typing_ = false;
};

} // namespace controls
