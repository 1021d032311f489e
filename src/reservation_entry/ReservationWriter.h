#pragma once
// ReservationWriter: writes what the reservation window's OK saves, without any
// widget: every leg (a new row, or the row being changed), for a new
// reservation its rows per ticked weekday or per date with the transfer split
// and the copies, a new trip made with its address, municipality and sector
// lookups, the leg addresses added to the user's list, and the deletion
// of an overwritten one-date change. One write is one BEGIN IMMEDIATE
// transaction; its keys (highest plus one) are taken inside it, so two running
// copies never take the same number, and a failure leaves the database as it
// was (the exception goes to the caller, which reports it once).

#include "platform/db/RowImage.h"
#include "reservation_entry/LegSet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace data { class VelmoranData; }
namespace db { class Connection; class Recordset; }

namespace reservation_entry {

// What the window holds when its OK writes.
struct ReservationSnapshot {
    enum class Kind {
        NewRegular,          // ReservationsUsagersRéguliers, rows per ticked weekday
        NewOccasional,       // ReservationsUsagersOccasionnels, rows per date
        ChangeImmediate,     // the board's regular reservation itself
        ChangeDated,         // a new ModificationsReg row ("MT" one date, "MP" from a date on)
        EditStoredChange,    // the board's ModificationsReg row
        ChangeOccasional,    // the board's occasional reservation
        NewTrip,             // TransportsEffectués, one row (two at a transfer) on the first date
    };
    Kind kind = Kind::NewRegular;

    // Who travels (new rows): a user's number, or "ARRET" / "VISIT" with the name.
    QString matricule;
    QString nomVisiteur;
    bool visitor = false;   // a visitor or a stop travels: no user file
    // The user whose address list receives the leg addresses; empty: none (a visitor or a stop).
    QString addressOwner;

    // Step 2. Regular: weekdays (Sunday first), start, end, interval (unset: a
    // new row has none, a changed row keeps its own). Occasional: the dates.
    std::array<bool, 7> weekdays{};
    QDate dateDebut;
    QDate dateFin;
    std::optional<int> intervalle;
    std::array<QDate, 8> dates{};
    // A change: its date and whether it stands for one date ("MT") or from it on ("MP").
    QDate dateModification;
    bool oneDate = true;
    // The stored one-date changes of this reservation on dateModification are
    // replaced by this one (the operator agreed); only for ChangeDated.
    bool replaceStoredOneDateChange = false;

    // The row being changed as the window loaded it: the save writes over it only
    // while it still holds those values (empty: not checked).
    db::RowImage loaded;

    // The board row being changed.
    qint64 boardNoReservationReg = 0;
    qint64 boardNoReservationOcc = 0;     // the occasional number, whichever board column holds it
    qint64 boardNoModificationReg = 0;
    int boardJourneeDeLaSemaine = 0;
    QString boardMatricule;
    QString boardNomPrenom;

    QString operatorCode;
    QDate today;
    const LegSet* legs = nullptr;
};

struct ReservationSaved {
    bool found = true;                    // false: the row to change is gone, nothing written
    bool changedElsewhere = false;        // the row changed since the window loaded it; nothing written
    bool changeExists = false;            // a one-date change of that day was stored meanwhile; nothing written
    bool occasional = false;              // the key below numbers an occasional reservation
    bool trip = false;                    // the key below numbers a trip made (Notransport)
    qint64 lastKey = 0;                   // number of the last leg's last own row (its second row when split)
    QList<qint64> legKeys;                // the same for each leg
};

class ReservationWriter {
public:
    explicit ReservationWriter(data::VelmoranData& data) : data_(data) {}
    // Writes it all or nothing; throws the database's error after the rollback.
    ReservationSaved write(const ReservationSnapshot& s);

private:
    struct Row;
    qint64 writeLeg(const ReservationSnapshot& s, const cReservation& leg);
    qint64 newRegular(const ReservationSnapshot& s, const cReservation& leg, const Row& base);
    qint64 newOccasional(const ReservationSnapshot& s, const cReservation& leg, const Row& base);
    qint64 newTrip(const ReservationSnapshot& s, const cReservation& leg, Row row);
    void tripLookups(const ReservationSnapshot& s, const cReservation& leg, Row& row);
    // The leg's first row numbered n, and its second row n + 1 when split at its transfer; the last number.
    qint64 firstRows(const QString& table, const QString& key, qint64 n, Row row, const cReservation& leg,
                     const db::Value& transferDeparture);
    // The copies of the rows numbered from n for another weekday or date; n moves to the last copied.
    void copies(const QString& command, bool split, qint64& n, const db::Value& dayOrDate);
    void addAddresses(const QString& matricule, const cReservation& leg);
    bool rowExists(const ReservationSnapshot& s);
    qint64 nextKey(const QString& table, const QString& key);
    qint64 insert(const QString& table, const Row& row);
    void update(const ReservationSnapshot& s, const QString& table, const QString& key, qint64 number, const Row& row);

    data::VelmoranData& data_;
};

// The row a change writes over or starts from, as the window loaded it from `board`'s
// current row (RowImage); empty for a new reservation or trip.
db::RowImage loadedRow(db::Connection& c, const ReservationSnapshot& s, const db::Recordset* board);

// Whether a one-date change ("MT") of regular reservation `noReservationReg` is stored for `date`.
bool oneDateChangeExists(db::Connection& c, qint64 noReservationReg, const QDate& date);

// The columns a leg writes into a reservation, a change or a dated change
// (emptied values stored as Null; escort and transfer columns by their rules).
// Exposed for the tests of the write rules.
QList<QPair<QString, db::Value>> legColumns(const cReservation& leg, const QString& operatorCode, const QDate& today);
// The columns a trip made shares with a reservation: codes, operator, date of
// entry, departure time, transfer flag and amount (the first of legColumns).
QList<QPair<QString, db::Value>> sharedColumns(const cReservation& leg, const QString& operatorCode, const QDate& today);

} // namespace reservation_entry
