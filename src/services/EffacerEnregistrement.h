#pragma once
// The generic deletion of list rows: the grid's current row, or every row
// selected in it, is deleted from a table by its key, after the operator says
// Yes. The keys are read from the catalogue recordset the grid shows; the rows
// go in one transaction (all or none), by statements with bound values.
//
// A row still used by another table (its key held by a referring column named
// in data::Catalogue::references(), or refused by the database as a foreign key)
// is not deleted: the notice "Retrait impossible." / "Cet enregistrement est
// utilisé par une autre table." (style 2) is shown and none of the rows go.
// After the delete the recordset moves to the row after the (last selected) row,
// or to its last row; the caller then refreshes the list.

#include "platform/db/Value.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace db { class Connection; }
namespace grid { class DataGrid; }

namespace services {

enum TypeClef { ClefDate = 1, ClefNombre = 2, ClefTexte = 3 };   // any other value: text

// A rule of the table that may refuse the delete of these rows, run inside the
// delete's transaction (another workstation cannot change what it reads before
// the rows go): the text says why none of the rows go, empty lets them go.
using DeleteCheck = std::function<QString(db::Connection&, const QList<QList<db::Value>>& keys)>;

// A refusal of `check` is shown under "Retrait impossible." and none of the rows go.
// True when the recordset had a current row (deleted, declined, or refused);
// false without a current row (nothing asked) or when the operator left through the
// error dialog ("Erreur lors du retrait d'un enregistrement", style 0).
bool EffacerEnregistrement(grid::DataGrid& Grille, const QString& NomRecordset, const QString& NomTable,
                           const QString& NomClef, int TypeClef, const QString& NomClef2 = {},
                           const DeleteCheck& check = {});

// True when a row of another table refers to one of the keys: `columns` are key
// columns of `table`, each entry of `keys` holds their values in that order.
bool recordInUse(db::Connection& connection, const QString& table, const QStringList& columns,
                           const QList<QList<db::Value>>& keys);

// The keys of a one-column key of `table` that a row of another table refers to
// (each reference read once, whatever the number of keys), as their texts.
QSet<QString> keysInUse(db::Connection& connection, const QString& table, const QString& column,
                        const QList<db::Value>& keys);

} // namespace services
