#include "platform/controls/RecordsetResolver.h"

#include <stdexcept>

namespace controls {

namespace {
RecordsetResolver& current()
{
    static RecordsetResolver resolver;
    return resolver;
}
} // namespace

void setRecordsetResolver(RecordsetResolver resolver) { current() = std::move(resolver); }

db::Recordset* resolveRecordset(const QString& commandName)
{
    if (commandName.isEmpty()) return nullptr;
    if (!current()) throw std::logic_error("no recordset resolver installed");
    return current()(commandName);
}

} // namespace controls
