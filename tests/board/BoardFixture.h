#pragma once
// The board in the main window, as the program shows it after the login: a
// database with the family fixture's world (one user, two addresses, a route),
// an operator with every right, the program's installation (the board's module
// included), and the program folder in a temporary directory.

#include "board/FenReservation.h"
#include "board/Install.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/controls/DatePicker.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "services/CurrentOperator.h"
#include "services/Forms.h"
#include "services/ListState.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/MainWindowSettings.h"
#include "shell/Install.h"
#include "shell/Startup.h"
#include "support/FamilyWorld.h"
#include "support/TestSupport.h"

#include <QDate>

namespace boardtest {

using board::FenReservation;
using services::Forms;
using services::listState;
using testsupport::prompts;

inline QDate day(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

class BoardTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        shell::installShell();
        board::installBoard();
        shell::setProgramFolder(folder.path());
        shell::setProgramEnd([] {});
        testsupport::logInWithEveryRight();
        // The last update on Monday 2 December 2002; dispatch prepared up to the 4th.
        world.exec(R"(UPDATE "Options" SET "DateDerniereMAJ" = '2002-12-02', "DateDerniereGeneration" = '2002-12-04',
                      "LayoutGrid" = 0)");
    }
    void TearDown() override
    {
        Forms::unloadAll();
        testsupport::Test::TearDown();
    }

    shell::FenetrePrincipale1& main() { return Forms::load<shell::FenetrePrincipale1>(); }
    commandbars::CommandBars& bars() { return main().ActiveBar(); }
    commandbars::Tool& tool(const char* name) { return *bars().tool(QString::fromUtf8(name)); }

    // The first display after the login, then the view chosen by its tool.
    FenReservation& board(const char* viewTool = nullptr)
    {
        if (!Forms::isLoaded<FenReservation>()) {
            main().show();
            main().LoadListWindow(shell::ListKind::Reservations);
            main().AfficheFenetreReservations();
        }
        if (viewTool) bars().click(QString::fromUtf8(viewTool));
        return *Forms::find<FenReservation>();
    }

    // Users 00002 and 00003 beside the world's 00001.
    void addUsers()
    {
        for (const char* mat : {"00002", "00003"})
            world.insert("Usagers", {{"Matricule", mat}, {"Nom", QStringLiteral("Nom") + mat}, {"Prenom", "P"},
                                     {"EtatDossier", "A"}, {"TypeAdmission", "AA"}});
    }

    int rows(FenReservation& b) { return b.GrilleVisuaRep->recordset()->recordCount(); }

    // Selects the rows whose `column` holds these values, in that order.
    void select(FenReservation& b, const QString& column, const QVariantList& values)
    {
        db::Recordset& rs = *b.GrilleVisuaRep->recordset();
        for (const QVariant& v : values)
            for (db::Bookmark bm : rs.bookmarks()) {
                rs.setBookmark(bm);
                if (rs.value(column).toVariant() == v) b.GrilleVisuaRep->selBookmarks().add(bm);
            }
    }
    // Makes the first row whose `column` holds the value the current row.
    void makeCurrent(FenReservation& b, const QString& column, const QVariant& value)
    {
        db::Recordset& rs = *b.GrilleVisuaRep->recordset();
        for (db::Bookmark bm : rs.bookmarks()) {
            rs.setBookmark(bm);
            if (rs.value(column).toVariant() == value) {
                b.GrilleVisuaRep->setBookmark(bm);
                return;
            }
        }
        ADD_FAILURE() << "no row " << value.toString().toStdString();
    }

    families::World world;
    testsupport::TempDir folder;
};

} // namespace boardtest
