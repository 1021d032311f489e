#pragma once
// The mark of a required field left empty, as the entry windows paint it on OK:
// the field's background in one of the system's colours (the tooltip
// background unless the window marks with another), and back in the window
// background colour once the field is filled or no longer required; and the
// message that refuses a save for a missing or wrong field.

#include <QPalette>

class QString;
class QWidget;

namespace services {

void markRequired(QWidget* field, bool requiredAndEmpty, QPalette::ColorRole mark = QPalette::ToolTipBase);

// Tells what is wrong with a field (a message box with OK), then gives the field
// the keyboard. In that order: a code combo given the focus drops its list down,
// which must never stand over the message nor take the key that answers it.
// A disabled field gets no focus.
void refuseField(QWidget* field, const QString& title, const QString& message);

} // namespace services
