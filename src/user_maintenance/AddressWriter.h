#pragma once
// The write of one address (a row of Adresses), with no window, in one
// transaction: a public or transfer code is checked unique among every
// address, a new row takes the highest NoAdresse plus one (1 for the first),
// and a new address linked to a user gets the rank after the user's highest,
// kept below 10 (the lowest free rank once 9 is taken; no link when all are).

#include "platform/db/RowImage.h"

#include <QDate>
#include <QString>

namespace db { class Connection; }

namespace user_maintenance {

struct Adresse {
    bool modification = false;   // false: a new row
    qint64 NoAdresse = 0;        // modify: the row to update
    QString CodeAdresse;         // empty: the stored code is kept
    QString TypeAdresse;
    QString NoRue, Rue, Appartement, CasierPostal;
    QString CodePostal;          // empty: the stored value is kept
    QString Municipalite;
    QString Secteur;             // empty: none
    QDate DateMAJ;
    QString lienMatricule;       // not empty: the new address is linked to this user
};

class AddressWriter {
public:
    enum class Resultat { Enregistre, CodeExistant, Introuvable, ModifieAilleurs };

    explicit AddressWriter(db::Connection& connection) : c_(connection) {}

    // A failure rolls back and throws. Saved: `NoAdresse` is the row's number.
    // `charge` (modify): the row as the window loaded it; when another copy changed a
    // column this save writes since then, nothing is written: ModifieAilleurs.
    Resultat write(const Adresse& a, qint64& NoAdresse, const db::RowImage& charge = {});

private:
    db::Connection& c_;
};

// Public and transfer addresses carry a code.
bool typeAvecCode(const QString& type);

} // namespace user_maintenance
