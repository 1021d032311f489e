/*
 * Reads and rewrites the file of named layouts; write() first takes in the present content through
 * readAll(), so storing one name keeps the others.
 */
#include "platform/grid/GridLayoutFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace grid::layoutfile {

namespace {
const QString kKind = QStringLiteral("velmoran-grid-layouts");
} // namespace

QJsonObject readAll(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return {};
    const QJsonObject root = doc.object();
    // JSON of another kind counts as empty, so a later write() replaces it whole.
    if (root.value(QStringLiteral("kind")).toString() != kKind) return {};
    return root.value(QStringLiteral("layouts")).toObject();
}

bool write(const QString& path, const QString& name, const QJsonObject& layout)
{
    if (path.isEmpty()) return false;
    QJsonObject layouts = readAll(path);
    layouts.insert(name, layout);
    const QJsonObject root{{QStringLiteral("kind"), kKind},
                           {QStringLiteral("version"), 1},
                           {QStringLiteral("layouts"), layouts}};
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // The target is replaced only here. A failed write() above makes commit() return false, which
    // is why its own result is not tested.
    return f.commit();
}

} // namespace grid::layoutfile
