/*
 * Drives DorvikImport over DBF files written into a temporary folder and compares the rows that
 * reach the SQLite database with literal expectations. The full-folder test goes through the whole
 * sequence twice to show that a second run adds nothing; the others write a few tables, call
 * runStep with the names of the statements under test and read the result back. Statements named
 * in one call share one transaction. The establishment code is state kept in the import object: it
 * has to be read after its row is added and before the steps that store it, otherwise an empty
 * code is stored.
 */
#include "data/DorvikImport.h"
#include "data/NewDatabase.h"
#include "support/DbfWriter.h"
#include "support/DorvikFolder.h"
#include "support/TestDatabase.h"

#include <QDir>

using data::DorvikImport;
using testsupport::DorvikFolder;
using testsupport::TempDir;
using testsupport::TestDatabase;
using M = QVariantMap;

namespace {

// The import's steps in order, as the import window runs them (without the window).
void importAll(DorvikImport& run)
{
    // The establishment goes in first and its code is read back at once, since later rows carry
    // it: the full-folder test finds TAV on its 20 users.
    run.runStep({"AjoutÉtablissement"});
    run.readEtablissement();
    run.runStep({"AjoutOperateurs"});
    // Needs the Options row to exist already; with that table empty it throws DataError.
    run.copyOptions();
    // Each inner list goes to one runStep call and so to one transaction: if AjoutInvBureau
    // failed, the budget codes added just before it would be undone too, while the holidays of the
    // earlier call would stay.
    for (const QStringList& step : QList<QStringList>{
             {"AjoutJoursFériés"}, {"AjoutDeficiences"},
             {"AjoutCodesBudgetaires", "AjoutDonneesFinancieres", "AjoutInvBureau", "AjoutInvCommunication"},
             {"AjoutModesPaiement"}, {"AjoutMotifs"}, {"AjoutVehicules", "AjoutKiloVehicule", "AjoutEquipementsVehicule"},
             {"AjoutMunicipalités"}, {"AjoutRoutes"}, {"AjoutCoursesReg", "AjoutCoursesOcc", "AjoutCoursesModiReg", "AjoutCoursesStats"},
             {"AjoutAppareils"}, {"AjoutAdresses"}, {"AjoutCodesImpossibilité"}})
        run.runStep(step);
    run.runStep({"AjoutUsagers", "AjoutUsagersSansMatricule"});
    run.runStep({"AjoutNoTelephone", "AjoutAdresseUsagers", "AjoutDéménagements"});
    run.runStep({"AjoutModiAdmission", "AjoutModiAdmissionSansMatricule"});
    // Has to follow both the users and their admission changes, because it carries the user's
    // DateEntreeEnVigueur over to an imported change.
    run.runStep({"MAJDatesModiAdmission"});
    run.runStep({"AjoutRéguliers", "AjoutModiReg"});
    run.runStep({"AjoutRetraitsReg", "AjoutAnnulations", "AjoutAnnulationsOcc", "AjoutStatAnnulations"});
    run.runStep({"AjoutOccasionnels", "AjoutRépartitionReg", "AjoutStatsComplementaires", "AjoutStatistiques"});
    // Amounts are set once the reservations and trips exist. On a second run an amount entered by
    // hand has to survive, which the first test checks with 1.25 on trip 1.
    run.runStep({"MAJMontantReg", "MAJMontantOcc", "MAJMontantStats"});
}

// Row counts of the tables the import writes.
QMap<QString, qint64> counts(TestDatabase& db)
{
    // A map lets two snapshots be compared with ==, so a difference in a single table is enough to
    // fail the check on the second run.
    QMap<QString, qint64> out;
    for (const char* t : {"Etablissements", "Operateurs", "JoursFériés", "Defisciences", "CodesBudgetaires", "DonneesFinancieres",
                          "InvBureau", "InvCommunication", "ModesPaiement", "Motifs", "Vehicules", "KiloVehicule",
                          "EquipementsVehicule", "Municipalités", "Routes", "Courses", "Appareils", "Adresses",
                          "CodesImpossibilite", "Usagers", "NoTelephone", "AdressesUsagers", "Demenagements",
                          "ModificationsAdmissions", "ReservationsUsagersRéguliers", "ModificationsReg", "RetraitsReg",
                          "AnnulationsOcc", "StatAnnulations", "ReservationsUsagersOccasionnels", "RépartitionRéguliers",
                          "StatsComplementaires", "TransportsEffectués"}) {
        // The literals hold UTF-8 bytes; read as Latin-1, a name such as JoursFériés would be
        // garbled and match no table.
        const QString table = QString::fromUtf8(t);
        out[table] = db.scalar(QStringLiteral("SELECT count(*) FROM ") + db::quoteIdentifier(table)).toLong();
    }
    return out;
}

// GoogleTest builds a new fixture object for each test, so every test has its own database and
// folder objects and the tests can run in any order.
class Import : public ::testing::Test {
protected:
    // Runs before the test body, ahead of any import step. The tests below count on old codes
    // being translated, for instance admission 2 into AE and escort E into O.
    void SetUp() override { db.exec(testsupport::dorvikOldCodesSql()); }
    TestDatabase db;
    TempDir dir;
};

} // namespace

TEST_F(Import, AFullFolderImportsAndARunAgainAddsNothingNorRewritesWhatWasEnteredSince)
{
    // The three sizes come back as the growth checked below: 20 users, 40 regular reservations and
    // 200 trips.
    testsupport::writeFullFolder(dir.path(), {20, 40, 200});
    // Growth is measured against this snapshot because a new database already holds seeded rows,
    // such as the users ARRET and VISIT.
    const auto before = counts(db);
    {
        // The block destroys the first import object, so the second run starts from the folder and
        // the database alone, with nothing remembered in memory.
        DorvikImport run(db.data(), dir.path());
        importAll(run);
        EXPECT_EQ(run.etablissement(), QStringLiteral("TAV"));
        const auto ops = run.importedOperators();
        // Stops the test here on a wrong size, since ops[0] is read next.
        ASSERT_EQ(ops.size(), 2);
        EXPECT_EQ(ops[0].first, QStringLiteral("ABC"));
    }
    auto first = counts(db);
    EXPECT_EQ(first["Usagers"] - before["Usagers"], 20);
    EXPECT_EQ(first["ReservationsUsagersRéguliers"] - before["ReservationsUsagersRéguliers"], 40);
    EXPECT_EQ(first["TransportsEffectués"] - before["TransportsEffectués"], 200);
    EXPECT_EQ(first["RépartitionRéguliers"] - before["RépartitionRéguliers"], 40);
    EXPECT_EQ(first["AnnulationsOcc"] - before["AnnulationsOcc"], 1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"Usagers\" WHERE \"Etablissement\" = 'TAV'").toLong(), 20);
    EXPECT_EQ(db.scalar("SELECT \"JoursOuvrables\" FROM \"Etablissements\" WHERE \"CodeEtablissement\" = 'TAV'").toText(),
              QStringLiteral("NOOOOON"));

    // Entered in this program since: a fare changed, an amount and a future admission date set by hand.
    db.exec("UPDATE \"ModesPaiement\" SET \"Montant\" = 9 WHERE \"CodeModePaiement\" = 'CO'");
    db.exec("UPDATE \"TransportsEffectués\" SET \"Montant\" = 1.25 WHERE \"Notransport\" = 1");
    // The year 2099 is later than the other dates, so the max() read after the second run finds
    // this row again. If MAJDatesModiAdmission had overwritten the hand-set date, an earlier one
    // would come back.
    db.exec("UPDATE \"ModificationsAdmissions\" SET \"DateEntreeEnVigueur\" = '2099-01-01' WHERE \"NoModi\" = (SELECT min(\"NoModi\") FROM \"ModificationsAdmissions\")");
    {
        DorvikImport run(db.data(), dir.path());
        importAll(run);
        // The list covers operators added by this run; those found already present are left out of
        // it.
        EXPECT_TRUE(run.importedOperators().isEmpty());
    }
    EXPECT_EQ(counts(db), first) << "a second run inserts nothing, not even the occasional cancellations";
    EXPECT_EQ(db.scalar("SELECT \"Montant\" FROM \"TransportsEffectués\" WHERE \"Notransport\" = 1").toDouble(), 1.25);
    EXPECT_EQ(db.scalar("SELECT max(\"DateEntreeEnVigueur\") FROM \"ModificationsAdmissions\"").toText(), QStringLiteral("2099-01-01"));
}

// One operator has a password and one has none, which separates hashing a value from leaving it
// Null.
TEST_F(Import, OperatorsGetEveryRightAndAHashedPassword)
{
    DorvikFolder f(dir.path());
    f.write("DV_OPER", {M{{"OP_OPER", "ABC"}, {"OP_NOM", "Aline"}, {"OP_PASSE", "Secret"}}, M{{"OP_OPER", "NUL"}}});
    DorvikImport run(db.data(), dir.path());
    run.runStep({"AjoutOperateurs"});
    const QString hash = db.scalar("SELECT \"Password\" FROM \"Operateurs\" WHERE \"CodeOp\" = 'ABC'").toText();
    EXPECT_NE(hash, QStringLiteral("Secret"));
    // Verification ignores case: Secret was imported, yet sEcReT is accepted.
    EXPECT_TRUE(data::verifyPassword(hash, QStringLiteral("sEcReT")));
    // A missing password stays Null instead of becoming the hash of an empty text, so the two can
    // be told apart later.
    EXPECT_TRUE(db.scalar("SELECT \"Password\" FROM \"Operateurs\" WHERE \"CodeOp\" = 'NUL'").isNull());
    // Four rights of 1 add up to 4. A right left at 0 lowers the sum, and a Null one makes the
    // whole sum Null, so either fails the check.
    EXPECT_EQ(db.scalar("SELECT \"AccesUsagers\" + \"AccesImporter\" + \"AccesModifierOperateur\" + \"AccesMAJ\" "
                        "FROM \"Operateurs\" WHERE \"CodeOp\" = 'ABC'").toLong(), 4);
}

// Feeds the text fields of the old tables in well-formed, cut-off and blank shapes, and checks how
// each is split, converted or turned into Null.
TEST_F(Import, TimesRouteFieldsAndTypeCodes)
{
    DorvikFolder f(dir.path());
    f.write("DV_USAG", {M{{"US_MAT", "U1"}, {"US_NODOS", "D1"}, {"US_LIDTE", "2005-01-01"}}});
    f.write("DV_DADM", {M{{"DA_NO", "D1"}, {"DA_DATE", "2005-01-01"}, {"DA_DETYPE", "2"}, {"DA_DETACC", "E"}}});
    // The first three members are written to DV_REG as they stand; the other five are the values
    // expected in the imported row.
    struct Case { const char* notr; const char* rcs; const char* hrrep; QVariant route, course, emb, deb, heure; };
    // RE_RCS is cut by position: two characters of route, three of course, three of boarding and
    // three of alighting. 01A01001002 gives 01, A01, 1 and 2. A field cut short keeps what is
    // there, so 01A0100 gives boarding 0 and 03C gives course C, while an absent part is Null. A
    // time without digits is Null too, and 9:05 gains its leading zero.
    const Case cases[] = {
        {"1", "01A01001002", "08:15", "01", "A01", 1, 2, "08:15:00"},
        {"2", "01A01", "  :  ", "01", "A01", {}, {}, {}},
        {"3", "01A0100", "  :", "01", "A01", 0, {}, {}},
        {"4", "02B02007", "9:05", "02", "B02", 7, {}, "09:05:00"},
        {"5", "03C", "07:00", "03", "C", {}, {}, "07:00:00"},
        {" 0006xy", "", "", {}, {}, {}, {}, {}},
    };
    QList<QVariantMap> regs;
    // The first reservation alone has its own escort code F. The others leave it empty, so they
    // have to take the one of user U1.
    for (const Case& c : cases)
        regs << M{{"RE_NOTR", c.notr}, {"RE_MAT", "U1"}, {"RE_RCS", c.rcs}, {"RE_HRREP", c.hrrep}, {"RE_DETACC", c.notr[0] == '1' ? "F" : ""}};
    // Two rows that must be dropped: one without a number, one whose user is not in DV_USAG. They
    // bring the file to eight rows, of which six are expected.
    regs << M{{"RE_NOTR", ""}, {"RE_MAT", "U1"}} << M{{"RE_NOTR", "7"}, {"RE_MAT", "INCONNU"}};
    f.write("DV_REG", regs);
    // O becomes the indicator MT and N becomes MP. The blank departure time of the second row has
    // to end as Null, not as midnight.
    f.write("DV_RMOD", {M{{"RE_NOTR", "1"}, {"RE_TYMO", "O"}}, M{{"RE_NOTR", "2"}, {"RE_TYMO", "N"}, {"RE_HRDEP", "  :  "}}});
    f.write("DV_RRET", {M{{"RR_NOTR", "1"}, {"RR_DATED", "2006-01-01"}, {"RR_TYRE", "T"}}, M{{"RR_NOTR", "2"}, {"RR_DATED", "2006-01-01"}, {"RR_TYRE", "P"}}});
    // A cancellation goes into the same table as the withdrawals, with type RJ and its date as
    // DateDebut; 0003 is read as reservation 3.
    f.write("DV_RANN", {M{{"RA_NOTR", "0003"}, {"RA_DATE", "2006-02-02"}}});
    // Times here have no colon and may be short. 0730 is 07:30, 2415 wraps past midnight to 00:15,
    // and 5 counts as minutes, giving 00:05.
    f.write("DV_SCOM", {M{{"SC_DATE", "2006-01-01"}, {"SC_ROUTE", "01"}, {"SC_HEURE", "0730"}, {"SC_HDEB", "2415"}, {"SC_HFIN", "5"}}});

    DorvikImport run(db.data(), dir.path());
    // AjoutUsagers is not in this list, so the escort and admission codes inherited by the
    // reservations have to come from the folder's user and admission files.
    run.runStep({"AjoutRéguliers", "AjoutModiReg", "AjoutRetraitsReg", "AjoutAnnulations", "AjoutStatsComplementaires"});
    const auto rows = db.select("SELECT \"NoReservationReg\", \"Route\", \"Course\", \"Embarquement\", \"Debarquement\", \"HeureRepartition\", "
                                "\"TypeAcc\", \"TypeAdmission\" FROM \"ReservationsUsagersRéguliers\" ORDER BY 1");
    // An assertion rather than an expectation, because the loop below indexes six rows.
    ASSERT_EQ(rows.count(), 6) << "no number or an unknown user: not imported";
    for (int i = 0; i < 6; ++i) {
        const Case& c = cases[i];
        // Adds the RE_RCS text to a failure message, which otherwise would not tell which case
        // failed.
        SCOPED_TRACE(c.rcs);
        EXPECT_EQ(rows.rows[i][0].toLongLong(), i + 1) << "numbers by the value of their leading digits";
        EXPECT_EQ(rows.rows[i][1], c.route);
        EXPECT_EQ(rows.rows[i][2], c.course);
        EXPECT_EQ(rows.rows[i][3], c.emb);
        EXPECT_EQ(rows.rows[i][4], c.deb);
        EXPECT_EQ(rows.rows[i][5], c.heure);
    }
    EXPECT_EQ(rows.rows[0][6], QVariant("F")) << "its own escort code";
    EXPECT_EQ(rows.rows[1][6], QVariant("O")) << "the user's escort code (old E)";
    EXPECT_EQ(rows.rows[1][7], QVariant("AE")) << "the user's admission code (old 2)";
    EXPECT_EQ(db.select("SELECT \"Indicateur\", \"HeureDepart\", \"TypeAdmission\" FROM \"ModificationsReg\" ORDER BY \"NoReservationReg\"").rows,
              (QList<QVariantList>{{"MT", {}, {}}, {"MP", {}, {}}})) << "no fallback on the user's codes";
    // NoRetrait follows the order of insertion: the two withdrawals come first, then the
    // cancellation from the later statement.
    EXPECT_EQ(db.select("SELECT \"NoReservation\", \"TypeRetrait\", \"DateDebut\" FROM \"RetraitsReg\" ORDER BY \"NoRetrait\"").rows,
              (QList<QVariantList>{{1, "RT", "2006-01-01"}, {2, "RP", "2006-01-01"}, {3, "RJ", "2006-02-02"}}));
    EXPECT_EQ(db.select("SELECT \"TotalHeureService\", \"HeureDebut\", \"HeureFin\", \"Etablissement\" FROM \"StatsComplementaires\"").rows,
              (QList<QVariantList>{{"07:30:00", "00:15:00", "00:05:00", ""}})) << "no establishment read yet: an empty code";
}

// A user without a matricule takes the file number as matricule: D2 here. The test follows that
// user through admissions and through the correction of their dates.
TEST_F(Import, UsersWithoutMatriculeAndAdmissionChanges)
{
    DorvikFolder f(dir.path());
    f.write("DV_USAG", {M{{"US_MAT", "U1"}, {"US_NODOS", "D1"}, {"US_LIDTE", "2005-01-01"}, {"US_TELNO1", "(819)555-0101"}},
                        M{{"US_NODOS", "D2"}, {"US_LIDTE", "2004-01-01"}, {"US_NOM", "Sans"}}});
    // Admissions are tied to users by DA_NO and US_NODOS. D2 has two of them, the later one on the
    // date in US_LIDTE, and D9 belongs to no user, so it must leave no row.
    f.write("DV_DADM", {M{{"DA_NO", "D1"}, {"DA_DATE", "2005-01-01"}, {"DA_DEENV", "2005-02-01"}, {"DA_TYPE", "R"}, {"DA_DECIS", "A"},
                          {"DA_INCOM1", "a"}, {"DA_INCOM2", "b"}, {"DA_JUSTI1", "un"}, {"DA_JUSTI2", "deux"}, {"DA_JUSTI3", "trois"}},
                        M{{"DA_NO", "D2"}, {"DA_DATE", "2003-01-01"}, {"DA_DETYPE", "1"}},
                        M{{"DA_NO", "D2"}, {"DA_DATE", "2004-01-01"}, {"DA_DETYPE", "2"}, {"DA_DEENV", "2010-01-01"}},
                        M{{"DA_NO", "D9"}, {"DA_DATE", "2004-01-01"}}});
    db.insert("ModificationsAdmissions", {{"Matricule", "D2"}, {"DateEntreeEnVigueur", "2030-01-01"}});   // entered here
    DorvikImport run(db.data(), dir.path());
    run.runStep({"AjoutUsagers", "AjoutUsagersSansMatricule"});
    // The admission of 2004 wins for D2, so old code 2 gives AE. The filter on the two matricules
    // keeps seeded users out of the result, and the telephone number gains a space after its area
    // code.
    EXPECT_EQ(db.select("SELECT \"Matricule\", \"TypeAdmission\", \"NoTel1\" FROM \"Usagers\" WHERE \"Matricule\" IN ('D2', 'U1') ORDER BY 1").rows,
              (QList<QVariantList>{{"D2", "AE", {}}, {"U1", {}, "(819) 555-0101"}})) << "one row per user, his latest admission";
    run.runStep({"AjoutModiAdmission", "AjoutModiAdmissionSansMatricule"});
    // The row inserted by hand has no DateReception, so this condition leaves it out. For U1, R
    // becomes USA, and the two and three text parts are joined with single spaces.
    EXPECT_EQ(db.select("SELECT \"Matricule\", \"DateReception\", \"RaisonModification\", \"TypeDécision\", \"Autre\", \"Justification\" "
                        "FROM \"ModificationsAdmissions\" WHERE \"DateReception\" IS NOT NULL ORDER BY 1, 2").rows,
              (QList<QVariantList>{{"D2", "2003-01-01", {}, {}, {}, {}}, {"D2", "2004-01-01", {}, {}, {}, {}},
                                   {"U1", "2005-01-01", "USA", "A", "a b", "un deux trois"}}))
        << "no row without a matricule; joined texts with a missing part are missing";
    // Earlier than the 2010-01-01 that the imported change of D2 carries, so the next step has
    // something to bring back.
    db.exec("UPDATE \"Usagers\" SET \"DateEntreeEnVigueur\" = '2008-01-01' WHERE \"Matricule\" = 'D2'");
    run.runStep({"MAJDatesModiAdmission"});
    // In NoModi order: the hand-entered 2030 date is untouched, the 2003 change without a date
    // stays Null, and the 2004 change goes from 2010-01-01 to 2008-01-01.
    EXPECT_EQ(db.select("SELECT \"DateEntreeEnVigueur\" FROM \"ModificationsAdmissions\" WHERE \"Matricule\" = 'D2' ORDER BY \"NoModi\"").column("DateEntreeEnVigueur"),
              (QVariantList{"2030-01-01", {}, "2008-01-01"})) << "only the imported change is brought back";
}

// Collects the distinct route and course pairs found in regular reservations, occasional ones,
// changes and statistics, and checks the hours and the Affiche flag each pair receives.
TEST_F(Import, RunsFromFourSourcesWithHoursAndVisibility)
{
    DorvikFolder f(dir.path());
    // Three reservations share 01 and A01. Their hours become the earliest and latest time, 07:30
    // to 09:00, and the blank time is ignored.
    f.write("DV_REG", {M{{"RE_NOTR", "1"}, {"RE_RCS", "01A01001"}, {"RE_HRREP", "09:00"}},
                       M{{"RE_NOTR", "2"}, {"RE_RCS", "01A01"}, {"RE_HRREP", "07:30"}},
                       M{{"RE_NOTR", "3"}, {"RE_RCS", "01A01"}, {"RE_HRREP", "  :  "}}});
    // The 05:00 falls on a pair already supplied by the regular reservations and must not widen
    // its hours. The pair 02 and B01 is new but has no usable time, so its hours stay Null.
    f.write("DV_OCC", {M{{"OC_NOTR", "1"}, {"OC_RCS", "01A01"}, {"OC_HRREP", "05:00"}}, M{{"OC_NOTR", "2"}, {"OC_RCS", "02B01"}, {"OC_HRREP", "  :"}}});
    f.write("DV_RMOD", {M{{"RE_NOTR", "1"}, {"RE_RCS", "03C01"}, {"RE_HRREP", "10:00"}}});
    // Pairs found in the statistics alone are added with Affiche 0. The text 4 is too short to
    // hold a course, so it gives route 4 with an empty course.
    f.write("DV_STAT", {M{{"ST_NOTR", "1"}, {"ST_RCS", "01A01"}}, M{{"ST_NOTR", "2"}, {"ST_RCS", "04D01"}}, M{{"ST_NOTR", "3"}, {"ST_RCS", "4"}}});
    DorvikImport run(db.data(), dir.path());
    // Clears the table first so that the full result can be compared with the literal list.
    db.exec("DELETE FROM \"Courses\"");
    run.runStep({"AjoutCoursesReg", "AjoutCoursesOcc", "AjoutCoursesModiReg", "AjoutCoursesStats"});
    EXPECT_EQ(db.select("SELECT \"CodeRoute\", \"CodeCourse\", \"DescriptionCourse\", \"HeureDebut\", \"HeureFin\", \"Affiche\" FROM \"Courses\" ORDER BY 1, 2").rows,
              (QList<QVariantList>{{"01", "A01", "A01", "07:30:00", "09:00:00", 1}, {"02", "B01", "B01", {}, {}, 1},
                                   {"03", "C01", "C01", "10:00:00", "10:00:00", 1}, {"04", "D01", "D01", {}, {}, 0},
                                   {"4", "", "", {}, {}, 0}}));
}

// Runs the reference steps twice to show that keys with a missing or padded part are matched
// again, then checks how the settings are carried over.
TEST_F(Import, ReferenceTablesMissingValueKeysAndTheSettings)
{
    DorvikFolder f(dir.path());
    f.write("DV_MPAIE", {M{{"MP_CDMOD", "CO"}, {"MP_ARGENT", 3.5}}, M{{"MP_CDMOD", ""}, {"MP_DESC", "sans code"}}});
    // This row has no date. In SQL, Null = Null is not true, so a plain comparison would miss it
    // on the second pass and insert it again.
    f.write("DV_DFIN", {M{{"DF_CDBUD", "B1"}, {"DF_MONT", 10.0}}});
    // Two organisations and two vectors of days could pair into four rows. One is expected: ZZ
    // with the first vector.
    f.write("DV_ORG", {M{{"OR_ABREGE", "ZZ"}, {"OR_MPAIE", "O"}}, M{{"OR_ABREGE", "YYY"}}});
    f.write("DV_OUVR", {M{{"OU_VECJR", "OOOOOOO"}}, M{{"OU_VECJR", "NNNNNNN"}}});
    f.write("DV_GENER", {M{{"GE_DATE", "2010-01-02"}, {"GE_STAT", "2010-01-01"}, {"GE_MSTAT", "2009-01-01"}}});
    f.write("DV_RAPP", {M{{"RA_TDR", 75}}});
    // AAA sorts before ZZ, so reading the first establishment in code order would give the wrong
    // answer below.
    db.insert("Etablissements", {{"CodeEtablissement", "AAA"}});
    DorvikImport run(db.data(), dir.path());
    for (int i = 0; i < 2; ++i) {
        run.runStep({"AjoutModesPaiement", "AjoutDonneesFinancieres", "AjoutÉtablissement"});
        run.readEtablissement();
    }
    EXPECT_EQ(db.select("SELECT \"CodeModePaiement\", \"ModePaiement\", \"Montant\" FROM \"ModesPaiement\" WHERE \"CodeModePaiement\" = 'CO'").rows,
              (QList<QVariantList>{{"CO", "CO", 3.5}})) << "named by its code";
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"DonneesFinancieres\"").toLong(), 1) << "a missing date is matched too";
    EXPECT_EQ(db.select("SELECT \"CodeEtablissement\", \"JoursOuvrables\" FROM \"Etablissements\" ORDER BY 1").rows,
              (QList<QVariantList>{{"AAA", {}}, {"ZZ", "OOOOOOO"}})) << "one pairing; a short code is found again";
    EXPECT_EQ(run.etablissement(), QStringLiteral("ZZ")) << "the organisation's, not the first in code order";

    // OR_MPAIE O becomes ModePaiement 1. The 75 minutes are one hour of 60 and 15 more, stored as
    // the time 01:15:00.
    run.copyOptions();
    EXPECT_EQ(db.select("SELECT \"DateDerniereGeneration\", \"DateDerniereMAJ\", \"DateDerniereEpurationStat\", \"EcartRappel\", \"ModePaiement\" FROM \"Options\"").rows,
              (QList<QVariantList>{{"2010-01-02", "2010-01-01", "2009-01-01", "01:15:00", 1}}))
        << "a new database takes the earlier program's dates; 75 minutes is 01:15";
    // Days turned into trips made by this program since are never made again.
    db.exec("UPDATE \"Options\" SET \"DateDerniereMAJ\" = '2012-05-01', \"DateDerniereGeneration\" = '2012-05-02'");
    db.insert("TransportsEffectués", {{"DateTransport", "2012-05-01"}});
    run.copyOptions();
    // With later dates and a trip present, copying again keeps the dates of 2012 instead of
    // returning to those of 2010.
    EXPECT_EQ(db.select("SELECT \"DateDerniereGeneration\", \"DateDerniereMAJ\" FROM \"Options\"").rows,
              (QList<QVariantList>{{"2012-05-02", "2012-05-01"}}));
    db.exec("DELETE FROM \"Options\"");
    EXPECT_THROW(run.copyOptions(), data::DataError);
}

// Provokes a missing file, an ambiguous code and a missing memo file, and checks both the message
// and what the database holds afterwards.
TEST_F(Import, FailuresNameTheirCauseAndLeaveTheStepUnwritten)
{
    DorvikFolder f(dir.path());
    f.write("DV_USAG", {M{{"US_MAT", "U1"}, {"US_NODOS", "D1"}, {"US_LIDTE", "2005-01-01"}}});
    f.write("DV_DADM", {M{{"DA_NO", "D1"}, {"DA_DATE", "2005-01-01"}, {"DA_DETYPE", "1"}}});
    f.write("DV_MOTI", {M{{"MO_CDMOT", "TRA"}}});
    DorvikImport run(db.data(), dir.path());
    // Gives back the exception's text, or an empty string when the step succeeds, so success and
    // failure are checked in the same way.
    const auto failure = [&](const QStringList& step) {
        try {
            run.runStep(step);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    // AjoutMotifs has its file and comes first; AjoutAppareils then fails for want of DV_APPA.DBF.
    // The TRA row already inserted must vanish with it.
    EXPECT_TRUE(failure({"AjoutMotifs", "AjoutAppareils"}).contains(QStringLiteral("DV_APPA.DBF")));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"Motifs\" WHERE \"CodeMotif\" = 'TRA'").toLong(), 0) << "the step is one transaction";
    // The same object can run a step again after a failure, and this time the row stays.
    EXPECT_EQ(failure({"AjoutMotifs"}), QString());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"Motifs\" WHERE \"CodeMotif\" = 'TRA'").toLong(), 1);

    // PA now shares old code 1 with another admission code. Since U1 has type 1, the translation
    // has more than one answer, and the step must fail rather than choose one or insert the user
    // twice.
    db.exec("UPDATE \"CodesAdmission\" SET \"AncienCodeAdmission\" = '1' WHERE \"CodeAdmission\" = 'PA'");
    EXPECT_TRUE(failure({"AjoutUsagers"}).contains(QStringLiteral("plusieurs")));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"Usagers\" WHERE \"Matricule\" = 'U1'").toLong(), 0);

    // A table with memo fields whose memo file is missing fails its own statements only.
    QFile::remove(dir.file("DV_DADM.DBT"));
    // Created after the memo file is removed, so nothing read earlier by the first object can hide
    // its absence.
    DorvikImport again(db.data(), dir.path());
    try {
        again.runStep({"AjoutModiAdmission"});
        // Reached when no exception came; FAIL then ends the test, so a silent success cannot
        // pass.
        FAIL();
    } catch (const data::DataError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("DV_DADM.DBT"))) << e.message().toStdString();
    }
}

// Checks the path, the text encoding and the letter case of file names, then switches an existing
// import object to another folder.
TEST_F(Import, AFolderIsAValueAndFileNamesIgnoreCase)
{
    // A folder whose name would change a statement if it were put in one.
    const QString folder = dir.file(QStringLiteral("Dorvik'3]; DROP TABLE Usagers;--"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // In CP1252 an accented letter is a single byte, so École comes out right only if the import
    // decodes the file with that code page.
    DorvikFolder f(folder, "CP1252", 0x57);
    f.write("DV_MOTI", {M{{"MO_CDMOT", "ÉCO"}, {"MO_MOTIF", "École Sainte-Thérèse"}}}, QStringLiteral(".dbf"));
    // On a case-sensitive file system, a lookup by the exact upper-case name would miss this file.
    QFile::rename(folder + QStringLiteral("/DV_MOTI.dbf"), folder + QStringLiteral("/dv_moti.dbf"));
    DorvikImport run(db.data(), folder);
    run.runStep({"AjoutMotifs"});
    EXPECT_EQ(db.scalar("SELECT \"Motif\" FROM \"Motifs\" WHERE \"CodeMotif\" = 'ÉCO'").toText(), QStringLiteral("École Sainte-Thérèse"));
    // The table named in the folder's text must still be there after the import.
    EXPECT_GT(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'Usagers'").toLong(), 0);

    // Another folder in the same program: the new one is read.
    TempDir other;
    DorvikFolder(other.path()).write("DV_MOTI", {M{{"MO_CDMOT", "AUT"}}});
    // The same step name now has to read the new folder; a result kept from the first one would
    // not contain AUT.
    run.staging().setFolder(other.path());
    run.runStep({"AjoutMotifs"});
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"Motifs\" WHERE \"CodeMotif\" = 'AUT'").toLong(), 1);
}
