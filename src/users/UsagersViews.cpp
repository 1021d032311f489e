/*
 * Holds the fixed data behind the users list: the three views, the grid columns, the preset sort
 * keys and the sizes of the detail band. Nothing here keeps state that changes: the tables are
 * built on first use and handed out by const reference, while the keys and sizes are computed for
 * each call. The parts are tied together by text, since sort keys are field names and the captions
 * of the shorter list repeat those of the column table. A renamed field or caption therefore has
 * to be changed in each place.
 */
#include "users/UsagersViews.h"

#include "services/ListViews.h"

#include <stdexcept>

namespace users {

namespace views = services::views;
const VueUsagers& vueUsagers(int mode)
{
    // The rows must stay in the order of the view numbers, because the lookup below uses mode - 1
    // as the index: mode 2 returns the second row, the one built with views::ModiAdmission. The
    // table is static, so the returned reference stays valid after the call.
    static const VueUsagers vues[] = {
        {views::Usagers, "btnDossiers", "Dossiers des usagers", services::commandOfView(views::Usagers)},
        {views::ModiAdmission, "btnAdmissions", "Modifications des admissions", services::commandOfView(views::ModiAdmission)},
        {views::Demenagements, "btnDéménagements", "Changements d'adresses", services::commandOfView(views::Demenagements)},
    };
    // Must come before the indexing: a mode of 0 would otherwise read the element before the
    // table. Callers get an exception, not a default view.
    if (!services::isUsersView(mode)) throw std::out_of_range("vue des usagers");
    return vues[mode - 1];
}

const std::vector<ColonneUsagers>& colonnesUsagers()
{
    // Each row gives the caption, the recordset field and a format, which is empty except for the
    // two "Yes/No" columns. The displayed matricule comes from MatriculeAffiche, while the sort
    // key is Matricule; FenUsagers::clefsPresentes() translates between them.
    static const std::vector<ColonneUsagers> colonnes = {
        {"Matricule", "MatriculeAffiche", ""},
        {"Nom", "Nom", ""},
        {"Prénom", "Prenom", ""},
        {"Municipalité", "NomMunicipalité", ""},
        {"Secteur", "NomSecteur", ""},
        {"Raison Modi", "NomRaisonModification", ""},
        {"Décision", "NomDecision", ""},
        {"No Modi", "NoModi", ""},
        {"Âge", "Age", ""},
        {"Sexe", "Sexe", ""},
        {"Établissement", "NomEtablissement", ""},
        {"No Rue", "NoRue", ""},
        {"Rue", "Rue", ""},
        {"Appartement", "Appartement", ""},
        {"Résidence", "NomResidence", ""},
        {"C.P.", "CodePostal", ""},
        {"Casier", "CasierPostal", ""},
        {"No Téléphone 1", "NoTel1", ""},
        {"Poste 1", "PosteTel1", ""},
        {"Responsable Tél. 1", "ResponsableTel1", ""},
        {"Description 1", "DescriptionTel1", ""},
        {"No Tél. 2", "NoTel2", ""},
        {"Poste 2", "PosteTel2", ""},
        {"Responsable 2", "ResponsableTel2", ""},
        {"Description 2", "DescriptionTel2", ""},
        {"NAM", "NAM", ""},
        {"Type Admission", "NomAdmission", ""},
        {"Date fin adm.", "DateFinAdmission", ""},
        {"Accompagnement", "NomAccompagnement", ""},
        {"Date Fin Acc.", "DateFinAcc", ""},
        {"Restreint Transport?", "RestreintTransport?", ""},
        {"Saison", "Saison", ""},
        {"MoisSaison", "MoisSaison", ""},
        {"Deplacements Non Autorises", "DeplacementsNonAutorises", ""},
        {"Justification", "Justification", ""},
        {"Date Naissance", "DateNaissance", ""},
        {"Commentaires", "Commentaires", ""},
        {"Appareil", "NomAppareil", ""},
        {"Déficience", "NomDefiscience", ""},
        {"Mode Paiement", "NomModePaiement", ""},
        {"Moyen Transport", "NomMoyenTransport", ""},
        {"Prothèse Auditive", "ProthèseAuditive", ""},
        {"Problème Élocution", "ProblèmeElocution", ""},
        {"Communication", "Communication", ""},
        {"Autre", "Autre", ""},
        {"Aide Chauffeur?", "AideChauffeur?", "Yes/No"},
        {"Enfant 1", "NomEnfant1", ""},
        {"Date Naiss. 1", "DateNaissEnfant1", ""},
        {"Enfant 2", "NomEnfant2", ""},
        {"Date Naiss. 2", "DateNaissEnfant2", ""},
        {"Enfant 3", "NomEnfant3", ""},
        {"Date Naiss 3", "DateNaissEnfant3", ""},
        {"Recommandations", "Recommandations", ""},
        {"Justification", "Justification", ""},
        {"Officier", "Officier", ""},
        {"No Laisser Passer", "NoLaisserPasser", ""},
        {"Date Dernier Transport", "DateDernierTransport", ""},
        {"Total Transport", "TotalTransport", ""},
        {"Annulations", "Annulations", ""},
        {"Voyages Blanc", "VoyageBlanc", ""},
        {"Dern. MAJ Stats", "DateMiseAZeroStat", ""},
        {"Date Décision", "DateDécision", ""},
        {"Date Entrée En Vigueur", "DateEntreeEnVigueur", ""},
        {"Date Réception", "DateReception", ""},
        {"Date Admission", "DateAdmission", ""},
        {"Comité désigné?", "ComiteDesigne", "Yes/No"},
        {"État Dossier", "NomEtatDossier", ""},
        {"NomCodeFermeture", "NomCodeFermeture", ""},
        {"Date Fermeture", "DateFermeture", ""},
        {"Opérateur", "Operateur", ""},
        {"DateMAJ", "DateMAJ", ""},
    };
    return colonnes;
}

const QStringList& colonnesVue2()
{
    // These are captions, not field names, and each must match one in colonnesUsagers() letter for
    // letter, accents included.
    static const QStringList captions = {QStringLiteral("Décision"), QStringLiteral("Raison Modi"),
                                         QStringLiteral("No Modi"), QStringLiteral("Restreint Transport?"),
                                         QStringLiteral("Recommandations"), QStringLiteral("Justification"),
                                         QStringLiteral("Officier")};
    return captions;
}

// Five keys, the most significant first, with empty strings for the unused places. Mode 3 sorts by
// municipality, then surname, then first name. Other modes get an empty result, and AfficheTri()
// does not ask for them: it takes the view's stored keys instead.
services::ClefsTri clefsDuMode(int mode)
{
    switch (mode) {
    case 0: return {QStringLiteral("Matricule"), {}, {}, {}, {}};
    case 1: return {QStringLiteral("Nom"), QStringLiteral("Prenom"), {}, {}, {}};
    case 3: return {QStringLiteral("NomMunicipalité"), QStringLiteral("Nom"), QStringLiteral("Prenom"), {}, {}};
    default: return {};
    }
}

TaillesInfos taillesBandeInfos(int W, int H)
{
    TaillesInfos t{};
    // From 9300 up the widths are fixed; below that they follow W. W = 9000 gives 8900, 8850 and
    // 8700. The frame is 150 narrower than the tabs in both branches, so a change to one value
    // needs the same change to the other.
    if (W >= 9300) {
        t.toolWidth = 9180, t.tabsWidth = 9180, t.frameWidth = 9030;
    } else {
        t.toolWidth = W - 100, t.tabsWidth = W - 150, t.frameWidth = W - 300;
    }
    // Same scheme for the height, decided independently of the width. H = 1500 gives 1440, 1440
    // and 990; the frame stays 450 lower than the tabs in both branches.
    if (H >= 1880) {
        t.toolHeight = 1800, t.tabsHeight = 1800, t.frameHeight = 1350;
    } else {
        t.toolHeight = H - 60, t.tabsHeight = H - 60, t.frameHeight = H - 510;
    }
    return t;
}

} // namespace users
