#include "user_maintenance/ModalWindows.h"

#include "data/VelmoranData.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"
#include "services/Forms.h"

#include <QDialog>

namespace user_maintenance {

data::VelmoranData& catalogue() { return data::VelmoranData::instance(); }

db::Recordset& sharedRecordset(const char* command) { return catalogue().Recordsets(QString::fromUtf8(command)); }

bool onRow(db::Recordset& rs) { return rs.isOpen() && rs.hasCurrentRow(); }

} // namespace user_maintenance
