// The user file reports (U1 to U8) and the code-table lists (O1 to O02) on a
// small fixture with known answers.
#include "printing/FenImprimer.h"
#include "PageFaults.h"
#include "PreviewTexts.h"
#include "PrintSession.h"
#include "printing/PrintState.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"
#include "services/CurrentOperator.h"
#include "services/ListState.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

using printing::FenImprimer;

namespace {

// Three files besides the seed's stop and visitor: two open (Roy in ALM,
// Albert in ROB), one closed (Caron in ALM).
class UserLists : public testsupport::Test {
protected:
    testsupport::TestDatabase db;

    void SetUp() override
    {
        // The session gets a fixed date and time instead of the machine's, so nothing printed
        // depends on the day the tests are run.
        startPrintSession(QDateTime(QDate(2002, 3, 15), QTime(9, 0)));
        // The three files are numbered in a different order from their names: by matricule Roy,
        // Albert, Caron; by name Albert, Caron, Roy. A report that ignored the chosen sort key
        // would therefore print them in a visibly wrong order.
        db.exec(QString::fromUtf8(
            "INSERT INTO \"Etablissements\" (\"CodeEtablissement\", \"Etablissement\") VALUES ('001', 'Transport adapté');"
            "INSERT INTO \"Municipalités\" (\"CodeMunicipal\", \"Municipalité\") VALUES ('ALM', 'Alma'), ('ROB', 'Roberval');"
            "INSERT INTO Usagers (Matricule, Nom, Prenom, EtatDossier, Municipalite, NoRue, Rue, CodePostal) VALUES "
            "('000001', 'Roy', 'Léa', 'A', 'ALM', '12', 'rue Sacré-Cœur', 'G8B 1A1'),"
            "('000002', 'Albert', 'Zoé', 'A', 'ROB', '5', 'boul. Marcotte', 'G8H 2B2'),"
            "('000003', 'Caron', 'Marc', 'F', 'ALM', '7', 'rue Price', 'G8B 3C3')"));
    }
    void TearDown() override
    {
        // The provider is set through a free function and not held by the fixture, so one left in
        // place would outlive this test; it is emptied before the base class tears down.
        printing::setActiveListProvider({});
        testsupport::Test::TearDown();
    }

    static void select(FenImprimer& w, const char* key) { clickNode(w, key); }
    // The users' field catalogue row whose code is `code`, as the first sort key.
    void sortBy(FenImprimer& w, const char* code)
    {
        // The combo is bound to the catalogue number written as text, and the number is looked up
        // by code so that no test has to hard-code it. The tests call this after select, once the
        // report is chosen.
        w.cmbChampTri[0]->setBoundText(QString::number(
            db.scalar(QStringLiteral("SELECT NoChampFiltre FROM ChampFiltre WHERE IsUsagers AND CodeChampFiltre = ?"),
                      {db::Value(QString::fromUtf8(code))})
                .toLong()));
    }
    // Returns the shared recordset by reference and does not open it. Tests rely on that to check
    // that a report left the list closed, so opening it must stay with the caller.
    db::Recordset& usersList() { return db.data().Recordsets(QStringLiteral("QueryUsagersPlus")); }
    // The users list as its window leaves it: open files only, by matricule, on Albert's row.
    void listAsTheWindowLeavesIt()
    {
        db::Recordset& list = usersList();
        if (!list.isOpen())
            list.open();
        list.setFilter(QStringLiteral("EtatDossier = 'A'"));
        list.setSort(QStringLiteral("Matricule"));
        list.moveFirst();
        // With this filter and sort Roy's 000001 comes before Albert, so the list rests on a row
        // other than the first. A report that rewound the list would then be caught by the check
        // of the current row.
        list.find(QStringLiteral("Matricule = '000002'"));
    }
    // U1 to U4 and how they print Albert, Caron and Roy: "Nom, Prenom", U4's labels "Prenom Nom".
    struct UserList {
        const char* key;
        // The order is fixed: 0 is Albert, 1 is Caron, 2 is Roy. The tests pick names by these
        // positions and also take them as the expected order by family name.
        QStringList names;
    };
    static const QList<UserList>& userLists()
    {
        static const QStringList byName{QString::fromUtf8("Albert, Zoé"), QString::fromUtf8("Caron, Marc"),
                                        QString::fromUtf8("Roy, Léa")};
        static const QList<UserList> lists{
            {"U1", byName}, {"U2", byName}, {"U3", byName},
            {"U4", {QString::fromUtf8("Zoé Albert"), QString::fromUtf8("Marc Caron"), QString::fromUtf8("Léa Roy")}}};
        return lists;
    }
    // Keeps the wanted texts in the order they were printed, repeats included, and matches whole
    // strings only. Comparing the result with a list thus checks presence, absence and order at
    // once; the order of the wanted names has no effect.
    static QStringList only(const QStringList& texts, const QStringList& wanted)
    {
        QStringList out;
        for (const QString& t : texts)
            if (wanted.contains(t))
                out << t;
        return out;
    }
};

TEST_F(UserLists, EveryRunBeforeTheUsersListIsReadPrintsTheSameOpenFiles)
{
    // Caron's file is closed.
    for (const auto& c : userLists()) {
        // A new window for each report, so that no choice made for the previous one carries over.
        FenImprimer w;
        select(w, c.key);
        sortBy(w, "Nom");
        // The first preview finishes before the second begins, so the pair shows whether a run
        // leaves something behind that changes the next one.
        const QStringList first = previewTexts(w), second = previewTexts(w);
        EXPECT_EQ(only(first, c.names), (QStringList{c.names[0], c.names[2]})) << c.key;
        EXPECT_EQ(second, first) << c.key;
        // Printing must not open the shared list as a side effect; if it did, the following
        // reports in this loop would no longer start from an unread list.
        EXPECT_FALSE(usersList().isOpen()) << c.key;
    }
}

TEST_F(UserLists, TheUserListsShowEveryLabelAndValueWholeAndApart)
{
    // Fills optional fields of Roy's file with long values so that the layout is tested with its
    // boxes occupied. The replacing insert works whether or not the code table already has an AF
    // row.
    db.exec(QString::fromUtf8(
        "INSERT OR REPLACE INTO \"CodesAccompagnements\" (\"CodesAccompagnements\", \"Accompagnements\") "
        "VALUES ('AF', 'Accompagnateur facultatif');"
        "UPDATE Usagers SET Accompagnement = 'AF', DateDernierTransport = '2002-03-14', NoTel1 = '(418) 555-1234', "
        "ResponsableTel1 = 'Gagnon', DateNaissance = '1950-12-25' WHERE Matricule = '000001'"));
    for (const UserList& list : userLists()) {
        const char* key = list.key;
        FenImprimer w;
        select(w, key);
        sortBy(w, "Nom");
        const report::PageModel pages = previewPages(w);
        // Stops the test when nothing was printed, since the checks below look at page 0.
        ASSERT_GE(pages.pageCount(), 1) << key;
        // Comparing with an empty string, not just testing a flag, makes a failure print the
        // faults themselves.
        EXPECT_EQ(pagefaults::listed(pages, 0), "") << key;
        // Converted to a string because comparing two character pointers would compare addresses,
        // not the text.
        if (std::string(key) == "U3") {
            EXPECT_TRUE(pages.contains(0, QStringLiteral("Accompagnateur facultatif")));
        }
    }
}

TEST_F(UserLists, TheUserListsSortByTheFirstKeyFilterWhenAskedAndLeaveTheUsersListAsItWas)
{
    {
        // A list not read yet: the open files it shows once read.
        FenImprimer w;
        // This window lives in its own block, so it is gone before the list is opened and set up
        // below.
        select(w, "U1");
        sortBy(w, "Nom");
        EXPECT_EQ(only(previewTexts(w), {QString::fromUtf8("Albert, Zoé"), QString::fromUtf8("Caron, Marc"),
                                         QString::fromUtf8("Roy, Léa")}),
                  (QStringList{QString::fromUtf8("Albert, Zoé"), QString::fromUtf8("Roy, Léa")}));
    }
    // Done once, before the loop: each report starts from the list as the previous one left it,
    // and the checks at the end of each pass hold it to this state.
    listAsTheWindowLeavesIt();
    // ALM matches Roy and Caron but not Albert, so the two settings of the check box give
    // different answers. Caron, whose file is closed, also shows that the stored filter is applied
    // in place of the list's own and not on top of it.
    services::listState().strFiltreUsagers = QStringLiteral("Municipalite = 'ALM'");
    for (const auto& c : userLists()) {
        const QString& albert = c.names[0];
        const QString& caron = c.names[1];
        const QString& roy = c.names[2];
        FenImprimer w;
        select(w, c.key);
        sortBy(w, "Nom");
        // Without the filter: the list's rows (no closed file), by name.
        EXPECT_EQ(only(previewTexts(w), c.names), (QStringList{albert, roy})) << c.key;
        // With it: every matching file, open or closed, by name.
        w.chkFiltre->click();
        EXPECT_EQ(only(previewTexts(w), c.names), (QStringList{caron, roy})) << c.key;
        w.chkFiltre->click();

        // The filter, sort, row count and current row are compared separately, because a report
        // could restore one and lose another, such as reapplying the filter but landing on the
        // first row.
        db::Recordset& list = usersList();
        EXPECT_EQ(list.filter().value_or(QString()), QStringLiteral("EtatDossier = 'A'")) << c.key;
        EXPECT_EQ(list.sort(), QStringLiteral("Matricule")) << c.key;
        EXPECT_EQ(list.recordCount(), 4) << c.key;   // with the stop and the visitor
        EXPECT_EQ(list.value(QStringLiteral("Matricule")).toText(), QStringLiteral("000002")) << c.key;
    }
}

TEST_F(UserLists, TheLabelsFitThreeAcrossAndTenDownOnALetterSheetWithoutAHeading)
{
    // Adds 30 open files, 000004 to 000033. With Roy, Albert and the seed's two that makes 34,
    // enough to fill one sheet and start another. Padding to six digits keeps text order equal to
    // number order.
    for (int i = 4; i <= 33; ++i)
        db.exec(QStringLiteral("INSERT INTO Usagers (Matricule, Nom, Prenom, EtatDossier) VALUES (?, ?, 'Jean', 'A')"),
                {db::Value(QString::number(i).rightJustified(6, u'0')), db::Value(QStringLiteral("Nom%1").arg(i, 2, 10, QChar(u'0')))});
    FenImprimer w;
    select(w, "U4");
    sortBy(w, "Matricule");
    const QStringList texts = previewTexts(w);
    EXPECT_EQ(w.Report->formulaText(1), QStringLiteral("''"));   // neither heading nor filter
    EXPECT_FALSE(texts.contains(QStringLiteral("Transport adapté")));
    ASSERT_EQ(w.pages().pageCount(), 2);   // 34 open files: 30 labels, then 4
    const report::Page& first = w.pages().pages[0];
    QList<double> lefts, tops;
    for (const report::PageText& t : first.texts) {
        if (!t.bold)
            continue;   // the name line of each label
        // Positions are kept in the order they are first met and are not sorted, so the loops
        // below also require columns to run left to right and rows top to bottom. The comparison
        // is exact: names in one column must share the very same left edge.
        if (!lefts.contains(t.rect.left())) lefts << t.rect.left();
        if (!tops.contains(t.rect.top())) tops << t.rect.top();
    }
    // The two sizes are asserted, not merely expected, because the loops index the lists up to 2
    // and 9.
    ASSERT_EQ(lefts.size(), 3);
    ASSERT_EQ(tops.size(), 10);
    // Labels of 2 5/8 in by 1 in: three columns 198 pt apart within 6 pt, rows 72 pt apart, the first 1/2 in down.
    for (int c = 0; c < 3; ++c) {
        // The last column starts at 13.5 + 396 = 409.5 pt and ends 189 pt further at 598.5,
        // leaving the same 13.5 pt margin on a sheet 612 pt wide.
        const double labelLeft = 13.5 + 198 * c;
        EXPECT_GE(lefts[c], labelLeft) << c;
        // Allows the name to start at most 19 pt inside its label, so that 170 pt of text still
        // fits in the 189.
        EXPECT_LE(lefts[c] + 170, labelLeft + 189) << c;
    }
    for (int r = 0; r < 10; ++r) {
        EXPECT_GE(tops[r], 36 + 72 * r) << r;
        // Leaves 52 pt from the top of the name line down to the label's lower edge, so the name
        // may sit at most 20 pt down. The tenth row ends at 36 + 720 = 756 pt, half an inch above
        // the foot of a 792 pt sheet.
        EXPECT_LE(tops[r] + 52, 36 + 72 * (r + 1)) << r;
    }
}

TEST_F(UserLists, ALabelLeavesOutAMissingFirstNameAndNamesTheApartment)
{
    db.exec(QStringLiteral("UPDATE Usagers SET Prenom = NULL, Appartement = '4' WHERE Matricule = '000001'"));
    FenImprimer w;
    select(w, "U4");
    sortBy(w, "Matricule");
    const QStringList texts = previewTexts(w);
    // The match is on the whole text, so a stray space or separator left by the missing first name
    // would fail here.
    EXPECT_TRUE(texts.contains(QStringLiteral("Roy")));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("12 rue Sacré-Cœur, app. 4")));
    // Albert has no apartment, so his line must end after the street without the suffix.
    EXPECT_TRUE(texts.contains(QStringLiteral("5 boul. Marcotte")));
}

TEST_F(UserLists, TheRequestFormPrintsTheUsersListAsItStands)
{
    db::Recordset& list = usersList();
    list.open();
    // The test opens and filters the list itself because this report takes its rows from the list,
    // not from a sort key or the stored filter.
    list.setFilter(QStringLiteral("Matricule = '000002'"));
    FenImprimer w;
    select(w, "U6");
    const QStringList texts = previewTexts(w);
    EXPECT_EQ(w.pages().pageCount(), 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("Albert")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Roy")));
    EXPECT_EQ(w.Report->formulaText(1), QString::fromUtf8("'Transport adapté'"));

    // Digits sort before letters, so the second condition keeps the numbered files and, among the
    // open ones, leaves Roy and Albert. The same window is used again to show that a preview
    // follows the list's present filter and order.
    list.setFilter(QStringLiteral("EtatDossier = 'A' And Matricule < 'A'"));
    list.setSort(QStringLiteral("Nom DESC"));
    const QStringList two = previewTexts(w);
    EXPECT_EQ(w.pages().pageCount(), 2);   // one form a page, in the list's order
    EXPECT_EQ(only(two, {QStringLiteral("Albert"), QStringLiteral("Roy")}), (QStringList{QStringLiteral("Roy"), QStringLiteral("Albert")}));
}

TEST_F(UserLists, AdmissionEndsClosuresAndCountersListTheirRows)
{
    // The dates sit on the edges of the periods asked for below: an admission ending on 15 March
    // and one on the 16th, closings on 1 and 31 January. Roy gets a closing date but stays open,
    // to tell the file's state from its date.
    db.exec(QString::fromUtf8(
        "INSERT INTO CodesAdmission (CodeAdmission, TypeAdmission) VALUES ('R', 'Régulière');"
        "UPDATE Usagers SET TypeAdmission = 'R', DateFinAdmission = '2002-03-15' WHERE Matricule = '000001';"
        "UPDATE Usagers SET DateFinAdmission = '2002-03-16' WHERE Matricule = '000002';"
        "UPDATE Usagers SET DateFermeture = '2002-01-01', CodeFermeture = 'DEC' WHERE Matricule = '000003';"
        "UPDATE Usagers SET DateFermeture = '2002-01-31', TotalTransport = 12 WHERE Matricule = '000001';"
        "INSERT INTO Usagers (Matricule, Nom, Prenom, EtatDossier, DateFermeture, CodeFermeture, DateFinAdmission) VALUES "
        "('000004', 'Dion', '', 'F', '2002-01-31', 'DEM', '2001-12-01')"));
    FenImprimer w;
    select(w, "U5");
    // One date bounds this report from above: Roy's 15 March and Dion's 1 December 2001 are
    // listed, Albert's 16 March is not. Being open or closed plays no part, as Roy is open and
    // Dion closed.
    w.dteDateDebut->setValue(QDate(2002, 3, 15));
    QStringList texts = previewTexts(w);
    EXPECT_EQ(w.Report->formulaText(4), QStringLiteral("'15-03-2002'"));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Roy, Léa")));            // ends on the day
    EXPECT_TRUE(texts.contains(QString::fromUtf8("R, Régulière")));
    EXPECT_TRUE(texts.contains(QStringLiteral("000004")));                 // no first name: an empty name
    EXPECT_FALSE(texts.contains(QString::fromUtf8("Albert, Zoé")));        // the day after
    EXPECT_FALSE(texts.contains(QStringLiteral("Caron, Marc")));           // no end date

    select(w, "U8");
    w.dteDateDebut->setValue(QDate(2002, 1, 1));
    w.dteDateFin->setValue(QDate(2002, 1, 31));
    texts = previewTexts(w);
    EXPECT_EQ(w.Report->formulaText(5), QStringLiteral("'01-01-2002'"));
    EXPECT_EQ(w.Report->formulaText(6), QStringLiteral("'31-01-2002'"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Caron")));   // closed on the first day
    EXPECT_TRUE(texts.contains(QStringLiteral("Dion")));    // and on the last
    EXPECT_FALSE(texts.contains(QStringLiteral("Roy")));    // an open file with a closing date
    // The count confirms that Caron and Dion are the only rows, which the text checks alone would
    // not prove.
    EXPECT_EQ(w.Report->sourceRowCount(), 2);

    select(w, "U7");
    texts = previewTexts(w);
    EXPECT_EQ(w.Report->sourceRowCount(), 3);   // Dion has no first name
    EXPECT_TRUE(texts.contains(QStringLiteral("12")));
    // Counters changed since the last run are printed.
    db.exec(QStringLiteral("UPDATE Usagers SET TotalTransport = 345 WHERE Matricule = '000001'"));
    // The report is not selected again, so the new value can only appear if the preview reads the
    // counters afresh.
    EXPECT_TRUE(previewTexts(w).contains(QStringLiteral("345")));
}

TEST_F(UserLists, AddressesAndPublicAddressesShareOneDesignWithTheirOwnTitleAndRows)
{
    // One address of each type, so that the full list and the public one must differ in their
    // rows.
    db.exec(QStringLiteral("INSERT INTO Adresses (NoAdresse, TypeAdresse, CodeAdresse, Rue) VALUES "
                           "(1, 'P', 'HOPITAL', 'rue Hôtel-Dieu'), (2, 'D', 'DOMICILE ROY', 'rue Sacré-Cœur'), "
                           "(3, 'T', 'TRANSFERT', 'rue Price')"));
    FenImprimer w;
    select(w, "O2");
    QStringList texts = previewTexts(w);
    EXPECT_TRUE(texts.contains(QStringLiteral("Liste des adresses")));
    // The shorter title is the beginning of the longer one, but the list is searched for whole
    // strings, so each title can be told from the other.
    EXPECT_FALSE(texts.contains(QStringLiteral("Liste des adresses publiques")));
    EXPECT_EQ(only(texts, {QStringLiteral("HOPITAL"), QStringLiteral("DOMICILE ROY"), QStringLiteral("TRANSFERT")}).size(), 3);
    EXPECT_TRUE(w.Report->recordSelectionFormula().isEmpty());

    // Switching in the same window checks that the title and rows of the previous list do not
    // linger in the shared design.
    select(w, "O3");
    texts = previewTexts(w);
    EXPECT_TRUE(texts.contains(QStringLiteral("Liste des adresses publiques")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Liste des adresses")));
    EXPECT_EQ(only(texts, {QStringLiteral("HOPITAL"), QStringLiteral("DOMICILE ROY"), QStringLiteral("TRANSFERT")}),
              QStringList{QStringLiteral("HOPITAL")});
    EXPECT_EQ(w.Report->recordSelectionFormula(), QStringLiteral("{VelmoranData_QueryAdresses.TypeAdresse} = 'P'"));
}

TEST_F(UserLists, TheOperatorsListReadsNoPasswordAndTheHolidaysAreReadAgain)
{
    db.exec(QStringLiteral("INSERT INTO Operateurs (CodeOp, NomOp, Password, AccesImprimer) VALUES "
                           "('AAA', 'Alice', 'motdepasse', 1), ('ZZZ', 'Zoé', 'secret', 0)"));
    // The recordset is opened and moved to its last row beforehand, so that the check of its
    // current row after printing shows whether the report disturbed it.
    db::Recordset& ops = db.data().openQuery(QStringLiteral("QueryOperateurs"));
    ops.moveLast();
    FenImprimer w;
    select(w, "O01");
    const QStringList texts = previewTexts(w);
    // An index of -1 means the report's definition has no such field, a stronger check than the
    // absence of the password from the printed text.
    EXPECT_EQ(w.Report->definition().fieldIndex(QStringLiteral("Password")), -1);
    // Compared with the table's own count, not a fixed number, since it may hold operators besides
    // the two added here.
    EXPECT_EQ(w.Report->sourceRowCount(), db.scalar(QStringLiteral("SELECT COUNT(*) FROM Operateurs")).toLong());
    EXPECT_TRUE(texts.contains(QStringLiteral("Alice")));
    EXPECT_FALSE(texts.contains(QStringLiteral("motdepasse")));
    EXPECT_EQ(ops.value(QStringLiteral("CodeOp")).toText(), QStringLiteral("ZZZ"));

    select(w, "O6");
    // The texts are not needed; this run makes the report read the table while it is empty, so
    // that the holiday added next can only be printed by a second reading.
    previewTexts(w);
    EXPECT_EQ(w.Report->sourceRowCount(), 0);
    db.exec(QString::fromUtf8("INSERT INTO \"JoursFériés\" (\"JournéeFériée\", \"NomJournéeFériée\") VALUES ('2002-07-01', 'Fête du Canada')"));
    EXPECT_TRUE(previewTexts(w).contains(QString::fromUtf8("Fête du Canada")));
}

} // namespace
