#include "shell/CommandTable.h"

#include "services/CallOuts.h"
#include "shell/FenetrePrincipale1.h"

namespace shell {

using services::CallOuts;

using services::Right;
using F = FenetrePrincipale1;

bool Target::runnable() const
{
    if (nothing) return false;
    if (!needs.isEmpty() && !CallOuts::has(needs)) return false;
    return run ? true : CallOuts::has(member);
}

bool Command::runnable() const
{
    if (onListWindow()) return (users && users->runnable()) || (board && board->runnable());
    return target.runnable() || target.nothing;
}

namespace {

Target call(const char* member, std::optional<Right> right = std::nullopt, int argument = 0)
{
    Target t;
    t.right = right;
    t.member = QString::fromUtf8(member);
    t.argument = argument;
    return t;
}

Target run(std::function<void(F&)> fn, const char* needs = "")
{
    Target t;
    t.run = std::move(fn);
    t.needs = QString::fromUtf8(needs);
    return t;
}

Target nothing(std::optional<Right> right)
{
    Target t;
    t.right = right;
    t.nothing = true;
    return t;
}

Command plain(const char* tool, Target t, bool trapped)
{
    return {QString::fromUtf8(tool), std::move(t), std::nullopt, std::nullopt, trapped};
}

Command onList(const char* tool, std::optional<Target> users, std::optional<Target> board)
{
    return {QString::fromUtf8(tool), {}, std::move(users), std::move(board), true};
}

// View tools: the view switch, then the window (which checks its own right).
Command view(const char* tool, int mode)
{
    return plain(tool, run([mode](F& w) {
                     w.SetModeAffichage(mode);
                     mode <= 3 ? w.AfficheFenetreUsagers() : w.AfficheFenetreReservations();
                 }),
                 false);
}

QList<Command> build()
{
    const bool trapped = true;
    const bool untrapped = false;
    QList<Command> t;
    // Views and windows.
    t << plain("btnUsagers", run([](F& w) { w.AfficheFenetreUsagers(); }), untrapped)
      << plain("btnReservations", run([](F& w) { w.AfficheFenetreReservations(); }), untrapped)
      << view("btnDossiers", 1) << view("btnAdmissions", 2) << view("btnDéménagements", 3)
      << view("btnReguliers", 4) << view("btnModiReg", 5) << view("btnRetraitsReg", 6)
      << view("btnOccasionnels", 7) << view("btnRepartition", 8) << view("btnStatistiques", 9)
      << plain("btnOptions", run([](F& w) { w.AfficheOptions(); }, "FenOptions.Show"), untrapped)
      << plain("btnTelephones", run([](F& w) { w.AfficherTelephones(); }, "FenTelephones.Show"), untrapped)
      << plain("btnApropos", call("fenAbout.Show"), trapped);

    // Commands on the active list window.
    const Target creerUsager = call("FenUsagers.CreerUsager", Right::AccesUsagersCreer);
    t << onList("btnCreer", creerUsager, call("FenAddReserv.CreerReservation", Right::AccesReservationCreer, 0))
      << onList("btnCreerReservationReg", creerUsager,
                call("FenAddReserv.CreerReservation", Right::AccesReservationCreer, 0))
      << onList("btnCreerReservationOcc", creerUsager,
                call("FenAddReserv.CreerReservation", Right::AccesReservationCreer, 1));
    const Target modifierUsager = call("FenUsagers.ModifierUsager", Right::AccesUsagersModifier);
    const Target modifierReservation = call("FenReservation.ModifierReservation", Right::AccesReservationModifier);
    t << onList("btnModifier", modifierUsager, modifierReservation)
      << onList("btnModifierUsagers", modifierUsager, modifierReservation)
      << onList("btnRetirer", call("FenUsagers.EffacerUsager", Right::AccesUsagersRetirer),
                call("FenReservation.RetraitReservation", Right::AccesReservationRetirer))
      << onList("btnConsulter", call("FenUsagers.Consultation"), call("FenAddReserv.ConsulterReservation"))
      << onList("btnImprimer", call("FenUsagers.ImprimerUsager", Right::AccesImprimer),
                call("FenReservation.ImprimerReservation", Right::AccesImprimer))
      << onList("btnModifierAdmission", call("FenModiUsager.AjouterModiUsagers", Right::AccesUsagersModifier),
                nothing(std::nullopt))
      << onList("btnModifierAdresse", call("FenDemenagement.AjouterDemenagement", Right::AccesUsagersModifier),
                nothing(std::nullopt))
      << onList("btnMAJStatistiques", nothing(Right::AccesMAJ), call("FenReservation.MAJStats", Right::AccesMAJ))
      << onList("btnRechercherSuivant", call("FenUsagers.RechercherSuivant"), call("FenReservation.RechercherSuivant"))
      << onList("btnTrier", call("FenUsagers.SelectAutreTri"), call("FenReservation.SelectAutreTri"))
      << onList("btnAnnulerFiltre", call("FenUsagers.AnnulerFiltreUsager"),
                call("FenReservation.AnnulerFiltreReservation"))
      << onList("btnSwap", call("FenUsagers.SwapReservation"), call("FenReservation.SwapUsager"))
      << plain("btnReactiver", run([](F& w) { w.ReactiverDossier(); }, "FenUsagers.ReactiverDossier"), untrapped);

    // Search and filter, in the search bar hosted in barRecherche.
    t << plain("btnRechercher", run([](F& w) { w.Rechercher(2); }, "FenRech.SetModeOperation"), trapped)
      << plain("btnFiltrer", run([](F& w) { w.Rechercher(1); }, "FenRech.SetModeOperation"), trapped);

    // Dispatch tools of the board.
    t << plain("btnRépartition", call("FenReservation.AfficheRepartition"), untrapped)
      << plain("btnHeureRepartition", call("FenReservation.AfficheHeureRepartition"), untrapped);
    for (auto [tool, type] : {std::pair{"btnAutoRep", 2}, {"btnAutoRepRoutes", 1}, {"btnAutoRepCourses", 0}})
        t << plain(tool, run([type](F& w) { w.ExecuteAutoRep(type); }, "FenReservation.AutoRepBookmarks"), untrapped);

    // Data and maintenance.
    t << plain("btnRefresh", call("RafraichirTout"), trapped)
      << plain("btnOuvrirDB", call("ChangeBaseDonnees"), untrapped)
      << plain("btnDorvik3", call("ImporteDossiersDorvik", Right::AccesImporter), trapped)
      << plain("btnEpurationStats", call("EpureStatistiques", Right::AccesMAJ), untrapped)
      << plain("btnEpurationUsagers", call("EpureDossiersUsagers", Right::AccesMAJ), untrapped)
      << plain("btnEpurationAdressesUsagers", nothing(Right::AccesMAJ), untrapped)
      << plain("btnEpurationArrets", nothing(Right::AccesMAJ), untrapped)
      << plain("btnStatsComplementaires", call("FenStatsCompl.Show", Right::AccesMAJ), untrapped);

    // Display, windows, clipboard, help and end: members of the main window.
    for (const char* tool : {"btnMerge", "btnCouleurs", "btnAssistant", "btnRaccourcis", "btnNavigateur",
                             "btnBarrePrincipale", "btnBarreRepartition", "btnCascade", "btnHorizontal",
                             "btnVertical", "btnCopier", "btnCouper", "btnColler", "btnContenuAide",
                             "btnRechercheAide", "btnQuitter"}) {
        const QString name = QString::fromUtf8(tool);
        t << plain(tool, run([name](F& w) { w.commandeAffichage(name); },
                             name == QLatin1String("btnAssistant") ? "FenAideRepartition.AfficheTous" : ""),
                   untrapped);
    }
    return t;
}

} // namespace

const QList<Command>& commandTable()
{
    static const QList<Command> table = build();
    return table;
}

const Command* findCommand(const QString& tool)
{
    for (const Command& c : commandTable())
        if (c.tool == tool) return &c;
    return nullptr;
}

} // namespace shell
