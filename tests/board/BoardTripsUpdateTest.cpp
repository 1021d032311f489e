// The board after the trips-made update, as the dispatcher meets it: run from the
// menu while the board shows one of its dated views, then the other views.

#include "BoardFixture.h"

#include "platform/db/Clock.h"
#include "trips/FenMAJStat.h"
#include "trips/Install.h"

#include <QPushButton>

namespace boardtest {
namespace {

class BoardTripsUpdate : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        trips::installTrips();
        db::Clock::set(QDateTime(day("2002-12-20"), QTime(9, 0)));
    }
    void TearDown() override
    {
        BoardTest::TearDown();
        db::Clock::reset();
    }
    void update(const char* end)
    {
        bars().click(QStringLiteral("btnMAJStatistiques"));
        trips::FenMAJStat* f = Forms::find<trips::FenMAJStat>();
        ASSERT_NE(f, nullptr);
        f->CDateMAJ->setValue(day(end));
        prompts().answer(ui::Answer::Yes, QStringLiteral("Voulez-vous mettre à jour tous les transports"));
        f->BOK->click();
    }
};

// The trips-made view opens on the last day turned into trips made, the dispatch view
// on the day after it, whichever of the two the board showed during the update.
TEST_F(BoardTripsUpdate, TheDatedViewsMoveToTheNewBoundary)
{
    world.addRegular(1, 5, "2002-01-01");   // Thursdays: the 5th and the 12th
    const struct {
        const char* shownDuringUpdate;
        const char* end;
    } runs[] = {{"btnRepartition", "2002-12-05"}, {"btnStatistiques", "2002-12-12"}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.shownDuringUpdate);
        FenReservation& b = board(r.shownDuringUpdate);
        update(r.end);
        board("btnStatistiques");
        EXPECT_EQ(b.CDateTransports->date(), day(r.end));
        EXPECT_EQ(rows(b), 1) << "the trip made that day";
        board("btnRepartition");
        EXPECT_EQ(b.CDateTransports->date(), day(r.end).addDays(1));
    }
}

} // namespace
} // namespace boardtest
