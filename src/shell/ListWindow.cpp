#include "shell/ListWindow.h"

#include "services/CallOuts.h"
#include "services/ErrorRoutine.h"

#include "services/Forms.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/ToolPictures.h"

#include <QPointer>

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

// The board once its module registered its form (CallOuts::setForm under
// "FenReservation") and its members; the empty frame until then.
class RegisteredBoard : public ListWindow {
public:
    QPointer<QWidget> window;
    QWidget* face() override { return window; }
    void AfficheGrille() override { services::CallOuts::call(services::members::FenReservation::AfficheGrilleVisuaRep); }
    void LoadLayout() override { services::CallOuts::call(services::members::FenReservation::LoadLayout); }
};

ListWindowSlot boardSlot()
{
    using services::CallOuts;
    using services::Forms;
    static RegisteredBoard board;
    const QString name = formName(ListKind::Reservations);
    ListWindowSlot frame = slotOf<FenReservationFrame>();
    return {[frame, name]() -> ListWindow* {
                if (QWidget* w = CallOuts::form(name)) {
                    board.window = w;
                    return &board;
                }
                return frame.load();
            },
            [frame, name]() -> ListWindow* {
                if (ListWindow* f = frame.find()) return f;
                board.window = qobject_cast<QWidget*>(Forms::findByName(name));
                return board.window ? &board : nullptr;
            },
            [frame] {
                if (frame.find()) frame.unload();
                else CallOuts::call(services::members::FenReservation::Unload);
            }};
}

ListWindowSlot emptyListWindowSlot(ListKind kind)
{
    return kind == ListKind::Usagers ? slotOf<FenUsagersFrame>() : boardSlot();
}

} // namespace shell
