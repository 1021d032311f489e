/*
 * Checks the small code editors, mostly by running one test body over a table of descriptions, one
 * per database table. Each entry gives the table, its query and its columns, so a test opens the
 * right editor and builds its SQL from the same data. Tests about one column type, deletions,
 * retries or a second connection use a single table. Prompts are announced before the click that
 * raises them, and tables are emptied between cases that reuse a code.
 */
#include "EditorFixture.h"

#include "platform/controls/AmountBox.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Connection.h"
#include "reference_tables/SimpleCodeEditor.h"
#include "services/Forms.h"

#include <QTest>

using reference_tables::SimpleCodeEditor;
using testsupport::prompts;

namespace {

// Describes one table to the shared test bodies. A table with a further column also says what a
// new row stores there when the operator leaves it alone.
struct Kind {
    const char* table;
    // Listed separately because it cannot be built from the table name: Defisciences goes with
    // QueryDeficiences, and MoyenTransports with QueryMoyenTransport.
    const char* query;
    const char* code;
    const char* name;
    const char* third;        // nullptr: none
    QVariant created;         // the third column of a new row left as it opened
};

// Several tests pick an entry by its index (1, 3, 4 and 5), so new tables belong at the end. The
// preset for ModesPaiement is a number, the others are one-letter texts.
const QList<Kind> kinds = {
    {"CodesImpossibilite", "QueryCodesImpossibilite", "Code", "Description", nullptr, {}},
    {"Appareils", "QueryAppareils", "CodesAppareils", "Appareils", "TypeAppareil", "A"},
    {"Defisciences", "QueryDeficiences", "CodesDefisciences", "Defisciences", "TypeDefiscience", "A"},
    {"Motifs", "QueryMotifs", "CodeMotif", "Motif", "TypeMotif", "E"},
    {"ModesPaiement", "QueryModesPaiement", "CodeModePaiement", "ModePaiement", "Montant", 0.0},
    {"MoyenTransports", "QueryMoyenTransport", "CodesMoyenTransport", "MoyenTransport", "TypeMoyenTransport", "A"},
};

class SimpleEditors : public EditorTest {
protected:
    // Leaves the third column out of the insert, so the row does not get the preset an editor
    // would give it.
    void addRow(const Kind& k, const QString& code, const QString& name = QStringLiteral("Nom"))
    {
        db.insert(k.table, {{k.code, code}, {k.name, name}});
    }
    // Returns the codes, not the descriptions, sorted and joined by commas. One comparison then
    // covers which rows exist and how their codes are spelled. An empty table gives "".
    QString names(const Kind& k)
    {
        QStringList out;
        for (const QVariant& v : db.select(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY 1").arg(k.code, k.table)).column(k.code))
            out << v.toString();
        return out.join(u',');
    }
    static void type(SimpleCodeEditor& e, const QString& code, const QString& name)
    {
        e.ChampCode->setText(code);
        e.ChampDescription->setText(name);
    }
};

} // namespace

TEST_F(SimpleEditors, ANewRowIsStoredWithItsPresetAndItsCodeHandedBack)
{
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.table);
        QString window;
        open<SimpleCodeEditor>(k.table, true, [&](SimpleCodeEditor& e) {
            // Keeps the last part of the qualified class name, so "reference_tables::X" gives "X".
            // It is read here because the window is gone once open returns.
            window = QString::fromUtf8(e.metaObject()->className()).section(u':', -1);
            type(e, "Zz1", "Nouveau");
            e.BOK->click();
        });
        // The class that opened must be the one registered for the table, as other windows find
        // the editor by that name.
        EXPECT_EQ(window, services::editorWindowOf(k.table));
        const auto rows = db.select(QStringLiteral("SELECT * FROM \"%1\"").arg(k.table));
        ASSERT_EQ(rows.count(), 1);
        EXPECT_EQ(rows.at(0, k.code), "Zz1");
        EXPECT_EQ(rows.at(0, k.name), "Nouveau");
        if (k.third) { EXPECT_EQ(rows.at(0, k.third), k.created); }
        EXPECT_EQ(services::ValeurAjoutCombo.toString(), "Zz1");
        // A saved editor must also be unloaded; otherwise a search by name would still find it.
        EXPECT_EQ(services::Forms::findByName(services::editorWindowOf(k.table)), nullptr);
    }
}

// One window goes through both refusals, which shows that a refusal keeps what was typed and lets
// the operator carry on.
TEST_F(SimpleEditors, MissingCodeThenMissingNameAreToldInThatOrderAndNothingIsWritten)
{
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.table);
        open<SimpleCodeEditor>(k.table, true, [&](SimpleCodeEditor& e) {
            expectMessage("Le champ 'Code' ne peut être vide!");
            e.BOK->click();
            EXPECT_EQ(lastTitle(), "Petit oublie...");
            EXPECT_TRUE(e.isVisible());
            e.ChampCode->setText("   ");   // spaces are a code
            expectMessage("Le champ 'Description' ne peut être vide!");
            e.BOK->click();
            EXPECT_TRUE(e.isVisible());
            e.BAnnuler->click();
        });
        EXPECT_EQ(count(k.table), 0);
        // Cancelling hands back no code, so a combo that opened the editor has nothing to select.
        EXPECT_EQ(services::ValeurAjoutCombo.toString(), "");
    }
}

// "bbb" is refused because of BBB, the second row. The retry with "aaa" has to reach AAA, which
// lies before it, so a search continuing from the last match would miss the duplicate.
TEST_F(SimpleEditors, AKeyHeldByAnyRowIsRefusedWhateverItsCaseAndEachRetrySearchesTheWholeTable)
{
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.table);
        addRow(k, "AAA");
        addRow(k, "BBB");
        open<SimpleCodeEditor>(k.table, true, [&](SimpleCodeEditor& e) {
            type(e, "bbb", "Autre");
            expectMessage("existe déjà!");
            e.BOK->click();
            EXPECT_EQ(lastTitle(), "Mauvaise Entrée");
            e.ChampCode->setText("aaa");   // a row before the one found first
            expectMessage("existe déjà!");
            e.BOK->click();
            e.ChampCode->setText("CCC");
            e.BOK->click();
        });
        EXPECT_EQ(names(k), "AAA,BBB,CCC");
    }
}

// Each case starts again from AAA and BBB with AAA being edited. The new description tells a real
// write from a window that merely closed.
TEST_F(SimpleEditors, ModifyKeepsOrRenamesTheRowAndAcceptsALetterCaseChange)
{
    struct Case { const char* typed; bool refused; const char* after; };
    const QList<Case> cases = {
        {"AAA", false, "AAA,BBB"},   // unchanged: no search, the row is rewritten
        {"aaa", false, "aaa,BBB"},   // letter case only: the edited row is no duplicate
        {"BBB", true, "AAA,BBB"},
        {"CCC", false, "BBB,CCC"},
    };
    // One table with a type combo and one with an amount, the two kinds of third column.
    for (const Kind& k : {kinds[1], kinds[4]})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.table) + " " + c.typed);
            db.exec(QStringLiteral("DELETE FROM \"%1\"").arg(k.table));
            addRow(k, "AAA", "Ancien");
            addRow(k, "BBB");
            // Needed on each pass, since the rows were deleted and inserted again.
            makeCurrent(k.query, k.code, "AAA");
            open<SimpleCodeEditor>(k.table, false, [&](SimpleCodeEditor& e) {
                EXPECT_EQ(e.ChampDescription->text(), "Ancien");
                type(e, c.typed, "Changé");
                if (c.refused) expectMessage("existe déjà!");
                e.BOK->click();
                if (c.refused) e.BAnnuler->click();
            });
            // Codes sort without regard to case: "aaa" still comes before "BBB". Renaming AAA to
            // CCC moves it behind, giving "BBB,CCC".
            EXPECT_EQ(names(k), c.after);
            if (!c.refused) {
                EXPECT_EQ(db.scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?").arg(k.name, k.table, k.code),
                                    {db::Value(c.typed)}).toText(), "Changé");
            }
        }
}

// The type chosen for a new motive is deleted from another copy before OK: the
// error names the type's field and the code, nothing is written, the window stays.
TEST_F(SimpleEditors, ATypeDeletedByAnotherCopyBeforeOkIsNamedAndNothingIsWritten)
{
    // Inserted before the editor opens, so that its combo can offer the type.
    db.exec(R"(INSERT INTO "TypeMotifs" ("Type", "Description") VALUES ('Z', 'Ziz'))");
    // A second connection to the same database file, standing for another workstation.
    testsupport::OtherCopy other(db.path());
    open<SimpleCodeEditor>("Motifs", true, [&](SimpleCodeEditor& e) {
        type(e, "ETU", "Études");
        // The choice must come before the deletion: the case is a code that was valid when chosen
        // and is gone at OK.
        e.ChampType->setBoundText("Z");
        other.execute(R"(DELETE FROM "TypeMotifs" WHERE "Type" = 'Z')");
        QString title, description;
        expectError(title, description);
        e.BOK->click();
        EXPECT_EQ(description, "Enregistrement impossible: Le code « Z » du champ « TypeMotif » a été supprimé par un "
                               "autre poste depuis son choix.  Rien n'a été enregistré.  Choisissez un autre code.");
        EXPECT_TRUE(e.isVisible());
        // What the operator typed survives the error, so only the type has to be chosen again.
        EXPECT_EQ(e.ChampCode->text(), "ETU");
        e.BAnnuler->click();
    });
    EXPECT_EQ(count("Motifs"), 0);
}

TEST_F(SimpleEditors, ARowDeletedMeanwhileIsNotFoundAndNothingIsWritten)
{
    const Kind& k = kinds[3];
    addRow(k, "AAA");
    makeCurrent(k.query, k.code, "AAA");
    open<SimpleCodeEditor>(k.table, false, [&](SimpleCodeEditor& e) {
        // Deleted after the editor has loaded the row, so OK looks for a record that no longer
        // exists.
        db.exec("DELETE FROM \"Motifs\"");
        QString title, description;
        expectError(title, description);
        e.ChampCode->setText("NEW");
        e.BOK->click();
        EXPECT_EQ(title, "Recherche impossible");
        EXPECT_EQ(description, "Impossible de retrouver l'ancien enregistrement.");
        EXPECT_TRUE(e.isVisible());
        e.BAnnuler->click();
    });
    // The new code must not have been inserted in place of the missing row.
    EXPECT_EQ(count(k.table), 0);
}

// Two copies modify one code: the second save puts back nothing the first one
// changed, the window stays open, and the list reads the row again for the next opening.
TEST_F(SimpleEditors, ARowChangedByAnotherCopySinceItWasOpenedIsNotWrittenOver)
{
    const Kind& k = kinds[3];
    addRow(k, "AAA");
    addRow(k, "BBB");
    testsupport::OtherCopy other(db.path());
    // BBB is the second row on purpose: a list that fell back to its first row after the refusal
    // would show AAA in the checks below.
    makeCurrent(k.query, k.code, "BBB");
    open<SimpleCodeEditor>(k.table, false, [&](SimpleCodeEditor& e) {
        // The other copy changes the description while this window changes the code. Writing the
        // whole row would put the old "Nom" back over "Dialyse".
        other.execute(R"(UPDATE "Motifs" SET "Motif" = 'Dialyse' WHERE "CodeMotif" = 'BBB')");
        e.ChampCode->setText("BBC");
        expectMessage("Un autre poste a modifié cet enregistrement depuis son ouverture");
        e.BOK->click();
        // Nothing is left waiting, so the announced message really appeared.
        EXPECT_EQ(prompts().pending(), 0);
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.ChampCode->text(), "BBC");
        e.BAnnuler->click();
    });
    EXPECT_EQ(names(k), "AAA,BBB");
    db::Recordset& list = db.data().Recordsets(k.query);
    EXPECT_EQ(list.value(k.code), db::Value("BBB"));
    EXPECT_EQ(list.value(k.name), db::Value("Dialyse"));

    // No row is made current here: the opening relies on the list still standing on BBB with its
    // fresh values. The same rename now goes through.
    open<SimpleCodeEditor>(k.table, false, [&](SimpleCodeEditor& e) {
        EXPECT_EQ(e.ChampDescription->text(), "Dialyse");
        e.ChampCode->setText("BBC");
        e.BOK->click();
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_EQ(names(k), "AAA,BBC");
    EXPECT_EQ(db.scalar(R"(SELECT "Motif" FROM "Motifs" WHERE "CodeMotif" = 'BBC')"), db::Value("Dialyse"));
}

TEST_F(SimpleEditors, AKeyStillReferredToCannotBeRenamedButItsOtherColumnsCanChange)
{
    const Kind& k = kinds[5];
    addRow(k, "BUS");
    // The route refers to BUS, which blocks a rename of that code.
    db.insert("Routes", {{"NuméroRoute", "01"}, {"NomRoute", "Nord"}, {"Véhicule", "BUS"}});
    makeCurrent(k.query, k.code, "BUS");
    open<SimpleCodeEditor>(k.table, false, [&](SimpleCodeEditor& e) {
        QString title, description;
        expectError(title, description);
        // Code and description change together, so the refusal must hold back both. The
        // description stays in the window and is saved by the second OK.
        type(e, "CAR", "Autocar");
        e.BOK->click();
        EXPECT_EQ(title, "Problème lors de la mise à jour.");
        EXPECT_TRUE(e.isVisible());
        e.ChampCode->setText("bus");   // the same key in another case refers to the same rows
        e.BOK->click();
    });
    EXPECT_EQ(names(k), "bus");
    EXPECT_EQ(db.scalar("SELECT \"MoyenTransport\" FROM \"MoyenTransports\"").toText(), "Autocar");
}

TEST_F(SimpleEditors, ANameStopsAtWhatItsColumnHoldsAndIsSaved)
{
    open<SimpleCodeEditor>("Defisciences", true, [&](SimpleCodeEditor& e) {
        type(e, "D1", QString(26, u'x'));   // the column holds 25
        // The limit already applies when the text is set, so OK has nothing too long to refuse.
        EXPECT_EQ(e.ChampDescription->text().size(), 25);
        e.BOK->click();
    });
    EXPECT_EQ(db.scalar("SELECT \"Defisciences\" FROM \"Defisciences\"").toText(), QString(25, u'x'));
}

TEST_F(SimpleEditors, ANullTypeOpensWithoutChoiceAndIsWrittenBackNull)
{
    db.insert("Appareils", {{"CodesAppareils", "FR"}, {"Appareils", "Fauteuil"}});
    makeCurrent("QueryAppareils", "CodesAppareils", "FR");
    open<SimpleCodeEditor>("Appareils", false, [&](SimpleCodeEditor& e) {
        EXPECT_EQ(e.ChampType->boundText(), "");
        // The index is checked as well as the code, since a selected row with an empty code would
        // also give "".
        EXPECT_EQ(e.ChampType->currentIndex(), -1);
        e.BOK->click();
    });
    // Saving without touching the combo must keep Null and not put in the preset "A" that a new
    // row gets.
    EXPECT_TRUE(db.scalar("SELECT \"TypeAppareil\" FROM \"Appareils\"").isNull());
}

TEST_F(SimpleEditors, EscInATypeComboClosesTheEditorWhileDeleteAndBackspaceDoNot)
{
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Escape}) {
        SCOPED_TRACE(int(key));
        bool open_ = true;
        open<SimpleCodeEditor>("Motifs", true, [&](SimpleCodeEditor& e) {
            // Code and description are filled in so that an unwanted save would succeed and show
            // up in the count.
            type(e, "M1", "Motif");
            QTest::keyClick(e.ChampType, key);
            QCoreApplication::processEvents();
            open_ = e.isVisible();
            // Escape has already closed the window; after the other keys it must be cancelled for
            // open to return.
            if (open_) e.BAnnuler->click();
        });
        EXPECT_EQ(open_, key != Qt::Key_Escape);
        EXPECT_EQ(count("Motifs"), 0);
    }
}

// Each typed character is tested: the refused cases fail on their last one.
TEST_F(SimpleEditors, AmountsAreTestedAsTypedAndStoredAsNumbers)
{
    struct Case { const char* typed; bool refused; QVariant stored; };
    // A refused entry puts the box back to "0", so the later OK stores 0. For the long number,
    // 214748364 is still accepted; adding the 8 gives 2147483648, one more than 2147483647. The
    // comma in "12,50" is the decimal separator.
    const QList<Case> cases = {
        {"12,50", false, 12.5},
        {"-", true, 0.0},            // a lone minus sign does not convert
        {"a", true, 0.0},
        {"2147483648", true, 0.0},   // the last digit takes it beyond 32 bits
        {"", false, QVariant()},     // an emptied amount stores Null
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        db.exec("DELETE FROM \"ModesPaiement\"");
        open<SimpleCodeEditor>("ModesPaiement", true, [&](SimpleCodeEditor& e) {
            type(e, "CASH5", "Comptant");
            EXPECT_EQ(e.ChampMontant->rawText(), "0");
            if (c.refused) expectMessage("Mauvaise entrée dans la case Montant.");
            e.ChampMontant->setFocus();
            // The box opens with "0". Selecting it lets the first key replace it, and lets
            // Backspace empty the box in the case with nothing to type.
            e.ChampMontant->selectAll();
            if (*c.typed) QTest::keyClicks(e.ChampMontant, QString::fromUtf8(c.typed));
            else QTest::keyClick(e.ChampMontant, Qt::Key_Backspace);
            if (c.refused) {
                EXPECT_EQ(lastTitle(), "Velmoran");
                EXPECT_EQ(e.ChampMontant->rawText(), "0");
            }
            e.BOK->click();
        });
        // SQLite's typeof gives the storage class of the value, which a comparison of values alone
        // might not reveal. The emptied amount reports "null", which passes the check against
        // "text" too.
        const auto rows = db.select("SELECT \"Montant\", typeof(\"Montant\") AS t FROM \"ModesPaiement\"");
        ASSERT_EQ(rows.count(), 1);
        EXPECT_EQ(rows.at(0, "Montant"), c.stored);
        EXPECT_NE(rows.at(0, "t"), "text");
    }
}

// Null must stay distinguishable from zero: a new row opens with "0", this one with an empty box.
TEST_F(SimpleEditors, ANullAmountOpensEmpty)
{
    db.insert("ModesPaiement", {{"CodeModePaiement", "GR"}, {"ModePaiement", "Gratuit"}});
    makeCurrent("QueryModesPaiement", "CodeModePaiement", "GR");
    open<SimpleCodeEditor>("ModesPaiement", false, [&](SimpleCodeEditor& e) {
        EXPECT_EQ(e.ChampMontant->rawText(), "");
        e.BAnnuler->click();
    });
}

TEST_F(SimpleEditors, ReessayerRunsTheWholeWriteAgainAndContinuerLeavesNothingWritten)
{
    for (bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "Réessayer" : "Continuer");
        db.exec("DELETE FROM \"Motifs\"");
        // Makes the database abort each insert into Motifs, so the first write fails whatever was
        // typed.
        db.exec("CREATE TRIGGER refus BEFORE INSERT ON \"Motifs\" BEGIN SELECT RAISE(ABORT, 'refus'); END");
        bool stillOpen = false;
        open<SimpleCodeEditor>("Motifs", true, [&](SimpleCodeEditor& e) {
            type(e, "M1", "Médical");
            prompts().dialog("FenErreur", [&](QDialog& d) {
                auto& f = static_cast<services::FenErreur&>(d);
                EXPECT_EQ(f.txtNomErreur->text(), "Problème lors de la mise à jour.");
                // Dropped while the error is showing, before either button is pressed. The retry
                // can then succeed, while after Continuer nothing is written although nothing
                // would prevent it any more. It also lets the next pass create the trigger again.
                db.exec("DROP TRIGGER refus");
                (retry ? f.btnRetry : f.btnOK)->click();
            });
            e.BOK->click();
            stillOpen = e.isVisible();
            if (stillOpen) e.BAnnuler->click();
        });
        EXPECT_EQ(stillOpen, !retry);
        EXPECT_EQ(count("Motifs"), retry ? 1 : 0);
        // The second pass expects "" although the first one left "M1", so a code from an earlier
        // opening must not linger.
        EXPECT_EQ(services::ValeurAjoutCombo.toString(), retry ? "M1" : "");
    }
}
