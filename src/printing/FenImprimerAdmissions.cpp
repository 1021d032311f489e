// FenImprimer: the data step of A1 and A2, made for one run from their
// catalogue texts (StatsQuery) and opened on a recordset of the run's own. Their
// headings show what their rows say; the annual reports (A3 to A6) take only the
// period and run as their commands are stored (the common data step).
#include "printing/FenImprimer.h"

#include "printing/ReportCatalogue.h"
#include "printing/StatsQuery.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "services/ErrorTrap.h"

namespace printing {

bool FenImprimer::MAJRequeteAdmission(const ReportType& row, services::ErrorTrap& trap, db::Recordset*& rs)
{
    data::VelmoranData& d = data::VelmoranData::instance();
    std::optional<StatsStatement> statement;
    trap.step([&] {
        QList<std::optional<KeyRow>> keys;
        for (int i = 0; i < row.keyCount(); ++i)
            keys << LigneDeClef(i);
        statement = statAdmission(d.Commands(QString::fromUtf8(row.command)).storedText(), keys, dteDateDebut->date(),
                                  dteDateFin->date(),
                                  FiltreCourant(), d.Commands(QStringLiteral("QueryModiAdmission")).storedText());
    });
    trap.step([&] {
        if (statement)
            rs = openRunData(*statement);
    });
    return true;
}

} // namespace printing
