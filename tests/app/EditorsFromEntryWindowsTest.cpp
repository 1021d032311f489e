/*
 * Drives entry windows by key presses and checks that their code combos open the right table
 * editor. Two tests go through one combo from end to end, with and without the right to create
 * codes, and compare the combo's code with the table's content. The last test goes through a table
 * of windows and combos and only looks at which editor opens. Dialogs are scripted ahead: a test
 * tells the prompts what to do with a named dialog, then sends the key that opens it, so the
 * script must come before the key.
 */
#include "support/TestDatabase.h"

#include "app/Modules.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "reference_tables/FenUsagersAddMuni.h"
#include "services/CurrentOperator.h"
#include "services/Forms.h"
#include "users/FenAddUsager.h"
#include "dispatch/BoardDispatch.h"
#include "dispatch/FenRCS.h"
#include "platform/grid/DataGrid.h"
#include "reference_tables/FenAddRoute.h"
#include "reservation_entry/FenAddReserv.h"
#include "trips/FenRepartition.h"
#include "trips/FenStatsCompl.h"
#include "user_maintenance/FenModiUsager.h"
#include "withdrawals/FenModiReserv.h"

#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using testsupport::prompts;

namespace {

// F2 in a code combo of an entry window opens that table's editor from the
// editor registry, as the program puts it together; the new code is selected.
class EditorsFromEntryWindows : public testsupport::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so each test gets its own instance of
    // this member.
    testsupport::TestDatabase db;

    // Runs before each test body, so the editors are in place before a window is made or a key is
    // sent.
    void SetUp() override { modules::installModules(); }

    // Sets only the code and the one right that the tests vary; other rights keep the value a new
    // CurrentOperator gives them. Call it before opening a window.
    static void logIn(bool mayCreateCodes)
    {
        services::CurrentOperator op;
        op.CodeOp = QStringLiteral("OP1");
        op.rights[size_t(services::Right::AccesOptionsCreer)] = mayCreateCodes;
        services::setCurrentOperator(op);
    }

    // Opens a new user file, presses F2 in its municipality combo, expecting
    // what `expect` scripts, and returns the combo's code.
    static QString f2InTheMunicipalityCombo(const std::function<void()>& expect)
    {
        // Lives outside the script because the window's combo can be read only while the script
        // runs.
        QString code;
        // Queued before AjouterUsager, which opens the window. The script holds code and expect by
        // reference, so it has to run before this function returns.
        prompts().dialog("FenAddUsager", [&](QDialog& d) {
            auto& f = static_cast<users::FenAddUsager&>(d);
            // Runs inside the open window, just before F2, so the editor or message that the key
            // brings up already has its script.
            expect();
            f.UsagersCreerChampMunicipalite->setFocus();
            QTest::keyClick(f.UsagersCreerChampMunicipalite, Qt::Key_F2);
            QCoreApplication::processEvents();
            // Read before the cancel button is clicked, while the window still shows the outcome
            // of F2.
            code = f.UsagersCreerChampMunicipalite->boundText();
            f.BUsagerCreerAnnuler->click();
        });
        // The window's script runs during this call, which is why code can be returned right after
        // it.
        services::Forms::load<users::FenAddUsager>().AjouterUsager();
        return code;
    }
};

} // namespace

// Follows one code all the way: the editor opens in creation mode, LV is entered with its names
// and confirmed, the combo then holds LV, and the table gives Lévis for LV. The query shows that
// the code was stored and not merely put in the combo.
TEST_F(EditorsFromEntryWindows, F2OpensTheCodeTableEditorAndSelectsTheNewCode)
{
    logIn(true);
    EXPECT_EQ(f2InTheMunicipalityCombo([] {
                  prompts().dialog("FenUsagersAddMuni", [](QDialog& d) {
                      auto& m = static_cast<reference_tables::FenUsagersAddMuni&>(d);
                      EXPECT_TRUE(m.modeCreation());
                      m.UsagersAddMuniChampCode->setText("LV");
                      m.UsagersAddMuniChampDescription->setText("Lévis");
                      m.UsagersAddMuniChampNomPostal->setText("Lévis");
                      m.BUsagersAddMuniOK->click();
                  });
              }),
              "LV");
    EXPECT_EQ(db.scalar(R"(SELECT "Municipalité" FROM "Municipalités" WHERE "CodeMunicipal" = 'LV')").toText(), "Lévis");
}

// The refusal message is the only dialog scripted after F2. The combo then has an empty code and
// the table still counts 0 rows.
TEST_F(EditorsFromEntryWindows, WithoutTheRightToCreateCodesF2IsRefused)
{
    logIn(false);
    EXPECT_EQ(f2InTheMunicipalityCombo(
                  [] { prompts().answer(ui::Answer::Ok, "Accès refusé: Vous n'avez pas la permission!"); }),
              "");
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "Municipalités")").toText(), "0");
}

// Every code combo that opens an editor, window by window, with the editor it opens:
// F2 and "?" each open it, and the "?" is not typed into the combo.
TEST_F(EditorsFromEntryWindows, EveryCodeComboOpensItsTablesEditorOnF2AndQuestionMark)
{
    // Without this right F2 ends in the refusal message, as the test above shows, and no editor
    // would open.
    logIn(true);
    // Declared ahead of the windows because the dispatch window is built on it and the lambda
    // holds it by reference; it outlives each window made in the loop.
    grid::DataGrid boardGrid;
    // The name is the combo's object name, which may differ from the member's:
    // UsagersCreerChampMunicipalité has an accent here and none as a member. Hence fromUtf8 for
    // the lookup, while the editor names are plain ASCII.
    struct Combo { const char* name; const char* editor; };
    struct Window {
        std::function<QWidget*()> make;
        QList<Combo> combos;
    };
    const Window windows[] = {
        {[] { return new users::FenAddUsager; },
         {{"UsagersCreerChampEtablissement", "FenUsagersAddEtabl"}, {"UsagersCreerChampMunicipalité", "FenUsagersAddMuni"},
          {"UsagersCreerChampSecteur", "FenAddSecteur"}, {"UsagersCreerChampDefiscience", "FenUsagersAddDefi"},
          {"UsagersCreerChampAppareils", "FenUsagersAddApp"}, {"UsagersCreerChampModePaiement", "FenUsagersAddPaie"},
          {"UsagersCreerChampMoyenTransport", "FenUsagersAddTransport"}}},
        {[] { return new user_maintenance::FenModiUsager; },
         {{"UsagersModiChampEtablissement", "FenUsagersAddEtabl"}, {"UsagersModiChampDefiscience", "FenUsagersAddDefi"},
          {"UsagersModiChampAppareils", "FenUsagersAddApp"},
          {"UsagersModiChampMoyenTransport", "FenUsagersAddTransport"}}},
        {[] { return new trips::FenRepartition; },
         {{"CRepCodeImpossibilite", "FenAddImposs"}, {"CRepAppareil", "FenUsagersAddApp"},
          {"CRepMotif", "FenUsagersAddMotif"}, {"CRepPaiementUsager", "FenUsagersAddPaie"},
          {"CRepPaiementAcc", "FenUsagersAddPaie"}, {"CRepMoyenTransport", "FenUsagersAddTransport"}}},
        {[&] { return new dispatch::FenRCS(dispatch::BoardDispatch::of(boardGrid)); },
         {{"CRCSCodeImpossibilite", "FenAddImposs"}}},
        {[] { return new withdrawals::FenModiReserv; },
         {{"cmbAppareil", "FenUsagersAddApp"}, {"cmbMotif", "FenUsagersAddMotif"},
          {"cmbPaiementUsager", "FenUsagersAddPaie"}, {"cmbPaiementAcc", "FenUsagersAddPaie"}}},
        {[] { return new reservation_entry::FenAddReserv; },
         {{"CCreer3Appareil", "FenUsagersAddApp"}, {"CCreer3Motif", "FenUsagersAddMotif"},
          {"CCreer3PaiementUsager", "FenUsagersAddPaie"}, {"CCreer3PaiementAcc", "FenUsagersAddPaie"}}},
        {[] { return new reference_tables::FenAddRoute; }, {{"AddRouteChampType", "FenUsagersAddTransport"}}},
        {[] { return new trips::FenStatsCompl; }, {{"cmbVehicule", "FenUsagersAddTransport"}}},
    };
    for (const Window& w : windows) {
        // One window at a time, deleted at the end of its turn before the next is made.
        std::unique_ptr<QWidget> window(w.make());
        for (const Combo& c : w.combos) {
            SCOPED_TRACE(window->objectName().toStdString() + "." + c.name);
            auto* combo = window->findChild<controls::CodeComboBox*>(QString::fromUtf8(c.name));
            // A missing combo ends the whole test here, since the lines below use the pointer.
            ASSERT_NE(combo, nullptr);
            // The window enables the combo as the operator reaches it.
            for (QWidget* p = combo; p; p = p->parentWidget()) p->setEnabled(true);
            // First pass F2, second pass the question mark, each with its own script and its own
            // opened flag.
            for (bool question : {false, true}) {
                bool opened = false;
                prompts().dialog(QString::fromLatin1(c.editor), [&](QDialog& d) {
                    opened = true;
                    // Leaves the editor without entering a code, as only its opening matters here.
                    d.reject();
                });
                if (question) QTest::keyClick(combo, '?');
                else QTest::keyClick(combo, Qt::Key_F2);
                // Deletes at once the objects waiting on deleteLater, whatever their owner, so
                // that a closed editor isn't still around at the next key.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(opened) << (question ? "?" : "F2");
                // Drops the script that no dialog used, so it can't answer a later press. Two
                // neighbouring combos can share an editor, as CRepPaiementUsager and
                // CRepPaiementAcc do with FenUsagersAddPaie.
                if (!opened) prompts().clear();
                EXPECT_FALSE(combo->currentText().contains(u'?'));
            }
        }
    }
}
