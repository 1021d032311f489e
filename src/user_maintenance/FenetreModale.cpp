#include "user_maintenance/FenetreModale.h"

#include "data/VelmoranData.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"
#include "services/Forms.h"

#include <QDialog>
#include <QLabel>

namespace user_maintenance {

data::VelmoranData& donnees() { return data::VelmoranData::instance(); }

db::Recordset& liste(const char* commande) { return donnees().Recordsets(QString::fromUtf8(commande)); }

bool aUneLigne(db::Recordset& rs) { return rs.isOpen() && rs.hasCurrentRow(); }

QLabel* etiquetteGrasse(const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace user_maintenance
