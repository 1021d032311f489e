// The route sheet T1 of a busy day on the generated database
// (bench/support/BenchDatabase.h), through the print window's own steps: the
// heading and data steps (the day's legs read again, filtered by hours and
// route) and the page model, for the busiest route and for every route in
// turn; and the PDF of the busiest route's sheet. Offscreen platform; the
// warning about undispatched legs is answered OK.
//
//   build/bench/bench_route_sheets [--benchmark_filter=...]
//
// Goal: every route's sheet of a busy day in under 2 s.
// With BENCH_ROUTE_SHEET_PDF=FILE it also keeps the busiest route's PDF there, to look at.
#include "support/BenchProgram.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TimePicker.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/Prompt.h"
#include "printing/FenImprimer.h"
#include "printing/Install.h"
#include "services/Forms.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

// Every prompt gets its safe default (OK for the warning).
ui::PromptScript& quietPrompts()
{
    static ui::PromptScript script = [] {
        ui::PromptScript s;
        s.onUnexpected = [](const QString&) {};
        return s;
    }();
    return script;
}

struct Day {
    QDate date;
    QStringList routes;          // every route, the busiest first
};

// The day with the most dispatch rows, and its routes by number of legs.
const Day& busyDay()
{
    static const Day day = [] {
        bench::program(QStringLiteral("velmoran-bench-route-sheets.db"), [] { printing::installPrinting(); });
        db::Connection& c = data::VelmoranData::instance().VelmoranJet4();
        Day d;
        d.date = c.query(QString::fromUtf8("SELECT \"DateTransport\" FROM \"RépartitionRéguliers\" GROUP BY 1 "
                                           "ORDER BY COUNT(*) DESC, 1 LIMIT 1"))
                     ->valueAt(0, 0)
                     .toDate();
        if (!d.date.isValid())
            throw std::runtime_error("the bench database has no dispatch day");
        data::VelmoranData::instance().Commands(QStringLiteral("QueryReservationDate"))
            .setParameter(0, db::Value(d.date));
        db::Recordset& legs = data::VelmoranData::instance().Recordsets(QStringLiteral("QueryReservationDate"));
        if (legs.isOpen())
            legs.requery();
        else
            legs.open();
        QMap<QString, int> count;
        const int route = legs.fieldIndex(QStringLiteral("Route"));
        for (int i = 0; i < legs.recordCount(); ++i)
            ++count[legs.valueAt(i, route).toText()];
        const auto routes = c.query(QString::fromUtf8("SELECT \"NuméroRoute\" FROM \"Routes\""));
        for (int i = 0; i < routes->recordCount(); ++i)
            d.routes << routes->valueAt(i, 0).toText();
        std::stable_sort(d.routes.begin(), d.routes.end(),
                         [&](const QString& a, const QString& b) { return count.value(a) > count.value(b); });
        return d;
    }();
    return day;
}

// The print window on T1 for the busy day, 6:00 to 19:00.
printing::FenImprimer& window()
{
    static printing::FenImprimer* w = [] {
        const Day& d = busyDay();
        ui::Prompt::setScript(&quietPrompts());
        // Registered as the program opens it, so that the end of the run unloads it.
        auto* f = &services::Forms::load<printing::FenImprimer>();
        f->jumpTo(QStringLiteral("T1"));
        f->dteDateDebut->setValue(d.date);
        f->dteHeureDebut->setValue(QTime(6, 0));
        f->dteHeureFin->setValue(QTime(19, 0));
        return f;
    }();
    return *w;
}

// The sheet of one route: the run's steps, then its pages.
report::PageModel routeSheet(printing::FenImprimer& w, const QString& route)
{
    w.cmbRoute->setBoundText(route);
    w.InitTypeRapport();
    if (!w.ChangeEnteteRapport() || !w.MAJRequeteRapport())
        throw std::runtime_error("the route sheet's steps failed");
    return w.Report->layout();
}

void BM_RouteSheetBusiestRoute(benchmark::State& state)
{
    printing::FenImprimer& w = window();
    const QString route = busyDay().routes.value(0);
    report::PageModel m;
    for (auto _ : state)
        m = routeSheet(w, route);
    state.counters["rows"] = w.Report->sourceRowCount();
    state.counters["pages"] = m.pageCount();
}
BENCHMARK(BM_RouteSheetBusiestRoute)->Unit(benchmark::kMillisecond);

void BM_RouteSheetsEveryRoute(benchmark::State& state)
{
    printing::FenImprimer& w = window();
    int pages = 0, rows = 0;
    for (auto _ : state) {
        pages = rows = 0;
        for (const QString& route : busyDay().routes) {
            const report::PageModel m = routeSheet(w, route);
            pages += m.pageCount();
            rows += w.Report->sourceRowCount();
        }
    }
    state.counters["routes"] = double(busyDay().routes.size());
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RouteSheetsEveryRoute)->Unit(benchmark::kMillisecond);

// The page model alone, the rows already handed over.
void BM_RouteSheetPageModel(benchmark::State& state)
{
    printing::FenImprimer& w = window();
    routeSheet(w, busyDay().routes.value(0));
    int pages = 0;
    for (auto _ : state) {
        const report::PageModel m = w.Report->layout();
        pages = m.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RouteSheetPageModel)->Unit(benchmark::kMillisecond);

void BM_RouteSheetPdf(benchmark::State& state)
{
    const report::PageModel m = routeSheet(window(), busyDay().routes.value(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("feuille.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(report::writePdf(m, path));
    if (qEnvironmentVariableIsSet("BENCH_ROUTE_SHEET_PDF"))
        report::writePdf(m, qEnvironmentVariable("BENCH_ROUTE_SHEET_PDF"));
    state.counters["pages"] = m.pageCount();
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_RouteSheetPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::runWindowBenchmarks(argc, argv); }
