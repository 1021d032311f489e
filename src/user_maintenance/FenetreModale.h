#pragma once
// What the modal windows of this folder share (they are shown through
// services::mainwindow::runModalOver): the catalogue's recordsets by name, bold
// labels and naming a control.

#include "platform/controls/FormControls.h"

#include <QString>

class QDialog;
class QWidget;
namespace db { class Recordset; }
namespace data { class VelmoranData; }

namespace user_maintenance {

data::VelmoranData& donnees();
db::Recordset& liste(const char* commande);        // the catalogue's shared recordset
bool aUneLigne(db::Recordset& rs);                  // open, on a row

using controls::named;

} // namespace user_maintenance
