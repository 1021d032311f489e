#pragma once
// The group-change save without a window: the fields the operator ticked in
// FenModiReserv, written onto every selected regular reservation (mode 0),
// occasional reservation (1) or trip made (3), with the ticked addresses joined
// to each row's user's address list. One transaction: a row its table no longer
// holds, or a failure, writes nothing at all.

#include "platform/db/Value.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace withdrawals {

struct GroupChange {
    int mode = 0;                                    // ModeOperation: 0, 1 or 3
    QList<QPair<QString, db::Value>> fields;         // column and value, only the fields to write
    QList<qint64> addresses;                         // ticked address boxes holding a code (modes 0 and 1)
    QDate tripsDate;                                 // mode 3: the date of the trips made shown
};

struct GroupRow {
    qint64 key = 0;            // NoReservationReg, NoReservationOcc or NoTransport
    QString matricule;
};

// The command that holds the rows of a mode and its key column.
QString groupSource(int mode);
QString groupKey(int mode);

// Writes the change onto the rows; returns 0, or the key of the first row that
// is gone (then nothing is written). Other failures throw, nothing written.
qint64 writeGroupChange(const GroupChange& change, const QList<GroupRow>& rows);

// Adds to a user's address list each address not in it yet, at the next rank
// while the rank stays below 10; a stop ("ARRET") and a user with no address
// rank get nothing. Part of the caller's transaction.
void AjusteAdressesUsager(const QString& matricule, const QList<qint64>& addresses);

inline constexpr const char* kRowGoneMessage = "Modification impossible: Réservation non trouvée...";

} // namespace withdrawals
