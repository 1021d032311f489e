/*
 * Checks the dates of withdrawals and stores them as rows of DataRetraitsReg. The checks only
 * return a message and the two write functions do not call them, so a caller has to run them
 * first. Both writes open a transaction, then the table, fill the row through store, journal the
 * task and commit last.
 */
#include "withdrawals/WithdrawalWriter.h"

#include "data/VelmoranData.h"
#include "platform/db/Transaction.h"
#include "services/HistoryModule.h"
#include "services/ErrorTrap.h"

namespace withdrawals {

namespace {

data::VelmoranData& catalogue() { return data::VelmoranData::instance(); }

const QString kTable = QStringLiteral("DataRetraitsReg");

// The writable table recordset, open for the time of one write.
class OpenTable {
public:
    OpenTable() : rs_(catalogue().Recordsets(kTable))
    {
        if (!rs_.isOpen()) rs_.open();
    }
    ~OpenTable()
    {
        services::ignoringFailure([this] { rs_.close(); });   // a close never hides the write's own outcome
    }
    db::Recordset& operator*() { return rs_; }
    db::Recordset* operator->() { return &rs_; }

private:
    db::Recordset& rs_;
};

// Works on the row that is current, either just added or just found. A row changed from RT to RP
// keeps its old DateFin, so readers must go by TypeRetrait.
void store(db::Recordset& rs, const Withdrawal& w)
{
    rs.setValue(QStringLiteral("DateDebut"), db::Value(w.debut));
    if (w.kind == Kind::Temporaire) rs.setValue(QStringLiteral("DateFin"), db::Value(w.fin));
    rs.setValue(QStringLiteral("TypeRetrait"), db::Value(typeRetrait(w.kind)));
    rs.update();
}

} // namespace

QString typeRetrait(Kind kind)
{
    switch (kind) {
    case Kind::Journalier: return QStringLiteral("RJ");
    case Kind::Permanent: return QStringLiteral("RP");
    case Kind::Temporaire: return QStringLiteral("RT");
    case Kind::Annulation: break;
    }
    return QStringLiteral("A");
}

bool kindOfType(const QString& type, Kind& kind)
{
    // Compares against typeRetrait so that the codes are spelt in one place; an unknown code
    // leaves kind as the caller set it.
    for (Kind k : {Kind::Journalier, Kind::Permanent, Kind::Temporaire, Kind::Annulation})
        if (type == typeRetrait(k)) {
            kind = k;
            return true;
        }
    return false;
}

// Qt counts Monday as 1 and Sunday as 7: Sunday gives 7 % 7 + 1 = 1, Saturday 6 % 7 + 1 = 7.
int weekdayOf(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

QString dateRefusal(const Withdrawal& w, int weekday)
{
    const QString wrongDay = QString::fromUtf8(kWeekdayMessage);
    switch (w.kind) {
    case Kind::Journalier:
    case Kind::Annulation:
        return weekday != 0 && weekdayOf(w.debut) != weekday ? wrongDay : QString();
    case Kind::Temporaire: {
        if (w.fin < w.debut) return QString::fromUtf8(kEndBeforeStartMessage);
        // Six days from start to end make seven dates, which take in every weekday.
        if (weekday == 0 || w.debut.daysTo(w.fin) >= 6) return {};
        const int d = weekdayOf(w.debut), f = weekdayOf(w.fin);
        // A range may run over the end of the week: Friday (6) to Monday (2) accepts 7, as 7 >= 6,
        // and 1, as 1 <= 2, but refuses 4.
        const bool inside = d <= f ? (d <= weekday && weekday <= f) : (weekday >= d || weekday <= f);
        return inside ? QString() : wrongDay;
    }
    // A permanent withdrawal may start on any weekday.
    case Kind::Permanent: break;
    }
    return {};
}

QDate lastTripsUpdate()
{
    auto rs = catalogue().read(QStringLiteral("QueryOptions"));
    if (rs->eof()) return {};
    return rs->value(QStringLiteral("DateDerniereMAJ")).toDate();
}

QString boundaryRefusal(const QDate& date)
{
    const QDate maj = lastTripsUpdate();
    if (!maj.isValid() || !date.isValid() || date > maj) return {};
    return QStringLiteral("Les transports sont déjà mis à jour jusqu'au %1: la date doit suivre cette journée.")
        .arg(maj.toString(QStringLiteral("dd-MM-yyyy")));
}

QList<qint64> addWithdrawals(const Withdrawal& w, const QList<qint64>& reservations)
{
    db::Transaction tx(catalogue().VelmoranJet4());
    OpenTable rs;
    QList<qint64> keys;
    for (qint64 reservation : reservations) {
        rs->addNew();
        rs->setValue(QStringLiteral("NoReservation"), db::Value(reservation));
        store(*rs, w);
        // Read after store has run the update, while the new row is still the current one.
        keys << rs->value(QStringLiteral("NoRetrait")).toLong();
        services::JournaliseTache(QStringLiteral("Ajout Retrait"), {}, long(reservation), {}, {}, {}, {}, {});
    }
    tx.commit();
    return keys;
}

bool changeWithdrawal(qint64 noRetrait, const Withdrawal& w)
{
    db::Transaction tx(catalogue().VelmoranJet4());
    OpenTable rs;
    if (rs->recordCount() == 0) return false;
    rs->moveFirst();
    if (!rs->find(QStringLiteral("NoRetrait = ") + QString::number(noRetrait))) return false;
    store(*rs, w);
    services::JournaliseTache(QStringLiteral("Modification Retrait"), {}, long(noRetrait), {}, {}, {}, {}, {});
    tx.commit();
    return true;
}

} // namespace withdrawals
