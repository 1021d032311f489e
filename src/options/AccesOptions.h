#pragma once
// The options window's right check: true when the logged-in operator holds the
// right, else the refusal "Accès refusé: Vous n'avez pas la permission!" is shown.

#include "services/CurrentOperator.h"

namespace options {

bool accesPermis(services::Right right);

} // namespace options
