#include "withdrawals/Withdrawals.h"

#include "withdrawals/FenRetrait.h"

namespace withdrawals {

void installeWithdrawals()
{
    installeFenRetrait();
}

} // namespace withdrawals
