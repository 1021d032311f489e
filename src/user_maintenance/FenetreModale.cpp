/*
 * Short helpers that fetch the catalogue and its recordsets by name and test for a current row.
 */
#include "user_maintenance/FenetreModale.h"

#include "data/VelmoranData.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"
#include "services/Forms.h"

#include <QDialog>

namespace user_maintenance {

data::VelmoranData& donnees() { return data::VelmoranData::instance(); }

db::Recordset& liste(const char* commande) { return donnees().Recordsets(QString::fromUtf8(commande)); }

// The open test comes first, so a closed recordset is never asked for its row.
bool aUneLigne(db::Recordset& rs) { return rs.isOpen() && rs.hasCurrentRow(); }

} // namespace user_maintenance
