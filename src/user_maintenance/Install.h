#pragma once
// Installs the user record maintenance windows in the program: registers their
// public members (services/PublicMembers.h).

namespace user_maintenance {

void installUserMaintenance();

} // namespace user_maintenance
