#pragma once
// The one source of "today" and "now", for the code and for the statements'
// date('now') (connections open through a file layer that reads this clock);
// tests set it to a fixed moment.
#include <QDate>
#include <QDateTime>

namespace db {

class Clock {
public:
    static QDate today();
    static QDateTime now();
    static void set(const QDateTime& fixed);   // tests
    static void reset();                        // back to the system clock
};

} // namespace db
