// FenImprimer: the header and data steps of the admission reports. A1 and A2
// are made for one run from their catalogue texts (StatsQuery) and opened on
// a recordset of the run's own; the annual reports (A3 to A6) take only the
// period and run as their commands are stored (the common data step).
#include "printing/FenImprimer.h"

#include "printing/StatsQuery.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/report/Formula.h"
#include "services/ErrorTrap.h"

namespace printing {

namespace {

QString dateConstant(const QDate& d) { return report::formulaConstant(d.toString(QStringLiteral("dd-MM-yyyy"))); }

} // namespace

bool FenImprimer::ChangeEnteteAdmission(int type, services::ErrorTrap& trap)
{
    const QDate from = dteDateDebut->date(), to = dteDateFin->date();
    auto set = [&](int n, const QString& text) { trap.step([&] { Report->setFormulaText(n, text); }); };
    switch (type) {
    case 7: case 8: case 10:
        set(5, dateConstant(from));
        set(6, dateConstant(to));
        if (type != 10)
            set(7, report::formulaConstant(cmbChampTri[0]->text()));
        if (type == 8)
            set(8, report::formulaConstant(cmbChampTri[1]->text()));
        return true;
    case 36: case 37: case 39:
        set(4, dateConstant(from));
        set(5, dateConstant(to));
        return true;
    case 38:
        set(4, dateConstant(to));
        return true;
    default:
        return false;
    }
}

bool FenImprimer::MAJRequeteAdmission(int type, services::ErrorTrap& trap, db::Recordset*& rs)
{
    if (type != 7 && type != 8 && type != 10)
        return false;
    data::VelmoranData& d = data::VelmoranData::instance();
    std::optional<StatsStatement> statement;
    trap.step([&] {
        QList<std::optional<KeyRow>> keys;
        for (int i = 0; i < (type == 7 ? 1 : type == 8 ? 2 : 0); ++i)
            keys << LigneDeClef(i);
        const QString command = type == 7 ? QStringLiteral("QueryStatAdmission")
                                : type == 8 ? QStringLiteral("QueryStatAdmission2")
                                            : QStringLiteral("QuerySommaireAdmissions");
        statement = statAdmission(d.Commands(command).storedText(), keys, dteDateDebut->date(), dteDateFin->date(),
                                  FiltreCourant(), d.Commands(QStringLiteral("QueryModiAdmission")).storedText());
    });
    trap.step([&] {
        if (statement)
            rs = openRunData(*statement);
    });
    return true;
}

} // namespace printing
