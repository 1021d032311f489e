#include "user_maintenance/Install.h"

#include "services/CallOuts.h"
#include "services/Forms.h"
#include "user_maintenance/FenUsagersFermeture.h"

namespace user_maintenance {

void installeUserMaintenance()
{
    using services::CallOuts;
    using services::Forms;
    namespace m = services::members;
    CallOuts::set(m::FenUsagersFermeture::Show, [](int) { Forms::load<FenUsagersFermeture>().Show(); });
}

} // namespace user_maintenance
