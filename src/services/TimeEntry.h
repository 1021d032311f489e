#pragma once
// The part-by-part entry of the time pickers, as DateEntry.h for dates: two
// digits for the hour, two for the minutes, the caret moving on after the hour
// and the focus leaving after the second minute digit. No value is adjusted.
//
// State in the picker's Tag: "-1" check box, "0" hour, "1" one hour digit,
// "2" minutes, "3" one minute digit, "" never entered. A window may write "-1"
// to restart the entry on the check box.

namespace controls { class TimePicker; }

namespace services {

void HeureEntreeFocus(controls::TimePicker& picker);
void HeureToucheEnfoncee(controls::TimePicker& picker, int keyCode, int shift);
void HeureClicSouris(controls::TimePicker& picker, int button, int shift, double x, double y);

void wireTimeEntry(controls::TimePicker& picker);

} // namespace services
