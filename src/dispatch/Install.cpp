/*
 * Fills the reservation form's dispatch call-outs, after installing the assistant, with functions
 * that forward to the board found when the call comes.
 */
#include "dispatch/Install.h"

#include "dispatch/BoardDispatch.h"
#include "dispatch/FenAideRepartition.h"
#include "services/CallOuts.h"

namespace dispatch {

void installDispatch()
{
    using services::CallOuts;
    namespace m = services::members;
    installFenAideRepartition();
    // Looks the board up at each call, not at installation, and does nothing when onBoard returns
    // null. The bodies capture nothing, which is what lets them convert to the plain function
    // pointer kept in the closure.
    auto onBoard = [](void (*body)(BoardDispatch&, int)) {
        return [body](int argument) {
            if (BoardDispatch* d = BoardDispatch::onBoard()) body(*d, argument);
        };
    };
    CallOuts::set(m::FenReservation::AttacheRepartition, onBoard([](BoardDispatch&, int) {}));
    CallOuts::set(m::FenReservation::AfficheRepartition, onBoard([](BoardDispatch& d, int) { d.AfficheRepartition(); }));
    CallOuts::set(m::FenReservation::AfficheHeureRepartition,
                  onBoard([](BoardDispatch& d, int) { d.AfficheHeureRepartition(); }));
    CallOuts::set(m::FenReservation::AutoRepBookmarks, onBoard([](BoardDispatch& d, int type) { d.AutoRepBookmarks(type); }));
    CallOuts::set(m::FenReservation::AjusteEtatClavier, onBoard([](BoardDispatch& d, int shift) { d.AjusteEtatClavier(shift); }));
}

} // namespace dispatch
