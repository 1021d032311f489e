/*
 * Fills the editor registry, so that a code table and a window name lead to the function that
 * opens the matching editor.
 */
#include "reference_tables/Editors.h"

#include "reference_tables/SimpleCodeEditor.h"
#include "services/EditorRegistry.h"

namespace reference_tables {

// Has to run before one of these editors is looked up in the registry. Each entry carries its own
// instantiation of openEditor, so a further editor needs its own call here.
void installEditors()
{
    using services::registerEditor;
    registerEditor(QStringLiteral("CodesImpossibilite"), QStringLiteral("FenAddImposs"), openEditor<FenAddImposs>);
    registerEditor(QStringLiteral("Appareils"), QStringLiteral("FenUsagersAddApp"), openEditor<FenUsagersAddApp>);
    registerEditor(QStringLiteral("Defisciences"), QStringLiteral("FenUsagersAddDefi"), openEditor<FenUsagersAddDefi>);
    registerEditor(QStringLiteral("Motifs"), QStringLiteral("FenUsagersAddMotif"), openEditor<FenUsagersAddMotif>);
    registerEditor(QStringLiteral("ModesPaiement"), QStringLiteral("FenUsagersAddPaie"), openEditor<FenUsagersAddPaie>);
    registerEditor(QStringLiteral("MoyenTransports"), QStringLiteral("FenUsagersAddTransport"),
                   openEditor<FenUsagersAddTransport>);
}

} // namespace reference_tables
