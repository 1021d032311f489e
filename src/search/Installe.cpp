/*
 * Makes the same registrations as installSearch, but begins with installeFenRech; a repeated
 * registration replaces the handler already held for that member.
 */
#include "search/Installe.h"

#include "search/FenFiltres.h"
#include "search/FenRech.h"
#include "search/FenTri.h"
#include "services/CallOuts.h"

namespace search {

void installeRecherche()
{
    using services::CallOuts;
    namespace m = services::members;
    installeFenRech();
    CallOuts::set(m::FenTri::Show, [](int) { AfficheFenTri(); });
    CallOuts::set(m::FenFiltres::Show, [](int) { AfficheFenFiltres(); });
}

} // namespace search
