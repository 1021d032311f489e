#pragma once
// Members of windows that later parts of the program provide, reached by the
// main window and the refresh routines through their names
// ("FenUsagers.CreerUsager", "FenOptions.Show"...). A window's module
// registers its members once it exists; until then the main window's commands
// that need them stay disabled and the refresh routines skip them.
//
// Calls take one integer argument (the TypeRep, the Shift state, the sort
// mode...); members without an argument ignore it.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace services {

class CallOuts : public QObject {
    Q_OBJECT
public:
    using Call = std::function<void(int)>;
    using FormProvider = std::function<QWidget*()>;

    static CallOuts& instance();

    // Registers (or, with an empty call, removes) a member.
    static void set(const QString& member, Call call);
    static bool has(const QString& member);
    // Calls the member when registered; returns whether it was.
    static bool call(const QString& member, int argument = 0);

    // The forms hosted in bands, by the name of their tool ("FenAssistant").
    static void setForm(const QString& tool, FormProvider provider);
    static QWidget* form(const QString& tool);

    // Forgets every registration (tests).
    static void clear();

signals:
    void changed();

private:
    QHash<QString, Call> calls_;
    QHash<QString, FormProvider> forms_;
};

} // namespace services
