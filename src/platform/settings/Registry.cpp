/*
 * Reads, writes and removes string values in one group of an INI store. Each call opens its own
 * QSettings, so a file set by useFile counts from the next call. A read tests the store before it
 * looks for the key, which keeps a failed store apart from a missing value.
 */
#include "platform/settings/Registry.h"

#include <QFileInfo>
#include <QSettings>
#include <memory>

namespace settings {

namespace {

QString g_file;
std::function<bool(const QString&)> g_readable;
const QString kGroup = QStringLiteral("SOFTWARE/Velmoran");

std::unique_ptr<QSettings> open()
{
    if (!g_file.isEmpty()) return std::make_unique<QSettings>(g_file, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Velmoran"), QStringLiteral("Velmoran"));
}

// A store file that exists but cannot be read is a failure; a missing file only means no values.
bool unreadable(const QSettings& s)
{
    const QFileInfo fi(s.fileName());
    if (s.status() != QSettings::NoError) return true;
    if (!fi.exists()) return false;
    // A replacement check is asked only about a file that exists and that QSettings opened without
    // error.
    return g_readable ? !g_readable(fi.filePath()) : !fi.isReadable();
}

} // namespace

Registry::Read Registry::read(const QString& name)
{
    auto s = open();
    if (unreadable(*s)) return {Status::Failed, {}};
    const QString key = kGroup + QLatin1Char('/') + name;
    if (!s->contains(key)) return {Status::Missing, {}};
    return {Status::Ok, s->value(key).toString()};
}

bool Registry::write(const QString& name, const QString& value)
{
    auto s = open();
    s->setValue(kGroup + QLatin1Char('/') + name, value);
    // setValue alone may leave the change in memory; sync writes it now, so the status tells
    // whether it was stored.
    s->sync();
    return s->status() == QSettings::NoError;
}

bool Registry::remove(const QString& name)
{
    auto s = open();
    // Removing an absent name changes nothing and is not an error.
    s->remove(kGroup + QLatin1Char('/') + name);
    s->sync();
    return s->status() == QSettings::NoError;
}

void Registry::useFile(const QString& path) { g_file = path; }
void Registry::setReadableCheck(std::function<bool(const QString&)> check) { g_readable = std::move(check); }

} // namespace settings
