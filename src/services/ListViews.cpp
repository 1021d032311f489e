/*
 * Translates between view numbers and command names through one table, which both directions
 * share.
 */
#include "services/ListViews.h"

namespace services {

namespace {

// The order must follow the View numbers, from view 1 at index 0: view 4 reads kCommands[3],
// "QueryReservationReg".
const char* const kCommands[] = {"QueryUsagersPlus",    "QueryModiAdmission",  "QueryDemenagements",
                                 "QueryReservationReg", "QueryModiReg",        "QueryRetraitsReg",
                                 "QueryReservationOcc", "QueryReservationDate", "QueryTranspEff"};

} // namespace

const char* commandOfView(int view)
{
    return isListView(view) ? kCommands[view - views::Usagers] : nullptr;
}

int viewOfCommand(const QString& command)
{
    // The match is exact, case included; an unknown or empty name falls through to 0.
    for (int view = views::Usagers; view <= views::TranspEff; ++view)
        if (command == QLatin1String(kCommands[view - views::Usagers])) return view;
    return views::None;
}

} // namespace services
