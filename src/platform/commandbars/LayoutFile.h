#pragma once
// The layout file of the command bars: the arrangement (bands, their places,
// captions, visibility, the operator's own bands), the bars' settings and the
// window's dock positions, as one JSON document.
//
// Reading is strict: a file that is not a layout of this program gives
// nothing, and places naming tools the program does not know are dropped.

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
    int menuAnimation = 2;
};

struct Layout {
    QList<BandDef> bands;
    QHash<QString, QString> childShown;   // parent band -> child band on show
    LayoutSettings settings;
    QByteArray windowState;               // QMainWindow::saveState()
};

QByteArray writeLayout(const Layout& layout);
// The layout read from `data`, checked against the program's design.
std::optional<Layout> readLayout(const QByteArray& data, const Definition& design);

} // namespace commandbars
