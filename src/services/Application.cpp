#include "services/Application.h"

#include "services/ErrorTrap.h"
#include "platform/ui/MenuKeys.h"
#include "platform/ui/CloseOnlyWindows.h"

namespace services {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    ui::installMenuKeys(*this);
    ui::installCloseOnlyWindows(*this);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Whatever a handler threw: the routine says what it was and asks what to do.
        reportEscapedException();
        return false;
    }
}

} // namespace services
