#pragma once
// The main window reaches the members of later windows through the one
// registry of services, shared with the refresh routines.
#include "services/CallOuts.h"

namespace shell {
using CallOuts = services::CallOuts;
}
