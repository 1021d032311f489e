#pragma once
// A text box takes at most what the column its save writes holds: the limit
// stops what is typed or pasted, so that a save never meets a text too long
// for its column. The length is the schema's own.

#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace services {

// A smaller limit the box already has is kept.
void holdToColumn(QLineEdit& box, const QString& table, const QString& column);
// Of a text pasted or typed past the limit, what does not fit is dropped.
void holdToColumn(QPlainTextEdit& box, const QString& table, const QString& column);

} // namespace services
