#pragma once
// What the modal windows of this folder share (they are shown through
// services::mainwindow::runModalOver): the catalogue, its shared recordsets by
// name, and naming a control (platform/controls/FormControls.h).

#include "platform/controls/FormControls.h"

#include <QString>

class QDialog;
class QWidget;
namespace db { class Recordset; }
namespace data { class VelmoranData; }

namespace user_maintenance {

data::VelmoranData& catalogue();
db::Recordset& sharedRecordset(const char* command);   // the catalogue's shared recordset
bool onRow(db::Recordset& rs);                         // open, on a row

using controls::named;

} // namespace user_maintenance
