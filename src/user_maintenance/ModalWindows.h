#pragma once
// What the modal windows of this folder share (they are shown through
// services::mainwindow::runModalOver): the catalogue, its shared recordsets by
// name, and naming a control (platform/controls/FormControls.h). A shared
// recordset stands on a row only while it is open: hasCurrentRow() says both.

#include "platform/controls/FormControls.h"

namespace db { class Recordset; }
namespace data { class VelmoranData; }

namespace user_maintenance {

data::VelmoranData& catalogue();
db::Recordset& sharedRecordset(const char* command);   // the catalogue's shared recordset

using controls::named;

} // namespace user_maintenance
