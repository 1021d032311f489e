#include "platform/db/DbError.h"
