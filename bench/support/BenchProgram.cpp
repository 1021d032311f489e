/*
 * Sets up the program's window once for a whole benchmark run and measures plain SQLite beside it.
 * program() builds the main window on the first call and returns that same window afterwards, so
 * the copy name and the modules given in later calls have no effect. plainCatalogueMs() reads the
 * data source that program() has set, so it has to be called after it. runWindowBenchmarks() owns
 * the application object that the windows depend on, and unloads them while it still exists.
 */
#include "support/BenchProgram.h"

#include "support/BenchDatabase.h"

#include "data/Catalogue.h"
#include "data/VelmoranData.h"
#include "services/CatalogueBinding.h"
#include "services/CurrentOperator.h"
#include "services/Forms.h"
#include "shell/FenetrePrincipale1.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include "shell/MainWindowSettings.h"
#include "shell/Install.h"
#include "shell/Startup.h"

#include <QDir>
#include <QFile>

namespace bench {

shell::FenetrePrincipale1& program(const QString& copyName, const std::function<void()>& install)
{
    static shell::FenetrePrincipale1* main = [&] {
        const QString copy = QDir::temp().filePath(copyName);
        // A journal left by an earlier run belongs to the earlier copy.
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(copy + suffix);
        // QFile::copy does not overwrite an existing file, so the removal above must come first.
        // What a benchmark writes lands in this copy and leaves the cached database as it was.
        QFile::copy(cachedDatabase(), copy);
        data::VelmoranData::instance().VelmoranJet4().setDataSource(copy);
        data::VelmoranData::instance().VelmoranJet4().open();
        data::VelmoranData::instance().upgradeSchema();   // as the program does at open
        services::bindCatalogueRecordsets();
        shell::installShell();
        install();
        shell::setProgramFolder(QDir::tempPath());
        services::CurrentOperator op;
        op.CodeOp = QStringLiteral("BENCH");
        for (auto& r : op.rights) r = true;
        services::setCurrentOperator(op);
        auto* w = &services::Forms::load<shell::FenetrePrincipale1>();
        w->show();
        return w;
    }();
    return *main;
}

double plainCatalogueMs(const char* command, const QStringList& values)
{
    double ms = 0;
    plainStep(data::VelmoranData::instance().VelmoranJet4().dataSource(),
              data::Catalogue::builtIn().command(QString::fromLatin1(command)).text, values, &ms);
    return ms;
}

void minAndMax(benchmark::internal::Benchmark* b)
{
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

int runWindowBenchmarks(int argc, char** argv)
{
    // Qt reads this variable while the QApplication is built, so it must be set before that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // As the program ends: every window, then what their unloading left to delete.
    services::Forms::unloadAll();
    // No event loop runs any more, so deletions posted by deleteLater() take place only if they
    // are sent here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

} // namespace bench
