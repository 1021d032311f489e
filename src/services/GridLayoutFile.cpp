#include "services/GridLayoutFile.h"

#include "data/VelmoranData.h"

#include <QDir>
#include <QFileInfo>

namespace services {

QString gridLayoutFileOf(const QString& databaseFile)
{
    if (databaseFile.isEmpty()) return {};
    return QFileInfo(databaseFile).absoluteDir().filePath(QStringLiteral("Grille.grx"));
}

QString gridLayoutFile()
{
    if (!data::VelmoranData::hasInstance()) return {};
    return gridLayoutFileOf(data::VelmoranData::instance().VelmoranJet4().dataSource());
}

} // namespace services
