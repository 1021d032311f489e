#pragma once
// The users list inside a real main window (offscreen), over a fresh database
// with the users a test adds, opened the way the operator opens it: through
// the main window's view tools.
#include "platform/commandbars/CommandBars.h"
#include "platform/controls/MaskEdit.h"
#include "platform/grid/DataGrid.h"
#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/Forms.h"
#include "services/ListState.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/MainWindowSettings.h"
#include "shell/Install.h"
#include "shell/Startup.h"
#include "support/TestDatabase.h"
#include "users/FenUsagers.h"

#include <QApplication>

namespace userstest {

using services::Right;
using testsupport::prompts;
namespace m = services::members;

inline services::CurrentOperator operatorWith(const QString& code, bool all = true)
{
    services::CurrentOperator op;
    op.CodeOp = code;
    for (auto& r : op.rights) r = all;
    return op;
}

class UsersList : public testsupport::Test {
protected:
    void SetUp() override
    {
        shell::setProgramFolder(db.folder());
        shell::setMainWindowOptionsProvider([this] { return options; });
        services::setCurrentOperator(operatorWith(QStringLiteral("OP1")));
        shell::installShell();
        users::installFenUsagers();
        // The stop and visitor pseudo-files of the seed rows would sit among every list's rows.
        db.exec(R"(DELETE FROM "Usagers")");
    }
    void TearDown() override
    {
        services::Forms::unloadAll();
        testsupport::Test::TearDown();
    }

    // A user file; the other columns keep their defaults.
    void addUser(const QString& matricule, const QString& nom, const QString& prenom, const QString& etat = "A",
                 QVariantMap more = {})
    {
        more.insert("Matricule", matricule);
        more.insert("Nom", nom);
        more.insert("Prenom", prenom);
        more.insert("EtatDossier", etat);
        db.insert("Usagers", more);
    }

    shell::FenetrePrincipale1& main()
    {
        auto& w = services::Forms::load<shell::FenetrePrincipale1>();
        if (!w.isVisible()) w.show();
        return w;
    }
    commandbars::Tool& mainTool(const char* name) { return *main().ActiveBar().tool(QString::fromUtf8(name)); }
    // Opens the list on a view as the navigator's tools do.
    users::FenUsagers& open(int view = 1)
    {
        static const char* const tools[] = {"btnDossiers", "btnAdmissions", "btnDéménagements"};
        main().ActiveBar_ToolClick(QString::fromUtf8(tools[view - 1]));
        QApplication::processEvents();
        return services::Forms::load<users::FenUsagers>();
    }
    users::FenUsagers& list() { return services::Forms::load<users::FenUsagers>(); }
    grid::DataGrid& grid() { return *list().GrilleUsagers; }
    db::Recordset& rs() { return *grid().recordset(); }
    // The values of a column of the grid's rows, as shown.
    QStringList shown(const QString& caption)
    {
        QStringList out;
        grid::GridColumn* c = grid().column(caption);
        for (int r = 0; r < rs().recordCount(); ++r) out << c->display(rs().valueAt(r, c->fieldIndex()));
        return out;
    }
    // Makes the row of a matricule current.
    void goTo(const QString& matricule)
    {
        ASSERT_TRUE(rs().find("Matricule = '" + matricule + "'", 0, true, rs().bookmarkAt(0)));
    }

    testsupport::TestDatabase db;
    std::optional<shell::MainWindowOptions> options;   // no Options switch on
};

} // namespace userstest
