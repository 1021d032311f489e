#include "services/TimeEntry.h"

#include "platform/controls/TimePicker.h"
#include "platform/ui/KeySender.h"
#include "platform/ui/VirtualKey.h"
#include "services/EntryState.h"
#include "services/ErrorTrap.h"

#include <QObject>

namespace services {

using controls::Part;
using controls::TimePicker;
using ui::KeySender;
namespace vk = ui::vk;

namespace {
QString state(const TimePicker& p) { return controls::tag(p); }
bool onBox(const TimePicker& p) { return state(p) == QLatin1String("-1"); }
} // namespace

void HeureEntreeFocus(TimePicker& p)
{
    ErrorTrap trap = entry::trap();
    trap.step([&] {
        const QString st = state(p);
        const double n = entry::number(st);
        if (p.hasCheckBox()) {
            if (p.isNull()) {
                entry::set(p, -1);
            } else if (st.isEmpty()) {
                entry::set(p, -1);
                KeySender::send(vk::Right);
            } else if (onBox(p)) {
                KeySender::send(vk::Right);   // the key routine moves the state on
            } else if (n < 2) {
                entry::set(p, 0);
            } else {
                KeySender::send(vk::Left);
                entry::letSentKeysRun();
                entry::set(p, 0);
            }
            return;
        }
        if (st.isEmpty() || onBox(p) || n < 2) {
            entry::set(p, 0);
        } else {
            KeySender::send(vk::Left);
            entry::letSentKeysRun();
            entry::set(p, 0);
        }
    });
}

void HeureToucheEnfoncee(TimePicker& p, int key, int shift)
{
    ErrorTrap trap = entry::trap();
    trap.step([&] {
        const bool cb = p.hasCheckBox();
        if (cb && p.isNull()) {
            if (key == vk::Space && onBox(p)) KeySender::send(vk::Right);
            return;
        }
        const double n = entry::number(state(p));
        if (ui::digitOf(key) >= 0 && shift == 0) {
            if (p.refusesDigit(ui::digitOf(key))) {   // the part waits to be typed again
                entry::set(p, n < 2 ? 0 : 2);
                return;
            }
            const int now = int(n) + 1;
            if (now == 2) {
                entry::set(p, 1);
                KeySender::send(vk::Right);
            } else if (now == 4) {
                entry::set(p, 2);
                KeySender::send(vk::Tab);
            } else {
                entry::set(p, now);
            }
            return;
        }
        if (key != vk::Right && key != vk::Left) return;
        if (!cb) {
            entry::set(p, n < 2 ? 2 : 0);   // two parts: either arrow goes to the other
        } else if (key == vk::Right) {
            entry::set(p, onBox(p) ? 0 : n < 2 ? 2 : -1);
        } else {
            entry::set(p, onBox(p) ? 2 : n < 2 ? -1 : 0);
        }
    });
}

void HeureClicSouris(TimePicker& p, int button, int shift, double x, double y)
{
    ErrorTrap trap = entry::trap();
    trap.step([&] {
        if (p.hasCheckBox() && p.isNull()) {
            entry::set(p, -1);
            return;
        }
        switch (p.partAtTwips(x)) {
        case Part::CheckBox:
            if (onBox(p)) KeySender::send(vk::Right);
            else entry::set(p, -1);
            break;
        case Part::Hour: entry::set(p, 0); break;
        case Part::Button: break;   // the spin buttons change the part under the caret
        default: entry::set(p, 2); break;
        }
    });
}

void wireTimeEntry(TimePicker& p) { entry::wirePicker(p, &HeureEntreeFocus, &HeureToucheEnfoncee, &HeureClicSouris); }

} // namespace services
