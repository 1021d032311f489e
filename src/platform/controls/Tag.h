#pragma once
// The free text every entry control carries for the program's own use (the
// entry routines keep their state there). Stored as the "Tag" property.
#include <QObject>
#include <QString>
#include <QVariant>

namespace controls {
inline QString tag(const QObject& control) { return control.property("Tag").toString(); }
inline void setTag(QObject& control, const QString& text) { control.setProperty("Tag", text); }
} // namespace controls
