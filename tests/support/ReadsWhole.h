#pragma once
// Whether the texts of a window read whole at the size it has: what it cuts short.

#include <string>

class QWidget;

namespace testsupport {

// The texts under `root` that its visible widgets cut short, one a line ("" when
// none): a label narrower than its text, a box or a combo whose text (a combo's,
// every entry of its list) is wider than the box shows, a tree entry wider than
// the tree at its indentation (folded or not), a table's heading wider than its
// column, a tool that its bar puts behind its extension button or past the edge
// of the window that holds the bar.
std::string cutShort(QWidget& root);

} // namespace testsupport
