/*
 * Stores an entered reservation inside one transaction, so that either all its legs are written or
 * none. write() checks that the row to change still exists, then takes the legs in order: it may
 * add their addresses to the user's list, and writeLeg turns each into column values and picks an
 * insert, an update or a numbered series of copies by the snapshot's kind. The values travel in a
 * Row, whose cells are overwritten by name until it is written. Order matters for new
 * reservations, since each leg is numbered after the highest key the previous leg left.
 */
#include "reservation_entry/ReservationWriter.h"

#include "data/VelmoranData.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "services/StoredCodes.h"

#include <QStringList>
#include <QTime>

namespace reservation_entry {

namespace {

const QString kReg = QStringLiteral("ReservationsUsagersRéguliers");
const QString kOcc = QStringLiteral("ReservationsUsagersOccasionnels");
const QString kModi = QStringLiteral("ModificationsReg");
// The one-date change ("MT") of a regular reservation on a date: the rows the check finds
// are the rows the replacement deletes.
const QString kOneDateChangeRows = QStringLiteral("\"ModificationsReg\" WHERE \"Indicateur\" = 'MT' "
                                                  "AND \"NoReservationReg\" = ? AND \"DateModification\" = ?");

// A code or address number the leg holds: Null when empty.
db::Value orNull(const db::Value& v)
{
    if (v.isNull() || (v.type() == db::Value::Type::Text && v.toText().isEmpty())) return {};
    return v;
}
db::Value textOrNull(const QString& t) { return t.isEmpty() ? db::Value() : db::Value(t); }
db::Value timeOrNull(const db::Value& t) { return isNoTime(t) ? db::Value() : t; }
// No child is 0 in the leg but Null in the table.
db::Value childOrNull(int child) { return child == 0 ? db::Value() : db::Value(child); }
// The escorts count when the count's text sorts after "0" ("1" to "9").
bool hasEscorts(const cReservation& leg) { return leg.NombreAcc > QLatin1String("0"); }

} // namespace

// The cells of one row to be written, in the order they were added. set() replaces the value of a
// column already present, so the statement names it once. Later steps rely on this to correct what
// the leg supplied, such as the arrival address of a split leg.
struct ReservationWriter::Row {
    QList<QPair<QString, db::Value>> cells;
    void set(const QString& column, const db::Value& v)
    {
        for (auto& c : cells)
            if (c.first == column) {
                c.second = v;
                return;
            }
        cells.append({column, v});
    }
    // Gives Null for a column that was not set as well as for one set to Null. newTrip uses this
    // to learn that no transfer address text was found.
    db::Value get(const QString& column) const
    {
        for (const auto& c : cells)
            if (c.first == column) return c.second;
        return {};
    }
};

// The columns that take the same name in the reservation tables and in the trips table. A new trip
// starts from these alone; the other kinds of row get them through legColumns.
QList<QPair<QString, db::Value>> sharedColumns(const cReservation& leg, const QString& operatorCode, const QDate& today)
{
    QList<QPair<QString, db::Value>> c;
    auto put = [&](const char* column, const db::Value& v) { c.append({QString::fromUtf8(column), v}); };
    put("Etablissement", orNull(leg.Etablissement));
    put("Motif", orNull(leg.Motif));
    put("Appareil", orNull(leg.Appareil));
    put("ModePaiement", orNull(leg.ModePaiement));
    put("DateMAJ", db::Value(today));
    // Without an operator code the column is left out, so an update keeps the operator already
    // stored.
    if (!operatorCode.isEmpty()) put("Operateur", db::Value(operatorCode));
    put("HeureDepart", timeOrNull(leg.HeureDepart));
    put("Transfert", db::Value(leg.Transfert));
    // An unset amount is stored as 0. When the leg is loaded again that 0 is a stored amount, no
    // longer an unset one.
    put("Montant", db::Value::currency(leg.MontantPaiement.value_or(0.0)));
    put("TypeAcc", textOrNull(leg.TypeAcc));
    put("TypeAdmission", textOrNull(leg.TypeAdmission));
    return c;
}

// Extends the shared columns with those of the reservation and change tables. Cells are appended
// without a search for duplicates, so a column added here must not already be in sharedColumns.
QList<QPair<QString, db::Value>> legColumns(const cReservation& leg, const QString& operatorCode, const QDate& today)
{
    QList<QPair<QString, db::Value>> c = sharedColumns(leg, operatorCode, today);
    auto put = [&](const char* column, const db::Value& v) { c.append({QString::fromUtf8(column), v}); };
    put("EnfantAcc", childOrNull(leg.EnfantAcc));
    put("EnfantAdmission", childOrNull(leg.EnfantAdmission));
    put("NoAdresseDepart", orNull(leg.NoAdresseDepart));
    put("NoAdresseArrivee", orNull(leg.NoAdresseArrivee));
    if (hasEscorts(leg)) {
        put("ModePaiementAccompagnateur", orNull(leg.ModePaiementAcc));
        put("#Accompagnteurs", db::Value(leg.NombreAcc.toInt()));
        put("MontantAcc", db::Value::currency(leg.MontantPaiementAcc.value_or(0.0)));
    } else {
        // No escort left: neither their payment nor their amount stays.
        put("ModePaiementAccompagnateur", db::Value());
        put("#Accompagnteurs", db::Value(0));
        put("MontantAcc", db::Value::currency(0.0));
    }
    put("TypeTransport", textOrNull(leg.AllerRetour));
    put("HeureRendezVous", timeOrNull(leg.HeureRendezVous));
    put("Commentaire", textOrNull(leg.Commentaire));
    // Without a transfer these two columns are not named at all: an update leaves their stored
    // values alone, and the Transfert flag says that the leg has none.
    if (leg.Transfert) {
        put("NoAdresseTransfert", orNull(leg.NoAdresseTransfert));
        put("HeureTransfert", timeOrNull(leg.HeureTransfert));
    }
    put("TypeCommentaire", db::Value(leg.TypeCommentaire == 1 || leg.TypeCommentaire == 2 ? leg.TypeCommentaire : 0));
    return c;
}

// The two values bind in the order of the marks in kOneDateChangeRows, reservation number then
// date. The DELETE in write() binds them the same way.
bool oneDateChangeExists(db::Connection& c, qint64 noReservationReg, const QDate& date)
{
    auto stored = c.query(QStringLiteral("SELECT 1 FROM ") + kOneDateChangeRows, {db::Value(noReservationReg), db::Value(date)});
    return stored->recordCount() > 0;
}

namespace {

// Unwinds a write whose row changed since it was loaded; the transaction rolls back.
struct ChangedElsewhere {};

} // namespace

// Three refusals come back as flags in the result: found false, changeExists and changedElsewhere.
// Each returns before commit(), so the end of the transaction undoes what was written. Other
// exceptions go on to the caller, also before the commit.
ReservationSaved ReservationWriter::write(const ReservationSnapshot& s)
{
    ReservationSaved saved;
    saved.occasional = s.kind == ReservationSnapshot::Kind::NewOccasional
                       || s.kind == ReservationSnapshot::Kind::ChangeOccasional;
    saved.trip = s.kind == ReservationSnapshot::Kind::NewTrip;
    db::Connection& c = data_.VelmoranJet4();
    db::Transaction transaction(c);
    // This comes before any write because an UPDATE whose key matches no row succeeds without
    // storing anything, and a dated change would be inserted for a reservation that is gone.
    if (!rowExists(s)) {
        saved.found = false;
        return saved;   // rolled back: nothing written
    }
    if (s.kind == ReservationSnapshot::Kind::ChangeDated) {
        // Checked under the write lock: another copy may have stored that day's change since the window looked.
        if (s.replaceStoredOneDateChange) {
            // The old change goes before the loop inserts the new one, which could otherwise match
            // the same condition and be deleted with it.
            c.execute(QStringLiteral("DELETE FROM ") + kOneDateChangeRows,
                      {db::Value(s.boardNoReservationReg), db::Value(s.dateModification)});
        } else if (oneDateChangeExists(c, s.boardNoReservationReg, s.dateModification)) {
            saved.changeExists = true;
            return saved;
        }
    }
    try {
        for (int i = 0; i < s.legs->count(); ++i) {
            const cReservation& leg = s.legs->leg(i);
            // The addresses share the leg's transaction, so a refused save leaves none of them in
            // the user's list.
            if (!s.addressOwner.isEmpty()) addAddresses(s.addressOwner, leg);
            saved.lastKey = writeLeg(s, leg);
            saved.legKeys.append(saved.lastKey);
        }
    } catch (const ChangedElsewhere&) {
        // The result starts again from empty, because keys gathered from earlier legs belong to
        // writes that are being undone.
        saved = ReservationSaved{};
        saved.changedElsewhere = true;
        return saved;
    }
    transaction.commit();
    return saved;
}

namespace {

// The stored row a change starts from; an empty table for the kinds that only add rows.
struct ChangedRow {
    QString table, key;
    qint64 number = 0;
};

// A dated change points to the regular reservation, although its new row goes into
// ModificationsReg: the reservation must still exist. It is not updated, so update()'s comparison
// with the loaded values does not apply to it.
ChangedRow changedRow(const ReservationSnapshot& s)
{
    using K = ReservationSnapshot::Kind;
    switch (s.kind) {
    case K::ChangeImmediate:
    case K::ChangeDated: return {kReg, QStringLiteral("NoReservationReg"), s.boardNoReservationReg};
    case K::EditStoredChange: return {kModi, QStringLiteral("NoModificationReg"), s.boardNoModificationReg};
    case K::ChangeOccasional: return {kOcc, QStringLiteral("NoReservationOcc"), s.boardNoReservationOcc};
    default: return {};
    }
}

} // namespace

// Reads the image that update() later compares with the database. It finds its row through
// changedRow, as rowExists does, so both speak of the same row. The kinds that only add rows get
// an empty image.
db::RowImage loadedRow(db::Connection& c, const ReservationSnapshot& s, const db::Recordset* board)
{
    const ChangedRow row = changedRow(s);
    if (row.table.isEmpty()) return {};
    return db::RowImage::read(c, row.table, row.key, db::Value(row.number), board);
}

bool ReservationWriter::rowExists(const ReservationSnapshot& s)
{
    const ChangedRow row = changedRow(s);
    if (row.table.isEmpty()) return true;
    auto rs = data_.VelmoranJet4().query(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(db::quoteIdentifier(row.table), db::quoteIdentifier(row.key)),
        {db::Value(row.number)});
    return rs->recordCount() > 0;
}

// With 41 as the highest key the result is 42. Nothing reserves that number: it must be used
// within the same transaction, and asked for again for each leg once the rows of the leg before it
// are inserted.
qint64 ReservationWriter::nextKey(const QString& table, const QString& key)
{
    // An empty table starts at 2, as the numbering always has.
    auto rs = data_.VelmoranJet4().query(QStringLiteral("SELECT coalesce(max(%2), 1) + 1 FROM %1")
                                             .arg(db::quoteIdentifier(table), db::quoteIdentifier(key)));
    return rs->value(0).toLong();
}

// Columns, marks and values grow together, so each mark receives the value of its own column.
// Names are quoted because some contain "#" or accented letters. The returned id matters to
// newTrip, which lets the database number the first row; firstRows sets the key itself and ignores
// it.
qint64 ReservationWriter::insert(const QString& table, const Row& row)
{
    QStringList columns, marks;
    QList<db::Value> values;
    for (const auto& c : row.cells) {
        columns << db::quoteIdentifier(c.first);
        marks << QStringLiteral("?");
        values << c.second;
    }
    data_.VelmoranJet4().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(db::quoteIdentifier(table), columns.join(u','), marks.join(u',')),
                                 values);
    return data_.VelmoranJet4().lastInsertId();
}

// Writes the cells present in the row and leaves the other columns of the stored row untouched.
void ReservationWriter::update(const ReservationSnapshot& s, const QString& table, const QString& key, qint64 number,
                               const Row& row)
{
    QStringList sets, columns;
    QList<db::Value> values;
    for (const auto& c : row.cells) {
        sets << db::quoteIdentifier(c.first) + QStringLiteral(" = ?");
        columns << c.first;
        values << c.second;
    }
    // A row another copy changed since the window loaded it is not written over.
    if (!s.loaded.stillHolds(data_.VelmoranJet4(), columns)) throw ChangedElsewhere{};
    // The key's mark stands after those of the SET list, so its value has to be last.
    values << db::Value(number);
    data_.VelmoranJet4().execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                     .arg(db::quoteIdentifier(table), sets.join(u','), db::quoteIdentifier(key)),
                                 values);
}

// Returns the key to report for the leg. For a dated change and for an edited stored change this
// is the number of the regular reservation, not that of the ModificationsReg row.
qint64 ReservationWriter::writeLeg(const ReservationSnapshot& s, const cReservation& leg)
{
    using K = ReservationSnapshot::Kind;
    Row row;
    // Built for a trip too: the code check takes the full set of columns, while the trip's own row
    // keeps only the shared ones.
    const auto columns = legColumns(leg, s.operatorCode, s.today);
    // The leg's codes, as the window offered them: every kind of row holds them as a regular reservation does.
    services::verifieCodes(data_.VelmoranJet4(), kReg, columns, s.loaded);
    if (s.kind == K::NewTrip) {
        // The trips table has other names for the addresses and escorts, so tripLookups fills
        // those in.
        row.cells = sharedColumns(leg, s.operatorCode, s.today);
        row.set(QStringLiteral("Matricule"), db::Value(s.matricule));
        if (!s.nomVisiteur.isEmpty()) row.set(QStringLiteral("NomVisiteur"), db::Value(s.nomVisiteur));
        return newTrip(s, leg, row);
    }
    row.cells = columns;
    auto regularDates = [&] {
        row.set(QStringLiteral("DateDebut"), db::Value(s.dateDebut));
        row.set(QStringLiteral("DateFin"), db::Value(s.dateFin));
        // An interval that is not set leaves its column out, and an update then keeps the stored
        // one.
        if (s.intervalle) row.set(QStringLiteral("Intervalle"), db::Value(*s.intervalle));
    };
    auto who = [&] {
        row.set(QStringLiteral("Matricule"), db::Value(s.matricule));
        if (!s.nomVisiteur.isEmpty()) row.set(QStringLiteral("NomVisiteur"), db::Value(s.nomVisiteur));
    };
    switch (s.kind) {
    case K::NewRegular:
        who();
        regularDates();
        return newRegular(s, leg, row);
    case K::NewOccasional:
        who();
        return newOccasional(s, leg, row);
    case K::ChangeImmediate:
        regularDates();
        update(s, kReg, QStringLiteral("NoReservationReg"), s.boardNoReservationReg, row);
        return s.boardNoReservationReg;
    case K::ChangeDated:
        // The person comes from the board row being changed, not from s.matricule. For "ARRET" the
        // code alone names nobody, so the name shown on the board is stored with it.
        row.set(QStringLiteral("Matricule"), db::Value(s.boardMatricule));
        if (s.boardMatricule == QLatin1String("ARRET"))
            row.set(QStringLiteral("NomVisiteur"), db::Value(s.boardNomPrenom));
        row.set(QStringLiteral("NoReservationReg"), db::Value(s.boardNoReservationReg));
        row.set(QStringLiteral("JourneeDeLaSemaine"), db::Value(s.boardJourneeDeLaSemaine));
        row.set(QStringLiteral("DateModification"), db::Value(s.dateModification));
        // oneDateChangeExists and the DELETE in write() look for "MT" only, so a change stored as
        // "MP" is never taken for that day's one-date change.
        row.set(QStringLiteral("Indicateur"), db::Value(s.oneDate ? "MT" : "MP"));
        regularDates();
        insert(kModi, row);
        return s.boardNoReservationReg;
    case K::EditStoredChange:
        row.set(QStringLiteral("DateModification"), db::Value(s.dateModification));
        row.set(QStringLiteral("Indicateur"), db::Value(s.oneDate ? "MT" : "MP"));
        regularDates();
        update(s, kModi, QStringLiteral("NoModificationReg"), s.boardNoModificationReg, row);
        return s.boardNoReservationReg;
    case K::ChangeOccasional:
        // The stored row holds one date, so only the first is used here; newOccasional is what
        // spreads a leg over several dates.
        row.set(QStringLiteral("DateTransport"), db::Value(s.dates[0]));
        update(s, kOcc, QStringLiteral("NoReservationOcc"), s.boardNoReservationOcc, row);
        return s.boardNoReservationOcc;
    case K::NewTrip:
        break;
    }
    return 0;
}

namespace {

// The second row of a leg split at its transfer: it leaves the transfer
// address at the transfer time and carries no payment.
template <class Row>
Row secondRow(Row row, const cReservation& leg, const db::Value& departure)
{
    // Only the cells that differ from the first row are replaced. The person, the weekday or date,
    // the escort count and the codes stay as copied, since the same people travel on. This is a
    // template so that a free function can take the writer's nested Row without naming it.
    row.set(QStringLiteral("HeureDepart"), departure);
    row.set(QStringLiteral("NoAdresseDepart"), orNull(leg.NoAdresseTransfert));
    row.set(QStringLiteral("NoAdresseArrivee"), orNull(leg.NoAdresseArrivee));
    row.set(QStringLiteral("HeureRendezVous"), timeOrNull(leg.HeureRendezVous));
    row.set(QStringLiteral("ModePaiement"), db::Value());
    row.set(QStringLiteral("Montant"), db::Value::currency(0.0));
    row.set(QStringLiteral("ModePaiementAccompagnateur"), db::Value());
    row.set(QStringLiteral("MontantAcc"), db::Value::currency(0.0));
    row.set(QStringLiteral("Transfert"), db::Value(false));
    return row;
}
// The first row of a split leg arrives at the transfer address at the transfer time.
template <class Row>
void arriveAtTransfer(Row& row, const cReservation& leg)
{
    row.set(QStringLiteral("HeureRendezVous"), timeOrNull(leg.HeureTransfert));
    row.set(QStringLiteral("NoAdresseArrivee"), orNull(leg.NoAdresseTransfert));
}

} // namespace

// Inserts one row under key n, or two under n and n + 1 when the leg has a transfer, and returns
// the last key used. Take n = 42 and a leg from address 10 at 8:00 to address 30 for 10:00, with a
// transfer at address 20 at 9:00. Row 42 goes from 10 at 8:00 to 20 for 9:00; row 43 leaves 20 at
// 9:00 for 30, due at 10:00. Payment and the Transfert flag stay on row 42.
qint64 ReservationWriter::firstRows(const QString& table, const QString& key, qint64 n, Row row,
                                     const cReservation& leg, const db::Value& transferDeparture)
{
    row.set(key, db::Value(n));
    if (!leg.Transfert) {
        insert(table, row);
        return n;
    }
    Row second = secondRow(row, leg, transferDeparture);
    second.set(key, db::Value(n + 1));
    arriveAtTransfer(row, leg);
    insert(table, row);
    insert(table, second);
    return n + 1;
}

// On entry n is the key of the first row of the previous group, and on return that of the group
// just made, ready for the next call. The command receives the new key, the weekday or date, and
// the key to copy from.
void ReservationWriter::copies(const QString& command, bool split, qint64& n, const db::Value& dayOrDate)
{
    // A copy per row of the previous weekday or date: two for a split leg.
    if (split) {
        // With n = 42 and rows 42 and 43 stored, row 44 copies 42, row 45 copies 43, and n becomes
        // 44. Both new keys are worked out from the old n, so n moves only afterwards.
        data_.run(command, {db::Value(n + 2), dayOrDate, db::Value(n)});
        data_.run(command, {db::Value(n + 3), dayOrDate, db::Value(n + 1)});
        n += 2;
    } else {
        data_.run(command, {db::Value(n + 1), dayOrDate, db::Value(n)});
        n += 1;
    }
}

// Stores the leg once per chosen weekday: the first through firstRows, the others as copies. A
// split leg on two weekdays starting at key 42 fills 42 and 43 for the first day, then 44 and 45
// for the second. The key returned is 43, the last one of the first weekday.
qint64 ReservationWriter::newRegular(const ReservationSnapshot& s, const cReservation& leg, const Row& base)
{
    const qint64 first = nextKey(kReg, QStringLiteral("NoReservationReg"));
    qint64 n = first;
    qint64 last = first;
    bool firstDay = true;
    for (int i = 0; i < 7; ++i) {
        if (!s.weekdays[size_t(i)]) continue;
        if (firstDay) {
            Row row = base;
            // Index 0 is stored as weekday 1 and index 6 as weekday 7.
            row.set(QStringLiteral("JourneeDeLaSemaine"), db::Value(i + 1));
            // firstRows does not move n, so it still names the first row of this group when
            // copies() uses it. A split leg without a transfer time gets a Null departure on its
            // second row here, unlike in newOccasional.
            last = firstRows(kReg, QStringLiteral("NoReservationReg"), n, row, leg, timeOrNull(leg.HeureTransfert));
            firstDay = false;
        } else {
            // Each weekday copies the rows of the weekday before it.
            copies(QStringLiteral("CopieReservationReg"), leg.Transfert, n, db::Value(i + 1));
        }
    }
    return last;
}

// Follows newRegular with dates in place of weekdays: the first date gets full rows, the later
// ones are copies, and the returned key belongs to the first date's rows.
qint64 ReservationWriter::newOccasional(const ReservationSnapshot& s, const cReservation& leg, const Row& base)
{
    qint64 n = nextKey(kOcc, QStringLiteral("NoReservationOcc"));
    Row row = base;
    row.set(QStringLiteral("DateTransport"), db::Value(s.dates[0]));
    // Without a transfer time the second row of a split leg departs at midnight. firstRows ignores
    // this value when the leg has no transfer.
    const db::Value departure = isNoTime(leg.HeureTransfert) ? db::Value(QTime(0, 0)) : leg.HeureTransfert;
    const qint64 last = firstRows(kOcc, QStringLiteral("NoReservationOcc"), n, row, leg, departure);
    QList<QDate> taken{s.dates[0]};
    // Invalid dates are skipped as well as repeated ones. With the 5th, the 7th, the 5th again and
    // an empty box, rows are stored for the 5th and the 7th only.
    for (size_t j = 1; j < s.dates.size(); ++j) {
        const QDate date = s.dates[j];
        // A date entered twice travels once.
        if (!date.isValid() || taken.contains(date)) continue;
        taken.append(date);
        copies(QStringLiteral("CopieReservationOcc"), leg.Transfert, n, db::Value(date));
    }
    return last;
}

// Completes a trip row with texts and codes read at the time of saving, where a reservation stores
// address numbers. It must run after the shared columns are in the row, because the user's values
// replace the leg's.
void ReservationWriter::tripLookups(const ReservationSnapshot& s, const cReservation& leg, Row& row)
{
    db::Connection& c = data_.VelmoranJet4();
    // The user's own types, municipality and transport type; a visitor, a stop
    // or a closed file is not found and the trip keeps the leg's types.
    auto user = c.query(QStringLiteral("SELECT \"TypeAdmission\", \"Accompagnement\", \"DateFinAcc\", \"Municipalite\", "
                                       "\"TypeTransport\" FROM \"Usagers\" WHERE \"Matricule\" = ? "
                                       "AND \"CodeFermeture\" IS NULL AND \"Matricule\" NOT IN ('VISIT', 'ARRET')"),
                        {db::Value(s.matricule)});
    // A Null found in the database leaves the cell as it was, so the leg's own type survives when
    // the user has none.
    auto copyUnlessNull = [&](const QString& column, const db::Value& v) {
        if (!v.isNull()) row.set(column, v);
    };
    if (user->recordCount() > 0) {
        copyUnlessNull(QStringLiteral("TypeAdmission"), user->value(0));
        copyUnlessNull(QStringLiteral("TypeAcc"), user->value(1));
        row.set(QStringLiteral("DateFinAcc"), user->value(2));
        copyUnlessNull(QStringLiteral("MunicipaliteUsager"), user->value(3));
        copyUnlessNull(QStringLiteral("TypeTransport"), user->value(4));
    }
    // An address as text ("12 Rue des Pins, MTL", Null when a part is missing),
    // its municipality with its out-of-territory flag, and its sector's code.
    auto address = [&](const db::Value& number, const QString& suffix, bool full) {
        // The suffix picks the target columns: "Depart" fills AdresseDepart, MunicipaliteDepart,
        // HorsTerrDepart and SecteurDepart. The left joins keep the address even when its
        // municipality or sector has no match. An empty or unknown address number sets no cell.
        if (orNull(number).isNull()) return;
        auto a = c.query(QStringLiteral("SELECT a.\"NoRue\" || ' ' || a.\"Rue\" || ', ' || a.\"Municipalite\", "
                                        "a.\"Municipalite\", m.\"CodeMunicipal\", m.\"HorsTerritoire?\", s.\"CodeSecteur\" "
                                        "FROM \"Adresses\" AS a "
                                        "LEFT JOIN \"Municipalités\" AS m ON m.\"CodeMunicipal\" = a.\"Municipalite\" "
                                        "LEFT JOIN \"Secteurs\" AS s ON s.\"CodeSecteur\" = a.\"Secteur\" "
                                        "WHERE a.\"NoAdresse\" = ?"),
                         {number});
        if (a->recordCount() == 0) return;
        row.set(QStringLiteral("Adresse") + suffix, a->value(0));
        if (!full) return;
        copyUnlessNull(QStringLiteral("Municipalite") + suffix, a->value(1));
        // The flag is copied only when the municipality was matched; otherwise the join yields
        // Null for it and the cell is not set.
        if (!a->value(2).isNull()) row.set(QStringLiteral("HorsTerr") + suffix, a->value(3));
        copyUnlessNull(QStringLiteral("Secteur") + suffix, a->value(4));
    };
    address(leg.NoAdresseDepart, QStringLiteral("Depart"), true);
    address(leg.NoAdresseArrivee, QStringLiteral("Arrivee"), true);
    if (hasEscorts(leg)) {
        row.set(QStringLiteral("ModePaieAcc"), orNull(leg.ModePaiementAcc));
        row.set(QStringLiteral("NombreAcc"), db::Value(leg.NombreAcc.toInt()));
    } else {
        row.set(QStringLiteral("NombreAcc"), db::Value(0));
    }
    // A transfer brings only its address text, as AdresseTransfert, which newTrip then reads back.
    if (leg.Transfert) address(leg.NoAdresseTransfert, QStringLiteral("Transfert"), false);
}

// Stores one trip, or two for a leg with a transfer, and returns the number of the last one. If
// the transfer address gives no text, both trips keep the leg's own departure and arrival texts.
qint64 ReservationWriter::newTrip(const ReservationSnapshot& s, const cReservation& leg, Row row)
{
    // A trip made is entered for its first date only; the database numbers it.
    row.set(QStringLiteral("DateTransport"), db::Value(s.dates[0]));
    tripLookups(s, leg, row);
    const QString kTrips = QStringLiteral("TransportsEffectués");
    const db::Value transfer = row.get(QStringLiteral("AdresseTransfert"));
    if (!leg.Transfert) return insert(kTrips, row);
    // The copy is taken before the arrival is replaced below, because the second trip must keep
    // the leg's real destination.
    Row second = row;
    if (!transfer.isNull()) row.set(QStringLiteral("AdresseArrivee"), transfer);
    const qint64 n = insert(kTrips, row);
    // The second trip leaves the transfer address at the transfer time, unpaid.
    second.set(QStringLiteral("Notransport"), db::Value(n + 1));
    second.set(QStringLiteral("HeureDepart"), isNoTime(leg.HeureTransfert) ? db::Value(QTime(0, 0)) : leg.HeureTransfert);
    second.set(QStringLiteral("Transfert"), db::Value(false));
    if (!transfer.isNull()) second.set(QStringLiteral("AdresseDepart"), transfer);
    second.set(QStringLiteral("ModePaiement"), db::Value());
    second.set(QStringLiteral("Montant"), db::Value::currency(0.0));
    second.set(QStringLiteral("ModePaieAcc"), db::Value());
    second.set(QStringLiteral("MontantAcc"), db::Value::currency(0.0));
    insert(kTrips, second);
    return n + 1;
}

// Adds the leg's departure and destination to the user's address list, each after the highest rank
// in use; gaps lower down are not filled.
void ReservationWriter::addAddresses(const QString& matricule, const cReservation& leg)
{
    db::Connection& c = data_.VelmoranJet4();
    // An aggregate query without GROUP BY gives one row even when nothing matches, with a count of
    // 0, so the row can be read without a test.
    auto ranks = c.query(QStringLiteral("SELECT max(\"RangAdresse\"), count(*) FROM \"AdressesUsagers\" WHERE \"Matricule\" = ?"),
                         {db::Value(matricule)});
    if (ranks->value(1).toLong() == 0) return;   // a user without a list gets none from here
    qint64 next = ranks->value(0).toLong() + 1;
    for (const db::Value& address : {leg.NoAdresseDepart, leg.NoAdresseArrivee}) {
        const db::Value number = orNull(address);
        // Rank 9 is the last one given. If the highest rank is 8, a new departure address takes 9
        // and a new destination is left out.
        if (number.isNull() || next >= 10) continue;
        // The query sees what this transaction has already inserted, so an address that is both
        // departure and destination, or that comes back on the return leg, is listed once.
        auto listed = c.query(QStringLiteral("SELECT 1 FROM \"AdressesUsagers\" WHERE \"Matricule\" = ? AND \"NoAdresse\" = ?"),
                              {db::Value(matricule), number});
        if (listed->recordCount() > 0) continue;
        c.execute(QStringLiteral("INSERT INTO \"AdressesUsagers\" (\"Matricule\", \"NoAdresse\", \"RangAdresse\") VALUES (?, ?, ?)"),
                  {db::Value(matricule), number, db::Value(next)});
        ++next;
    }
}

} // namespace reservation_entry
