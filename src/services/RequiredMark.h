#pragma once
// The mark of a required field left empty, as the entry windows paint it on OK:
// the field's background in one of the system's colours (the tooltip
// background unless the window marks with another), and back in the window
// background colour once the field is filled or no longer required.

#include <QPalette>

class QWidget;

namespace services {

void markRequired(QWidget* field, bool requiredAndEmpty, QPalette::ColorRole mark = QPalette::ToolTipBase);

} // namespace services
