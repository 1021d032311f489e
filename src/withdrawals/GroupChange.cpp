/*
 * Writes one set of column values onto a list of selected rows, with the mode choosing the
 * command, key column, code table and journal text. writeGroupChange checks the codes first, then
 * for each row extends the user's address list, finds the row by its key, sets the values and
 * journals the task. The commit comes after the last row, so an early return or an exception also
 * drops the addresses and rows already written in the same call.
 */
#include "withdrawals/GroupChange.h"

#include "data/VelmoranData.h"
#include "platform/db/Criterion.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "services/HistoryModule.h"
#include "services/ErrorTrap.h"
#include "services/StoredCodes.h"

namespace withdrawals {

namespace {

data::VelmoranData& catalogue() { return data::VelmoranData::instance(); }

// Closes a shared recordset when the write ends, however it ends.
struct Closing {
    db::Recordset& rs;
    ~Closing()
    {
        services::ignoringFailure([this] { rs.close(); });   // a close never hides the write's own outcome
    }
};

// Modes 0 and 1 are tested and any other value takes the last text, which is how trips made (3)
// get theirs. groupSource and groupKey branch the same way and must stay in step, since the key
// column is searched in the recordset that the source opens.
const char* journal(int mode)
{
    return mode == 0 ? "Modification de groupe Reservation Reg"
                     : mode == 1 ? "Modi de groupe Reservation Occ" : "Modi de groupe Reservation Stats";
}

} // namespace

QString groupSource(int mode)
{
    return mode == 0 ? QStringLiteral("DataReservationReg")
                     : mode == 1 ? QStringLiteral("DataReservationOcc") : QStringLiteral("DataTranspEffDate");
}

QString groupKey(int mode)
{
    return mode == 0 ? QStringLiteral("NoReservationReg")
                     : mode == 1 ? QStringLiteral("NoReservationOcc") : QStringLiteral("NoTransport");
}

void AjusteAdressesUsager(const QString& matricule, const QList<qint64>& addresses)
{
    if (addresses.isEmpty() || matricule == QStringLiteral("ARRET")) return;
    db::Recordset& rs = catalogue().Recordsets(QStringLiteral("DataAdressesUsagers"));
    if (!rs.isOpen()) rs.open();
    Closing closing{rs};
    rs.setFilter(QStringLiteral("Matricule = ") + db::quoteCriterionText(matricule));
    rs.setSort(QStringLiteral("RangAdresse"));
    if (rs.recordCount() == 0) return;
    qint64 next = 0;
    QList<qint64> present;
    for (const QList<db::Value>& row : rs.getRows({QStringLiteral("NoAdresse"), QStringLiteral("RangAdresse")})) {
        present << row[0].toLong();
        // One past the highest rank rather than the number of rows, so gaps are not refilled:
        // ranks 0, 1 and 4 give 5.
        next = std::max(next, row[1].toLong() + 1);
    }
    for (qint64 address : addresses) {
        // With 8 as the highest rank and two new addresses, the first takes 9, next becomes 10 and
        // the second is passed over silently. Since present grows with each addition, an address
        // ticked twice is added once.
        if (present.contains(address) || next >= 10) continue;
        rs.addNew();
        rs.setValue(QStringLiteral("Matricule"), db::Value(matricule));
        rs.setValue(QStringLiteral("NoAdresse"), db::Value(address));
        rs.setValue(QStringLiteral("RangAdresse"), db::Value(next));
        rs.update();
        present << address;
        ++next;
    }
}

qint64 writeGroupChange(const GroupChange& change, const QList<GroupRow>& rows)
{
    data::VelmoranData& data = catalogue();
    // Declared before the recordset's closer, so the recordset is closed before the transaction
    // object goes, on every way out.
    db::Transaction tx(data.VelmoranJet4());
    if (change.mode == 3) data.Commands(QStringLiteral("DataTranspEffDate")).setParameter(QStringLiteral("TmpDate"), db::Value(change.tripsDate));
    db::Recordset& rs = data.openCreationRes(groupSource(change.mode));
    Closing closing{rs};
    const QString key = groupKey(change.mode);
    // The codes ticked, as the window offered them, before the first row takes them.
    const QString table = change.mode == 0   ? QStringLiteral("ReservationsUsagersRéguliers")
                          : change.mode == 1 ? QStringLiteral("ReservationsUsagersOccasionnels")
                                             : QStringLiteral("TransportsEffectués");
    services::verifieCodes(data.VelmoranJet4(), table, change.fields);
    rs.setSort(key);
    for (const GroupRow& row : rows) {
        if (change.mode != 3) AjusteAdressesUsager(row.matricule, change.addresses);
        if (rs.recordCount() == 0) return row.key;
        // Rows come in selection order, not key order, so each search restarts from the top
        // instead of from where the preceding row left the cursor.
        rs.moveFirst();
        if (!rs.find(key + QStringLiteral(" = ") + QString::number(row.key))) return row.key;
        for (const auto& [column, value] : change.fields) rs.setValue(column, value);
        rs.update();
        services::JournaliseTache(QString::fromUtf8(journal(change.mode)), row.matricule, long(row.key), {}, {}, {}, {}, {});
    }
    tx.commit();
    return 0;
}

} // namespace withdrawals
