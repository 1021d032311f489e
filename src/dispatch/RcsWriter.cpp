/*
 * Turns one RcsChange into column values and stores them for the row a board view stands on.
 * UpdateRCS turns away an empty change, has the chosen codes checked, then writes either through
 * the view's own recordset or, for the one-day view, through prepared SQL on the stored tables.
 * Both paths gather a Dispatch, pass it through applied and write the result, so the reserved
 * codes mean the same in either. Statements, run list, checked codes and Written flags last as
 * long as the writer and are shared by its rows.
 */
#include "dispatch/RcsWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "services/HistoryModule.h"
#include "services/ListViews.h"
#include "services/RuntimeError.h"
#include "services/StoredCodes.h"

#include <functional>
#include <optional>

namespace dispatch {

namespace {

using db::Value;
namespace views = services::views;

// Compared exactly with the view's TypeUsager, accent and full stop included; in the one-day view
// a row of another type takes the occasional path.
const QString kTypeRegulier = QStringLiteral("Rég.");
const QString kTypeModification = QStringLiteral("Reg-M");

// An empty text is stored as Null, so "Non-répartis" and the bold marks see it.
Value nullIfEmpty(const Value& v)
{
    // Only text is tested: a number, a time or Null passes through as it is, and text made of
    // spaces alone counts as empty.
    return (!v.isNull() && v.type() == Value::Type::Text && v.toText().trimmed().isEmpty()) ? Value() : v;
}

// An unchanged column still goes through nullIfEmpty, so a blank text already stored becomes Null
// when the row is next written.
Value applyText(const Value& stored, const QString& code)
{
    if (code.isEmpty()) return nullIfEmpty(stored);
    if (code == kCodeNull) return {};
    return Value(code);
}

// With a stored 4, -10 gives 5 and -11 gives 3. With a stored 0, -11 leaves 0, and with Null both
// leave Null, while -2 turns Null into 0.
Value applyOrder(const Value& stored, int code)
{
    switch (code) {
    case kOrdreInchange: return stored;
    case kOrdreZeroSiNull: return stored.isNull() ? Value(0) : stored;
    case kOrdreNull: return {};
    case kOrdrePlusUn: return stored.isNull() ? stored : Value(stored.toLong() + 1);
    case kOrdreMoinsUn: return (!stored.isNull() && stored.toLong() > 0) ? Value(stored.toLong() - 1) : stored;
    default: return Value(code);
    }
}

// DepartSiVide fills only a missing time: a stored 08:15 stays, and Null takes the departure time,
// or remains Null when that is Null too.
Value applyTime(const Value& stored, const Value& depart, const HeureRep& h)
{
    switch (h.kind) {
    case HeureRep::Heure: return Value(h.time);
    case HeureRep::Nulle: return {};
    case HeureRep::DepartSiVide: return stored.isNull() ? depart : stored;
    case HeureRep::Inchangee: break;
    }
    return stored;
}

// The dispatch columns of one row, as stored, then as the change leaves them.
struct Dispatch {
    // The order matters: the reads fill these fields by position, in the order of the SELECT
    // columns.
    Value route, course, embarque, debarque, heure, code, refus;
};

} // namespace

bool takesDayRow(const QString& TypeUsager)
{
    return TypeUsager == kTypeRegulier || TypeUsager == kTypeModification;
}

RcsWriter::RcsWriter(db::Connection& connection) : connection_(connection) {}

// Defined here because the header only declares db::Statement, and destroying the unique_ptr array
// needs the complete type.
RcsWriter::~RcsWriter() = default;

// Returns the writer's one statement of that kind, so a second call with the same kind resets and
// rebinds what the first one returned.
db::Statement& RcsWriter::prepared(Sql which, const QList<Value>& values)
{
    // The texts stand in the order of the Sql enum, which indexes both this table and statements_;
    // the two must be changed together.
    static const char* const kSql[SqlCount] = {
        R"(SELECT "Route", "Course", "Embarquement", "Debarquement", "HeureRepartition", "CodeImpossibilite", "RefusAcc"
             FROM "ReservationsUsagersOccasionnels" WHERE "NoReservationOcc" = ?)",
        R"(UPDATE "ReservationsUsagersOccasionnels"
              SET "Route" = ?, "Course" = ?, "Embarquement" = ?, "Debarquement" = ?, "HeureRepartition" = ?,
                  "CodeImpossibilite" = ?, "RefusAcc" = ? WHERE "NoReservationOcc" = ?)",
        R"(SELECT "Route", "Course", "Embarquement", "Debarquement", "HeureRepartition", "CodeImpossibilite", "RefusAcc",
                  "NoRepartitionReg"
             FROM "RépartitionRéguliers" WHERE "NoReservationReg" = ? AND "DateTransport" = ?)",
        R"(UPDATE "RépartitionRéguliers"
              SET "Route" = ?, "Course" = ?, "Embarquement" = ?, "Debarquement" = ?, "HeureRepartition" = ?,
                  "CodeImpossibilite" = ?, "RefusAcc" = ? WHERE "NoRepartitionReg" = ?)",
        R"(INSERT INTO "RépartitionRéguliers"
               ("Route", "Course", "Embarquement", "Debarquement", "HeureRepartition", "CodeImpossibilite",
                "RefusAcc", "NoReservationReg", "DateTransport") VALUES (?, ?, ?, ?, ?, ?, IFNULL(?, 0), ?, ?))",
    };
    std::unique_ptr<db::Statement>& s = statements_[size_t(which)];
    if (!s) s = std::make_unique<db::Statement>(connection_, QString::fromUtf8(kSql[which]));
    else s->reset();
    // Parameters count from 1 and the list from 0. Values must follow the question marks, with the
    // key values last.
    for (int i = 0; i < values.size(); ++i) s->bind(i + 1, values[i]);
    return *s;
}

bool RcsWriter::runOfRoute(const QString& route, const QString& course)
{
    // The table is read whole, once; a run added to it afterwards is not seen by this writer.
    if (!runsRead_) {
        auto rs = connection_.query(QStringLiteral(R"(SELECT "CodeRoute", "CodeCourse" FROM "Courses")"));
        for (const QList<Value>& row : rs->getRows())
            runs_.insert(row[0].toText().toUpper() + u'\n' + row[1].toText().toUpper());
        runsRead_ = true;
    }
    // Both parts are upper-cased, so case does not matter. The line feed keeps route 1 with run 23
    // apart from route 12 with run 3.
    return runs_.contains(route.toUpper() + u'\n' + course.toUpper());
}

bool RcsWriter::UpdateRCS(db::Recordset& view, int mode, const RcsChange& change)
{
    // A time, an impossibility code or a refusal does not pass this test alone; it is written only
    // beside a route, a run or an order code other than -1.
    if (change.writesNothing()) return false;
    // The route, run and impossibility code the change sets, as the dialog offered them.
    QList<QPair<QString, Value>> chosen;
    for (const auto& [column, code] : {std::pair{"Route", &change.strRoute}, {"Course", &change.strCourse},
                                       {"CodeImpossibilite", &change.codeImposs}})
        if (*code != kCodeNull) chosen.append({QString::fromLatin1(column), Value(*code)});
    const QString codes = change.strRoute + u'\n' + change.strCourse + u'\n' + change.codeImposs;
    if (!codesChecked_.contains(codes)) {
        services::verifieCodes(connection_, QStringLiteral("RépartitionRéguliers"), chosen);
        // Recorded only after the check has returned, so a combination whose check throws is
        // checked again next time.
        codesChecked_.insert(codes);
    }
    if (mode == views::ReservationDate) UpdateRCSRepartition(view, change);
    else writeViewRow(view, mode, change);
    // Counts a row even when its values came out the same; a write that throws is not counted.
    ++written_.rows;
    return true;
}

namespace {

// The change applied to stored values; `depart` is the row's departure time.
Dispatch applied(const Dispatch& s, const Value& depart, const RcsChange& c,
                 const std::function<bool(const QString&, const QString&)>& runOfRoute)
{
    Dispatch d = s;
    d.route = applyText(s.route, c.strRoute);
    // The test below needs the new route, so the run comes after it. Example: a stored route A
    // with run 2, changed to B alone, keeps run 2 if Courses has it for B and otherwise gets Null.
    // A change of letter case only, or a route set to Null, leaves the run alone.
    d.course = applyText(s.course, c.strCourse);
    // A new route without a run keeps only a run that the new route has.
    if (!c.strRoute.isEmpty() && c.strRoute != kCodeNull && c.strCourse.isEmpty() && !d.course.isNull() &&
        d.route.toText().compare(s.route.toText(), Qt::CaseInsensitive) != 0 &&
        !runOfRoute(d.route.toText(), d.course.toText()))
        d.course = Value();
    d.embarque = applyOrder(s.embarque, c.intEmbarque);
    d.debarque = applyOrder(s.debarque, c.intDebarque);
    d.heure = applyTime(s.heure, depart, c.heureRep);
    d.code = applyText(s.code, c.codeImposs);
    // Without a given refusal, d keeps the one copied from s.
    if (c.refusAcc) d.refus = Value(*c.refusAcc);
    return d;
}

} // namespace

void RcsWriter::writeViewRow(db::Recordset& view, int mode, const RcsChange& change)
{
    const bool withCode = mode == views::ReservationOcc;
    // The refusal stays Null here, as this path neither reads nor writes it.
    Dispatch s{view.value(QStringLiteral("Route")), view.value(QStringLiteral("Course")),
               view.value(QStringLiteral("Embarque")), view.value(QStringLiteral("Debarque")),
               view.value(QStringLiteral("HeureRepartition")),
               withCode ? view.value(QStringLiteral("CodeImpossibilite")) : Value(), {}};
    const Dispatch d = applied(s, view.value(QStringLiteral("HeureDepart")), change,
                               [this](const QString& r, const QString& c) { return runOfRoute(r, c); });
    auto set = [&](const char* field, const Value& before, const Value& after) {
        // Types are compared too, so going from Null to 0 is written whatever the value comparison
        // makes of that pair.
        if (before != after || before.type() != after.type()) view.setValue(QString::fromUtf8(field), after);
    };
    set("Route", s.route, d.route);
    set("Course", s.course, d.course);
    set("Embarque", s.embarque, d.embarque);
    set("Debarque", s.debarque, d.debarque);
    set("HeureRepartition", s.heure, d.heure);
    if (withCode) set("CodeImpossibilite", s.code, d.code);
    // When no field differed, nothing was set above and there may be no edit to save.
    if (view.isEditing()) view.update();
    switch (mode) {
    case views::ReservationReg:
    case views::RetraitsReg: written_.regular = true; break;
    case views::ModiReg: written_.modification = true; break;
    case views::ReservationOcc: written_.occasional = true; break;
    case views::TranspEff: written_.trips = true; break;
    default: break;
    }
}

// Applies the change to what the table holds now, not to what the view loaded; the view gives the
// keys, the row type, the departure time and a new day row's starting values.
void RcsWriter::UpdateRCSRepartition(db::Recordset& view, const RcsChange& change)
{
    // For an occasional row this same column holds the number looked up as NoReservationOcc.
    const Value number = view.value(QStringLiteral("NoReservationReg"));
    const Value depart = view.value(QStringLiteral("HeureDepart"));
    auto runOf = [this](const QString& r, const QString& c) { return runOfRoute(r, c); };
    // Matches the first seven question marks of the three writing statements; callers append the
    // key.
    auto row = [](const Dispatch& d) {
        return QList<Value>{d.route, d.course, d.embarque, d.debarque, d.heure, d.code, d.refus};
    };

    // The stored dispatch columns of the row of that key (and the day row's number), or nullopt.
    auto read = [&](Sql which, const QList<Value>& key, Value* dayRow) -> std::optional<Dispatch> {
        db::Statement& q = prepared(which, key);
        if (!q.step()) return std::nullopt;
        Dispatch s{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)};
        // Only ReadDayRow selects an eighth column, so the occasional read passes a null pointer.
        if (dayRow) *dayRow = q.value(7);
        q.reset();   // the table is written next
        return s;
    };

    if (!takesDayRow(view.value(QStringLiteral("TypeUsager")).toText())) {
        // A vanished reservation throws, since an UPDATE that matches no row would not fail by
        // itself.
        const std::optional<Dispatch> s = read(ReadOccasional, {number}, nullptr);
        if (!s)
            throw services::AppError(3021, QStringLiteral("La réservation occasionnelle %1 n'existe plus.").arg(number.toText()));
        QList<Value> values = row(applied(*s, depart, change, runOf));
        values << number;
        prepared(WriteOccasional, values).run();
        written_.occasional = true;
    } else {
        // The same date value serves the read and the insert, so a day row added here is found by
        // the next change.
        const Value date(view.value(QStringLiteral("DateTransport")).toDate());
        Value dayRow;
        std::optional<Dispatch> s = read(ReadDayRow, {number, date}, &dayRow);
        const bool exists = s.has_value();
        if (!exists) {
            // A new day row starts as the view showed the trip; no impossibility code is copied.
            s = Dispatch{view.value(QStringLiteral("Route")), view.value(QStringLiteral("Course")),
                         view.value(QStringLiteral("Embarque")), view.value(QStringLiteral("Debarque")),
                         view.value(QStringLiteral("HeureRepartition")), {}, {}};
        }
        // On a new row the change works on the view's values: a shown order of 4 with code -10 is
        // inserted as 5. A refusal not given is Null here, and the INSERT stores it as 0.
        QList<Value> values = row(applied(*s, depart, change, runOf));
        if (exists) {
            values << dayRow;
            prepared(UpdateDayRow, values).run();
        } else {
            values << number << date;
            prepared(AddDayRow, values).run();
        }
        written_.dayRows = true;
    }
    // Comes after the write, so a write that throws leaves no journal entry.
    services::JournaliseTache(QStringLiteral("Update RCS Repartition"), {}, long(number.toLong()), {}, {}, {}, {}, {});
}

} // namespace dispatch
