/*
 * Converts the packed colours and level counts held in the Options row to usable values, and
 * builds the style and column names from one level-and-letter suffix.
 */
#include "services/StoredColour.h"

#include <algorithm>

namespace services {

QColor colourFromStored(const db::Value& stored)
{
    if (stored.isNull()) return {};
    bool ok = false;
    const qint64 v = stored.toLong(&ok);
    if (!ok) return {};
    // The masks drop bits above the third byte: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint64 storedFromColour(const QColor& colour)
{
    if (!colour.isValid()) return 0;
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

QString bandStyleName(int level, bool a)
{
    return QStringLiteral("Tri") + QString::number(level) + (a ? u'A' : u'B');
}

QString bandColourColumn(int level, bool a, bool back)
{
    return (back ? QStringLiteral("CouleurBack") : QStringLiteral("Couleur")) + QString::number(level) + (a ? u'A' : u'B');
}

int levelCountFromStored(const db::Value& stored)
{
    if (stored.isNull()) return 1;
    bool ok = false;
    const qint64 n = stored.toLong(&ok);
    // Clamped while still 64-bit, so narrowing to int cannot wrap; 7 gives 4.
    return ok ? int(std::clamp<qint64>(n, 1, 4)) : 1;
}

} // namespace services
