#pragma once
// An event filter of the whole application, installed once however many times
// its installer is called (the program and each test program call it at start).

#include <QCoreApplication>
#include <QVariant>

namespace ui {

template <class Filter> void installAppFilterOnce(QCoreApplication& app, const char* name)
{
    if (app.property(name).toBool()) return;
    app.setProperty(name, true);
    app.installEventFilter(new Filter(&app));
}

} // namespace ui
