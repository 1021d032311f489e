/*
 * Saves one admission modification by letting the caller's function fill a recordset row, then
 * stamping, checking and updating it in one transaction. Returning before the commit leaves the
 * table as it was.
 */
#include "user_maintenance/AdmissionChangeWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "services/StoredCodes.h"

#include <memory>

namespace user_maintenance {

using Resultat = AdmissionChangeWriter::Resultat;

Resultat AdmissionChangeWriter::write(const ModiAdmission& m, const Ecrit& ecrit, const db::RowImage& charge)
{
    const QString table = QStringLiteral("ModificationsAdmissions");
    db::Transaction t(c_);
    const bool nouvelle = !m.RevisionModeModification;
    // A new row binds Null, which matches nothing, so the recordset opens empty for addNew().
    auto rs = std::make_unique<db::Recordset>(
        c_, QStringLiteral(R"(SELECT * FROM "ModificationsAdmissions" WHERE "NoModi" = ?)"),
        QList<db::Value>{nouvelle ? db::Value() : db::Value(m.NoModi)}, db::LockType::Optimistic,
        db::WriteTarget{table, {}, {}, {}});
    rs->open();
    if (nouvelle) {
        rs->addNew();
        auto communication = c_.query(QStringLiteral(R"(SELECT "Communication" FROM "Usagers" WHERE "Matricule" = ?)"),
                                       {db::Value(m.Matricule)});
        if (communication->hasCurrentRow())
            rs->setValue(QStringLiteral("Communication"), communication->value(QStringLiteral("Communication")));
    } else if (!rs->hasCurrentRow()) {
        return Resultat::Introuvable;
    }
    // The stamps come after the caller's function, so they replace whatever it put in those three
    // columns.
    ecrit(*rs);
    rs->setValue(QStringLiteral("Operateur"), m.Operateur.isEmpty() ? db::Value() : db::Value(m.Operateur));
    rs->setValue(QStringLiteral("DateMAJ"), db::Value(m.Aujourdhui));
    rs->setValue(QStringLiteral("Matricule"), db::Value(m.Matricule));
    // Compared once the columns are set, since only the pending ones matter.
    if (!nouvelle && !charge.stillHolds(c_, db::RowImage::pendingColumns(*rs))) return Resultat::ModifieAilleurs;
    services::verifieCodes(c_, table, *rs);
    rs->update();
    // Nothing here assigns NoModi, so it is read back from the saved row after update().
    noModi_ = rs->value(QStringLiteral("NoModi")).toLong();
    t.commit();
    return Resultat::Enregistre;
}

} // namespace user_maintenance
