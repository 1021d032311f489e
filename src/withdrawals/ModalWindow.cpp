#include "withdrawals/ModalWindow.h"

#include "services/CallOuts.h"

#include <QKeyEvent>

namespace withdrawals {

void telephonesOnCtrlE(const QKeyEvent& e)
{
    if (e.key() == Qt::Key_E && (e.modifiers() & Qt::ControlModifier))
        services::CallOuts::call(services::members::FenTelephones::Show);
}

bool closesOnKey(const QKeyEvent& e)
{
    telephonesOnCtrlE(e);
    return e.key() == Qt::Key_Escape;
}

} // namespace withdrawals
