// The admission reports: the four statements of the annual report (A3 to A6)
// on a small fixture with known answers, and the print window's runs of A1 to A6.
#include "printing/FenImprimer.h"
#include "PreviewTexts.h"
#include "PrintSession.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "services/ListState.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <gtest/gtest.h>

using printing::FenImprimer;
using testsupport::Rows;

namespace {

// Each test fills a fresh database, then either runs a stored query through report() or drives the
// print window with clickNode() and previewTexts(). The expected figures are worked out by hand
// from the rows, so a row added to a shared fixture changes the answers of the tests that use it.
class AdmissionReports : public testsupport::Test {
protected:
    testsupport::TestDatabase db;

    void SetUp() override
    {
        // Ages are taken at the day the report runs.
        startPrintSession(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        // The list state is global: it holds the filters that the print window offers and the sort
        // keys it keeps. A filter set by one test would otherwise still be there in the next.
        services::listState() = {};
    }
    void TearDown() override
    {
        endPrintSession();
        testsupport::Test::TearDown();
    }

    // One admission change: user, reception, in force, reason, decision, admission type, restricted.
    void change(const char* matricule, const char* reception, const char* inForce, const char* reason,
                const char* decision, const char* type, bool restricted = false)
    {
        // A null pointer becomes SQL NULL, while an empty string stays an empty string. The tests
        // need both: a change without a reason passes nullptr, and one with an empty admission
        // type passes "".
        auto v = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        db.insert(QStringLiteral("ModificationsAdmissions"),
                  {{"Matricule", matricule}, {"DateReception", v(reception)}, {"DateEntreeEnVigueur", inForce},
                   {"RaisonModification", v(reason)}, {QString::fromUtf8("TypeDécision"), v(decision)},
                   {"TypeAdmission", v(type)}, {"RestreintTransport?", restricted ? 1 : 0}});
    }
    Rows report(const char* command, QDate from, QDate to)
    {
        // The start date is bound only when it is valid. QueryRapportAnnuelResume is called with
        // {} for it and so receives the end date alone.
        QVariantMap params{{"TmpDateFin", to}};
        if (from.isValid())
            params.insert(QStringLiteral("TmpDateDebut"), from);
        return db.query(QString::fromUtf8(command), params);
    }

    // Users for the age classes: a missing birth date, one after today, ages 5, 21, 22, 65 and 66;
    // a deficiency whose type has no description; one admitted after the end date.
    void ageFixture()
    {
        // With the clock at 2026-06-15, P3 is 5, P4 is 21, P5 is 22, P6 is 65, P7 is 66, and P8
        // and P9 are 76. P4 to P7 have their birthday on 1 June, two weeks before that day, so
        // moving the clock back past it would shift them to another class. P1 has no birth date
        // and P2 is born in 2027. P7 is admitted on 2025-12-31, the last day of the period, and P9
        // on the day after it.
        db.exec(QString::fromUtf8(
            "INSERT INTO \"TypeDeficiences\" VALUES ('X', NULL);"
            "INSERT INTO \"Defisciences\" VALUES ('DM', 'Paraplégie', 'M'), ('DV', 'Cécité', 'V'), ('DX', 'Autre', 'X');"
            "INSERT INTO \"Appareils\" VALUES ('FR', 'Fauteuil roulant', 'F'), ('CA', 'Canne', 'A');"
            "INSERT INTO \"Usagers\" (\"Matricule\", \"DateNaissance\", \"DateAdmission\", \"Defiscience\", \"Appareil\") VALUES "
            "('P1', NULL, '2024-01-01', 'DM', 'FR'), ('P2', '2027-01-01', '2024-01-01', 'DM', 'CA'),"
            "('P3', '2021-01-01', '2024-01-01', 'DV', NULL), ('P4', '2005-06-01', '2024-01-01', 'DM', 'FR'),"
            "('P5', '2004-06-01', '2024-01-01', 'DM', NULL), ('P6', '1961-06-01', '2024-01-01', 'DV', 'CA'),"
            "('P7', '1960-06-01', '2025-12-31', 'DM', 'FR'), ('P8', '1950-01-01', '2024-01-01', 'DX', 'FR'),"
            "('P9', '1950-01-01', '2026-01-01', 'DM', 'FR')"));
    }
};

// Both ends of the period belong to it: P7, admitted on 31 December, and the files closed on 1
// January and 31 December are counted.
const QDate kFrom(2025, 1, 1), kTo(2025, 12, 31);

} // namespace

TEST_F(AdmissionReports, RequestsReconsiderationsRevisionsAndProvisionalAdmissions)
{
    // NbDemandes counts the users admitted before the period begins. For 2025 these are U1, U4 and
    // U5, which makes 3; U2 is admitted during the year and U6 has no admission date.
    db.exec(QStringLiteral("INSERT INTO Usagers (Matricule, DateAdmission) VALUES ('U1', '2024-12-20'), "
                           "('U2', '2025-03-01'), ('U4', '2020-01-01'), ('U5', '2019-05-05'), ('U6', NULL)"));
    change("U1", "2024-12-15", "2025-01-10", "DA", "A", "AG");
    change("U2", "2025-02-01", "2025-02-20", "DA", "E", "AG");
    change("U3", "2025-03-01", "2026-01-05", "DA", "A", "AG");   // received in the period, in force after it
    change("U4", "2025-01-05", "2025-03-01", "PA", "A", "PA");
    change("U5", "2025-04-01", "2025-04-10", "USA", "G", "AG");
    change("U5", "2025-04-01", "2025-05-10", "COM", nullptr, nullptr);
    change("U6", "2025-04-01", "2025-06-10", "DEM", "D", nullptr, true);
    change("U6", "2025-04-01", "2025-07-10", "USA", "A", nullptr);
    change("U7", "2025-04-01", "2025-08-10", "STA", "A", nullptr);   // a revision admitted is maintained
    change("U7", "2025-04-01", "2025-09-10", "STA", "E", nullptr);
    // The three revisions end as two maintained (U7's A and this G) and one revoked (U7's E),
    // which gives the total of 3.
    change("U1", "2025-04-01", "2025-09-11", "STA", "G", "TA");
    change("U8", "2025-04-01", "2025-10-10", "BUR", "B", "AG");
    change("U8", "2025-04-01", "2025-10-11", nullptr, "B", "AG");    // no reason: counted nowhere
    // Provisional admissions (no reason): U9 and U10 go from 6 to 18 months, U10 twice at 6 months.
    change("U9", "2025-01-20", "2025-02-01", nullptr, "A", "AP6");
    change("U9", "2025-07-01", "2025-08-01", nullptr, "A", "AP18");
    // No decision: U9 counts among those who went from 6 to 18 months, but neither as admitted nor
    // as refused after the 18 months.
    change("U9", "2025-07-15", "2025-08-01", nullptr, nullptr, "AG");
    change("U10", "2025-02-15", "2025-03-01", nullptr, "A", "AP6");
    // The 6-month counts go by user and not by change: U9 and U10 make 2, although there are three
    // AP6 rows.
    change("U10", "2025-03-15", "2025-04-01", nullptr, "A", "AP6");
    change("U10", "2025-05-01", "2025-06-01", nullptr, "A", "AP18");
    change("U10", "2025-06-10", "2025-07-01", nullptr, "A", "AG");
    change("U11", "2025-05-01", "2025-05-15", nullptr, "A", "AP18");
    change("U11", "2025-05-20", "2025-06-01", nullptr, "E", "AG");
    change("U12", "2025-09-01", "2025-09-15", nullptr, "A", "AP18");
    // Four users have an 18-month admission: U9, U10, U11 and U12. After it U10 is admitted and
    // U11 refused, one each. U12's change does not count as an outcome, because it was received on
    // 1 August and the 18-month one on 1 September.
    change("U12", "2025-08-01", "2025-10-01", nullptr, "A", "AG");   // received before its 18 months

    const Rows r = report("QueryRapportAnnuel", kFrom, kTo);
    ASSERT_EQ(r.count(), 1);
    // The column count and the first and last names guard the shape of the result; the values
    // below are looked up by name, so they do not depend on the order of the columns.
    ASSERT_EQ(r.columns.size(), 36);
    EXPECT_EQ(r.columns.first(), QStringLiteral("NbDemandes"));
    EXPECT_EQ(r.columns.last(), QStringLiteral("TotalNb18Mois"));
    struct Case { const char* column; int value; };
    const Case cases[] = {
        {"NbDemandes", 3}, {"NbDemandeRecues", 2}, {"NbPreAdmission", 1}, {"NbReconsiderationUsager", 2},
        {"NbReconsiderationComite", 1}, {"NbReconsiderationDemenagement", 1}, {"NbRevisionStatutaire", 3},
        {"NbComiteAdmission", 4}, {"NbBureauRevision", 1}, {"NbDemandes_Admis", 1}, {"NbDemandes_NonAdmis", 1},
        {"TotalDecisionDemandes", 2}, {"NbReconsiderationMaintenu", 2}, {"NbReconsiderationModiAccAdm", 0},
        {"NbReconsiderationModiAccAdmRestreint", 1}, {"NbReconsiderationModiAdm", 0}, {"NbReconsiderationModiAcc", 0},
        {"NbReconsiderationRevocation", 0}, {"NbReconsiderationAdmission", 1}, {"NbReconsiderationTotal", 4},
        {"NbRevisionMaintenu", 2}, {"NbRevisionRevocation", 1}, {"NbRevisionModiAdm", 0}, {"NbRevisionTotal", 3},
        {"TotalNb6Mois", 2}, {"Nb6moisAdmis", 2}, {"Nb6moisNonAdmis", 0}, {"Nb6Mois18Mois", 2},
        {"TotalNb18Mois", 4}, {"Nb18moisAdmis", 1}, {"Nb18moisNonAdmis", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.at(0, QString::fromUtf8(c.column)), c.value) << c.column;

    // A year without changes in force: the main counts are empty, the others still counted.
    const Rows empty = report("QueryRapportAnnuel", QDate(2030, 1, 1), QDate(2030, 12, 31));
    // With no change in the period these columns come back as NULL and not 0, so the comparison is
    // with an empty QVariant. NbDemandes is now 4, since U2 too was admitted before 2030.
    EXPECT_EQ(empty.at(0, "NbPreAdmission"), QVariant());
    EXPECT_EQ(empty.at(0, "NbRevisionTotal"), QVariant());
    EXPECT_EQ(empty.at(0, "NbDemandes"), 4);
    EXPECT_EQ(empty.at(0, "TotalNb6Mois"), 0);
}

TEST_F(AdmissionReports, DetailsByAgeClassAtTheDayTheReportRunsAndDeficiencyType)
{
    ageFixture();
    // One type for each of P1 to P9, in order: P2 has a 6-month provisional admission and P5 an
    // AS1, which is counted both in NbAdmission and in NbSaison.
    const char* types[] = {"AG", "AP6", "AG", "AG", "AS1", "AG", "AG", "AG", "AG"};
    for (int i = 0; i < 9; ++i) {
        const QByteArray m = "P" + QByteArray::number(i + 1);
        change(m.constData(), "2025-01-01", "2025-03-01", "DA", "A", types[i]);
    }
    // The changes carry their own copy of the deficiency and the device. The copy is made after
    // the loop, because an UPDATE reaches only the rows that already exist.
    db.exec(QStringLiteral("UPDATE ModificationsAdmissions SET Defiscience = (SELECT Defiscience FROM Usagers u "
                           "WHERE u.Matricule = ModificationsAdmissions.Matricule), Appareils = (SELECT Appareil FROM "
                           "Usagers u WHERE u.Matricule = ModificationsAdmissions.Matricule)"));
    // P1 gets O and P5 gets FA. Both fall in the motor deficiency row of the 22 to 65 class, which
    // therefore shows one obligatory, one optional and two in all.
    db.exec(QStringLiteral("UPDATE ModificationsAdmissions SET Accompagnement = CASE Matricule WHEN 'P1' THEN 'O' "
                           "WHEN 'P5' THEN 'FA' ELSE NULL END"));
    // Left out: an office revision, a type the committee leaves out, no reason, an empty type.
    change("P1", "2025-01-01", "2025-04-01", "BUR", "A", "AG");
    // These four rows come after the updates, so they have no deficiency, device or escort of
    // their own. They all belong to P1, whose figures must stay those of the one change made in
    // the loop.
    change("P1", "2025-01-01", "2025-04-02", "STA", "A", "TA");
    change("P1", "2025-01-01", "2025-04-03", nullptr, "A", "AG");
    change("P1", "2025-01-01", "2025-04-04", "STA", "A", "");

    const Rows r = report("QueryRapportAnnuelDetails", kFrom, kTo);
    ASSERT_EQ(r.columns.size(), 21);
    // Null birth date: 22 to 65; born after today: 0 to 5; 21 in 6 to 21, 65 in 22 to 65, 66 above.
    EXPECT_EQ(r.column("Age"), (QVariantList{0, 0, 6, 22, 22, 65, 65}));
    EXPECT_EQ(r.column("NomTypeAge"),
              (QVariantList{QString::fromUtf8("0 à 5 ans"), QString::fromUtf8("0 à 5 ans"), QString::fromUtf8("6 à 21 ans"),
                            QString::fromUtf8("22 à 65 ans"), QString::fromUtf8("22 à 65 ans"), "Plus de 65 ans",
                            "Plus de 65 ans"}));
    // P8's type X has no description, so its row remains with an empty name. The summary report
    // drops such a row altogether.
    EXPECT_EQ(r.column("TypeDeficience"),
              (QVariantList{"Motrice", "Visuelle", "Motrice", "Motrice", "Visuelle", QVariant(), "Motrice"}));
    EXPECT_EQ(r.column("NbProv6mois"), (QVariantList{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.column("NbAdmission"), (QVariantList{0, 1, 1, 2, 1, 1, 2}));
    EXPECT_EQ(r.column("NbSaison"), (QVariantList{0, 0, 0, 1, 0, 0, 0}));
    // Wheelchairs by row: P4, then P1, then P8, then P7 and P9 together, which gives the 2 at the
    // end. P3 and P5 have no device and count neither here nor in NbAmbulant.
    EXPECT_EQ(r.column("NbFauteuil"), (QVariantList{0, 0, 1, 1, 0, 1, 2}));
    EXPECT_EQ(r.column("NbAmbulant"), (QVariantList{1, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(r.column("NbObligatoire"), (QVariantList{0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(r.column("NbFacultatif"), (QVariantList{0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(r.column("NbAccompagnement"), (QVariantList{0, 0, 0, 2, 0, 0, 0}));
}

TEST_F(AdmissionReports, SummaryCountsTheAdmittedByDeficiencyDeviceAndAgeWithTheInvalidBirthDates)
{
    ageFixture();
    // No start date: the summary takes those admitted up to the end date, however long ago.
    const Rows r = report("QueryRapportAnnuelResume", {}, kTo);
    ASSERT_EQ(r.columns.size(), 12);
    ASSERT_EQ(r.column("TypeDeficience"), (QVariantList{"Motrice", "Visuelle"}));   // P8's type has no description
    struct Case { const char* column; QVariantList values; };
    // Motor: P1, P2, P4, P5 and P7 make 5. Visual: P3 and P6 make 2. Here a missing or future
    // birth date has its own column instead of an age class, so for the motor row 0 + 1 + 1 + 1 in
    // the classes and 2 invalid give the total of 5. P6, aged 65, is still in 22 to 65 despite the
    // name Nb65EtPlus.
    const Case cases[] = {
        {"NbTotal", {5, 2}},   // P9 is admitted after the end date
        {"NbFauteuil", {3, 0}}, {"NbAmbulant", {1, 1}}, {"NbFauteuilAmbulant", {4, 1}},
        {"Nb0a5", {0, 1}}, {"Nb6a21", {1, 0}}, {"Nb22a65", {1, 1}}, {"Nb65EtPlus", {1, 0}},
        {"NbDateNull", {1, 0}}, {"NbDateTropGrande", {1, 0}}, {"NbInvalide", {2, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.column(QString::fromUtf8(c.column)), c.values) << c.column;
    // A year later P7 is 67 and P6 66: the classes follow the day the report runs.
    db::Clock::set(QDateTime(QDate(2027, 6, 15), QTime(9, 0)));
    const Rows later = report("QueryRapportAnnuelResume", {}, kTo);
    EXPECT_EQ(later.column("Nb65EtPlus"), (QVariantList{1, 1}));
    EXPECT_EQ(later.column("NbDateTropGrande"), (QVariantList{0, 0}));   // P2 was born in January
}

TEST_F(AdmissionReports, ClosedFilesByReasonWithAnUnknownCodeCountedZero)
{
    // F1 and F2 are the two deaths of the year and F3 the one move. F2 and F3 lie on the last and
    // first days, F6 is a day too late and F7 has no closing date.
    db.exec(QStringLiteral("INSERT INTO Usagers (Matricule, CodeFermeture, DateFermeture) VALUES "
                           "('F1', 'DECES', '2025-02-01'), ('F2', 'DECES', '2025-12-31'), ('F3', 'DEMENAGEMENT', '2025-01-01'),"
                           "('F4', 'INCONNU', '2025-06-01'), ('F5', NULL, '2025-06-01'), ('F6', 'DECES', '2026-01-01'),"
                           "('F7', 'AUTRE', NULL)"));
    const Rows r = report("QueryRapportAnnuelFermes", kFrom, kTo);
    // The row without a description comes from the files of the year whose code is unknown or
    // missing. It is listed with a count of 0, so it adds nothing to the figures.
    EXPECT_EQ(r.column("Description"), (QVariantList{QVariant(), QString::fromUtf8("Décès"),
                                                     QString::fromUtf8("Déménagement hors du territoire")}));
    EXPECT_EQ(r.column("NbDossiersFermes"), (QVariantList{0, 2, 1}));

    FenImprimer w;
    clickNode(w, "A6");
    w.dteDateDebut->setValue(kFrom);
    w.dteDateFin->setValue(kTo);
    const QStringList texts = previewTexts(w);
    // The query leaves this description empty; the printed page is where it gets its wording.
    EXPECT_TRUE(texts.contains(QStringLiteral("Motif de fermeture inconnu"))) << "the reason without a name is named";
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Décès")));
}

TEST_F(AdmissionReports, ThePrintWindowHeadsEachAnnualReportWithItsPeriodAndPrintsItsCounts)
{
    db.exec(QString::fromUtf8("INSERT INTO \"Etablissements\" (\"CodeEtablissement\", \"Etablissement\") "
                              "VALUES ('001', 'Transport adapté de l''Érable')"));
    db.exec(QStringLiteral("INSERT INTO Usagers (Matricule, DateAdmission) VALUES ('U1', '2024-12-20')"));
    change("U1", "2025-01-05", "2025-03-01", "PA", "A", "PA");
    change("U1", "2025-01-05", "2025-04-01", "USA", "B", "AG", true);
    FenImprimer w;
    clickNode(w, "A3");
    w.dteDateDebut->setValue(kFrom);
    w.dteDateFin->setValue(kTo);
    QStringList texts = previewTexts(w);
    EXPECT_EQ(printing::printState().TypeRapportChoisi, 36);
    // A formula holds a quoted literal, so the apostrophe of the name is doubled inside it. The
    // printed page shows it single.
    EXPECT_EQ(w.Report->formulaText(1), QString::fromUtf8("'Transport adapté de l''Érable'"));
    EXPECT_EQ(w.Report->formulaText(4), QStringLiteral("'01-01-2025'"));
    EXPECT_EQ(w.Report->formulaText(5), QStringLiteral("'31-12-2025'"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Du 01-01-2025 au 31-12-2025")));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("4.5  Admissions provisoires")));
    // Every count prints, an empty one as 0: the changes of the year, then the ones of a later run's year.
    const auto counts = [](const QStringList& t) { return t.count(QStringLiteral("1")); };
    // count() matches whole strings, so a "1" inside a date or a caption such as 4.5 is not taken
    // for a figure.
    EXPECT_EQ(counts(texts), 5);   // NbDemandes, préadmission, usager, admission modifiée restreinte, total
    w.dteDateDebut->setValue(QDate(2030, 1, 1));
    w.dteDateFin->setValue(QDate(2030, 12, 31));
    texts = previewTexts(w);
    EXPECT_EQ(counts(texts), 1);   // the user admitted before 2030
    // The query gives NULL for most of these columns in 2030; the report must turn each into a
    // printed 0 rather than leave a blank.
    EXPECT_GE(texts.count(QStringLiteral("0")), 30);

    // A5 reads the end date only.
    clickNode(w, "A5");
    // The dates entered for A3 stay when another report is chosen, which is why the end date below
    // is still 31 December 2030. In A5 formula 4 holds that end date, where A3 has its start date.
    EXPECT_FALSE(w.dteDateDebut->isEnabled());
    previewTexts(w);
    EXPECT_EQ(printing::printState().TypeRapportChoisi, 38);
    EXPECT_EQ(w.Report->formulaText(4), QStringLiteral("'31-12-2030'"));
    EXPECT_EQ(w.pages().orientation, 1);
    clickNode(w, "A4");
    previewTexts(w);
    EXPECT_EQ(w.pages().orientation, 2);   // legal, landscape
    EXPECT_EQ(w.pages().paperSize, 5);
}

TEST_F(AdmissionReports, AdmissionStatisticsByOneOrTwoKeysAndTheSummaryWithTheFilter)
{
    db.exec(QStringLiteral("INSERT INTO Usagers (Matricule, Nom, NAM, DateReception) VALUES "
                           "('U1', 'Roy', 'ROYL40110112', '2025-01-05'), ('U2', 'Caron', 'CARM40610112', '2025-01-05')"));
    change("U1", "2025-01-05", "2025-03-01", "DA", "A", "AG");
    change("U2", "2025-01-05", "2025-03-02", "DA", "E", "AG");
    // The run rewrites this command to put the chosen keys and the filter into it. Its text is
    // noted first, so that the check after the filtered run can tell that it was put back.
    const QString stored = data::VelmoranData::instance().Commands(QStringLiteral("QueryStatAdmission2")).text();
    // The filter must be in the list state before the window is built. It is applied once
    // chkFiltre is ticked, so the first run below still counts both users.
    services::listState().strFiltreModiAdmission = QStringLiteral("Nom = 'Roy'");
    FenImprimer w;
    clickNode(w, "A1");
    w.dteDateDebut->setValue(kFrom);
    w.dteDateFin->setValue(kTo);
    w.cmbChampTri[0]->setBoundText(QStringLiteral("13"));
    QStringList texts = previewTexts(w);
    // One sort key gives type 7. Ticking the box and choosing a second key turns the same node A1
    // into type 8, which has its own definition.
    EXPECT_EQ(printing::printState().TypeRapportChoisi, 7);
    EXPECT_EQ(w.Report->formulaText(5), QStringLiteral("'01-01-2025'"));
    EXPECT_EQ(w.Report->formulaText(7), QStringLiteral("'Type d''admission'"));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Admission générale")));
    EXPECT_TRUE(texts.contains(QStringLiteral("2")));

    w.chkClefTri[0]->click();
    w.cmbChampTri[1]->setBoundText(QStringLiteral("30"));
    w.chkFiltre->click();
    texts = previewTexts(w);
    EXPECT_EQ(printing::printState().TypeRapportChoisi, 8);
    EXPECT_EQ(w.Report->formulaText(8), QString::fromUtf8("'Décision'"));
    // The filter contains apostrophes, so its formula is wrapped in double quotes, where the
    // captions use single ones with the apostrophe doubled.
    EXPECT_EQ(w.Report->formulaText(10), QStringLiteral("\"Nom = 'Roy'\""));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Décision : Admis")));
    EXPECT_FALSE(texts.contains(QString::fromUtf8("Décision : Non admis")));   // Caron's refusal is filtered out
    EXPECT_EQ(data::VelmoranData::instance().Commands(QStringLiteral("QueryStatAdmission2")).text(), stored);

    clickNode(w, "A2");
    texts = previewTexts(w);
    EXPECT_EQ(printing::printState().TypeRapportChoisi, 10);
    // The filter stays ticked when A2 is chosen. It goes into formula 7 here and into formula 10
    // in type 8, since the number depends on the report type.
    EXPECT_EQ(w.Report->formulaText(7), QStringLiteral("\"Nom = 'Roy'\""));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("100,00 %")));   // Roy alone: one man of one
}
