/*
 * Holds the fixed design of the board as tables: its views, columns, tools, sort orders and
 * information panel. Most tables have one slot per view, 4 to 9, found by subtracting kFirstView,
 * so the order of the entries carries meaning. The column rules point into the column list by
 * position, which ties those two tables together. Each table is built on the first call and
 * returned by reference, and stays valid for the rest of the program. Nothing here touches a
 * window; only the panel sizes are computed from the caller's figures.
 */
#include "board/BoardTables.h"

#include "services/FilterBuilders.h"

#include <stdexcept>

namespace board {

// The entries must stay in the order of the view numbers, because boardView() finds them by
// position and does not compare the number stored in the entry. View 6, for example, is slot 2,
// the withdrawals.
const std::array<BoardView, kViewCount>& boardViews()
{
    namespace v = services::views;
    static const std::array<BoardView, kViewCount> views{{
        {v::ReservationReg, "btnReguliers", "Réservations régulières", false, false},
        {v::ModiReg, "btnModiReg", "Modifications des réguliers", false, true},
        {v::RetraitsReg, "btnRetraitsReg", "Retraits des réguliers", false, false},
        {v::ReservationOcc, "btnOccasionnels", "Réservations Occasionnelles", false, true},
        {v::ReservationDate, "btnRepartition", "Répartition d'une journée", true, false},
        {v::TranspEff, "btnStatistiques", "Transports effectués (Statistiques)", true, false},
    }};
    return views;
}

const BoardView& boardView(int mode)
{
    // The check has to precede the subtraction: mode 3 would give -1, which becomes a huge index
    // once converted to size_t.
    if (!isBoardView(mode)) throw std::out_of_range("board view outside 4 to 9");
    return boardViews()[size_t(mode - kFirstView)];
}

namespace {

using F = grid::GridColumn::Format;
using Values = QList<QPair<QString, QString>>;

// Booleans are stored 1/0 and read as Vrai/Faux; the lists also take -1.
Values yesNo(const char* yes, const char* no)
{
    // The labels are decoded from UTF-8 because some carry accents, such as "Intérieur". Every
    // spelling of a boolean leads to one of the two labels: for the out-of-territory columns, "0"
    // and "Faux" show "Intérieur", while "-1", "1" and "Vrai" show "Hors territoire".
    const QString y = QString::fromUtf8(yes), n = QString::fromUtf8(no);
    return {{"0", n}, {"Faux", n}, {"-1", y}, {"1", y}, {"Vrai", y}};
}

} // namespace

// A column's position in this list is its number, counted from 0: "État" is 0, "Jour" is 6 and "No
// Modi" is 55. columnRules() refers to columns by that number alone, so inserting, removing or
// moving an entry shifts the meaning of the rules for the columns after it. The field name cannot
// replace the number, as DateDebut stands at both 3 and 48, and DateFin at both 4 and 49.
const QList<ColumnDesign>& columnDesign()
{
    static const QList<ColumnDesign> columns = [] {
        // The week runs from 1 for Sunday to 7 for Saturday. QDate::dayOfWeek() counts from Monday
        // as 1, so its result has to be converted before it is looked up here: Monday is "2" in
        // this list.
        const Values jours{{"1", "Dimanche"}, {"2", "Lundi"}, {"3", "Mardi"}, {"4", "Mercredi"},
                           {"5", "Jeudi"}, {"6", "Vendredi"}, {"7", "Samedi"}};
        const Values horsTerr = yesNo("Hors territoire", "Intérieur");
        const Values typeTransport{{"A", "Aller"}, {"R", "Retour"}, {"AS", "Aller simple"}, {"RS", "Retour simple"}};
        return QList<ColumnDesign>{
            {"État", "Indicateur"},
            {"Type", "TypeUsager"},
            {"Date Modi", "DateModification"},
            {"Date début", "DateDebut"},
            {"Date fin", "DateFin"},
            {"Date", "DateTransport", F::ShortDate},
            {"Jour", "JourneeDeLaSemaine", F::General, jours},
            {"Route", "Route"},
            {"Course", "Course"},
            {"Hr. Rép.", "HeureRepartition", F::ShortTime},
            {"Emb.", "Embarque"},
            {"Déb.", "Debarque"},
            {"Nom, Prénom", "NomPrenom"},
            {"Intervalle", "Intervalle"},
            {"Adresse Départ", "AdresseDepart"},
            {"Muni. départ", "MunicipaliteDepart"},
            {"Secteur Départ", "SecteurDepart"},
            {"Hors Terr. Départ?", "HorsTerrDepart", F::General, horsTerr},
            {"Adresse Arrivée", "AdresseArrivee"},
            {"Muni. Arrivée", "MunicipaliteArrivee"},
            {"Secteur Arrivée", "SecteurArrivee"},
            {"Hors Terr. Arrivée?", "HorsTerrArrivee", F::General, horsTerr},
            {"Matricule", "Matricule"},
            {"Établissement", "Etablissement"},
            {"Télépone", "NoTel1"},
            {"Muni. Usager", "MunicipaliteUsager"},
            {"Hr. Départ", "HeureDepart", F::ShortTime},
            {"Hr. Rendez-Vs", "HeureRendezVous", F::ShortTime},
            {"Hr. Débarq.", "HeureDebarque", F::ShortTime},
            {"Transfert?", "Transfert", F::General, yesNo("Oui", "Non")},
            {"Code Imposs.", "CodeImpossibilite"},
            {"Commentaire", "Commentaire"},
            {"Type Transport", "TypeTransport", F::General, typeTransport},
            {"Type Admission", "TypeAdmission"},
            {"Enfant Adm.", "EnfantAdmission"},
            {"Motif", "Motif"},
            {"#Usager", "NombreUsager"},
            {"#Acc.", "#Accompagnteurs"},
            {"Accompagnement", "TypeAcc"},
            {"Enfant Acc.", "EnfantAcc"},
            {"Moyen Transport", "MoyenTransport"},
            {"État Dossier", "EtatDossier", F::General, {{"A", "Actif"}}},
            {"Appareil", "Appareil"},
            {"Mode Paiement", "ModePaiement"},
            {"Mode Paie Acc.", "ModePaiementAccompagnateur"},
            {"Montant", "Montant", F::Currency},
            {"Montant Acc.", "MontantAcc", F::Currency},
            {"Voyage Blanc", "VoyageBlanc"},
            {"Date Début", "DateDebut"},
            {"Date Fin", "DateFin"},
            {"Opérateur", "Operateur"},
            {"DateMAJ", "DateMAJ"},
            {"No Reserv.", "NoReservationReg"},
            {"No Retrait", "NoRetrait"},
            {"No Transport", "NoTransport"},
            {"No Modi", "NoModificationReg"},
        };
    }();
    return columns;
}

namespace {

// Shorthands that keep the rule table readable. S and H set the display and name no field;
// hiddenOn() and shownOn() set the display and name the field for that view; on() names the field
// and leaves the display as it is.
constexpr ColumnState S{ColumnState::Shown};
constexpr ColumnState H{ColumnState::Hidden};
constexpr ColumnState hiddenOn(const char* field) { return {ColumnState::Hidden, field}; }
constexpr ColumnState shownOn(const char* field) { return {ColumnState::Shown, field}; }
constexpr ColumnState on(const char* field) { return {ColumnState::Unchanged, field}; }

} // namespace

// Each rule holds a column number of columnDesign() and six states, for views 4 to 9 from left to
// right. Column 5 shows how display and field combine: in view 5 it is hidden and on DateDebut, in
// view 7 it is shown and on DateTransport. A column without a rule, such as Route at 7, gets
// nothing from this table. Column 52 names its field in every view, even where neighbouring views
// agree, so that leaving view 7, which uses NoReservationOcc, names NoReservationReg again. The
// rules need not follow the order of the columns.
const QList<ColumnRule>& columnRules()
{
    //                                   view 4    5    6    7    8    9
    static const QList<ColumnRule> rules{
        {0, {S, S, S, H, H, H}},                                  // État
        {1, {H, H, H, H, S, S}},                                  // Type
        {2, {H, S, H, H, H, H}},                                  // Date Modi
        {3, {H, H, S, H, H, H}},                                  // Date début
        {4, {H, H, S, H, H, H}},                                  // Date fin
        {5, {H, hiddenOn("DateDebut"), hiddenOn("DateDebut"), shownOn("DateTransport"), shownOn("DateTransport"),
             shownOn("DateTransport")}},                          // Date
        {6, {S, S, S, S, S, H}},                                  // Jour
        {13, {S, S, H, H, H, H}},                                 // Intervalle
        {32, {S, S, S, S, S, H}},                                 // Type Transport
        {30, {H, H, H, S, S, S}},                                 // Code Imposs.
        {17, {H, H, H, H, H, S}},                                 // Hors Terr. Départ?
        {21, {H, H, H, H, H, S}},                                 // Hors Terr. Arrivée?
        {28, {H, H, H, H, H, S}},                                 // Hr. Débarq.
        {25, {H, H, H, H, H, S}},                                 // Muni. Usager
        {47, {H, H, H, H, H, S}},                                 // Voyage Blanc
        {36, {H, H, H, H, H, S}},                                 // #Usager
        {54, {H, H, H, H, H, S}},                                 // No Transport
        {53, {H, H, S, H, H, H}},                                 // No Retrait
        {55, {H, S, H, H, H, H}},                                 // No Modi
        {52, {on("NoReservationReg"), on("NoReservationReg"), on("NoReservationReg"), on("NoReservationOcc"),
              on("NoReservationReg"), on("NoReservationReg")}},   // No Reserv.: its display stays the operator's
    };
    return rules;
}

// Each rule gives a tool's state in views 4 to 9. btnCreer is off in views 5 and 6, which matches
// the null entries of creerDropDown(); a change to one table calls for a look at the other.
const QList<ToolRule>& toolRules()
{
    using E = ToolState::Enabled;
    // Inside this function F is a tool state and hides the F used above for the column formats.
    constexpr E On = E::On, Off = E::Off, F = E::WhenFiltered;
    //                                              view 4   5    6    7    8    9
    static const QList<ToolRule> rules{
        {"btnFiltrer", {On, On, On, On, On, On}},
        {"btnAnnulerFiltre", {F, F, F, F, F, F}},
        {"btnCreer", {On, Off, Off, On, On, On}},
        {"btnModifier", {On, On, On, On, On, On}},
        {"btnConsulter", {On, Off, Off, On, On, Off}},
        {"btnStatsComplementaires", {Off, Off, Off, Off, Off, On}},
        {"btnAutoRep", {On, On, Off, On, On, On}},
        {"btnAutoRepCourses", {On, On, Off, On, On, On}},
        {"btnAutoRepRoutes", {On, On, Off, On, On, On}},
    };
    return rules;
}

// The slots follow the views from 4 to 9. The null pointers stand for views 5 and 6, where
// toolRules() turns btnCreer off, and a caller must test for them before treating the entry as
// text. View 8 is the one that names a band, mnuCreerReservation.
const std::array<const char*, kViewCount>& creerDropDown()
{
    static const std::array<const char*, kViewCount> bands{"", nullptr, nullptr, "", "mnuCreerReservation", ""};
    return bands;
}

const std::array<const char*, 3>& creerBands()
{
    static const std::array<const char*, 3> bands{"mnuFichiers", "barPrincipale", "popReservations"};
    return bands;
}

// Gives the sort fields, the ordering text and the filter that belong to one view. There are five
// field slots, and a view with only four fields fills the last with an empty text. Views 5 and 6
// order by their own date first and by weekday after it, whereas view 4 starts with the weekday
// and views 7 to 9 with DateTransport.
const ViewSort& viewSort(int mode)
{
    // These two locals are read only while the static table is being built on the first call. They
    // point to string literals, which last as long as the program, so the table does not depend on
    // the locals.
    const char* const regTail = "JourneeDeLaSemaine, Route, Course,HeureRepartition, HeureDepart";
    const char* const dateTail = "DateTransport, Route, Course, HeureRepartition, HeureDepart";
    static const std::array<ViewSort, kViewCount> views{{
        {{"JourneeDeLaSemaine", "Route", "Course", "Embarque", "Debarque"}, regTail, services::FiltreReservationsReg},
        {{"DateModification", "Route", "Course", "Embarque", "Debarque"},
         "DateModification, JourneeDeLaSemaine, Route, Course,HeureRepartition, HeureDepart", services::FiltreModiReg},
        {{"DateDebut", "DateFin", "Route", "Course", ""},
         "DateDebut, JourneeDeLaSemaine, Route, Course,HeureRepartition, HeureDepart", services::FiltreRetraitsReg},
        {{"DateTransport", "Route", "Course", "Embarque", "Debarque"}, dateTail, services::FiltreReservationsOcc},
        {{"Route", "Course", "Embarque", "Debarque", ""}, dateTail, services::FiltreReservationsDate},
        {{"Route", "Course", "Embarque", "Debarque", ""}, dateTail, services::FiltreStatistiques},
    }};
    // The same limits as in boardView(): mode 10 throws here instead of reading a seventh slot
    // that does not exist.
    if (!isBoardView(mode)) throw std::out_of_range("board view outside 4 to 9");
    return views[size_t(mode - kFirstView)];
}

// Describes the panel's controls, each with its kind, name, label and the field it shows in each
// of the six views. A null field means that the view has none for that control, so a caller must
// test for it: the means of transport has none in views 8 and 9. The combos also name the query
// and the fields of their list. The field can change with the view, as for the reservation number,
// which is NoReservationOcc in view 7 and NoTransport in view 9.
const QList<PanelField>& panelFields()
{
    using P = PanelField;
    auto all = [](const char* f) { return std::array<const char*, kViewCount>{f, f, f, f, f, f}; };
    // Same as all(), but with the slot of view 9 left null, as for the telephone and the comment.
    auto upTo8 = [](const char* f) { return std::array<const char*, kViewCount>{f, f, f, f, f, nullptr}; };
    // Views 5 and 6 show their own row's number: the modification's, the withdrawal's.
    static const QList<PanelField> fields{
        {P::Text, "CInfoReservNom", 0, "Nom", all("Nom")},
        {P::Text, "CInfoReservPrenom", 0, "Prénom", all("Prenom")},
        {P::Text, "CInfoReservMatricule", 0, "Matricule", all("Matricule")},
        {P::Text, "CInfoReservTel", 0, "Téléphone", upTo8("NoTel1")},
        {P::Text, "CInfoReservCommentaire", 0, "Commentaire", upTo8("Commentaire")},
        {P::Combo, "cmbInfoReservAdmission", 0, "Type Adm.", all("TypeAdmission"), "QueryCodesAdmission",
         "ListeCodesAdmission", "CodeAdmission"},
        {P::Text, "txtInfoReservAdresseDepart", 1, "Adresse de départ", all("AdresseDepart")},
        {P::Text, "txtInfoReservAdresseDest", 1, "Adresse de destination", all("AdresseArrivee")},
        {P::Text, "txtInfoReservNbAcc", 1, "# Acc.", upTo8("#Accompagnteurs")},
        {P::Text, "txtInfoReservNoReservation", 1, "No Reserv",
         {"NoReservationReg", "NoModificationReg", "NoRetrait", "NoReservationOcc", "NoReservationReg", "NoTransport"}},
        {P::Date, "txtInfoReservDateDebut", 1, "Date de début", upTo8("DateDebut")},
        {P::Date, "txtInfoReservDateFin", 1, "Date de fin", upTo8("DateFin")},
        {P::Text, "txtInfoReservRoute", 2, "Route", all("Route")},
        {P::Text, "txtInfoReservCourse", 2, "Course", all("Course")},
        {P::Text, "txtInfoReservEmbarquement", 2, "Embarquement", all("Embarque")},
        {P::Text, "txtInfoReservDebarquement", 2, "Débarquement", all("Debarque")},
        {P::Time, "txtInfoReservHeureDepart", 2, "Heure départ", all("HeureDepart")},
        {P::Time, "txtInfoReservHeureRepartition", 2, "Heure répartition", all("HeureRepartition")},
        {P::Time, "txtInfoReservHeureRendezVous", 2, "Heure Rendez-vous", upTo8("HeureRendezVous")},
        {P::Combo, "cmbInfoReservMotif", 3, "Motif", all("Motif"), "QueryMotifs", "ListeMotifs", "CodeMotif"},
        {P::Combo, "cmbInfoReservAppareil", 3, "Appareil", all("Appareil"), "QueryAppareils", "ListeAppareils",
         "CodesAppareils"},
        {P::Combo, "cmbInfoReservMoyenTransport", 3, "Moyen de tranport",
         {"MoyenTransport", "MoyenTransport", "MoyenTransport", "MoyenTransport", nullptr, nullptr},
         "QueryMoyenTransport", "ListeMoyenTransport", "CodesMoyenTransport"},
        {P::Combo, "cmbInfoReservAccompagnement", 3, "Type Acc.", all("TypeAcc"), "QueryAccompagnements",
         "ListeAccompagnements", "CodesAccompagnements"},
        {P::Combo, "cmbInfoReservModePaiement", 3, "Mode paiement", all("ModePaiement"), "QueryModesPaiement",
         "ListeModesPaiement", "CodeModePaiement"},
        {P::Combo, "cmbInfoReservModePaiementAcc", 3, "M. paiement Acc.",
         {"ModePaiementAccompagnateur", "ModePaiementAccompagnateur", "ModePaiementAccompagnateur",
          "ModePaiementAccompagnateur", "ModePaiementAccompagnateur", "ModePaieAcc"},
         "QueryModesPaiement", "ListeModesPaiement", "CodeModePaiement"},
    };
    return fields;
}

// Fits the tab and its frame to the space W by H. Between the limits the sizes follow the space: a
// W of 5000 gives a tab of 4900 and a frame of 4750. At or beyond a limit, fixed sizes apply. Both
// branches keep the frame 150 narrower and 465 shorter than the tab, so a change to one figure
// needs the matching change in the others. Width and height are decided independently.
InfosSizes infosSizes(int W, int H)
{
    InfosSizes s{};
    if (W >= 9500 || W <= 280) {
        s.tabWidth = 9285;
        s.frameWidth = 9135;
    } else {
        // The lower limit of 280 keeps the frame positive: a W of 281 still gives 31, while 250
        // would give 0.
        s.tabWidth = W - 100;
        s.frameWidth = W - 250;
    }
    if (H >= 1350 || H <= 540) {
        s.tabHeight = 1260;
        s.frameHeight = 795;
    } else {
        // The same holds for the height: an H of 541 leaves a frame of 16, and 525 would leave
        // none. An H of 1000 gives a tab of 940 and a frame of 475.
        s.tabHeight = H - 60;
        s.frameHeight = H - 525;
    }
    return s;
}

} // namespace board
