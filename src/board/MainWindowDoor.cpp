/*
 * Each function looks the main window up again at the moment of the call and goes through Qt's
 * properties and invokable methods, so the board needs no header of that window's class and keeps
 * no pointer to it.
 */
#include "board/MainWindowDoor.h"

#include "platform/commandbars/CommandBars.h"
#include "services/Forms.h"

#include <QMetaObject>
#include <QVariant>

namespace board::mainwindow {

namespace {

QObject* main() { return services::Forms::findByName(QStringLiteral("FenetrePrincipale1")); }

QVariant read(const char* property)
{
    QObject* w = main();
    return w ? w->property(property) : QVariant();
}

} // namespace

// An invalid QVariant, from a missing window, converts to 0 here and to false or an empty string
// in the other reads.
int ModeAffichage() { return read("ModeAffichage").toInt(); }
bool FenUsagersDejaOuvert() { return read("FenUsagersDejaOuvert").toBool(); }
bool FenReservationDejaOuvert() { return read("FenReservationDejaOuvert").toBool(); }

void setFenReservationDejaOuvert(bool open)
{
    if (QObject* w = main()) w->setProperty("FenReservationDejaOuvert", open);
}

void SetModeAffichage(int mode)
{
    // The method is matched by name and argument type at run time, so renaming it compiles but
    // stops the call.
    if (QObject* w = main()) QMetaObject::invokeMethod(w, "SetModeAffichage", Qt::DirectConnection, Q_ARG(int, mode));
}

void ResetBarreBoutons()
{
    if (QObject* w = main()) QMetaObject::invokeMethod(w, "ResetBarreBoutons", Qt::DirectConnection);
}

bool AfficheFenetreReservations()
{
    // Stays false when the call cannot be made.
    bool shown = false;
    if (QObject* w = main())
        QMetaObject::invokeMethod(w, "AfficheFenetreReservations", Qt::DirectConnection, Q_RETURN_ARG(bool, shown));
    return shown;
}

QString programFolder() { return read("programFolder").toString(); }

commandbars::CommandBars* ActiveBar()
{
    QObject* w = main();
    return w ? w->findChild<commandbars::CommandBars*>(QStringLiteral("ActiveBar"), Qt::FindDirectChildrenOnly)
             : nullptr;
}

} // namespace board::mainwindow
