/*
 * Drives the print window as an operator would: choosing a report in the tree, filling in dates,
 * route, sort keys and filter, then previewing or printing. Each test starts from a fixed clock
 * and a small database, and reads the result from the chosen report type, the report's formulas
 * and the texts on the pages. Message boxes and dialogs are answered by a script, which has to be
 * set before the call that opens them. The board's active view, the list state and the requery
 * flags live outside the window, so several tests build one window after another to see what
 * carries over.
 */
#include "printing/FenImprimer.h"
#include "PageFaults.h"
#include "PrintSession.h"
#include "PreviewTexts.h"
#include "data/Catalogue.h"
#include "printing/FenPreview.h"
#include "printing/Install.h"
#include "printing/PrintState.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TimePicker.h"
#include "platform/db/Clock.h"
#include "platform/report/ReportPreview.h"
#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/FenErreur.h"
#include "services/Forms.h"
#include "services/ListState.h"
#include "services/RequeryFlags.h"
#include "support/ReadsWhole.h"
#include "support/TestDatabase.h"
#include "../services/EntryFixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using printing::FenImprimer;
using testsupport::prompts;

namespace {

// Shared by the tests of this file that need a database: one establishment, two routes and the
// clock at 15 March 2002, which is also the date a new window proposes.
class Printing : public testsupport::Test {
protected:
    testsupport::TestDatabase db;

    void SetUp() override
    {
        startPrintSession(QDateTime(QDate(2002, 3, 15), QTime(9, 0)));
        db.exec(QString::fromUtf8("INSERT INTO \"Etablissements\" (\"CodeEtablissement\", \"Etablissement\") "
                                  "VALUES ('001', 'Transport adapté de l''Érable')"));
        // Without a last update date no report date is refused. The test of the refusals sets one
        // itself.
        db.exec(QStringLiteral("UPDATE Options SET DateDerniereMAJ = NULL"));
        db.exec(QString::fromUtf8("INSERT INTO \"Routes\" (\"NuméroRoute\", \"NomRoute\") VALUES ('07', 'Nord'), ('12', 'Sud')"));
    }
    void TearDown() override
    {
        endPrintSession();
        testsupport::Test::TearDown();
    }

    // Has to be called before the window is built, since the window takes its first report and
    // date from this provider as it opens. View 8 is the dispatch view, which starts on T1.
    void activeBoard(int view, QDate date = {})
    {
        printing::setActiveListProvider([=] { return printing::ActiveList{QStringLiteral("FenReservation"), view, date}; });
    }


    // The first row of a field catalogue as the first sort key.
    void chooseFirstKey(FenImprimer& w, const char* flag)
    {
        // The lowest number is taken from the database, so the tests do not depend on a given
        // field. The flag is the name of a column and goes into the SQL as it is, so it must be a
        // literal.
        w.cmbChampTri[0]->setBoundText(QString::number(
            db.scalar(QStringLiteral("SELECT MIN(NoChampFiltre) FROM ChampFiltre WHERE %1").arg(QLatin1String(flag))).toLong()));
    }

    static void select(FenImprimer& w, const char* key) { clickNode(w, key); }
};

TEST_F(Printing, PreselectionFollowsTheActiveListWindowAndItsView)
{
    const struct {
        const char* form;
        int view;
        const char* selected;
        const char* visible;
    } cases[] = {
        {"", 0, "", ""},           {"FenUsagers", 1, "U1", "U1"},     {"FenUsagers", 2, "U5", "U1"},
        {"FenUsagers", 3, "U", "U1"}, {"FenReservation", 4, "T1", "T1"}, {"FenReservation", 5, "T1", "T1"},
        {"FenReservation", 6, "R3", "R3"}, {"FenReservation", 7, "T1", "T1"}, {"FenReservation", 9, "S1", "S1"},
        {"FenOptions", 1, "", ""},
    };
    for (const auto& c : cases) {
        const QString form = QString::fromUtf8(c.form);
        const int view = c.view;
        printing::setActiveListProvider([=] { return printing::ActiveList{form, view, QDate(2001, 1, 2)}; });
        FenImprimer w;
        EXPECT_EQ(w.selectedKey(), QString::fromUtf8(c.selected)) << c.form << view;
        if (*c.visible) {
            EXPECT_TRUE(w.node(QString::fromUtf8(c.visible))->parent()->isExpanded()) << c.form << view;
        }
        // Of the views tried here, only view 9 passes its date on. The others start on the clock's
        // day, although the provider gives 2 January 2001 each time.
        const QDate expected = view == 9 ? QDate(2001, 1, 2) : QDate(2002, 3, 15);
        EXPECT_EQ(w.dteDateDebut->date(), expected) << c.form << view;
    }
}

TEST_F(Printing, BoardDispatchViewSelectsT1WithItsDateAndRouteSheetParameters)
{
    activeBoard(8, QDate(2002, 3, 15));
    FenImprimer w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Imprimer"));
    EXPECT_EQ(w.TreePrint->topLevelItemCount(), 6);
    EXPECT_EQ(w.selectedKey(), QStringLiteral("T1"));
    EXPECT_EQ(w.dteDateFin->date(), QDate(2002, 3, 15));
    EXPECT_EQ(w.dteHeureDebut->time(), QTime(6, 0));
    EXPECT_EQ(w.dteHeureFin->time(), QTime(19, 0));
    EXPECT_TRUE(w.dteDateDebut->isEnabled());
    // The end date is filled in but disabled, because T1 covers a single day.
    EXPECT_FALSE(w.dteDateFin->isEnabled());
    EXPECT_TRUE(w.cmbRoute->isEnabled());
    EXPECT_TRUE(w.txtLignes->isEnabled());
    EXPECT_TRUE(w.cmbRoute->boundText().isEmpty());
    EXPECT_FALSE(w.frmTri->isEnabled());

    // The values stay as the operator moves from report to report.
    w.dteHeureDebut->setValue(QTime(7, 30));
    select(w, "U5");
    EXPECT_FALSE(w.dteHeureDebut->isEnabled());
    select(w, "T1");
    EXPECT_EQ(w.dteHeureDebut->time(), QTime(7, 30));
    select(w, "U1");
    EXPECT_FALSE(w.FrameDateHeure->isEnabled());
}

// The route sheets' date typed from its day over the board's dispatch day.
TEST_F(Printing, TheDateTypedFromTheDayIsTheOneTyped)
{
    activeBoard(8, QDate(2002, 3, 15));
    FenImprimer w;
    w.show();
    QApplication::setActiveWindow(&w);
    enter(w.dteDateDebut);
    // Eight digits without separators, read as day, month and year: 04 01 2003 is 4 January. The
    // last digit completes the date and moves the focus on, which the check after it confirms.
    keys("04012003");
    EXPECT_EQ(w.dteDateDebut->date(), QDate(2003, 1, 4));
    EXPECT_FALSE(w.dteDateDebut->hasFocus());
}

// Tab goes through the route sheets' selection as it stands on the screen: the date, the
// hours, the route, the lines; then the filter's box and the buttons, and back to the tree.
TEST_F(Printing, TabFollowsTheSelectionAsItStandsOnTheScreen)
{
    activeBoard(8, QDate(2002, 3, 15));
    FenImprimer w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.TreePrint->setFocus();
    // The expected order of the stops. The walk is compared as one joined string, so a failure
    // shows the whole order found and not just the first difference.
    const QStringList stops = {"dteDateDebut", "dteHeureDebut", "dteHeureFin", "cmbRoute", "txtLignes",
                               "chkFiltre", "BImprimer", "BOK", "BAnnuler", "TreePrint"};
    EXPECT_EQ(testsupport::tabWalk(stops), stops.join(u' ').toStdString());
}

TEST(PrintingUnderX, TabFollowsTheSelectionAsItStandsOnTheScreen)
{
    // Runs the test above under X through its full name; renaming either the suite or the test
    // means changing this string too.
    testsupport::expectPassesUnderX("Printing.TabFollowsTheSelectionAsItStandsOnTheScreen");
}

TEST_F(Printing, TreeKeysJumpToReports)
{
    FenImprimer w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.TreePrint->setFocus();
    // The handler is called directly to see its result: true means that the key was used, false
    // that it is left to the tree's own search.
    auto type = [&](QChar c) { return w.TreePrint_KeyPress(c); };
    EXPECT_TRUE(type(u's'));
    EXPECT_EQ(w.selectedKey(), QStringLiteral("S1"));
    EXPECT_TRUE(type(u'6'));
    EXPECT_EQ(w.selectedKey(), QStringLiteral("SC1"));   // through S6
    EXPECT_TRUE(type(u'2'));
    EXPECT_EQ(w.selectedKey(), QStringLiteral("SC2"));
    // The focus may be on an editor inside the date picker rather than on the picker itself, so
    // both cases are accepted.
    EXPECT_EQ(QApplication::focusWidget() ? w.dteDateDebut->isAncestorOf(QApplication::focusWidget())
                                                || QApplication::focusWidget() == w.dteDateDebut
                                          : false,
              true);
    // The keys build on the current selection: O then 0 gives O01, after which 2 gives O02. In the
    // T reports reached through f, 5 replaces the 2 before it and leads to T5, not to a node named
    // T25.
    EXPECT_TRUE(type(u'O'));
    EXPECT_TRUE(type(u'0'));
    EXPECT_EQ(w.selectedKey(), QStringLiteral("O01"));
    EXPECT_TRUE(type(u'2'));
    EXPECT_EQ(w.selectedKey(), QStringLiteral("O02"));
    EXPECT_FALSE(type(u'3'));                             // O03 names no node: passed to the tree
    EXPECT_EQ(w.selectedKey(), QStringLiteral("O02"));
    EXPECT_TRUE(type(u'f'));
    EXPECT_TRUE(type(u'2'));
    EXPECT_TRUE(type(u'5'));
    EXPECT_EQ(w.selectedKey(), QStringLiteral("T5"));
    // 7 names no report here and is passed on, whereas 0 is used up without moving the selection.
    EXPECT_FALSE(type(u'7'));
    EXPECT_TRUE(type(u'0'));                              // swallowed
    EXPECT_EQ(w.selectedKey(), QStringLiteral("T5"));
}

TEST_F(Printing, OnTheDispatchViewADigitPutsTheFocusInTheRouteAndLettersReachTheTreeFromElsewhere)
{
    activeBoard(8, QDate(2002, 3, 15));
    FenImprimer w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.TreePrint->setFocus();
    // A real key event this time, so that the path through the tree's event handling is tested
    // too. After the report is chosen the operator can go straight on to the route.
    QTest::keyClick(w.TreePrint, Qt::Key_4);
    EXPECT_EQ(w.selectedKey(), QStringLiteral("T4"));
    EXPECT_TRUE(w.cmbRoute->hasFocus());

    w.txtLignes->setFocus();
    // A digit belongs to the field being typed in, so the selection must not move. The letter
    // after it goes to the tree from the same field and takes the focus there.
    QTest::keyClick(w.txtLignes, Qt::Key_3);
    EXPECT_EQ(w.txtLignes->text(), QStringLiteral("3"));
    QTest::keyClick(w.txtLignes, Qt::Key_R);
    EXPECT_EQ(w.selectedKey(), QStringLiteral("R1"));
    EXPECT_TRUE(w.TreePrint->hasFocus());
}

TEST_F(Printing, StatisticsAndCumulativeReportsShareTheirKeptKeys)
{
    FenImprimer w;
    select(w, "S1");
    w.cmbChampTri[0]->setBoundText(QStringLiteral("%1").arg(db.scalar(
        QStringLiteral("SELECT MIN(NoChampFiltre) FROM ChampFiltre WHERE IsStatistiques")).toLong()));
    const QString first = w.cmbChampTri[0]->boundText();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(w.cmbChampTri[0]->text().isEmpty());
    w.chkClefTri[0]->click();
    // The highest number, where the first key took the lowest, so that the two keys differ and a
    // mix-up would show.
    const QString second = QString::number(db.scalar(
        QStringLiteral("SELECT MAX(NoChampFiltre) FROM ChampFiltre WHERE IsStatistiques")).toLong());
    w.cmbChampTri[1]->setBoundText(second);
    select(w, "S4");   // leaving S1 keeps its keys; S4 offers S1's second key
    // A reference, so the checks after the next selection see the new contents without reading the
    // state again.
    services::ClefsTri& kept = services::listState().ClefsTriRapportStatistiques;
    EXPECT_EQ(kept[0], first);
    EXPECT_EQ(w.cmbChampTri[1]->boundText(), second);
    EXPECT_FALSE(w.cmbChampTri[0]->isEnabled());
    EXPECT_TRUE(w.chkClefTri[0]->isChecked());
    // S1 and S4 share one set of three keys. S4 has no first key, so leaving it clears the one S1
    // had stored and keeps the second.
    select(w, "T1");   // leaving S4 stores "", its second key, ""
    EXPECT_EQ(kept[0], QString());
    EXPECT_EQ(kept[1], second);
    EXPECT_EQ(kept[2], QString());
}

// The keys of the report on display when the window closes are kept, and a
// reopening on another report does not wipe them.
TEST_F(Printing, KeptSortKeysSurviveTheWindowsReopening)
{
    const QString code = QString::number(
        db.scalar(QStringLiteral("SELECT MIN(NoChampFiltre) FROM ChampFiltre WHERE IsUsagers")).toLong());
    {
        FenImprimer w;
        select(w, "U2");
        w.cmbChampTri[0]->setBoundText(code);
        // Closing the window also stores the keys, just as moving to another report does.
        w.BAnnuler->click();
    }
    EXPECT_EQ(services::listState().ClefsTriRapportUsagers[0], code);
    activeBoard(8, QDate(2002, 3, 15));
    {
        FenImprimer w;   // set up on T1: the user keys stay
        EXPECT_EQ(w.selectedKey(), QStringLiteral("T1"));
    }
    EXPECT_EQ(services::listState().ClefsTriRapportUsagers[0], code);
    printing::setActiveListProvider([] { return printing::ActiveList{QStringLiteral("FenUsagers"), 1, {}}; });
    FenImprimer w;
    EXPECT_EQ(w.selectedKey(), QStringLiteral("U1"));
    // The key was chosen in U2 and comes back in U1, since the user reports share one set. With a
    // single key kept, the second box stays disabled.
    EXPECT_EQ(w.cmbChampTri[0]->boundText(), code);
    EXPECT_FALSE(w.cmbChampTri[1]->isEnabled());
}

TEST_F(Printing, TheChecksRefuseARunWithTheirMessages)
{
    FenImprimer w;
    w.show();
    QApplication::setActiveWindow(&w);   // the refusal's focus is looked at in the active window
    select(w, "S1");
    // The answer and the expected text are set first, because LanceApercu() does not return until
    // the box is answered.
    prompts().answer(ui::Answer::Ok, QStringLiteral("Vous devez fournir une clef de tri."));
    w.LanceApercu();
    // Refused before a type is chosen, so it is still 0. The refusal on the date below comes
    // later, when the type is already 11.
    EXPECT_EQ(printing::printState().TypeRapportChoisi, 0);
    EXPECT_TRUE(w.cmbChampTri[0]->hasFocus());

    select(w, "T1");
    prompts().answer(ui::Answer::Ok, QString::fromUtf8("Vous devez sélectionner une route."));
    w.LanceApercu();
    w.cmbRoute->setBoundText(QStringLiteral("07"));
    EXPECT_EQ(w.cmbRoute->text(), QStringLiteral("07-Nord"));
    // The text is now "07" and no longer "07-Nord". A typed text that matches no choice as
    // displayed has to be chosen again, even though it is a valid route number.
    w.cmbRoute->setText(QStringLiteral("07"));
    prompts().answer(ui::Answer::Ok, QString::fromUtf8("Resélectionnez la route S.V.P."));
    w.LanceApercu();

    w.cmbRoute->setBoundText(QStringLiteral("07"));
    // The report's date is 15 March 2002, one day before this update, so it is refused as earlier.
    db.exec(QStringLiteral("UPDATE Options SET DateDerniereMAJ = '2002-03-16'"));
    prompts().answer(ui::Answer::Ok, QStringLiteral("antérieures à la date de la dernière mise-à-jour"));
    w.LanceApercu();
    EXPECT_EQ(printing::printState().TypeRapportChoisi, 11);   // chosen, then refused
}

// No Options row: no date is refused, and the recall list's heading reads no value.
TEST_F(Printing, AnEmptyOptionsTableRefusesNoDate)
{
    db.exec(QStringLiteral("DELETE FROM Options"));
    FenImprimer w;
    select(w, "T1");
    w.cmbRoute->setBoundText(QStringLiteral("07"));
    previewTexts(w);
    EXPECT_EQ(printing::printState().TypeRapportChoisi, 11);
    select(w, "R1");
    previewTexts(w);
    EXPECT_EQ(w.pages().orientation, 2);   // R1: legal landscape
}

TEST_F(Printing, R3AsksForNoRouteAndPrintsTheWithdrawalsAsTheyStand)
{
    FenImprimer w;
    select(w, "R3");
    // The route is offered but may stay empty: unlike T1, R3 runs without one.
    EXPECT_TRUE(w.cmbRoute->isEnabled());
    const QStringList texts = previewTexts(w);
    EXPECT_EQ(printing::printState().TypeRapportChoisi, 19);
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Transport adapté de l'Érable")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Retraits réguliers")));
}

TEST_F(Printing, AnEmptyCodeTableListShowsItsHeadings)
{
    FenImprimer w;
    select(w, "O8");
    const QStringList texts = previewTexts(w);
    EXPECT_TRUE(texts.contains(QStringLiteral("Motifs de transport")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Motif")));
    // A table without rows still gives one numbered page with its title and column heading, not an
    // empty preview.
    EXPECT_TRUE(texts.contains(QStringLiteral("Page 1 de 1")));
    EXPECT_EQ(w.pages().orientation, 1);
}

TEST_F(Printing, TheOperatorsListPrintsNoPasswordLeavesTheCurrentRowAndNeedsItsRight)
{
    db.exec(QStringLiteral("INSERT INTO Operateurs (CodeOp, NomOp, Password) VALUES ('AAA', 'Alice', 'motdepasse'), "
                           "('ZZZ', 'Zoé', 'secret')"));
    // A recordset open elsewhere in the program, placed on its last row. The report reads the same
    // operators and must not move it, or the window using it would find itself on another one.
    db::Recordset& ops = db.data().openQuery(QStringLiteral("QueryOperateurs"));
    ops.moveLast();
    const QString current = ops.value(QStringLiteral("CodeOp")).toText();
    FenImprimer w;
    select(w, "O01");
    const QStringList texts = previewTexts(w);
    EXPECT_TRUE(texts.contains(QStringLiteral("Alice")));
    EXPECT_FALSE(texts.contains(QStringLiteral("motdepasse")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Password")));
    EXPECT_EQ(ops.value(QStringLiteral("CodeOp")).toText(), current);
    EXPECT_EQ(services::currentOperator().CodeOp, QStringLiteral("ADM"));

    services::CurrentOperator op = services::currentOperator();
    // A right set to false and one without a value, as below, are both refused.
    op.setRight(services::Right::AccesModifierOperateur, false);
    services::setCurrentOperator(op);
    prompts().answer(ui::Answer::Ok, QStringLiteral("Accès refusé: Vous n'avez pas la permission!"));
    w.LanceApercu();

    // The detailed users' lists print health-insurance numbers: they need AccesUsagers.
    op.setRight(services::Right::AccesUsagers, std::nullopt);
    services::setCurrentOperator(op);
    select(w, "U2");
    // The key is chosen so that the refusal that follows comes from the missing right and not from
    // a missing sort key.
    chooseFirstKey(w, "IsUsagers");
    prompts().answer(ui::Answer::Ok, QStringLiteral("Accès refusé: Vous n'avez pas la permission!"));
    w.LanceApercu();
}

TEST_F(Printing, AReportWhoseDataCannotBeReadPrintsNothingAndSaysSo)
{
    // Renaming a column the report reads makes its query fail when it is run. The error window
    // then has to name that column in its details.
    db.exec(QStringLiteral("ALTER TABLE Usagers RENAME COLUMN DateFermeture TO DateFermetureAncienne"));
    FenImprimer w;
    select(w, "U8");
    prompts().dialog("FenErreur", [](QDialog& d) {
        auto& e = static_cast<services::FenErreur&>(d);
        EXPECT_EQ(e.txtNomErreur->text(), QString::fromUtf8("Erreur lors de la mise à jour de la requête."));
        EXPECT_TRUE(e.txtDetailsErreur->toPlainText().contains(QStringLiteral("DateFermeture")));
        e.btnOK->click();   // "Continuer"
    });
    // Two steps are expected in this order: the error window, then this message. A preview opened
    // after them would meet no prepared answer.
    prompts().answer(ui::Answer::Ok, QString::fromUtf8("Le rapport n'est pas imprimé"));
    w.LanceApercu();   // no FenPreview is expected
}

TEST_F(Printing, TheHeaderWritesTheEstablishmentAndTheFilterInUse)
{
    services::listState().strFiltreUsagers = QStringLiteral("( Nom = 'D''Amour' )");
    db.exec(QStringLiteral("INSERT INTO Usagers (Matricule, Nom, Prenom, EtatDossier) VALUES ('000001', 'Roy', 'Léa', 'A'), "
                           "('000002', 'D''Amour', 'Luc', 'A')"));
    FenImprimer w;
    select(w, "U1");
    EXPECT_TRUE(w.chkFiltre->isEnabled());
    EXPECT_EQ(w.txtFiltre->text(), QStringLiteral("( Nom = 'D''Amour' )"));
    // The window shows the filter from the list state straight away, but FiltreCourant() stays
    // empty until the box is ticked, so the run would print everybody.
    EXPECT_TRUE(w.FiltreCourant().isEmpty());   // shown, not applied until ticked
    w.chkFiltre->click();
    chooseFirstKey(w, "IsUsagers");
    EXPECT_EQ(w.FiltreCourant(), QStringLiteral("( Nom = 'D''Amour' )"));
    const QStringList texts = previewTexts(w);
    EXPECT_EQ(w.Report->formulaText(1), QString::fromUtf8("'Transport adapté de l''Érable'"));
    // The filter is wrapped in double quotes and keeps its doubled apostrophe as it stands, while
    // the establishment's name in formula 1 uses single quotes.
    EXPECT_EQ(w.Report->formulaText(5), QStringLiteral("\"( Nom = 'D''Amour' )\""));
    EXPECT_TRUE(texts.contains(QStringLiteral("D'Amour, Luc")));
    EXPECT_FALSE(texts.contains(QString::fromUtf8("Roy, Léa")));
    EXPECT_EQ(w.pages().orientation, 1);
}

TEST_F(Printing, ThePrintDialogPrintsToAPdfFileOnTheReportsPaper)
{
    testsupport::TempDir dir;
    const QString file = dir.file(QStringLiteral("u2.pdf"));
    FenImprimer w;
    select(w, "U2");
    chooseFirstKey(w, "IsUsagers");
    prompts().dialog("QPrintDialog", [&](QDialog& d) {
        // The dialog works on the caller's own printer object, so the format and file name set
        // here are still in force when the pages are drawn after it closes.
        QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        d.done(QDialog::Accepted);   // accepted as it stands (accept() would read the dialog's own file box)
    });
    w.LanceImpression();
    // A size above 0 shows that the file was written; the paper is checked separately through
    // pages().
    EXPECT_GT(QFileInfo(file).size(), 0);
    EXPECT_EQ(w.pages().orientation, 2);   // U2: legal landscape
    EXPECT_EQ(w.pages().paperSize, 5);

    prompts().dialog("QPrintDialog", [](QDialog& d) { d.reject(); });
    w.LanceImpression();   // cancelled: nothing printed, no message
}

TEST_F(Printing, ARouteSheetRunRefreshesTheBoardWhenTheWindowCloses)
{
    activeBoard(8, QDate(2002, 3, 15));
    {
        FenImprimer w;
        w.cmbRoute->setBoundText(QStringLiteral("07"));
        previewTexts(w);
        // The run only marks the window. The flag the board looks at is raised once the window
        // closes, which is why it is checked after the block.
        EXPECT_TRUE(w.QueryDateModifie);
        w.BAnnuler->click();
    }
    EXPECT_TRUE(services::RequeryReservationDate);
    // The flag is global and stays up until it is cleared. Without this the check after the O1 run
    // would see the one left by the route sheet.
    services::clearRequeryFlags();
    {
        FenImprimer w;
        select(w, "O1");
        previewTexts(w);
    }
    EXPECT_FALSE(services::RequeryReservationDate);
}

TEST_F(Printing, CtrlEOpensTheTelephonesEscInTheRouteClosesAndADoubleClickPreviewsOnlyReports)
{
    int telephones = 0;
    // Replaces the telephone window by a counter, so that the shortcut can be tested without
    // opening it.
    services::CallOuts::set(services::members::FenTelephones::Show, [&](int) { ++telephones; });
    activeBoard(8, QDate(2002, 3, 15));
    FenImprimer w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.dteDateDebut->setFocus();
    // Sent to whatever widget holds the focus, which may be a part of the date picker, to show
    // that the shortcut reaches the window from inside a field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(telephones, 1);

    select(w, "T");
    w.TreePrint_DblClick();   // a folder: nothing previewed
    select(w, "S6");
    w.TreePrint_DblClick();   // S6 names no report
    // Still 0: neither the folder nor S6 started a run. Only then is a double click on a real
    // report tried.
    EXPECT_EQ(printing::printState().TypeRapportChoisi, 0);
    select(w, "T3");
    w.cmbRoute->setBoundText(QStringLiteral("12"));
    prompts().dialog("FenPreview", [](QDialog& d) { d.accept(); });
    w.TreePrint_DblClick();
    EXPECT_EQ(printing::printState().TypeRapportChoisi, 13);
    EXPECT_EQ(w.pages().orientation, 1);   // T3: letter portrait

    EXPECT_TRUE(w.isVisible());
    w.cmbRoute->setFocus();
    QTest::keyClick(w.cmbRoute, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Printing, ThePrintWindowIsAPublicMember)
{
    printing::installPrinting();
    EXPECT_TRUE(services::CallOuts::has(services::members::FenImprimer::Show));
    // The window is shown as a dialog, so the checks on the open window have to be made in here.
    // After the call it must no longer be registered as loaded.
    prompts().dialog("FenImprimer", [](QDialog& d) {
        EXPECT_EQ(services::Forms::findByName(QStringLiteral("FenImprimer")), &d);
        EXPECT_EQ(d.property("SourceDataFiltre").toString(), QString());
        static_cast<FenImprimer&>(d).BAnnuler->click();
    });
    services::CallOuts::call(services::members::FenImprimer::Show);
    EXPECT_FALSE(services::Forms::isLoaded<FenImprimer>());
}

} // namespace

TEST_F(Printing, TransportStatisticsByTwoKeysOnOneTableAndTheCumulativesLeaveTheirCommandsAsStored)
{
    // Two trips in March from Alma to Roberval, and one in April that the period leaves out.
    db.exec(QString::fromUtf8(
        "INSERT INTO \"Municipalités\" (\"CodeMunicipal\", \"Municipalité\") VALUES ('ALM', 'Alma'), ('ROB', 'Roberval');"
        "INSERT INTO \"ModesPaiement\" VALUES ('CO', 'Comptant', 3);"
        "INSERT INTO \"TransportsEffectués\" (\"DateTransport\", \"MunicipaliteDepart\", \"MunicipaliteArrivee\", "
        "\"NombreUsager\", \"NombreAcc\", \"ModePaiement\", \"Montant\") VALUES "
        "('2002-03-01', 'ALM', 'ROB', 1, 0, 'CO', 3), ('2002-03-02', 'ALM', 'ROB', 1, 1, 'CO', 3),"
        "('2002-04-02', 'ALM', 'ALM', 1, 0, 'CO', 3)"));
    const data::Catalogue& cat = data::Catalogue::builtIn();
    FenImprimer w;
    select(w, "S1");
    w.dteDateDebut->setValue(QDate(2002, 3, 1));
    w.dteDateFin->setValue(QDate(2002, 3, 31));
    // Both keys name a municipality, 413 for the departure and 414 for the arrival, so the query
    // needs the same table twice. Sharing one row between them would print Alma for both.
    w.cmbChampTri[0]->setBoundText(QStringLiteral("413"));
    w.chkClefTri[0]->click();
    w.cmbChampTri[1]->setBoundText(QStringLiteral("414"));
    const QStringList texts = previewTexts(w);
    EXPECT_EQ(printing::printState().TypeRapportChoisi, 2);
    EXPECT_TRUE(texts.contains(QStringLiteral("Alma")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Roberval")));   // the arrival key reads its own row
    EXPECT_EQ(w.Report->formulaText(5), QStringLiteral("'01-03-2002'"));
    EXPECT_EQ(w.Report->formulaText(9), QString::fromUtf8("'Municipalité d''arrivée'"));
    // The run rewrites the stored command for its two keys; afterwards its text must be the
    // catalogue's again.
    EXPECT_EQ(data::VelmoranData::instance().Commands(QStringLiteral("StatsTransports2")).text(),
              cat.command(QStringLiteral("StatsTransports2")).text);

    select(w, "S4");
    // S4 takes over the second key from S1. It is unticked so that the report runs without it and
    // hides the payment mode's heading.
    w.chkClefTri[0]->setChecked(false);
    previewTexts(w);
    EXPECT_EQ(w.Report->formulaText(2), QStringLiteral("'Mode de Paiement'"));
    EXPECT_TRUE(w.Report->objectSuppress(QStringLiteral("EntetePage"), QStringLiteral("lblModePaiement")));
    EXPECT_EQ(data::VelmoranData::instance().Commands(QStringLiteral("QueryRptCumulTransport")).text(),
              cat.command(QStringLiteral("QueryRptCumulTransport")).text);
}

TEST_F(Printing, TheCumulativesOfAYearShowTheirLargeTotalsWholeAndApart)
{
    // A single trip with 152647 users at 3.25 each makes 496102.75, a total wide enough to run
    // into the next column if the field were too narrow.
    db.exec(QString::fromUtf8(
        "INSERT INTO \"ModesPaiement\" VALUES ('CO', 'Comptant', 3);"
        "INSERT INTO \"TransportsEffectués\" (\"DateTransport\", \"Motif\", \"NombreUsager\", \"NombreAcc\", "
        "\"ModePaiement\", \"Montant\") VALUES ('2002-03-01', NULL, 152647, 0, 'CO', 3.25)"));
    FenImprimer w;
    select(w, "S4");
    w.dteDateDebut->setValue(QDate(2002, 1, 1));
    w.dteDateFin->setValue(QDate(2002, 12, 31));
    w.chkClefTri[0]->setChecked(false);
    const report::PageModel pages = previewPages(w);
    ASSERT_EQ(pages.pageCount(), 1);
    // Built by the locale rather than typed, because its thousands separator is a kind of space
    // that would be hard to tell apart in the source.
    const QString total = QLocale(QLocale::French, QLocale::Canada).toString(496102.75, 'f', 2);   // "496 102,75"
    EXPECT_EQ(pages.strings(0).count(total), 3);   // the line, its group and the grand total
    EXPECT_EQ(pagefaults::listed(pages, 0), "");
}

TEST_F(Printing, EveryReportWritesItsPrintDateInOneForm)
{
    // Replaces the 2002 date of the fixture with a month that French abbreviates, so that a short
    // form would differ from the full one.
    db::Clock::set(QDateTime(QDate(2026, 12, 27), QTime(9, 0)));
    for (const char* key : {"S7", "U7", "O1"}) {   // designs that wrote it "27 déc. 2026" and "27 décembre 2026"
        FenImprimer w;
        select(w, key);
        const report::PageModel pages = previewPages(w);
        ASSERT_GE(pages.pageCount(), 1) << key;
        EXPECT_TRUE(pages.contains(0, QString::fromUtf8("27 décembre 2026"))) << key;
    }
}

// At its size, every report's entry in the tree, every caption and every value reads
// whole; the window is a fixed tool window: a title and a close button only.
TEST_F(Printing, EveryEntryAndCaptionReadsWholeInAFixedToolWindow)
{
    activeBoard(8, QDate(2002, 3, 15));
    FenImprimer w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.TreePrint->expandAll();
    // These keys enable different sets of fields. The events are processed after each choice, so
    // the window is measured as it then stands.
    for (const char* key : {"T1", "R2", "S1", "A1", "U1"}) {
        select(w, key);
        QCoreApplication::processEvents();
        EXPECT_EQ(testsupport::cutShort(w), "") << key;
    }
    const Qt::WindowFlags f = w.windowFlags();
    EXPECT_EQ(w.windowType(), Qt::Tool);
    EXPECT_TRUE(f.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
    EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The minimum and maximum sizes are compared after the window is shown, when its final size
    // has been settled.
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "a fixed border: nothing for a window manager to maximise";
}

// Runs only under X: its suite is left out of the offscreen runs.
class PrintingOnX : public Printing {};

TEST_F(PrintingOnX, TheWindowManagerOffersNeitherMinimiseNorMaximise)
{
    // Offscreen there is no window manager to ask, so the test steps aside instead of failing. The
    // companion test below has it run under X.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "a window manager's offer: under X";
    FenImprimer w;
    w.show();
    // The list of actions belongs to the window manager and is read once the window is on the
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QStringList actions = testsupport::allowedActions(w);
    EXPECT_TRUE(actions.contains(QLatin1String("_NET_WM_ACTION_CLOSE"))) << actions.join(u' ').toStdString();
    EXPECT_FALSE(actions.contains(QLatin1String("_NET_WM_ACTION_MINIMIZE"))) << actions.join(u' ').toStdString();
    EXPECT_FALSE(actions.contains(QLatin1String("_NET_WM_ACTION_MAXIMIZE_HORZ"))) << actions.join(u' ').toStdString();
}

TEST(PrintingUnderX, TheWindowManagerOffersNeitherMinimiseNorMaximise)
{
    testsupport::expectPassesUnderX("PrintingOnX.TheWindowManagerOffersNeitherMinimiseNorMaximise");
}
