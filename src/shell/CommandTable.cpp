/*
 * Builds the list of tool commands once, finds a tool's row by name and tells whether that row can
 * run now. Some helpers make a Target (what to check and what to run), others wrap one or two
 * Targets in a Command. Rows only name the members they call, and CallOuts is asked again at each
 * runnable(), so a window that registers later enables its tools without a rebuild. Rights are
 * recorded here but play no part in runnable(): an enabled tool can still be refused when it is
 * used.
 */
#include "shell/CommandTable.h"

#include "services/CallOuts.h"
#include "services/ListViews.h"
#include "shell/FenetrePrincipale1.h"

namespace shell {

using services::CallOuts;
using services::Member;
using services::Right;
using F = FenetrePrincipale1;
namespace m = services::members;
namespace views = services::views;

bool Target::runnable() const
{
    // Tested first, so a list row's empty half never enables its tool; Command::runnable() makes
    // its own exception for rows outside the lists.
    if (nothing) return false;
    if (needs && !CallOuts::has(*needs)) return false;
    // A function of the main window is there from the start, so only `needs` can hold it back.
    // With neither `run` nor `member` set, as in the default Target of a list row, the answer is
    // false.
    return run ? true : (member && CallOuts::has(*member));
}

bool Command::runnable() const
{
    // One usable half is enough, whichever list is active. btnMAJStatistiques does nothing on the
    // users window, yet is enabled once the board's MAJStats is registered.
    if (onListWindow()) return (users && users->runnable()) || (board && board->runnable());
    // Outside the lists, a row that does nothing stays enabled: choosing it just goes through its
    // right.
    return target.runnable() || target.nothing;
}

namespace {

Target call(const Member& member, std::optional<Right> right = std::nullopt, int argument = 0)
{
    Target t;
    t.right = right;
    t.member = member;
    t.argument = argument;
    return t;
}

// Takes no right: callers that want one set it on the result, as print() does.
Target run(std::function<void(F&)> fn, std::optional<Member> needs = std::nullopt)
{
    Target t;
    t.run = std::move(fn);
    t.needs = needs;
    return t;
}

// A call whose member relies on another window's member, disabled until that window registers it.
Target needing(Target t, const Member& member)
{
    // Replaces a `needs` already set: a Target can wait for one such member, besides the one it
    // calls.
    t.needs = member;
    return t;
}

// Print: the list window's print member when its window registers one, else
// the print window itself (those members only open it); runnable once the
// print window is built.
Target print(const Member& listMember)
{
    // listMember is captured by copy because the function stays in the table long after the
    // parameter is gone.
    Target t = run([listMember](F&) {
        if (!CallOuts::call(listMember)) CallOuts::call(m::FenImprimer::Show);
    }, m::FenImprimer::Show);
    t.right = Right::AccesImprimer;
    return t;
}

Target nothing(std::optional<Right> right)
{
    Target t;
    t.right = right;
    t.nothing = true;
    return t;
}

// Tool names go through UTF-8 because some have accents, such as btnDéménagements; read otherwise,
// they would not match in findCommand().
Command plain(const char* tool, Target t, bool trapped)
{
    return {QString::fromUtf8(tool), std::move(t), std::nullopt, std::nullopt, trapped};
}

Command onList(const char* tool, std::optional<Target> users, std::optional<Target> board)
{
    // The single target stays empty here, and errors are trapped for each row made this way.
    return {QString::fromUtf8(tool), {}, std::move(users), std::move(board), true};
}

// View tools: the view switch, then the window (which checks its own right).
Command view(const char* tool, int mode)
{
    // The mode is set before the window is brought up, and the same mode decides which of the two
    // list windows that is.
    return plain(tool, run([mode](F& w) {
                     w.SetModeAffichage(mode);
                     services::isUsersView(mode) ? w.AfficheFenetreUsagers() : w.AfficheFenetreReservations();
                 }),
                 false);
}

// Band tools: the band shown or hidden, the tool checked with it.
Command band(const char* tool, const char* band)
{
    // Converted before the capture, so the function owns its strings and does not hold the
    // caller's pointers.
    const QString toolName = QString::fromUtf8(tool), bandName = QString::fromUtf8(band);
    return plain(tool, run([toolName, bandName](F& w) { w.toggleBand(toolName, bandName); }), false);
}

QList<Command> build()
{
    // Named so that the last argument of each row can be read without looking up plain().
    const bool trapped = true;
    const bool untrapped = false;
    QList<Command> t;
    // Views and windows.
    t << plain("btnUsagers", run([](F& w) { w.AfficheFenetreUsagers(); }), untrapped)
      << plain("btnReservations", run([](F& w) { w.AfficheFenetreReservations(); }), untrapped)
      << view("btnDossiers", views::Usagers) << view("btnAdmissions", views::ModiAdmission)
      << view("btnDéménagements", views::Demenagements) << view("btnReguliers", views::ReservationReg)
      << view("btnModiReg", views::ModiReg) << view("btnRetraitsReg", views::RetraitsReg)
      << view("btnOccasionnels", views::ReservationOcc) << view("btnRepartition", views::ReservationDate)
      << view("btnStatistiques", views::TranspEff)
      << plain("btnOptions", run([](F& w) { w.AfficheOptions(); }, m::FenOptions::Show), untrapped)
      << plain("btnTelephones", run([](F& w) { w.AfficherTelephones(); }, m::FenTelephones::Show), untrapped)
      << plain("btnApropos", call(m::fenAbout::Show), trapped);

    // Commands on the active list window.
    const Target creerUsager =
        needing(call(m::FenUsagers::CreerUsager, Right::AccesUsagersCreer), m::FenAddUsager::AjouterUsager);
    // The three tools share one Target on the users window. On the board they call the same
    // member, and only btnCreerReservationOcc differs, passing 1 where the others pass 0.
    t << onList("btnCreer", creerUsager, call(m::FenAddReserv::CreerReservation, Right::AccesReservationCreer, 0))
      << onList("btnCreerReservationReg", creerUsager,
                call(m::FenAddReserv::CreerReservation, Right::AccesReservationCreer, 0))
      << onList("btnCreerReservationOcc", creerUsager,
                call(m::FenAddReserv::CreerReservation, Right::AccesReservationCreer, 1));
    // Each row takes its own copy of these Targets, so btnModifier and btnModifierUsagers behave
    // alike without sharing state.
    const Target modifierUsager = call(m::FenUsagers::ModifierUsager, Right::AccesUsagersModifier);
    const Target modifierReservation = call(m::FenReservation::ModifierReservation, Right::AccesReservationModifier);
    t << onList("btnModifier", modifierUsager, modifierReservation)
      << onList("btnModifierUsagers", modifierUsager, modifierReservation)
      << onList("btnRetirer", call(m::FenUsagers::EffacerUsager, Right::AccesUsagersRetirer),
                call(m::FenReservation::RetraitReservation, Right::AccesReservationRetirer))
      << onList("btnConsulter", call(m::FenUsagers::Consultation), call(m::FenAddReserv::ConsulterReservation))
      << onList("btnImprimer", print(m::FenUsagers::ImprimerUsager), print(m::FenReservation::ImprimerReservation))
      << onList("btnModifierAdmission", call(m::FenModiUsager::AjouterModiUsagers, Right::AccesUsagersModifier),
                nothing(std::nullopt))
      << onList("btnModifierAdresse", call(m::FenDemenagement::AjouterDemenagement, Right::AccesUsagersModifier),
                nothing(std::nullopt))
      << onList("btnMAJStatistiques", nothing(Right::AccesMAJ), call(m::FenReservation::MAJStats, Right::AccesMAJ))
      << onList("btnRechercherSuivant", call(m::FenUsagers::RechercherSuivant),
                call(m::FenReservation::RechercherSuivant))
      << onList("btnTrier", call(m::FenUsagers::SelectAutreTri), call(m::FenReservation::SelectAutreTri))
      << onList("btnAnnulerFiltre", call(m::FenUsagers::AnnulerFiltreUsager),
                call(m::FenReservation::AnnulerFiltreReservation))
      << onList("btnSwap", needing(call(m::FenUsagers::SwapReservation), m::FenReservation::SetMode1Usager),
                call(m::FenReservation::SwapUsager))
      << plain("btnReactiver", run([](F& w) { w.ReactiverDossier(); }, m::FenUsagers::ReactiverDossier), untrapped);

    // Search and filter, in the search bar hosted in barRecherche.
    t << plain("btnRechercher", run([](F& w) { w.Rechercher(2); }, m::FenRech::SetModeOperation), trapped)
      << plain("btnFiltrer", run([](F& w) { w.Rechercher(1); }, m::FenRech::SetModeOperation), trapped);

    // Dispatch tools of the board.
    // Each of them writes dispatch onto reservations: under the right to modify them.
    t << plain("btnRépartition", call(m::FenReservation::AfficheRepartition, Right::AccesReservationModifier), untrapped)
      << plain("btnHeureRepartition", call(m::FenReservation::AfficheHeureRepartition, Right::AccesReservationModifier),
               untrapped);
    // The three tools differ only in the number given to ExecuteAutoRep: 2, 1 and 0. A fresh
    // Target is built at each turn, so it can be moved into its row.
    for (auto [tool, type] : {std::pair{"btnAutoRep", 2}, {"btnAutoRepRoutes", 1}, {"btnAutoRepCourses", 0}}) {
        Target autoRep = run([type](F& w) { w.ExecuteAutoRep(type); }, m::FenReservation::AutoRepBookmarks);
        autoRep.right = Right::AccesReservationModifier;
        t << plain(tool, std::move(autoRep), untrapped);
    }

    // Data and maintenance.
    t << plain("btnRefresh", call(m::RafraichirTout), trapped)
      << plain("btnOuvrirDB", call(m::ChangeBaseDonnees), untrapped)
      << plain("btnDorvik3", call(m::ImporteDossiersDorvik, Right::AccesImporter), trapped)
      << plain("btnEpurationStats", call(m::EpureStatistiques, Right::AccesMAJ), untrapped)
      << plain("btnEpurationUsagers", call(m::EpureDossiersUsagers, Right::AccesMAJ), untrapped)
      << plain("btnEpurationAdressesUsagers", nothing(Right::AccesMAJ), untrapped)
      << plain("btnEpurationArrets", nothing(Right::AccesMAJ), untrapped)
      << plain("btnStatsComplementaires", call(m::FenStatsCompl::Show, Right::AccesMAJ), untrapped);

    // Display, windows, clipboard, help and end: members of the main window.
    t << plain("btnMerge", run([](F& w) { w.toggleMerge(); }), untrapped)
      << plain("btnCouleurs", run([](F& w) { w.toggleColours(); }), untrapped)
      << plain("btnAssistant", run([](F& w) { w.toggleAssistant(); }, m::FenAideRepartition::AfficheTous), untrapped)
      << band("btnRaccourcis", "barRaccourcis") << band("btnNavigateur", "barNavigateur")
      << band("btnBarrePrincipale", "barPrincipale") << band("btnBarreRepartition", "barRepartition")
      << plain("btnCascade", run([](F& w) { w.cascade(); }), untrapped)
      << plain("btnHorizontal", run([](F& w) { w.tile(Qt::Horizontal); }), untrapped)
      << plain("btnVertical", run([](F& w) { w.tile(Qt::Vertical); }), untrapped)
      << plain("btnCopier", run([](F& w) { w.clipboard(ClipboardAction::Copy); }), untrapped)
      << plain("btnCouper", run([](F& w) { w.clipboard(ClipboardAction::Cut); }), untrapped)
      << plain("btnColler", run([](F& w) { w.clipboard(ClipboardAction::Paste); }), untrapped)
      << plain("btnContenuAide", run([](F& w) { w.openHelp(); }), untrapped)
      << plain("btnRechercheAide", run([](F& w) { w.openHelp(); }), untrapped)
      << plain("btnQuitter", run([](F& w) { w.close(); }), untrapped);
    return t;
}

} // namespace

const QList<Command>& commandTable()
{
    // Built on the first call and never changed afterwards, which keeps the pointers findCommand()
    // returns valid until the program ends.
    static const QList<Command> table = build();
    return table;
}

const Command* findCommand(const QString& tool)
{
    // Exact, case-sensitive match from the top: if two rows had the same name, the later one would
    // never be reached. An unknown name gives null, which the caller must test.
    for (const Command& c : commandTable())
        if (c.tool == tool) return &c;
    return nullptr;
}

} // namespace shell
