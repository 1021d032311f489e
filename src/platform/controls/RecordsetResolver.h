#pragma once
// How the bound controls and grids find a shared recordset by its command name.
// The platform knows nothing of the catalogue: the program installs the one
// resolver at start (services/CatalogueBinding.h), tests through their fixture.

#include <QString>
#include <functional>

namespace db { class Recordset; }

namespace controls {

using RecordsetResolver = std::function<db::Recordset*(const QString& commandName)>;

void setRecordsetResolver(RecordsetResolver resolver);
// The recordset of a command; nullptr for an empty name. Throws what the resolver
// throws for an unknown name, and std::logic_error when no resolver is installed.
db::Recordset* resolveRecordset(const QString& commandName);

} // namespace controls
