#pragma once
// The nine list views as the search windows see them: each view's field
// catalogue command and the captions of the sort-key and filter dialogs. The
// view's filter string and sort keys are in the list state (services/ListState.h).

#include <QString>

namespace search {

struct SearchView {
    int number;                 // 1 to 9
    const char* catalogue;      // QueryChampFiltre…
    const char* sortCaption;    // FenTri's caption
    const char* filterCaption;  // FenFiltres's caption
};

// The view 1 to 9; nullptr for any other number.
const SearchView* searchView(int number);
// The view whose catalogue command is `catalogue`; nullptr when none.
const SearchView* searchViewOfCatalogue(const QString& catalogue);
// The catalogue command of a view, "" outside 1 to 9.
QString catalogueOfView(int number);

} // namespace search
