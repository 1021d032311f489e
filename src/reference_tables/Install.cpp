#include "reference_tables/Install.h"

#include "reference_tables/FenAddCourse.h"
#include "reference_tables/FenAddJours.h"
#include "reference_tables/FenAddRoute.h"
#include "reference_tables/FenAddSecteur.h"
#include "reference_tables/FenUsagersAddEtabl.h"
#include "reference_tables/FenUsagersAddJour.h"
#include "reference_tables/FenUsagersAddMuni.h"
#include "reference_tables/FenUsagersAddOp.h"
#include "reference_tables/SimpleCodeEditor.h"
#include "services/EditorRegistry.h"

namespace reference_tables {

void installReferenceTables()
{
    using services::registerEditor;
    registerEditor(QStringLiteral("CodesImpossibilite"), QStringLiteral("FenAddImposs"), openEditor<FenAddImposs>);
    registerEditor(QStringLiteral("Appareils"), QStringLiteral("FenUsagersAddApp"), openEditor<FenUsagersAddApp>);
    registerEditor(QStringLiteral("Defisciences"), QStringLiteral("FenUsagersAddDefi"), openEditor<FenUsagersAddDefi>);
    registerEditor(QStringLiteral("Motifs"), QStringLiteral("FenUsagersAddMotif"), openEditor<FenUsagersAddMotif>);
    registerEditor(QStringLiteral("ModesPaiement"), QStringLiteral("FenUsagersAddPaie"), openEditor<FenUsagersAddPaie>);
    registerEditor(QStringLiteral("MoyenTransports"), QStringLiteral("FenUsagersAddTransport"),
                   openEditor<FenUsagersAddTransport>);
    registerEditor(QStringLiteral("Routes"), QStringLiteral("FenAddRoute"), openEditor<FenAddRoute>);
    registerEditor(QStringLiteral("Courses"), QStringLiteral("FenAddCourse"), openEditor<FenAddCourse>);
    registerEditor(QStringLiteral("Secteurs"), QStringLiteral("FenAddSecteur"), openEditor<FenAddSecteur>);
    registerEditor(QStringLiteral("Municipalités"), QStringLiteral("FenUsagersAddMuni"), openEditor<FenUsagersAddMuni>);
    registerEditor(QStringLiteral("Etablissements"), QStringLiteral("FenUsagersAddEtabl"),
                   openEditor<FenUsagersAddEtabl>);
    registerEditor(QStringLiteral("JoursFériés"), QStringLiteral("FenUsagersAddJour"), openEditor<FenUsagersAddJour>);
    registerEditor(QStringLiteral("JourSemaine"), QStringLiteral("FenAddJours"), openEditor<FenAddJours>);
    registerEditor(QStringLiteral("Operateurs"), QStringLiteral("FenUsagersAddOp"), openEditor<FenUsagersAddOp>);
}

} // namespace reference_tables
