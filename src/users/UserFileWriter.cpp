/*
 * Saves one user file through the caller's connection as a chain of steps inside a single
 * transaction. write tests that the file number is free or taken, as the mode requires, then that
 * the loaded values still hold, and only then writes the Usagers row, the home address and the
 * admission row, in that order. Two values read from the stored Usagers row at the start steer the
 * later steps: the first admission date and the number of the admission row in force. The numbers
 * of the rows written stay in the object for its accessors.
 */
#include "users/UserFileWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "services/StoredCodes.h"

namespace users {

using db::Value;
using Resultat = UserFileWriter::Resultat;

namespace {

// A writable recordset on the rows of one table chosen by a condition.
std::unique_ptr<db::Recordset> rowsOf(db::Connection& c, const QString& table, const QString& where,
                                      const QList<Value>& values)
{
    // The condition "0" matches no row, which gives an empty recordset that serves only to add
    // one; a condition on a key opens the stored row.
    auto rs = std::make_unique<db::Recordset>(c, QStringLiteral("SELECT * FROM \"%1\" WHERE %2").arg(table, where),
                                              values, db::LockType::Optimistic, db::WriteTarget{table, {}, {}, {}});
    rs->open();
    return rs;
}

void setColumns(db::Recordset& rs, const Colonnes& columns)
{
    for (const auto& [name, value] : columns) rs.setValue(name, value);
}

} // namespace

Colonnes MAJDecisionAdmission(const QString& type)
{
    if (type.isEmpty() || type == u"DA") return {};
    if (type == u"PA") return {{QStringLiteral("TypeDécision"), Value("A")}, {QStringLiteral("RaisonModification"), Value("PA")}};
    if (type == u"NA") return {{QStringLiteral("TypeDécision"), Value("E")}, {QStringLiteral("RaisonModification"), Value("DA")}};
    return {{QStringLiteral("TypeDécision"), Value("A")}, {QStringLiteral("RaisonModification"), Value("DA")}};
}

Resultat UserFileWriter::write(const DossierUsager& d)
{
    // Cleared first, so a save that stops early does not leave the numbers of the previous one.
    noAdresse_ = noModi_ = 0;
    // Opened before the first read, so the tests below and the writes belong to the same
    // transaction.
    db::Transaction t(c_);
    auto existing = c_.query(QStringLiteral("SELECT \"NoModiActive\", \"DateAdmission\" FROM \"Usagers\" WHERE \"Matricule\" = ?"),
                             {Value(d.Matricule)});
    const bool found = existing->hasCurrentRow();
    if (!d.AdmissionModeModification && found) return Resultat::MatriculeExiste;
    if (d.AdmissionModeModification && !found) return Resultat::MatriculeIntrouvable;
    const Value noModiActive = found ? existing->value(0) : Value();
    const Value dateAdmission = found ? existing->value(1) : Value();
    existing.reset();
    const auto names = [](const Colonnes& columns) {
        QStringList out;
        for (const auto& c : columns) out << c.first;
        return out;
    };
    // Only the columns about to be written are compared: a change made elsewhere to another column
    // does not stop the save.
    if (!d.usagerCharge.stillHolds(c_, names(d.usager)) || !d.admissionChargee.stillHolds(c_, names(d.admission)))
        return Resultat::ModifieAilleurs;

    // The Usagers row comes first, as ecritAdmission updates its NoModiActive and would match no
    // row for a new file.
    ecritUsager(d, dateAdmission);
    AjusteAdresseDomicile(d);
    ecritAdmission(d, noModiActive);
    t.commit();
    return Resultat::Enregistre;
}

void UserFileWriter::ecritUsager(const DossierUsager& d, const Value& dateAdmissionStockee)
{
    auto rs = rowsOf(c_, QStringLiteral("Usagers"), QStringLiteral("\"Matricule\" = ?"), {Value(d.Matricule)});
    if (d.AdmissionModeModification) {
        rs->moveFirst();
    } else {
        rs->addNew();
        rs->setValue(QStringLiteral("Matricule"), Value(d.Matricule));
        rs->setValue(QStringLiteral("EtatDossier"), Value("A"));
    }
    // The given columns come after the defaults of a new file, so a listed EtatDossier replaces
    // the "A".
    setColumns(*rs, d.usager);
    // MAJDateAdmission: the first admission date is written once, never for "PA".
    if (!d.TypeAdmission.isEmpty() && dateAdmissionStockee.isNull() && d.TypeAdmission != u"PA")
        rs->setValue(QStringLiteral("DateAdmission"), Value(d.DateEntreeEnVigueur));
    // Derived last, so these two columns win over the same ones in d.usager; for "NA" the row gets
    // "E" and "DA".
    setColumns(*rs, MAJDecisionAdmission(d.TypeAdmission));
    services::verifieCodes(c_, QStringLiteral("Usagers"), *rs);
    rs->update();
}

// Reuses the home row named by the rank 0 link, or adds one when the file is new, has no such
// link, or has a link to a missing row.
void UserFileWriter::AjusteAdresseDomicile(const DossierUsager& d)
{
    std::unique_ptr<db::Recordset> link;
    std::unique_ptr<db::Recordset> address;
    if (d.AdmissionModeModification) {
        link = rowsOf(c_, QStringLiteral("AdressesUsagers"), QStringLiteral("\"Matricule\" = ? AND \"RangAdresse\" = 0"),
                      {Value(d.Matricule)});
        if (link->hasCurrentRow()) {
            address = rowsOf(c_, QStringLiteral("Adresses"), QStringLiteral("\"NoAdresse\" = ?"),
                             {link->value(QStringLiteral("NoAdresse"))});
            if (!address->hasCurrentRow()) address.reset();
        }
    }
    if (address) {
        noAdresse_ = address->value(QStringLiteral("NoAdresse")).toLong();
    } else {
        // A new home row, numbered highest plus one (2 in an empty table).
        noAdresse_ = c_.query(QStringLiteral("SELECT COALESCE(MAX(\"NoAdresse\") + 1, 2) FROM \"Adresses\""))->value(0).toLong();
        address = rowsOf(c_, QStringLiteral("Adresses"), QStringLiteral("0"), {});
        address->addNew();
        address->setValue(QStringLiteral("NoAdresse"), Value(noAdresse_));
        address->setValue(QStringLiteral("TypeAdresse"), Value("D"));
    }
    const AdresseDomicile& a = d.adresse;
    address->setValue(QStringLiteral("NoRue"), Value(a.NoRue));
    address->setValue(QStringLiteral("Rue"), Value(a.Rue));
    if (a.Appartement) address->setValue(QStringLiteral("Appartement"), *a.Appartement);
    address->setValue(QStringLiteral("Municipalite"), a.Municipalite);
    if (a.CodePostal) address->setValue(QStringLiteral("CodePostal"), *a.CodePostal);
    if (a.CasierPostal) address->setValue(QStringLiteral("CasierPostal"), *a.CasierPostal);
    address->setValue(QStringLiteral("DateMAJ"), Value(d.Aujourdhui));
    services::verifieCodes(c_, QStringLiteral("Adresses"), *address);
    // Stored before the link is written, so that the link names a row that exists.
    address->update();

    if (link && link->hasCurrentRow()) {
        // A link to a home row gone meanwhile now names the new row.
        if (link->value(QStringLiteral("NoAdresse")).toLong() != noAdresse_) {
            link->setValue(QStringLiteral("NoAdresse"), Value(noAdresse_));
            link->update();
        }
        return;
    }
    // Reached only without a rank 0 link: a new file, or a modified one that had none.
    c_.execute(QStringLiteral("INSERT INTO \"AdressesUsagers\" (\"Matricule\", \"NoAdresse\", \"RangAdresse\") VALUES (?, ?, 0)"),
               {Value(d.Matricule), Value(noAdresse_)});
}

void UserFileWriter::ecritAdmission(const DossierUsager& d, const Value& noModiActive)
{
    std::unique_ptr<db::Recordset> rs;
    if (d.AdmissionModeModification) {
        // A file without an admission row in force gets none here.
        if (noModiActive.isNull()) return;
        rs = rowsOf(c_, QStringLiteral("ModificationsAdmissions"), QStringLiteral("\"NoModi\" = ?"), {noModiActive});
        // noModi_ stays 0 here, which tells the caller that no admission row was written.
        if (!rs->hasCurrentRow()) return;
    } else {
        rs = rowsOf(c_, QStringLiteral("ModificationsAdmissions"), QStringLiteral("0"), {});
        rs->addNew();
    }
    // The stamps below come after the given columns and so replace any operator, update date or
    // file number listed there.
    setColumns(*rs, d.admission);
    rs->setValue(QStringLiteral("Operateur"), d.Operateur.isEmpty() ? Value() : Value(d.Operateur));
    rs->setValue(QStringLiteral("DateMAJ"), Value(d.Aujourdhui));
    rs->setValue(QStringLiteral("Matricule"), Value(d.Matricule));
    services::verifieCodes(c_, QStringLiteral("ModificationsAdmissions"), *rs);
    rs->update();
    // Read after the update, once the row is stored; for a new file the link below needs this
    // number.
    noModi_ = rs->value(QStringLiteral("NoModi")).toLong();
    if (!d.AdmissionModeModification)
        c_.execute(QStringLiteral("UPDATE \"Usagers\" SET \"NoModiActive\" = ? WHERE \"Matricule\" = ?"),
                   {Value(noModi_), Value(d.Matricule)});
}

} // namespace users
