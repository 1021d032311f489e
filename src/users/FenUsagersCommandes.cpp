// The commands of the users list: create, modify, consult, delete (close a
// file, delete an admission modification or a move), print, switch to the
// board, reactivate closed files.
#include "users/FenUsagers.h"

#include "data/VelmoranData.h"
#include "platform/db/Clock.h"
#include "platform/db/Criterion.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/Prompt.h"
#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/ErrorTrap.h"
#include "services/RefreshFonctions.h"
#include "services/StringTable.h"
#include "services/ListViews.h"
#include "services/MainWindowLink.h"
#include "users/UsersListWriter.h"
#include "users/UsersMainFrame.h"

#include <functional>

namespace users {

namespace views = services::views;

namespace m = services::members;
using services::CallOuts;
using ui::Answer;
using ui::Buttons;
using ui::Prompt;

namespace {

// The lists read here and the UsersListWriter objects that change them all go through this one
// shared instance.
data::VelmoranData& catalogue() { return data::VelmoranData::instance(); }

db::Recordset& rsQueryUsagersPlus() { return catalogue().Recordsets(QStringLiteral("QueryUsagersPlus")); }

// Only an explicit Yes counts. Any other answer returns false, and the callers then leave without
// changing anything.
bool confirme(const QString& titre, const QString& texte)
{
    return Prompt::message(titre, texte, Buttons::YesNo, ui::Icon::Question) == Answer::Yes;
}

// The values of `column` at the rows `lignes` of `liste`, in turn (the list is left on the last).
QList<db::Value> cles(db::Recordset& liste, const QList<db::Bookmark>& lignes, const QString& column)
{
    // The result follows the order of the bookmarks: for three rows it holds three values, the
    // first taken from the first bookmark. No duplicates are removed, and an empty list of rows
    // gives an empty result without moving the list.
    QList<db::Value> out;
    for (const db::Bookmark& b : lignes) {
        liste.setBookmark(b);
        out << liste.value(column);
    }
    return out;
}

// The matricule is compared as text, so it goes through quoteCriterionText before it joins the
// criterion. Both searches of SwapReservation use the string built here.
QString parMatricule(const db::Value& matricule)
{
    return QStringLiteral("Matricule = ") + db::quoteCriterionText(matricule.toText());
}

} // namespace

bool FenUsagers::peutCreer() const { return CallOuts::has(m::FenAddUsager::AjouterUsager); }

// The cases pair each view with the same call-out that ModifierUsager makes for it. A change to
// one switch needs the same change in the other, or the command would be offered for a window it
// does not call.
bool FenUsagers::peutModifier() const
{
    switch (ModeAffichageUsager) {
    case views::Usagers: return CallOuts::has(m::FenAddUsager::ModifierDossierUsager);
    case views::ModiAdmission: return CallOuts::has(m::FenModiUsager::ModifierModiUsagers);
    case views::Demenagements: return CallOuts::has(m::FenDemenagement::ModifierDemenagement);
    default: return false;
    }
}

// This must stay in step with the switch in Consultation, which calls the members tested here.
bool FenUsagers::peutConsulter() const
{
    switch (ModeAffichageUsager) {
    case views::Usagers: return CallOuts::has(m::FenAddUsager::ConsulterDossierUsager);
    case views::ModiAdmission: return CallOuts::has(m::FenModiUsager::ConsulterModiAdmission);
    case views::Demenagements: return CallOuts::has(m::FenDemenagement::ConsulterDemenagement);
    default: return false;
    }
}

bool FenUsagers::peutRetirer() const
{
    // Closing a file is the closing window's; views 2 and 3 delete here.
    return ModeAffichageUsager != views::Usagers || CallOuts::has(m::FenUsagersFermeture::Show);
}

bool FenUsagers::confirmeLignes(db::Recordset& rs, const QString& titre, const QString& pluriel,
                                const QString& singulier, QList<db::Bookmark>& lignes, bool& selection) const
{
    // Selected rows take precedence over the current row, which serves only when nothing is
    // selected. The flag, not the number of rows, picks the wording: a single selected row still
    // gets the plural question.
    const grid::SelBookmarks& sel = GrilleUsagers->selBookmarks();
    selection = sel.count() > 0;
    if (selection) lignes = sel.items();
    else if (rs.hasCurrentRow()) lignes = {rs.bookmark()};
    // The emptiness test comes first, so no question appears when there is no row to act on. It
    // relies on the caller passing in an empty list, since lignes is left untouched when there is
    // neither a selection nor a current row.
    return !lignes.isEmpty() && confirme(titre, selection ? pluriel : singulier);
}

void FenUsagers::CreerUsager()
{
    if (ModeAffichageUsager == views::Usagers) CallOuts::call(m::FenAddUsager::AjouterUsager);
}

void FenUsagers::ModifierUsager()
{
    db::Recordset& usagers = rsQueryUsagersPlus();
    if (!usagers.isOpen() || usagers.recordCount() == 0 || usagers.absolutePosition() < 0) return;
    switch (ModeAffichageUsager) {
    case views::Usagers:
        // A file whose state is F needs a Yes before the editing window is called; other states go
        // straight to it. The guard above has already ruled out a closed or empty recordset, so
        // the value can be read.
        if (usagers.value(QStringLiteral("EtatDossier")).toText() == QLatin1String("F")
            && !confirme(QStringLiteral("Dossier fermé"),
                         QStringLiteral("Voulez-vous modifier ce dossier déjà fermé?")))
            return;
        CallOuts::call(m::FenAddUsager::ModifierDossierUsager);
        break;
    case views::ModiAdmission: CallOuts::call(m::FenModiUsager::ModifierModiUsagers); break;
    case views::Demenagements: CallOuts::call(m::FenDemenagement::ModifierDemenagement); break;
    default: break;
    }
}

void FenUsagers::Consultation()
{
    switch (ModeAffichageUsager) {
    case views::Usagers: CallOuts::call(m::FenAddUsager::ConsulterDossierUsager); break;
    case views::ModiAdmission: CallOuts::call(m::FenModiUsager::ConsulterModiAdmission); break;
    case views::Demenagements: CallOuts::call(m::FenDemenagement::ConsulterDemenagement); break;
    default: break;
    }
}

// One delete command serves the three views, but its effect differs: view 1 goes to the closing of
// a file, while views 2 and 3 remove rows. An unknown view does nothing.
void FenUsagers::EffacerUsager()
{
    switch (ModeAffichageUsager) {
    case views::Usagers: FermerUsager(); break;
    case views::ModiAdmission: EffacerModiUsagers(); break;
    case views::Demenagements: EffacerDemenagement(); break;
    default: break;
    }
}

void FenUsagers::FermerUsager()
{
    // The closing window asks the reason, confirms, writes and refreshes.
    if (rsQueryUsagersPlus().hasCurrentRow()) CallOuts::call(m::FenUsagersFermeture::Show);
}

void FenUsagers::ImprimerUsager() { CallOuts::call(m::FenImprimer::Show); }

void FenUsagers::EffacerModiUsagers()
{
    db::Recordset& liste = catalogue().Recordsets(QStringLiteral("QueryModiAdmission"));
    if (!liste.isOpen() || liste.absolutePosition() < 1) return;
    bool selection = false;
    QList<db::Bookmark> lignes;
    if (!confirmeLignes(liste, QStringLiteral("Vérification"),
                        QStringLiteral("Désirez-vous vraiment effacer tous ces modifications?"),
                        QStringLiteral("Désirez-vous vraiment effacer cette modification?"), lignes, selection))
        return;
    const QDate aujourdhui = db::Clock::today();
    services::ErrorTrap trap(services::LoadResString(str::ErrorDeletingAdmissionChange));
    // Set only once the writer has returned. An exception before that point leaves it false, and
    // the list is then not refreshed.
    bool fait = false;
    trap.step([&] {
        // The keys are all read before the writer starts, because the argument is evaluated first.
        // The bookmarks are therefore no longer needed once rows begin to disappear.
        const auto e = UsersListWriter(catalogue()).effaceModiAdmissions(cles(liste, lignes, QStringLiteral("NoModi")),
                                                                           aujourdhui);
        // This comes before the refusal message, so a refused deletion still refreshes the list.
        fait = true;
        if (e.refusee) Prompt::message(QStringLiteral("Velmoran"), services::LoadResString(str::AdmissionChangeInEffect));
    });
    if (fait) services::RafraichirModiAdmission();
}

void FenUsagers::EffacerDemenagement()
{
    db::Recordset& liste = catalogue().Recordsets(QStringLiteral("QueryDemenagements"));
    if (!liste.hasCurrentRow()) return;
    bool selection = false;
    QList<db::Bookmark> lignes;
    if (!confirmeLignes(liste, QStringLiteral("Vérification"),
                        QStringLiteral("Désirez-vous vraiment effacer tous ces déménagements?"),
                        QStringLiteral("Désirez-vous vraiment effacer ce déménagement?"), lignes, selection))
        return;
    services::ErrorTrap trap(services::LoadResString(str::ErrorDeletingMove));
    bool fait = false;
    trap.step([&] {
        UsersListWriter(catalogue()).effaceDemenagements(cles(liste, lignes, QStringLiteral("NoDemenagement")));
        fait = true;
    });
    if (fait) services::RafraichirDemenagements();
}

void FenUsagers::ReactiverDossier()
{
    // Reopening a file undoes a closing: it takes the closing's right, and acts on user files only.
    if (!services::currentOperator().allows(services::Right::AccesUsagersRetirer)) {
        Prompt::message(QStringLiteral("Accès de l'opérateur"),
                        QStringLiteral("Accès refusé: Vous n'avez pas la permission!"));
        return;
    }
    if (ModeAffichageUsager != views::Usagers) return;
    db::Recordset& usagers = rsQueryUsagersPlus();
    bool selection = false;
    QList<db::Bookmark> lignes;
    if (!confirmeLignes(usagers, QStringLiteral("Confirmation"),
                        QStringLiteral("Êtes-vous certain de vouloir réactiver tous ces dossiers?"),
                        QStringLiteral("Êtes-vous certain de vouloir réactiver ce dossier?"), lignes, selection))
        return;
    services::ErrorTrap trap(services::LoadResString(str::ErrorInCommand), 3);
    bool fait = false;
    int reactives = 0;
    trap.step([&] {
        reactives = UsersListWriter(catalogue()).reactiveDossiers(cles(usagers, lignes, QStringLiteral("Matricule")));
        fait = true;
    });
    // With a selection the list is refreshed even if no file was reactivated. For the current row
    // alone, a result of 0 leaves the list as it is, and 1 refreshes it.
    if (fait && (reactives > 0 || selection)) services::RafraichirUsagers();
}

void FenUsagers::SwapReservation()
{
    services::ErrorTrap trap(services::LoadResString(str::WindowChangeImpossible));
    QString matricule;
    bool ligne = false;
    trap.step([&] {
        // This return leaves only the lambda, with ligne still false, so the code goes on to the
        // branch without a row. The test must precede the next line, since recordsetVue gives
        // nullptr for a number outside 1 to 3.
        if (!services::isUsersView(ModeAffichageUsager)) return;
        db::Recordset& rs = *recordsetVue(ModeAffichageUsager);
        ligne = rs.isOpen() && rs.absolutePosition() > 0;
        // The matricule is copied while the row is current, so the searches below no longer depend
        // on the users list.
        if (ligne) matricule = rs.value(QStringLiteral("Matricule")).toText();
    });
    if (trap.leaving()) return;
    // Without a row there is nobody to look for: the board opens on the regular reservations with
    // the one-user mode at 0.
    if (!ligne) {
        trap.step([] { services::mainwindow::SetModeAffichage(views::ReservationReg); });
        trap.step([] { services::mainwindow::AfficheFenetreReservations(); });
        trap.step([] { CallOuts::call(m::FenReservation::SetMode1Usager, 0); });
        return;
    }
    // The regular view and mode 0 are set before searching. They remain in force if neither list
    // has a reservation for this matricule.
    trap.step([] { services::mainwindow::SetModeAffichage(views::ReservationReg); });
    trap.step([] { CallOuts::call(m::FenReservation::SetMode1Usager, 0); });
    const QString critere = parMatricule(db::Value(matricule));
    bool fini = false;
    trap.step([&] {
        db::Recordset& reguliers = catalogue().Recordsets(QStringLiteral("QueryReservationReg"));
        if (!reguliers.isOpen()) reguliers.open();
        if (reguliers.recordCount() == 0) {
            // No regular reservation at all: the board shows view 4 for every user.
            services::mainwindow::AfficheFenetreReservations();
            // Stops the method after this step, so the occasional reservations are not searched
            // when there are no regular ones.
            fini = true;
            return;
        }
        // Starting from the first row keeps the result independent of where the list was left.
        reguliers.moveFirst();
        if (reguliers.find(critere) && reguliers.hasCurrentRow()) {
            CallOuts::call(m::FenReservation::SetMode1Usager, 1);
            services::mainwindow::AfficheFenetreReservations();
            fini = true;
        }
    });
    if (fini || trap.leaving()) return;
    trap.step([&] {
        db::Recordset& occasionnels = catalogue().Recordsets(QStringLiteral("QueryReservationOcc"));
        if (!occasionnels.isOpen()) occasionnels.open();
        // Here fini stays false, so an empty occasional list falls through to the last two steps
        // and the board still opens.
        if (occasionnels.recordCount() == 0) return;
        occasionnels.moveFirst();
        if (occasionnels.find(critere) && occasionnels.hasCurrentRow()) {
            // The found row is kept across the change of view and the opening of the board, then
            // made current again, so that mode 1 is set with the list on that reservation.
            const db::Bookmark trouvee = occasionnels.bookmark();
            services::mainwindow::SetModeAffichage(views::ReservationOcc);
            services::mainwindow::AfficheFenetreReservations();
            occasionnels.setBookmark(trouvee);
            CallOuts::call(m::FenReservation::SetMode1Usager, 1);
            fini = true;
        }
    });
    if (fini || trap.leaving()) return;
    // Reached when neither search ended the method. The board opens in the regular view chosen
    // earlier, with mode 0.
    trap.step([] { CallOuts::call(m::FenReservation::SetMode1Usager, 0); });
    trap.step([] { services::mainwindow::AfficheFenetreReservations(); });
}

} // namespace users
