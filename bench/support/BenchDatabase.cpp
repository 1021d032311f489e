/*
 * Writes a generated SQLite database file and times statements against it with plain SQLite. The
 * generator creates the schema and seed, then fills the tables inside one transaction: code tables
 * first, then user files and addresses, regular legs, their changes, occasional reservations and
 * the trips made. A later pass updates the rows already written, so it has to run after them. The
 * draws come from generators with fixed seeds, which makes the rows depend on the order of the
 * calls. The timing half prepares a statement, reads each value of its result and keeps the
 * fastest run.
 */
#include "BenchDatabase.h"

#include "data/Catalogue.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <random>

#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

// One prepared INSERT, bound column by column in order.
class Insert {
public:
    // Builds the statement text from the column list, so the values streamed in later must follow
    // that same order. For table seen with columns n and d it prepares INSERT INTO "seen" ("n",
    // "d") VALUES (?, ?).
    Insert(sqlite3* db, const char* table, std::initializer_list<const char*> columns) : db_(db)
    {
        QString cols, marks;
        for (const char* c : columns) {
            // The names are put in double quotes because several, such as HorsTerritoire? and
            // #Accompagnteurs, are not valid SQL identifiers without them.
            cols += (cols.isEmpty() ? "\"" : ", \"") + QString::fromUtf8(c) + '"';
            marks += marks.isEmpty() ? "?" : ", ?";
        }
        const QByteArray sql = QString("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                   .arg(QString::fromUtf8(table), cols, marks).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    // The statement has to be finalized before its connection is closed, so an Insert must go out
    // of scope before sqlite3_close runs.
    ~Insert() { sqlite3_finalize(stmt_); }

    // SQLite numbers parameters from 1, hence the increment before the bind.
    Insert& operator<<(qint64 v) { sqlite3_bind_int64(stmt_, ++n_, v); return *this; }
    Insert& operator<<(int v) { return *this << qint64(v); }
    Insert& operator<<(double v) { sqlite3_bind_double(stmt_, ++n_, v); return *this; }
    Insert& operator<<(const QString& v)
    {
        // A null QString is stored as SQL NULL, while an empty but non-null one would be stored as
        // empty text. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the
        // UTF-8 buffer is a temporary that dies at the end of the statement.
        if (v.isNull()) sqlite3_bind_null(stmt_, ++n_);
        else sqlite3_bind_text(stmt_, ++n_, v.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        return *this;
    }
    Insert& operator<<(const char* v) { return *this << (v ? QString::fromUtf8(v) : QString()); }
    // An invalid date goes in as NULL, which is how callers leave an end date open by passing
    // QDate(). Valid dates become ISO text, so they sort and compare correctly as strings.
    Insert& operator<<(QDate d) { return *this << (d.isValid() ? d.toString("yyyy-MM-dd") : QString()); }
    // Ends the row: nothing is written until this is called, and the values may be streamed over
    // several statements before it.
    void row()
    {
        // An INSERT returns no rows, so any result other than SQLITE_DONE is a failure, such as a
        // broken constraint.
        if (sqlite3_step(stmt_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(stmt_);
        // Resetting a statement keeps its bindings; clearing them means a column left unbound in
        // the next row becomes NULL instead of repeating this row's value.
        sqlite3_clear_bindings(stmt_);
        n_ = 0;
    }

private:
    // Borrowed from the caller, and used after construction only to fetch the error text.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    // Index of the last parameter bound in the current row; 0 means that no value has been
    // streamed yet.
    int n_ = 0;
};

// Runs one or several statements separated by semicolons, stopping at the first that fails and
// throwing its message.
void exec(sqlite3* db, const QString& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        // The message is copied before sqlite3_free releases the buffer that SQLite allocated for
        // it.
        const std::string msg = err ? err : "error";
        sqlite3_free(err);
        throw std::runtime_error(msg);
    }
}

// Source of the generated values. With a given seed and standard library the sequence repeats, so
// adding, removing or moving a draw changes every value drawn after it from the same object.
class Random {
public:
    // Both ends are included, and lo must not be greater than hi.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(gen_); }
    // Each element is equally likely, so an entry listed several times in the array is drawn
    // proportionally more often.
    template <class T, size_t N> const T& pick(const T (&items)[N]) { return items[between(0, int(N) - 1)]; }
    QString time(int fromMinutes, int toMinutes)
    {
        // Drawing in units of five minutes keeps the times on round values: time(390, 600) draws
        // 78 to 120, giving 06:30:00 to 10:00:00.
        const int m = between(fromMinutes / 5, toMinutes / 5) * 5;
        return QString("%1:%2:00").arg(m / 60, 2, 10, QChar('0')).arg(m % 60, 2, 10, QChar('0'));
    }

    explicit Random(unsigned seed = 20021209) : gen_(seed) {}

private:
    std::mt19937 gen_;
};

const char* const lastNames[] = {"Tremblay", "Gagnon", "Roy", "Côté", "Bouchard", "Gauthier", "Morin", "Lavoie",
                                 "Fortin", "Gagné", "Ouellet", "Pelletier", "Bélanger", "Lévesque", "Bergeron",
                                 "Leblanc", "Paquette", "Girard", "Simard", "Boucher"};
const char* const firstNames[] = {"Marie", "Jean", "Louise", "Pierre", "Lucie", "André", "Monique", "Michel",
                                  "Hélène", "Claude", "Diane", "Robert", "Nicole", "Gilles", "Francine", "Réal"};
const char* const streets[] = {"Rue Principale", "Boul. Saint-Laurent", "Rue des Érables", "Av. du Parc",
                               "Rue Notre-Dame", "Ch. du Lac", "Rue Sainte-Anne", "Boul. des Forges"};
// The repeated entry is a weight: AG comes out four times in nine, each of the others once in
// nine.
const char* const admissions[] = {"AG", "AG", "AG", "AG", "AE", "AD", "AS", "AP6", "AN"};
const char* const legTypes[] = {"A", "R", "AS", "RS"};
// Escort entitlements, devices and disabilities as the seed and the code tables below hold them.
const char* const escorts[] = {"O", "F", "F&RP", "RP", "T", "AD"};
// FR is listed twice, so half the devices drawn are FR. The codes must exist in the Appareils
// table that generateDatabase fills.
const char* const devices[] = {"FR", "FR", "MAR", "CAN"};
// These codes must match the rows put into Defisciences; MOT is drawn two times in five.
const char* const disabilities[] = {"MOT", "MOT", "VIS", "INT", "PSY"};
const char* const changeReasons[] = {"USA", "COM", "DEM", "STA", "BUR"};
const char* const decisions[] = {"A", "B", "C", "D", "G"};

// Pads the number to at least two digits, so code("M", 3) is M03 and code("", 12) is 12. A number
// of three digits is kept whole, as in P100.
QString code(const char* prefix, int n) { return QString("%1%2").arg(prefix).arg(n, 2, 10, QChar('0')); }

// The means of transport of a route: minibuses, then taxis, then one bus.
const char* vehicleOf(int route) { return route <= 8 ? "M" : route <= 11 ? "T" : "A"; }

// User 42 becomes 00042. Other tables refer to a user by this text, so the places that format the
// number themselves must keep the same five digits.
QString matriculeOf(int user) { return QString("%1").arg(user, 5, 10, QChar('0')); }

// What a real service's files and trips hold besides: the reception and decision of each
// admission, escorts, devices and disabilities, admission changes over the years, moves
// behind and ahead, transfers, escorts and devices on the legs and the trips made, trips
// made impossible, each trip made by its route's means of transport.
void addServiceSpread(sqlite3* db, const DatabaseSize& size, Random& rnd)
{
    const QDate last = lastUpdateDay();
    // The same first day as the trips in generateDatabase: with one year it is 2023-06-01, for a
    // last day of 2024-05-31.
    const QDate firstTrip = last.addYears(-size.years).addDays(1);
    sqlite3_stmt* u = nullptr;
    // The user rows already exist with these details unset or provisional, so they are updated in
    // place; the statement is prepared once and reused for each user.
    sqlite3_prepare_v2(db, R"(UPDATE "Usagers" SET "DateReception" = ?, "DateDécision" = ?, "Accompagnement" = ?,
                                  "DateFinAcc" = ?, "Defiscience" = ?, "Appareil" = ?, "RaisonModification" = ?,
                                  "TypeDécision" = ? WHERE "Matricule" = ?)", -1, &u, nullptr);
    Insert m(db, "ModificationsAdmissions",
             {"Matricule", "Etablissement", "DateReception", "RaisonModification", "DateDécision", "DateEntreeEnVigueur",
              "Officier", "TypeDécision", "TypeAdmission", "DateFinAdmission", "Accompagnement", "DateFinAcc", "Appareils",
              "TypeTransport", "Defiscience", "DateMAJ", "Operateur"});
    Insert d(db, "Demenagements", {"Matricule", "NoAdresse", "NoRue", "Rue", "Municipalite", "Secteur", "DateEntreeVigueur"});
    // Indexes are those of the UPDATE's question marks, from 1 to 9, the last being the matricule
    // in the WHERE clause.
    auto bind = [&](int i, const QString& v) {
        if (v.isNull()) sqlite3_bind_null(u, i);
        else sqlite3_bind_text(u, i, v.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    };
    for (int i = 1; i <= size.users; ++i) {
        // Receptions fall between 2009-09-01 and 2009-12-10, and the decision follows 10 to 60
        // days later.
        const QDate received = QDate(2009, 9, 1).addDays(rnd.between(0, 100));
        // A null string stands for no escort, and reaches the database as NULL through both bind
        // and Insert.
        const QString escort = rnd.chance(0.25) ? QString::fromUtf8(rnd.pick(escorts)) : QString();
        const QString device = rnd.chance(0.35) ? QString::fromUtf8(rnd.pick(devices)) : QString();
        const QString disability = rnd.chance(0.8) ? QString::fromUtf8(rnd.pick(disabilities)) : QString();
        // One draw decides the whole story: a changed file gets a reason, a drawn decision and one
        // to three admission changes below, while the others keep a NULL reason, decision A and no
        // change rows.
        const bool changed = rnd.chance(0.3);
        bind(1, received.toString("yyyy-MM-dd"));
        bind(2, received.addDays(rnd.between(10, 60)).toString("yyyy-MM-dd"));
        bind(3, escort);
        // Only escort T carries an end date, from 200 days before the last update to 400 after it,
        // so some have already ended.
        bind(4, escort == "T" ? last.addDays(rnd.between(-200, 400)).toString("yyyy-MM-dd") : QString());
        bind(5, disability);
        bind(6, device);
        bind(7, changed ? QString::fromUtf8(rnd.pick(changeReasons)) : QString());
        bind(8, changed ? QString::fromUtf8(rnd.pick(decisions)) : QString("A"));
        bind(9, matriculeOf(i));
        if (sqlite3_step(u) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
        // The bindings survive the reset, but each of the nine is bound again on the next turn, so
        // nothing leaks from one user to the next.
        sqlite3_reset(u);
        // Admission changes across the service's years, received, decided and in force.
        for (int k = changed ? rnd.between(1, 3) : 0; k > 0; --k) {
            // At least 30 days into the period and at most on its last day. The range needs a
            // period longer than that, so size.years must be at least 1.
            const QDate in = firstTrip.addDays(rnd.between(30, int(firstTrip.daysTo(last))));
            // Received 20 to 90 days before it takes effect. As the decision comes 5 to 15 days
            // after reception, the order received, decided, in force holds for each row.
            const QDate got = in.addDays(-rnd.between(20, 90));
            // Held in a variable because it is used twice: AP6 also sets an end date six months
            // after the change takes effect.
            const QString type = QString::fromUtf8(rnd.pick(admissions));
            (m << matriculeOf(i) << code("E", rnd.between(1, 30)) << got << rnd.pick(changeReasons)
               << got.addDays(rnd.between(5, 15)) << in << "Comité d'admission" << rnd.pick(decisions) << type
               << (type == "AP6" ? in.addMonths(6) : QDate()) << escort
               << (escort == "T" ? in.addMonths(3) : QDate()) << device << (rnd.chance(0.7) ? "M" : "T") << disability
               << got.addDays(15) << "ADM").row();
        }
        // Moves: most behind the last update, a few ahead of it.
        if (rnd.chance(0.06)) {
            // One move in five takes effect 1 to 60 days after the last update; the others are
            // spread over the years of trips.
            const bool ahead = rnd.chance(0.2);
            (d << matriculeOf(i) << i << QString::number(rnd.between(1, 9999)) << rnd.pick(streets)
               << code("M", rnd.between(1, 20)) << code("S", rnd.between(1, 10))
               << (ahead ? last.addDays(rnd.between(1, 60)) : firstTrip.addDays(rnd.between(0, int(firstTrip.daysTo(last))))))
                .row();
        }
    }
    sqlite3_finalize(u);

    // Legs and trips made: the leg's escort from its file, a device where the file has one,
    // now and then a transfer at a public address, the trips made by their route's vehicle.
    exec(db, QString(R"(
        UPDATE "ReservationsUsagersRéguliers" SET
            "TypeAcc" = CASE WHEN "#Accompagnteurs" > 0
                             THEN IFNULL((SELECT "Accompagnement" FROM "Usagers" AS u WHERE u."Matricule" = "ReservationsUsagersRéguliers"."Matricule"), 'F') END,
            "Appareil" = (SELECT "Appareil" FROM "Usagers" AS u WHERE u."Matricule" = "ReservationsUsagersRéguliers"."Matricule"),
            "Transfert" = ("NoReservationReg" % 23 = 0),
            "NoAdresseTransfert" = CASE WHEN "NoReservationReg" % 23 = 0 THEN %1 + 1 + "NoReservationReg" % %2 END,
            "HeureTransfert" = CASE WHEN "NoReservationReg" % 23 = 0 THEN time("HeureDepart", '+20 minutes') END;
        UPDATE "ReservationsUsagersOccasionnels" SET
            "Appareil" = (SELECT "Appareil" FROM "Usagers" AS u WHERE u."Matricule" = "ReservationsUsagersOccasionnels"."Matricule");
        UPDATE "TransportsEffectués" SET
            "TypeTransport" = (SELECT "Véhicule" FROM "Routes" WHERE "NuméroRoute" = "TransportsEffectués"."Route"),
            "TypeAcc" = CASE WHEN "NombreAcc" > 0
                             THEN IFNULL((SELECT "Accompagnement" FROM "Usagers" AS u WHERE u."Matricule" = "TransportsEffectués"."Matricule"), 'F') END,
            "Appareil" = (SELECT "Appareil" FROM "Usagers" AS u WHERE u."Matricule" = "TransportsEffectués"."Matricule"),
            "Transfert" = (rowid % 37 = 0),
            "CodeImpossibilite" = CASE WHEN rowid % 89 = 0 THEN 'I0' || (1 + rowid % 5) END;
        -- The escorts who pay (not those the admission makes necessary) pay as the user does.
        UPDATE "TransportsEffectués" SET "ModePaieAcc" = "ModePaiement", "MontantAcc" = "Montant"
         WHERE "NombreAcc" > 0 AND "TypeAcc" IN ('F', 'AD');
    )").arg(size.users).arg(size.publicAddresses));
}

} // namespace

// Starts from the default sizes and lowers them, for a database that is quick to generate.
DatabaseSize DatabaseSize::small()
{
    DatabaseSize s;
    s.users = 200;
    s.publicAddresses = 40;
    s.regulars = 800;
    s.changes = 40;
    s.withdrawals = 50;
    s.occasionals = 400;
    s.dispatchRows = 300;
    s.years = 1;
    // Weekday trips vary by 40 either way in generateDatabase, so this gives 20 to 100 a day; a
    // value below 40 could make the count negative, and such a day would get no trips.
    s.tripsPerWeekday = 60;
    return s;
}

// A fixed Friday rather than today's date, so that the generated dates do not depend on when the
// program runs. The past trips end on it and the coming reservations start the day after.
QDate lastUpdateDay() { return QDate(2024, 5, 31); }

// A Monday, the first weekday after lastUpdateDay.
QDate busiestWeekday() { return QDate(2024, 6, 3); }

// Replaces whatever is at path. Failures in opening the file or inserting rows are thrown as
// std::runtime_error.
void generateDatabase(const QString& path, const DatabaseSize& size)
{
    QFile::remove(path);
    // A write-ahead log left from an earlier database at this path must not be found beside the
    // new file, as SQLite could try to recover from it.
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) throw std::runtime_error("cannot create " + path.toStdString());
    // Closes the connection if anything below throws. It is declared before the Insert objects, so
    // those are destroyed first and their statements are finalized by then.
    struct Closer { sqlite3* db; ~Closer() { sqlite3_close(db); } } closer{db};
    // Set before BEGIN, since SQLite cannot switch to WAL inside a transaction. Turning
    // synchronous off trades durability after a power loss for speed, which suits data that can be
    // generated again.
    exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF");
    exec(db, data::schemaSql());
    exec(db, data::seedSql());
    // One transaction for all the rows; otherwise each INSERT would be a commit of its own, which
    // is far slower.
    exec(db, "BEGIN");

    Random rnd;
    // What the first generator did not draw (escorts, devices, admission changes, transfers…)
    // comes from a second one, so that the rows it drew stay the same.
    Random more(19960401);
    const QDate last = lastUpdateDay();
    // These counts bound the codes drawn below. addServiceSpread repeats 20, 10 and 30 as
    // literals, and vehicleOf splits the routes at 8 and 11, so a change here has to be carried
    // over there.
    const int municipalities = 20, sectors = 10, routes = 12, runsPerRoute = 5, establishments = 30;

    {
        // M18 to M20 are marked as outside the territory, and the trips made apply the same limit
        // by comparing the code with M17.
        Insert m(db, "Municipalités", {"CodeMunicipal", "Municipalité", "HorsTerritoire?"});
        for (int i = 1; i <= municipalities; ++i) (m << code("M", i) << QString("Municipalité %1").arg(i) << int(i > 17)).row();
        Insert s(db, "Secteurs", {"CodeSecteur", "NomSecteur", "NoRoute"});
        // Spreads the sectors over the routes: S01 gets route 02, and S10 gets route 11.
        for (int i = 1; i <= sectors; ++i) (s << code("S", i) << QString("Secteur %1").arg(i) << code("", 1 + i % routes)).row();
        Insert mt(db, "MoyenTransports", {"CodesMoyenTransport", "MoyenTransport", "TypeMoyenTransport"});
        // One letter: the user file's "TypeTransport" holds one.
        (mt << "M" << "Minibus adapté" << "M").row();
        (mt << "T" << "Taxi" << "T").row();
        (mt << "A" << "Autobus accessible" << "A").row();
        Insert r(db, "Routes", {"NuméroRoute", "Véhicule", "NomRoute", "Affiche"});
        Insert c(db, "Courses", {"CodeRoute", "CodeCourse", "DescriptionCourse", "HeureDebut", "HeureFin", "Affiche"});
        for (int i = 1; i <= routes; ++i) {
            (r << code("", i) << vehicleOf(i) << QString("Route %1").arg(i) << 1).row();
            // Each run lasts three hours less a minute and starts where the previous one ended:
            // A01 is 07:00 to 09:59, A05 is 19:00 to 21:59.
            for (int k = 1; k <= runsPerRoute; ++k)
                (c << code("", i) << QString("A%1").arg(k, 2, 10, QChar('0')) << QString("Course %1").arg(k)
                   << QString("%1:00:00").arg(4 + 3 * k, 2, 10, QChar('0'))
                   << QString("%1:59:00").arg(6 + 3 * k, 2, 10, QChar('0')) << 1).row();
        }
        Insert e(db, "Etablissements", {"CodeEtablissement", "Etablissement", "JoursOuvrables"});
        for (int i = 1; i <= establishments; ++i) (e << code("E", i) << QString("Établissement %1").arg(i) << "NOOOOON").row();
        Insert mo(db, "Motifs", {"CodeMotif", "Motif", "TypeMotif"});
        const char* motifTypes[] = {"E", "T", "L", "M", "S"};   // the types the statistics count
        // The remainder walks round the five types, so each is given to two motifs: MO01 gets T,
        // MO05 and MO10 get E.
        for (int i = 1; i <= 10; ++i) (mo << code("MO", i) << QString("Motif %1").arg(i) << motifTypes[i % 5]).row();
        Insert mp(db, "ModesPaiement", {"CodeModePaiement", "ModePaiement", "Montant"});
        // The addition binds tighter than the stream operator, so P01 stores 3.5 and P05 stores
        // 7.5.
        for (int i = 1; i <= 5; ++i) (mp << code("P", i) << QString("Mode %1").arg(i) << 2.5 + i).row();
        // The codes I01 to I05 are also built in SQL by addServiceSpread, as I0 followed by 1 to
        // 5.
        Insert ci(db, "CodesImpossibilite", {"Code", "Description"});
        for (int i = 1; i <= 5; ++i) (ci << code("I", i) << QString("Impossibilité %1").arg(i)).row();
        Insert ap(db, "Appareils", {"CodesAppareils", "Appareils", "TypeAppareil"});
        (ap << "FR" << "Fauteuil roulant" << "F").row();
        (ap << "MAR" << "Marchette" << "A").row();
        (ap << "CAN" << "Canne" << "A").row();
        Insert de(db, "Defisciences", {"CodesDefisciences", "Defisciences", "TypeDefiscience"});
        (de << "MOT" << "Déficience motrice" << "M").row();
        (de << "VIS" << "Déficience visuelle" << "V").row();
        (de << "INT" << "Déficience intellectuelle" << "I").row();
        (de << "PSY" << "Déficience psychique" << "P").row();
    }

    // User files with their home address (number = the user's), and public addresses.
    {
        Insert a(db, "Adresses", {"NoAdresse", "CodeAdresse", "TypeAdresse", "NoRue", "Rue", "Appartement",
                                  "Municipalite", "CodePostal", "Secteur"});
        // Defiscience and Appareil go in as NULL here and are set for each user by
        // addServiceSpread, from its own generator.
        Insert u(db, "Usagers", {"Matricule", "Etablissement", "Nom", "Prenom", "NAM", "DateNaissance", "NoRue", "Rue",
                                 "Municipalite", "Secteur", "ModePaiement", "Annulations", "TotalTransport", "DateMAJ",
                                 "Operateur", "NoTel1", "TypeAdmission", "DateAdmission", "DateEntreeEnVigueur",
                                 "Saison", "MoisSaison", "DateFinAdmission", "TypeTransport", "EtatDossier",
                                 "CodeFermeture", "DateFermeture", "Defiscience", "Appareil"});
        Insert au(db, "AdressesUsagers", {"Matricule", "NoAdresse", "RangAdresse"});
        // Public addresses are numbered after the homes: with 200 users and 40 public addresses
        // they are 201 to 240. Legs, reservations and transfers compute their address numbers from
        // this rule.
        for (int i = 1; i <= size.publicAddresses; ++i)
            (a << size.users + i << code("P", i) << "P" << QString::number(rnd.between(1, 9999)) << rnd.pick(streets)
               << QString() << code("M", rnd.between(1, municipalities)) << "H0H 0H0" << code("S", rnd.between(1, sectors))).row();
        for (int i = 1; i <= size.users; ++i) {
            const QString matricule = matriculeOf(i);
            // The number, street, municipality and sector are drawn once and kept, because the
            // address row and the user file must hold the same values.
            const QString no = QString::number(rnd.between(1, 9999));
            const QString street = rnd.pick(streets);
            const QString muni = code("M", rnd.between(1, municipalities));
            const QString sector = code("S", rnd.between(1, sectors));
            (a << i << QString() << "D" << no << street << (rnd.chance(0.3) ? QString::number(rnd.between(1, 20)) : QString())
               << muni << "H0H 0H0" << sector).row();
            // The type decides other columns: AS fills the two season columns, and AP6 gets an end
            // date from 30 days before the last update to 200 after it.
            const QString type = rnd.pick(admissions);
            const bool closed = rnd.chance(0.05);
            // Birth dates run from 1930 into 2009, ending before the earliest reception date that
            // addServiceSpread gives.
            const QDate born = QDate(1930, 1, 1).addDays(rnd.between(0, 29000));
            (u << matricule << code("E", rnd.between(1, establishments)) << rnd.pick(lastNames) << rnd.pick(firstNames)
               << QString("ABCD%1%2").arg(born.toString("yyMMdd")).arg(rnd.between(10, 99))
               << born << no << street << muni << sector << code("P", rnd.between(1, 5)) << 0 << 0.0
               << last << "ADM" << "(514) 555-0000" << type << QDate(2010, 1, 1) << QDate(2010, 1, 1)
               << (type == "AS" ? "X" : QString()) << (type == "AS" ? "NNNNOOOOOONN" : QString())
               << (type == "AP6" ? last.addDays(rnd.between(-30, 200)) : QDate())
               << (rnd.chance(0.7) ? "M" : "T") << (closed ? "F" : "A")
               << (closed ? "AUTRE" : QString()) << (closed ? last.addDays(-rnd.between(0, 400)) : QDate())
               << QString() << QString()).row();
            (au << matricule << i << 0).row();
            (au << matricule << size.users + rnd.between(1, size.publicAddresses) << 1).row();
        }
    }

    // Regular legs: outbound and return pairs on weekdays, most weekly and open-ended.
    std::vector<int> regularWeekday(size.regulars + 1);
    {
        Insert r(db, "ReservationsUsagersRéguliers",
                 {"NoReservationReg", "Matricule", "JourneeDeLaSemaine", "HeureDepart", "HeureRendezVous",
                  "HeureRepartition", "NoAdresseDepart", "NoAdresseArrivee", "Motif", "ModePaiement",
                  "#Accompagnteurs", "TypeAdmission", "Route", "Course", "Embarquement", "Debarquement",
                  "TypeTransport", "DateDebut", "DateFin", "Operateur", "DateMAJ", "Etablissement", "Montant",
                  "Intervalle"});
        for (int n = 1; n <= size.regulars; ++n) {
            const int user = rnd.between(1, size.users);
            // Days count from 1 for Sunday to 7 for Saturday. About 93 legs in 100 fall on Monday
            // to Friday, and the rest are split between the two weekend days.
            const int weekday = rnd.chance(0.93) ? rnd.between(2, 6) : (rnd.chance(0.5) ? 1 : 7);
            // Kept by leg number, so that the changes, withdrawals and dispatch rows below can be
            // dated on a day when the leg runs. Entry 0 is unused, as legs are numbered from 1.
            regularWeekday[n] = weekday;
            // Odd numbers go from home to a public address, leaving between 06:30 and 10:00; even
            // ones go the other way, between 13:00 and 18:00. The user and the address are drawn
            // afresh for each number.
            const bool outbound = n % 2 == 1;
            const int publicAddress = size.users + rnd.between(1, size.publicAddresses);
            // One leg in five has no route or run, both stored as NULL.
            const bool dispatched = rnd.chance(0.8);
            const int route = rnd.between(1, routes);
            (r << n << QString("%1").arg(user, 5, 10, QChar('0')) << weekday
               << rnd.time(outbound ? 390 : 780, outbound ? 600 : 1080) << rnd.time(480, 1020)
               << rnd.time(outbound ? 390 : 780, outbound ? 600 : 1080)
               << (outbound ? user : publicAddress) << (outbound ? publicAddress : user) << code("MO", rnd.between(1, 10))
               << code("P", rnd.between(1, 5)) << (rnd.chance(0.1) ? 1 : 0) << "AG"
               << (dispatched ? code("", route) : QString())
               << (dispatched ? QString("A%1").arg(rnd.between(1, runsPerRoute), 2, 10, QChar('0')) : QString())
               << rnd.between(1, 12) << rnd.between(1, 12) << (outbound ? "A" : "R")
               << last.addDays(-rnd.between(1, 700))
               << (rnd.chance(0.25) ? last.addDays(rnd.between(-100, 300)) : QDate()) << "ADM" << last
               << code("E", rnd.between(1, establishments)) << 3.25
               << (rnd.chance(0.85) ? 1 : rnd.between(2, 4))).row();
        }
    }
    // Changes and withdrawals dated in the coming weeks, dispatch rows of the coming days.
    auto nextOn = [&](int weekday, int withinDays) {
        // Draws a day, then moves forward to the wanted weekday. From Friday 2024-05-31, a draw of
        // 1 for weekday 2 gives Saturday, then Sunday, then Monday 2024-06-03. The result can pass
        // withinDays by up to six days. The weekday must be 1 to 7, or the loop below would not
        // end.
        QDate d = last.addDays(rnd.between(1, withinDays));
        while (d.dayOfWeek() % 7 + 1 != weekday) d = d.addDays(1);
        return d;
    };
    {
        Insert m(db, "ModificationsReg",
                 {"NoReservationReg", "JourneeDeLaSemaine", "Matricule", "HeureDepart", "HeureRepartition",
                  "NoAdresseDepart", "NoAdresseArrivee", "Route", "Course", "Indicateur", "DateModification",
                  "DateDebut", "Intervalle", "Operateur"});
        for (int i = 0; i < size.changes; ++i) {
            const int n = rnd.between(1, size.regulars);
            // The change falls on the leg's own weekday, and serves both as the modification date
            // and as the start date.
            const QDate d = nextOn(regularWeekday[n], 60);
            (m << n << regularWeekday[n] << QString("%1").arg(rnd.between(1, size.users), 5, 10, QChar('0'))
               << rnd.time(420, 1000) << rnd.time(420, 1000) << rnd.between(1, size.users)
               << size.users + rnd.between(1, size.publicAddresses) << code("", rnd.between(1, routes)) << "A01"
               << (rnd.chance(0.7) ? "MT" : "MP") << d << d << 1 << "ADM").row();
        }
        Insert w(db, "RetraitsReg", {"NoReservation", "TypeRetrait", "DateDebut", "DateFin"});
        // RJ is listed twice, so it makes up two withdrawals in five.
        const char* kinds[] = {"RJ", "RJ", "RT", "RP", "A"};
        for (int i = 0; i < size.withdrawals; ++i) {
            const int n = rnd.between(1, size.regulars);
            const QString kind = rnd.pick(kinds);
            // Only RT gets an end date below, 7 to 60 days after this one; the other kinds leave
            // it NULL.
            const QDate d = nextOn(regularWeekday[n], 60);
            (w << n << kind << d << (kind == "RT" ? d.addDays(rnd.between(7, 60)) : QDate())).row();
        }
        Insert p(db, "RépartitionRéguliers", {"NoReservationReg", "DateTransport", "Route", "Course", "Embarquement",
                                              "Debarquement", "HeureRepartition", "CodeImpossibilite"});
        // Remembers the leg and day pairs already dispatched, since the random draws can repeat
        // one and each pair is to have a single dispatch row.
        exec(db, "CREATE TEMP TABLE seen (n INTEGER, d TEXT, PRIMARY KEY (n, d))");
        Insert seen(db, "seen", {"n", "d"});
        for (int i = 0; i < size.dispatchRows; ++i) {
            const int n = rnd.between(1, size.regulars);
            const QDate d = nextOn(regularWeekday[n], 30);
            sqlite3_stmt* probe = nullptr;
            sqlite3_prepare_v2(db, "SELECT 1 FROM seen WHERE n = ? AND d = ?", -1, &probe, nullptr);
            sqlite3_bind_int(probe, 1, n);
            // Must be the same text form that Insert gives a QDate, or the comparison would miss
            // the stored pairs.
            sqlite3_bind_text(probe, 2, d.toString("yyyy-MM-dd").toUtf8().constData(), -1, SQLITE_TRANSIENT);
            const bool dup = sqlite3_step(probe) == SQLITE_ROW;
            sqlite3_finalize(probe);
            // A repeated pair is dropped and not drawn again, so the table can end with fewer rows
            // than size.dispatchRows.
            if (dup) continue;
            (seen << n << d).row();
            (p << n << d << code("", rnd.between(1, routes)) << "A02" << rnd.between(1, 12) << rnd.between(1, 12)
               << rnd.time(390, 1080) << (rnd.chance(0.05) ? "I01" : QString())).row();
        }
        // The insert on this table is still prepared, but row() has reset it, so no running
        // statement blocks the drop.
        exec(db, "DROP TABLE seen");
    }
    {
        Insert o(db, "ReservationsUsagersOccasionnels",
                 {"NoReservationOcc", "Matricule", "DateTransport", "HeureDepart", "HeureRepartition",
                  "NoAdresseDepart", "NoAdresseArrivee", "Motif", "ModePaiement", "TypeAdmission", "Route", "Course",
                  "Embarquement", "Debarquement", "TypeTransport", "Operateur", "DateMAJ", "Etablissement", "Montant"});
        for (int n = 1; n <= size.occasionals; ++n) {
            const int user = rnd.between(1, size.users);
            // Half of the reservations wait for dispatch: their dispatch time, route and run are
            // NULL.
            const bool dispatched = rnd.chance(0.5);
            (o << n << QString("%1").arg(user, 5, 10, QChar('0')) << last.addDays(rnd.between(1, 60))
               << rnd.time(420, 1080) << (dispatched ? rnd.time(420, 1080) : QString()) << user
               << size.users + rnd.between(1, size.publicAddresses) << code("MO", rnd.between(1, 10)) << "P01" << "AG"
               << (dispatched ? code("", rnd.between(1, routes)) : QString()) << (dispatched ? "A03" : QString())
               << rnd.between(1, 12) << rnd.between(1, 12) << rnd.pick(legTypes) << "ADM" << last
               << code("E", rnd.between(1, establishments)) << 3.25).row();
        }
        Insert c(db, "AnnulationsOcc", {"DateAnnulation", "Matricule"});
        // One cancellation for ten reservations, with a date and user drawn on their own, not
        // taken from a reservation.
        for (int i = 0; i < size.occasionals / 10; ++i)
            (c << last.addDays(rnd.between(1, 60)) << QString("%1").arg(rnd.between(1, size.users), 5, 10, QChar('0'))).row();
        Insert d(db, "Demenagements", {"Matricule", "NoAdresse", "NoRue", "Rue", "Municipalite", "DateEntreeVigueur"});
        // One move for 40 users, dated after the last update; addServiceSpread adds more to the
        // same table, both past and coming.
        for (int i = 0; i < size.users / 40; ++i) {
            const int user = rnd.between(1, size.users);
            (d << QString("%1").arg(user, 5, 10, QChar('0')) << user << "1" << "Rue Nouvelle" << "M01"
               << last.addDays(rnd.between(1, 60))).row();
        }
    }

    // Trips made of the past years, with the day's cancellation count and
    // complementary statistics per route.
    {
        // The trip lambda below binds these columns over several statements, so a column added or
        // moved here needs the same change there.
        Insert t(db, "TransportsEffectués",
                 {"DateTransport", "Matricule", "Etablissement", "NomVisiteur", "NoReservationReg", "AdresseDepart",
                  "MunicipaliteDepart", "HorsTerrDepart", "AdresseArrivee", "MunicipaliteArrivee", "HorsTerrArrivee",
                  "MunicipaliteUsager", "HeureDepart", "HeureRepartition", "Motif", "NombreAcc", "NombreUsager",
                  "TypeAdmission", "Route", "Course", "Embarquement", "Debarquement", "TypeTransport",
                  "ModePaiement", "Montant", "Transfert", "CodeImpossibilite", "VoyageBlanc", "Operateur", "DateMAJ"});
        Insert s(db, "StatAnnulations", {"DateAnnulation", "NombreAnnulations"});
        Insert sc(db, "StatsComplementaires", {"DateStats", "Route", "NbKilo", "NbKiloHorsTerr", "TotalHeureService",
                                               "HeureDebut", "HeureFin", "NomChauffeur", "NoVehicule"});
        // One trip made: of a regular leg (or of none, numbered 0) or of an occasional reservation.
        auto trip = [&](Random& r, QDate d, bool occasional) {
            const int user = r.between(1, size.users);
            // Kept in variables because each code appears in the address text, in its own column
            // and in the out-of-territory test. That test compares text, which works because the
            // codes have two digits.
            const QString muniD = code("M", r.between(1, municipalities));
            const QString muniA = code("M", r.between(1, municipalities));
            t << d << QString("%1").arg(user, 5, 10, QChar('0')) << code("E", r.between(1, establishments))
              << QString("%1, %2").arg(r.pick(lastNames), r.pick(firstNames));
            // Stands for a single column in the middle of the row, so each branch must bind
            // exactly one value or the columns after it would shift.
            if (occasional) t << QString();
            else t << (r.chance(0.8) ? r.between(1, size.regulars) : 0);
            (t << QString("%1 %2 , %3").arg(r.between(1, 9999)).arg(r.pick(streets), muniD) << muniD
               << int(muniD > "M17") << QString("%1 %2 , %3").arg(r.between(1, 9999)).arg(r.pick(streets), muniA)
               << muniA << int(muniA > "M17") << muniD << r.time(390, 1080) << r.time(390, 1080)
               << code("MO", r.between(1, 10)) << (r.chance(0.1) ? 1 : 0) << 1 << "AG"
               << code("", r.between(1, routes)) << "A01" << r.between(1, 12) << r.between(1, 12)
               << "M" << "P01" << 3.25 << 0 << QString() << int(r.chance(0.02)) << "ADM" << d).row();
        };
        // Covers whole years up to and including the last update: 366 days for one year, as 2024
        // is a leap year.
        for (QDate d = last.addYears(-size.years).addDays(1); d <= last; d = d.addDays(1)) {
            const bool weekend = d.dayOfWeek() >= 6;
            // With 60 trips a weekday, a weekend day gets 10 and a weekday 20 to 100.
            const int count = weekend ? size.tripsPerWeekday / 6 : size.tripsPerWeekday + rnd.between(-40, 40);
            for (int i = 0; i < count; ++i) trip(rnd, d, false);
            (s << d << rnd.between(0, 12)).row();
            // The complementary statistics get one row per route on weekdays and none at the
            // weekend.
            if (!weekend)
                for (int r = 1; r <= routes; ++r)
                    (sc << d << code("", r) << rnd.between(80, 250) << rnd.between(0, 30) << "08:30:00" << "06:30:00"
                        << "17:00:00" << "Chauffeur" << QString("V%1").arg(r)).row();
        }
        // The trips made of occasional reservations, from a stream of their own after the
        // others: about one trip in six on a weekday, one in three at the weekend.
        Random occasional(19890915);
        for (QDate d = last.addYears(-size.years).addDays(1); d <= last; d = d.addDays(1)) {
            const bool weekend = d.dayOfWeek() >= 6;
            // With 60 trips a weekday this gives 5 at the weekend and 0 to 20 on a weekday.
            const int count = weekend ? size.tripsPerWeekday / 12 : size.tripsPerWeekday / 6 + occasional.between(-10, 10);
            for (int i = 0; i < count; ++i) trip(occasional, d, true);
        }
    }

    // Runs once the users, routes, legs and trips exist, because it copies escorts, devices and
    // vehicles from one table to another. It stays inside the transaction so that its updates are
    // committed with the rest.
    addServiceSpread(db, size, more);

    {
        sqlite3_stmt* o = nullptr;
        // The last update is the final day of trips, and the last generation is the day after. An
        // UPDATE changes only existing rows, so the Options row must come from the schema or seed
        // script.
        sqlite3_prepare_v2(db, "UPDATE \"Options\" SET \"DateDerniereMAJ\" = ?, \"DateDerniereGeneration\" = ?", -1, &o, nullptr);
        sqlite3_bind_text(o, 1, last.toString("yyyy-MM-dd").toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(o, 2, last.addDays(1).toString("yyyy-MM-dd").toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(o);
        sqlite3_finalize(o);
    }
    exec(db, "COMMIT");
    // Both come after the commit: a checkpoint cannot run inside the open write transaction.
    // ANALYZE gives the query planner its statistics, and the truncating checkpoint moves the log
    // into the main file, so that copying that one file takes all the data.
    exec(db, "ANALYZE; PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
    // Tells the guard that the connection is already closed; sqlite3_close does nothing when given
    // null.
    closer.db = nullptr;
}

// Times a statement on a connection of its own, found by file name and reused by later calls, and
// returns the row count from stepAll.
int plainStep(const QString& file, const QString& sql, const QStringList& values, double* milliseconds, int runs)
{
    // One plain connection per file, kept open so that its page cache is warm like the program's.
    static std::map<QString, sqlite3*> open;
    // A file not seen before gets a null entry here, which is what makes the next line open it.
    sqlite3*& db = open[file];
    // Without SQLITE_OPEN_CREATE a missing file is an error, where it would otherwise become an
    // empty database.
    if (!db && sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file.toStdString());
    return stepAll(db, sql, values, milliseconds, runs);
}

// Runs the statement several times and returns the row count of the last run. The time of the
// fastest run and the size of the values are written only where the caller passes a pointer.
int stepAll(sqlite3* db, const QString& sql, const QStringList& values, double* milliseconds, int runs, size_t* valueBytes)
{
    const QByteArray text = sql.toUtf8();
    int rows = 0;
    double best = 0;
    // A count of zero or less still gives one run, so the row count and the time are real
    // measurements.
    for (int run = 0; run < std::max(runs, 1); ++run) {
        // Prepared in the time, as every caller that reads a statement prepares it.
        const auto start = std::chrono::steady_clock::now();
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        // The values are bound as text, so a comparison with a numeric column relies on SQLite's
        // column affinity to convert them.
        for (int i = 0; i < values.size(); ++i)
            sqlite3_bind_text(s, i + 1, values[i].toUtf8().constData(), -1, SQLITE_TRANSIENT);
        // The counts start again on each run, otherwise three runs of 100 rows would report 300.
        rows = 0;
        std::int64_t sum = 0;
        size_t bytes = 0;
        const int n = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < n; ++c) {
                // Each value is fetched by its stored type, as a real reader would do. A number
                // counts for 8 bytes, NULL for none and text for its length, so a row holding 5,
                // abc and NULL adds 11.
                switch (sqlite3_column_type(s, c)) {
                case SQLITE_INTEGER: sum += sqlite3_column_int64(s, c); bytes += 8; break;
                case SQLITE_FLOAT: sum += std::int64_t(sqlite3_column_double(s, c)); bytes += 8; break;
                case SQLITE_NULL: break;
                default: {
                    // The text is fetched before its length, so that the length is that of the
                    // UTF-8 form just returned.
                    const unsigned char* t = sqlite3_column_text(s, c);
                    const int len = sqlite3_column_bytes(s, c);
                    // An empty value has no first byte to read, and its pointer may be null.
                    sum += len ? t[0] : 0;
                    bytes += size_t(len);
                }
                }
            }
        }
        sqlite3_finalize(s);
        // Makes the sum count as used, so the compiler cannot drop the reads that feed it.
        benchmark::DoNotOptimize(sum);
        if (valueBytes) *valueBytes = bytes;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The first run sets the value and later ones can only lower it: 12.0, 9.5 and 10.1 ms
        // give 9.5. The minimum is the figure least disturbed by other work on the machine.
        if (run == 0 || ms < best) best = ms;
    }
    if (milliseconds) *milliseconds = best;
    return rows;
}

// Returns a database in the temporary folder, generated on first use and kept between runs. The
// name holds only the users and the years, velmoran-bench-200-1.db for the small size, so after
// changing another size or the generator the old file must be deleted for the new data to appear.
QString cachedDatabase(const DatabaseSize& size)
{
    const QString path = QDir::temp().filePath(QString("velmoran-bench-%1-%2.db").arg(size.users).arg(size.years));
    if (!QFile::exists(path)) generateDatabase(path, size);
    return path;
}

} // namespace bench
