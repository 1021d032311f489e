// The telephone list: the union of home, office and complementary numbers in
// name order, search as typed, and the complementary numbers created, modified
// and deleted through the editor; home and office rows are refused.
#include "MaintenanceFixture.h"

#include "data/VelmoranData.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "services/FenErreur.h"
#include "user_maintenance/FenAddTelephone.h"
#include "user_maintenance/FenTelephones.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace maintenancetest {
namespace {

using user_maintenance::FenAddTelephone;
using user_maintenance::FenTelephones;
using Drive = std::function<void(FenTelephones&)>;

// The width a column's shown rows need, as the view itself measures them.
struct ViewMeasure : QTableView {
    using QTableView::sizeHintForColumn;
};
// The pointer to member is formed through ViewMeasure because sizeHintForColumn is protected in
// QTableView and the using-declaration makes it public there. The pointer's own type still belongs
// to the Qt base class, so it can be applied to a plain QTableView without casting the view to
// ViewMeasure.
int widthNeeded(const QTableView& view, int column) { return (view.*&ViewMeasure::sizeHintForColumn)(column); }

// Drives the list window against a small set of users and numbers. The tests move the current row
// of the shared recordset, run a command of the window, then compare the grid's rows or the stored
// row.
class Telephones : public Maintenance {
protected:
    void SetUp() override
    {
        // Must run before the insert below: the base SetUp empties "Usagers" and would wipe these
        // users.
        Maintenance::SetUp();
        // Gives five list rows: two for Roy and one for Boucher from "Usagers", and two from
        // "NoTelephone". Gagnon has no number and so no row. Number 6 belongs to 'GONE', a user
        // that does not exist, which makes a row without a name. The matricule O'2 carries a quote
        // so that the tests pass through the quoting of criteria and SQL.
        db.exec(R"(
            INSERT INTO "Usagers" ("Matricule", "Nom", "Prenom", "NoTel1", "NoTel2") VALUES
                ('00001', 'Roy', 'Luc', '(450) 555-0001', '(450) 555-0002'),
                ('O''2', 'Boucher', 'Zoé', '(450) 555-0003', NULL),
                ('00003', 'Gagnon', 'Ann', NULL, NULL);
            INSERT INTO "NoTelephone" ("NoTel", "Matricule", "Numero", "Type", "Poste", "Responsable", "Description")
                VALUES (5, '00001', '(450) 555-0009', 'C', '12', 'Mme Roy', 'Garderie'),
                       (6, 'GONE', '(450) 555-0010', 'C', NULL, NULL, NULL);)");
    }
    // The recordset behind the list: moving its current row here decides which row the window's
    // commands act on.
    db::Recordset& rs() { return data::VelmoranData::instance().Recordsets(QStringLiteral("QueryTelephones")); }
    // Opens the list and runs `drive` on it. The handler is registered before Show is called so
    // that it is ready when the window appears; it keeps its own copy of `drive`.
    void show(const Drive& drive)
    {
        prompts().dialog("FenTelephones", [drive](QDialog& d) {
            auto& w = static_cast<FenTelephones&>(d);
            drive(w);
            // A test may leave the window open: it is closed here unless `drive` already did so.
            if (w.isVisible()) w.btnFermer->click();
        });
        services::CallOuts::call(m::FenTelephones::Show);
        // Lets events still pending after the closing run before the test reads the tables.
        QApplication::processEvents();
    }
    // Rows as "Nom/Prenom/Type shown/Numero".
    static QStringList rows(FenTelephones& w)
    {
        // Reads through the grid's model, so the strings hold what the user sees: the label
        // "Complémentaire" and not the stored letter C. A missing name gives an empty part, as in
        // "//Complémentaire/(450) 555-0010".
        QStringList out;
        auto* model = w.dbgTelephones->model();
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, 0).data().toString() + '/' + model->index(r, 1).data().toString() + '/'
                       + model->index(r, 2).data().toString() + '/' + model->index(r, 3).data().toString();
        return out;
    }
    // Makes the row with this number current. The search is given the first row as its start, so
    // the result does not depend on where an earlier step left the recordset. The number is put
    // between quotes unescaped and must hold no quote itself. A failed ASSERT leaves this helper
    // but not the calling test.
    void goTo(const char* numero)
    {
        ASSERT_TRUE(rs().find("Numero = '" + QString::fromUtf8(numero) + "'", 0, true, rs().bookmarkAt(0)));
    }
    // The stored row as six fields joined by spaces, or "gone" when the key has no row. Empty
    // fields keep their separators: with no Poste and no Description the text reads "O'2 (450)
    // 555-0042 C  Fille ", with two spaces after C and one at the end.
    QString stored(qint64 noTel)
    {
        const auto r = db.select(R"(SELECT * FROM "NoTelephone" WHERE "NoTel" = ?)", {db::Value(noTel)});
        if (r.count() == 0) return "gone";
        return r.at(0, "Matricule").toString() + ' ' + r.at(0, "Numero").toString() + ' ' + r.at(0, "Type").toString() + ' '
               + r.at(0, "Poste").toString() + ' ' + r.at(0, "Responsable").toString() + ' '
               + r.at(0, "Description").toString();
    }
};

TEST_F(Telephones, TheListUnitesTheThreeKindsInNameOrderWithTheirLabels)
{
    show([&](FenTelephones& w) {
        EXPECT_EQ(w.windowTitle(), "Numéros de téléphones");
        // The number without a user sorts first because its name is empty. Roy's three rows share
        // one name and come as home, office, complementary. Gagnon, who has no number, is absent.
        EXPECT_EQ(rows(w), (QStringList{"//Complémentaire/(450) 555-0010", "Boucher/Zoé/Domicile/(450) 555-0003",
                                        "Roy/Luc/Domicile/(450) 555-0001", "Roy/Luc/Bureau/(450) 555-0002",
                                        "Roy/Luc/Complémentaire/(450) 555-0009"}));
        // Column 2 holds the type labels; the needed width is measured on the rows shown, which
        // include "Complémentaire".
        EXPECT_GE(w.dbgTelephones->columnWidth(2), widthNeeded(*w.dbgTelephones, 2)) << "the longest type reads whole";
    });
}

TEST_F(Telephones, SearchAsTypedMovesToTheFirstRowAtOrAfterTheText)
{
    show([&](FenTelephones& w) {
        // Typed key by key, so the search runs on "B", "Bo" and "Bou" in turn; the check looks at
        // where the last one ends.
        QTest::keyClicks(w.txtNom, "Bou");
        EXPECT_EQ(rs().value("Nom").toText(), "Boucher");
        w.txtNom->setText("R");
        EXPECT_EQ(rs().value("Nom").toText(), "Roy");
        // No name comes at or after "Zz", so the search leaves the list without a current row.
        w.txtNom->setText("Zz");
        EXPECT_FALSE(rs().hasCurrentRow());
        // Emptying the field does not bring a current row back.
        w.txtNom->clear();
        EXPECT_FALSE(rs().hasCurrentRow());
        w.txtPrenom->setText("Z");
        EXPECT_EQ(rs().value("Prenom").toText(), "Zoé");
        // An apostrophe sorts before the letters, so "L'" comes before "Luc" and Luc is the first
        // match. A quote left unescaped in the criterion would end its text early.
        w.txtPrenom->setText("L'");
        EXPECT_EQ(rs().value("Prenom").toText(), "Luc") << "a quote is part of the text";
    });
}

TEST_F(Telephones, HomeAndOfficeRowsAreRefusedToModifyAndDelete)
{
    show([&](FenTelephones& w) {
        // An office number lives in the user's own row, not in "NoTelephone", so the list sends
        // the operator to the user's file. The row stays current through the three attempts below.
        goTo("(450) 555-0002");
        prompts().answer(ui::Answer::Ok, "Pour modifier ce téléphone, utiliser le dossier de cet usager.");
        w.ActiveBar->click("btnModifier");
        prompts().answer(ui::Answer::Ok, "Pour modifier ce téléphone, utiliser le dossier de cet usager.");
        // A double click on the grid goes the same way as the modify button and meets the same
        // refusal.
        emit w.dbgTelephones->dblClick();
        prompts().answer(ui::Answer::Ok, "Pour effacer ce téléphone, utiliser le dossier de cet usager.");
        w.ActiveBar->click("btnEffacer");
    });
    // Entry 0 is already taken when the first refusal comes, so the refusals are entries 1 to 3:
    // modify by button, modify by double click, delete.
    EXPECT_EQ(prompts().asked().at(1).title, "Modification impossible");
    EXPECT_EQ(prompts().asked().at(3).title, "Retrait impossible");
}

TEST_F(Telephones, CreateOnAHomeRowAddsANumberForThatUserShownInItsPlace)
{
    show([&](FenTelephones& w) {
        // The current row is a home number: it cannot be edited here, but it tells the create
        // command which user the new number is for.
        goTo("(450) 555-0003");
        prompts().dialog("FenAddTelephone", [](QDialog& d) {
            auto& e = static_cast<FenAddTelephone&>(d);
            EXPECT_EQ(e.txtMatricule->text(), "O'2");
            EXPECT_EQ(e.txtNom->text(), "Boucher, Zoé");
            // The first OK comes with the number still empty: the message is answered and the
            // editor must stay open, otherwise the rest of this handler would work on a closed
            // window.
            prompts().answer(ui::Answer::Ok, "Le champ 'Téléphone' ne peut être vide!");
            e.cmdOK->click();
            ASSERT_TRUE(e.isVisible());
            // Ten digits are typed and the mask supplies the punctuation: 4505550042 is stored as
            // (450) 555-0042.
            QTest::keyClicks(e.txtTelephone, "4505550042");
            e.txtResponsable->setText("Fille");
            e.cmdOK->click();
        });
        w.ActiveBar->click("btnCreer");
        EXPECT_TRUE(rows(w).contains("Boucher/Zoé/Complémentaire/(450) 555-0042"));
        // Index 2 follows the nameless number at 0 and Boucher's home number at 1: the new row
        // stands at its sorted place, not at the end.
        EXPECT_EQ(rows(w).indexOf("Boucher/Zoé/Complémentaire/(450) 555-0042"), 2);
    });
    // The new key is not known in advance, so it is looked up by user; O'2 had no complementary
    // number before, hence exactly one row.
    const auto r = db.select(R"(SELECT "NoTel" FROM "NoTelephone" WHERE "Matricule" = 'O''2')");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(stored(r.at(0, "NoTel").toLongLong()), "O'2 (450) 555-0042 C  Fille ");
}

TEST_F(Telephones, ModifyKeepsWhatIsEmptiedAndWritesWhatIsTyped)
{
    show([&](FenTelephones& w) {
        goTo("(450) 555-0009");
        prompts().dialog("FenAddTelephone", [](QDialog& d) {
            auto& e = static_cast<FenAddTelephone&>(d);
            EXPECT_EQ(e.txtTelephone->maskedText(), "(450) 555-0009");
            EXPECT_EQ(e.txtPoste->text(), "12");
            // Clearing a field does not erase the stored value: the extension is still 12 in the
            // final check, whereas the typed "M. Roy" replaces "Mme Roy".
            e.txtPoste->clear();
            e.txtResponsable->setText("M. Roy");
            e.cmdOK->click();
        });
        // Calls the command's method directly, without going through the toolbar.
        w.ModifierTelephones();
    });
    EXPECT_EQ(stored(5), "00001 (450) 555-0009 C 12 M. Roy Garderie");
}

TEST_F(Telephones, ModifyOfANumberGoneMeanwhileKeepsTheEditorOpen)
{
    show([&](FenTelephones& w) {
        goTo("(450) 555-0010");
        prompts().dialog("FenAddTelephone", [&](QDialog& d) {
            auto& e = static_cast<FenAddTelephone&>(d);
            // The user 'GONE' does not exist, so both names are empty and just the separator
            // between them remains.
            EXPECT_EQ(e.txtNom->text(), ", ");
            // The row disappears while the editor is open, so that OK finds nothing to update. The
            // error window's handler is registered before that click.
            db.exec(R"(DELETE FROM "NoTelephone" WHERE "NoTel" = 6)");
            prompts().dialog("FenErreur", [](QDialog& f) {
                auto& erreur = static_cast<services::FenErreur&>(f);
                EXPECT_EQ(erreur.txtDescriptionErreur->text(), "Impossible de retrouver l'ancien enregistrement.");
                erreur.btnOK->click();
            });
            e.cmdOK->click();
            // The editor is still open after the error, so the test has to leave it through
            // Annuler.
            EXPECT_TRUE(e.isVisible());
            e.cmdAnnuler->click();
        });
        w.ActiveBar->click("btnModifier");
    });
    EXPECT_EQ(stored(6), "gone");
}

// Two copies modify one number: the second save puts back nothing the first one
// changed, and the list stands on the number as stored for the next opening.
TEST_F(Telephones, ANumberChangedByAnotherCopySinceItWasOpenedIsNotWrittenOver)
{
    testsupport::OtherCopy other(db.path());
    show([&](FenTelephones& w) {
        goTo("(450) 555-0009");
        prompts().dialog("FenAddTelephone", [&](QDialog& d) {
            auto& e = static_cast<FenAddTelephone&>(d);
            // The other copy changes Responsable, while this editor changes Poste. The save is
            // refused all the same, and the typed "14" stays on screen.
            other.execute(R"(UPDATE "NoTelephone" SET "Responsable" = 'Mme Roy-Côté' WHERE "NoTel" = 5)");
            e.txtPoste->setText("14");
            prompts().answer(ui::Answer::Ok, "Un autre poste a modifié ce téléphone depuis son ouverture");
            e.cmdOK->click();
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(e.txtPoste->text(), "14");
            e.cmdAnnuler->click();
        });
        w.ModifierTelephones();
        // After the cancel the list is still on number 5 and already shows the other copy's value,
        // without being closed and opened again.
        EXPECT_EQ(rs().value("NoTel"), db::Value(5));
        EXPECT_EQ(rs().value("Responsable"), db::Value("Mme Roy-Côté"));
        // The second opening starts from the row as now stored, so the same edit is accepted and
        // both changes end up in the row.
        prompts().dialog("FenAddTelephone", [](QDialog& d) {
            auto& e = static_cast<FenAddTelephone&>(d);
            e.txtPoste->setText("14");
            e.cmdOK->click();
        });
        w.ModifierTelephones();
    });
    EXPECT_EQ(stored(5), "00001 (450) 555-0009 C 14 Mme Roy-Côté Garderie");
}

TEST_F(Telephones, DeleteRemovesTheComplementaryNumberAfterTheQuestion)
{
    show([&](FenTelephones& w) {
        goTo("(450) 555-0009");
        prompts().answer(ui::Answer::Yes);
        w.ActiveBar->click("btnEffacer");
        EXPECT_FALSE(rows(w).contains("Roy/Luc/Complémentaire/(450) 555-0009"));
    });
    EXPECT_EQ(stored(5), "gone");
    // The upper case matters: a row that still exists starts with its matricule "GONE", while a
    // deleted one would read "gone".
    EXPECT_EQ(stored(6).left(4), "GONE");
}

TEST_F(Telephones, AnEmptyListDoesNothing)
{
    // Both tables are emptied because the list draws its rows from both.
    db.exec(R"(DELETE FROM "NoTelephone"; DELETE FROM "Usagers";)");
    show([&](FenTelephones& w) {
        // No prompt or dialog is prepared for these clicks: with no current row, the three
        // commands are expected to open nothing and leave the list as it is.
        for (const char* tool : {"btnCreer", "btnModifier", "btnEffacer"}) w.ActiveBar->click(tool);
        EXPECT_TRUE(w.isVisible());
    });
}

} // namespace
} // namespace maintenancetest
