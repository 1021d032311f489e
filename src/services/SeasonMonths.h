#pragma once
// The month mask of a seasonal admission (twelve positions, January first): only
// "O" (a month served), "N" (a month not served) and the prompt "*" may stand in
// it. The user file window and the admission-change window share this check.

namespace controls { class MaskEdit; }

namespace services {

// Puts back to "*" every position that holds another letter; a lone letter typed
// into an empty mask empties the whole mask. `rewriting` is the window's guard:
// the check does nothing while it is set, and sets it around its own rewrites, so
// the change they cause does not run the check again.
void checkSeasonMonths(controls::MaskEdit& mask, bool& rewriting);

} // namespace services
