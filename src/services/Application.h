#pragma once
// The program's QApplication: an exception that escapes an event handler (a
// click, a key, a timer) is reported through the error routine, as a trapped
// error is, instead of ending the program in the middle of the operator's work.
// Alt with a letter types nothing in any of its windows (platform/ui/MenuKeys.h).

#include <QApplication>

namespace services {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace services
