/*
 * Works out the path afresh at each call, so the answer follows the data source open at that
 * moment.
 */
#include "services/GridLayoutFile.h"

#include "data/VelmoranData.h"
#include "services/MainWindowLink.h"

#include <QDir>
#include <QFileInfo>

namespace services {

QString gridLayoutFile()
{
    const QString name = QStringLiteral("Grille.grx");
    const QString database = data::VelmoranData::instance().VelmoranJet4().dataSource();
    if (!database.isEmpty()) return QFileInfo(database).absoluteDir().filePath(name);
    // Without a main window link the folder is empty, which QDir takes as the current directory.
    return QDir(mainwindow::programFolder()).filePath(name);
}

} // namespace services
