#include "services/DateEntry.h"

#include "platform/controls/DatePicker.h"
#include "platform/ui/KeySender.h"
#include "platform/ui/VirtualKey.h"
#include "services/EntryState.h"
#include "services/ErrorTrap.h"

namespace services {

using controls::DatePicker;
using controls::Part;
using ui::KeySender;
namespace vk = ui::vk;

namespace {

QString state(const DatePicker& p) { return controls::tag(p); }

// Moves the picker to a month next to its own that has the day (29, 30, 31):
// the following one, or the one before when the day in the following one is
// beyond the maximum date; then sets that day, so that the digit the picker
// receives next completes a day its month has. A month that has the day is
// left to the picker's own typing, which the limits may refuse.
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

} // namespace

void DateEntreeFocus(DatePicker& p)
{
    ErrorTrap trap = entry::trap();
    trap.step([&] {
        const QString st = state(p);
        const double n = entry::number(st);
        if (p.hasCheckBox()) {
            if (p.isNull()) {
                entry::set(p, -1);
            } else if (st == QLatin1String("-1") || st.isEmpty()) {
                entry::set(p, -1);
                KeySender::send(vk::Right);
            } else if (n < 2) {
                entry::set(p, 0);
            } else {
                p.setCurrentPart(Part::Day);
                entry::set(p, 0);
            }
            return;
        }
        if (st.isEmpty() || n < 2) {
            entry::set(p, 0);
        } else if (n < 4) {
            KeySender::send(vk::Left);
            entry::letSentKeysRun();
            entry::set(p, 0);
        } else {
            KeySender::send(vk::Right);   // from the year the caret wraps to the day
            entry::letSentKeysRun();
            entry::set(p, 0);
        }
    });
}

void DateToucheEnfoncee(DatePicker& p, int key, int shift)
{
    ErrorTrap trap = entry::trap();
    const bool cb = p.hasCheckBox();
    if (cb && p.isNull()) {
        trap.step([&] {
            if (key == vk::Space && state(p) == QLatin1String("-1")) KeySender::send(vk::Right);
        });
        return;
    }
    const int digit = ui::digitOf(key);
    if (digit >= 0 && shift == 0) {
        const QString one1 = entry::oneWithOneDecimal();
        const QString one2 = entry::oneWithTwoDecimals();
        const QString st = state(p);
        const double n = entry::number(st);
        if (p.refusesDigit(digit)) {   // the part waits to be typed again
            trap.step([&] { entry::set(p, n < 2 ? 0 : 2); });
            return;
        }
        double next = n + 1;
        QString written;   // a state written as it stands ("1,0", "1,00")
        if (n == 0 && st != QLatin1String("-1") && digit == 3) {
            written = one1;
        } else if (digit == 1 && st == one1) {   // 31
            typedDayNeedsMonth(p, trap, 31);
        } else if (n == 0 && st != QLatin1String("-1") && digit == 2) {
            written = one2;
        } else if (digit == 9 && st == one2) {   // 29
            typedDayNeedsMonth(p, trap, 29);
        } else if (digit == 0 && st == one1) {   // 30
            typedDayNeedsMonth(p, trap, 30);
        }
        if (trap.leaving()) return;
        trap.step([&] {
            if (!written.isEmpty()) {
                entry::set(p, written);
                return;
            }
            int now = int(next);
            if (now == 2 || now == 4) {   // a part is complete: the sent Right moves on
                entry::set(p, now - 1);
                KeySender::send(vk::Right);
            } else if (now == 8) {        // four year digits: on to the next control
                entry::set(p, 4);
                KeySender::send(vk::Tab);
            } else {
                entry::set(p, now);
            }
        });
        return;
    }
    trap.step([&] {
        const QString st = state(p);
        const double n = entry::number(st);
        const bool onBox = st == QLatin1String("-1");
        if (key == vk::Right) {
            if (cb) entry::set(p, onBox ? 0 : n < 2 ? 2 : n < 4 ? 4 : -1);
            else entry::set(p, n < 2 ? 2 : n < 4 ? 4 : 0);
        } else if (key == vk::Left) {
            if (cb) entry::set(p, onBox ? 4 : n < 2 ? -1 : n < 4 ? 0 : 2);
            else entry::set(p, n < 2 ? 4 : n < 4 ? 0 : 2);
        }
    });
}

void DateClicSouris(DatePicker& p, int button, int shift, double x, double y)
{
    ErrorTrap trap = entry::trap();
    trap.step([&] {
        const Part at = p.partAtTwips(x);
        if (p.hasCheckBox() && p.isNull()) {
            entry::set(p, -1);
            return;
        }
        switch (at) {
        case Part::CheckBox:
            if (state(p) == QLatin1String("-1")) KeySender::send(vk::Right);
            else entry::set(p, -1);
            break;
        case Part::Month: entry::set(p, 2); break;
        case Part::Year: entry::set(p, 4); break;
        default: entry::set(p, 0); break;   // the day, or the drop-down button
        }
    });
}

void wireDateEntry(DatePicker& p) { entry::wirePicker(p, &DateEntreeFocus, &DateToucheEnfoncee, &DateClicSouris); }

} // namespace services
