/*
 * Gives the controls a resolver that looks a recordset up at each request and passes its address,
 * not a copy.
 */
#include "services/CatalogueBinding.h"

#include "data/VelmoranData.h"
#include "platform/controls/RecordsetResolver.h"

namespace services {

void bindCatalogueRecordsets()
{
    controls::setRecordsetResolver([](const QString& name) { return &data::VelmoranData::instance().Recordsets(name); });
}

} // namespace services
