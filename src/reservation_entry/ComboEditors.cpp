/*
 * Builds the openers that the combos run: each one, when called, finds the table's editor through
 * editorFor, then lets mayCreateCodes decide whether it opens.
 */
#include "reservation_entry/ComboEditors.h"

#include "services/EditorRegistry.h"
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
    return lookup() ? lookup()(table, presetType) : services::editorOf(table);
}

void setEditorLookup(EditorLookup l) { lookup() = std::move(l); }

services::EditorWindow comboEditor(const QString& table)
{
    return [table]() -> QDialog* {
        const QString preset = table == services::EditorTable::Adresses ? services::TypeAdresseAjout : QString();
        const services::EditorWindow editor = editorFor(table, preset);
        if (!editor) return nullptr;
        // The right is asked about last, so a table without an editor ends above with no refusal
        // shown.
        return services::mayCreateCodes() ? editor() : nullptr;
    };
}

} // namespace reservation_entry
