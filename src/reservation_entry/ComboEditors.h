#pragma once
// The editors that F2 or "?" opens from the window's code combos, found in one
// place: editorFor(table, presetType), by code table ("Appareils", "Motifs",
// "Etablissements", "ModesPaiement", "JourSemaine", "Adresses") and, for
// addresses, the type the address editor presets (TypeAdresseAjout). It answers
// from the editor registry (services/EditorRegistry.h), unless a test sets its
// own lookup with setEditorLookup to see which editor each key asks for.

#include "services/ComboEntry.h"

#include <QString>
#include <functional>

namespace reservation_entry {

using EditorLookup = std::function<services::EditorWindow(const QString& table, const QString& presetType)>;

services::EditorWindow editorFor(const QString& table, const QString& presetType = {});
void setEditorLookup(EditorLookup lookup);

// What a combo of the window opens: the table's editor, found when the key is
// pressed (an address editor with the TypeAdresseAjout of that moment), shown
// in create mode only under the right AccesOptionsCreer; otherwise the refusal
// message and no editor. Nothing at all while editorFor has no editor.
services::EditorWindow comboEditor(const QString& table);

} // namespace reservation_entry
