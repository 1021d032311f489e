#pragma once
// The weekday pattern: seven characters "O" (yes) or "N" (no), Sunday first,
// shown as a row of seven check boxes OCreer2Jour(0) to (6) under the labels
// "Dim" to "Sam". Only a capital "O" ticks a box; a missing character or any
// other leaves it unticked; what follows the seventh is ignored.

#include "platform/db/Value.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QWidget;

namespace reference_tables {

// A frame titled `title` holding the seven boxes, appended to `boxes`.
QGroupBox* makeWeekdayFrame(QWidget* parent, const QString& title, QList<QCheckBox*>& boxes);

QString weekdayPattern(const QList<QCheckBox*>& boxes);
// Null clears every box.
void showWeekdayPattern(const QList<QCheckBox*>& boxes, const db::Value& pattern);

} // namespace reference_tables
