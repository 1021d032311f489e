/*
 * Packs a drag into colon-separated text under a private MIME type and unpacks it again, refusing
 * whatever does not have exactly the expected shape.
 */
#include "platform/commandbars/ToolDrag.h"

#include <QMimeData>
#include <QStringList>

namespace commandbars {

QString ToolDrag::mimeType() { return QStringLiteral("application/x-commandbars-tool"); }

QMimeData* ToolDrag::toMime() const
{
    // Index 2 of band3 holding the tool open becomes "place:band3:2:open". The parts are not
    // escaped, so a name containing a colon changes their number and fromMime() gives nothing.
    const QString text = source == Source::ToolList
                             ? QStringLiteral("tool:%1").arg(tool)
                             : QStringLiteral("place:%1:%2:%3").arg(band).arg(index).arg(tool);
    auto* mime = new QMimeData;
    mime->setData(mimeType(), text.toUtf8());
    return mime;
}

std::optional<ToolDrag> ToolDrag::fromMime(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(mimeType())) return std::nullopt;
    const QStringList parts = QString::fromUtf8(mime->data(mimeType())).split(QLatin1Char(':'));
    ToolDrag drag;
    if (parts.size() == 2 && parts[0] == QLatin1String("tool")) {
        drag.tool = parts[1];
        return drag;
    }
    bool ok = false;
    if (parts.size() == 4 && parts[0] == QLatin1String("place")) {
        drag.source = Source::Place;
        drag.band = parts[1];
        drag.index = parts[2].toInt(&ok);
        drag.tool = parts[3];
        // An index that is not a number leaves ok false and refuses the drag.
        if (ok) return drag;
    }
    return std::nullopt;
}

} // namespace commandbars
