#include "withdrawals/ModalWindow.h"

#include "platform/ui/Prompt.h"
#include "services/CallOuts.h"
#include "services/Forms.h"

#include <QDialog>
#include <QKeyEvent>

namespace withdrawals {

void runOwnedModal(QDialog& dialog)
{
    if (!dialog.parentWidget())
        if (auto* owner = qobject_cast<QWidget*>(services::Forms::findByName(QStringLiteral("FenetrePrincipale1"))))
            dialog.setParent(owner, dialog.windowFlags());
    ui::Prompt::runModal(dialog);
}

void telephonesOnCtrlE(const QKeyEvent& e)
{
    if (e.key() == Qt::Key_E && (e.modifiers() & Qt::ControlModifier))
        services::CallOuts::call(services::members::FenTelephones::Show);
}

} // namespace withdrawals
