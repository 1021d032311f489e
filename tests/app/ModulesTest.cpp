#include "support/TestSupport.h"

#include "app/Modules.h"
#include "services/CallOuts.h"
#include "shell/CommandTable.h"

#include <QStringList>
#include <set>

using services::CallOuts;

namespace {

// Every member the main window's command table names, by key.
std::set<QString> membersTheTableNames()
{
    std::set<QString> names;
    for (const shell::Command& c : shell::commandTable())
        for (const std::optional<shell::Target>& t : {std::optional(c.target), c.users, c.board}) {
            if (!t) continue;
            for (const std::optional<services::Member>& member : {t->member, t->needs})
                if (member) names.insert(member->key());
        }
    return names;
}

} // namespace

// With every module installed, the only members left unregistered are those of
// windows not built yet: a window that forgets one of its members leaves a tool
// disabled for good, and fails here once its members leave this list.
TEST(Modules, EveryMemberTheCommandsNameIsRegisteredButThoseOfWindowsStillToCome)
{
    CallOuts::clear();
    modules::installeModules();
    std::set<QString> missing;
    for (const QString& key : membersTheTableNames()) {
        bool registered = false;
        for (const shell::Command& c : shell::commandTable())
            for (const std::optional<shell::Target>& t : {std::optional(c.target), c.users, c.board})
                if (t)
                    for (const std::optional<services::Member>& m : {t->member, t->needs})
                        if (m && m->key() == key && CallOuts::has(*m)) registered = true;
        if (!registered) missing.insert(key);
    }
    // The windows still to come, and the members of built windows that their later work adds.
    const std::set<QString> toCome = {
        "EpureDossiersUsagers", "FenAddReserv.ConsulterReservation", "FenAddReserv.CreerReservation",
        "FenDemenagement.AjouterDemenagement", "FenModiUsager.AjouterModiUsagers", "FenOptions.Show",
        "FenRech.SetModeOperation", "FenReservation.AnnulerFiltreReservation", "FenReservation.ImprimerReservation",
        "FenReservation.MAJStats",
        "FenReservation.ModifierReservation", "FenReservation.RechercherSuivant", "FenReservation.RetraitReservation",
        "FenReservation.SelectAutreTri", "FenReservation.SwapUsager", "FenStatsCompl.Show", "FenTelephones.Show",
        "FenUsagers.AnnulerFiltreUsager", "FenUsagers.Consultation", "FenUsagers.CreerUsager",
        "FenUsagers.EffacerUsager", "FenUsagers.ImprimerUsager", "FenUsagers.ModifierUsager",
        "FenUsagers.ReactiverDossier", "FenUsagers.RechercherSuivant", "FenUsagers.SelectAutreTri",
        "FenUsagers.SwapReservation", "ImporteDossiersDorvik",
    };
    EXPECT_EQ(missing, toCome);
}
