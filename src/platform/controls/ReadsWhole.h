#pragma once
// Widths at which texts read whole in a control, measured in the control's own
// font and style: for windows whose designed widths were drawn for a smaller font.

#include <QStringList>

class QComboBox;
class QTreeWidget;

namespace controls {

// The width a combo needs to show each of `texts` whole, its frame and button included.
int comboWidthFor(const QComboBox& combo, const QStringList& texts);
// The width a tree needs to show every entry whole at its indentation, folded or not,
// with room for its vertical scroll bar.
int treeWidthFor(const QTreeWidget& tree);

} // namespace controls
