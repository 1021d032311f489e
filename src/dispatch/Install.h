#pragma once
// The dispatch module's installation: the assistant's form and members, and the
// board's dispatch members (AfficheRepartition, AfficheHeureRepartition,
// AutoRepBookmarks, AjusteEtatClavier, AttacheRepartition), which act on the
// loaded board only and never load it.

namespace dispatch {

void installDispatch();

} // namespace dispatch
