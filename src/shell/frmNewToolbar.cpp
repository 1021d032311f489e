/*
 * Asks for the new toolbar's name through the shared name dialog, adding only the selection of the
 * text on focus.
 */
#include "shell/frmNewToolbar.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace shell {

frmNewToolbar::frmNewToolbar()
    : ToolbarNameDialog(QStringLiteral("frmNewToolbar"), QStringLiteral("Nouvelle barre d'outils"),
                        QStringLiteral("Personnel1"))
{
    txtToolbarName->installEventFilter(this);
}

bool frmNewToolbar::eventFilter(QObject* watched, QEvent* event)
{
    // Queued until the event loop runs again, because handling the focus, or the mouse press that
    // gave it, can still clear a selection made now.
    if (watched == txtToolbarName && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtToolbarName, &QLineEdit::selectAll);
    return ToolbarNameDialog::eventFilter(watched, event);
}

void frmNewToolbar::ShowNewToolbar(commandbars::CommandBars* targetActiveBar, QWidget* ownerForm)
{
    bars_ = targetActiveBar;
    showOver(ownerForm);
}

} // namespace shell
