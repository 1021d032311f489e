#include "shell/ListWindow.h"

#include "services/ErrorRoutine.h"

#include "services/Forms.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/ToolPictures.h"

namespace shell {

QString formName(ListKind kind)
{
    return kind == ListKind::Usagers ? QStringLiteral("FenUsagers") : QStringLiteral("FenReservation");
}

EmptyListWindow::EmptyListWindow(ListKind kind) : kind_(kind)
{
    setObjectName(formName(kind));
    setWindowTitle(kind == ListKind::Usagers ? QStringLiteral("Usagers") : QStringLiteral("Réservations"));
    setWindowIcon(toolPicture(kind == ListKind::Usagers ? QStringLiteral("btnUsagers") : QStringLiteral("btnReservations")));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(320, 200);
}

EmptyListWindow::~EmptyListWindow()
{
    auto* main = services::Forms::find<FenetrePrincipale1>();
    if (!main) return;
    const bool usagers = kind_ == ListKind::Usagers;
    const bool otherOpen = usagers ? main->FenReservationDejaOuvert : main->FenUsagersDejaOuvert;
    if (!otherOpen && !main->isUnloading()) main->ResetBarreBoutons();
    (usagers ? main->FenUsagersDejaOuvert : main->FenReservationDejaOuvert) = false;
}

namespace {
template <class Frame> ListWindowSlot slotOf()
{
    using services::Forms;
    return {[]() -> ListWindow* { return &Forms::load<Frame>(); },
            []() -> ListWindow* { return Forms::find<Frame>(); },
            [] {
                // Ending from an error dialog opened inside the window: destroy it
                // once its own handler has returned.
                if (services::programEnding()) Forms::unloadLater<Frame>();
                else Forms::unload<Frame>();
            }};
}
} // namespace

ListWindowSlot emptyListWindowSlot(ListKind kind)
{
    return kind == ListKind::Usagers ? slotOf<FenUsagersFrame>() : slotOf<FenReservationFrame>();
}

} // namespace shell
