/*
 * Merges two styles: an empty name or invalid colour lets the lower one through; bold adds up and
 * cannot be cleared.
 */
#include "platform/grid/GridStyle.h"

namespace grid {

GridStyle GridStyle::over(const GridStyle& other) const
{
    GridStyle s = *this;
    if (!other.name.isEmpty()) s.name = other.name;
    if (other.foreColor.isValid()) s.foreColor = other.foreColor;
    if (other.backColor.isValid()) s.backColor = other.backColor;
    s.bold = bold || other.bold;
    return s;
}

} // namespace grid
