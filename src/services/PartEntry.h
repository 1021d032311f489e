#pragma once
// The part-by-part entry that the date and time routines share. The state in
// the picker's Tag counts the digits typed into the part under the caret; a
// part complete sends Right, the last one Tab; the arrows, Home, End and the
// clicks move the state as they move the caret, and a digit finds the state
// where the caret is, whatever moved it. Each kind of picker gives its parts
// and the states they start at ("-1" is the check box); the date's routine adds
// its handling of the day's digits.

#include "platform/controls/PartPicker.h"
#include "services/ErrorTrap.h"

#include <QList>
#include <QString>
#include <functional>

namespace services::entry {

// A part of the entry: the caret's part, the state at its start, its digits.
struct EntryPart {
    controls::Part part;
    int start;
    int digits;
};
using EntryParts = QList<EntryPart>;

// Runs for a digit about to be counted, inside the key routine's trap, with the
// state before it: gives a state to write as it stands, or an empty text to
// count the digit.
using DigitStep = std::function<QString(ErrorTrap& trap, int digit, const QString& state)>;

// Got focus: the caret and the state go to the first part, or stay on the box
// of an unticked picker.
void enterParts(controls::PartPicker& p, const EntryParts& parts);
// Key down, before the picker's own handling of the key.
void keyParts(controls::PartPicker& p, const EntryParts& parts, int key, int shift, const DigitStep& step = {});
// Mouse down, x in twips from the picker's left edge.
void clickParts(controls::PartPicker& p, const EntryParts& parts, double x);

} // namespace services::entry
