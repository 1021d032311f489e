// The colours saved in the options window, opened over the board as the program does it.

#include "BoardFixture.h"

#include "options/FenOptions.h"
#include "options/Install.h"
#include "platform/settings/Registry.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QTest>

namespace boardtest {
namespace {

// Puts a known first text colour and a registry file in the temporary folder under the board, so
// the options window opens on values the test has chosen.
class BoardColoursFromOptions : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        settings::Registry::useFile(folder.file("registry.ini"));
        options::installOptions([](const auto&) {});
        // Red is the low byte of a stored colour: 255 is 0x0000FF, which the grid's style gives
        // back as QColor(255, 0, 0).
        world.exec(R"(UPDATE "Options" SET "Couleur1A" = 255, "NbColonnesColorees" = 2)");
    }
    void TearDown() override
    {
        settings::Registry::useFile({});
        BoardTest::TearDown();
    }
    // Counts the paints of a widget.
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) ++count;
            // False lets the paint go on to the widget; true would swallow it and leave the grid
            // undrawn.
            return false;
        }
    };
};

TEST_F(BoardColoursFromOptions, TheBoardShowsTheSavedColoursAtOnce)
{
    grid::DataGrid& g = *board().GrilleVisuaRep;
    ASSERT_EQ(g.style(QStringLiteral("Tri1A")).foreColor, QColor(255, 0, 0));
    Paints paints;
    g.viewport()->installEventFilter(&paints);
    // Each handler is set before the click that opens its window: this one answers btnOptions
    // below, the inner one the click on the colour label.
    prompts().dialog("FenOptions", [&](QDialog& d) {
        auto& w = static_cast<options::FenOptions&>(d);
        EXPECT_TRUE(w.chkCouleur[0]->isChecked());
        EXPECT_FALSE(w.chkCouleur[1]->isChecked());
        prompts().dialog("dlgCouleur", [](QDialog& chooser) {
            static_cast<QColorDialog&>(chooser).setCurrentColor(QColor(0, 0, 255));
            chooser.accept();
        });
        w.SignetsOption->setCurrentIndex(7);
        QTest::mouseClick(w.lblCouleurTexteA[0], Qt::LeftButton);
        // The paints the chooser left are done once a pass of the events brings none.
        for (int pass = 0; pass < 50; ++pass) {
            paints.count = 0;
            QCoreApplication::processEvents();
            if (paints.count == 0) break;
        }
        ASSERT_EQ(paints.count, 0) << "the grid stopped repainting before the save";
        // The loop left the count at 0 after a quiet pass, so a paint counted from here on comes
        // from the save and not from the chooser closing.
        ASSERT_TRUE(w.EnregistreOptions());
        QCoreApplication::processEvents();
        EXPECT_GT(paints.count, 0) << "the board's grid repaints when the colours are saved";
        w.OptionsGeneralesModifiees = false;
        w.close();
    });
    bars().click(QStringLiteral("btnOptions"));
    EXPECT_EQ(g.style(QStringLiteral("Tri1A")).foreColor, QColor(0, 0, 255));
    // Blue is the high byte of the stored number: 255 * 65536 = 0xFF0000.
    EXPECT_EQ(world.scalar(R"(SELECT "Couleur1A" FROM "Options")").toLong(), 0xFF0000);
}

} // namespace
} // namespace boardtest
