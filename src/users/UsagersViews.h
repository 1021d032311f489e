#pragma once
// The fixed design of the users list, as data, and the small rules of its
// views that need no window: the three views, the 71 grid columns, the columns
// of view 2, the keys of the sort modes, the recordset filter of a view, and
// the sizes the detail band gives its tabs and frames.

#include "services/ListState.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace users {

struct VueUsagers {
    int number;            // 1 to 3
    const char* tool;      // the main window's view tool
    const char* caption;   // the window's caption in that view
    const char* command;   // the view's catalogue command (the grid's DataMember)
};
// Views 1 to 3; std::out_of_range for another number.
const VueUsagers& vueUsagers(int mode);

struct ColonneUsagers {
    const char* caption;
    const char* field;
    const char* format;    // a named number format, or "" for the general one
};
// The grid's columns in their designed order (71).
const std::vector<ColonneUsagers>& colonnesUsagers();
// Captions of the columns shown in view 2 only (the first column of each caption).
const QStringList& colonnesVue2();

// The keys of sort modes 0, 1 and 3; any other mode gives five empty keys.
services::ClefsTri clefsDuMode(int mode);

// Sizes in twips of the detail band's hosted tool, its tabs and its frames for
// a band of W by H twips.
struct TaillesInfos {
    int toolWidth, toolHeight, tabsWidth, tabsHeight, frameWidth, frameHeight;
};
TaillesInfos taillesBandeInfos(int W, int H);

} // namespace users
