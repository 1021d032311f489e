/*
 * Holds the schema, the seed rows and the command catalogue to what the program's code expects of
 * them. Declared types, unique keys, references and indexes are checked through SQLite's own
 * descriptions and query plans, so a change in the scripts shows up without running a screen. The
 * seed tests then look for the codes that the logic names, and build SQL and filter clauses from
 * the rows of ChampFiltre, because a wrong text in that table would otherwise surface when a user
 * picks the field.
 */
#include "support/TestDatabase.h"

#include "platform/db/Criterion.h"
#include "platform/db/DbError.h"

#include <QRegularExpression>

using data::Catalogue;
using testsupport::TestDatabase;

// Feeds the three scripts to the command-line shell, which has none of the program's own functions
// or collations.
TEST(Schema, RunsAsIsInTheSqliteShell)
{
    testsupport::TempDir dir;
    // The order matters: all three go into the same shell.db, and the seed and demo rows need the
    // tables made by the first script.
    for (const QString& script : {data::schemaSql(), data::seedSql(), data::demoSql()}) {
        const auto run = testsupport::sqliteShell(dir.file(QStringLiteral("shell.db")), script);
        // An empty result means the shell could not be used; the test is then skipped rather than
        // failed.
        if (!run) GTEST_SKIP() << "sqlite3 shell not installed";
        EXPECT_EQ(run->exitCode, 0) << run->errors.toStdString();
    }
}

TEST(Schema, DeclaredTypesAreTheFieldLayerWords)
{
    TestDatabase db;
    // Anchored at both ends, so VARCHAR(10) or TEXT without a length is refused as well as an
    // unknown word.
    static const QRegularExpression known(QStringLiteral(
        "^(TEXT\\(\\d+\\)|MEMO TEXT|INTEGER|REAL|CURRENCY|BOOLEAN|DATE|TIME|DATETIME)$"));
    const auto cols = db.select(QStringLiteral(
        "SELECT m.name, p.name, p.type, p.pk FROM sqlite_master m, pragma_table_info(m.name) p "
        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%'")).rows;
    // Guards the loop below, which would pass without checking anything if the query returned no
    // rows.
    EXPECT_GT(cols.size(), 500);
    const qint64 tables = db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")).toLong();
    EXPECT_EQ(tables, 55);
    for (const auto& c : cols)
        EXPECT_TRUE(known.match(c[2].toString()).hasMatch()) << c[0].toString().toStdString() << "." << c[1].toString().toStdString() << " " << c[2].toString().toStdString();
    // Text keeps its text: a memo holding digits is not turned into a number.
    db.exec(QStringLiteral("INSERT INTO \"Usagers\" (\"Matricule\", \"Commentaires\", \"NoRue\") VALUES ('1', '1.50', '007')"));
    // A declared type containing TEXT gives text affinity in SQLite. With a numeric one, 1.50
    // would become 1.5 and 007 would become 7.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT typeof(\"Commentaires\") || typeof(\"NoRue\") FROM \"Usagers\" WHERE \"Matricule\" = '1'")).toText(),
              QStringLiteral("texttext"));
}

// Each unique key is tried in pairs: a first insert that must succeed, then a second that must
// clash with it.
TEST(Schema, UniquenessThePartsState)
{
    TestDatabase db;
    // Turns a refused statement into true. Other kinds of exception pass through and fail the
    // test, so they are not taken for a key violation.
    auto fails = [&](const char* sql) {
        try {
            db.exec(QString::fromUtf8(sql));
        } catch (const db::DbException&) {
            return true;
        }
        return false;
    };
    EXPECT_FALSE(fails("INSERT INTO \"AdressesUsagers\" (\"Matricule\", \"NoAdresse\", \"RangAdresse\") VALUES ('1', 5, 0)"));
    // The rank differs from the first insert, so the clash shows that the key is the user and the
    // address without the rank.
    EXPECT_TRUE(fails("INSERT INTO \"AdressesUsagers\" (\"Matricule\", \"NoAdresse\", \"RangAdresse\") VALUES ('1', 5, 1)"));
    EXPECT_FALSE(fails("INSERT INTO \"StatAnnulations\" VALUES ('2024-01-02', 3)"));
    // The count differs but the date is the same: one row a day.
    EXPECT_TRUE(fails("INSERT INTO \"StatAnnulations\" VALUES ('2024-01-02', 4)"));
    EXPECT_FALSE(fails("INSERT INTO \"RépartitionRéguliers\" (\"NoReservationReg\", \"DateTransport\") VALUES (7, '2024-01-02')"));
    EXPECT_TRUE(fails("INSERT INTO \"RépartitionRéguliers\" (\"NoReservationReg\", \"DateTransport\") VALUES (7, '2024-01-02')"));
    // The seed holds ARRET, so arret has to be seen as the same key.
    EXPECT_TRUE(fails("INSERT INTO \"Usagers\" (\"Matricule\") VALUES ('arret')")) << "text keys ignore case";
    // Counters are never reused.
    EXPECT_FALSE(fails("INSERT INTO \"HistoryLogin\" (\"Operateur\") VALUES ('A'); DELETE FROM \"HistoryLogin\"; INSERT INTO \"HistoryLogin\" (\"Operateur\") VALUES ('B')"));
    // The first row got 1 and was deleted. A plain SQLite rowid would give 1 again, while a
    // counter kept for the table gives 2.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT \"LoginID\" FROM \"HistoryLogin\"")).toLong(), 2);
}

// The references live in the catalogue, apart from the tables, so a renamed column could leave one
// pointing at nothing.
TEST(Schema, ReferencesNameColumnsThatExist)
{
    TestDatabase db;
    const auto& refs = Catalogue::builtIn().references();
    // An empty list would let the loop pass without a check.
    ASSERT_FALSE(refs.isEmpty());
    for (const auto& r : refs) {
        const QStringList from = db.tableColumns(r.table);
        const QStringList to = db.tableColumns(r.referencedTable);
        // Stops at an unknown table, where the column checks below would fail one by one without
        // naming the real cause.
        ASSERT_FALSE(from.isEmpty()) << r.table.toStdString();
        ASSERT_FALSE(to.isEmpty()) << r.referencedTable.toStdString();
        for (const QString& c : r.columns)
            EXPECT_TRUE(from.contains(c)) << r.table.toStdString() << "." << c.toStdString();
        for (const QString& c : r.referencedColumns)
            EXPECT_TRUE(to.contains(c)) << r.referencedTable.toStdString() << "." << c.toStdString();
    }
}

namespace {

// The plan's lines of a statement, its parameters all Null.
QStringList planOf(TestDatabase& db, const QString& sql)
{
    // The last column of EXPLAIN QUERY PLAN is the readable detail, such as SEARCH or SCAN with a
    // table name; the others are node numbers.
    QStringList lines;
    const auto plan = db.select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql).rows;
    for (const auto& row : plan) lines << row.last().toString();
    return lines;
}

} // namespace

// Pins the query plan of the regular list, since a lost index would leave the rows right and
// merely make the list slow.
TEST(Schema, TheRegularListReadsEachLegsFirstWithdrawalAndChangeThroughAnIndex)
{
    TestDatabase db;
    const QStringList plan = planOf(db, Catalogue::builtIn().command(QStringLiteral("QueryReservationReg")).text);
    for (const QString& line : plan) {
        // TEMP B-TREE marks a sort or grouping done outside an index, so its absence means the
        // rows already come in the order asked for.
        EXPECT_FALSE(line.contains(QLatin1String("TEMP B-TREE"))) << line.toStdString();
        // Reading r from end to end is expected for a list; another table scanned in full would be
        // read again for each of its rows.
        EXPECT_FALSE(line.startsWith(QLatin1String("SCAN")) && !line.startsWith(QLatin1String("SCAN r")))
            << line.toStdString();
    }
    // The full line is compared, so renaming the index or the alias in the query requires a change
    // here too.
    EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH w USING INDEX RetraitsReg_ReservationNo (NoReservation=?)")))
        << plan.join('\n').toStdString();
    EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH g USING INDEX ModificationsReg_ReservationNo (NoReservationReg=?)")))
        << plan.join('\n').toStdString();
}

TEST(Schema, EveryColumnNamingAnAddressOrAUsersFileIsIndexed)
{
    // The purge asks of each address and file whether a row still names it: one
    // search each, not a read of the whole table, however large the table grows.
    TestDatabase db;
    QStringList checked;
    // Asks for the plan of a lookup on one column and requires SEARCH on each line. SCAN would
    // mean that no index begins with that column.
    auto searches = [&](const QString& table, const QString& column) {
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                .arg(db::quoteIdentifier(table), db::quoteIdentifier(column));
        for (const QString& line : planOf(db, sql))
            EXPECT_TRUE(line.startsWith(QLatin1String("SEARCH"))) << sql.toStdString() << ": " << line.toStdString();
        checked << table + '.' + column;
    };
    // The address columns come from the catalogue, so a new reference to Adresses is tested
    // without being added here. The user columns are listed by hand below.
    for (const data::Reference& ref : Catalogue::builtIn().references())
        if (ref.referencedTable == QLatin1String("Adresses")) searches(ref.table, ref.columns[0]);
    for (const char* table : {"ReservationsUsagersRéguliers", "ReservationsUsagersOccasionnels", "ModificationsReg"})
        searches(QString::fromUtf8(table), QStringLiteral("Matricule"));
    // Eleven references to Adresses and three Matricule columns. The count notices a reference
    // that disappears, which the loop alone would not, and it has to be raised when one is added.
    EXPECT_EQ(checked.size(), 14) << checked.join(' ').toStdString();
}

// Checks rows that the code refers to by a fixed value, where a missing one would break a rule
// without an SQL error.
TEST(Seed, HoldsTheRowsTheLogicNames)
{
    TestDatabase db;
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"Options\"")).toLong(), 1);
    // Compares the two dates inside SQLite, where true is 1. The last update has to lie before the
    // last generation.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT \"DateDerniereMAJ\" < \"DateDerniereGeneration\" FROM \"Options\"")).toLong(), 1);
    // The seed brings no operator; the first one is added when a database is created.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"Operateurs\"")).toLong(), 0);
    // Table, key column and the codes wanted, separated by spaces. The method works because none
    // of these codes contains a space.
    const struct { const char* table; const char* column; const char* codes; } codes[] = {
        {"CodesEtatDossier", "Code", "A F"},
        {"CodeFermeture", "CodeFermeture", "AUTRE"},
        {"Saisons", "Code", "X"},
        {"CodesAdmission", "CodeAdmission", "AD&E AS&E AP6 AP18 PA NA DA VIS TA AS AE AD AP AG"},
        {"CodesAccompagnements", "CodesAccompagnements", "T RP F&RP F O"},
        {"CodesDecision", "Code", "A B C D E F G"},
        {"CodesModiAdmission", "Code", "DA PA STA BUR COM DEM USA"},
        {"TypeAdresses", "Type", "P T D C A"},
        {"TypeTransport", "Code", "A R AS RS"},
        {"TypeAppareils", "Type", "F A"},
        {"TypeDeficiences", "Type", "M I P V A"},
        {"TypeMoyenTransport", "Type", "M T A"},
        {"NomsJours", "JourneeDeLaSemaine", "1 2 3 4 5 6 7"},
        {"Usagers", "Matricule", "ARRET VISIT"},
        {"ChampFiltre", "NoChampFiltre", "200 221 224 229 230 476 479"},
    };
    for (const auto& c : codes) {
        for (const QString& code : QString::fromUtf8(c.codes).split(QLatin1Char(' '))) {
            const QString sql = QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" = ?").arg(QLatin1String(c.table), QLatin1String(c.column));
            // Exactly one, so a duplicated code fails as well as a missing one. The code is bound
            // as a value, so AD&E needs no quoting.
            EXPECT_EQ(db.scalar(sql, {code}).toLong(), 1) << c.table << " " << code.toStdString();
        }
    }
    // Stops and visitors carry an admission type, so their legs are dispatched.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM \"Usagers\" WHERE \"TypeAdmission\" IS NULL")).toLong(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT min(\"CodeLogique\") FROM \"OpFiltre\"")).toLong(), 1);
}

// Follows the rows of ChampFiltre into the places that use them: the views, the list commands and
// the statistics reports.
TEST(Seed, FieldCatalogueServesEveryViewAndItsReports)
{
    TestDatabase db;
    for (const char* flag : {"IsUsagers", "IsAdmission", "IsDemenagement", "IsReservationReg", "IsModiReg",
                             "IsRetraitReg", "IsReservationOcc", "IsReservationDate", "IsStatistiques"})
        EXPECT_GE(db.scalar(QStringLiteral("SELECT count(*) FROM \"ChampFiltre\" WHERE \"%1\" = 1").arg(QLatin1String(flag))).toLong(), 5) << flag;
    // Row 229 carries the label, type and list columns of row 200.
    EXPECT_EQ(db.scalar(QStringLiteral(
        "SELECT count(*) FROM \"ChampFiltre\" a, \"ChampFiltre\" b WHERE a.\"NoChampFiltre\" = 229 AND b.\"NoChampFiltre\" = 200 "
        "AND a.\"NomChampFiltre\" = b.\"NomChampFiltre\" AND a.\"TypeChampFiltre\" = b.\"TypeChampFiltre\" "
        "AND a.\"InfoTypeChampFiltre\" = b.\"InfoTypeChampFiltre\" AND a.\"InfoCodeList\" = b.\"InfoCodeList\" "
        "AND a.\"InfoChampList\" = b.\"InfoChampList\" AND a.\"IsStatistiques\" = 1 AND a.\"ChampJointComplet\" = 1")).toLong(), 1);
    // Every list field names a command of the catalogue whose columns hold its code and label.
    const Catalogue& cat = Catalogue::builtIn();
    for (const auto& r : db.select(QStringLiteral(
             "SELECT \"NoChampFiltre\", \"InfoTypeChampFiltre\", \"InfoCodeList\", \"InfoChampList\" FROM \"ChampFiltre\" WHERE \"TypeChampFiltre\" = 'List'")).rows) {
        // For a field of type List, InfoTypeChampFiltre holds the name of a catalogue command. The
        // assertion comes before d is used.
        const data::CommandDef* d = cat.find(r[1].toString());
        ASSERT_NE(d, nullptr) << r[0].toInt();
        // Run for its column names; the rows themselves do not matter, so a list that is still
        // empty passes.
        const QStringList cols = db.select(d->text).columns;
        EXPECT_TRUE(cols.contains(r[2].toString()) && cols.contains(r[3].toString())) << r[0].toInt();
    }
    // The trip-made fields bring their code table into a statistics query as
    // the print window writes it: expression, then the join on the key.
    for (const auto& r : db.select(QStringLiteral(
             "SELECT \"NoChampFiltre\", IFNULL(NULLIF(\"ChampRapport\", ''), \"CodeChampFiltre\"), \"TableChampRapport\", "
             "\"InfoCodeList\", \"ChampJointListe\", \"ChampJointComplet\" FROM \"ChampFiltre\" WHERE \"IsStatistiques\" = 1")).rows) {
        // Stays empty when the field needs no code table. Appareils is left out as well, because
        // the statement below already joins it and a second join would make its columns ambiguous.
        QString join;
        if (!r[4].toString().isEmpty() && r[2].toString() != QLatin1String("Appareils")) {
            // With ChampJointComplet set, the key is used as written; otherwise it is a bare
            // column and gets TransportsEffectués in front. A key K to table T with code C gives
            // LEFT JOIN T ON TransportsEffectués.K = T.C.
            const QString base = r[5].toInt() ? r[4].toString() : QStringLiteral("TransportsEffectués.") + r[4].toString();
            join = QStringLiteral(" LEFT JOIN %1 ON %2 = %1.%3").arg(r[2].toString(), base, r[3].toString());
        }
        // The expression is ChampRapport, or CodeChampFiltre when the former is Null or empty.
        const QString sql = QStringLiteral("SELECT %1 FROM TransportsEffectués LEFT JOIN Appareils ON TransportsEffectués.Appareil = Appareils.CodesAppareils%2")
                                .arg(r[1].toString(), join);
        // Preparing is enough to find an unknown table or column, and an empty text means that the
        // statement compiled. Each field is checked even after one has failed.
        EXPECT_EQ(db.prepareError(sql).toStdString(), "") << r[0].toInt() << ": " << sql.toStdString();
    }
}

// The kind of trip is worked out twice, by an expression stored in the catalogue and by the view's
// own query, and the two must agree.
TEST(Seed, ReportsPrintTheTripKindAsTheTripsViewShowsIt)
{
    TestDatabase db;
    // A positive number, zero and Null are the three cases that could be treated differently.
    for (const QVariant& no : {QVariant(4), QVariant(0), QVariant()})
        db.insert(QStringLiteral("TransportsEffectués"), {{QStringLiteral("DateTransport"), QStringLiteral("2002-12-09")},
                                                         {QStringLiteral("NoReservationReg"), no}});
    // Row 405 holds an SQL expression, which is placed as it stands in the SELECT below.
    const QString printed = db.scalar(QStringLiteral("SELECT \"ChampRapport\" FROM \"ChampFiltre\" WHERE \"NoChampFiltre\" = 405")).toText();
    const auto report = db.select(QStringLiteral("SELECT %1 FROM TransportsEffectués ORDER BY Notransport").arg(printed));
    const auto view = db.query(QStringLiteral("QueryTranspEff"), {{QStringLiteral("TmpDateTransport"), QStringLiteral("2002-12-09")}});
    ASSERT_EQ(view.count(), 3);
    // Compared by position, so the view has to list the trips of the day in the order of their
    // numbers, as the report does.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(report.rows.at(r).at(0), view.at(r, QStringLiteral("TypeUsager"))) << r;
}

// Each catalogue field, written into a clause as the search bar and the filter
// dialog write it, is a criterion that the rows of its view can be filtered on.
TEST(Seed, CatalogueCodesMakeClausesTheirViewsRead)
{
    TestDatabase db;
    // Pairs each flag of ChampFiltre with the command whose rows its fields are meant to filter.
    const struct { const char* flag; const char* command; } views[] = {
        {"IsUsagers", "QueryUsagersPlus"}, {"IsAdmission", "QueryModiAdmission"}, {"IsDemenagement", "QueryDemenagements"},
        {"IsReservationReg", "QueryReservationReg"}, {"IsModiReg", "QueryModiReg"}, {"IsRetraitReg", "QueryRetraitsReg"},
        {"IsReservationOcc", "QueryReservationOcc"}, {"IsReservationDate", "QueryReservationDate"},
        {"IsStatistiques", "QueryTranspEff"}};
    // One condition for each field type, to be put after the field's code. The List form names the
    // field a second time through %1, since a row without a value also counts as different.
    const QHash<QString, QString> forms = {
        {"Text", " = 'a'"}, {"Int", " = 1"}, {"List", " <> '1' Or %1 Is Null"}, {"Date", " >= #05-01-2003#"},
        {"Time", " >= #12/30/1899 08:30#"}, {"Mask", " = '(514) 555-1234'"}, {"Check", " = True"}};
    for (const auto& v : views) {
        const data::CommandDef* d = Catalogue::builtIn().find(QLatin1String(v.command));
        ASSERT_NE(d, nullptr) << v.command;
        const QStringList cols = db.select(d->text, QVariantMap{}).columns;
        // Gives the position of a field in the view, or -1 when it is not there. The first
        // argument is ignored, so a field counts as found by its own name.
        const auto column = [&](const QString&, const QString& f) { return int(cols.indexOf(f)); };
        for (const auto& r : db.select(QStringLiteral("SELECT \"NoChampFiltre\", \"CodeChampFiltre\", \"TypeChampFiltre\" "
                                                      "FROM \"ChampFiltre\" WHERE \"%1\" = 1").arg(QLatin1String(v.flag))).rows) {
            const QString code = r[1].toString();
            // For an Int field F this gives ( F = 1 ), and for a List field ( F <> '1' Or F Is
            // Null ).
            const QString clause = QStringLiteral("( ") + code + forms.value(r[2].toString()).arg(code) + QStringLiteral(" )");
            try {
                // Parsing checks the syntax and binding looks up the columns. The object is
                // dropped at once, since getting it built without a CriterionError is the whole
                // test.
                db::BoundCriterion(db::Criterion::parse(clause), column);
            } catch (const db::CriterionError& e) {
                // Records the failure and goes on, so one run reports each faulty field with its
                // view and clause.
                ADD_FAILURE() << v.command << " " << r[0].toInt() << ": " << clause.toStdString() << ": " << e.what();
            }
        }
    }
}
