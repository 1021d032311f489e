/*
 * Checks that a text colour changed in the options window reaches the board already open behind
 * it, without reopening the board. The fixture stores a known colour in the database, and the test
 * opens the board, then the options window from the main window's tool. Handlers registered
 * beforehand drive the options window and, nested in it, the colour chooser. The result is looked
 * at in three places: the paints of the grid, its style and the stored value.
 */
#include "support/TestDatabase.h"

#include "app/Modules.h"
#include "board/FenReservation.h"
#include "options/FenOptions.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/grid/DataGrid.h"
#include "platform/settings/Registry.h"
#include "services/CurrentOperator.h"
#include "services/Forms.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/MainWindowSettings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QTest>

using services::Forms;
using testsupport::prompts;

namespace {

// The colour tab saved from the options window, opened over the board as the program does it.
class OptionsColoursOnTheBoard : public testsupport::Test {
protected:
    void SetUp() override
    {
        // Comes first, so that settings read or written from here on go to a file in the temporary
        // folder.
        settings::Registry::useFile(folder.file("registry.ini"));
        modules::installeModules();
        shell::setProgramFolder(folder.path());
        shell::setProgramEnd([] {});
        services::CurrentOperator op;
        op.CodeOp = QStringLiteral("OP1");
        for (auto& r : op.rights) r = true;
        services::setCurrentOperator(op);
        // The stored colour keeps red in its low byte: 255 is 0x0000FF, which the board must show
        // as QColor(255, 0, 0).
        db.exec(R"(UPDATE "Options" SET "LayoutGrid" = 0, "Couleur1A" = 255, "NbColonnesColorees" = 2)");
    }
    void TearDown() override
    {
        Forms::unloadAll();
        settings::Registry::useFile({});
        testsupport::Test::TearDown();
    }

    // Counts the paints of a widget.
    struct Paints : QObject {
        int count = 0;
        // Returning false lets the paint go on to the widget, so counting changes nothing on the
        // screen.
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    };

    testsupport::TestDatabase db;
    testsupport::TempDir folder;
};

} // namespace

TEST_F(OptionsColoursOnTheBoard, TheBoardShowsTheSavedColoursAtOnce)
{
    auto& main = Forms::load<shell::FenetrePrincipale1>();
    main.show();
    main.LoadListWindow(shell::ListKind::Reservations);
    main.AfficheFenetreReservations();
    grid::DataGrid& board = *Forms::find<board::FenReservation>()->GrilleVisuaRep;
    ASSERT_EQ(board.style(QStringLiteral("Tri1A")).foreColor, QColor(255, 0, 0));
    QCoreApplication::processEvents();
    Paints paints;
    // A scroll area paints its content on its viewport, so the filter has to sit there and not on
    // the grid.
    board.viewport()->installEventFilter(&paints);

    prompts().dialog("FenOptions", [&](QDialog& d) {
        auto& w = static_cast<options::FenOptions&>(d);
        EXPECT_TRUE(w.chkCouleur[0]->isChecked());
        EXPECT_FALSE(w.chkCouleur[1]->isChecked());
        // Registered before the click on the label, because the chooser opens during that click.
        prompts().dialog("dlgCouleur", [](QDialog& chooser) {
            static_cast<QColorDialog&>(chooser).setCurrentColor(QColor(0, 0, 255));
            chooser.accept();
        });
        w.SignetsOption->setCurrentIndex(7);
        QTest::mouseClick(w.lblCouleurTexteA[0], Qt::LeftButton);
        QTest::qWait(50);   // the paints the chooser left are done
        paints.count = 0;
        ASSERT_TRUE(w.EnregistreOptions());
        // Repaints asked for by the save are only queued; this delivers them before the count is
        // read.
        QCoreApplication::processEvents();
        EXPECT_GT(paints.count, 0) << "the board's grid repaints when the colours are saved";
        w.OptionsGeneralesModifiees = false;
        w.close();
    });
    main.ActiveBar().click(QStringLiteral("btnOptions"));
    EXPECT_EQ(board.style(QStringLiteral("Tri1A")).foreColor, QColor(0, 0, 255));
    // Blue sits in the high byte: 255 × 65536 = 16711680, or 0xFF0000.
    EXPECT_EQ(db.scalar(R"(SELECT "Couleur1A" FROM "Options")").toLong(), 0xFF0000);
    EXPECT_EQ(prompts().pending(), 0);
}
