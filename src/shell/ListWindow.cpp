/*
 * Supplies each list window as a slot of three functions that load, find and unload it.
 * listWindowSlot decides at each call between the window a module has registered and the empty
 * frame used until then. Both kinds end in listWindowClosed when their widget is destroyed,
 * through the frame's destructor or a watcher that face connects, and that call keeps the main
 * window's open flags and tools in step.
 */
#include "shell/ListWindow.h"

#include "services/CallOuts.h"
#include "services/ErrorRoutine.h"

#include "services/Forms.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/ToolPictures.h"

#include <memory>
#include <optional>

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
    // Closing has to destroy the frame, since its destructor is what reports the closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(320, 200);
}

EmptyListWindow::~EmptyListWindow() { listWindowClosed(kind_); }

void listWindowClosed(ListKind kind)
{
    // The list windows are children of the main window: one closing while the
    // main window itself is being destroyed finds no main window here.
    auto* main = qobject_cast<FenetrePrincipale1*>(services::Forms::findByName(QStringLiteral("FenetrePrincipale1")));
    if (!main) return;
    const bool usagers = kind == ListKind::Usagers;
    // With the board still open, closing the users list leaves the tools alone; closing the last
    // one resets them. The closing window's own flag is cleared only after the reset, and its next
    // opening then follows the first-time path of showListWindow.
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

namespace {

// A list window its module installed, reached through its registered form and
// members: the grid's redisplay, the layout, and its own unloading when it has
// one (the board saves its layout and dates there); else it is destroyed.
class ModuleListWindow : public ListWindow {
public:
    ModuleListWindow(ListKind kind, services::Member afficheGrille, services::Member loadLayout,
                     std::optional<services::Member> unload)
        : kind_(kind), afficheGrille_(afficheGrille), loadLayout_(loadLayout), unload_(unload) {}
    bool installed() const { return services::CallOuts::has(afficheGrille_); }
    QWidget* face() override
    {
        QWidget* w = services::CallOuts::form(formName(kind_));
        if (w && !w->property("velmoranListWatched").toBool()) {
            // The mark stays with the widget, so repeated calls connect once and a closing is
            // reported once; a widget created later starts without it and is watched in turn.
            w->setProperty("velmoranListWatched", true);
            QObject::connect(w, &QObject::destroyed, [kind = kind_] { listWindowClosed(kind); });
        }
        return w;
    }
    void AfficheGrille() override { services::CallOuts::call(afficheGrille_); }
    void LoadLayout() override { services::CallOuts::call(loadLayout_); }
    // This object can outlive its window, so the loaded forms tell whether the window exists.
    ListWindow* find() { return services::Forms::findByName(formName(kind_)) ? this : nullptr; }
    void unload()
    {
        // A call that returns false falls through to the destruction below, as does a kind without
        // an unloading member.
        if (unload_ && services::CallOuts::call(*unload_)) return;
        QObject* w = services::Forms::findByName(formName(kind_));
        if (!w) return;
        if (services::programEnding()) w->deleteLater();
        else delete w;
    }

private:
    ListKind kind_;
    services::Member afficheGrille_, loadLayout_;
    std::optional<services::Member> unload_;
};

} // namespace

ListWindowSlot listWindowSlot(ListKind kind)
{
    namespace m = services::members;
    ListWindowSlot empty = emptyListWindowSlot(kind);
    auto module = kind == ListKind::Usagers
                      ? std::make_shared<ModuleListWindow>(kind, m::FenUsagers::AfficheGrille, m::FenUsagers::LoadLayout,
                                                           std::nullopt)
                      : std::make_shared<ModuleListWindow>(kind, m::FenReservation::AfficheGrilleVisuaRep,
                                                           m::FenReservation::LoadLayout, m::FenReservation::Unload);
    // installed is asked at each call, not when the slot is built, so a module that registers its
    // members later takes over from the frame. The copies of module held by the three functions
    // keep it alive.
    return {[module, empty]() -> ListWindow* {
                if (!module->installed()) return empty.load();
                // Called for its effect: it connects the closing watcher before the window is
                // used.
                module->face();
                return module.get();
            },
            [module, empty]() -> ListWindow* { return module->installed() ? module->find() : empty.find(); },
            [module, empty] { module->installed() ? module->unload() : empty.unload(); }};
}

} // namespace shell
