/*
 * Checks the lists of the options window: their columns and filters, show and hide, rights,
 * deletes, keyboard use and sorting by group. The fixture logs in operator ABC with all rights and
 * registers plain dialogs as editors, which log their table and mode in `opened`. Tests usually
 * insert their rows, open the query behind the list, build the window and pick a tab by index.
 * Replies to questions and refusals are queued before the command that raises them, and a pending
 * count of 0 afterwards shows that they were used.
 */
#include "options/FenOptions.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"
#include "platform/settings/Registry.h"
#include "services/CurrentOperator.h"
#include "services/EditorMode.h"
#include "services/EditorRegistry.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QApplication>

using options::FenOptions;
using services::Right;
using testsupport::prompts;
using testsupport::TempDir;
using testsupport::TestDatabase;
using ui::Answer;

namespace {

const char kRefus[] = "Accès refusé: Vous n'avez pas la permission!";

class Lists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps the settings of each test in a temporary file, so nothing is read from or left in
        // the real ones.
        settings::Registry::useFile(store.file("registry.ini"));
        op.CodeOp = QStringLiteral("ABC");
        for (int i = 0; i < services::kRightCount; ++i) op.rights[i] = true;
        services::setCurrentOperator(op);
        // Stand-ins for the code-table editors: they record the mode they were opened in.
        for (const char* table : {"Appareils", "Operateurs", "Routes"})
            services::registerEditor(QString::fromUtf8(table), QStringLiteral("Fen") + table, [this, table]() -> QDialog* {
                auto* d = new QDialog;
                // The dialog has no parent, so this flag is what frees it: reject() in
                // attendEditeur() also deletes a dialog that carries it.
                d->setAttribute(Qt::WA_DeleteOnClose);
                // attendEditeur() waits for a dialog of this name, so the two must stay the same.
                d->setObjectName(QStringLiteral("Editeur"));
                // The mode is read while the editor is being built, so the command has to set it
                // before asking for the editor. "Appareils+" is a creation, "Appareils=" a
                // modification.
                opened << QString::fromUtf8(table) + (services::ModeCreation ? "+" : "=");
                return d;
            });
        // These stored rights differ from the ones in `op`. Commands are refused according to
        // `op`, while the rights view shows what the rows hold. Rights not named here are the ones
        // a test can expect to be Null.
        db.exec(R"(INSERT INTO "Operateurs" ("CodeOp", "NomOp", "AccesUsagers", "AccesImprimer")
                   VALUES ('ABC', 'Aline', 1, 0), ('XYZ', 'Xavier', 0, 1))");
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the settings let go of the file while
        // its folder still exists.
        settings::Registry::useFile({});
        services::clearCurrentOperator();
    }
    // Takes one right away and hands the operator over again, so that the change counts from the
    // next command on. Rights taken earlier in the same test stay taken unless the test restores
    // them.
    void sansDroit(Right r)
    {
        op.setRight(r, false);
        services::setCurrentOperator(op);
    }
    // Three shown routes 1 to 3 on the routes tab, the first and the last selected.
    grid::DataGrid& routesSelected(FenOptions& w)
    {
        db.exec(R"(INSERT INTO "Routes" ("NuméroRoute", "NomRoute", "Affiche") VALUES ('1', 'Un', 1), ('2', 'Deux', 1), ('3', 'Trois', 1))");
        // Opened after the insert, so that the three routes are in the list when their bookmarks
        // are taken.
        db.data().openQuery(QStringLiteral("QueryRoutes"));
        w.show();
        w.SignetsOption->setCurrentIndex(4);
        // The grid belongs to the window, so the returned reference is good only as long as `w`
        // lives.
        grid::DataGrid& g = *w.GrilleRoutes;
        g.selBookmarks().add(g.rowBookmark(0));
        g.selBookmarks().add(g.rowBookmark(2));
        return g;
    }
    // Drives a command expecting an editor, which is closed at once.
    void attendEditeur() { prompts().dialog("Editeur", [](QDialog& d) { d.reject(); }); }

    TestDatabase db;
    TempDir store;
    services::CurrentOperator op;
    QStringList opened;
};

// Lists the visible columns in index order as caption=field, for instance "Code=CodeMotif". This
// way a right caption on a wrong field fails too.
QStringList shownColumns(grid::DataGrid& g)
{
    QStringList out;
    for (int i = 0; i < g.columnCount(); ++i)
        if (g.column(i).isVisible()) out << g.column(i).caption() + u'=' + g.column(i).dataField();
    return out;
}

} // namespace

TEST_F(Lists, EachListButtonSetsItsColumns)
{
    // Leaves Noël as the only holiday, so it is sure to be in row 0 when the date is read below.
    db.exec(R"(DELETE FROM "JoursFériés")");
    db.exec(R"(INSERT INTO "JoursFériés" ("JournéeFériée", "NomJournéeFériée", "TransportOuvert?") VALUES ('2026-12-25', 'Noël', 0))");
    FenOptions w;
    // Buttons 0 and 3 are missing because they show grids of their own, which are checked after
    // the loop.
    struct Case { int button; QStringList columns; } cases[] = {
        {1, {"Code=CodesAppareils", "Nom Appareil=Appareils", "Type=NomTypeAppareil"}},
        {2, {"Code=CodesDefisciences", "Nom Déficience=Defisciences", "Type=NomTypeDeficiences"}},
        {4, {"Code=CodeModePaiement", "Nom Mode Paiement=ModePaiement", "Valeur=Montant"}},
        {5, {"Code=CodeMotif", "Motif transport=Motif", "Type=NomTypeMotif"}},
        {6, {"Code=CodesMoyenTransport", "Moyen Transport=MoyenTransport", "Type=TypeMoyenTransport"}},
        {7, {"Code=Code", "Description=Description"}},
        {8, {"Code=CodeJour", "Description=NomJour", "Jours=Description"}},
        {9, {"Code=CodeSecteur", "Nom du secteur=NomSecteur", "NoRoute=NoRoute"}},
    };
    w.show();
    for (const Case& c : cases) {
        // All these buttons share one grid, so each case also checks that the columns of the one
        // before are gone: button 7 shows two columns right after button 6 showed three.
        w.OptionListe[c.button]->click();
        EXPECT_EQ(shownColumns(*w.GrilleOptions), c.columns) << c.button;
        EXPECT_FALSE(w.GrilleOptions->isHidden());
        EXPECT_TRUE(w.GrilleOptionMuni->isHidden());
    }
    w.OptionListe[3]->click();
    EXPECT_FALSE(w.GrilleOptionMuni->isHidden());
    EXPECT_TRUE(w.GrilleOptions->isHidden());
    w.OptionListe[0]->click();
    EXPECT_FALSE(w.GrilleOptionFeries->isHidden());
    EXPECT_EQ(w.GrilleOptionFeries->model()->index(0, 0).data().toString(), "25-12-2026") << "dates read as everywhere";
    EXPECT_EQ(w.GrilleOptions->column(3).format(), grid::GridColumn::Format::Currency);
}

TEST_F(Lists, AddressTypesFilterTheSharedList)
{
    int no = 1;
    for (const char* type : {"A", "C", "D", "P", "T", ""})
        db.exec(R"(INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse", "Rue") VALUES (?, ?, 'Rue'))",
                {db::Value(qint64(no++)), db::Value(QString::fromUtf8(type))});
    FenOptions w;
    w.show();
    // With one address of each of six types, the row count tells how many types a button lets
    // through: one for the first three, two for button 3 and five for button 4.
    struct Case { int button; int rows; } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 5}};
    for (const Case& c : cases) {
        w.OptionAdresses[c.button]->click();
        EXPECT_EQ(w.GrilleAdresses->recordset()->recordCount(), c.rows) << c.button;
        EXPECT_FALSE(w.GrilleAdresses->column(QStringLiteral("Matricule"))->isVisible());
    }
    // This button changes the query behind the grid instead of filtering, and brings out the user
    // columns hidden in the other lists.
    w.OptionAdresses[5]->click();
    EXPECT_EQ(w.GrilleAdresses->dataMember(), "QueryAdressesParUsagers");
    for (const char* caption : {"Matricule", "Nom", "Prénom", "Rang"})
        EXPECT_TRUE(w.GrilleAdresses->column(QString::fromUtf8(caption))->isVisible()) << caption;
}

TEST_F(Lists, HideSetsTheSelectionOrTheCurrentRow)
{
    FenOptions w;
    grid::DataGrid& g = routesSelected(w);
    // Route 2 is made current but is not selected. Hiding must then touch routes 1 and 3 only,
    // which shows that a selection takes precedence over the current row.
    g.setBookmark(g.rowBookmark(1));
    w.bars()->click(QStringLiteral("btnCacher"));
    EXPECT_EQ(db.select(R"(SELECT "NuméroRoute" FROM "Routes" WHERE "Affiche" = 0 ORDER BY 1)").column("NuméroRoute"),
              (QVariantList{"1", "3"}));
    EXPECT_EQ(g.currentRowIndex(), 1) << "the current row stays where it was";
    // With no selection the command falls back on the current row. Route 2 is already shown, so
    // the count of hidden routes stays at 2; had the old selection still counted, it would drop to
    // 0.
    g.selBookmarks().clear();
    w.bars()->click(QStringLiteral("btnAfficher"));
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "Routes" WHERE "Affiche" = 0)").toLong(), 2);
    w.SignetsOption->setCurrentIndex(4);
    sansDroit(Right::AccesOptionsModifier);
    prompts().answer(Answer::Ok, kRefus);
    // Called directly, not through the bar, so the refusal has to come from the method itself.
    w.ChangeAffichageRoute(false);
    EXPECT_EQ(prompts().pending(), 0);
}

TEST_F(Lists, RightsViewFollowsTheCurrentOperatorRow)
{
    db.data().openQuery(QStringLiteral("QueryOptionsOperateurs"));
    FenOptions w;
    w.show();
    grid::DataGrid& g = *w.GrilleOperateurs;
    for (int row = 0; row < g.recordset()->recordCount(); ++row) {
        g.setBookmark(g.rowBookmark(row));
        w.VoirGrilleOperateurs();
        // Rows are recognised by their code, so the test does not depend on the order in which the
        // query returns them.
        const QString code = g.recordset()->value(QStringLiteral("CodeOp")).toText();
        if (code == "ABC") {
            // Box 0 follows "AccesUsagers" and box 12 "AccesImprimer". ABC was inserted with 1 and
            // 0, XYZ with 0 and 1, so the two rows must give opposite results.
            EXPECT_TRUE(w.accesBoxes[0]->isChecked());
            EXPECT_FALSE(w.accesBoxes[12]->isChecked());
        } else if (code == "XYZ") {
            EXPECT_FALSE(w.accesBoxes[0]->isChecked());
            EXPECT_TRUE(w.accesBoxes[12]->isChecked());
            EXPECT_FALSE(w.accesBoxes[3]->isChecked()) << "a Null right shows cleared";
        }
    }
}

// Without the command's right, every tab gets the refusal and nothing else happens.
TEST_F(Lists, EachCommandIsRefusedWithoutItsRight)
{
    struct Case { Right right; void (FenOptions::*command)(); } cases[] = {
        {Right::AccesOptionsCreer, &FenOptions::CreerOption},
        {Right::AccesOptionsModifier, &FenOptions::ModifierOption},
        {Right::AccesOptionsRetirer, &FenOptions::EffacerOption},
    };
    for (const Case& c : cases) {
        // Gives back the right taken by the previous case, so that exactly one is missing each
        // time.
        for (int i = 0; i < services::kRightCount; ++i) op.rights[i] = true;
        sansDroit(c.right);
        FenOptions w;
        for (int tab = 0; tab < 9; ++tab) {
            w.SignetsOption->setCurrentIndex(tab);
            // One refusal per tab and command, 27 in all. One that failed to appear would stay
            // pending and show up after the loop.
            prompts().answer(Answer::Ok, kRefus);
            (w.*c.command)();
        }
        EXPECT_EQ(prompts().pending(), 0);
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Lists, CreateAndModifyOpenTheEditorInItsMode)
{
    db.exec(R"(INSERT INTO "Appareils" ("CodesAppareils", "Appareils") VALUES ('FR', 'Fauteuil'))");
    db.data().openQuery(QStringLiteral("QueryAppareils"));
    FenOptions w;
    w.SignetsOption->setCurrentIndex(2);
    attendEditeur();
    w.CreerOption();
    attendEditeur();
    w.ModifierOption();
    // On these tabs the three commands do nothing. No reply is queued for them, and `opened` must
    // still hold just the two entries from tab 2.
    for (int tab : {0, 7, 8}) {
        w.SignetsOption->setCurrentIndex(tab);
        w.CreerOption();
        w.ModifierOption();
        w.EffacerOption();
    }
    EXPECT_EQ(opened, (QStringList{"Appareils+", "Appareils="}));
    EXPECT_EQ(prompts().pending(), 0);
}

// A list answers Insert, Enter and Delete as the tools Créer, Modifier and Effacer do, with
// their rights and questions; Tab goes from the list on to the tools, where Enter or Space
// runs the one that has the keyboard.
TEST_F(Lists, ListKeysAndTheToolsInTheTabOrder)
{
    db.exec(R"(INSERT INTO "Appareils" ("CodesAppareils", "Appareils") VALUES ('FR', 'Fauteuil'))");
    db.data().openQuery(QStringLiteral("QueryAppareils"));
    FenOptions w;
    w.show();
    w.activateWindow();
    // An assertion that ends the test, because without an active window focusWidget() can be null
    // and the key presses below would have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.SignetsOption->tabBar()) << "the window opens on its tabs";
    w.SignetsOption->setCurrentIndex(2);
    grid::DataGrid& g = *w.GrilleOptions;
    g.setFocus();
    // Looks up the focused widget at every press, so keys follow the focus as Tab moves it.
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    attendEditeur();
    press(Qt::Key_Insert);
    attendEditeur();
    press(Qt::Key_Return);
    // Answering No keeps the row, which the count of 1 below relies on.
    prompts().answer(Answer::No, "Êtes-vous certain de vouloir effacer cet enregistrement?");
    press(Qt::Key_Delete);
    // With the right gone, the same key must bring the refusal in place of the question.
    sansDroit(Right::AccesOptionsRetirer);
    prompts().answer(Answer::Ok, kRefus);
    press(Qt::Key_Delete);
    EXPECT_EQ(opened, (QStringList{"Appareils+", "Appareils="}));
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "Appareils")").toLong(), 1);

    // From the list, Tab reaches the tools of the bar in their order, then comes back.
    QStringList tools;
    ASSERT_EQ(QApplication::focusWidget(), &g);
    // The list has the focus at the start, so the first pass is let through without the focus
    // test; otherwise the loop would end before a single Tab. The limit of 60 stops it if the
    // focus never comes back.
    for (int i = 0; i < 60 && (i == 0 || QApplication::focusWidget() != &g); ++i) {
        press(Qt::Key_Tab);
        if (auto* t = qobject_cast<QToolButton*>(QApplication::focusWidget())) tools << t->text();
    }
    EXPECT_EQ(QApplication::focusWidget(), &g);
    EXPECT_EQ(tools, (QStringList{"Créer", "Modifier", "Effacer", "Fermer"}));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        // Tab from the list stops at the first tool, Créer. Each of the two keys therefore adds
        // one "Appareils+" to the log.
        for (int i = 0; i < 60 && !qobject_cast<QToolButton*>(QApplication::focusWidget()); ++i) press(Qt::Key_Tab);
        ASSERT_TRUE(qobject_cast<QToolButton*>(QApplication::focusWidget()));
        attendEditeur();
        press(key);
        g.setFocus();
    }
    EXPECT_EQ(opened, (QStringList{"Appareils+", "Appareils=", "Appareils+", "Appareils+"}));
    w.hide();
}

TEST(ListsUnderX, ListKeysAndTheToolsInTheTabOrder)
{
    // The test is named in plain text, so renaming it means changing this string as well.
    testsupport::expectPassesUnderX("Lists.ListKeysAndTheToolsInTheTabOrder");
}

TEST_F(Lists, OperatorsWithoutTheManagerRight)
{
    db.data().openQuery(QStringLiteral("QueryOptionsOperateurs"));
    // Only operator management is taken away. The general option rights stay, so the messages
    // below come from the narrower check and not from kRefus.
    sansDroit(Right::AccesModifierOperateur);
    FenOptions w;
    w.SignetsOption->setCurrentIndex(6);
    grid::DataGrid& g = *w.GrilleOperateurs;
    prompts().answer(Answer::Ok, "Vous n'avez pas la permission d'ajouter des opérateurs.");
    w.CreerOption();
    prompts().answer(Answer::Ok, "Vous n'avez pas la permission de retirer un opérateur.");
    w.EffacerOption();
    for (int row = 0; row < 2; ++row) {
        g.setBookmark(g.rowBookmark(row));
        // Operators may still modify their own row, so the editor is expected for ABC and the
        // refusal for XYZ.
        if (g.recordset()->value(QStringLiteral("CodeOp")).toText() == "ABC") attendEditeur();
        else prompts().answer(Answer::Ok, "Vous n'avez pas la permission de modifier les autres opérateurs.");
        w.ModifierOption();
    }
    EXPECT_EQ(opened, QStringList{"Operateurs="});
    EXPECT_EQ(prompts().pending(), 0);
}

// Whoever deletes operators, someone can still log in and manage them: the logged-in
// operator's own row and the last rows holding operator management stay.
TEST_F(Lists, OperatorDeletesKeepTheLoggedInOperatorAndTheLastManager)
{
    // Together with the next insert this leaves two stored managers, XYZ and NEW. ABC's row does
    // not hold the right, so deleting both would leave none.
    db.exec(R"(UPDATE "Operateurs" SET "AccesModifierOperateur" = 1 WHERE "CodeOp" = 'XYZ')");
    db.exec(R"(INSERT INTO "Operateurs" ("CodeOp", "NomOp", "AccesModifierOperateur") VALUES ('NEW', 'Noé', 1), ('OLD', 'Odile', 0))");
    db.data().openQuery(QStringLiteral("QueryOptionsOperateurs"));
    op.CodeOp = QStringLiteral("abc");   // the login's letter case need not be the row's
    services::setCurrentOperator(op);
    FenOptions w;
    w.SignetsOption->setCurrentIndex(6);
    grid::DataGrid& g = *w.GrilleOperateurs;
    // Bookmarks are looked up afresh for every case, since earlier deletes have removed rows from
    // the list.
    const auto select = [&](const QStringList& codes) {
        g.selBookmarks().clear();
        for (int row = 0; row < g.recordset()->recordCount(); ++row)
            if (codes.contains(g.recordset()->valueAt(row, g.recordset()->fieldIndex("CodeOp")).toText()))
                g.selBookmarks().add(g.rowBookmark(row));
    };
    // Reads the table itself and not the grid, so it shows what was really deleted.
    const auto left = [&] {
        return db.select(R"(SELECT "CodeOp" FROM "Operateurs" ORDER BY "CodeOp")").column("CodeOp");
    };
    const char kSelf[] = "Vous ne pouvez pas effacer l'opérateur avec lequel vous êtes connecté.";
    const char kLast[] = "Cet opérateur est le dernier à détenir la gestion des opérateurs: il ne peut pas être effacé.";
    struct Case { QStringList selected; const char* refusal; QVariantList after; };
    // The cases build on each other and must stay in this order. XYZ can be the last manager only
    // once NEW has gone, and OLD can go at the end because it is not a manager.
    const Case cases[] = {
        {{"ABC"}, kSelf, {"ABC", "NEW", "OLD", "XYZ"}},
        {{"OLD", "ABC"}, kSelf, {"ABC", "NEW", "OLD", "XYZ"}},          // none of the selection goes
        {{"NEW", "XYZ"}, kLast, {"ABC", "NEW", "OLD", "XYZ"}},
        {{"NEW"}, nullptr, {"ABC", "OLD", "XYZ"}},                       // another manager stays
        {{"XYZ"}, kLast, {"ABC", "OLD", "XYZ"}},
        {{"OLD"}, nullptr, {"ABC", "XYZ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.join(u',').toStdString());
        select(c.selected);
        // The confirmation comes first even when the delete is then refused, so every case needs a
        // Yes.
        prompts().answer(Answer::Yes, "Êtes-vous certain de vouloir effacer");
        if (c.refusal) prompts().answer(Answer::Ok, QString::fromUtf8(c.refusal));
        w.EffacerOption();
        EXPECT_EQ(prompts().pending(), 0);
        if (c.refusal) { EXPECT_EQ(prompts().asked().last().title, "Retrait impossible."); }
        EXPECT_EQ(left(), c.after);
    }
}

TEST_F(Lists, DeletesUnusedRowsAndRefusesUsedOnes)
{
    db.exec(R"(INSERT INTO "Appareils" ("CodesAppareils", "Appareils") VALUES ('FR', 'Fauteuil'), ('CA', 'Canne'))");
    db.exec(R"(INSERT INTO "Usagers" ("Matricule", "Appareil") VALUES ('000001', 'FR'))");
    db.data().openQuery(QStringLiteral("QueryAppareils"));
    FenOptions w;
    w.SignetsOption->setCurrentIndex(2);
    grid::DataGrid& g = *w.GrilleOptions;
    // Lets prompts without a queued reply pass, here the refusal for the appliance in use, whose
    // text this test does not check.
    prompts().onUnexpected = [](const QString&) {};
    for (int row = 0; row < 2; ++row) {
        // Row 0 is used both times. With CA listed first, the first pass deletes it and FR moves
        // up to row 0, where the second pass finds it in use by user 000001.
        g.setBookmark(g.rowBookmark(0));
        prompts().answer(Answer::Yes);
        w.EffacerOption();
    }
    // The used one stays, refused once; the other is gone.
    EXPECT_EQ(db.select(R"(SELECT "CodesAppareils" FROM "Appareils")").column("CodesAppareils"), QVariantList{"FR"});
}

TEST_F(Lists, PerUserDeleteKeepsHomeAddressesAndTheAddressRows)
{
    db.exec(R"(INSERT INTO "Usagers" ("Matricule", "Nom") VALUES ('000001', 'Côté'))");
    db.exec(R"(INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse") VALUES (1, 'D'), (2, 'C'), (3, 'C'))");
    // Rank 0 marks the home address; the links with ranks 1 and 2 may be removed.
    db.exec(R"(INSERT INTO "AdressesUsagers" ("Matricule", "NoAdresse", "RangAdresse") VALUES ('000001', 1, 0), ('000001', 2, 1), ('000001', 3, 2))");
    FenOptions w;
    w.show();
    w.SignetsOption->setCurrentIndex(3);
    w.OptionAdresses[5]->click();
    grid::DataGrid& g = *w.GrilleAdresses;
    ASSERT_EQ(g.recordset()->recordCount(), 3);
    // The home address alone: refused.
    for (int row = 0; row < 3; ++row)
        if (g.recordset()->value(QStringLiteral("RangAdresse")).toLong() != 0) g.recordset()->moveNext();
    // The loop above stops advancing at the row of rank 0, so that one is now current. Nothing is
    // selected, and the command acts on it alone.
    prompts().answer(Answer::Ok, "Impossible d'effacer l'adresse domiciliaire d'un usager.");
    w.EffacerOption();
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "AdressesUsagers")").toLong(), 3);
    // All three selected: the home address is said and left out, the two others unlinked.
    for (int row = 0; row < 3; ++row) g.selBookmarks().add(g.rowBookmark(row));
    prompts().answer(Answer::Ok, "Impossible d'effacer l'adresse domiciliaire d'un usager.");
    prompts().answer(Answer::Yes);
    w.EffacerOption();
    // Only the links of ranks 1 and 2 are gone. The count below stays at 3 because the addresses
    // themselves are not deleted.
    EXPECT_EQ(db.select(R"(SELECT "RangAdresse" FROM "AdressesUsagers")").column("RangAdresse"), QVariantList{0});
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "Adresses")").toLong(), 3);
    EXPECT_EQ(prompts().pending(), 0);
}

#include "services/FenErreur.h"
#include <QLabel>

// A new address gets the type of the list on screen; only the list of all addresses
// has a modify; the list is shown again with its type filter after the editor.
TEST_F(Lists, AddressEditorOpensWithTheTypeOfTheList)
{
    db.exec(R"(INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse", "Rue") VALUES (1, 'P', 'Rue'))");
    auto& adresses = db.data().Recordsets(QStringLiteral("QueryAdresses"));
    services::registerEditor(QStringLiteral("Adresses"), QStringLiteral("FenReservationAddAdresse"), [&]() -> QDialog* {
        auto* d = new QDialog;
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->setObjectName(QStringLiteral("Editeur"));
        opened << (services::ModeCreation ? "+" : "=") + services::TypeAdresseAjout;
        // Emptied after use so that the type of a creation does not linger; the later modification
        // is then logged as a bare "=".
        services::TypeAdresseAjout.clear();
        if (adresses.isOpen()) adresses.clearFilter();   // as a refresh of another window might leave it
        return d;
    });
    FenOptions w;
    w.show();
    w.SignetsOption->setCurrentIndex(3);
    // The first four buttons give types A, P, T and C. The last two lists are not tied to one
    // type, and new addresses there get P and C.
    for (int button = 0; button < 6; ++button) {
        w.OptionAdresses[button]->click();
        attendEditeur();
        w.CreerOption();
    }
    // The only stored address has type P, so this list has a current row to modify, whereas the
    // list of button 0 is empty.
    w.OptionAdresses[1]->click();
    attendEditeur();
    w.ModifierOption();
    // The editor cleared the filter while it was open, so finding it here proves that the command
    // put it back.
    EXPECT_EQ(adresses.filter().value_or(QString()), "TypeAdresse = 'P'") << "shown again with its filter";
    w.OptionAdresses[5]->click();
    w.ModifierOption();   // the per-user list: nothing
    w.OptionAdresses[0]->click();   // no temporary address: no current row, nothing
    w.ModifierOption();
    EXPECT_EQ(opened, (QStringList{"+A", "+P", "+T", "+C", "+P", "+C", "="}));
    EXPECT_EQ(prompts().pending(), 0);
}

// Show and hide write the whole selection or none of it.
TEST_F(Lists, HideOfASelectionIsOneWrite)
{
    // Only route 3 is refused. The selection also holds route 1, so a write made row by row
    // without undoing could leave route 1 hidden.
    db.exec(R"(CREATE TRIGGER refus BEFORE UPDATE ON "Routes" WHEN new."NuméroRoute" = '3'
               BEGIN SELECT RAISE(ABORT, 'refus'); END)");
    FenOptions w;
    grid::DataGrid& g = routesSelected(w);
    prompts().dialog("FenErreur", [](QDialog& d) {
        auto& f = static_cast<services::FenErreur&>(d);
        EXPECT_EQ(f.txtNomErreur->text(), "Erreur lors de la modification d'un enregistrement.");
        f.btnOK->click();   // Continuer
    });
    w.bars()->click(QStringLiteral("btnCacher"));
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "Routes" WHERE "Affiche" = 0)").toLong(), 0);
    // Moves to route 1, the row that the database would have accepted, to check that the list does
    // not show it as hidden either.
    g.recordset()->setBookmark(g.rowBookmark(0));
    EXPECT_TRUE(g.recordset()->value(QStringLiteral("Affiche")).toBool()) << "the list shows what is stored";
    EXPECT_EQ(prompts().pending(), 0);
}

// "Réessayer" once the cause is gone writes the whole selection once.
TEST_F(Lists, AFailedHideRetriedWritesTheSelectionOnce)
{
    db.exec(R"(CREATE TRIGGER refus BEFORE UPDATE ON "Routes" WHEN new."NuméroRoute" = '3'
               BEGIN SELECT RAISE(ABORT, 'refus'); END)");
    FenOptions w;
    routesSelected(w);
    int reports = 0;
    prompts().dialog("FenErreur", [&](QDialog& d) {
        ++reports;
        // Checked while the error window is still open: the failed attempt must already be undone
        // before the user chooses what to do.
        EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "Routes" WHERE "Affiche" = 0)").toLong(), 0);
        // Removes the cause before Réessayer is clicked, so the second attempt succeeds and the
        // error is reported just once.
        db.exec("DROP TRIGGER refus");
        static_cast<services::FenErreur&>(d).btnRetry->click();
    });
    w.bars()->click(QStringLiteral("btnCacher"));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(db.scalar(R"(SELECT group_concat("NuméroRoute") FROM "Routes" WHERE "Affiche" = 0)").toText(), "1,3");
}

#include "platform/grid/GroupColumns.h"
#include <QHeaderView>
#include <QTest>

// The columns dragged into the grouping area sort the shared list, hidden columns left out.
TEST_F(Lists, GroupingAreaSortsTheAddresses)
{
    FenOptions w;
    w.resize(1400, 800);
    w.show();
    w.SignetsOption->setCurrentIndex(3);
    // Lets the layout settle, because the drag below works from the real positions of the headers
    // and the grouping area.
    QCoreApplication::processEvents();
    grid::DataGrid& g = *w.GrilleAdresses;
    // Drags a column header into the grouping area with plain mouse events. Both points are in the
    // coordinates of the header's viewport, which receives all the events, hence the mapping of
    // the drop point from the grid. The drop is 5 pixels from the right edge of the area.
    auto dragHeader = [&](const char* caption) {
        QHeaderView* h = g.horizontalHeader();
        QWidget* vp = h->viewport();
        QWidget* area = g.groupingArea();
        const int col = g.column(QString::fromUtf8(caption))->index();
        const QPoint from(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, vp->height() / 2);
        const QPoint to = vp->mapFrom(&g, area->geometry().topLeft() + QPoint(area->width() - 5, area->height() / 2));
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        // A short move comes before the long one, so that the header sees a drag under way and not
        // just a click.
        QTest::mouseMove(vp, from + QPoint(20, -5));
        QTest::mouseMove(vp, to);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    };
    w.OptionAdresses[5]->click();
    dragHeader("Nom");
    EXPECT_EQ(g.recordset()->sort(), "[Nom]");
    w.OptionAdresses[4]->click();   // "Nom" is hidden now
    dragHeader("Rue");
    dragHeader("Municipalité");
    // The group on "Nom" is kept although its column is hidden, which makes three. The sort names
    // only the two visible ones, by field and not by caption: "Municipalité" becomes
    // [NomMunicipalite].
    ASSERT_EQ(g.groupColumns().count(), 3);
    EXPECT_EQ(g.recordset()->sort(), "[Rue], [NomMunicipalite]");
}
