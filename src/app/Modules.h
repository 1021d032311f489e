#pragma once
// The whole program put together: the shell's own members, then the public
// members of every window module built (each module registers its own, see
// services/PublicMembers.h). The program calls it once before the start-up;
// the tests call it to check what every built window registers.

namespace modules {

void installModules();

} // namespace modules
