/*
 * Saves one address through a recordset opened on its row, or on no row for a new one. Inside a
 * single transaction it checks the code, sets the columns, compares the row with what the window
 * loaded, checks the stored codes and updates. A new address may then be linked to a user. The
 * early returns leave before the commit, so they write nothing.
 */
#include "user_maintenance/AddressWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "services/StoredCodes.h"

#include <memory>

namespace user_maintenance {

bool typeAvecCode(const QString& type)
{
    return type.compare(u"P", Qt::CaseInsensitive) == 0 || type.compare(u"T", Qt::CaseInsensitive) == 0;
}

namespace {

db::Value texte(const QString& t) { return db::Value(t); }

} // namespace

AddressWriter::Resultat AddressWriter::write(const Adresse& a, qint64& NoAdresse, const db::RowImage& charge)
{
    db::Transaction tr(c_);
    // A new address binds Null as the key; `= NULL` matches no row, so the recordset opens empty,
    // ready for addNew().
    auto rs = std::make_unique<db::Recordset>(
        c_, QStringLiteral(R"(SELECT * FROM "Adresses" WHERE "NoAdresse" = ?)"),
        QList<db::Value>{a.modification ? db::Value(a.NoAdresse) : db::Value()}, db::LockType::Optimistic,
        db::WriteTarget{QStringLiteral("Adresses"), {}, {}, {}});
    rs->open();
    if (a.modification && !rs->hasCurrentRow()) return Resultat::Introuvable;
    if (typeAvecCode(a.TypeAdresse)) {
        const QString stocke = a.modification ? rs->value(QStringLiteral("CodeAdresse")).toText() : QString();
        // A modification that keeps its code skips the search. Otherwise the row itself is
        // excluded by its number, with -1 standing in for a new row.
        if (!a.modification || a.CodeAdresse != stocke) {
            auto autre = c_.query(QStringLiteral(R"(SELECT 1 FROM "Adresses" WHERE "CodeAdresse" = ? AND "NoAdresse" <> ?)"),
                                  {texte(a.CodeAdresse), db::Value(a.modification ? a.NoAdresse : qint64(-1))});
            if (autre->hasCurrentRow()) return Resultat::CodeExistant;
        }
    }
    if (!a.modification) {
        auto haut = c_.query(QStringLiteral(R"(SELECT MAX("NoAdresse") AS "Haut" FROM "Adresses")"), {});
        NoAdresse = haut->value(QStringLiteral("Haut")).toLong() + 1;
        rs->addNew();
        rs->setValue(QStringLiteral("NoAdresse"), db::Value(NoAdresse));
    } else {
        NoAdresse = a.NoAdresse;
    }
    if (!a.CodeAdresse.isEmpty()) rs->setValue(QStringLiteral("CodeAdresse"), texte(a.CodeAdresse));
    rs->setValue(QStringLiteral("TypeAdresse"), texte(a.TypeAdresse));
    rs->setValue(QStringLiteral("NoRue"), texte(a.NoRue));
    rs->setValue(QStringLiteral("Rue"), texte(a.Rue));
    rs->setValue(QStringLiteral("Appartement"), texte(a.Appartement));
    rs->setValue(QStringLiteral("CasierPostal"), texte(a.CasierPostal));
    if (!a.CodePostal.isEmpty()) rs->setValue(QStringLiteral("CodePostal"), texte(a.CodePostal));
    rs->setValue(QStringLiteral("Municipalite"), texte(a.Municipalite));
    rs->setValue(QStringLiteral("Secteur"), a.Secteur.isEmpty() ? db::Value() : texte(a.Secteur));
    rs->setValue(QStringLiteral("DateMAJ"), db::Value(a.DateMAJ));
    // This must follow the setValue calls, because the pending columns are the ones compared, and
    // precede update(), which writes them.
    if (a.modification && !charge.stillHolds(c_, db::RowImage::pendingColumns(*rs))) return Resultat::ModifieAilleurs;
    services::verifieCodes(c_, QStringLiteral("Adresses"), *rs);
    rs->update();
    if (!a.modification && !a.lienMatricule.isEmpty()) {
        auto rangs = c_.query(QStringLiteral(R"(SELECT "RangAdresse" FROM "AdressesUsagers" WHERE "Matricule" = ?)"),
                              {texte(a.lienMatricule)});
        QList<qint64> pris;
        // Starting at -1 gives a user without addresses rank 0.
        qint64 haut = -1;
        for (; rangs->hasCurrentRow(); rangs->moveNext()) {
            const qint64 r = rangs->value(QStringLiteral("RangAdresse")).toLong();
            pris << r;
            haut = std::max(haut, r);
        }
        qint64 rang = haut + 1;
        // With ranks 0, 1, 2 and 9 taken, the highest plus one is 10, so the loop settles on 3,
        // the first free from 1 up. With 0 to 9 taken, the rank stays 10 and the address is saved
        // without a link.
        for (qint64 libre = 1; rang >= 10 && libre < 10; ++libre)
            if (!pris.contains(libre)) rang = libre;
        if (rang < 10)
            c_.execute(QStringLiteral(R"(INSERT INTO "AdressesUsagers" ("Matricule", "NoAdresse", "RangAdresse") VALUES (?, ?, ?))"),
                       {texte(a.lienMatricule), db::Value(NoAdresse), db::Value(rang)});
    }
    tr.commit();
    return Resultat::Enregistre;
}

} // namespace user_maintenance
