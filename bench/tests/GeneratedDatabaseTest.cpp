// The generated database holds only what the program's own writes would store, and the
// spread of a real service, so that the benchmarks measure the program on its own data.

#include "support/BenchDatabase.h"
#include "support/TestSupport.h"

#include "data/Catalogue.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace {

// One small database is generated for the whole suite, and each test opens its own connection to
// it. The tests only read, so they may run in any order or alone.
struct GeneratedDatabase : ::testing::Test {
    static void SetUpTestSuite()
    {
        folder = new testsupport::TempDir;
        path = folder->file(QStringLiteral("generated.db"));
        bench::generateDatabase(path, bench::DatabaseSize::small());
    }
    // By now the fixture of the last test has been destroyed, and its connection with it, so no
    // connection of the suite is left when the folder object goes.
    static void TearDownTestSuite() { delete folder; }
    void SetUp() override
    {
        conn.setDataSource(path);
        conn.open();
    }
    // Takes the first column of the first row without testing for the end of the rows, so `sql`
    // must yield a row; an aggregate such as count(*) without GROUP BY does so even on an empty
    // table.
    qint64 count(const QString& sql)
    {
        auto rs = conn.query(sql);
        return rs->value(0).toLong();
    }
    static inline testsupport::TempDir* folder = nullptr;
    static inline QString path;
    db::Connection conn;
};

QString q(const QString& name) { return db::quoteIdentifier(name); }

// SQLite does not enforce a declared text length, so nothing but this test would notice a value
// that is too long. The offending columns are gathered first and reported together, so that one
// run lists them all.
TEST_F(GeneratedDatabase, EveryTextFitsItsColumn)
{
    QStringList tooLong;
    auto tables = conn.query(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    for (; !tables->eof(); tables->moveNext()) {
        const db::TableInfo& t = conn.tableInfo(tables->value(0).toText());
        for (const db::ColumnInfo& c : t.columns) {
            // A column without a positive length has no limit to compare with.
            if (c.maxLength <= 0) continue;
            // length() counts the characters of a text, not its bytes, so an accented letter
            // counts as one. A NULL makes the comparison NULL, and the row is not counted.
            const qint64 n = count(QStringLiteral("SELECT count(*) FROM %1 WHERE length(%2) > %3")
                                       .arg(q(t.name), q(c.name)).arg(c.maxLength));
            if (n > 0) tooLong << QStringLiteral("%1.%2 (%3): %4 rows").arg(t.name, c.name, c.declaredType).arg(n);
        }
    }
    EXPECT_TRUE(tooLong.isEmpty()) << tooLong.join(u'\n').toStdString();
}

// Builds one query per reference of the catalogue and counts the rows whose code has no
// counterpart. For a reference of two columns, both must be filled before a row is checked, and
// both must match within the same referenced row; two halves found in different rows do not pass.
TEST_F(GeneratedDatabase, EveryCodeIsInItsCodeTable)
{
    QStringList dangling;
    for (const data::Reference& ref : data::Catalogue::builtIn().references()) {
        QStringList held, match;
        for (qsizetype i = 0; i < ref.columns.size(); ++i) {
            held << QStringLiteral("r.%1 IS NOT NULL AND r.%1 <> ''").arg(q(ref.columns[i]));
            match << QStringLiteral("c.%1 = r.%2").arg(q(ref.referencedColumns[i]), q(ref.columns[i]));
        }
        // Address numbers of 0 stand for no address, as the program writes them.
        const qint64 n = count(QStringLiteral("SELECT count(*) FROM %1 AS r WHERE %2 AND NOT (r.%3 = 0) "
                                              "AND NOT EXISTS (SELECT 1 FROM %4 AS c WHERE %5)")
                                   .arg(q(ref.table), held.join(QStringLiteral(" AND ")), q(ref.columns[0]),
                                        q(ref.referencedTable), match.join(QStringLiteral(" AND "))));
        if (n > 0)
            dangling << QStringLiteral("%1.%2 → %3: %4 rows").arg(ref.table, ref.columns.join(u','), ref.referencedTable).arg(n);
    }
    EXPECT_TRUE(dangling.isEmpty()) << dangling.join(u'\n').toStdString();
}

// What the reports and the statistics count is there to count.
TEST_F(GeneratedDatabase, HoldsTheSpreadOfARealService)
{
    struct Case { const char* what; const char* sql; };
    // Each statement gives one number that must be above 0. The moves statement gives 1 or 0 as a
    // truth value, so it passes only with rows on both sides of the date. The means of transport
    // are counted less one: two different values give 2 - 1 = 1 and pass, a single one gives 0 and
    // fails. count(DISTINCT) leaves NULL out.
    const Case cases[] = {
        {"admission changes over the years, received and decided",
         R"(SELECT count(DISTINCT strftime('%Y', "DateEntreeEnVigueur")) FROM "ModificationsAdmissions"
            WHERE "DateReception" IS NOT NULL AND "DateDécision" IS NOT NULL)"},
        {"user files with their reception date", R"(SELECT count(*) FROM "Usagers" WHERE "DateReception" IS NOT NULL)"},
        {"escorts", R"(SELECT count(*) FROM "Usagers" WHERE "Accompagnement" IS NOT NULL)"},
        {"devices", R"(SELECT count(*) FROM "Usagers" WHERE "Appareil" IS NOT NULL)"},
        {"disabilities", R"(SELECT count(*) FROM "Usagers" WHERE "Defiscience" IS NOT NULL)"},
        {"regular legs with a transfer", R"(SELECT count(*) FROM "ReservationsUsagersRéguliers" WHERE "Transfert" = 1 AND "NoAdresseTransfert" IS NOT NULL)"},
        {"trips made with a transfer", R"(SELECT count(*) FROM "TransportsEffectués" WHERE "Transfert" = 1)"},
        {"trips made with an escort", R"(SELECT count(*) FROM "TransportsEffectués" WHERE "NombreAcc" > 0 AND "TypeAcc" IS NOT NULL)"},
        {"trips made with a device", R"(SELECT count(*) FROM "TransportsEffectués" WHERE "Appareil" IS NOT NULL)"},
        {"trips made impossible", R"(SELECT count(*) FROM "TransportsEffectués" WHERE "CodeImpossibilite" IS NOT NULL)"},
        {"trips made of each means of transport", R"(SELECT count(DISTINCT "TypeTransport") - 1 FROM "TransportsEffectués")"},
        {"moves, past and coming", R"(SELECT (SELECT count(*) FROM "Demenagements" WHERE "DateEntreeVigueur" <= '2024-05-31') > 0
                                           AND (SELECT count(*) FROM "Demenagements" WHERE "DateEntreeVigueur" > '2024-05-31') > 0)"},
    };
    for (const Case& c : cases) EXPECT_GT(count(QString::fromUtf8(c.sql)), 0) << c.what;
}

// The reports tell the trips made of occasional reservations by their missing leg, and
// print an escort's line by its payment mode: both at the rates of a real service.
TEST_F(GeneratedDatabase, TripsMadeOfOccasionalReservationsAndEscortsWhoPay)
{
    // The counts are whole numbers, so they are converted before dividing: 150 trips out of 1,000
    // give 0.15, where an integer division would give 0. An empty table gives 0/0, which is not a
    // number, and both comparisons below then fail.
    const double occasional = double(count(R"(SELECT count(*) FROM "TransportsEffectués" WHERE "NoReservationReg" IS NULL)"))
                              / double(count(R"(SELECT count(*) FROM "TransportsEffectués")"));
    EXPECT_GT(occasional, 0.10);
    EXPECT_LT(occasional, 0.25);
    // strftime('%w') numbers the days from 0 for Sunday to 6 for Saturday.
    EXPECT_GT(count(R"(SELECT count(*) FROM "TransportsEffectués" WHERE "NoReservationReg" IS NULL
                          AND strftime('%w', "DateTransport") IN ('0', '6'))"), 0) << "at the weekend too";
    // IFNULL lets a missing mode and an empty one count alike as not paying.
    const double paying = double(count(R"(SELECT count(*) FROM "TransportsEffectués"
                                           WHERE "NombreAcc" > 0 AND IFNULL("ModePaieAcc", '') <> '')"))
                          / double(count(R"(SELECT count(*) FROM "TransportsEffectués" WHERE "NombreAcc" > 0)"));
    EXPECT_GT(paying, 0.5);
    EXPECT_LT(paying, 0.95) << "escorts the admission makes necessary ride free";
    // A trip that has a payment mode is counted as wrong as soon as one of three things holds: it
    // has no escort, it has no amount, or its mode is absent from the code table. The message
    // describes the rows that pass.
    EXPECT_EQ(count(R"(SELECT count(*) FROM "TransportsEffectués" t WHERE IFNULL(t."ModePaieAcc", '') <> ''
                         AND (t."NombreAcc" = 0 OR t."MontantAcc" IS NULL
                              OR NOT EXISTS (SELECT 1 FROM "ModesPaiement" m WHERE m."CodeModePaiement" = t."ModePaieAcc")))"),
              0) << "a payment mode of the code table, on a trip with an escort, with its amount";
    // This check asks for NULL itself: an empty text in the mode would be counted here, unlike in
    // the checks above.
    EXPECT_EQ(count(R"(SELECT count(*) FROM "TransportsEffectués" WHERE "TypeAcc" = 'O' AND "ModePaieAcc" IS NOT NULL)"), 0);
}

// The rows the generator drew before the trips made of occasional reservations and
// the escorts' payment came: the tables it fills, the trips made of regular legs
// without the escorts' payment, hashed in the order of their rows.
TEST_F(GeneratedDatabase, TheRowsDrawnBeforeStayTheSame)
{
    // The order of this list is part of the result, since the tables feed one digest one after the
    // other.
    const char* const drawn[] = {"Adresses", "AdressesUsagers", "Usagers", "ModificationsAdmissions", "Demenagements",
                                 "ReservationsUsagersRéguliers", "ModificationsReg", "RetraitsReg",
                                 "RépartitionRéguliers", "ReservationsUsagersOccasionnels", "AnnulationsOcc",
                                 "TransportsEffectués", "StatAnnulations", "StatsComplementaires"};
    // A single digest covers all the tables, so a mismatch tells that something changed but not in
    // which table.
    QCryptographicHash all(QCryptographicHash::Sha256);
    for (const char* name : drawn) {
        const db::TableInfo& t = conn.tableInfo(QString::fromUtf8(name));
        const bool trips = t.name == QStringLiteral("TransportsEffectués");
        QStringList columns;
        // quote() turns a value into an SQL literal, which keeps NULL apart from the text 'NULL'
        // and 1 apart from '1'. It is also needed for the joining: with || a single bare NULL
        // would make the whole row NULL.
        for (const db::ColumnInfo& c : t.columns)
            if (!trips || (c.name != QStringLiteral("ModePaieAcc") && c.name != QStringLiteral("MontantAcc")))
                columns << QStringLiteral("quote(%1)").arg(q(c.name));
        // Without ORDER BY, SQLite promises no order of rows, and the digest depends on it. For
        // the trips made, the condition keeps only those that have a regular leg, as the others
        // were added later.
        auto rows = conn.query(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY rowid")
                                   .arg(columns.join(QStringLiteral(" || '|' || ")), q(t.name),
                                        trips ? QStringLiteral("WHERE \"NoReservationReg\" IS NOT NULL") : QString()));
        for (; !rows->eof(); rows->moveNext()) all.addData(rows->value(0).toText().toUtf8() + '\n');
    }
    // The value holds for DatabaseSize::small() only. Another size, another draw order or a column
    // added to one of these tables changes it.
    EXPECT_EQ(all.result().toHex().toStdString(), "0fb31e9e8c6e0f6a017fe5c51345608bd27b97c36938fb5db00f6620e22fb6de");
}

} // namespace
