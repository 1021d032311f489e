/*
 * Keeps three tables of functions, for calls, readers and hosted forms, in one shared registry.
 * Windows fill them at run time, and callers look entries up by key, getting false, nullopt or
 * nullptr when there is none. Changes to calls and forms emit changed(), so that listeners can
 * update what depends on them.
 */
#include "services/CallOuts.h"

namespace services {

CallOuts& CallOuts::instance()
{
    static CallOuts registry;
    return registry;
}

void CallOuts::set(const Member& member, Call call)
{
    auto& r = instance();
    if (call) r.calls_.insert(member.key(), std::move(call));
    else r.calls_.remove(member.key());
    // Emitted on every set, even when an existing call is replaced or there was nothing to remove.
    emit r.changed();
}

bool CallOuts::has(const Member& member) { return instance().calls_.contains(member.key()); }

bool CallOuts::call(const Member& member, int argument)
{
    const auto it = instance().calls_.constFind(member.key());
    if (it == instance().calls_.constEnd()) return false;
    const Call c = *it;   // a call may change the registry
    c(argument);
    return true;
}

void CallOuts::setReader(const Member& member, Reader reader)
{
    auto& r = instance();
    // Readers come and go without changed(), so a listener does not hear of them.
    if (reader) r.readers_.insert(member.key(), std::move(reader));
    else r.readers_.remove(member.key());
}

std::optional<int> CallOuts::read(const Member& member)
{
    const auto it = instance().readers_.constFind(member.key());
    if (it == instance().readers_.constEnd()) return std::nullopt;
    // Copied for the same reason as in call(): the reader may alter the table while it runs.
    const Reader read = *it;
    return read();
}

void CallOuts::setForm(const QString& tool, FormProvider provider)
{
    auto& r = instance();
    if (provider) r.forms_.insert(tool, std::move(provider));
    else r.forms_.remove(tool);
    emit r.changed();
}

QWidget* CallOuts::form(const QString& tool)
{
    const auto it = instance().forms_.constFind(tool);
    // The provider runs at each request; nullptr means either no provider or one that returned no
    // form.
    return it == instance().forms_.constEnd() ? nullptr : (*it)();
}

void CallOuts::clear()
{
    auto& r = instance();
    r.calls_.clear();
    r.forms_.clear();
    r.readers_.clear();
    emit r.changed();
}

} // namespace services
