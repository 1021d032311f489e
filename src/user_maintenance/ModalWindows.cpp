/*
 * Gives this folder's windows one short way to the single data catalogue and its recordsets by
 * name.
 */
#include "user_maintenance/ModalWindows.h"

#include "data/VelmoranData.h"

namespace user_maintenance {

data::VelmoranData& catalogue() { return data::VelmoranData::instance(); }

db::Recordset& sharedRecordset(const char* command) { return catalogue().Recordsets(QString::fromUtf8(command)); }

} // namespace user_maintenance
