#pragma once
// The part-by-part keyboard and mouse entry of the date pickers: two digits for
// the day, two for the month, four for the year, no separator key; the caret
// moves on by itself after each part and the focus leaves after the fourth year
// digit. A day the picker's month lacks (29, 30, 31) first moves the picker to a
// neighbouring month that has it, so that the digit is accepted. The month and
// year typed after it keep that day (29022004 gives 29-02-2004), or the month's
// last day when it lacks it (31042003 gives 30-04-2003). A pair of digits the
// part refuses (a month 13) leaves the caret on the part, to be typed again.
// Home, End and the clicks move the state with the caret, and a digit always
// counts in the part under the caret (services/PartEntry.h). A click that ticks
// the check box moves on to the day, as Space does.
//
// The state lives in the picker's Tag: "-1" check box, "0" day, "1" one day
// digit ("1,0" when it was 3, "1,00" when it was 2), "2"/"3" month, "4" to "7"
// year, "" never entered. Keys are sent through ui::KeySender and come back
// through DateToucheEnfoncee like typed ones. Each routine reports its errors
// under "Erreur lors de l'ajout." (style 0) and resumes as the operator chooses.

namespace controls { class DatePicker; }

namespace services {

void DateEntreeFocus(controls::DatePicker& picker);
void DateToucheEnfoncee(controls::DatePicker& picker, int keyCode, int shift);
// x, y in twips from the picker's left and top edges; only x is used.
void DateClicSouris(controls::DatePicker& picker, int button, int shift, double x, double y);

// Connects the picker's got-focus, key-down and mouse-down events to the routines.
void wireDateEntry(controls::DatePicker& picker);

} // namespace services
