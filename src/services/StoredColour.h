#pragma once
// The reservation board's colour bands as the Options row stores them. Four
// levels (1 to 4), one per leading key column of the board's grid, each with
// two styles A and B ("Tri1A" … "Tri4B" on the grid); each style has a text
// colour (column "Couleur" + level + style) and a background colour
// ("CouleurBack" + level + style). NbColonnesColorees says how many levels are
// coloured, RepeterCouleurs whether the key columns past them repeat the last.
//
// Colours are 32-bit 0x00BBGGRR values (red in the low byte): this is the one
// conversion between that form and QColor. A Null or empty setting gives an
// invalid QColor, which the grid styles read as "the grid's own colour".

#include "platform/db/Value.h"

#include <QColor>
#include <QString>

namespace services {

QColor colourFromStored(const db::Value& stored);
qint64 storedFromColour(const QColor& colour);   // an invalid colour gives 0 (black)

// The board grid's style of a level and style: "Tri" + level + "A" or "B".
QString bandStyleName(int level, bool a);
// The Options column of a level and style: its background colour when `back`, else its text colour.
QString bandColourColumn(int level, bool a, bool back);
// The coloured levels a stored NbColonnesColorees gives: 1 to 4 (Null, or a value
// out of range, is brought to the nearest; a new database holds Null).
int levelCountFromStored(const db::Value& stored);

} // namespace services
