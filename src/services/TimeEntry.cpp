/*
 * Binds the shared part-by-part entry code to an hour-then-minute layout, so the handlers here
 * only forward the picker with that layout.
 */
#include "services/TimeEntry.h"

#include "platform/controls/TimePicker.h"
#include "services/EntryState.h"
#include "services/PartEntry.h"

namespace services {

using controls::Part;
using controls::TimePicker;

namespace {
const entry::EntryParts kParts = {{Part::Hour, 0, 2}, {Part::Minute, 2, 2}};
} // namespace

void HeureEntreeFocus(TimePicker& p) { entry::enterParts(p, kParts); }
void HeureToucheEnfoncee(TimePicker& p, int key, int shift) { entry::keyParts(p, kParts, key, shift); }
// Only the horizontal position is passed on; button, shift and height have no effect.
void HeureClicSouris(TimePicker& p, int, int, double x, double) { entry::clickParts(p, kParts, x); }

void wireTimeEntry(TimePicker& p) { entry::wirePicker(p, &HeureEntreeFocus, &HeureToucheEnfoncee, &HeureClicSouris); }

} // namespace services
