#pragma once
// What a drag carries while the bars are customized: a tool taken from a tools
// list, or a place taken out of a band. Both travel under one MIME type.

#include <QString>
#include <optional>

class QMimeData;

namespace commandbars {

struct ToolDrag {
    enum class Source { ToolList, Place };
    Source source = Source::ToolList;
    QString tool;     // the tool dragged (both sources)
    QString band;     // a place: its band and its index there
    int index = -1;

    static QString mimeType();
    // A new QMimeData holding this drag (the caller owns it).
    QMimeData* toMime() const;
    // The drag carried by `mime`; nothing when it holds no tool drag.
    static std::optional<ToolDrag> fromMime(const QMimeData* mime);
};

} // namespace commandbars
