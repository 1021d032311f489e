#pragma once
// The correction of one trip made (a TransportsEffectués row, by its number)
// without its window: the dispatch, codes, payments, counts and flags that the
// statistics count. A Null value keeps the stored column, so a correction
// never empties a column; the other columns (date, user, addresses, departure
// time, out-of-territory flags, operator) are never touched.
//
// apply() writes the row in one transaction with one statement by key. It
// throws, with nothing written, when a count is not a whole number (AppError
// 13) or when the trip is no longer there (AppError 3021); it writes nothing
// and returns false when another copy changed a column it writes since the
// window loaded the trip.

#include "platform/db/RowImage.h"
#include "platform/db/Value.h"

#include <QString>

namespace data {
class VelmoranData;
}

namespace trips {

struct TripCorrection {
    qint64 notransport = 0;
    db::Value route, course;                       // codes
    db::Value embarquement, debarquement;          // orders
    db::Value transfert, voyageBlanc;              // booleans
    db::Value appareil, etablissement, motif, modePaiement, modePaieAcc, typeTransport;
    db::Value montant, montantAcc;                 // amounts (a number, or a number's text)
    db::Value codeImpossibilite, municipaliteDepart, municipaliteArrivee;
    db::Value heureDebarque, heureRepartition;     // times
    db::Value nombreAcc, nombreUsager;             // counts: whole numbers, or text of one
    db::RowImage loaded;                           // the trip as the window loaded it (empty: not checked)

    bool apply(data::VelmoranData& data) const;
};

} // namespace trips
