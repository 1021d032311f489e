/*
 * Links a list's sort keys with the boxes of its grid's key area, in both directions: unheadedKeys
 * finds the keys without a column and names them from the view's catalogue, and keysShown reads
 * the boxes back into keys.
 */
#include "services/SortKeyArea.h"

#include "data/VelmoranData.h"
#include "platform/db/Recordset.h"
#include "services/ListViews.h"

#include <QHash>
#include <optional>

namespace services {

QString keyField(const QString& key)
{
    return key.startsWith(u'[') && key.endsWith(u']') ? key.mid(1, key.size() - 2) : key;
}

namespace {

// The catalogue's names of its keys' fields, read once for its own use: the shared
// recordset is the key dialog's, whose combos stand on it.
QHash<QString, QString> catalogueNames(int view)
{
    QHash<QString, QString> names;
    const char* catalogue = fieldCatalogueOfView(view);
    if (!catalogue) return names;
    const auto rs = data::VelmoranData::instance().read(QString::fromUtf8(catalogue));
    const int code = rs->fieldIndex(QStringLiteral("CodeChampTri"));
    const int name = rs->fieldIndex(QStringLiteral("NomChampFiltre"));
    // A catalogue lacking either column gives a negative index, so no row is read and unheadedKeys
    // falls back on the field name.
    for (int r = 0; code >= 0 && name >= 0 && r < rs->recordCount(); ++r) {
        const QString field = keyField(rs->valueAt(r, code).toText()).toLower();
        // The first row of a repeated field wins.
        if (!names.contains(field)) names.insert(field, rs->valueAt(r, name).toText());
    }
    return names;
}

} // namespace

QList<grid::UnheadedKey> unheadedKeys(int view, const ClefsTri& keys,
                                      const std::function<bool(const QString& key)>& hasColumn)
{
    QList<grid::UnheadedKey> out;
    std::optional<QHash<QString, QString>> names;   // read only when a key lacks a column
    int rank = 0;
    for (const QString& key : keys) {
        if (key.isEmpty()) continue;
        if (!hasColumn(key)) {
            if (!names) names = catalogueNames(view);
            out.append({rank, key, names->value(keyField(key).toLower(), keyField(key))});
        }
        // Counts headed keys too: for A, empty, B, with only B lacking a column, B gets rank 1.
        ++rank;
    }
    return out;
}

ClefsTri keysShown(const grid::GroupColumns& area, const std::function<QString(grid::GridColumn&)>& fieldOf)
{
    ClefsTri keys;
    const QList<grid::KeyBox> boxes = area.boxes();
    int unheaded = 0;
    // The unheaded index advances only on boxes without a column, so the area's unheaded list must
    // follow the order of its boxes.
    for (int i = 0; i < boxes.size() && i < int(keys.size()); ++i)
        keys[size_t(i)] = boxes[i].column ? fieldOf(*boxes[i].column) : area.unheaded()[unheaded++].field;
    return keys;
}

} // namespace services
