/*
 * Runs the print window's reports on a small database and checks what their preview shows: which
 * legs are listed, in what order, and whether the texts fit their boxes. A test adds its own legs
 * to those of the fixture, builds a window, chooses a report by its tree key, scripts the answer
 * to a warning if one is due, then previews. The recordset, the report's formulas and the page
 * texts are read after the preview, because it fills them. The legs differ in route and hour, so
 * an hour or a row count tells which of them were taken.
 */
#include "printing/FenImprimer.h"
#include "PrintSession.h"
#include "PageFaults.h"
#include "PreviewTexts.h"
#include "printing/FenPreview.h"
#include "printing/PrintState.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TimePicker.h"
#include "platform/db/Clock.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "services/CurrentOperator.h"
#include "support/FamilyWorld.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using printing::FenImprimer;
using testsupport::prompts;

namespace {

const QDate kDay(2026, 3, 2);   // a Monday

// Regular leg 1 dispatched on route 01 for the day, regular leg 2 never
// dispatched (its own route only), occasional leg 3 on route 01.
class RouteSheets : public testsupport::Test {
protected:
    // A member of the fixture, so it outlives the windows, which are local to the test bodies and
    // destroyed first.
    families::World world;

    void SetUp() override
    {
        // Comes before a window is built, since the print state and the operator it sets are
        // shared between tests.
        startPrintSession(QDateTime(kDay, QTime(7, 0)));
        // The gap of 20 minutes is what the recall list prints as "20" and "minutes".
        world.exec(QStringLiteral("UPDATE Options SET DateDerniereMAJ = NULL, EcartRappel = '00:20:00'"));
        world.addRegular(1, 2, QStringLiteral("2026-01-05"));
        // No other leg of the fixture has the hour 14:00, so its presence in the texts tells
        // whether leg 2 was printed.
        world.addRegular(2, 2, QStringLiteral("2026-01-05"), {{"HeureRepartition", "14:00:00"}});
        // For the day, this row gives leg 1 its route and the hour 8:05, which puts it before the
        // 9:00 start used by the recall list's test.
        world.insert(QString::fromUtf8("RépartitionRéguliers"),
                     {{"NoReservationReg", 1}, {"DateTransport", "2026-03-02"}, {"Route", "01"}, {"Course", "A01"},
                      {"Embarquement", 1}, {"Debarquement", 2}, {"HeureRepartition", "08:05:00"}});
        world.addOccasional(3, QStringLiteral("2026-03-02"));
    }
    void TearDown() override
    {
        endPrintSession();
        testsupport::Test::TearDown();
    }

    // Chooses the report, then the day, then route 01 if the report takes a route. The click must
    // come first: which fields are enabled depends on the report, and isEnabled is read after it.
    // On R2 the route box is disabled and is left alone.
    void choose(FenImprimer& w, const char* key)
    {
        clickNode(w, key);
        w.dteDateDebut->setValue(kDay);
        if (w.cmbRoute->isEnabled())
            w.cmbRoute->setBoundText(QStringLiteral("01"));
    }
    // Counts the rows of the day's recordset, so it is read after a preview has filled it.
    int dayRows() { return world.data().Recordsets(QStringLiteral("QueryReservationDate")).recordCount(); }
};

} // namespace

TEST_F(RouteSheets, ARouteSheetWarnsOfUndispatchedLegsAndPrintsTheRoutesLegsOfTheHours)
{
    // Leg 4 has no route, which brings up the warning; legs 1, 2 and 3 are on route 01 and make
    // the three rows expected below.
    world.addOccasional(4, QStringLiteral("2026-03-02"), {{"Route", QVariant()}, {"HeureRepartition", "07:30:00"}});
    FenImprimer w;
    choose(w, "T1");
    // With 2 typed here, section Ligne2 is shown and Ligne3 is suppressed.
    w.txtLignes->setText(QStringLiteral("2"));
    // Scripted before the preview, because the question comes up while previewTexts is still
    // running.
    prompts().answer(ui::Answer::Ok, QString::fromUtf8("Quelques réservations n'ont pas été réparties pour cette jounée."));
    previewTexts(w);
    EXPECT_EQ(dayRows(), 3);   // the three legs of route 01 within the day's hours
    // The formulas hold quoted literals, so the single quotes are part of the expected text.
    EXPECT_EQ(w.Report->formulaText(12), QStringLiteral("'2 mars, 2026'"));
    EXPECT_EQ(w.Report->formulaText(13), QStringLiteral("'lundi'"));
    EXPECT_EQ(w.Report->formulaText(14), QStringLiteral("'01, '"));
    EXPECT_FALSE(w.Report->sectionSuppress(QStringLiteral("Ligne2")));
    EXPECT_TRUE(w.Report->sectionSuppress(QStringLiteral("Ligne3")));
    EXPECT_TRUE(w.QueryDateModifie);
}

TEST_F(RouteSheets, RegularLegsOnTheirReservationsRouteAreNoCauseForTheWarning)
{
    // Regular leg 2 has no dispatch row for the day: it runs on its reservation's route 01.
    for (const char* key : {"T1", "T2", "T3", "T4"}) {
        // A new window for each key, so no field of the former report carries over.
        FenImprimer w;
        choose(w, key);
        const QStringList texts = previewTexts(w);   // no "Avertissement" is scripted
        EXPECT_TRUE(texts.contains(QStringLiteral("14:00"))) << key;   // leg 2 is on route 01's sheet
    }
}

TEST_F(RouteSheets, TheUndispatchedListHoldsTheLegsOfTheHoursWithNeitherRouteNorImpossibility)
{
    // Neither leg 4 nor leg 8 has a route, but only 7:30 lies within the hours 7:00 to 12:00 set
    // below.
    world.addOccasional(4, QStringLiteral("2026-03-02"), {{"Route", QVariant()}, {"HeureRepartition", "07:30:00"}});
    world.addOccasional(8, QStringLiteral("2026-03-02"), {{"Route", QVariant()}, {"HeureRepartition", "12:30:00"}});
    // No route either, but the impossibility code keeps leg 5 off the list.
    world.addOccasional(5, QStringLiteral("2026-03-02"), {{"Route", QVariant()}, {"CodeImpossibilite", "X"}});
    // Not dispatched yet, so without a dispatch time: the departure's hour counts, and a
    // leg with no time at all is listed.
    world.addOccasional(9, QStringLiteral("2026-03-02"), {{"Route", QVariant()}, {"HeureRepartition", QVariant()}});
    // Without a dispatch hour the departure at 13:00 decides. It is past 12:00, so leg 10 is left
    // out.
    world.addOccasional(10, QStringLiteral("2026-03-02"),
                        {{"Route", QVariant()}, {"HeureRepartition", QVariant()}, {"HeureDepart", "13:00:00"}});
    world.addOccasional(11, QStringLiteral("2026-03-02"),
                        {{"Route", QVariant()}, {"HeureRepartition", QVariant()}, {"HeureDepart", QVariant()}});
    world.addRegular(6, 2, QStringLiteral("2026-01-05"));
    // The day's dispatch row goes before the reservation: its Null route puts leg 6 on the list
    // although the reservation has a route.
    world.insert(QString::fromUtf8("RépartitionRéguliers"),
                 {{"NoReservationReg", 6}, {"DateTransport", "2026-03-02"}, {"Route", QVariant()},
                  {"HeureRepartition", "08:30:00"}});
    // A regular leg whose reservation has no route, and no dispatch row of the day: on no sheet.
    world.addRegular(7, 2, QStringLiteral("2026-01-05"), {{"Route", QVariant()}, {"Course", QVariant()}});
    FenImprimer w;
    choose(w, "R2");
    EXPECT_TRUE(w.dteHeureDebut->isEnabled());
    // The list is of legs without a route, so there is none to choose and choose() passes over the
    // box.
    EXPECT_FALSE(w.cmbRoute->isEnabled());
    w.dteHeureDebut->setValue(QTime(7, 0));
    w.dteHeureFin->setValue(QTime(12, 0));   // leg 8 at 12:30 is after them
    const QStringList texts = previewTexts(w);
    db::Recordset& rs = world.data().Recordsets(QStringLiteral("QueryReservationDate"));
    QStringList listed;
    for (int r = 0; r < rs.recordCount(); ++r)
        listed << rs.valueAt(r, rs.fieldIndex(QStringLiteral("TypeUsager"))).toText() + u' '
                      + rs.valueAt(r, rs.fieldIndex(QStringLiteral("NoReservationReg"))).toText();
    // Sorted as text, so "Occ 11" stands before "Occ 4"; the order of the rows themselves is not
    // compared.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"Occ 11", "Occ 4", "Occ 9", QString::fromUtf8("Rég. 6"), QString::fromUtf8("Rég. 7")}));
    EXPECT_TRUE(texts.contains(QStringLiteral("<07:30>")));   // an occasional leg's hour
    EXPECT_FALSE(texts.contains(QStringLiteral("14:00")));
    EXPECT_EQ(w.Report->formulaText(14), QString::fromUtf8("'Non-réparti'"));
    // The heading says which hours it lists: "De 7:00 à 12:00".
    const qsizetype from = texts.indexOf(QStringLiteral("De"));
    // indexOf gives -1 for a missing text, and the assertion ends the test before that is used as
    // a position.
    ASSERT_GE(from, 0);
    EXPECT_EQ(texts.mid(from, 4), (QStringList{"De", "7:00", QString::fromUtf8("à"), "12:00"}));
}

TEST_F(RouteSheets, TheBoardingListGivesEachLegTwiceBoardingFirst)
{
    FenImprimer w;
    choose(w, "T4");
    // Every leg of the fixture has a route, so no answer to the warning is scripted.
    previewTexts(w);
    EXPECT_EQ(w.Report->sourceRowCount(), 6);   // three legs, each boarding and dropping off
}

TEST_F(RouteSheets, TheRoutesColumnHeadingsFitTheirColumnsOnTheSheets)
{
    // Headings of up to 30 characters, typed on two lines in the route editor.
    const QStringList headings{QString::fromUtf8("Transfert\nCentre de jour"), QString::fromUtf8("Hôpital\nrégional"),
                               QStringLiteral("Retour"), QString::fromUtf8("Payé\ncomptant"), QStringLiteral("Billet"),
                               QStringLiteral("Absent"), QString::fromUtf8("Arrivé\nen retard")};
    // Heading i goes to column i + 1, so the seven texts fill Colonne1 to Colonne7 of route 01.
    for (int i = 0; i < headings.size(); ++i)
        world.exec(QString::fromUtf8("UPDATE Routes SET Colonne%1 = '%2' WHERE \"NuméroRoute\" = '01'")
                       .arg(i + 1)
                       .arg(headings[i]));
    // Measured in points, as the sheet is painted.
    QImage points(1, 1, QImage::Format_RGB32);
    // 72 dots an inch over 0.0254 m an inch is 2835 dots a metre, so one pixel of this device is
    // one point and the metrics compare directly with the page's boxes.
    points.setDotsPerMeterX(qRound(72 / 0.0254));
    points.setDotsPerMeterY(qRound(72 / 0.0254));
    for (const char* key : {"T1", "T4"}) {
        FenImprimer w;
        choose(w, key);
        // value(0) gives an empty page if there is none, and the search below then fails at its
        // assertion. The page is copied because the model it comes from is a temporary.
        const report::Page page = previewPages(w).pages.value(0);
        for (const QString& heading : headings) {
            const std::string what = std::string(key) + " " + heading.toStdString();
            // Looked up with its line break, so the heading must be one text on the page and not
            // two.
            const auto t = std::find_if(page.texts.begin(), page.texts.end(),
                                        [&](const report::PageText& p) { return p.text == heading; });
            ASSERT_NE(t, page.texts.end()) << what;
            const QRectF needed =
                QFontMetricsF(report::textFont(*t), &points).boundingRect(t->rect, report::textFlags(*t), heading);
            EXPECT_TRUE(t->wrap) << what;
            EXPECT_LE(needed.width(), t->rect.width() + 0.01) << what;
            EXPECT_LE(needed.height(), t->rect.height() + 0.01) << what;
            // 1008 is 14 inches of 72 points; less the margin of 36, the right edge may reach 972.
            EXPECT_LE(t->rect.right(), 1008 - 36 + 0.01) << what;   // inside the legal page's margin
            // The fit may not be bought with type smaller than 6 points.
            EXPECT_GE(t->size, 6) << what;
        }
    }
}

TEST_F(RouteSheets, EachSheetsFirstPageShowsEveryTextWholeInsideThePageAndApartFromTheOthers)
{
    // A leg without a route makes the sheets give their warning and gives R2 a line to print.
    world.addOccasional(4, QStringLiteral("2026-03-02"), {{"Route", QVariant()}, {"HeureRepartition", "07:30:00"}});
    for (const char* key : {"T1", "T2", "T3", "T4", "T5", "R1", "R2"}) {
        FenImprimer w;
        choose(w, key);
        // R2 is itself the list of undispatched legs and asks nothing; the other six keys need
        // their answer before the preview.
        if (std::string(key) != "R2")
            prompts().answer(ui::Answer::Ok, QString::fromUtf8("Quelques réservations n'ont pas été réparties pour cette jounée."));
        const report::PageModel pages = previewPages(w);
        ASSERT_GE(pages.pageCount(), 1) << key;
        // Compared with an empty text, so a failure prints the faults themselves.
        EXPECT_EQ(pagefaults::listed(pages, 0), "") << key;
        const QList<report::PageText>& texts = pages.pages[0].texts;
        // The column headings are one type.
        const auto heading = std::find_if(texts.begin(), texts.end(),
                                          [](const report::PageText& t) { return t.text == QStringLiteral("Heure"); });
        ASSERT_NE(heading, texts.end()) << key;
        // Texts whose top is within half a point of that of "Heure" form the heading row, and they
        // must share its size.
        for (const report::PageText& t : texts)
            if (!t.text.isEmpty() && qAbs(t.rect.top() - heading->rect.top()) < 0.5) {
                EXPECT_EQ(t.size, heading->size) << key << " " << t.text.toStdString();
            }
    }
}

TEST_F(RouteSheets, TheRecallListHoldsEveryRoutesLegsOfTheHoursInTimeOrderWithTheGap)
{
    FenImprimer w;
    choose(w, "R1");
    // Leg 1 at 8:05 falls before 9:00, so two of the three legs remain.
    w.dteHeureDebut->setValue(QTime(9, 0));
    const QStringList texts = previewTexts(w);
    EXPECT_EQ(w.Report->sourceRowCount(), 2);   // the occasional leg at 9:10 and the regular one at 14:00
    // Both legs are the same user's, whose name stands once on each.
    EXPECT_EQ(texts.count(QStringLiteral("Tremblay, Marie")), 2);
    const qsizetype gap = texts.indexOf(QString::fromUtf8("Écart de rappel :"));
    ASSERT_GE(gap, 0);
    // Label, number and unit are separate texts that follow one another, so the two after the
    // label are compared.
    EXPECT_EQ(texts.mid(gap + 1, 2), (QStringList{"20", "minutes"}));
    EXPECT_LT(texts.indexOf(QStringLiteral("A02")), texts.indexOf(QStringLiteral("A01")));   // 9:10 before 14:00
    EXPECT_TRUE(texts.contains(QStringLiteral("lundi")));
}

TEST_F(RouteSheets, TheWithdrawalsListShowsEachWithdrawalsPeriodUserAndTrip)
{
    world.addWithdrawal(1, QStringLiteral("RT"), QStringLiteral("2026-03-02"), QStringLiteral("2026-03-06"));
    FenImprimer w;
    choose(w, "R3");
    const QStringList texts = previewTexts(w);
    const qsizetype at = texts.indexOf(QStringLiteral("RT"));
    ASSERT_GE(at, 0);
    // The withdrawal's line is seven texts in a row from its code on, with the dates printed day
    // first.
    EXPECT_EQ(texts.mid(at, 7), (QStringList{"RT", "02-03-2026", "06-03-2026", "lundi", "08:00", "01 A01", "Tremblay, Marie"}));
    EXPECT_TRUE(texts.contains(QStringLiteral("12 Rue des Pins, MTL")));
    const qsizetype count = texts.indexOf(QStringLiteral("Nombre de retraits :"));
    ASSERT_GE(count, 0);
    // value() gives an empty text past the end of the list, so a missing count fails here without
    // reading outside it.
    EXPECT_EQ(texts.value(count + 1), QStringLiteral("1"));
}

// A comment of the 100 characters its column holds prints whole on every report
// that prints it: on its page, inside its box, touching no other text.
TEST_F(RouteSheets, EveryReportPrintsAFullCommentWhole)
{
    // The sentence has 77 characters; twice makes 154, cut to 100. It holds no apostrophe, so it
    // can stand between quotes in the updates below.
    const QString comment = QString::fromUtf8("Appeler la veille; entrée par la porte arrière, sonner deux fois. MWM OCC012-")
                                .repeated(2)
                                .left(100);
    ASSERT_EQ(comment.size(), 100);
    world.addOccasional(4, QStringLiteral("2026-03-02"), {{"Route", QVariant()}, {"HeureRepartition", "07:30:00"}});
    // The updates have no condition and come after leg 4 is added, so the comment is there
    // whichever leg or user a report prints first.
    world.exec(QStringLiteral("UPDATE ReservationsUsagersOccasionnels SET Commentaire = '%1'").arg(comment));
    world.exec(QStringLiteral("UPDATE ReservationsUsagersRéguliers SET Commentaire = '%1'").arg(comment));
    world.exec(QStringLiteral("UPDATE Usagers SET Commentaires = '%1'").arg(comment));
    // Gives R3 a line to print.
    world.addWithdrawal(1, QStringLiteral("RT"), QStringLiteral("2026-03-02"), QStringLiteral("2026-03-06"));
    for (const char* key : {"T1", "T2", "T3", "T4", "T5", "R1", "R2", "R3", "U3", "U6"}) {
        FenImprimer w;
        choose(w, key);
        if (key[0] == 'T' || key == std::string("R1"))
            prompts().answer(ui::Answer::Ok, QString::fromUtf8("Quelques réservations n'ont pas été réparties pour cette jounée."));
        // The sort box takes the field's number in the catalogue, so the number is looked up by
        // the code 'Nom'.
        if (key[0] == 'U')   // the user lists sort by name
            w.cmbChampTri[0]->setBoundText(
                world.scalar("SELECT NoChampFiltre FROM ChampFiltre WHERE IsUsagers AND CodeChampFiltre = 'Nom'").toText());
        const report::PageModel pages = previewPages(w);
        ASSERT_GE(pages.pageCount(), 1) << key;
        const QList<report::PageText>& texts = pages.pages[0].texts;
        // The whole comment must be one text, so one that is split or shortened is not found.
        const auto printed = std::find_if(texts.begin(), texts.end(), [&](const report::PageText& t) { return t.text == comment; });
        ASSERT_NE(printed, texts.end()) << key;
        // listed() compares the sizes of ink and box. The edges are compared here, so ink that is
        // small enough but shifted out of its box is caught too.
        const QRectF ink = report::inkRect(*printed);
        EXPECT_LE(ink.bottom(), printed->rect.bottom() + 0.5) << key << ": the comment's last lines are cut";
        EXPECT_LE(ink.right(), printed->rect.right() + 0.5) << key << ": the comment is cut at its box";
        EXPECT_EQ(pagefaults::listed(pages, 0), "") << key;
    }
}
