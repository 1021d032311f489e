/*
 * Runs the board's deletions and cancellations as catalogue statements, one transaction per call.
 * Every deletion goes through deleteOne(), whose exception leaves the function before commit() is
 * reached.
 */
#include "board/BoardDeletions.h"

#include "data/VelmoranData.h"
#include "platform/db/Transaction.h"
#include "services/RuntimeError.h"

namespace board {

namespace {

data::VelmoranData& catalogue() { return data::VelmoranData::instance(); }

// `key` serves the error message only; the statement itself knows its column.
void deleteOne(const char* statement, const char* key, qint64 value)
{
    if (catalogue().run(QString::fromUtf8(statement), {db::Value(value)}) == 0)
        throw services::AppError(3021, QStringLiteral("Enregistrement introuvable: %1 = %2").arg(QString::fromUtf8(key)).arg(value));
}

} // namespace

void deleteRows(DeletedRows table, const QList<qint64>& keys)
{
    const char* statement = "DeleteReservationOcc";
    const char* key = "NoReservationOcc";
    if (table == DeletedRows::Modifications) statement = "DeleteModiReg", key = "NoModificationReg";
    else if (table == DeletedRows::Withdrawals) statement = "DeleteRetrait", key = "NoRetrait";
    db::Transaction tx(catalogue().VelmoranJet4());
    // A key listed twice fails the whole call, since its second deletion finds no row.
    for (qint64 k : keys) deleteOne(statement, key, k);
    tx.commit();
}

void cancelTripsMade(const QDate& day, const QList<CancelledTrip>& trips)
{
    // Returning here also keeps an empty list from touching the day's count.
    if (trips.isEmpty()) return;
    db::Transaction tx(catalogue().VelmoranJet4());
    // A user with two trips in the list is counted twice.
    for (const CancelledTrip& t : trips) catalogue().run(QStringLiteral("MAJUneAnnulationUsager"), {db::Value(t.matricule)});
    catalogue().run(QStringLiteral("AddDayCancellations"), {db::Value(day), db::Value(qint64(trips.size()))});
    // The deletions come last, yet a missing NoTransport still undoes the counts made above.
    for (const CancelledTrip& t : trips) deleteOne("DeleteTripMade", "NoTransport", t.noTransport);
    tx.commit();
}

} // namespace board
