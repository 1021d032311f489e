#pragma once
// The module of the withdrawal and group-change windows.

namespace withdrawals {

// Registers the public members of FenRetrait and FenModiReserv (services/PublicMembers.h).
void installWithdrawals();

} // namespace withdrawals
