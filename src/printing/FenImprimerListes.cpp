// FenImprimer: the data steps of the user file reports (U1 to U8) and of the
// code-table lists (O1 to O02) that do not read their command as it stands.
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

#include "printing/ReportCatalogue.h"

#include "data/VelmoranData.h"
#include "platform/db/Recordset.h"
#include "services/ErrorTrap.h"
#include "services/FilterBuilders.h"
#include "services/ListState.h"
#include "services/ListViews.h"

namespace printing {

namespace {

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

bool FenImprimer::MAJRequeteListes(const ReportType& row, services::ErrorTrap& trap, db::Recordset*& rs)
{
    data::VelmoranData& d = data::VelmoranData::instance();
    switch (row.family) {
    case ReportFamily::UserList: {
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
                runData_->setFilter(
                    services::filtreDeVue(services::views::Usagers, services::listState().strFiltreUsagers, false));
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
    case ReportFamily::Requeried:
        trap.step([&] { rs = &fresh(d.Recordsets(QString::fromUtf8(row.command))); });
        return true;
    case ReportFamily::Operators:
        trap.step([&] {
            runData_ = d.read(QStringLiteral("ListeOperateursRapport"));
            rs = runData_.get();
        });
        return true;
    case ReportFamily::PublicAddresses:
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
