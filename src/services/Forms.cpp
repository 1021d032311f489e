/*
 * Holds the single map of loaded windows, searched by object name or emptied at once.
 */
#include "services/Forms.h"

#include <vector>

namespace services {

std::map<std::type_index, QPointer<QObject>>& Forms::windows()
{
    static std::map<std::type_index, QPointer<QObject>> map;
    return map;
}

QObject* Forms::findByName(const QString& formName)
{
    for (auto& [type, w] : windows())
        if (w && w->objectName() == formName) return w.data();
    return nullptr;
}

void Forms::unloadAll()
{
    std::vector<QPointer<QObject>> all;
    for (auto& [type, w] : windows()) all.push_back(w);
    // Emptied before the deletions, so destructors find no registered window; the QPointers skip
    // windows already destroyed.
    windows().clear();
    for (auto& w : all) delete w.data();
}

} // namespace services
