#include "support/TestDatabase.h"

#include "app/Modules.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "reference_tables/FenUsagersAddMuni.h"
#include "services/CurrentOperator.h"
#include "services/Forms.h"
#include "users/FenAddUsager.h"

#include <QPushButton>
#include <QTest>
#include <functional>

using testsupport::prompts;

namespace {

// F2 in a code combo of an entry window opens that table's editor from the
// editor registry, as the program puts it together; the new code is selected.
class EditorsFromEntryWindows : public testsupport::Test {
protected:
    testsupport::TestDatabase db;

    void SetUp() override { modules::installModules(); }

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
        QString code;
        prompts().dialog("FenAddUsager", [&](QDialog& d) {
            auto& f = static_cast<users::FenAddUsager&>(d);
            expect();
            f.UsagersCreerChampMunicipalite->setFocus();
            QTest::keyClick(f.UsagersCreerChampMunicipalite, Qt::Key_F2);
            QCoreApplication::processEvents();
            code = f.UsagersCreerChampMunicipalite->boundText();
            f.BUsagerCreerAnnuler->click();
        });
        services::Forms::load<users::FenAddUsager>().AjouterUsager();
        return code;
    }
};

} // namespace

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

TEST_F(EditorsFromEntryWindows, WithoutTheRightToCreateCodesF2IsRefused)
{
    logIn(false);
    EXPECT_EQ(f2InTheMunicipalityCombo(
                  [] { prompts().answer(ui::Answer::Ok, "Accès refusé: Vous n'avez pas la permission!"); }),
              "");
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "Municipalités")").toText(), "0");
}
