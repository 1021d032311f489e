/*
 * Checks the catalogue of SQL commands against a TestDatabase made afresh in each test. The first
 * tests walk Catalogue::builtIn() and hold its statements against SQLite itself: written ones must
 * prepare, and their columns must match the real tables or the lists spelt out here, in order. The
 * Lookups fixture then inserts a few linked rows, runs named lookups through run() with their
 * parameters and compares what comes back. Those expected values follow from the exact rows of
 * SetUp, so a change there has to be traced through the tests that use it.
 */
#include "data/DorvikStaging.h"
#include "support/TestDatabase.h"

#include <QMap>

using data::Catalogue;
using data::CommandKind;
using testsupport::TestDatabase;

namespace {

// The separator is a comma and one space, so the lists below must keep that spacing: without the
// space two names would stay joined as one. The text is read as UTF-8 because many column names
// carry accents.
QStringList split(const char* columns)
{
    return QString::fromUtf8(columns).split(QStringLiteral(", "));
}

// Takes the i-th value of each row, in row order, so that one comparison checks both the values
// and their sorting. A row too short for i gives an invalid QVariant instead of failing on the
// index.
QVariantList column(const QList<QVariantList>& rows, int i)
{
    QVariantList out;
    for (const auto& r : rows)
        out << r.value(i);
    return out;
}

} // namespace

TEST(Statements, EveryWrittenStatementPrepares)
{
    TestDatabase db;
    // The import statements read the staged tables and use the import's functions.
    data::prepareImportConnection(db.connection());
    for (const auto& d : Catalogue::builtIn().commands()) {
        // A command not yet written has no statement to hold to account; it is passed over here.
        if (!d.written)
            continue;
        // An empty error means that SQLite accepted the statement. Preparing resolves table,
        // column and function names without running anything, so a misspelt column shows here even
        // though the tables hold no suitable rows.
        EXPECT_EQ(db.prepareError(d.text).toStdString(), "") << d.name.toStdString() << " (" << d.source.toStdString() << ")";
    }
}

TEST(Statements, TableCommandsReadTheirWholeTable)
{
    TestDatabase db;
    int tables = 0;
    for (const auto& d : Catalogue::builtIn().commands()) {
        if (d.kind != CommandKind::Table)
            continue;
        ++tables;
        // Stops the test here, since the checks below need the command's text.
        ASSERT_TRUE(d.written) << d.name.toStdString();
        // Read as an aggregate: a recordset whose columns come from sqlite_master alone does not open.
        const QString real = db.scalar(QStringLiteral("SELECT max(name) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                       {d.table}).toText();
        // The comparison in the query is case-sensitive, and max() over no match is NULL. A header
        // that spells the table in another case therefore fails here, although SQLite would still
        // run the statement.
        EXPECT_EQ(real, d.table) << d.name.toStdString() << ": the header names the table's real name";
        // Both lists are compared in order, so a column that is missing, added or moved in the
        // statement fails.
        EXPECT_EQ(db.select(d.text).columns, db.tableColumns(d.table)) << d.name.toStdString();
    }
    // Keeps the loop from passing with too few commands: if table commands dropped out of the
    // catalogue, the checks above would simply run less often. Adding or removing a table command
    // means changing this number.
    EXPECT_EQ(tables, 43);
}

TEST(Statements, TableNamesMatchWithoutRegardToCase)
{
    TestDatabase db;
    // SQLite ignores ASCII case when it resolves a table name, but a name compared as text in
    // sqlite_master is matched exactly, hence the NOCASE. The answer shows the real spelling, with
    // its capital C.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT max(name) FROM sqlite_master WHERE type = 'table' AND name = 'Statscomplementaires' COLLATE NOCASE")).toText(),
              QStringLiteral("StatsComplementaires"));
    EXPECT_EQ(db.select(QStringLiteral("SELECT * FROM \"Statscomplementaires\"")).columns, db.tableColumns(QStringLiteral("StatsComplementaires")));
    EXPECT_EQ(db.select(Catalogue::builtIn().command(QStringLiteral("QueryStatsComplementaires")).text).columns.size(), 10);
}

TEST(Statements, LookupsReturnTheirColumnsInOrder)
{
    TestDatabase db;
    const QStringList adresses = db.tableColumns(QStringLiteral("Adresses"));
    const QStringList usagers = db.tableColumns(QStringLiteral("Usagers"));
    const QStringList etab = db.tableColumns(QStringLiteral("Etablissements"));
    const QStringList trips = db.tableColumns(QStringLiteral("TransportsEffectués"));
    // The statement puts a derived "Sexe" ahead of the table's columns, so the name occurs twice
    // and the stored one comes back as "Usagers.Sexe".
    QStringList queryUsagers = QStringList{QStringLiteral("Sexe")} + usagers;
    // The search starts at 1 to step over the derived column at 0 and find the stored one. It
    // relies on the table having a "Sexe" column, since a search without a match gives -1.
    queryUsagers[queryUsagers.indexOf(QStringLiteral("Sexe"), 1)] = QStringLiteral("Usagers.Sexe");

    // Lists that repeat a whole table are built from tableColumns, so they follow the schema when
    // it changes; the others are written out and pin names and order by hand.
    const QMap<QString, QStringList> expected = {
        {QStringLiteral("QueryAdresseUsager"), split("ChampTri, CodeAdresse, ListeAdresses, NoAdresse")},
        {QStringLiteral("QueryAdrTransfert"), split("CodeAdresse, ListeAdresses, NoAdresse")},
        {QStringLiteral("QueryMunicipalité"), split("CodeMunicipal, Municipalité, ListeMunicipalité, HorsTerritoire?, NomPostal, NoRoute")},
        {QStringLiteral("QueryMoyenTransport"), split("CodesMoyenTransport, MoyenTransport, ListeMoyenTransport, TypeMoyenTransport, NomTypeMoyenTransport")},
        {QStringLiteral("QueryAppareils"), split("CodesAppareils, Appareils, ListeAppareils, TypeAppareil, NomTypeAppareil")},
        {QStringLiteral("QueryModesPaiement"), split("CodeModePaiement, ModePaiement, ListeModesPaiement, Montant")},
        {QStringLiteral("QueryMotifs"), split("CodeMotif, Motif, ListeMotifs, TypeMotif, NomTypeMotif")},
        {QStringLiteral("QueryRoutes"), split("NuméroRoute, NomRoute, DescriptionRoute, NoEtNomRoute, Véhicule, NomVehicule, Colonne1, Colonne2, Colonne3, Colonne4, Colonne5, Colonne6, Colonne7, Affiche")},
        {QStringLiteral("QueryCodesAdmission"), split("CodeAdmission, TypeAdmission, ListeCodesAdmission")},
        {QStringLiteral("QueryEtablissements"), QStringList{QStringLiteral("ListeEtablissement")} + etab},
        {QStringLiteral("QueryAccompagnements"), split("CodesAccompagnements, Accompagnements, ListeAccompagnements")},
        {QStringLiteral("QuerySaisons"), split("Code, Nom, ListeSaisons, Description")},
        {QStringLiteral("QueryDeficiences"), split("CodesDefisciences, Defisciences, ListeDefisciences, TypeDefiscience, NomTypeDeficiences")},
        {QStringLiteral("QueryUsagersMatricules"), split("Matricule")},
        {QStringLiteral("QueryCodesFermeture"), split("CodeFermeture, Description, ListeCodesFermeture")},
        {QStringLiteral("QueryCodesModiAdmisssion"), split("Code, Description, ListeCodeModiAdm")},
        {QStringLiteral("QueryCodesDecision"), split("Code, Description, ListeCodesDecision")},
        {QStringLiteral("QueryCodesImpossibilite"), split("Code, Description, ListeCodeImpossibilite")},
        {QStringLiteral("QueryAdresses"), split("NoAdresse, TypeAdresse, NomTypeAdresse, CodeAdresse, NoRue, Rue, Appartement, Municipalite, NomMunicipalite, CodePostal, CasierPostal, Secteur, NomSecteur, DateMAJ")},
        {QStringLiteral("QueryAdressesPubliques"), split("CodeAdresse, NoRue, Rue, Municipalité, Appartement, CodePostal, CasierPostal")},
        {QStringLiteral("DataTranspEff"), trips},
        {QStringLiteral("QueryOperateurs"), db.tableColumns(QStringLiteral("Operateurs")) + QStringList{QStringLiteral("ListeOperateur")}},
        {QStringLiteral("QueryUsagers"), queryUsagers},
        {QStringLiteral("QuerySecteurs"), split("CodeSecteur, NomSecteur, ListeSecteur, NoRoute")},
        {QStringLiteral("QueryJoursFeries"), db.tableColumns(QStringLiteral("JoursFériés"))},
        {QStringLiteral("QueryAdressesParUsagers"), split("Matricule, RangAdresse") + adresses + split("NomTypeAdresse, NomMunicipalite, NomSecteur, Nom, Prenom")},
        {QStringLiteral("QueryDossiersFermes"), usagers + QStringList{QStringLiteral("NomEtatDossier")}},
        {QStringLiteral("QueryChoixAccompagnement"), split("CodesAccompagnements, ListeAccompagnement")},
        {QStringLiteral("QueryChoixTypeAdmission"), split("CodeAdmission, ListeAdmission")},
        {QStringLiteral("QueryEnfants"), split("NoEnfant, DateLimiteAdmission, ListeEnfantAdmission, DateLimiteAcc, ListeEnfantAcc")},
        {QStringLiteral("QueryCourses"), split("CodeRoute, CodeCourse, DescriptionCourse, ListeCourse, HeureDebut, HeureFin, Affiche")},
        {QStringLiteral("QueryCoursesCombo"), split("CodeRoute, CodeCourse, DescriptionCourse, ListeCourse, HeureDebut, HeureFin")},
        {QStringLiteral("QueryTelephones"), split("Matricule, Nom, Prenom, Type, Numero, Poste, Responsable, Description, NoTel")},
        {QStringLiteral("DataTranspEffDate"), trips},
    };
    // A key entered twice would collapse into one entry of the map and leave a lookup unchecked;
    // the count shows it.
    ASSERT_EQ(expected.size(), 34);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const auto& d = Catalogue::builtIn().command(it.key());
        ASSERT_TRUE(d.written) << it.key().toStdString();
        EXPECT_EQ(d.source, QStringLiteral("lookups.sql"));
        // The parameters are left unset: the column names are known even when no row is returned.
        EXPECT_EQ(db.select(d.text).columns, it.value()) << it.key().toStdString();
    }
}

TEST(Statements, ComboBindingsNameColumnsOfTheirCommand)
{
    TestDatabase db;
    const Catalogue& cat = Catalogue::builtIn();
    // Without this an empty list of combos would let the loop below pass with nothing checked.
    ASSERT_FALSE(cat.combos().isEmpty());
    for (const auto& c : cat.combos()) {
        // The bindings name columns by text, so renaming one in the SQL would break a combo
        // without any compile error. This ties the two together.
        const QStringList cols = db.select(cat.command(c.command).text).columns;
        EXPECT_TRUE(cols.contains(c.listColumn)) << c.command.toStdString() << " " << c.listColumn.toStdString();
        EXPECT_TRUE(cols.contains(c.boundColumn)) << c.command.toStdString() << " " << c.boundColumn.toStdString();
    }
    EXPECT_EQ(cat.combosOf(QStringLiteral("QueryEnfants")).size(), 2);
    // value(0) gives a default entry when the list is empty, so a lost binding fails the
    // comparison instead of the index.
    EXPECT_EQ(cat.combosOf(QStringLiteral("QueryRoutes")).value(0).boundColumn, QStringLiteral("NuméroRoute"));
}

// A small fixture for the lookups whose rows follow rules of their own.
class Lookups : public ::testing::Test {
protected:
    // Google Test builds a new fixture object for each test, so these rows go into a fresh
    // database each time and no test sees another's changes.
    void SetUp() override
    {
        // The rows come in contrasting pairs. Addresses 10 and 11 read the same, as do 13 and 14,
        // to show that duplicates merge; 12 has no municipality. User 12a closed in 2000, while 13
        // closed ten days before the real date, so it stays under a year whenever the test runs.
        db.exec(QStringLiteral(R"(
            INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité") VALUES ('STL', 'Saint-Laurent'), ('XXX', NULL);
            INSERT INTO "Adresses" ("NoAdresse", "CodeAdresse", "TypeAdresse", "NoRue", "Rue", "Municipalite") VALUES
                (1, 'HOP', 'P', '10', 'rue A', 'STL'), (2, 'TRM', 'T', '5', 'rue T', 'STL'), (3, 'clsc', 'P', '8', 'rue E', 'STL'),
                (10, NULL, 'D', '1', 'rue B', 'STL'), (11, NULL, 'D', '1', 'rue B', 'STL'),
                (12, NULL, 'C', '2', 'rue C', NULL), (13, NULL, 'A', '3', 'rue D', 'STL'), (14, NULL, 'A', '3', 'rue D', 'STL');
            INSERT INTO "Usagers" ("Matricule", "Nom", "Prenom", "NAM", "Sexe", "CodeFermeture", "DateFermeture",
                                   "NomEnfant1", "DateNaissEnfant1", "NomEnfant2", "NomEnfant3", "DateNaissEnfant3", "NoTel1", "NoTel2") VALUES
                ('9', 'Zoé', 'Ann', 'ABCD12510101', NULL, NULL, NULL, 'Léa', '2015-03-05', 'Max', 'Tom', '2019-12-31', '(514) 555-0001', NULL),
                ('10', 'Abel', 'Luc', 'ABCD12010101', 'f', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '(514) 555-0002'),
                ('12a', 'Old', 'Closed', NULL, NULL, 'AUTRE', '2000-01-01', NULL, NULL, NULL, NULL, NULL, NULL, NULL),
                ('13', 'New', 'Closed', NULL, NULL, 'AUTRE', date('now', 'localtime', '-10 days'), NULL, NULL, NULL, NULL, NULL, NULL, NULL);
            INSERT INTO "AdressesUsagers" ("Matricule", "NoAdresse", "RangAdresse") VALUES ('9', 10, 0), ('9', 1, 1), ('10', 11, 0);
            INSERT INTO "NoTelephone" ("Matricule", "Numero", "Type") VALUES ('9', '(514) 555-0009', 'C');
            INSERT INTO "Courses" ("CodeRoute", "CodeCourse", "DescriptionCourse", "Affiche") VALUES
                ('94', '002', 'Soir', 1), ('94', '001', 'Matin', 1), ('01', '001', 'Autre', 1);
        )"));
    }
    // Values are given by parameter name. One left out is how the tests below stand for "nothing
    // chosen yet".
    QList<QVariantList> run(const char* name, const QVariantMap& values = {})
    {
        return db.query(QString::fromUtf8(name), values).rows;
    }
    TestDatabase db;
};

TEST_F(Lookups, AddressesOfAUserInFourGroups)
{
    const auto rows = run("QueryAdresseUsager", {{QStringLiteral("TmpMatricule"), QStringLiteral("9")}});
    // User 9 has two linked addresses (A), then come the coded places clsc and HOP (B), the shared
    // homes and the type C address (C), and a single row for the twin addresses 13 and 14 (D).
    EXPECT_EQ(column(rows, 0), (QVariantList{"A", "A", "B", "B", "C", "C", "D"}));
    // The leading 0 is the RangAdresse of the link to address 10, and STL is the municipality's
    // code, not its name.
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("0 - 1 rue B, STL"));
    EXPECT_EQ(column(rows, 1).mid(2, 2), (QVariantList{"clsc", "HOP"})) << "codes sort without regard to case";
    // Two homes at the same address give one "Dadr" row, the first address number.
    EXPECT_EQ(rows[4][1].toString(), QStringLiteral("Cadr"));
    EXPECT_EQ(rows[4][2].toString(), QStringLiteral("Cadr - 2 rue C, ")); // no municipality: still listed
    EXPECT_EQ(rows[5][1].toString(), QStringLiteral("Dadr"));
    EXPECT_EQ(rows[5][3].toLongLong(), 10);
    EXPECT_EQ(rows[6][2].toString(), QStringLiteral("tmp - 3 rue D, STL"));
    EXPECT_TRUE(run("QueryAdresseUsager").isEmpty()) << "no user chosen: no rows";
}

TEST_F(Lookups, ChoicesOfEscortAndAdmission)
{
    // Keeps the first column, the code, which is enough to tell which choices are offered and in
    // what order.
    auto codes = [&](const char* name, const char* param, const char* value) {
        return column(run(name, {{QString::fromUtf8(param), QString::fromUtf8(value)}}), 0);
    };
    // A combined code is taken apart at the "&": "F&RP" offers F and RP, while a plain "O" offers
    // just itself.
    EXPECT_EQ(codes("QueryChoixAccompagnement", "tmpAccompagnement", "F&RP"), (QVariantList{"F", "RP"}));
    EXPECT_EQ(codes("QueryChoixAccompagnement", "tmpAccompagnement", "O"), (QVariantList{"O"}));
    EXPECT_TRUE(run("QueryChoixAccompagnement").isEmpty());
    // A6 does not exist among the codes: AP and AP6 are offered.
    EXPECT_EQ(codes("QueryChoixTypeAdmission", "tmpTypeAdmission", "AP6"), (QVariantList{"AP", "AP6"}));
    // The letter after the "&" shares the leading A, so "AS&E" stands for AS and AE. They come
    // back sorted by code, not in the order in which they were combined.
    EXPECT_EQ(codes("QueryChoixTypeAdmission", "tmpTypeAdmission", "AS&E"), (QVariantList{"AE", "AS"}));
    EXPECT_EQ(codes("QueryChoixTypeAdmission", "tmpTypeAdmission", "VIS"), (QVariantList{"VIS"}));
    EXPECT_TRUE(run("QueryChoixTypeAdmission").isEmpty());
}

TEST_F(Lookups, ChildrenWithTheirDateLimits)
{
    const auto rows = run("QueryEnfants", {{QStringLiteral("tmpMatricule"), QStringLiteral("9")}});
    ASSERT_EQ(rows.size(), 3);
    // The first limit falls on the fifth birthday and the second on the fourteenth: born
    // 2015-03-05 gives 2020 and 2029, shown day first. The leading 1 is the number of the
    // NomEnfant column.
    EXPECT_EQ(rows[0], (QVariantList{1, "05-03-2020", "Léa (Date limite: 05-03-2020)", "05-03-2029", "Léa (Date limite: 05-03-2029)"}));
    // Without a birth date the limit joins only its dash, and the child is still listed by name.
    EXPECT_EQ(rows[1], (QVariantList{2, "-", "Max (Date limite: -)", "-", "Max (Date limite: -)"}));
    EXPECT_EQ(rows[2][0].toInt(), 3);
    EXPECT_EQ(rows[2][1].toString(), QStringLiteral("31-12-2024"));
    EXPECT_TRUE(run("QueryEnfants").isEmpty());
}

TEST_F(Lookups, UsersAndFileNumbers)
{
    // Open files only, without the pseudo-users; the derived sex comes first.
    const auto users = run("QueryUsagers");
    // SetUp adds four users; 12a and 13 carry a closing code and drop out, which leaves 9 and 10.
    ASSERT_EQ(users.size(), 2);
    // Keyed by file number, so the check does not depend on the order of the users.
    QMap<QString, QString> sex;
    for (const auto& r : users)
        sex[r[1].toString()] = r[0].toString();
    EXPECT_EQ(sex.value(QStringLiteral("9")), QStringLiteral("Femme"));  // 7th NAM character 5
    EXPECT_EQ(sex.value(QStringLiteral("10")), QStringLiteral("Femme")); // stored "f"
    // Text order, numeric value above 0 ("12a" reads as 12, ARRET and VISIT as 0).
    EXPECT_EQ(column(run("QueryUsagersMatricules"), 0), (QVariantList{"10", "12a", "13", "9"}));
}

TEST_F(Lookups, ClosedFilesOfMoreThanAYear)
{
    // A date far ahead lets both closed files through the parameter, so the age rule alone keeps
    // 13 out. The second call sets the date one day before 12a was closed, and the parameter alone
    // leaves nothing.
    const auto rows = run("QueryDossiersFermes", {{QStringLiteral("TmpDate"), QStringLiteral("2100-01-01")}});
    EXPECT_EQ(column(rows, 0), (QVariantList{"12a"}));
    EXPECT_TRUE(run("QueryDossiersFermes", {{QStringLiteral("TmpDate"), QStringLiteral("1999-12-31")}}).isEmpty());
}

TEST_F(Lookups, TelephonesAndRuns)
{
    const auto phones = run("QueryTelephones");
    ASSERT_EQ(phones.size(), 3);
    // NoTel1 comes out as type A, NoTel2 as type B, and the NoTelephone row keeps its own C. Abel
    // has just a NoTel2, Zoé a NoTel1 and a C.
    EXPECT_EQ(column(phones, 3), (QVariantList{"B", "A", "C"})); // Abel before Zoé, then by type
    // A number stored on the user's own row has no NoTelephone record behind it, and -1 marks
    // that.
    EXPECT_EQ(phones[1][8].toLongLong(), -1);
    const auto runs = run("QueryCoursesCombo", {{QStringLiteral("TmpRoute"), QStringLiteral("94")}});
    // SetUp inserts 002 before 001, so this order comes from the statement. The run of route 01 is
    // left out.
    EXPECT_EQ(column(runs, 3), (QVariantList{"001, Matin", "002, Soir"}));
    // A route with an apostrophe is only a value: no rows, no error.
    EXPECT_TRUE(run("QueryCoursesCombo", {{QStringLiteral("TmpRoute"), QStringLiteral("9' OR '1'='1")}}).isEmpty());
    const auto mun = run("QueryMunicipalité");
    ASSERT_EQ(mun.size(), 2);
    // In SQL, joining text with NULL gives NULL, so the missing name of XXX empties the whole list
    // text while the row itself remains.
    EXPECT_TRUE(mun[1][2].isNull()) << "a municipality without name has no list text";
}
