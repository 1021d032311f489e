/*
 * Turns a table of routine names into refreshes of the open recordsets and windows. Each public
 * refresh function passes its own name to runRoutine, which finds the row, requeries its open
 * recordsets in order and calls the window members listed with them, each step under one
 * ErrorTrap. The flag functions skip the table: they raise the shared requery flags and ask a
 * loaded board to redisplay. RafraichirTout goes through both kinds in a fixed order, and
 * refreshedLists reads the same table without running anything.
 */
#include "services/RefreshFonctions.h"

#include "data/VelmoranData.h"
#include "platform/ui/BusyCursor.h"
#include "services/CallOuts.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/RequeryFlags.h"
#include "services/StringTable.h"

#include <QCoreApplication>
#include <QWidget>
#include <vector>

namespace services {

namespace {

namespace m = members;

// A member of a window, called when that window is loaded (and shown, for visibleOnly).
struct MemberCall {
    Member member;
    int argument = 0;
    bool visibleOnly = false;
};

// One list of a routine: its recordset, requeried when open, then the members
// that follow it. Without a command the members run whatever the recordsets' state.
struct Liste {
    const char* command;
    std::vector<MemberCall> members;
};

struct Routine {
    const char* name;
    int title;                       // string id of the error title
    std::vector<Liste> lists;
};

// The grids and combos that show these lists are bound to the recordsets and
// follow a requery by themselves; only the members the windows must run are listed.
const std::vector<Routine>& routines()
{
    // Built on the first call and kept until the program ends, so the references routine() returns
    // stay valid. Order matters: in RafraichirAdresses the member has an entry of its own, so it
    // runs after the requery of QueryAdressesParUsagers, but even when that list is closed.
    static const std::vector<Routine> table = {
        {"RafraichirAdresses", str::ErrorRefreshingAddresses,
         {{"QueryAdrTransfert", {}}, {"QueryAdresses", {}}, {"QueryAdressesParUsagers", {}},
          {nullptr, {{m::FenAddReserv::RefreshAdressesUsager, 0, true}}},
          {"QueryAdressesPubliques", {}}}},
        {"RafraichirDossiersFermes", str::ErrorRefreshingClosedFiles, {{"QueryDossiersFermes", {}}}},
        {"RafraichirJoursSemaine", str::ErrorRefreshingWeekdays, {{"QueryJourSemaine", {}}}},
        {"RafraichirTelephones", str::ErrorRefreshingPhones, {{"QueryTelephones", {}}}},
        {"RafraichirJoursFeries", str::ErrorRefreshingHolidays, {{"QueryJoursFeries", {}}}},
        {"RafraichirMotifs", str::ErrorRefreshingReasons, {{"QueryMotifs", {}}}},
        {"RafraichirRoutes", str::ErrorRefreshingRoutes,
         {{"QueryRoutes", {{m::FenAideRepartition::RefreshRoutesCourses}}}}},
        {"RafraichirCodesImpossibilite", str::ErrorRefreshingImpossibilityCodes, {{"QueryCodesImpossibilite", {}}}},
        {"RafraichirEtablissements", str::ErrorRefreshingEstablishments, {{"QueryEtablissements", {}}}},
        {"RafraichirUsagers", str::ErrorRefreshingUsers, {{"QueryUsagersPlus", {}}, {"QueryUsagers", {}}}},
        {"RafraichirModiAdmission", str::ErrorRefreshingAdmissions, {{"QueryModiAdmission", {}}}},
        {"RafraichirDemenagements", str::ErrorRefreshingMoves, {{"QueryDemenagements", {}}}},
        {"RafraichirMunicipalites", str::ErrorRefreshingMunicipalities, {{"QueryMunicipalité", {}}}},
        {"RafraichirSecteurs", str::ErrorRefreshingSectors, {{"QuerySecteurs", {}}}},
        // The run combos of the dispatch windows read the runs of their chosen
        // route (QueryCoursesCombo): requeried with that route when open.
        {"RafraichirCourses", str::ErrorRefreshingTrips,
         {{"QueryCourses", {{m::FenAideRepartition::RefreshRoutesCourses}}}, {"QueryCoursesCombo", {}}}},
        {"RafraichirAppareils", str::ErrorRefreshingAppliances, {{"QueryAppareils", {}}}},
        {"RafraichirDeficiences", str::ErrorRefreshingDisabilities, {{"QueryDeficiences", {}}}},
        {"RafraichirMoyensTransport", str::ErrorRefreshingTransportMeans, {{"QueryMoyenTransport", {}}}},
        {"RafraichirModesPaiement", str::ErrorRefreshingPaymentModes, {{"QueryModesPaiement", {}}}},
        {"RafraichirOperateurs", str::ErrorRefreshingOperators,
         {{"QueryOptionsOperateurs", {{m::FenOptions::VoirGrilleOperateurs}}}}},
        {"RafraichirOptions", str::ErrorRefreshingOptions,
         {{"QueryOptions", {{m::FenReservation::SaveLastDate}, {m::FenReservation::AjusteDateTransport}}}}},
    };
    return table;
}

// Looks a row up by exact, case-sensitive name. A name without a row ends in undefined behaviour,
// so a new public function needs its row in the table first.
const Routine& routine(const char* name)
{
    for (const Routine& r : routines())
        if (qstrcmp(r.name, name) == 0) return r;
    Q_UNREACHABLE();
}

void callIfLoaded(const MemberCall& c)
{
    QObject* window = Forms::findByName(QString::fromUtf8(c.member.owner));
    if (!window) return;
    if (c.visibleOnly) {
        // isVisible belongs to QWidget, so a found object of another kind counts as not shown and
        // is passed over.
        auto* w = qobject_cast<QWidget*>(window);
        if (!w || !w->isVisible()) return;
    }
    CallOuts::call(c.member, c.argument);
}

// Runs a routine; false when the operator closed the program from its error dialog.
bool runRoutine(const Routine& r)
{
    ErrorTrap trap(LoadResString(r.title), 0);
    for (const Liste& l : r.lists) {
        if (l.command) {
            // Decoded as UTF-8 because a command name may carry an accent, as QueryMunicipalité
            // does.
            const QString name = QString::fromUtf8(l.command);
            bool open = false;
            // Tells a closed list from a failed test: if isOpen throws, open and tested both stay
            // false, and the skip below, which needs tested to be true, does not happen.
            bool tested = false;
            trap.step([&] {
                open = data::VelmoranData::instance().Recordsets(name).isOpen();
                tested = true;
            });
            if (trap.leaving()) break;
            // Closed: its members are skipped too. A failed test that the
            // operator went past leads to the requery it guards.
            if (tested && !open) continue;
            trap.step([&] { data::VelmoranData::instance().Recordsets(name).requery(); });
            if (trap.leaving()) break;
        }
        // Run after the requery so that they work on the new rows; a requery that failed without
        // ending the routine still leads here.
        for (const MemberCall& c : l.members) {
            trap.step([&] { callIfLoaded(c); });
            if (trap.leaving()) break;
        }
        // The break above leaves only the member loop; this one stops the remaining lists.
        if (trap.leaving()) break;
    }
    // Leaving alone is not enough for false: a routine abandoned with another result returns true,
    // and RafraichirTout goes on to the next one.
    return !(trap.leaving() && trap.lastResult() == ResultEnd);
}

// Drops the result: callers of a single refresh get no sign that it was cut short.
void runRoutine(const char* name) { runRoutine(routine(name)); }

// Marks views as stale, then has a loaded board redisplay its view. Failures are ignored.
void markStale(std::initializer_list<bool*> flags)
{
    // Raised before the board is called, so its redisplay finds them set; with no board loaded
    // they stay raised for later.
    for (bool* f : flags) *f = true;
    ignoringFailure([] {
        if (Forms::findByName(QStringLiteral("FenReservation")))
            CallOuts::call(m::FenReservation::AfficheGrilleVisuaRep);
    });
}

} // namespace

// The string in each wrapper is a key of the table, not just a label: renaming one side alone
// breaks the lookup.
void RafraichirAdresses() { runRoutine("RafraichirAdresses"); }
void RafraichirDossiersFermes() { runRoutine("RafraichirDossiersFermes"); }
void RafraichirJoursSemaine() { runRoutine("RafraichirJoursSemaine"); }
void RafraichirTelephones() { runRoutine("RafraichirTelephones"); }
void RafraichirJoursFeries() { runRoutine("RafraichirJoursFeries"); }
void RafraichirMotifs() { runRoutine("RafraichirMotifs"); }
void RafraichirRoutes() { runRoutine("RafraichirRoutes"); }
void RafraichirCodesImpossibilite() { runRoutine("RafraichirCodesImpossibilite"); }
void RafraichirEtablissements() { runRoutine("RafraichirEtablissements"); }
void RafraichirUsagers() { runRoutine("RafraichirUsagers"); }
void RafraichirModiAdmission() { runRoutine("RafraichirModiAdmission"); }
void RafraichirDemenagements() { runRoutine("RafraichirDemenagements"); }
void RafraichirMunicipalites() { runRoutine("RafraichirMunicipalites"); }
void RafraichirSecteurs() { runRoutine("RafraichirSecteurs"); }
void RafraichirCourses() { runRoutine("RafraichirCourses"); }
void RafraichirAppareils() { runRoutine("RafraichirAppareils"); }
void RafraichirDeficiences() { runRoutine("RafraichirDeficiences"); }
void RafraichirMoyensTransport() { runRoutine("RafraichirMoyensTransport"); }
void RafraichirModesPaiement() { runRoutine("RafraichirModesPaiement"); }
void RafraichirOperateurs() { runRoutine("RafraichirOperateurs"); }
void RafraichirOptions() { runRoutine("RafraichirOptions"); }

// One write can make several views stale: views 4 and 8 are marked along with view 5 here and with
// view 6 below, while view 9 is marked alone.
void MarqueModiRegModifiees() { markStale({&RequeryModiReg, &RequeryReservationReg, &RequeryReservationDate}); }
void MarqueRetraitsModifies() { markStale({&RequeryRetraitsReg, &RequeryReservationReg, &RequeryReservationDate}); }
void MarqueTransportsModifies() { markStale({&RequeryTranspEff}); }
void MarqueReservationsRegModifiees() { markStale({&RequeryReservationReg, &RequeryReservationDate}); }
void MarqueReservationsOccModifiees() { markStale({&RequeryReservationOcc, &RequeryReservationDate}); }

void RafraichirTout()
{
    ui::BusyCursor busy;
    // Lets waiting events be handled before the work starts, as the loop below makes no such yield
    // between routines.
    QCoreApplication::processEvents();
    // A flag routine is given by its function; a refresh routine by its name.
    struct Call { const char* routine; void (*flag)(); };
    // Holds the table's routines except RafraichirDossiersFermes, plus the five flag functions. A
    // loaded board is thus asked to redisplay five times, and RefreshRoutesCourses is called after
    // the routes and again after the runs when both lists are open.
    static const Call order[] = {
        {"RafraichirAdresses", nullptr}, {"RafraichirAppareils", nullptr}, {"RafraichirCodesImpossibilite", nullptr},
        {"RafraichirDeficiences", nullptr}, {"RafraichirDemenagements", nullptr}, {"RafraichirEtablissements", nullptr},
        {"RafraichirJoursSemaine", nullptr}, {"RafraichirJoursFeries", nullptr}, {"RafraichirModesPaiement", nullptr},
        {"RafraichirModiAdmission", nullptr}, {nullptr, MarqueModiRegModifiees}, {"RafraichirMotifs", nullptr},
        {"RafraichirMoyensTransport", nullptr}, {"RafraichirMunicipalites", nullptr}, {"RafraichirOptions", nullptr},
        {"RafraichirOperateurs", nullptr}, {nullptr, MarqueReservationsOccModifiees},
        {nullptr, MarqueReservationsRegModifiees}, {nullptr, MarqueRetraitsModifies}, {"RafraichirRoutes", nullptr},
        {"RafraichirSecteurs", nullptr}, {"RafraichirCourses", nullptr}, {nullptr, MarqueTransportsModifies},
        {"RafraichirUsagers", nullptr}, {"RafraichirTelephones", nullptr},
    };
    for (const Call& c : order) {
        // Exactly one of the two pointers is set in each entry, so testing flag first keeps a null
        // name from routine(). Flag functions return nothing and cannot stop the run.
        if (c.flag) c.flag();
        else if (!runRoutine(routine(c.routine))) return;
    }
}

QStringList refreshedLists(const QString& name)
{
    // Entries without a command are left out: RafraichirAdresses has five entries and gives four
    // names.
    QStringList lists;
    for (const Routine& r : routines())
        if (name == QLatin1String(r.name))
            for (const Liste& l : r.lists)
                if (l.command) lists << QString::fromUtf8(l.command);
    return lists;
}

} // namespace services
