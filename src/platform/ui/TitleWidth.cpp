#include "platform/ui/TitleWidth.h"

#include <QFontMetrics>
#include <QWidget>

namespace ui {

int titleWidth(const QWidget& window)
{
    QFont title = window.font();
    title.setBold(true);
    // The icon on the left, up to three buttons on the right, and the frame's margins.
    constexpr int kDecoration = 120;
    return QFontMetrics(title).horizontalAdvance(window.windowTitle()) + kDecoration;
}

} // namespace ui
