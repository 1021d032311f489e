// The criterion language: each form the windows write, evaluated on a
// recordset's rows and compiled to SQL; both must select the same rows.

#include "DbTestSupport.h"

#include "platform/db/Criterion.h"

using namespace db;

namespace {

// Holds one table of five rows and two ways to run a criterion on it: filtered evaluates it on the
// recordset's rows, selected compiles it to SQL. Both return the ids as text, so their lists can
// be compared directly.
class CriterionTest : public dbtest::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since exec below works on the connection it prepares.
        DbTest::SetUp();
        exec(R"(CREATE TABLE "T" ("Id" INTEGER PRIMARY KEY, "Nom" TEXT(30) COLLATE NOCASE, "Route" TEXT(2) COLLATE NOCASE,
                "D" DATE, "H" TIME, "N" INTEGER, "Montant" CURRENCY, "Ok" BOOLEAN, "AideChauffeur?" BOOLEAN,
                "#Accompagnteurs" INTEGER))");
        // The rows cover the awkward values: Route is NULL in row 2 but empty in row 5, École and
        // ecole differ by accent as well as case, and most other columns have a NULL somewhere.
        // Two column names contain ? and #, which the criterion language also uses for wildcards
        // and dates.
        exec(R"(INSERT INTO "T" VALUES
                (1, 'Tremblay', '07', '2003-01-05', '08:30:00', 12, 10.5, 1, 1, 2),
                (2, 'O''Neil', NULL, '2003-05-01', '19:00:00', 3, NULL, 0, 0, NULL),
                (3, 'École', '02', '2002-03-01', '06:00:00', NULL, 2.25, 1, NULL, 0),
                (4, 'ecole', '07', NULL, NULL, 15, 0, NULL, 1, 1),
                (5, 'Zoé', '', '2003-01-05', '12:00:00', -3, 5, 0, 0, 3))");
        rs = table(QStringLiteral("T"), LockType::ReadOnly);
    }

    QStringList filtered(const QString& criterion) { return filtered(*rs, criterion); }

    // Each call replaces the filter left by the one before. The ids come in the recordset's own
    // order, so the expected lists rely on the rows being read in the order of Id.
    static QStringList filtered(Recordset& r, const QString& criterion)
    {
        r.setFilter(criterion);
        QStringList ids;
        for (const auto& row : r.getRows({QStringLiteral("Id")})) ids << row[0].toText();
        return ids;
    }

    // The condition goes after WHERE as it is, so even an empty criterion must compile to
    // something valid there. Its values are passed apart from the text, and the ORDER BY makes the
    // list comparable with the expected one.
    QStringList selected(const QString& criterion, const QString& table = QStringLiteral("T"))
    {
        const Criterion::Sql sql = Criterion::parse(criterion).toSql();
        return column(QStringLiteral("SELECT \"Id\" FROM %1 WHERE ").arg(quoteIdentifier(table)) + sql.condition
                          + QStringLiteral(" ORDER BY \"Id\""),
                      sql.values);
    }

    std::unique_ptr<Recordset> rs;
};

// The ids are written in ascending order with one blank between them; an empty text means that no
// row is selected.
struct Case {
    const char* criterion;
    const char* ids;
};

// A comparison with a NULL field is neither true nor false, and Not does not change that: Not
// (Route = '07') gives 3 and 5, without row 2. Comparing with the word Null is different from SQL,
// since Route = Null works as Is Null. In Route = '07' Or Route = '02' And N > 100, the And is
// taken first; row 3 has no N, so 1 and 4 remain. 5 January 2003 is a Sunday, hence weekday 1 for
// rows 1 and 5.
const Case kCases[] = {
    {"Nom = 'tremblay'", "1"},                                   // case ignored
    {"Nom = 'ÉCOLE'", "3"},                                      // accents count for equality
    {"Nom = 'école'", "3"},                                      // the case of accented letters does not
    {"Nom >= 'zoÉ'", "5"},
    {"Nom = 'O''Neil'", "2"},                                    // doubled apostrophe
    {"( Nom < 'F' )", "3 4"},                                    // École sorts with E
    {"Route = '07' Or Route = '02' And N > 100", "1 4"},         // And binds tighter than Or
    {"(Route = '07' Or Route = '02') And N > 12", "4"},
    {"Route = '07' ", "1 4"},                                    // trailing blank
    {"Nom = 'Tremblay' and N = 12", "1"},                        // lower-case keyword
    {"Route = Null", "2"},
    {"Route Is Null", "2"},
    {"Route <> Null", "1 3 4 5"},
    {"Route Is Not Null", "1 3 4 5"},
    {"Route <> '07'", "3 5"},                                     // an empty value is neither true nor false
    {"(Route=Null)And (Ok=false)", "2"},                         // no blank before And
    {"Not (Route = '07')", "3 5"},
    {"D = #05-01-2003#", "1 5"},                                 // day first: 5 January
    {"D >= #05-01-2003#", "1 2 5"},
    {"D = #05-01-03#", "1 5"},                                   // two-digit year
    {"D = #01/05/2003#", "1 5"},                                 // slashes: month first
    {"H >= #12/30/1899 08:30#", "1 2 5"},                        // a time literal
    {"H = #08:30#", "1"},
    {"(H >= 6:00) And (H <= 8:30)", "1 3"},                      // bare times
    {"N >= 12", "1 4"},
    {"N = -3", "5"},
    {"N =  12", "1"},                                            // a key written with the blank of its sign
    {"Montant > 2.5", "1 5"},
    {"Ok = true", "1 3"},
    {"Ok = False", "2 5"},
    {"AideChauffeur? = true", "1 4"},
    {"[#Accompagnteurs] >= 2", "1 5"},
    {"T.Nom Like 'Trem*'", "1"},                                 // table-qualified, * wildcard
    {"Nom Like '*cole'", "3 4"},
    {"Nom Like 'e?ole'", "4"},                                   // ? one character, accent counts
    {"Nom Like 'É?OLE'", "3"},
    {"Nom Not Like '*e*'", "5"},
    {"Format(T.D, 'w') = 1", "1 5"},                             // weekday, 1 = Sunday
    {"( Route <> '07' Or Route Is Null )", "2 3 5"},               // the filter dialog's "<>" form
    {"( Ok = True Or Ok Is Null )", "1 3 4"},
    {"( N >= 12 ) And ( Ok = True ) Or ( Route = '02' ) And ( ( Nom Like 'É*' ) )", "1 3"},
    {"( [AideChauffeur?] = True )", "1 4"},
    {"Format(T.D,'w') = '1'", "1 5"},                            // a weekday from a value list: a quoted code
    {"Format(T.D,'w') <> '1'", "2 3"},
    {"Format(T.D,'w') = 'x'", ""},
    {"D Like #05-01-2003#", "1 5"},                              // Like with the dialog's date and time forms
    {"H Like #12/30/1899 08:30#", "1"},
    {"N Like '1*'", "1 4"},
    {"", "1 2 3 4 5"},
};

TEST_F(CriterionTest, FormsSelectTheSameRowsInMemoryAndInSql)
{
    for (const Case& c : kCases) {
        const QString text = QString::fromUtf8(c.criterion);
        // Without SkipEmptyParts an empty text would split into one empty item and never equal the
        // empty list of a criterion that selects nothing.
        const QStringList want = QString::fromLatin1(c.ids).split(u' ', Qt::SkipEmptyParts);
        EXPECT_EQ(filtered(text), want) << c.criterion;
        EXPECT_EQ(selected(text), want) << c.criterion << " (SQL)";
    }
}

// Only * and ? are wildcards: a %, _ or backslash the operator types matches itself,
// in a literal pattern and in one read from a field.
TEST_F(CriterionTest, PercentAndUnderscoreTypedInALikeMatchThemselves)
{
    // Motif holds a pattern for each row, to be matched with that row's own Nom. Passed to SQL
    // unchanged, the % of row 4 would match its whole name; as a plain character it does not, and
    // only rows 3 and 5 match.
    exec(R"(CREATE TABLE "W" ("Id" INTEGER PRIMARY KEY, "Nom" TEXT(30) COLLATE NOCASE, "Motif" TEXT(30)))");
    exec(R"(INSERT INTO "W" VALUES (1, 'Tremblay', 'G_gnon'), (2, 'Gagnon', '*%*'), (3, 'G_gnon', 'G?gnon'),
            (4, 'Taux 100%', '%'), (5, 'C:\dossier', '*\*'))");
    auto r = table(QStringLiteral("W"), LockType::ReadOnly);
    // The doubled backslash is C++ spelling for a single one, so that criterion looks for a name
    // containing one backslash.
    const Case cases[] = {
        {"Nom Like '%'", ""},
        {"Nom Like '*%*'", "4"},
        {"Nom Like 'G_gnon'", "3"},
        {"Nom Like 'g_GNON'", "3"},              // case still ignored
        {"Nom Like 'G?gnon'", "2 3"},
        {"Nom Like '*\\*'", "5"},
        {"Nom Like '*_*'", "3"},
        {"Nom Not Like '*%*'", "1 2 3 5"},
        {"Nom Like Motif", "3 5"},               // Gagnon is not like *%*
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.criterion);
        const QStringList want = QString::fromLatin1(c.ids).split(u' ', Qt::SkipEmptyParts);
        EXPECT_EQ(filtered(*r, text), want) << c.criterion;
        EXPECT_EQ(selected(text, QStringLiteral("W")), want) << c.criterion << " (SQL)";
    }
}

// A date is stored with or without its time part ("2003-01-05", "2003-01-05 00:00:00"):
// both are the same moment, and a date literal without a time is midnight of its day.
TEST_F(CriterionTest, ADateSelectsTheSameRowsWhateverTimePartItIsStoredWith)
{
    // The dates are stored as text, and as text 2003-01-05 sorts before 2003-01-05 00:00:00. A
    // plain text comparison would thus separate rows 2 and 3, and rows 5 and 6, which must be
    // selected together.
    exec(R"(CREATE TABLE "R" ("Id" INTEGER PRIMARY KEY, "DT" DATE))");
    exec(R"(CREATE INDEX "R_DT" ON "R" ("DT"))");
    exec(R"(INSERT INTO "R" VALUES (1, '2003-01-04'), (2, '2003-01-05'), (3, '2003-01-05 00:00:00'),
            (4, '2003-01-05 10:00:00'), (5, '2003-01-06'), (6, '2003-01-06 00:00:00'), (7, NULL))");
    auto r = table(QStringLiteral("R"), LockType::ReadOnly);
    // DT > #05-01-2003# must leave out row 3, although its text is longer than the bare date, and
    // keep row 4 at 10:00. The upper bound #06-01-2003# must take in both forms of that midnight,
    // rows 5 and 6. Row 7 is NULL and appears in no list, not even under Not.
    const Case cases[] = {
        {"DT = #05-01-2003#", "2 3"},
        {"DT <> #05-01-2003#", "1 4 5 6"},
        {"Not (DT = #05-01-2003#)", "1 4 5 6"},
        {"DT < #05-01-2003#", "1"},
        {"DT <= #05-01-2003#", "1 2 3"},
        {"DT > #05-01-2003#", "4 5 6"},
        {"DT >= #05-01-2003#", "2 3 4 5 6"},
        {"DT >= #05-01-2003# And DT <= #06-01-2003#", "2 3 4 5 6"},
        {"#05-01-2003# >= DT", "1 2 3"},                          // the literal first
        {"#05-01-2003# < DT", "4 5 6"},
        {"DT = #05-01-2003 00:00#", "2 3"},                       // an explicit midnight
        {"DT = #05-01-2003 10:00#", "4"},
        {"DT < #05-01-2003 10:00#", "1 2 3"},
        {"DT >= #05-01-2003 10:00#", "4 5 6"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.criterion);
        const QStringList want = QString::fromLatin1(c.ids).split(u' ', Qt::SkipEmptyParts);
        EXPECT_EQ(filtered(*r, text), want) << c.criterion;
        EXPECT_EQ(selected(text, QStringLiteral("R")), want) << c.criterion << " (SQL)";
    }

    // A range on a date column still searches its index.
    const Criterion::Sql range = Criterion::parse(QStringLiteral("DT >= #05-01-2003# And DT <= #06-01-2003#")).toSql();
    QString plan;
    // EXPLAIN QUERY PLAN does not run the SELECT; it returns rows whose detail column tells how
    // the table is read. They are joined into one text so that the index name can be looked for.
    for (auto q = conn.query(QStringLiteral("EXPLAIN QUERY PLAN SELECT \"Id\" FROM \"R\" WHERE ") + range.condition, range.values);
         !q->eof(); q->moveNext())
        plan += q->value(QStringLiteral("detail")).toText() + u' ';
    EXPECT_TRUE(plan.contains(QStringLiteral("INDEX R_DT"))) << plan.toStdString();
}

TEST_F(CriterionTest, MalformedTextIsAnErrorWithItsPosition)
{
    // Positions count from 1 and point to the start of the item at fault: in N = 1,5 that is the
    // number at 5, not the comma at 6. Where something is missing at the end, the position is one
    // past the last character: Nom = 'a' Or has 12 characters and gives 13.
    const struct {
        const char* criterion;
        int position;
    } bad[] = {
        {"Nom = 'abc", 7},         // unterminated text
        {"Nom = ", 7},             // value missing
        {"(Nom = 'a'", 11},        // ) missing
        {"Nom == 'a'", 6},
        {"Nom 'a'", 5},            // operator missing
        {"D = #31-02-2003#", 5},   // no such date
        {"N = 1,5", 5},            // decimal comma
        {"Nom = 'a' Or", 13},
        {"Nom = 'a' Xor N = 1", 11},
        {"Format(D, 'dddd') = 'x'", 11},
        {"Nom = \"a\"", 7},
    };
    for (const auto& b : bad) {
        try {
            Criterion::parse(QString::fromUtf8(b.criterion));
            ADD_FAILURE() << "accepted: " << b.criterion;
        } catch (const CriterionError& e) {
            EXPECT_EQ(e.position(), b.position) << b.criterion << ": " << e.what();
        }
        // The recordset reports it as a bad argument and keeps its rows.
        EXPECT_EQ(errorOf([&] { rs->setFilter(QString::fromUtf8(b.criterion)); }), errc::BadArgument) << b.criterion;
        // A refused filter leaves none in place, so each round starts again from the five
        // unfiltered rows.
        EXPECT_FALSE(rs->isFiltered());
        EXPECT_EQ(rs->recordCount(), 5);
    }
    // This text is well formed; the fault shows only when the name is looked up among the
    // recordset's fields, hence a different error number.
    EXPECT_EQ(errorOf([&] { rs->setFilter(QStringLiteral("Inconnu = 1")); }), errc::NoSuchItem);
}

TEST_F(CriterionTest, QuotedTextCannotChangeTheCriterion)
{
    EXPECT_EQ(quoteCriterionText(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    EXPECT_EQ(filtered(QStringLiteral("Nom = ") + quoteCriterionText(QStringLiteral("O'Neil"))), QStringList{"2"});
    // With its apostrophes doubled, the whole input stays one text, which no Nom equals.
    // Undoubled, the text would end after x and the rest would be read as a second condition
    // joined by Or.
    const QString attack = QStringLiteral("Nom = ") + quoteCriterionText(QStringLiteral("x' Or 'a' = 'a"));
    EXPECT_TRUE(filtered(attack).isEmpty());
    EXPECT_TRUE(selected(attack).isEmpty());
}

TEST_F(CriterionTest, SqlCarriesValuesAsBoundParameters)
{
    // The function given to toSql decides how a field is written in the condition. This one
    // ignores its first argument and puts "T" before each field name.
    const Criterion::Sql sql = Criterion::parse(QStringLiteral("Nom = 'x''; DROP TABLE T; --' Or D = #05-01-2003#")).toSql(
        [](const QString&, const QString& f) { return QStringLiteral("\"T\".\"%1\"").arg(f); });
    EXPECT_FALSE(sql.condition.contains(QStringLiteral("DROP")));
    // Values are listed in the order they appear in the criterion, the text and then the date. The
    // doubled apostrophe is already back to a single one, since a bound value needs no quoting.
    ASSERT_EQ(sql.values.size(), 2);
    EXPECT_EQ(sql.values[0].toText(), QStringLiteral("x'; DROP TABLE T; --"));
    EXPECT_EQ(sql.values[1].toDate(), QDate(2003, 1, 5));
    EXPECT_TRUE(sql.condition.contains(QStringLiteral("\"T\".\"Nom\"")));
}

// Two-digit years 00 to 29 belong to the 2000s and 30 to 99 to the 1900s, so 29 gives 2029 and 30
// gives 1930. A year of four digits is taken as written.
TEST(CriterionValues, TwoDigitYearsFollowTheOneWindow)
{
    const struct {
        const char* literal;
        int year;
    } cases[] = {{"#01-01-00#", 2000}, {"#01-01-29#", 2029}, {"#01-01-30#", 1930}, {"#01-01-99#", 1999}, {"#01-01-2030#", 2030}};
    for (const auto& c : cases) {
        const Criterion parsed = Criterion::parse(QStringLiteral("D = ") + QString::fromLatin1(c.literal));
        // The root is the comparison itself, with the field as its first child and the literal as
        // its second.
        EXPECT_EQ(parsed.root()->children[1]->literal.toDate().year(), c.year) << c.literal;
    }
}

TEST(CriterionValues, EvaluatesOnValuesWithoutARecordset)
{
    const Criterion c = Criterion::parse(QStringLiteral("(Matricule = '00012') Or (DateTransport >= #05-01-2003#)"));
    // Builds the lookup that matches calls for each field: Matricule gets the text and any other
    // name gets the date. The captures are copies because the inner function is used after row has
    // returned.
    auto row = [](const char* matricule, QDate d) {
        return [=](const QString&, const QString& f) -> Value {
            return f == u"Matricule" ? Value(matricule) : Value(d);
        };
    };
    // The first row passes by its number alone and the second by its date alone, exactly on the
    // bound. The third is one day too early and, as 1 is not the text 00012, fails both.
    EXPECT_TRUE(c.matches(row("00012", QDate(2000, 1, 1))));
    EXPECT_TRUE(c.matches(row("1", QDate(2003, 1, 5))));
    EXPECT_FALSE(c.matches(row("1", QDate(2003, 1, 4))));
}

} // namespace
