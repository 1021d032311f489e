#pragma once
// The layout file of the command bars: the arrangement (bands, their places,
// captions, visibility, the operator's own bands), the bars' settings and the
// window's dock positions, as one JSON document.
//
// Reading is strict: a file without the program's format tag (the design's
// texts.layoutFormat) gives nothing, and places naming tools the program does
// not know are dropped.

#include "platform/commandbars/BarDefinition.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <optional>

namespace commandbars {

struct LayoutSettings {
    bool largeIcons = false;
    bool tooltips = true;
    bool keysInTips = false;
    MenuAnimation menuAnimation = MenuAnimation::None;
};

struct Layout {
    QList<BandDef> bands;
    QHash<QString, QString> childShown;   // parent band -> child band on show
    LayoutSettings settings;
    QByteArray windowState;               // QMainWindow::saveState()
};

// The document of `layout`, tagged with `format`.
QByteArray writeLayout(const Layout& layout, const QString& format);
// The layout read from `data`, checked against the program's design.
std::optional<Layout> readLayout(const QByteArray& data, const Definition& design);

// Writes the layout file at `path` in one step (an old file stays whole on failure).
bool saveLayoutFile(const QString& path, const Layout& layout, const QString& format);
// The layout of the file at `path`; nothing when it is missing, unreadable or damaged.
std::optional<Layout> loadLayoutFile(const QString& path, const Definition& design);

} // namespace commandbars
