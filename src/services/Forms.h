#pragma once
// The window registry: each window exists once, is created on first use and is
// reached by its type. Code that updates another window asks isLoaded() first,
// so that it never creates a window as a side effect.

#include <QObject>
#include <QPointer>
#include <map>
#include <typeindex>

namespace services {

class Forms {
public:
    // The window, created (without a parent) when it is not loaded.
    template <class T> static T& load()
    {
        auto& slot = windows()[std::type_index(typeid(T))];
        if (!slot) slot = new T();
        return static_cast<T&>(*slot);
    }

    // The window when it is loaded, else nullptr.
    template <class T> static T* find()
    {
        auto& map = windows();
        auto it = map.find(std::type_index(typeid(T)));
        return (it == map.end() || !it->second) ? nullptr : static_cast<T*>(it->second.data());
    }

    template <class T> static bool isLoaded() { return find<T>() != nullptr; }

    // The loaded window whose objectName is the form name ("FenReservation"),
    // else nullptr: how code reaches the loaded state of a window it does not know.
    static QObject* findByName(const QString& formName);

    // Registers a window created elsewhere (a child window made by its frame).
    template <class T> static void adopt(T* window) { windows()[std::type_index(typeid(T))] = window; }

    // Destroys the window when it is loaded.
    template <class T> static void unload() { delete take<T>().data(); }

    // Takes the window out of the registry now and destroys it once control is
    // back in the event loop: for a window whose own handler may still be running
    // (the program ending from an error dialog opened inside it).
    template <class T> static void unloadLater()
    {
        if (QPointer<QObject> w = take<T>()) w->deleteLater();
    }
    // Closes a modal window as its cancel does and unloads it once its handler is done.
    template <class T> static void dismiss(T& window)
    {
        window.done(0);   // QDialog::Rejected
        unloadLater<T>();
    }
    // Destroys every loaded window (end of program, tests).
    static void unloadAll();

private:
    // The window taken out of the registry (null when it was not loaded).
    template <class T> static QPointer<QObject> take()
    {
        auto& map = windows();
        auto it = map.find(std::type_index(typeid(T)));
        if (it == map.end()) return {};
        QPointer<QObject> w = it->second;
        map.erase(it);
        return w;
    }
    static std::map<std::type_index, QPointer<QObject>>& windows();
};

} // namespace services
