#pragma once
// The writes of the board's Withdraw command on views 5 to 9, without a window:
// deletions of occasional reservations, modifications and withdrawals by key,
// and the cancellation of trips made with their cancellation counts. Each is
// one transaction with bound keys: a key no longer in its table fails the whole
// write (nothing deleted, nothing counted) with an error naming it.

#include <QDate>
#include <QList>
#include <QString>

namespace board {

enum class DeletedRows { Modifications, Withdrawals, Occasional };

void deleteRows(DeletedRows table, const QList<qint64>& keys);

struct CancelledTrip {
    qint64 noTransport = 0;
    QString matricule;
};

// Each trip's user counts one more cancellation, the day's StatAnnulations row
// (added when missing) counts every trip, then the trips made are deleted.
void cancelTripsMade(const QDate& day, const QList<CancelledTrip>& trips);

} // namespace board
