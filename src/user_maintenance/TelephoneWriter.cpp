/*
 * Adds or updates one telephone row inside a transaction, setting only the columns that have a
 * text. A missing row or a conflicting change returns before the commit.
 */
#include "user_maintenance/TelephoneWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <memory>

namespace user_maintenance {

TelephoneWriter::Resultat TelephoneWriter::write(const Telephone& t, const db::RowImage& charge)
{
    db::Transaction tr(c_);
    auto rs = std::make_unique<db::Recordset>(
        c_, QStringLiteral(R"(SELECT * FROM "NoTelephone" WHERE "NoTel" = ?)"),
        QList<db::Value>{t.modification ? db::Value(t.NoTel) : db::Value()}, db::LockType::Optimistic,
        db::WriteTarget{QStringLiteral("NoTelephone"), {}, {}, {}});
    rs->open();
    if (!t.modification) rs->addNew();
    else if (!rs->hasCurrentRow()) return Resultat::Introuvable;
    const auto ecrit = [&](const char* colonne, const QString& texte) {
        // Because empty texts are skipped, a modification cannot clear a column.
        if (!texte.isEmpty()) rs->setValue(QString::fromUtf8(colonne), db::Value(texte));
    };
    ecrit("Numero", t.Numero);
    ecrit("Poste", t.Poste);
    ecrit("Responsable", t.Responsable);
    ecrit("Description", t.Description);
    ecrit("Matricule", t.Matricule);
    rs->setValue(QStringLiteral("Type"), db::Value(QStringLiteral("C")));
    // Must follow the last setValue: the pending columns are the ones compared.
    if (t.modification && !charge.stillHolds(c_, db::RowImage::pendingColumns(*rs))) return Resultat::ModifieAilleurs;
    rs->update();
    tr.commit();
    return Resultat::Enregistre;
}

} // namespace user_maintenance
