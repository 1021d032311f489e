// One-user mode, the detail panel, the information band and the colour bands.

#include "BoardFixture.h"
#include "support/ReadsWhole.h"

#include "platform/ui/Twips.h"
#include "services/StoredColour.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

namespace boardtest {
namespace {

// Fixture for the panel tests. Rows are given to world before board() opens the window, because a
// row written later isn't read until its view is flagged for reading.
class BoardPanel : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // The reservations below name users 00002 and 00003 as well as 00001, the user a row gets
        // when its Matricule is left out.
        addUsers();
    }
    // Reads the Qt property "text" by name, so labels and edit boxes need no cast to their own
    // class. A control without that property gives an empty string too.
    QString text(FenReservation& b, const char* control)
    {
        return b.panelControl(QString::fromUtf8(control))->property("text").toString();
    }
    // Taken from the grid's recordset, not from the panel or the entry box, so a test can tell the
    // row the grid stands on from what the controls show.
    QString current(FenReservation& b)
    {
        return b.GrilleVisuaRep->recordset()->value(QStringLiteral("Matricule")).toText();
    }
};

// Follows one user at a time through the rows of view 4, then carries the mode over to view 7 and
// turns it off. Each user has one regular row, so a row count of 1 shows that the filter moved
// along with the box.
TEST_F(BoardPanel, SteppingBetweenUsers)
{
    world.addRegular(1, 2, "2002-01-07");
    world.addRegular(2, 3, "2002-01-07", {{"Matricule", "00002"}});
    world.addRegular(3, 4, "2002-01-07", {{"Matricule", "00003"}});
    // Read in view 7, not view 4: it gives 00003 a row there while 00001 and 00002 have none.
    world.addOccasional(4, "2002-12-10", {{"Matricule", "00003"}});
    FenReservation& b = board();
    b.ActiveBar->click(QStringLiteral("btn1Usager"));
    EXPECT_TRUE(b.Mode1Usager);
    EXPECT_TRUE(b.ActiveBar->tool(QStringLiteral("btnProchainUsager"))->isEnabled());
    EXPECT_EQ(b.CMatricule->text(), "00001");
    // The steps form one chain, each starting from the user the step before left: 00001, 00002,
    // 00003, 00001, 00002, 00001. Changing their order changes the expected users.
    struct Step {
        const char* tool;
        const char* user;
    } steps[] = {
        {"btnProchainUsager", "00002"}, {"btnProchainUsager", "00003"},
        {"btnProchainUsager", "00001"},   // from the last user, the first
        {"btnPrecedentUsager", "00002"},  // from the first user, the one after it
        {"btnPrecedentUsager", "00001"},
    };
    // After each click the entry box, the filtered rows, the current row and the detail panel must
    // all agree on the user.
    for (const Step& s : steps) {
        b.ActiveBar->click(QString::fromUtf8(s.tool));
        EXPECT_EQ(b.CMatricule->text(), s.user) << s.tool;
        EXPECT_EQ(rows(b), 1) << s.tool;
        EXPECT_EQ(current(b), s.user) << s.tool;
        EXPECT_EQ(text(b, "CInfoReservMatricule"), s.user) << s.tool;
    }
    // View 7 holds only 00003's row: the next user after 00001 that has rows.
    board("btnOccasionnels");
    EXPECT_EQ(b.CMatricule->text(), "00003");
    EXPECT_EQ(rows(b), 1);
    // The mode off: every row again, the box hidden, the steps disabled.
    board("btnReguliers");
    b.SetMode1Usager(false);
    // Three regular rows, one per user; the occasional row 4 isn't part of this view.
    EXPECT_EQ(rows(b), 3);
    EXPECT_TRUE(b.CMatricule->isHidden());
    EXPECT_FALSE(b.ActiveBar->tool(QStringLiteral("btnPrecedentUsager"))->isEnabled());
    // The stored user filter is cleared along with the mode, or the next sort would still narrow
    // the view to the last user followed.
    EXPECT_TRUE(listState().FiltreUsagerCourant.isEmpty());
}

// Typing a user moves the current row at once, but the row filter follows only at the next
// TrierReserv. Emptying the box puts "0" in it, a code no user has here.
TEST_F(BoardPanel, TheEntryBoxFollowsATypedUserAndZeroWhenEmptied)
{
    world.addRegular(1, 2, "2002-01-07");
    world.addRegular(2, 3, "2002-01-07", {{"Matricule", "00002"}});
    FenReservation& b = board();
    b.SetMode1Usager(true);
    b.CMatricule->setText(QStringLiteral("00002"));
    EXPECT_EQ(current(b), "00002");
    EXPECT_EQ(rows(b), 2) << "unfiltered until the next sort application";
    b.CMatricule->clear();
    EXPECT_EQ(b.CMatricule->text(), "0");
    b.TrierReserv();
    // The filter now asks for user 0, so both rows drop out.
    EXPECT_EQ(rows(b), 0);
}

// The panel is filled according to the number of the view, not only from the fields of the current
// row. The test changes the number under an unchanged recordset to tell the two apart.
TEST_F(BoardPanel, APanelControlWhoseFieldTheViewLacksIsEmptied)
{
    world.setUser({{"NoTel1", "514-555-1234"}});
    world.addRegular(1, 2, "2002-01-07", {{"Commentaire", "Fauteuil"}});
    FenReservation& b = board();
    EXPECT_EQ(text(b, "CInfoReservNom"), "Tremblay");
    EXPECT_EQ(text(b, "CInfoReservTel"), "514-555-1234");
    EXPECT_EQ(text(b, "txtInfoReservNoReservation"), "1");
    // Dates are shown day first: 2002-01-07 is 7 January, so "07-01-2002".
    EXPECT_EQ(text(b, "txtInfoReservDateDebut"), "07-01-2002");
    EXPECT_EQ(text(b, "txtInfoReservHeureDepart"), "07:45");
    // The same row seen as view 9 would show it: its telephone and dates are not fields of view 9.
    b.ModeAffichageReservations = 9;
    // The number was set by hand and the grid still holds view 4's rows; this call is what fills
    // the panel again under the new number.
    b.AjusteChangementGrille();
    EXPECT_EQ(text(b, "CInfoReservNom"), "Tremblay");
    for (const char* lacking : {"CInfoReservTel", "CInfoReservCommentaire", "txtInfoReservNbAcc",
                                "txtInfoReservDateDebut", "txtInfoReservHeureRendezVous"}) {
        // An empty date or time box can keep the separators of its mask, so '-' and ':' are taken
        // out before the test for emptiness.
        EXPECT_TRUE(text(b, lacking).remove(u'-').remove(u':').trimmed().isEmpty()) << lacking;
        EXPECT_FALSE(qobject_cast<QLineEdit*>(b.panelControl(lacking))->hasSelectedText()) << lacking << " shows no selection";
    }
    // The grid never left view 4, so its number is put back before the board is asked for another
    // view.
    b.ModeAffichageReservations = 4;
    // A view without rows empties the whole panel.
    board("btnRetraitsReg");
    for (const char* name : {"CInfoReservNom", "txtInfoReservRoute", "cmbInfoReservAdmission"})
        EXPECT_TRUE(text(b, name).isEmpty()) << name;
}

// Moving from row to row, every date and time box shows the row it is on, as the text boxes do
// (a box that kept its caret at the end once took nothing more).
TEST_F(BoardPanel, DatesAndTimesFollowTheCurrentRow)
{
    // HeureRepartition is left out here and takes the world's 08:00, while row 2 sets 08:15, so
    // every box compared below differs between the two rows.
    world.addRegular(1, 2, "2002-01-07", {{"HeureDepart", "07:30:00"}, {"HeureRendezVous", "08:30:00"},
                                          {"DateFin", "2002-06-28"}});
    world.addRegular(2, 2, "2002-02-04", {{"HeureDepart", "08:30:00"}, {"HeureRendezVous", "09:00:00"},
                                          {"HeureRepartition", "08:15:00"}, {"DateFin", "2002-12-20"}});
    FenReservation& b = board();
    // The third step goes back to row 1: each box must give up the values of row 2 as well as take
    // them.
    struct Shown {
        int row;
        const char *no, *debut, *fin, *depart, *repartition, *rendezVous;
    } steps[] = {
        {1, "1", "07-01-2002", "28-06-2002", "07:30", "08:00", "08:30"},
        {2, "2", "04-02-2002", "20-12-2002", "08:30", "08:15", "09:00"},
        {1, "1", "07-01-2002", "28-06-2002", "07:30", "08:00", "08:30"},
    };
    for (const Shown& s : steps) {
        SCOPED_TRACE(s.row);
        // Moves the grid to the row with this reservation number, as an operator's move would; the
        // panel must follow without any further call.
        makeCurrent(b, QStringLiteral("NoReservationReg"), s.row);
        EXPECT_EQ(text(b, "txtInfoReservNoReservation"), s.no);
        EXPECT_EQ(text(b, "txtInfoReservDateDebut"), s.debut);
        EXPECT_EQ(text(b, "txtInfoReservDateFin"), s.fin);
        EXPECT_EQ(text(b, "txtInfoReservHeureDepart"), s.depart);
        EXPECT_EQ(text(b, "txtInfoReservHeureRepartition"), s.repartition);
        EXPECT_EQ(text(b, "txtInfoReservHeureRendezVous"), s.rendezVous);
    }
}

// On a dispatcher's screen every caption of the panel and every value it shows reads whole.
TEST_F(BoardPanel, EveryCaptionAndValueReadsWhole)
{
    // A telephone number with brackets, a two-word comment and a long admission caption put the
    // widths of the boxes to the test.
    world.setUser({{"NoTel1", "(514) 555-0101"}});
    world.addRegular(1, 2, "2002-01-07", {{"Commentaire", "Fauteuil large"}, {"HeureRendezVous", "08:30:00"},
                                          {"DateFin", "2002-06-28"}, {"TypeAdmission", "AD&E"}});
    FenReservation& b = board();
    // Texts can be measured only once the window has its size and is on screen, so the resize, the
    // wait and the pending events come before any check.
    main().resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main()));
    QCoreApplication::processEvents();
    // In the tab widget's own coordinates, which is why labels and boxes are mapped to TabInfoSupp
    // before they are compared with it.
    const QRect panel = b.TabInfoSupp->rect();
    for (int tab = 0; tab < b.TabInfoSupp->count(); ++tab) {
        // A tab page gets its final layout when it is shown, so each page is made current and its
        // events are run before it is measured.
        b.TabInfoSupp->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        QWidget* page = b.TabInfoSupp->widget(tab);
        EXPECT_EQ(testsupport::cutShort(*page), "") << "tab " << tab;
        // A label can read whole and still lie partly outside the panel, so its place is checked
        // apart from its text.
        for (QLabel* label : page->findChildren<QLabel*>())
            EXPECT_TRUE(panel.contains(QRect(label->mapTo(b.TabInfoSupp, QPoint()), label->size())))
                << label->text().toStdString();
        // The field table covers all the tabs; only the boxes of the page now shown are measured.
        for (const board::PanelField& f : board::panelFields()) {
            if (f.tab != tab) continue;
            QWidget* box = b.panelControl(QString::fromUtf8(f.control));
            ASSERT_NE(box, nullptr) << f.control;
            EXPECT_TRUE(panel.contains(QRect(box->mapTo(b.TabInfoSupp, QPoint()), box->size()))) << f.control;
        }
    }
    // The row stores the code "AD&E"; the box shows the code with its description, and the "&"
    // must come through as it is.
    EXPECT_EQ(qobject_cast<QComboBox*>(b.panelControl("cmbInfoReservAdmission"))->currentText(),
              "AD&E - Admission avec déplacements restreints et enfants");
}

// The tool's checked state follows the band both when the tool itself is clicked and when the
// operator opens or closes the band directly.
TEST_F(BoardPanel, TheInformationBandFollowsItsTool)
{
    FenReservation& b = board();
    EXPECT_TRUE(b.ActiveBar->tool(QStringLiteral("btnInfos"))->isChecked());
    b.ActiveBar->click(QStringLiteral("btnInfos"));
    EXPECT_FALSE(b.ActiveBar->tool(QStringLiteral("btnInfos"))->isChecked());
    b.ActiveBar->operatorOpenBand(QStringLiteral("barInfos"));
    EXPECT_TRUE(b.ActiveBar->tool(QStringLiteral("btnInfos"))->isChecked());
    b.ActiveBar->operatorCloseBand(QStringLiteral("barInfos"));
    EXPECT_FALSE(b.ActiveBar->tool(QStringLiteral("btnInfos"))->isChecked());
    b.ActiveBar_ToolClick(QStringLiteral("inconnu"));   // nothing
}

// Compares the live window with the sizes infosSizes computes in twips, turned back into pixels.
TEST_F(BoardPanel, TheInformationBandSpansTheBoardAndItsTabsTakeTheirFullSize)
{
    FenReservation& b = board();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main()));
    QCoreApplication::processEvents();
    QWidget* band = b.ActiveBar->bandWidget(QStringLiteral("barInfos"));
    // 9500 is the width from which infosSizes gives the full 9285; at 9499 the tabs still follow
    // the width of the band. A narrower band would make the comparisons below meaningless, so the
    // test stops here.
    ASSERT_GE(ui::pixelsToTwips(band->width()), 9500);   // wide enough for the tabs' full size
    EXPECT_EQ(band->width(), b.width());
    const board::InfosSizes full = board::infosSizes(ui::pixelsToTwips(band->width()), 0);
    // At least the full size; more where the screen's font needs it (EveryCaptionAndValueReadsWhole).
    EXPECT_GE(b.TabInfoSupp->width(), ui::twipsToPixels(full.tabWidth));
    EXPECT_GE(b.TabInfoSupp->height(), ui::twipsToPixels(full.tabHeight));
    EXPECT_TRUE(b.TabInfoSupp->isVisible());
}

// Values on both sides of each limit. From 9500 wide the tabs are 9285; at 9499 they are the width
// less 100, 9399, and at 281 they are 181. At 280 the full size returns. Heights work alike: 1349
// less 60 is 1289, and 540 gives the full 1260. The frame is always 150 narrower and 465 lower
// than the tabs.
TEST(BoardInfosSizes, ResizeBoundaries)
{
    struct Case {
        int W, H, tab, frame, tabH, frameH;
    } cases[] = {
        {9500, 1350, 9285, 9135, 1260, 795}, {9499, 1349, 9399, 9249, 1289, 824},
        {280, 540, 9285, 9135, 1260, 795},   {281, 541, 181, 31, 481, 16},
    };
    for (const Case& c : cases) {
        const board::InfosSizes s = board::infosSizes(c.W, c.H);
        EXPECT_EQ(s.tabWidth, c.tab) << c.W;
        EXPECT_EQ(s.frameWidth, c.frame) << c.W;
        EXPECT_EQ(s.tabHeight, c.tabH) << c.H;
        EXPECT_EQ(s.frameHeight, c.frameH) << c.H;
    }
}

// ---- colour bands

class BoardColours : public BoardPanel {
protected:
    // Bands of one level, in the grid's row order ('A' or 'B').
    QString bands(FenReservation& b, int level)
    {
        // One letter per row, so "BBA" means two rows in band B, then one in band A.
        QString out;
        db::Recordset& rs = *b.GrilleVisuaRep->recordset();
        for (db::Bookmark m : rs.bookmarks()) out += b.bandOf(level, m) ? u'A' : u'B';
        return out;
    }
    // Opens the board with the bands on and the given keys as the sort. Keys not used are passed
    // as empty strings.
    FenReservation& banded(const services::ClefsTri& keys)
    {
        FenReservation& b = board();
        listState().CouleursTri = true;
        listState().ClefsTriReservationReg = keys;
        // Mode 4 sorts by the stored keys, so they must be written first; the other sort modes
        // would put their own keys in their place.
        b.SelectModeTri(4);
        return b;
    }
};

// Bands start at B and flip where the key of their own level changes. Route R1, R1, R2 gives
// "BBA"; Course C1, C2, C2 gives "BAA". The new Route on row 3 doesn't flip the Course level.
TEST_F(BoardColours, EachLevelFlipsOnItsOwnKey)
{
    world.addRegular(1, 2, "2002-01-07", {{"Route", "R1"}, {"Course", "C1"}});
    world.addRegular(2, 2, "2002-01-07", {{"Route", "R1"}, {"Course", "C2"}});
    world.addRegular(3, 2, "2002-01-07", {{"Route", "R2"}, {"Course", "C2"}});
    FenReservation& b = banded({"Route", "Course", "", "", ""});
    EXPECT_EQ(bands(b, 0), "BBA");
    EXPECT_EQ(bands(b, 1), "BAA");
}

// The first key, the reservation number, keeps the rows in the order they were added, and Route is
// read as level 1.
TEST_F(BoardColours, NullsAndLetterCase)
{
    world.addRegular(1, 2, "2002-01-07", {{"Route", QVariant()}});
    world.addRegular(2, 2, "2002-01-07", {{"Route", QVariant()}});
    world.addRegular(3, 2, "2002-01-07", {{"Route", "r1"}});
    world.addRegular(4, 2, "2002-01-07", {{"Route", "R1"}});
    world.addRegular(5, 2, "2002-01-07", {{"Route", "R1"}});
    FenReservation& b = banded({"NoReservationReg", "Route", "", "", ""});
    // Two Nulls count as equal (B, B), "r1" differs from Null (A), "R1" differs from "r1" (B), and
    // the last "R1" repeats (B).
    EXPECT_EQ(bands(b, 1), "BBAB" "B");
}

TEST_F(BoardColours, LevelsRepeatAndTheGridsOwnLookOfSelectedCells)
{
    // Two coloured levels, no repeat, and one colour left Null. The row is changed before board()
    // so that the board opens with these options.
    world.exec(R"(UPDATE "Options" SET "NbColonnesColorees" = 2, "RepeterCouleurs" = 0, "Couleur1A" = 255,
                  "CouleurBack1A" = NULL)");
    world.addRegular(1, 2, "2002-01-07", {{"Route", "R1"}, {"Course", "C1"}});
    world.addRegular(2, 2, "2002-01-07", {{"Route", "R1"}, {"Course", "C2"}});
    FenReservation& b = board();
    grid::DataGrid& g = *b.GrilleVisuaRep;
    // Stored 0x00BBGGRR: 255 is red; Null is the grid's own colour.
    EXPECT_EQ(g.style(QStringLiteral("Tri1A")).foreColor, QColor(255, 0, 0));
    EXPECT_FALSE(g.style(QStringLiteral("Tri1A")).backColor.isValid());
    // The reverse way: blue goes into the highest of the three bytes, so 0x0000FF in RGB is stored
    // as 0xFF0000.
    EXPECT_EQ(services::storedFromColour(QColor(0, 0, 255)), 0xFF0000);
    EXPECT_EQ(listState().ColonnesColoreesTri, 2);

    // banded() calls board() again; the assertion makes sure that it is the same window, so that b
    // and g still refer to the grid being tested.
    FenReservation& same = banded({"Route", "Course", "NoReservationReg", "", ""});
    ASSERT_EQ(&same, &b);
    grid::GridColumn& third = *g.columnByField(QStringLiteral("NoReservationReg"));
    // The third key lies past the two coloured levels, so its column carries the style of the
    // second.
    EXPECT_EQ(third.columnStyle(), "Tri2A");
    EXPECT_TRUE(third.cellStyleRequests());
    // Row 2 has the same Route as row 1 but another Course, so at the second level the band flips
    // from B to A; hence "Tri2A" below.
    const db::Bookmark second = g.recordset()->bookmarks().at(1);
    grid::GridStyle style;
    b.GrilleVisuaRep_CellStyleRequest(0, 0, second, third.index(), style);
    EXPECT_TRUE(style.name.isEmpty()) << "no band past the coloured levels without repeat";
    listState().RepeterCouleursTri = true;
    b.GrilleVisuaRep_CellStyleRequest(0, 0, second, third.index(), style);
    EXPECT_EQ(style.name, "Tri2A") << "the second level's band of that row";
    grid::GridStyle selected;
    // Even with repeat on, a selected row gets no band style, so the grid's own selection look
    // stays visible.
    b.GrilleVisuaRep_CellStyleRequest(grid::SelectedRow, 0, second, third.index(), selected);
    EXPECT_TRUE(selected.name.isEmpty());
    // Bands off: the requests stop.
    listState().CouleursTri = false;
    // Clearing the flag doesn't reach the columns by itself; this call applies it to them.
    b.AjusteCouleursTri(true, *g.recordset());
    EXPECT_FALSE(third.cellStyleRequests());
}

} // namespace
} // namespace boardtest
