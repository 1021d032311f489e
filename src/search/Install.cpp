/*
 * Registers the functions that open the search windows in CallOuts, where other windows reach them
 * by member; the integer argument is ignored.
 */
#include "search/Install.h"

#include "search/FenFiltres.h"
#include "search/FenRech.h"
#include "search/FenTri.h"
#include "services/CallOuts.h"

namespace search {

void installSearch()
{
    using services::CallOuts;
    namespace m = services::members;
    installFenRech();
    CallOuts::set(m::FenTri::Show, [](int) { AfficheFenTri(); });
    CallOuts::set(m::FenFiltres::Show, [](int) { AfficheFenFiltres(); });
}

} // namespace search
