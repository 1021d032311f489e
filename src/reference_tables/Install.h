#pragma once
// The code-table editors of this module, registered in the editor registry
// (services/EditorRegistry.h) by the table each one edits.

#include "services/Forms.h"

#include <QDialog>

namespace reference_tables {

// Registers every editor of the module (once at start-up; again is harmless).
void installReferenceTables();

// The maker the registry keeps: the window, loaded afresh on each opening and
// unloaded once it closes, so that every opening loads it again.
template <class T> QDialog* openEditor()
{
    T& window = services::Forms::load<T>();
    window.setUnload([] { services::Forms::unloadLater<T>(); });
    return &window;
}

} // namespace reference_tables
