#include "services/SortKeyArea.h"

#include "data/VelmoranData.h"
#include "platform/db/Recordset.h"
#include "services/ListViews.h"

namespace services {

QString keyField(const QString& key)
{
    return key.startsWith(u'[') && key.endsWith(u']') ? key.mid(1, key.size() - 2) : key;
}

namespace {

QString catalogueName(int view, const QString& key)
{
    const char* catalogue = fieldCatalogueOfView(view);
    if (!catalogue) return keyField(key);
    db::Recordset& rs = data::VelmoranData::instance().openQuery(QString::fromUtf8(catalogue));
    const int code = rs.fieldIndex(QStringLiteral("CodeChampTri"));
    const int name = rs.fieldIndex(QStringLiteral("NomChampFiltre"));
    for (int r = 0; code >= 0 && name >= 0 && r < rs.recordCount(); ++r)
        if (keyField(rs.valueAt(r, code).toText()).compare(keyField(key), Qt::CaseInsensitive) == 0)
            return rs.valueAt(r, name).toText();
    return keyField(key);
}

} // namespace

QList<grid::UnheadedKey> unheadedKeys(int view, const ClefsTri& keys,
                                      const std::function<bool(const QString& key)>& hasColumn)
{
    QList<grid::UnheadedKey> out;
    int rank = 0;
    for (const QString& key : keys) {
        if (key.isEmpty()) continue;
        if (!hasColumn(key)) out.append({rank, key, catalogueName(view, key)});
        ++rank;
    }
    return out;
}

ClefsTri keysShown(const grid::GroupColumns& area, const std::function<QString(grid::GridColumn&)>& fieldOf)
{
    ClefsTri keys;
    const QList<grid::KeyBox> boxes = area.boxes();
    int unheaded = 0;
    for (int i = 0; i < boxes.size() && i < int(keys.size()); ++i)
        keys[size_t(i)] = boxes[i].column ? fieldOf(*boxes[i].column) : area.unheaded()[unheaded++].field;
    return keys;
}

} // namespace services
