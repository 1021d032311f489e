/*
 * Saves one move row and, when the move is already in force, carries its sector to the user file
 * and home address. The caller's function fills the recordset first, and the later steps read what
 * it put there. Leaving before the commit keeps none of the work.
 */
#include "user_maintenance/MoveWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "services/StoredCodes.h"

#include <memory>

namespace user_maintenance {

using Resultat = MoveWriter::Resultat;

Resultat MoveWriter::write(const Demenagement& d, const Ecrit& ecrit, const db::RowImage& charge)
{
    db::Transaction t(c_);
    const bool nouveau = !d.DemenagementModeModification;
    // For a new move the key is null, and an SQL comparison with null matches no row, so the
    // recordset opens empty, ready for addNew.
    auto rs = std::make_unique<db::Recordset>(
        c_, QStringLiteral(R"(SELECT * FROM "Demenagements" WHERE "NoDemenagement" = ?)"),
        QList<db::Value>{nouveau ? db::Value() : db::Value(d.NoDemenagement)}, db::LockType::Optimistic,
        db::WriteTarget{QStringLiteral("Demenagements"), {}, {}, {}});
    rs->open();
    if (nouveau) rs->addNew();
    else if (!rs->hasCurrentRow()) return Resultat::Introuvable;
    ecrit(*rs);
    // Read after the caller's function, which is what supplies it on a new row.
    const db::Value matricule = rs->value(QStringLiteral("Matricule"));
    if (nouveau) {
        auto domicile = c_.query(
            QStringLiteral(R"(SELECT "NoAdresse" FROM "AdressesUsagers" WHERE "Matricule" = ? AND "RangAdresse" = 0)"),
            {matricule});
        if (domicile->hasCurrentRow()) rs->setValue(QStringLiteral("NoAdresse"), domicile->value(QStringLiteral("NoAdresse")));
    }
    rs->setValue(QStringLiteral("Operateur"), d.Operateur.isEmpty() ? db::Value() : db::Value(d.Operateur));
    // Compared after the last setValue, so that the pending columns include the operator, and
    // before update, so that a conflict writes nothing.
    if (!nouveau && !charge.stillHolds(c_, db::RowImage::pendingColumns(*rs))) return Resultat::ModifieAilleurs;
    services::verifieCodes(c_, QStringLiteral("Demenagements"), *rs);
    rs->update();
    const db::Value secteur = rs->value(QStringLiteral("Secteur"));
    const QDate effet = rs->value(QStringLiteral("DateEntreeVigueur")).toDate();
    // With today 10 March, a move effective 10 March passes and one for 11 March does not.
    if (!secteur.isNull() && effet.isValid() && effet <= d.Aujourdhui) {
        // The user file and its home address; the rest of the move is applied by AppliqueDemenagements.
        c_.execute(QStringLiteral(R"(UPDATE "Usagers" SET "Secteur" = ? WHERE "Matricule" = ?)"), {secteur, matricule});
        c_.execute(QStringLiteral(R"(UPDATE "Adresses" SET "Secteur" = ? WHERE "NoAdresse" IN )"
                                  R"((SELECT "NoAdresse" FROM "AdressesUsagers" WHERE "Matricule" = ? AND "RangAdresse" = 0))"),
                   {secteur, matricule});
    }
    t.commit();
    return Resultat::Enregistre;
}

} // namespace user_maintenance
