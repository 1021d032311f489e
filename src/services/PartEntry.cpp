#include "services/PartEntry.h"

#include "platform/ui/KeySender.h"
#include "platform/ui/VirtualKey.h"
#include "services/EntryState.h"

namespace services::entry {

using controls::Part;
using controls::PartPicker;
using ui::KeySender;
namespace vk = ui::vk;

namespace {

QString state(const PartPicker& p) { return controls::tag(p); }
bool onBox(const PartPicker& p) { return p.hasCheckBox() && state(p) == QLatin1String("-1"); }

// The index of the part a state counts in (the last one for any state beyond).
qsizetype indexOf(const EntryParts& parts, const QString& st)
{
    const double n = number(st);
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (n < parts[i].start + parts[i].digits) return i;
    return parts.size() - 1;
}

int startOf(const EntryParts& parts, Part part)
{
    if (part == Part::CheckBox) return -1;
    for (const EntryPart& e : parts)
        if (e.part == part) return e.start;
    return parts.front().start;
}

// The state follows the caret when something the routine did not see moved it.
void followCaret(PartPicker& p, const EntryParts& parts)
{
    const Part counted = onBox(p) ? Part::CheckBox : parts[indexOf(parts, state(p))].part;
    const Part caret = p.currentPart();
    if (counted != caret && p.parts().contains(counted)) set(p, startOf(parts, caret));
}

} // namespace

void enterParts(PartPicker& p, const EntryParts& parts)
{
    ErrorTrap trap = entry::trap();
    trap.step([&] {
        if (p.isNull()) {
            set(p, -1);   // the caret stays on the box
            return;
        }
        p.setCurrentPart(parts.front().part);
        set(p, parts.front().start);
    });
}

void keyParts(PartPicker& p, const EntryParts& parts, int key, int shift, const DigitStep& step)
{
    ErrorTrap trap = entry::trap();
    if (p.isNull()) {   // only Space on the box does something: it ticks it, then the caret moves on
        trap.step([&] {
            if (key == vk::Space && onBox(p)) KeySender::send(vk::Right);
        });
        return;
    }
    const int digit = ui::digitOf(key);
    if (digit >= 0 && shift == 0) {
        trap.step([&] { followCaret(p, parts); });
        if (p.refusesDigit(digit)) {   // the part waits to be typed again
            trap.step([&] { set(p, parts[indexOf(parts, state(p))].start); });
            return;
        }
        const QString st = state(p);
        QString written;
        if (step && !trap.leaving()) written = step(trap, digit, st);
        trap.step([&] {
            if (!written.isEmpty()) {
                set(p, written);
                return;
            }
            const EntryPart& part = parts[indexOf(parts, st)];
            const int now = int(number(st)) + 1;
            if (now != part.start + part.digits) {
                set(p, now);
            } else if (&part != &parts.back()) {   // the sent Right moves on to the next part
                set(p, now - 1);
                KeySender::send(vk::Right);
            } else {                               // on to the next control, the caret left on the part
                set(p, part.start);
                KeySender::send(vk::Tab);
            }
        });
        return;
    }
    trap.step([&] {
        const bool box = onBox(p);
        const bool cb = p.hasCheckBox();
        const qsizetype i = indexOf(parts, state(p));
        if (key == vk::Right) {
            set(p, box ? parts.front().start : i + 1 < parts.size() ? parts[i + 1].start : cb ? -1 : parts.front().start);
        } else if (key == vk::Left) {
            set(p, box ? parts.back().start : i > 0 ? parts[i - 1].start : cb ? -1 : parts.back().start);
        } else if (key == vk::Home || key == vk::End) {
            using Move = PartPicker::CaretMove;
            if (const auto to = p.caretOn(key == vk::Home ? Move::Home : Move::End)) set(p, startOf(parts, *to));
        }
    });
}

void clickParts(PartPicker& p, const EntryParts& parts, double x)
{
    ErrorTrap trap = entry::trap();
    trap.step([&] {
        const Part at = p.partAtTwips(x);
        if (p.isNull()) {   // a click that ticks the box moves on to the first part, as Space does
            set(p, -1);
            if (at == Part::CheckBox) KeySender::send(vk::Right);
            return;
        }
        switch (at) {
        case Part::CheckBox:
            if (onBox(p)) KeySender::send(vk::Right);
            else set(p, -1);
            break;
        case Part::Button:   // the calendar puts the caret back on the day; spin buttons leave it
            if (const auto to = p.caretOn(PartPicker::CaretMove::Button)) set(p, startOf(parts, *to));
            break;
        default: set(p, startOf(parts, at)); break;
        }
    });
}

} // namespace services::entry
