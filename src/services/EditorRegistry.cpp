/*
 * Keeps one process-wide list that ties a table name to its editor's window name and maker, filled
 * by registerEditor and searched from the start by the lookups. An unknown name gives an empty
 * result, not an error. comboEditorOf wraps a lookup in the operator's permission check.
 */
#include "services/EditorRegistry.h"

#include "platform/ui/Prompt.h"
#include "services/CurrentOperator.h"

#include <QList>

namespace services {

namespace {

struct Entry {
    QString table;
    QString window;
    EditorWindow make;
};

QList<Entry>& entries()
{
    static QList<Entry> list;
    return list;
}

// The pointer goes into the list itself, so use it before the next registerEditor call, which may
// move the entries.
const Entry* byTable(const QString& table)
{
    for (const Entry& e : entries())
        if (e.table.compare(table, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

} // namespace

void registerEditor(const QString& table, const QString& windowName, EditorWindow make)
{
    for (Entry& e : entries())
        if (e.table.compare(table, Qt::CaseInsensitive) == 0) {
            // Replaced in place, so the table keeps its position in editorTables().
            e = {table, windowName, std::move(make)};
            return;
        }
    entries().append({table, windowName, std::move(make)});
}

EditorWindow editorOf(const QString& table)
{
    const Entry* e = byTable(table);
    return e ? e->make : EditorWindow();
}

EditorWindow editorNamed(const QString& windowName)
{
    for (const Entry& e : entries())
        if (e.window == windowName) return e.make;
    return {};
}

QString editorWindowOf(const QString& table)
{
    const Entry* e = byTable(table);
    return e ? e->window : QString();
}

QStringList editorTables()
{
    QStringList out;
    for (const Entry& e : entries()) out << e.table;
    return out;
}

bool mayCreateCodes()
{
    if (currentOperator().allows(Right::AccesOptionsCreer)) return true;
    ui::Prompt::message(QStringLiteral("Accès de l'opérateur"), QStringLiteral("Accès refusé: Vous n'avez pas la permission!"),
                        ui::Buttons::Ok, ui::Icon::Warning);
    return false;
}

EditorWindow comboEditorOf(const QString& table)
{
    if (!byTable(table)) return {};
    // Captures the table name, not the maker: a replacement registered later is the one opened,
    // and the right is checked again at each opening.
    return [table]() -> QDialog* {
        if (!mayCreateCodes()) return nullptr;
        const EditorWindow make = editorOf(table);
        return make ? make() : nullptr;
    };
}

} // namespace services
