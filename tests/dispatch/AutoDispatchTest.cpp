// The rule of automatic dispatch for one trip.

#include "dispatch/AutoDispatch.h"
#include "support/FamilyWorld.h"

#include <gtest/gtest.h>

using namespace dispatch;

namespace {

// Folds the whole outcome into one text, so a case compares route, run, boarding number and time
// kind at once. A route without a run reads "02/".
QString describe(const std::optional<RcsChange>& c)
{
    if (!c) return "none";
    return c->strRoute + "/" + c->strCourse + QString(" %1 %2").arg(c->intEmbarque).arg(c->heureRep.kind);
}

} // namespace

TEST(AutoDispatch, RouteBySectorThenMunicipalityAndTheLowestRunWhoseHoursHoldTheDeparture)
{
    // Sector S1 leads to route 02 and every municipality to 03, so the route in a result tells
    // which lookup supplied it.
    families::World world;
    world.insert("Routes", {{"NuméroRoute", "02"}});
    world.insert("Routes", {{"NuméroRoute", "03"}});
    world.exec(R"(UPDATE "Secteurs" SET "NoRoute" = '02' WHERE "CodeSecteur" = 'S1')");
    world.exec(R"(UPDATE "Municipalités" SET "NoRoute" = '03')");
    // B2 is inserted before B1 and the two overlap from 08:30 to 09:00, so a choice by insertion
    // order would give the wrong run.
    world.insert("Courses", {{"CodeRoute", "02"}, {"CodeCourse", "B2"}, {"HeureDebut", "07:00:00"}, {"HeureFin", "09:00:00"}});
    world.insert("Courses", {{"CodeRoute", "02"}, {"CodeCourse", "B1"}, {"HeureDebut", "08:30:00"}, {"HeureFin", "12:00:00"}});
    world.insert("Courses", {{"CodeRoute", "02"}, {"CodeCourse", "A0"}});   // no hours: never matches
    world.insert("Courses", {{"CodeRoute", "01"}, {"CodeCourse", "X1"}, {"HeureDebut", "06:00:00"}, {"HeureFin", "07:00:00"}});
    const AutoDispatch rule(world.connection());
    // The two endings a change can have here: with a run, -2 and DepartSiVide; with the route
    // alone, -1 and Inchangee.
    const QString fromDepart = QString(" -2 %1").arg(HeureRep::DepartSiVide);
    const QString routeOnly = QString(" -1 %1").arg(HeureRep::Inchangee);
    struct Case {
        const char* what;
        int type;
        Trip trip;
        QString expected;
    };
    // Type 0 looks for runs only, 1 for routes only, 2 for both. A trip lists sector,
    // municipality, own route and departure. At 08:45 both B2 (07:00 to 09:00) and B1 (08:30 to
    // 12:00) fit, and B1 wins as the lower code; at 13:00 neither does and route 02 stands alone.
    const QList<Case> cases = {
        {"sector wins, both runs hold 08:45, lower code", 2, {"S1", "MTL", "", QTime(8, 45)}, "02/B1" + fromDepart},
        {"start bound included", 2, {"S1", "", "", QTime(7, 0)}, "02/B2" + fromDepart},
        {"end bound included", 2, {"S1", "", "", QTime(12, 0)}, "02/B1" + fromDepart},
        {"no run: the route alone", 2, {"S1", "", "", QTime(13, 0)}, "02/" + routeOnly},
        {"sector without a route: municipality", 2, {"S2", "MTL", "", QTime(8, 0)}, "03/" + routeOnly},
        {"unknown sector: municipality", 1, {"ZZ", "LAV", "", QTime(8, 0)}, "03/" + routeOnly},
        {"no municipality, no sector: nothing", 1, {"", "", "01", QTime(8, 0)}, "none"},
        {"runs only, of the row's route", 0, {"S1", "MTL", "01", QTime(6, 30)}, "01/X1" + fromDepart},
        {"runs only without a route", 0, {"S1", "MTL", "", QTime(8, 0)}, "none"},
        {"no route found, the row's own route's run", 2, {"", "", "01", QTime(6, 0)}, "01/X1" + fromDepart},
        {"no departure time: no run", 2, {"S1", "", "", QTime()}, "02/" + routeOnly},
        {"routes only never writes a run", 1, {"S1", "", "", QTime(8, 0)}, "02/" + routeOnly},
        {"another TypeRep does nothing", 3, {"S1", "", "", QTime(8, 0)}, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(rule.changeFor(c.type, c.trip)), c.expected) << c.what;
}
