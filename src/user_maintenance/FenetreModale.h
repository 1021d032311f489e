#pragma once
// What the modal windows of this folder share (they are shown through
// services::mainwindow::runModalOver): the catalogue's recordsets by name, bold
// labels and naming a control.

#include <QString>

class QDialog;
class QWidget;
namespace db { class Recordset; }
namespace data { class VelmoranData; }

namespace user_maintenance {

data::VelmoranData& donnees();
db::Recordset& liste(const char* commande);        // the catalogue's shared recordset
bool aUneLigne(db::Recordset& rs);                  // open, on a row

// The control, with its objectName.
template <class W> W* nomme(W* w, const char* name)
{
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

} // namespace user_maintenance
