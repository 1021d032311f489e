#include "services/DateEntry.h"

#include "platform/controls/DatePicker.h"
#include "services/EntryState.h"
#include "services/ErrorTrap.h"
#include "services/PartEntry.h"

namespace services {

using controls::DatePicker;
using controls::Part;

namespace {

const entry::EntryParts kParts = {{Part::Day, 0, 2}, {Part::Month, 2, 2}, {Part::Year, 4, 4}};

// Moves the picker to a month next to its own that has the day (29, 30, 31):
// the following one, or the one before when the day in the following one is
// beyond the maximum date; then sets that day, so that the digit the picker
// receives next completes a day its month has. A month that has the day is
// left to the picker's own typing.
void typedDayNeedsMonth(DatePicker& p, ErrorTrap& trap, int day)
{
    if (QDate(p.year(), p.month(), day).isValid()) return;
    trap.step([&] {
        const int m = p.month();
        p.setMonth(p.maximumDate() < QDate(p.year(), m + 1, day) ? m - 1 : m + 1);
    });
    trap.step([] { entry::letSentKeysRun(); });
    trap.step([&] { p.setDay(day); });
}

// The day's first digit 3 or 2 is kept as "1,0" or "1,00"; the second one that
// makes 31, 30 or 29 first finds the picker a month with that day.
QString dayDigit(DatePicker& p, ErrorTrap& trap, int digit, const QString& st)
{
    const QString one1 = entry::oneWithOneDecimal();
    const QString one2 = entry::oneWithTwoDecimals();
    const bool dayStart = entry::number(st) == 0 && st != QLatin1String("-1");
    if (dayStart && digit == 3) return one1;
    if (dayStart && digit == 2) return one2;
    if (digit == 1 && st == one1) typedDayNeedsMonth(p, trap, 31);
    else if (digit == 9 && st == one2) typedDayNeedsMonth(p, trap, 29);
    else if (digit == 0 && st == one1) typedDayNeedsMonth(p, trap, 30);
    return {};
}

} // namespace

void DateEntreeFocus(DatePicker& p) { entry::enterParts(p, kParts); }

void DateToucheEnfoncee(DatePicker& p, int key, int shift)
{
    entry::keyParts(p, kParts, key, shift,
                    [&p](ErrorTrap& trap, int digit, const QString& st) { return dayDigit(p, trap, digit, st); });
}

void DateClicSouris(DatePicker& p, int, int, double x, double) { entry::clickParts(p, kParts, x); }

void wireDateEntry(DatePicker& p) { entry::wirePicker(p, &DateEntreeFocus, &DateToucheEnfoncee, &DateClicSouris); }

} // namespace services
