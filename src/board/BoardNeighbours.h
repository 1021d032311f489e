#pragma once
// The windows of other subsystems that the board opens, reached through the
// members registry by the name their modules register: while one is not
// registered the board's entry point does nothing and its tool stays disabled.

#include "services/PublicMembers.h"

namespace board::neighbours {

inline constexpr services::Member FenTriShow{"FenTri", "Show"};             // the sort-key dialog, modal
inline constexpr services::Member FenImprimerShow{"FenImprimer", "Show"};   // the print window, modal
inline constexpr services::Member FenMAJStatShow{"FenMAJStat", "Show"};     // the trips-made update, modeless

} // namespace board::neighbours
