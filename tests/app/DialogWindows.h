/*
 * Pairs the name of each dialog window with a function that makes it, in one list that a test can
 * loop over. The helper template builds each pair from a window class, and the list function hands
 * out the same list on every call. No window exists until a caller runs an entry's function, so
 * going through the names alone costs nothing. The header includes the window headers itself
 * because making a window needs its complete class.
 */
#pragma once
// The program's dialog windows, each made bare as the tests over every window go
// through them.
#include "options/DataFixWindow.h"
#include "options/FenImporter.h"
#include "options/FenOptions.h"
#include "printing/FenImprimer.h"
#include "reference_tables/FenAddCourse.h"
#include "reference_tables/FenAddJours.h"
#include "reference_tables/FenAddRoute.h"
#include "reference_tables/FenAddSecteur.h"
#include "reference_tables/FenUsagersAddEtabl.h"
#include "reference_tables/FenUsagersAddJour.h"
#include "reference_tables/FenUsagersAddMuni.h"
#include "reference_tables/FenUsagersAddOp.h"
#include "reference_tables/SimpleCodeEditor.h"
#include "reservation_entry/FenAddReserv.h"
#include "search/FenFiltres.h"
#include "search/FenTri.h"
#include "services/FenSelectDate.h"
#include "shell/fenLogin.h"
#include "trips/FenMAJStat.h"
#include "trips/FenRepartition.h"
#include "trips/FenStatsCompl.h"
#include "user_maintenance/FenAddTelephone.h"
#include "user_maintenance/FenDemenagement.h"
#include "user_maintenance/FenEpurationUsagers.h"
#include "user_maintenance/FenModiUsager.h"
#include "user_maintenance/FenReservationAddAdresse.h"
#include "user_maintenance/FenTelephones.h"
#include "user_maintenance/FenUsagersFermeture.h"
#include "users/FenAddUsager.h"
#include "withdrawals/FenModiReserv.h"
#include "withdrawals/FenRetrait.h"

#include <QWidget>
#include <functional>
#include <vector>

namespace apptest {

// Holds a recipe and not a window, so one entry can make as many separate windows as a test asks
// for.
struct DialogWindow {
    // A plain pointer that owns no text; the entries below pass string literals, which last as
    // long as the program.
    const char* name;
    // Each call makes a new window with no parent and hands it over, so the caller must delete it,
    // for example by putting it in a unique_ptr.
    std::function<QWidget*()> make;
};

// W must derive from QWidget and be constructible with no arguments. A window whose constructor
// needs some, such as a grid, can't go through here and would need an entry with its own lambda.
template <class W>
DialogWindow dialogWindow(const char* name)
{
    // The lambda returns a W*, which std::function converts to the QWidget* of the field.
    return {name, [] { return new W; }};
}

// Being inline, the function can be included by several test files, which then all share one list.
inline const std::vector<DialogWindow>& dialogWindows()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<DialogWindow> windows = {
        dialogWindow<reservation_entry::FenAddReserv>("FenAddReserv"),
        dialogWindow<withdrawals::FenModiReserv>("FenModiReserv"),
        dialogWindow<withdrawals::FenRetrait>("FenRetrait"),
        dialogWindow<trips::FenRepartition>("FenRepartition"),
        dialogWindow<trips::FenStatsCompl>("FenStatsCompl"),
        dialogWindow<trips::FenMAJStat>("FenMAJStat"),
        dialogWindow<users::FenAddUsager>("FenAddUsager"),
        dialogWindow<user_maintenance::FenModiUsager>("FenModiUsager"),
        dialogWindow<user_maintenance::FenDemenagement>("FenDemenagement"),
        dialogWindow<user_maintenance::FenUsagersFermeture>("FenUsagersFermeture"),
        dialogWindow<user_maintenance::FenEpurationUsagers>("FenEpurationUsagers"),
        dialogWindow<user_maintenance::FenTelephones>("FenTelephones"),
        dialogWindow<user_maintenance::FenAddTelephone>("FenAddTelephone"),
        dialogWindow<user_maintenance::FenReservationAddAdresse>("FenReservationAddAdresse"),
        dialogWindow<reference_tables::FenAddRoute>("FenAddRoute"),
        dialogWindow<reference_tables::FenAddCourse>("FenAddCourse"),
        dialogWindow<reference_tables::FenAddSecteur>("FenAddSecteur"),
        dialogWindow<reference_tables::FenAddJours>("FenAddJours"),
        dialogWindow<reference_tables::FenUsagersAddMuni>("FenUsagersAddMuni"),
        dialogWindow<reference_tables::FenUsagersAddEtabl>("FenUsagersAddEtabl"),
        dialogWindow<reference_tables::FenUsagersAddJour>("FenUsagersAddJour"),
        dialogWindow<reference_tables::FenUsagersAddOp>("FenUsagersAddOp"),
        dialogWindow<reference_tables::FenAddImposs>("FenAddImposs"),
        dialogWindow<reference_tables::FenUsagersAddApp>("FenUsagersAddApp"),
        dialogWindow<reference_tables::FenUsagersAddDefi>("FenUsagersAddDefi"),
        dialogWindow<reference_tables::FenUsagersAddMotif>("FenUsagersAddMotif"),
        dialogWindow<reference_tables::FenUsagersAddPaie>("FenUsagersAddPaie"),
        dialogWindow<reference_tables::FenUsagersAddTransport>("FenUsagersAddTransport"),
        dialogWindow<options::FenOptions>("FenOptions"),
        dialogWindow<options::FenImporter>("FenImporter"),
        dialogWindow<options::FenSpecial>("FenSpecial"),
        dialogWindow<printing::FenImprimer>("FenImprimer"),
        dialogWindow<services::FenSelectDate>("FenSelectDate"),
        dialogWindow<shell::fenLogin>("fenLogin"),
        dialogWindow<search::FenFiltres>("FenFiltres"),
        dialogWindow<search::FenTri>("FenTri"),
    };
    return windows;
}

} // namespace apptest
