#include "platform/ui/CloseOnlyWindows.h"
#include "platform/ui/AppFilter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

// The program has one X connection and an atom never changes on it: asked once.
xcb_atom_t atomNamed(xcb_connection_t* c, const char* name)
{
    static QHash<QByteArray, xcb_atom_t> known;
    if (const auto it = known.constFind(name); it != known.constEnd()) return *it;
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    known.insert(name, atom);
    return atom;
}

// The window type that follows the tool bar's, or none when the window may have
// the buttons: a frameless window (a floating band) has no buttons to lose, and a
// dialog that is not of fixed design (a file or print dialog) keeps what Qt gives it.
const char* closeOnlyType(const QWidget& w)
{
    if (!w.isWindow()
        || (w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::FramelessWindowHint
                               | Qt::X11BypassWindowManagerHint)))
        return nullptr;
    if (w.windowType() == Qt::Tool) return "_NET_WM_WINDOW_TYPE_UTILITY";
    if (w.windowType() == Qt::Dialog && w.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint))
        return "_NET_WM_WINDOW_TYPE_DIALOG";
    return nullptr;
}

void nameAToolBar(QWidget& w, const char* then)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t types[] = {atomNamed(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"), atomNamed(c, then)};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(w.winId()),
                        atomNamed(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 2, types);
    xcb_flush(c);
}

class CloseOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes once the native window exists and before it is
        // mapped, which is when a window manager reads the window's type. Qt
        // writes the type again whenever the flags change, so it is written at
        // every showing.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (const char* then = closeOnlyType(*w)) nameAToolBar(*w, then);
        }
        return false;
    }
};

} // namespace

void installCloseOnlyWindows(QCoreApplication& app)
{
    installAppFilterOnce<CloseOnly>(app, "velmoranCloseOnlyWindows");
}

} // namespace ui
