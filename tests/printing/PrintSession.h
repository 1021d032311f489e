#pragma once
// What each print window test starts from, and the click on a node of its tree.

#include "printing/FenImprimer.h"
#include "printing/PrintState.h"
#include "platform/db/Clock.h"
#include "services/CurrentOperator.h"

#include <QDateTime>

// No report chosen, no active list window, the clock at `now`, an operator with every right.
inline void startPrintSession(const QDateTime& now)
{
    printing::printState() = {};
    printing::setActiveListProvider({});
    db::Clock::set(now);
    services::CurrentOperator op;
    op.CodeOp = QStringLiteral("ADM");
    for (int i = 0; i < services::kRightCount; ++i)
        op.rights[size_t(i)] = true;
    services::setCurrentOperator(op);
}

// Selects the node of `key` as a click on it does.
inline void clickNode(printing::FenImprimer& w, const char* key)
{
    w.jumpTo(QString::fromUtf8(key));
}

// Leaves no active list window behind for the next test.
inline void endPrintSession() { printing::setActiveListProvider({}); }
