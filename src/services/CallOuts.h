#pragma once
// The registry of public members (PublicMembers.h says how a window registers
// its own): the main window and the refresh routines call a member of a window
// they do not know through it. Until a member is registered, the main window's
// commands that need it stay disabled and the refresh routines skip it.
//
// Calls take one integer argument (the TypeRep, the Shift state, the sort
// mode...); members without an argument ignore it. What is not a small code
// does not travel here: the board's view, date and rows are reached through
// its link (BoardLink.h), the main window's through MainWindowLink.h.

#include "services/PublicMembers.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace services {

class CallOuts : public QObject {
    Q_OBJECT
public:
    using Call = std::function<void(int)>;
    using FormProvider = std::function<QWidget*()>;

    static CallOuts& instance();

    // Registers (or, with an empty call, removes) a member.
    static void set(const Member& member, Call call);
    static bool has(const Member& member);
    // Calls the member when registered; returns whether it was.
    static bool call(const Member& member, int argument = 0);

    // A value a window shows others (its view, ModeAffichageUsager…), read
    // through a member registered with a reader; nullopt while none is.
    using Reader = std::function<int()>;
    static void setReader(const Member& member, Reader reader);
    static std::optional<int> read(const Member& member);

    // The forms hosted in bands, by the name of their tool ("FenAssistant").
    static void setForm(const QString& tool, FormProvider provider);
    static QWidget* form(const QString& tool);

    // Forgets every registration (tests).
    static void clear();

signals:
    void changed();

private:
    QHash<QString, Call> calls_;   // by Member::key()
    QHash<QString, FormProvider> forms_;
    QHash<QString, Reader> readers_;   // by Member::key()
};

} // namespace services
