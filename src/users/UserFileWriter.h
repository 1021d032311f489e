#pragma once
// The save of a user file, with no window: the values the user file window
// gathered go in, the rows are written in one transaction, the outcome comes
// out. The Usagers row, the home address (an Adresses row of type "D" linked
// at rank 0 in AdressesUsagers), the admission row of ModificationsAdmissions
// and the link Usagers.NoModiActive commit together or not at all; the numbers
// taken as "highest plus one" are taken inside the transaction (BEGIN
// IMMEDIATE), so two running copies never take the same one.
//
// Columns are given as (name, value) pairs: a column not listed keeps its
// stored value, a listed Null clears it. The caller refreshes the lists after
// a save that returned Enregistre.

#include "platform/db/RowImage.h"
#include "platform/db/Value.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace db { class Connection; }

namespace users {

using Colonnes = QList<QPair<QString, db::Value>>;

struct AdresseDomicile {
    QString NoRue, Rue;
    db::Value Municipalite;                 // the municipality code
    // nullopt: the stored value stays (a new row leaves it empty); Null clears it.
    std::optional<db::Value> Appartement, CodePostal, CasierPostal;
};

struct DossierUsager {
    bool AdmissionModeModification = false;  // false: a new file
    QString Matricule;
    QString Operateur;                       // the logged-in operator, stamped on the admission row
    QDate Aujourdhui;                        // the clock's today
    Colonnes usager;                         // columns of Usagers (EnregistreUsager, EnregistreUsagerInfoSuppl)
    QString TypeAdmission;                   // the chosen type code; "" when none is chosen
    QDate DateEntreeEnVigueur;               // the effective date shown
    AdresseDomicile adresse;
    Colonnes admission;                      // columns of ModificationsAdmissions (EnregistreAdmission)
    // Modify: the Usagers row and its admission row as the window loaded them; the
    // save writes over them only while the columns it writes still hold those values.
    db::RowImage usagerCharge, admissionChargee;
};

class UserFileWriter {
public:
    enum class Resultat {
        Enregistre,             // every row committed
        MatriculeExiste,        // create: the number is already a file's; nothing written
        MatriculeIntrouvable,   // modify: no file has the number; nothing written
        ModifieAilleurs,        // modify: another copy changed the file since it was loaded; nothing written
    };

    explicit UserFileWriter(db::Connection& connection) : c_(connection) {}

    // Writes the file; a failure rolls everything back and throws, for the
    // window's trap to report and retry.
    Resultat write(const DossierUsager& d);

    // After Enregistre: the home address and the admission row written (0: none).
    qint64 noAdresse() const { return noAdresse_; }
    qint64 noModi() const { return noModi_; }

private:
    void ecritUsager(const DossierUsager& d, const db::Value& dateAdmissionStockee);
    void AjusteAdresseDomicile(const DossierUsager& d);
    // The admission row: a new one for a new file, else the file's row in force.
    void ecritAdmission(const DossierUsager& d, const db::Value& noModiActive);

    db::Connection& c_;
    qint64 noAdresse_ = 0;
    qint64 noModi_ = 0;
};

// The columns MAJDecisionAdmission derives from the type code:
// "PA" A/PA, "NA" E/DA, "DA" none, any other A/DA; none for an empty type.
Colonnes MAJDecisionAdmission(const QString& typeAdmission);

} // namespace users
