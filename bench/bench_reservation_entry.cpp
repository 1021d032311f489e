// The reservation window opening on a user with 50 addresses of their own, on
// the generated database (bench/support/BenchDatabase.h), offscreen:
//   BM_OpenForNewReservation: the create command of the regular view, the user
//     found by number in step 1 and step-1 OK, up to the first leg shown in step 3;
//   BM_OpenOnBoardRow: the modify command on one of that user's regular legs,
//     up to the leg shown;
// each with the program's lists already open (Warm) and with every catalogue
// recordset closed before each opening (Cold, as the first opening of a run).
//
//   BM_SaveSevenLegsSevenDaysWithTransfers: the writer of the OK on a regular
//     reservation of seven legs on the seven weekdays, each with a transfer (98
//     rows, their copies and the leg addresses in one transaction).
//
//   build/bench/bench_reservation_entry [--benchmark_filter=...]

#include "support/BenchDatabase.h"
#include "support/StandInBoard.h"

#include "data/VelmoranData.h"
#include "platform/controls/DatePicker.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "reservation_entry/FenAddReserv.h"
#include "reservation_entry/ReservationWriter.h"
#include "services/CatalogueBinding.h"
#include "services/CurrentOperator.h"
#include "services/Forms.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace {

using reservation_entry::FenAddReserv;
const QString kUser = QStringLiteral("00010");

data::VelmoranData& catalogue() { return data::VelmoranData::instance(); }

// The board as the window reads it.
testsupport::StandInBoard* board()
{
    static testsupport::StandInBoard* b = [] {
        auto* w = new testsupport::StandInBoard;
        services::Forms::adopt(w);
        return w;
    }();
    return b;
}
grid::DataGrid* boardGrid() { return board()->grid; }

void prepare()
{
    const QString copy = QDir::temp().filePath("velmoran-bench-reservation-entry.db");
    for (const QString& f : {copy, copy + "-wal", copy + "-shm"}) QFile::remove(f);
    if (!QFile::copy(bench::cachedDatabase(), copy)) throw std::runtime_error("cannot copy the bench database");
    auto& c = catalogue().VelmoranJet4();
    c.setDataSource(copy);
    c.open();
    services::bindCatalogueRecordsets();
    // The user: an open file with an admission and an escort type and 50 addresses of its own.
    c.execute(QStringLiteral(R"(UPDATE "Usagers" SET "TypeAdmission" = 'AS&E', "Accompagnement" = 'F&RP',
                                "CodeFermeture" = NULL WHERE "Matricule" = ?)"), {kUser});
    c.execute(QStringLiteral(R"(DELETE FROM "AdressesUsagers" WHERE "Matricule" = ?)"), {kUser});
    c.execute(QStringLiteral(R"(INSERT INTO "AdressesUsagers" ("Matricule", "NoAdresse", "RangAdresse")
                                SELECT ?, "NoAdresse", "NoAdresse" - 1 FROM "Adresses" WHERE "NoAdresse" <= 50)"), {kUser});
    services::CurrentOperator op;
    op.CodeOp = QStringLiteral("ADM");
    for (auto& r : op.rights) r = true;
    services::setCurrentOperator(op);
    board();
}

// Opens the window through `entry`, with `drive` run once it is shown; checks what it showed.
void openOnce(const std::function<void()>& entry, const std::function<void(FenAddReserv&)>& drive)
{
    ui::PromptScript script;
    bool shown = false;
    script.dialog(QStringLiteral("FenAddReserv"), [&](QDialog& d) {
        QCoreApplication::processEvents();   // the first activation
        auto& w = static_cast<FenAddReserv&>(d);
        drive(w);
        shown = w.CCreer2Matricule->text() == kUser;
        d.reject();
    });
    ui::Prompt::setScript(&script);
    entry();
    ui::Prompt::setScript(nullptr);
    if (!shown || script.pending() != 0) throw std::runtime_error("the window did not show the user");
}

void run(benchmark::State& state, bool cold, const std::function<void()>& entry,
         const std::function<void(FenAddReserv&)>& drive)
{
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            catalogue().closeRecordsets();
            state.ResumeTiming();
        }
        openOnce(entry, drive);
    }
}

void newReservation(benchmark::State& state, bool cold)
{
    boardGrid()->setDataMember(QStringLiteral("QueryReservationReg"));
    run(state, cold, [] { FenAddReserv::CreerReservation(0); }, [](FenAddReserv& w) {
        w.CCreer1Matricule->setText(kUser);
        w.BCreer1OK->click();
    });
}

void boardRow(benchmark::State& state, bool cold)
{
    auto position = [] {
        boardGrid()->setDataMember(QStringLiteral("QueryReservationReg"));
        auto& rs = catalogue().openQuery(QStringLiteral("QueryReservationReg"));
        rs.moveFirst();
        if (!rs.find(QStringLiteral("Matricule = ") + db::quoteCriterionText(kUser))) throw std::runtime_error("no leg");
    };
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) catalogue().closeRecordsets();
        position();   // the board's own work, before its modify command
        state.ResumeTiming();
        openOnce([] { FenAddReserv::ModifierReservation(0); }, [](FenAddReserv&) {});
    }
}

void BM_OpenForNewReservationWarm(benchmark::State& s) { newReservation(s, false); }
void BM_OpenForNewReservationCold(benchmark::State& s) { newReservation(s, true); }
void BM_OpenOnBoardRowWarm(benchmark::State& s) { boardRow(s, false); }
void BM_OpenOnBoardRowCold(benchmark::State& s) { boardRow(s, true); }
BENCHMARK(BM_OpenForNewReservationWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForNewReservationCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOnBoardRowWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOnBoardRowCold)->Unit(benchmark::kMillisecond);

void BM_SaveSevenLegsSevenDaysWithTransfers(benchmark::State& state)
{
    reservation_entry::LegSet legs;
    while (legs.add()) {}
    for (int i = 0; i < legs.count(); ++i) {
        auto& leg = legs.leg(i);
        leg.NoAdresseDepart = qint64(1 + i);
        leg.NoAdresseArrivee = qint64(2 + i);
        leg.NoAdresseTransfert = qint64(60 + i);
        leg.Transfert = true;
        leg.HeureDepart = QTime(7, 0);
        leg.HeureTransfert = QTime(7, 30);
        leg.HeureRendezVous = QTime(8, 0);
        leg.MontantPaiement = 3.5;
    }
    reservation_entry::ReservationSnapshot s;
    s.kind = reservation_entry::ReservationSnapshot::Kind::NewRegular;
    s.matricule = s.addressOwner = kUser;
    s.operatorCode = QStringLiteral("ADM");
    s.today = QDate(2024, 5, 1);
    s.dateDebut = QDate(2024, 5, 6);
    s.intervalle = 1;
    s.weekdays.fill(true);
    s.legs = &legs;
    for (auto _ : state) reservation_entry::ReservationWriter(catalogue()).write(s);
}
BENCHMARK(BM_SaveSevenLegsSevenDaysWithTransfers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    services::Forms::unloadAll();
    data::VelmoranData::resetInstance();
    return 0;
}
