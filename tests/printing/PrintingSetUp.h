#pragma once
// Where every print-window test starts: no print state kept from a former
// window, no active list window, the clock at `now` and an operator with every
// right logged in; and choosing a report in the tree as a click does.

#include "printing/FenImprimer.h"
#include "printing/PrintState.h"
#include "platform/db/Clock.h"
#include "services/CurrentOperator.h"

#include <QDateTime>
#include <QTreeWidget>

inline void startPrinting(const QDateTime& now)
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

inline void endPrinting() { printing::setActiveListProvider({}); }

// Selects the node of `key` alone and clicks it.
inline void chooseReport(printing::FenImprimer& w, const char* key)
{
    QTreeWidgetItem* n = w.node(QString::fromUtf8(key));
    w.TreePrint->setCurrentItem(n);
    w.TreePrint->clearSelection();
    n->setSelected(true);
    w.TreePrint_NodeClick(n);
}
