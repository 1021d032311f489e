/*
 * Runs the installers of the two windows one after the other.
 */
#include "withdrawals/Install.h"

#include "withdrawals/FenModiReserv.h"
#include "withdrawals/FenRetrait.h"

namespace withdrawals {

void installWithdrawals()
{
    installFenRetrait();
    installFenModiReserv();
}

} // namespace withdrawals
