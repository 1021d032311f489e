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
// The same, opened when it is closed (a list is read on its first use).
db::Recordset* openRecordset(const QString& commandName);
// Calls bind with the opened recordset of a command; when that fails, binds
// nothing (nullptr) and rethrows.
void bindRecordset(const QString& commandName, const std::function<void(db::Recordset*)>& bind);

} // namespace controls
