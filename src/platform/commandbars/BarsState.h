#pragma once
// What the parts of one CommandBars share: the design, the arrangement as it
// is now, the tools by name and the display settings. Owned by CommandBars;
// BandBuilder and CustomizeController work on it. Not for callers.

#include "platform/commandbars/BarDefinition.h"
#include "platform/commandbars/LayoutFile.h"
#include "platform/commandbars/Tool.h"

#include <QHash>
#include <QStringList>
#include <map>

class QMainWindow;

namespace commandbars {

struct BarsState {
    QMainWindow* host = nullptr;
    Definition design;                    // as designed
    Definition current;                   // as arranged now
    std::map<QString, Tool*> tools;
    QStringList toolOrder;                // design order
    LayoutSettings settings;
    QHash<QString, QString> childShown;   // band with child bands -> the child shown

    Tool* tool(const QString& name) const
    {
        auto it = tools.find(name);
        return it == tools.end() ? nullptr : it->second;
    }
};

} // namespace commandbars
