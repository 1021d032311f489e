/*
 * Hands over to the two windows' installers, FenRetrait first, then FenModiReserv.
 */
#include "withdrawals/Withdrawals.h"

#include "withdrawals/FenModiReserv.h"
#include "withdrawals/FenRetrait.h"

namespace withdrawals {

void installeWithdrawals()
{
    installeFenRetrait();
    installeFenModiReserv();
}

} // namespace withdrawals
