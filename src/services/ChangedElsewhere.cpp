/*
 * Tells the operator that a save was refused and puts a list back on a given row.
 */
#include "services/ChangedElsewhere.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"

namespace services {

void ditModifieAilleurs(const QString& title, const QString& what, const QString& it)
{
    // With "la" for %2 the text reads "ouvrez-la de nouveau pour la modifier".
    ui::Prompt::message(title, QStringLiteral("Modification impossible: Un autre poste a modifié %1 depuis son ouverture.  "
                                              "Rien n'a été enregistré.  Annulez, puis ouvrez-%2 de nouveau pour %2 modifier.")
                                   .arg(what, it));
}

void retrouveLigne(db::Recordset& list, const QString& column, const db::Value& key)
{
    if (!list.isOpen() || list.recordCount() == 0) return;
    const int c = list.fieldIndex(column);
    // An unknown column skips the search and ends on the first row. Values that cannot be compared
    // count as different, through value_or(1).
    if (c >= 0)
        for (int row = 0; row < list.recordCount(); ++row)
            if (list.valueAt(row, c).compare(key).value_or(1) == 0) {
                // Positions count from 1 and rows from 0, so row 0 is position 1.
                list.setAbsolutePosition(row + 1);
                return;
            }
    list.moveFirst();
}

} // namespace services
