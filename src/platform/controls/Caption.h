#pragma once
// A control's caption: a label that gives its mnemonic to `buddy`, in bold
// where the window marks a field that matters.

#include <QString>

class QLabel;
class QWidget;

namespace controls {

QLabel* caption(const QString& text, QWidget* buddy, bool bold = false);

} // namespace controls
