// FenImprimer: the header and data steps of the user file reports (U1 to U8)
// and of the code-table lists (O1 to O02).
//
// U1 to U4 print the users list's rows through a clone of its recordset, with
// the report's own filter and order: the list keeps its filter (open files
// only, unless it shows the closed ones), its order and its current row. A
// list not read yet prints the files it would show, open ones only, from rows
// of the report's own: the list is not opened behind the users window.
// U7 and O6 requery their recordset, so counters and holidays changed since
// it was read are printed. O01 reads the operators without their passwords,
// on a recordset of the run's own, so the shared operators' list never moves.
#include "printing/FenImprimer.h"

#include "data/VelmoranData.h"
#include "platform/controls/DatePicker.h"
#include "platform/db/Recordset.h"
#include "platform/report/Formula.h"
#include "services/ErrorTrap.h"
#include "services/FilterBuilders.h"
#include "services/ListState.h"

namespace printing {

namespace {

QString dayConstant(const QDate& d) { return report::formulaConstant(d.toString(QStringLiteral("dd-MM-yyyy"))); }

bool isUserList(int type) { return type == 20 || type == 21 || type == 22 || type == 48; }

// Opens a closed recordset, or requeries an open one.
db::Recordset& fresh(db::Recordset& rs)
{
    if (rs.isOpen())
        rs.requery();
    else
        rs.open();
    return rs;
}

} // namespace

bool FenImprimer::ChangeEnteteListes(int type, services::ErrorTrap& trap)
{
    auto set = [&](int n, const QString& text) { trap.step([&] { Report->setFormulaText(n, text); }); };
    auto titles = [&](bool publiques) {
        trap.step([&] {
            Report->setObjectSuppress(QStringLiteral("EnteteRapport"), QStringLiteral("lblTitreAdressesPubliques"), !publiques);
            Report->setObjectSuppress(QStringLiteral("EnteteRapport"), QStringLiteral("lblTitreAdresses"), publiques);
        });
    };
    switch (type) {
    case 23:
        set(4, dayConstant(dteDateDebut->date()));
        return true;
    case 24:
        set(5, dayConstant(dteDateDebut->date()));
        set(6, dayConstant(dteDateFin->date()));
        return true;
    case 29: titles(false); return true;
    case 30: titles(true); return true;
    default:
        return false;
    }
}

bool FenImprimer::MAJRequeteListes(int type, services::ErrorTrap& trap, db::Recordset*& rs)
{
    data::VelmoranData& d = data::VelmoranData::instance();
    if (isUserList(type)) {
        const QString filter = FiltreCourant();
        QString sort;
        trap.step([&] { sort = CodeChampDeClefTri(0); });
        trap.step([&] {
            db::Recordset& list = d.Recordsets(QStringLiteral("QueryUsagersPlus"));
            // A list not read yet stays so: the report reads the files on its own,
            // and every run until the list opens prints the same ones.
            const bool listRead = list.isOpen();
            runData_ = listRead ? list.clone() : d.read(QStringLiteral("QueryUsagersPlus"));
            if (!filter.isEmpty()) {
                // The filter in use replaces the list's: matching files print, open or closed.
                runData_->setFilter(filter);
            } else if (!listRead) {
                // The files the list shows when it opens: open ones only.
                runData_->setFilter(services::filtreDeVue(1, services::listState().strFiltreUsagers, false));
            } else if (list.isFiltered()) {
                // The rows the list lets through, whatever kind of filter it holds.
                QList<db::Bookmark> shown;
                shown.reserve(list.recordCount());
                for (int r = 0; r < list.recordCount(); ++r)
                    shown << list.bookmarkAt(r);
                runData_->setFilter(shown);
            }
            if (!sort.isEmpty())
                runData_->setSort(u'[' + sort + u']');
            rs = runData_.get();
        });
        return true;
    }
    switch (type) {
    case 6:
        trap.step([&] { rs = &fresh(d.Recordsets(QStringLiteral("QueryStatUsagers"))); });
        return true;
    case 33:
        trap.step([&] { rs = &fresh(d.Recordsets(QStringLiteral("JoursFeries"))); });
        return true;
    case 25:
        trap.step([&] {
            runData_ = d.read(QStringLiteral("ListeOperateursRapport"));
            rs = runData_.get();
        });
        return true;
    case 30:
        trap.step([&] {
            db::Recordset& adresses = d.Recordsets(QStringLiteral("QueryAdresses"));
            if (!adresses.isOpen())
                adresses.open();
            rs = &adresses;
        });
        trap.step([&] {
            Report->setRecordSelectionFormula(QStringLiteral("{VelmoranData_QueryAdresses.TypeAdresse} = 'P'"));
        });
        return true;
    default:
        return false;
    }
}

} // namespace printing
