#pragma once
// The key area of a list's grid shows every key the list is sorted by. A key the
// grid has a column for heads that column; a key it has none for (a code the grid
// shows by its name) still sorts the list, and the area shows the field
// catalogue's name for it at its rank among the keys.

#include "platform/grid/GroupColumns.h"
#include "services/ListState.h"

#include <functional>

namespace services {

// The field a key names: "[Nom]" names Nom.
QString keyField(const QString& key);

// The keys of `keys` (empty ones skipped) for which `hasColumn` is false, with
// their rank among the keys shown and the view's catalogue name for them (the
// key itself when the catalogue has none).
QList<grid::UnheadedKey> unheadedKeys(int view, const ClefsTri& keys,
                                      const std::function<bool(const QString& key)>& hasColumn);

// The keys the area shows, in its order: each box's field (`fieldOf` for a key
// column) or unheaded key; at most five.
ClefsTri keysShown(const grid::GroupColumns& area, const std::function<QString(grid::GridColumn&)>& fieldOf);

} // namespace services
