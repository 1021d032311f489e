/*
 * Turns typed digits, or values set by code, into one date held by the inner editor. Digits reach
 * typeDigit, which tries day and month pairs at once and gathers year digits until commitPending
 * applies them. While typing goes beyond the limits, typedDate_ carries the date shown and the
 * editor keeps its last allowed one; endTyping then settles the two. Setters used by code check
 * the limits first and throw instead of adjusting.
 */
#include "platform/controls/DatePicker.h"

#include "platform/db/TwoDigitYear.h"
#include "platform/ui/Locale.h"

#include <QDateTimeEdit>
#include <algorithm>
#include <stdexcept>

namespace controls {

namespace {
const QDate kEarliest(1601, 1, 1);
const QDate kLatest(9999, 12, 31);

[[noreturn]] void refuse() { throw std::invalid_argument("Valeur de propriété non valide"); }

// Gives an invalid date when the month lacks the day, so callers check the day first.
QDate withDay(const QDate& d, int day) { return QDate(d.year(), d.month(), day); }
// The day, or the month's last day when the month is shorter.
QDate dayIn(int year, int month, int day) { return QDate(year, month, std::min(day, QDate(year, month, 1).daysInMonth())); }
QDate withMonth(const QDate& d, int month) { return dayIn(d.year(), month, d.day()); }
QDate withYear(const QDate& d, int year) { return dayIn(year, d.month(), d.day()); }
} // namespace

DatePicker::DatePicker(QWidget* parent, bool withCheckBox) : PartPicker(withCheckBox, parent)
{
    CodeChange guard(*this);
    edit_->setDateRange(kEarliest, kLatest);
    edit_->setCalendarPopup(true);
    edit_->setDisplayFormat(QString::fromLatin1(kDayMonthYear));
    setCurrentPart(withCheckBox ? Part::CheckBox : Part::Day);
    settle();
    // Any change but the operator's typing forgets the day and the date typed.
    connect(edit_, &QDateTimeEdit::dateChanged, this, [this] {
        // Typing sets the editor's date too, and must not lose the day it is still building on.
        if (typing_) return;
        typedDay_ = 0;
        typedDate_ = {};
    });
}

void DatePicker::finishEntry()
{
    PartPicker::finishEntry();
    typedDay_ = 0;
}

void DatePicker::endTyping()
{
    if (!typedDate_.isValid()) return;
    // With a maximum of 31-12-2024, a typed 15-01-2025 becomes 31-12-2024.
    const QDate held = std::clamp(typedDate_, minimumDate(), maximumDate());
    typedDate_ = {};
    typing_ = true;
    edit_->setDate(held);
    typing_ = false;
    refreshText();
}

std::optional<Part> DatePicker::caretOn(CaretMove move) const
{
    const QList<Part> all = parts();
    const Part to = move == CaretMove::End ? Part::Year : Part::Day;
    // A display format without that part gives the caret nowhere to go.
    if (!all.contains(to)) return std::nullopt;
    return to;
}

QVariant DatePicker::value() const { return isNull() ? QVariant() : QVariant(date()); }
QDate DatePicker::date() const { return edit_->date(); }
QDate DatePicker::shownDate() const { return typedDate_.isValid() ? typedDate_ : date(); }
QDateTime DatePicker::shownDateTime() const { return QDateTime(shownDate(), edit_->time()); }

void DatePicker::setValue(const QVariant& v)
{
    CodeChange guard(*this);
    typed_.clear();
    typedDate_ = {};
    if (v.isNull() || !v.toDate().isValid()) {
        if (hasCheckBox()) setTicked(false);
    } else {
        // Comes before the tick: a refused date throws here and leaves the check box as it was.
        setDateChecked(v.toDate());
        setTicked(true);
    }
    refreshText();
    settle();
}

void DatePicker::setDateChecked(const QDate& d)
{
    if (!d.isValid() || d < minimumDate() || d > maximumDate()) refuse();
    // Cleared by hand, since the editor signals no change when it is given the date it already
    // holds.
    typedDate_ = {};
    edit_->setDate(d);
    refreshText();
}

void DatePicker::setDay(int day)
{
    CodeChange guard(*this);
    if (day < 1 || day > shownDate().daysInMonth()) refuse();
    setDateChecked(withDay(shownDate(), day));
}

void DatePicker::setMonth(int month)
{
    CodeChange guard(*this);
    if (month < 1 || month > 12) refuse();
    // From 31 March, month 4 gives 30 April; the limits are checked on that resulting date.
    setDateChecked(withMonth(shownDate(), month));
}

void DatePicker::setYear(int year)
{
    CodeChange guard(*this);
    if (year < kEarliest.year() || year > kLatest.year()) refuse();
    setDateChecked(withYear(shownDate(), year));
}

QDate DatePicker::minimumDate() const { return edit_->minimumDate(); }
QDate DatePicker::maximumDate() const { return edit_->maximumDate(); }

void DatePicker::setMinimumDate(const QDate& d)
{
    CodeChange guard(*this);
    if (!d.isValid() || d > maximumDate() || d < kEarliest) refuse();
    typedDate_ = {};
    edit_->setMinimumDate(d);
    refreshText();
    settle();
}

void DatePicker::setMaximumDate(const QDate& d)
{
    CodeChange guard(*this);
    if (!d.isValid() || d < minimumDate() || d > kLatest) refuse();
    typedDate_ = {};
    edit_->setMaximumDate(d);
    refreshText();
    settle();
}

void DatePicker::setFormat(Format format, const QString& custom)
{
    switch (format) {
    case Format::Custom: setDisplayFormat(custom); break;
    case Format::ShortDate: setDisplayFormat(QString::fromLatin1(kDayMonthYear)); break;
    case Format::LongDate: setDisplayFormat(ui::frenchLocale().dateFormat(QLocale::LongFormat)); break;
    }
}

bool DatePicker::tryDate(const QDate& d)
{
    if (!d.isValid() || d < kEarliest || d > kLatest) return false;
    // Beyond the limits the date is shown while it is typed, and the value waits
    // for the whole date: a day typed first is no day the list should show.
    const bool held = d >= minimumDate() && d <= maximumDate();
    typedDate_ = held ? QDate() : d;
    typing_ = true;
    if (held) edit_->setDate(d);
    typing_ = false;
    refreshText();
    return true;
}

QDate DatePicker::typedIn(int year, int month) const
{
    // With 31 typed, month 04 gives the 30th, but month 05 typed after it gives the 31st again,
    // because typedDay_ still holds 31.
    return dayIn(year, month, typedDay_ > 0 ? typedDay_ : shownDate().day());
}

void DatePicker::typeDigit(Part part, int digit)
{
    if (part == Part::Year) {
        // Digits left from another part must not run into the year.
        if (part != typedPart_) typed_.clear();
        typedPart_ = part;
        typed_ += QChar(u'0' + digit);
        if (typed_.size() < 4) {
            showPartText(Part::Year, typed_);
            return;
        }
        commitPending();
        return;
    }
    // The day or the month the digits make, when the month has it.
    const QDate d = shownDate();
    typePair(part, digit, [&](int n) {
        // Month 13 needs no test of its own: a month that does not exist has zero days, so typedIn
        // returns an invalid date and tryDate refuses it.
        if (part == Part::Month) return n >= 1 && tryDate(typedIn(d.year(), n));
        if (n < 1 || n > d.daysInMonth() || !tryDate(withDay(d, n))) return false;
        // Kept only once the date is accepted, so a refused pair never becomes the day that later
        // months build on.
        typedDay_ = n;
        return true;
    });
}

void DatePicker::restorePair(const QDateTime& before)
{
    // Goes through tryDate because the date to put back may itself lie beyond the limits, where
    // setDateChecked would throw.
    tryDate(before.date());
    typedDay_ = 0;   // the refused day is not the day typed
}

void DatePicker::commitPending()
{
    if (typedPart_ != Part::Year || typed_.isEmpty()) {
        typed_.clear();
        return;
    }
    const QString digits = typed_;
    typed_.clear();
    int year = digits.toInt();
    if (digits.size() <= 2) year = db::fullYear(year);
    // A year such as 0000 or 1500 falls outside the range tryDate accepts, so the shown year stays
    // as it was.
    if (digits.size() != 3) tryDate(typedIn(year, shownDate().month()));   // else the shown year comes back
    refreshText();
    endTyping();   // the date is whole
}

} // namespace controls
