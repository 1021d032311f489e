// The import of a complete folder of the earlier program's tables through the
// import window: 2,000 user files, 8,000 regular reservations and 500,000 trips
// made (tests/support/DorvikFolder.h writes it once, in the temporary folder),
// into a new database. Reports the seconds of the whole run and the longest
// time the window went without repainting.
#include "support/DorvikFolder.h"

#include "data/NewDatabase.h"
#include "data/VelmoranData.h"
#include "options/FenImporter.h"
#include "platform/db/Connection.h"
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <benchmark/benchmark.h>

namespace {

// The path is worked out on the first call only. The three sizes in the folder's name are those
// given to writeFullFolder, so a change of one set needs the same change in the other, or a folder
// of the old sizes is reused.
QString folder()
{
    static const QString path = [] {
        const QString dir = QDir::temp().filePath(QStringLiteral("velmoran-bench-dorvik-2000-8000-500000"));
        if (!QFile::exists(dir + QStringLiteral("/DV_STAT.DBF"))) {
            QDir().mkpath(dir);
            testsupport::writeFullFolder(dir, {2000, 8000, 500000});
        }
        return dir;
    }();
    return path;
}

// The longest gap between two paints of a window.
class PaintGaps : public QObject {
public:
    // The clock starts here, so the first gap runs from construction to the first paint. The
    // filter sits on the window alone; paints sent to its child widgets are not counted.
    explicit PaintGaps(options::FenImporter& w) : w_(w) { w.installEventFilter(this); clock_.start(); }
    QString where() const { return where_; }
    qint64 longest() const { return longest_; }
    int paints() const { return paints_; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            // restart() returns the milliseconds since the last paint and begins the next gap in
            // one step. The description is read at the paint that ends the gap.
            const qint64 gap = clock_.restart();
            if (gap > longest_) {
                longest_ = gap;
                where_ = w_.txtDescription->text();
            }
            ++paints_;
        }
        // False lets the event go on to the window, which still paints itself.
        return false;
    }

private:
    options::FenImporter& w_;
    QString where_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
    int paints_ = 0;
};

void BM_ImportFullFolder(benchmark::State& state)
{
    const QString source = folder();
    const QString file = QDir::temp().filePath(QStringLiteral("velmoran-bench-import.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        data::VelmoranData::resetInstance();
        // SQLite keeps the -wal and -shm files beside a database; left behind, they would be taken
        // as belonging to the new one of the same name.
        for (const QString& f : {file, file + "-wal", file + "-shm"}) QFile::remove(f);
        data::createNewDatabase(file, QStringLiteral("ADM"), QStringLiteral("Administrateur"), QStringLiteral("x"));
        db::Connection& c = data::VelmoranData::instance().VelmoranJet4();
        c.setDataSource(file);
        c.open();
        c.execute(testsupport::dorvikOldCodesSql());
        ui::PromptScript script;
        script.answer(ui::Answer::Ok);   // the imported operators
        ui::Prompt::setScript(&script);
        options::FenImporter w;
        w.RepertoireFichier = source;
        w.show();
        // Declared after the window it refers to, so it is destroyed first.
        PaintGaps gaps(w);
        QElapsedTimer clock;
        clock.start();
        state.ResumeTiming();

        const bool done = w.Importer();

        state.PauseTiming();
        state.counters["seconds"] = double(clock.elapsed()) / 1000.0;
        state.counters["longest_gap_ms"] = double(gaps.longest());
        state.counters["paints"] = gaps.paints();
        // Counted in the database itself, which shows how many rows really arrived.
        state.counters["trips"] = double(c.query(QStringLiteral("SELECT count(*) FROM \"TransportsEffectués\""))->value(0).toLong());
        state.SetLabel(("longest gap during " + gaps.where()).toStdString());
        if (!done || !w.finished()) state.SkipWithError("the import did not finish");
        // The script is a local of this iteration, so its address must be withdrawn before it goes
        // out of scope.
        ui::Prompt::setScript(nullptr);
        w.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportFullFolder)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when constructed; a value already
    // set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
