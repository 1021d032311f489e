#include "services/StoredColour.h"

namespace services {

QColor colourFromStored(const db::Value& stored)
{
    if (stored.isNull()) return {};
    bool ok = false;
    const qint64 v = stored.toLong(&ok);
    if (!ok) return {};
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint64 storedFromColour(const QColor& colour)
{
    if (!colour.isValid()) return 0;
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

} // namespace services
