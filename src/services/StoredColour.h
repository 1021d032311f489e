#pragma once
// Colours as the Options row stores them: a 32-bit 0x00BBGGRR value (red in the
// low byte). The one conversion between that form and QColor; a Null or empty
// setting gives an invalid QColor, which the grid styles read as "the grid's
// own colour".

#include "platform/db/Value.h"

#include <QColor>

namespace services {

QColor colourFromStored(const db::Value& stored);
qint64 storedFromColour(const QColor& colour);   // an invalid colour gives 0 (black)

} // namespace services
