#pragma once
// Registers the public members of the search windows (services/PublicMembers.h):
// FenRech's members and its form for the main window's band barRecherche,
// FenTri.Show for the list windows' SelectAutreTri, FenFiltres.Show for the
// print window's filter button. The program calls it once at start.

namespace search {

void installSearch();

} // namespace search
