/*
 * Each function builds on the one before: bindRecordset opens through openRecordset, which looks
 * the name up through resolveRecordset, which asks the single installed function.
 */
#include "platform/controls/RecordsetResolver.h"

#include "platform/db/Recordset.h"

#include <stdexcept>

namespace controls {

namespace {
// Built on first use and empty until setRecordsetResolver fills it.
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

db::Recordset* openRecordset(const QString& commandName)
{
    db::Recordset* rs = resolveRecordset(commandName);
    if (rs && !rs->isOpen()) rs->open();
    return rs;
}

void bindRecordset(const QString& commandName, const std::function<void(db::Recordset*)>& bind)
{
    db::Recordset* rs = nullptr;
    try {
        rs = openRecordset(commandName);
    } catch (...) {
        bind(nullptr);
        throw;
    }
    // Outside the try, so a bind that throws is not called again with nullptr.
    bind(rs);
}

} // namespace controls
