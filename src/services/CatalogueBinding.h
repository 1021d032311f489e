#pragma once
// Lets the bound controls and grids of the platform find the catalogue's shared
// recordsets by command name (data::VelmoranData::Recordsets). The program calls
// it once at start; the test database fixture calls it too.

namespace services {

void bindCatalogueRecordsets();

} // namespace services
