// The main window's closed-files purge, as the program puts it together: the
// date, the confirmation, then the purge window on the files of that date.
#include "support/TestDatabase.h"

#include "app/Modules.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/controls/DatePicker.h"
#include "platform/db/Clock.h"
#include "platform/grid/DataGrid.h"
#include "services/CurrentOperator.h"
#include "services/FenSelectDate.h"
#include "services/Forms.h"
#include "shell/FenetrePrincipale1.h"
#include "user_maintenance/FenEpurationUsagers.h"

#include <QPushButton>

using testsupport::prompts;

namespace {

class PurgeCommand : public testsupport::Test {
protected:
    testsupport::TestDatabase db;

    void SetUp() override
    {
        modules::installModules();
        // The clock stands at 15 March 2010, so both closing dates used below lie in the past
        // whatever day the test runs.
        db::Clock::set(QDateTime(QDate(2010, 3, 15), QTime(9, 0)));
        services::CurrentOperator op;
        op.CodeOp = QStringLiteral("OP1");
        // The only right given, and enough for the purge tool to be available.
        op.setRight(services::Right::AccesMAJ, true);
        services::setCurrentOperator(op);
    }
    void TearDown() override
    {
        services::Forms::unloadAll();
        // The clock is shared by the whole process; left set, it would carry 2010 into the tests
        // that follow.
        db::Clock::reset();
        testsupport::Test::TearDown();
    }
};

TEST_F(PurgeCommand, TheToolAsksTheDateThenListsTheFilesClosedUpToIt)
{
    // The two files differ in what counts here, the closing date. The date chosen below, 31
    // December 2008, falls between them: 10 January 2008 is listed, 10 January 2009 is not.
    db.insert("Usagers", {{"Matricule", "00001"}, {"Nom", "Roy"}, {"EtatDossier", "F"}, {"CodeFermeture", "DECES"},
                          {"DateFermeture", "2008-01-10"}});
    db.insert("Usagers", {{"Matricule", "00002"}, {"Nom", "Côté"}, {"EtatDossier", "F"}, {"CodeFermeture", "DECES"},
                          {"DateFermeture", "2009-01-10"}});
    auto& main = services::Forms::load<shell::FenetrePrincipale1>();
    ASSERT_TRUE(main.ActiveBar().tool("btnEpurationUsagers")->isAvailable());

    // The three replies are lined up before the tool is clicked, because the dialogs run inside
    // that call.
    prompts().dialog("FenSelectDate", [](QDialog& d) {
        auto& f = static_cast<services::FenSelectDate&>(d);
        f.dtpDate->setValue(QDate(2008, 12, 31));
        f.btnOK->click();
    });
    prompts().answer(ui::Answer::Yes, "Voulez-vous confirmer l'épuration des dossiers d'usagers?");
    QStringList listed;
    // The rows are copied out while the window is open, then it is left by its cancel button. If
    // it never opened, the list would stay empty and the last check would fail.
    prompts().dialog("FenEpurationUsagers", [&](QDialog& d) {
        auto& w = static_cast<user_maintenance::FenEpurationUsagers&>(d);
        const QAbstractItemModel* model = w.dbgEpurationUsagers->model();
        for (int r = 0; r < model->rowCount(); ++r) listed << model->index(r, 0).data().toString();
        w.btnAnnuler->click();
    });
    main.ActiveBar_ToolClick("btnEpurationUsagers");
    EXPECT_EQ(listed, QStringList{"00001"});
}

} // namespace
