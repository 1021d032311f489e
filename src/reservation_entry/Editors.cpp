/*
 * Builds the openers that code combos run, with the editor found by a lookup set from outside.
 * While none is set, editorFor gives an empty EditorWindow and an opener returns nullptr.
 */
#include "reservation_entry/Editors.h"

#include "platform/ui/Prompt.h"
#include "services/CurrentOperator.h"
#include "services/EditorMode.h"

namespace reservation_entry {

namespace {
EditorLookup& lookup()
{
    static EditorLookup l;
    return l;
}
} // namespace

services::EditorWindow editorFor(const QString& table, const QString& presetType)
{
    return lookup() ? lookup()(table, presetType) : services::EditorWindow();
}

void setEditorLookup(EditorLookup l) { lookup() = std::move(l); }

services::EditorWindow comboEditor(const QString& table)
{
    return [table]() -> QDialog* {
        // Read at each run, so the opener passes the type of that moment.
        const QString preset = table == QLatin1String("Adresses") ? services::TypeAdresseAjout : QString();
        const services::EditorWindow editor = editorFor(table, preset);
        // Tested before the right, so an operator without it sees no refusal for a table that has
        // no editor.
        if (!editor) return nullptr;
        if (!services::currentOperator().allows(services::Right::AccesOptionsCreer)) {
            ui::Prompt::message(QStringLiteral("Accès de l'opérateur"),
                                QStringLiteral("Accès refusé: Vous n'avez pas la permission!"), ui::Buttons::Ok,
                                ui::Icon::Warning);
            return nullptr;
        }
        return editor();
    };
}

} // namespace reservation_entry
