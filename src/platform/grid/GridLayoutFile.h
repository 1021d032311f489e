#pragma once
// The file of saved grid layouts ("Grille.grx"): one JSON object holding many
// layouts by name, {"kind": "velmoran-grid-layouts", "version": 1, "layouts": {name: layout}}.
// Each layout is the DataGrid's own object (see DataGrid::saveLayout). The file is
// rewritten whole through a temporary file, so a crash leaves the old one or the new one.

#include <QJsonObject>
#include <QString>

namespace grid::layoutfile {

// The layouts of the file by name; empty when the file is missing or is not such a file.
QJsonObject readAll(const QString& path);
// Writes the file with `name` holding `layout` and every other readable name kept;
// false when it could not be written (the file is then as it was).
bool write(const QString& path, const QString& name, const QJsonObject& layout);

} // namespace grid::layoutfile
