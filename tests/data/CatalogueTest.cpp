/*
 * Checks the command catalogue at two levels. The Catalogue tests read the built-in catalogue and
 * the separate program catalogue, and compare names, positions, locks, parameters and tables with
 * values written out here. The CatalogueFormat tests feed small texts to parse and parseProgram: a
 * tab-separated list says which commands exist, SQL blocks supply their statements, and a fault
 * comes back as a CatalogueError whose message is searched for the offending word. kNames is the
 * reference for the order of the built-in commands, and kList is the three-command list that the
 * parse tests start from.
 */
#include "data/Catalogue.h"

#include <QSet>
#include <gtest/gtest.h>

using data::Catalogue;
using data::CatalogueError;
using data::CommandKind;
using data::LockKind;
using data::ParamType;

namespace {

// The command names in catalogue order, spelt as the windows, grids and
// reports reach them.
const char* const kNames[] = {
    "DataMunicipalites", "DataDeficiences", "DataMoyenTransports", "DataModesPaiement", "DataMotifs",
    "DataEtablissements", "JoursFeries", "DataAdresses", "DataRoutes", "QueryTypeAppareils", "QueryTypeDeficiences",
    "QueryTypeMotifs", "QueryTypeTransport", "DataAppareils", "QueryTypeAdresses", "DataAdressesUsagers",
    "DataReservationOcc", "DataRetraitsReg", "DataModiReg", "DataCreationRes", "QueryJourSemaine",
    "DataReservationReg", "DataUsagers", "DataModiAdmission", "DataDemenagement", "DataCodesImpossibilite",
    "DataJourSemaine", "QueryOptionsOperateurs", "QueryOptions", "QueryNomJours", "QueryEtatDossier",
    "DataRepartitionReg", "DataOperateurs", "QueryDemandeAdmission", "DataSecteurs", "DataOptions",
    "DataAnnulationsOcc", "QueryStatsComplementaires", "DataStatAnnulations", "DataCourses", "DataTelephones",
    "DataHistoryLogin", "DataHistoryTasks", "QueryAdresseUsager", "QueryAdrTransfert", "QueryMunicipalité",
    "QueryMoyenTransport", "QueryAppareils", "QueryModesPaiement", "QueryMotifs", "QueryRoutes",
    "QueryCodesAdmission", "QueryEtablissements", "QueryAccompagnements", "QuerySaisons", "QueryDeficiences",
    "QueryUsagersMatricules", "QueryCodesFermeture", "QueryCodesModiAdmisssion", "QueryCodesDecision",
    "QueryCodesImpossibilite", "QueryAdresses", "QueryAdressesPubliques", "DataTranspEff", "QueryOperateurs",
    "QueryUsagers", "QuerySecteurs", "QueryJoursFeries", "QueryAdressesParUsagers", "QueryDossiersFermes",
    "QueryChoixAccompagnement", "QueryChoixTypeAdmission", "QueryEnfants", "QueryCourses", "QueryCoursesCombo",
    "QueryTelephones", "DataTranspEffDate", "AjoutAppareils", "AjoutUsagers", "AjoutAdresses", "AjoutAdresseUsagers",
    "AjoutCodesImpossibilité", "AjoutDeficiences", "AjoutDéménagements", "AjoutÉtablissement", "AjoutJoursFériés",
    "AjoutModesPaiement", "AjoutModiAdmission", "AjoutModiReg", "AjoutMotifs", "AjoutMunicipalités",
    "AjoutOccasionnels", "AjoutRéguliers", "AjoutRépartitionReg", "AjoutRetraitsReg", "AjoutRoutes",
    "AjoutAnnulations", "AjoutStatistiques", "AjoutAnnulationsOcc", "AjoutStatAnnulations", "AjoutOperateurs",
    "AjoutOptions", "RetraitOptions", "AjoutStatsComplementaires", "MAJDatesModiAdmission", "MAJMontantStats",
    "MAJMontantOcc", "MAJMontantReg", "AjoutCodesBudgetaires", "AjoutDonneesFinancieres", "AjoutInvBureau",
    "AjoutInvCommunication", "AjoutEquipementsVehicule", "AjoutKiloVehicule", "AjoutNoTelephone",
    "AjoutVehicules", "AjoutCoursesReg", "AjoutCoursesStats", "AjoutCoursesOcc", "AjoutCoursesModiReg",
    "QueryOptionsDorvik", "AjoutUsagersSansMatricule", "AjoutModiAdmissionSansMatricule", "QueryReservationReg",
    "QueryReservationOcc", "QueryRetraitsReg", "QueryModiReg", "QueryUsagersPlus", "QueryModiAdmission",
    "QueryDemenagements", "QueryTranspEff", "QueryReservationDate", "AjoutTransportsEffectues_ModiReg",
    "MAJModiReg", "MAJRetraitsReg", "SupprOldModificationsReg", "SupprOldRetraitsReg", "AjoutTransportsEffectues_Occ",
    "AjoutTransportsEffectues_Reg", "SupprOldRepartition", "SupprOldOccasionnel", "MAJAnnulations",
    "MAJAnnulationsUsagersOcc", "MAJAnnulationsUsagersReg", "SupprOldAnnulationsOcc", "SupprOldAnnulationsReg",
    "SupprRegFermés", "MAJMoyenTransport", "CopieReservationReg", "CopieReservationOcc", "AjoutUneModification",
    "MAJDemenagements", "SupprOldDemenagements", "MAJModiAdmissions", "MAJAdressesDemenagements",
    "MAJUneAnnulationUsager", "MAJRCSModiReg", "MAJRCSDemenagements", "QueryEpurationAnnulation",
    "QueryEpurationStatsCompl", "QueryEpurationStats", "updateBugCourses", "updateBugCodeImpossibilite",
    "updateBugJourneeSemaine", "updateBugRouteCourses", "QueryChampFiltreDemenagements", "QueryChampFiltreAdmission",
    "QueryChampFiltreModiReg", "QueryChampFiltreReservationDate", "QueryChampFiltreReservationOcc",
    "QueryChampFiltreReservationReg", "QueryChampFiltreRetraitReg", "QueryChampFiltreStatistiques",
    "QueryChampFiltreUsager", "QueryOpFiltre", "QueryRapportHoraire_Grouping", "QueryRapportEmbDeb",
    "RapportHoraireDeb", "QueryListeRappel", "QueryTest", "QueryRapportStats2_Total", "QueryRapportStats3_Grouping",
    "QueryVoyagesBlancs", "QueryAnnulations", "QueryRapportStatAcc1Total", "QueryStatExploitation",
    "QueryStatsCompl", "QueryStatsImposs", "QueryMoyenneJournaliere", "QueryStatExploitation_Moyennes",
    "QueryRptCumulTransport", "StatsTransports3", "StatsTransports2", "StatsTransports1", "QueryFinsAdmission",
    "QueryFermetures", "QueryStatUsagers", "QueryStatAdmission", "QuerySommaireAdmissions", "QueryStatAdmission2",
    "QueryRapportAnnuel", "QueryRapportAnnuelDetails", "QueryRapportAnnuelResume", "QueryRapportAnnuelFermes",
};

} // namespace

// The counts are compared first, and with ASSERT, because at(i) then runs over the whole of kNames
// and must stay within the catalogue. Each entry is checked in both directions: position to name
// through at, name to position through find and index. A command inserted in the middle shifts the
// positions after it, so it must go in at the same place in kNames.
TEST(Catalogue, HoldsEveryNameExactlyAsSpeltInCatalogueOrder)
{
    const Catalogue& cat = Catalogue::builtIn();
    ASSERT_EQ(cat.count(), qsizetype(std::size(kNames)));
    for (int i = 0; i < int(std::size(kNames)); ++i) {
        // Some names hold accented letters, as in QueryMunicipalité, so the bytes are decoded as
        // UTF-8. This source must stay saved in that encoding for the comparison to hold.
        const QString name = QString::fromUtf8(kNames[i]);
        EXPECT_EQ(cat.at(i).name, name) << "position " << i;
        const data::CommandDef* d = cat.find(name);
        // ASSERT leaves the test on a null result, because the next check dereferences d.
        ASSERT_NE(d, nullptr) << kNames[i];
        EXPECT_EQ(d->index, i);
    }
}

// Puts each command in exactly one of five groups by testing kind first, then returnsRows, then
// lock. The order matters: a table command returns rows too, and would otherwise be counted with
// the row-returning statements. The groups add up to 43 + 78 + 72 + 10 + 1 = 204 commands, so
// adding a command means raising a figure here as well as extending kNames.
TEST(Catalogue, CountsByKindLockAndReturns)
{
    // tablesReadOnly and tablesWritable only split the tables group (14 + 29 = 43); they are not
    // groups of their own. For a table, a lock other than ReadOnly counts as writable.
    int tables = 0, tablesReadOnly = 0, tablesWritable = 0, none = 0, readOnlyRows = 0, writableRows = 0, batch = 0;
    for (const auto& d : Catalogue::builtIn().commands()) {
        if (d.kind == CommandKind::Table) {
            ++tables;
            (d.lock == LockKind::ReadOnly ? tablesReadOnly : tablesWritable)++;
            EXPECT_TRUE(d.returnsRows) << d.name.toStdString();
        } else if (!d.returnsRows) {
            ++none;
            // ReadOnly does not mean that the statement leaves the data alone: MAJC in kList is
            // listed as readonly and its blocks below delete rows. With no rows handed back there
            // is nothing to write through, and the format tests expect an optimistic lock without
            // rows to be refused.
            EXPECT_EQ(d.lock, LockKind::ReadOnly) << d.name.toStdString();
        } else if (d.lock == LockKind::ReadOnly) {
            ++readOnlyRows;
        } else if (d.lock == LockKind::Optimistic) {
            ++writableRows;
        } else {
            // Reached by a row-returning statement whose lock is neither ReadOnly nor Optimistic.
            // One command may do so, and it is checked by name, so a second one fails here and in
            // the total.
            ++batch;
            EXPECT_EQ(d.name, QStringLiteral("QueryReservationDate"));
        }
    }
    EXPECT_EQ(tables, 43);
    EXPECT_EQ(tablesReadOnly, 14);
    EXPECT_EQ(tablesWritable, 29);
    EXPECT_EQ(none, 78);
    EXPECT_EQ(readOnlyRows, 72);
    EXPECT_EQ(writableRows, 10);   // DataTranspEffDate, written by the group change of trips made
    EXPECT_EQ(batch, 1);
}

// Lookup folds neither case nor accents and corrects no spelling. The triple s in
// QueryCodesModiAdmisssion is part of the name, so the form with two is unknown; so are the
// lower-case and the unaccented forms of QueryMunicipalité. An unknown name gives null from find
// but an exception from command, so callers of command need no null check.
TEST(Catalogue, NamesAreMatchedExactly)
{
    const Catalogue& cat = Catalogue::builtIn();
    EXPECT_NE(cat.find(QStringLiteral("QueryCodesModiAdmisssion")), nullptr);
    EXPECT_EQ(cat.find(QStringLiteral("QueryCodesModiAdmission")), nullptr);
    EXPECT_EQ(cat.find(QStringLiteral("querymunicipalité")), nullptr);
    EXPECT_EQ(cat.find(QStringLiteral("QueryMunicipalite")), nullptr);
    try {
        cat.command(QStringLiteral("QueryInconnue"));
        // Reached only if command returns normally. An exception of another type is not caught
        // below, and GoogleTest reports it as a failure of this test.
        FAIL() << "an unknown name must be refused";
    } catch (const CatalogueError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("QueryInconnue")));
    }
}

// Order is part of the contract, not just the set of names: the lists must stand as the callers
// supply their values. In CopieReservationReg the new reservation's number comes first and the old
// one's last, and swapping the two would leave the names valid but the values crossed.
TEST(Catalogue, ParametersInCallerOrder)
{
    const Catalogue& cat = Catalogue::builtIn();
    const auto& copy = cat.command(QStringLiteral("CopieReservationReg")).params;
    // The size is asserted before indexing, because reading past the end of a QList is not a
    // recoverable test failure.
    ASSERT_EQ(copy.size(), 3);
    EXPECT_EQ(copy[0].name, QStringLiteral("TmpNoReservationCopie"));
    EXPECT_EQ(copy[1].name, QStringLiteral("TmpJourneeDeLaSemaine"));
    EXPECT_EQ(copy[2].name, QStringLiteral("TmpNoReservationAncien"));
    EXPECT_EQ(copy[2].type, ParamType::Long);
    const auto& occ = cat.command(QStringLiteral("CopieReservationOcc")).params;
    ASSERT_EQ(occ.size(), 3);
    EXPECT_EQ(occ[1].type, ParamType::Date);
    // value(0) yields a default parameter when the list is empty, so a command that lost its
    // parameters fails the comparison instead of indexing out of range.
    EXPECT_EQ(cat.command(QStringLiteral("AjoutModiReg")).params.value(0).name, QStringLiteral("TmpEtablissement"));
    EXPECT_EQ(cat.command(QStringLiteral("QueryCoursesCombo")).params.value(0).name, QStringLiteral("TmpRoute"));
    EXPECT_EQ(cat.command(QStringLiteral("QueryRapportEmbDeb")).params.size(), 4);
    EXPECT_TRUE(cat.command(QStringLiteral("SupprRegFermés")).params.isEmpty());
}

// The table cannot be worked out from the command name: DataCreationRes stands for
// ReservationsUsagersRéguliers, and names beginning with Query can have a table too. Besides
// table, a command can carry base, key and map; key is a list, since QueryRoutes needs one column
// and QueryCourses two.
TEST(Catalogue, TableCommandsNameTheirTable)
{
    const Catalogue& cat = Catalogue::builtIn();
    EXPECT_EQ(cat.command(QStringLiteral("QueryStatsComplementaires")).table, QStringLiteral("StatsComplementaires"));
    EXPECT_EQ(cat.command(QStringLiteral("DataCreationRes")).table, QStringLiteral("ReservationsUsagersRéguliers"));
    EXPECT_EQ(cat.command(QStringLiteral("QueryTypeTransport")).table, QStringLiteral("TypeMoyenTransport"));
    const auto& routes = cat.command(QStringLiteral("QueryRoutes"));
    EXPECT_EQ(routes.base, QStringLiteral("Routes"));
    EXPECT_EQ(routes.key, QStringList{QStringLiteral("NuméroRoute")});
    EXPECT_FALSE(routes.map.isEmpty());
    EXPECT_EQ(cat.command(QStringLiteral("QueryCourses")).key.size(), 2);
}

// The parser accepts a listed command that has no SQL block and leaves written false, so a
// forgotten statement shows up here and not at parsing. The names are gathered first so that one
// failure shows all those still to be written.
TEST(Catalogue, EveryRegisteredCommandIsWritten)
{
    QStringList unwritten;
    for (const auto& d : Catalogue::builtIn().commands()) {
        // EXPECT_FALSE expands to an if/else of its own, which GoogleTest shields so that the else
        // below still pairs with the test of d.written.
        if (d.written) EXPECT_FALSE(d.text.isEmpty()) << d.name.toStdString();
        else unwritten << d.name;
    }
    EXPECT_EQ(unwritten, QStringList{});
}

// The two catalogues must share no name, and their statements are told apart by source as well:
// program.sql belongs to the program catalogue alone. A statement added there must therefore avoid
// the names in kNames.
TEST(Catalogue, TheProgramsOwnStatementsStayOutOfIt)
{
    const Catalogue& cat = Catalogue::builtIn();
    const Catalogue& own = Catalogue::program();
    // Without this, an empty program catalogue would pass the loop below with nothing checked.
    ASSERT_GT(own.count(), 0);
    for (const auto& d : own.commands()) {
        EXPECT_EQ(cat.find(d.name), nullptr) << d.name.toStdString();
        EXPECT_TRUE(d.written) << d.name.toStdString();
        EXPECT_EQ(d.source, QStringLiteral("program.sql"));
    }
    for (const auto& d : cat.commands()) EXPECT_NE(d.source, QStringLiteral("program.sql"));
    EXPECT_TRUE(own.command(QStringLiteral("LastTripsUpdate")).returnsRows);
    // The extra parentheses around the expected list keep the preprocessor from splitting it at
    // the commas inside the braces.
    EXPECT_EQ(own.command(QStringLiteral("RecordTripsUpdateDay")).params,
              (QList<data::ParamDef>{{QStringLiteral("Jour"), ParamType::Date}, {QStringLiteral("Lendemain"), ParamType::Date}}));
}

namespace {

// Fields are separated by tabs: name, kind, lock, returns, then the parameters. The # line takes
// no position, so the indexes are QueryA 0, DataB 1 and MAJC 2. DataB ends with an empty parameter
// field and MAJC leaves the field out; both mean no parameters.
const QString kList = QStringLiteral(
    "# comment\n"
    "QueryA\ttext\treadonly\trows\tTmpDate date, TmpNo long\n"
    "DataB\ttable\toptimistic\trows\t\n"
    "MAJC\ttext\treadonly\tnone\n");

// Parses one SQL text under the name test.sql and turns the outcome into a string: the message of
// the CatalogueError, or empty text when parsing succeeds. Callers must therefore read an empty
// result as a fault that went unnoticed.
QString parseError(const QString& list, const QString& sql, const QString& combos = {})
{
    try {
        Catalogue::parse(list, {{QStringLiteral("test.sql"), sql}}, combos);
    } catch (const CatalogueError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(CatalogueFormat, ReadsHeadersAndBody)
{
    // The text before the first name line belongs to no command. Within QueryA, the name, params
    // and parts lines are headers and leave the text, while the plain comment after them stays as
    // its first line.
    const Catalogue cat = Catalogue::parse(kList, {{QStringLiteral("test.sql"), QStringLiteral(
        "-- A family of commands.\n"
        "\n-- name: QueryA\n-- params: TmpDate date, TmpNo long\n-- parts: NoA\n-- Rows of one date.\n"
        "SELECT ':Nope', \"x:y\" FROM t -- :Comment\n WHERE d = :TmpDate AND n = :TmpNo OR d < :TmpDate;\n"
        "\n-- name: DataB\n-- table: Bé\n-- identity: NoA, TypeB\nSELECT * FROM \"Bé\";\n")}});
    // The count comes from kList, not from the SQL, which holds only two blocks.
    ASSERT_EQ(cat.count(), 3);
    const auto& a = cat.command(QStringLiteral("QueryA"));
    EXPECT_TRUE(a.written);
    EXPECT_EQ(a.source, QStringLiteral("test.sql"));
    EXPECT_TRUE(a.text.startsWith(QStringLiteral("-- Rows of one date.")));
    EXPECT_TRUE(a.text.endsWith(QStringLiteral(":TmpDate;")));
    // Colons inside the quoted 'Nope' string, the quoted identifier and the trailing comment are
    // not placeholders. TmpDate occurs twice in the statement but is listed once, at its first
    // place.
    EXPECT_EQ(data::placeholders(a.text), (QStringList{QStringLiteral("TmpDate"), QStringLiteral("TmpNo")}));
    EXPECT_EQ(a.parts, QStringLiteral("NoA"));
    EXPECT_EQ(cat.command(QStringLiteral("DataB")).table, QStringLiteral("Bé"));
    EXPECT_EQ(cat.command(QStringLiteral("DataB")).identity, (QStringList{QStringLiteral("NoA"), QStringLiteral("TypeB")}));
    EXPECT_EQ(cat.command(QStringLiteral("DataB")).text, QStringLiteral("SELECT * FROM \"Bé\";"));
    // No block names MAJC, yet it keeps its entry and its position from the list.
    EXPECT_FALSE(cat.command(QStringLiteral("MAJC")).written);
    EXPECT_EQ(cat.command(QStringLiteral("MAJC")).index, 2);
}

// A rule several statements share is written once, as a fragment of any file, and each
// statement holds it in full, its placeholders checked against the statement's params.
TEST(CatalogueFormat, FragmentsStandInTheStatementsThatNameThem)
{
    // b.sql uses the fragments and a.sql, given after it, defines them, so expansion cannot happen
    // while the files are being read one by one. Due also names Open before Open is defined.
    // Spaces inside the braces, as in MAJC, make no difference.
    const Catalogue cat = Catalogue::parse(kList, {
        {QStringLiteral("b.sql"), QStringLiteral("-- name: QueryA\n-- params: TmpDate date, TmpNo long\n"
                                                 "SELECT * FROM t WHERE {{Due}} AND n = :TmpNo;\n"
                                                 "-- name: MAJC\nDELETE FROM t WHERE {{ Open }};\n")},
        {QStringLiteral("a.sql"), QStringLiteral("-- Shared rules.\n-- fragment: Due\nd = :TmpDate\n  AND {{Open}}\n\n"
                                                 "-- fragment: Open\n(f IS NULL OR f > 0)\n")}});
    // Due is replaced first by its two lines, then the Open inside it by the bracketed condition.
    // The blank line that ends Due is dropped, which lets the rest of the statement continue on
    // the same line.
    EXPECT_EQ(cat.command(QStringLiteral("QueryA")).text,
              QStringLiteral("SELECT * FROM t WHERE d = :TmpDate\n  AND (f IS NULL OR f > 0) AND n = :TmpNo;"));
    EXPECT_EQ(cat.command(QStringLiteral("MAJC")).text, QStringLiteral("DELETE FROM t WHERE (f IS NULL OR f > 0);"));
    // The undeclared placeholder stands only in the fragment, so it is found only if the check
    // runs on the expanded statement.
    EXPECT_TRUE(parseError(kList, QStringLiteral("-- fragment: Due\nd = :TmpAutre\n-- name: QueryA\n-- params: TmpDate date, TmpNo long\n"
                                                 "SELECT 1 WHERE {{Due}};"))
                    .contains(QStringLiteral("TmpAutre")));
}

// Each case holds a list and an SQL text, and the message must contain mustMention, so that
// whoever edits the files can find the place. The SQL has to agree with the list: QueryA is listed
// with TmpDate then TmpNo, and the same two in the other order are refused. A table line is
// required for a table command and refused for a text command, and parts is refused for tables and
// for statements without rows.
TEST(CatalogueFormat, FaultsAreNamed)
{
    struct Case { const char* what; QString list; QString sql; QString mustMention; };
    const Case cases[] = {
        {"block not in the catalogue", kList, QStringLiteral("-- name: QueryZ\nSELECT 1;"), QStringLiteral("QueryZ")},
        {"params differ", kList, QStringLiteral("-- name: QueryA\n-- params: TmpDate date\nSELECT :TmpDate;"), QStringLiteral("QueryA")},
        {"params in another order", kList, QStringLiteral("-- name: QueryA\n-- params: TmpNo long, TmpDate date\nSELECT 1;"), QStringLiteral("QueryA")},
        {"placeholder not declared", kList, QStringLiteral("-- name: QueryA\nSELECT :TmpAutre;"), QStringLiteral("TmpAutre")},
        {"written twice", kList, QStringLiteral("-- name: MAJC\nDELETE FROM t;\n-- name: MAJC\nDELETE FROM t;"), QStringLiteral("MAJC")},
        {"table command without table", kList, QStringLiteral("-- name: DataB\nSELECT * FROM b;"), QStringLiteral("DataB")},
        {"text command naming a table", kList, QStringLiteral("-- name: MAJC\n-- table: t\nSELECT 1;"), QStringLiteral("MAJC")},
        {"table command read in parts", kList, QStringLiteral("-- name: DataB\n-- table: b\n-- parts: NoA\nSELECT * FROM b;"), QStringLiteral("DataB")},
        {"statement without rows read in parts", kList, QStringLiteral("-- name: MAJC\n-- parts: NoA\nDELETE FROM t;"), QStringLiteral("MAJC")},
        {"read in parts but sorted", kList, QStringLiteral("-- name: QueryA\n-- parts: NoA\nSELECT NoA FROM a ORDER BY NoA;"), QStringLiteral("QueryA")},
        {"read in parts but grouped", kList, QStringLiteral("-- name: QueryA\n-- parts: NoA\nSELECT max(NoA) FROM a GROUP BY b;"), QStringLiteral("QueryA")},
        {"read in parts but distinct", kList, QStringLiteral("-- name: QueryA\n-- parts: NoA\nSELECT DISTINCT NoA FROM a;"), QStringLiteral("QueryA")},
        {"read in parts but limited", kList, QStringLiteral("-- name: QueryA\n-- parts: NoA\nSELECT NoA FROM a LIMIT 5;"), QStringLiteral("QueryA")},
        {"read in parts but compound", kList, QStringLiteral("-- name: QueryA\n-- parts: NoA\nSELECT NoA FROM a UNION SELECT NoA FROM b;"), QStringLiteral("QueryA")},
        {"unknown fragment", kList, QStringLiteral("-- name: QueryA\nSELECT 1 WHERE {{Absent}};"), QStringLiteral("Absent")},
        {"fragment written twice", kList, QStringLiteral("-- fragment: F\n1 = 1\n-- fragment: F\n2 = 2\n-- name: QueryA\nSELECT 1;"), QStringLiteral("F")},
        {"fragment naming itself", kList, QStringLiteral("-- fragment: F\n1 = 1 AND {{F}}\n-- name: QueryA\nSELECT 1 WHERE {{F}};"), QStringLiteral("QueryA")},
        {"empty body", kList, QStringLiteral("-- name: MAJC\n"), QStringLiteral("MAJC")},
        {"unknown kind", QStringLiteral("X\tview\treadonly\trows\t\n"), {}, QStringLiteral("view")},
        {"unknown parameter type", QStringLiteral("X\ttext\treadonly\trows\tTmp number\n"), {}, QStringLiteral("number")},
        {"writable statement without rows", QStringLiteral("X\ttext\toptimistic\tnone\t\n"), {}, QStringLiteral("X")},
        {"name listed twice", QStringLiteral("X\ttext\treadonly\tnone\nX\ttext\treadonly\tnone\n"), {}, QStringLiteral("twice")},
        {"missing fields", QStringLiteral("X\ttext\n"), {}, QStringLiteral("catalogue.tsv:1")},
        {"returns differ", kList, QStringLiteral("-- name: MAJC\n-- returns: rows\nSELECT 1;"), QStringLiteral("MAJC")},
    };
    // EXPECT is used in the loop so that one failing case does not hide the ones after it; c.what
    // tells which case it was.
    for (const Case& c : cases) {
        const QString error = parseError(c.list, c.sql);
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_TRUE(error.contains(c.mustMention)) << c.what << ": " << error.toStdString();
    }
    // The third text is checked against the list as well: QueryZ is not in kList, so its line is
    // refused.
    EXPECT_FALSE(parseError(kList, {}, QStringLiteral("QueryZ\tListe\tCode\n")).isEmpty());
}

// Here no list exists to check against, so each block declares its own command. Without a returns
// line a statement returns no rows, as Mark shows, and the parameters come from the params line
// alone.
TEST(CatalogueFormat, TheProgramsStatementsDeclareThemselves)
{
    const Catalogue own = Catalogue::parseProgram(QStringLiteral("own.sql"), QStringLiteral(
        "-- heading\n-- name: Last\n-- returns: rows\nSELECT 1;\n"
        "-- name: Mark\n-- params: Jour date, No long\nUPDATE t SET d = :Jour WHERE n = :No;\n"));
    ASSERT_EQ(own.count(), 2);
    EXPECT_TRUE(own.command(QStringLiteral("Last")).returnsRows);
    EXPECT_FALSE(own.command(QStringLiteral("Mark")).returnsRows);
    EXPECT_EQ(own.command(QStringLiteral("Mark")).params.value(1).type, ParamType::Long);

    // Does for parseProgram what parseError does for parse.
    const auto error = [](const QString& sql) {
        try {
            Catalogue::parseProgram(QStringLiteral("own.sql"), sql);
        } catch (const CatalogueError& e) {
            return e.message();
        }
        // The type is spelt out because a lambda without a declared return type cannot deduce one
        // from empty braces.
        return QString();
    };
    EXPECT_TRUE(error(QStringLiteral("-- name: A\nUPDATE t SET d = :Jour;")).contains(QStringLiteral("Jour")))
        << "a placeholder needs its params line";
    EXPECT_TRUE(error(QStringLiteral("-- name: A\n-- returns: some\nSELECT 1;")).contains(QStringLiteral("some")));
    // A name line with nothing after it is a fault, not an unwritten command, since a program
    // statement has no list entry to fall back on.
    EXPECT_TRUE(error(QStringLiteral("-- name: A\n")).contains(QStringLiteral("A")));
}
