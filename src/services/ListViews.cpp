#include "services/ListViews.h"

namespace services {

namespace {

const char* const kCommands[] = {"QueryUsagersPlus",    "QueryModiAdmission",  "QueryDemenagements",
                                 "QueryReservationReg", "QueryModiReg",        "QueryRetraitsReg",
                                 "QueryReservationOcc", "QueryReservationDate", "QueryTranspEff"};

} // namespace

const char* commandOfView(int view)
{
    return view >= 1 && view <= 9 ? kCommands[view - 1] : nullptr;
}

int viewOfCommand(const QString& command)
{
    for (int view = 1; view <= 9; ++view)
        if (command == QLatin1String(kCommands[view - 1])) return view;
    return 0;
}

} // namespace services
