// The detail tabs of the users list: the current row of the view, read-only.
#include "users/FenUsagers.h"

#include "platform/controls/FormControls.h"
#include "platform/controls/MaskEdit.h"
#include "services/DataFonctions.h"
#include "services/ErrorTrap.h"
#include "services/ListViews.h"
#include "services/StringTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

namespace users {

namespace views = services::views;

namespace {

// The genre decides two things in VoirUsager(): which services:: function fills or empties the
// control, and the type its pointer is cast to. Texte means a QLineEdit, Date a
// controls::MaskEdit, Case a QCheckBox. The casts are static_cast, so a table row whose genre does
// not match its control compiles and then has undefined behaviour.
enum class Genre { Texte, Date, Case };

// One display control: where it is written from and in which views.
struct Affichage {
    // Borrowed pointer: the frame the control was built on owns it through the Qt parent link.
    QWidget* controle;
    // Recordset field name in UTF-8, spelled with its accents and punctuation, as in
    // "DateDécision" or "RestreintTransport?".
    const char* colonne;
    Genre genre;
    int vue;   // views::None every view, else only that one
};

// Read-only rather than disabled, so the text can still be selected and copied. The minimum width
// is ten times the digit 0 in the control's own font, and there is no maximum, so the stretch of
// the grid columns can widen it.
QLineEdit* texte(QWidget* parent, const char* name)
{
    auto* e = controls::textBox(parent, name);
    e->setReadOnly(true);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 10);
    return e;
}

// Same role as texte() for a date, but the width is fixed: a date never needs the room a stretched
// column would give it.
controls::MaskEdit* date(QWidget* parent, const char* name)
{
    auto* e = controls::maskBox(parent, name, QStringLiteral("##-##-####"));
    e->setReadOnly(true);
    // The sample text has 11 characters where the mask has 10, which leaves one digit of slack for
    // the borders. The next line copies this minimum into the maximum, so it has to come after.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")));
    e->setMaximumWidth(e->minimumWidth());
    return e;
}

// A label and its control at a place of a frame's grid.
void place(QGridLayout* g, int row, int col, const char* label, QWidget* w, int span = 1)
{
    // The label goes in col and the control in col + 1, so callers pass the even columns 0, 2 and
    // 4. The span widens the control only: place(g, 1, 2, "Accompagnement", w, 3) puts the label
    // in column 2 and the control in columns 3 to 5. An empty label adds no widget, but a null one
    // would be dereferenced here. The QLabel needs no parent, because the layout hands it to the
    // frame it is installed on.
    if (*label) g->addWidget(new QLabel(QString::fromUtf8(label)), row, col, Qt::AlignRight);
    g->addWidget(w, row, col + 1, 1, span);
}

// Constructing the layout with the frame installs it there, which is what gives the parentless
// labels of place() an owner.
QGridLayout* grille(QWidget* frame)
{
    auto* g = new QGridLayout(frame);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    // Columns 1, 3 and 5 hold the controls and share the spare width; the label columns 0, 2 and 4
    // keep their natural size.
    for (int col : {1, 3, 5}) g->setColumnStretch(col, 1);
    return g;
}

// The frame starts without a parent. It gets one when buildDetails() adds it to the tab widget or
// to pileDossier, so a new frame that is added to neither would belong to nobody.
QWidget* cadre(const char* name)
{
    return controls::named(new QWidget, name);
}

} // namespace

// Creates every control that VoirUsager() writes to, so it must have run before the first call of
// that method, which reads these member pointers. The variable g is pointed at each frame's grid
// in turn; a place() call moved above or below such a change lands in another frame. The tab
// widget itself gets no parent here.
void FenUsagers::buildDetails()
{
    SignetsVoirDossier = new QTabWidget;
    SignetsVoirDossier->setObjectName(QStringLiteral("SignetsVoirDossier"));

    // Tab 0: identity and address.
    FrameInfosSupp = cadre("FrameInfosSupp");
    QGridLayout* g = grille(FrameInfosSupp);
    CVoirNom = texte(FrameInfosSupp, "CVoirNom");
    CVoirPrenom = texte(FrameInfosSupp, "CVoirPrenom");
    CVoirMatricule = texte(FrameInfosSupp, "CVoirMatricule");
    CVoirNoRue = texte(FrameInfosSupp, "CVoirNoRue");
    CVoirRue = texte(FrameInfosSupp, "CVoirRue");
    CVoirApp = texte(FrameInfosSupp, "CVoirApp");
    CVoirMuni = texte(FrameInfosSupp, "CVoirMuni");
    CVoirTel = texte(FrameInfosSupp, "CVoirTel");
    CvoirPoste = texte(FrameInfosSupp, "CvoirPoste");
    CVoirResp = texte(FrameInfosSupp, "CVoirResp");
    place(g, 0, 0, "Nom", CVoirNom);
    place(g, 0, 2, "Prénom", CVoirPrenom);
    place(g, 0, 4, "Matricule", CVoirMatricule);
    g->addWidget(new QLabel(QStringLiteral("Adresse")), 1, 0, Qt::AlignRight);
    // The address parts share one grid cell that spans columns 1 to 5, so their widths do not have
    // to follow the columns of the other rows. Only the street has a stretch factor, and it takes
    // the spare width.
    auto* adresse = new QHBoxLayout;
    adresse->setSpacing(6);
    adresse->addWidget(new QLabel(QStringLiteral("No")));
    adresse->addWidget(CVoirNoRue);
    adresse->addWidget(new QLabel(QStringLiteral("Rue")));
    adresse->addWidget(CVoirRue, 3);
    adresse->addWidget(new QLabel(QStringLiteral("App.")));
    adresse->addWidget(CVoirApp);
    g->addLayout(adresse, 1, 1, 1, 5);
    place(g, 2, 0, "Municipalité", CVoirMuni);
    place(g, 2, 2, "Tél.:", CVoirTel);
    // Starts in label column 4 instead of 5, so that the comma and the extension follow the
    // telephone number directly.
    auto* poste = new QHBoxLayout;
    poste->setSpacing(6);
    poste->addWidget(new QLabel(QStringLiteral(",")));
    poste->addWidget(CvoirPoste);
    poste->addWidget(new QLabel(QStringLiteral("Resp.")));
    poste->addWidget(CVoirResp, 2);
    g->addLayout(poste, 2, 4, 1, 2);
    g->setRowStretch(3, 1);

    // Tab 1: admission.
    frmInfos2 = cadre("frmInfos2");
    g = grille(frmInfos2);
    CVoirAdmission = texte(frmInfos2, "CVoirAdmission");
    CVoirDateDebut = date(frmInfos2, "CVoirDateDebut");
    CVoirDateFin = date(frmInfos2, "CVoirDateFin");
    CVoirEtablissement = texte(frmInfos2, "CVoirEtablissement");
    CVoirAccompagnement = texte(frmInfos2, "CVoirAccompagnement");
    CVoirNomEnfant1 = texte(frmInfos2, "CVoirNomEnfant1");
    CVoirNomEnfant2 = texte(frmInfos2, "CVoirNomEnfant2");
    CVoirNomEnfant3 = texte(frmInfos2, "CVoirNomEnfant3");
    CVoirDateEnfant1 = date(frmInfos2, "CVoirDateEnfant1");
    CVoirDateEnfant2 = date(frmInfos2, "CVoirDateEnfant2");
    CVoirDateEnfant3 = date(frmInfos2, "CVoirDateEnfant3");
    CVoirDateFinAcc = date(frmInfos2, "CVoirDateFinAcc");
    place(g, 0, 0, "Admission", CVoirAdmission);
    place(g, 0, 2, "Date de début", CVoirDateDebut);
    place(g, 0, 4, "Date de fin", CVoirDateFin);
    place(g, 1, 0, "Établissement", CVoirEtablissement);
    place(g, 1, 2, "Accompagnement", CVoirAccompagnement, 3);
    g->addWidget(new QLabel(QStringLiteral("Enfants")), 2, 0, Qt::AlignRight);
    auto* enfants = new QHBoxLayout;
    // Each child's name is followed by its own birth date, three pairs on one line. The stretch is
    // 2 to 1, but date() has capped the width of the dates, so the names take what is left over.
    for (auto [nom, naissance] : {std::pair{CVoirNomEnfant1, CVoirDateEnfant1}, {CVoirNomEnfant2, CVoirDateEnfant2},
                                  {CVoirNomEnfant3, CVoirDateEnfant3}}) {
        enfants->addWidget(nom, 2);
        enfants->addWidget(naissance, 1);
    }
    g->addLayout(enfants, 2, 1, 1, 5);
    place(g, 3, 2, "Date fin de l'accompagnement", CVoirDateFinAcc);
    g->setRowStretch(4, 1);

    // Tab 2: one frame per view, stacked.
    FrameDossierUsager = cadre("FrameDossierUsager");
    g = grille(FrameDossierUsager);
    // Stands on the frame of the Usagers view, yet VoirUsager() lists it under views::None: it is
    // written in every view, like the controls of tabs 0, 1 and 3.
    CVoirEtatDossier = texte(FrameDossierUsager, "CVoirEtatDossier");
    CVoirDateMAJ = date(FrameDossierUsager, "CVoirDateMAJ");
    CVoirOperateur = texte(FrameDossierUsager, "CVoirOperateur");
    CVoirCodeFermeture = texte(FrameDossierUsager, "CVoirCodeFermeture");
    CVoirDateFermeture = date(FrameDossierUsager, "CVoirDateFermeture");
    CVoirDateDernierTransport = date(FrameDossierUsager, "CVoirDateDernierTransport");
    place(g, 0, 0, "État du dossier", CVoirEtatDossier);
    place(g, 0, 2, "Date dernière mise à jour", CVoirDateMAJ);
    place(g, 1, 0, "Opérateur", CVoirOperateur);
    place(g, 1, 2, "Date de fermeture", CVoirDateFermeture);
    place(g, 2, 0, "Code de fermeture", CVoirCodeFermeture);
    place(g, 2, 2, "Date du dernier transport", CVoirDateDernierTransport);
    // The box has its own grid, and its three controls are its children rather than direct
    // children of the frame. It covers rows 0 to 3 of column 4, beside the file's fields.
    auto* stats = new QGroupBox(QStringLiteral("Statistiques des transports"), FrameDossierUsager);
    QGridLayout* gs = grille(stats);
    CVoirNbTransport = texte(stats, "CVoirNbTransport");
    CVoirVoyagesBlancs = texte(stats, "CVoirVoyagesBlancs");
    CVoirAnnulations = texte(stats, "CVoirAnnulations");
    place(gs, 0, 0, "Nombre total de transport", CVoirNbTransport);
    place(gs, 1, 0, "Voyages blancs", CVoirVoyagesBlancs);
    place(gs, 2, 0, "Annulations", CVoirAnnulations);
    g->addWidget(stats, 0, 4, 4, 1);
    g->setRowStretch(3, 1);

    FrameModiAdmission = cadre("FrameModiAdmission");
    g = grille(FrameModiAdmission);
    CVoirRaison = texte(FrameModiAdmission, "CVoirRaison");
    CVoirDecision = texte(FrameModiAdmission, "CVoirDecision");
    CVoirDateReception = date(FrameModiAdmission, "CVoirDateReception");
    CVoirDateDecision = date(FrameModiAdmission, "CVoirDateDecision");
    CVoirDateEntreeEnVigueur = date(FrameModiAdmission, "CVoirDateEntreeEnVigueur");
    CVoirRestreintTransport = new QCheckBox(QStringLiteral("Restreint le transport?"), FrameModiAdmission);
    CVoirRestreintTransport->setObjectName(QStringLiteral("CVoirRestreintTransport"));
    // A QCheckBox has no read-only state. Ignoring the mouse and refusing focus keep the user from
    // toggling it, while it is still drawn as enabled and VoirUsager() can still set it.
    CVoirRestreintTransport->setAttribute(Qt::WA_TransparentForMouseEvents);
    CVoirRestreintTransport->setFocusPolicy(Qt::NoFocus);
    place(g, 0, 0, "Raison de la modification", CVoirRaison);
    place(g, 0, 2, "Date de la réception", CVoirDateReception);
    place(g, 1, 0, "Décision rendue", CVoirDecision);
    place(g, 1, 2, "Date de la décision", CVoirDateDecision);
    g->addWidget(CVoirRestreintTransport, 2, 1);
    place(g, 2, 2, "Date d'entrée en vigueur", CVoirDateEntreeEnVigueur);
    g->setRowStretch(3, 1);

    FrameDemenagement = cadre("FrameDemenagement");
    g = grille(FrameDemenagement);
    CVoirNouveauNoRue = texte(FrameDemenagement, "CVoirNouveauNoRue");
    CVoirNouveauRue = texte(FrameDemenagement, "CVoirNouveauRue");
    CVoirNouveauApp = texte(FrameDemenagement, "CVoirNouveauApp");
    CVoirNouveauMunicipalite = texte(FrameDemenagement, "CVoirNouveauMunicipalite");
    CvoirNouveauCodePostal = texte(FrameDemenagement, "CvoirNouveauCodePostal");
    CVoirNouveauCasierPostal = texte(FrameDemenagement, "CVoirNouveauCasierPostal");
    CVoirNouveauResidence = texte(FrameDemenagement, "CVoirNouveauResidence");
    CVoirNouveauDateEntreeVigueur = date(FrameDemenagement, "CVoirNouveauDateEntreeVigueur");
    place(g, 0, 0, "No civil", CVoirNouveauNoRue);
    place(g, 0, 2, "Rue", CVoirNouveauRue);
    place(g, 0, 4, "App.", CVoirNouveauApp);
    place(g, 1, 0, "Municipalité", CVoirNouveauMunicipalite);
    place(g, 1, 2, "Code Postal", CvoirNouveauCodePostal);
    place(g, 1, 4, "Casier Postal", CVoirNouveauCasierPostal);
    place(g, 2, 0, "Résidence", CVoirNouveauResidence);
    place(g, 2, 2, "Date d'entrée en vigueur", CVoirNouveauDateEntreeVigueur);
    g->setRowStretch(3, 1);

    // The pages are added in the order Usagers, ModiAdmission, Demenagements, the same order as
    // the table in vueUsagers(). Code that picks a page by index depends on it. No page is chosen
    // here, so the first one shows until something selects another.
    pileDossier = new QStackedWidget;
    pileDossier->setObjectName(QStringLiteral("pileDossier"));
    pileDossier->addWidget(FrameDossierUsager);
    pileDossier->addWidget(FrameModiAdmission);
    pileDossier->addWidget(FrameDemenagement);

    // Tab 3: complementary information.
    frmInfos = cadre("frmInfos");
    g = grille(frmInfos);
    CVoirDateNaissance = date(frmInfos, "CVoirDateNaissance");
    CVoirSexe = texte(frmInfos, "CVoirSexe");
    CVoirAge = texte(frmInfos, "CVoirAge");
    CVoirNoLaisserPasser = texte(frmInfos, "CVoirNoLaisserPasser");
    CVoirCommentaire = texte(frmInfos, "CVoirCommentaire");
    CVoirModePaiement = texte(frmInfos, "CVoirModePaiement");
    CVoirAppareil = texte(frmInfos, "CVoirAppareil");
    CVoirDeficience = texte(frmInfos, "CVoirDeficience");
    CVoirVehicule = texte(frmInfos, "CVoirVehicule");
    place(g, 0, 0, "Date de naissance", CVoirDateNaissance);
    place(g, 0, 2, "Sexe", CVoirSexe);
    place(g, 0, 4, "Âge", CVoirAge);
    place(g, 1, 0, "Laissez-passer", CVoirNoLaisserPasser);
    place(g, 1, 2, "Commentaire", CVoirCommentaire, 3);
    place(g, 2, 0, "Mode de paiement", CVoirModePaiement);
    place(g, 2, 2, "Appareil", CVoirAppareil);
    place(g, 2, 4, "Déficience", CVoirDeficience);
    place(g, 3, 0, "Véhicule", CVoirVehicule);
    g->setRowStretch(4, 1);

    // Adding a page makes the tab widget its owner. The order gives the tab indexes 0 to 3, and
    // the four mnemonics I, A, O and C must stay distinct for the keyboard shortcuts to reach each
    // tab.
    SignetsVoirDossier->addTab(FrameInfosSupp, QStringLiteral("&Information personnelles "));
    SignetsVoirDossier->addTab(frmInfos2, QStringLiteral("&Admission"));
    SignetsVoirDossier->addTab(pileDossier, QStringLiteral("D&ossier Usager"));
    SignetsVoirDossier->addTab(frmInfos, QStringLiteral("Informations &complémentaires"));
}

// Copies the current row of rsUsager to the controls, or empties them when there is no current
// row. It does not move the recordset. The caller must pass the recordset of the displayed view,
// since the columns read depend on ModeAffichageUsager.
void FenUsagers::VoirUsager(db::Recordset& rsUsager)
{
    const int mode = ModeAffichageUsager;
    // Built on each call from the current member pointers. A column may feed more than one
    // control: DateEntreeEnVigueur goes to CVoirDateDebut in every view and also to
    // CVoirDateEntreeEnVigueur in ModiAdmission. To show a new field, create its control in
    // buildDetails() and add a row here with the matching genre.
    const std::vector<Affichage> champs = {
        // the view's own frame of tab 2
        {CVoirDateMAJ, "DateMAJ", Genre::Date, views::Usagers},
        {CVoirOperateur, "Operateur", Genre::Texte, views::Usagers},
        {CVoirCodeFermeture, "NomCodeFermeture", Genre::Texte, views::Usagers},
        {CVoirDateFermeture, "DateFermeture", Genre::Date, views::Usagers},
        {CVoirNbTransport, "TotalTransport", Genre::Texte, views::Usagers},
        {CVoirVoyagesBlancs, "VoyageBlanc", Genre::Texte, views::Usagers},
        {CVoirAnnulations, "Annulations", Genre::Texte, views::Usagers},
        // Shown with the file's other trip figures (every list carries it).
        {CVoirDateDernierTransport, "DateDernierTransport", Genre::Date, views::Usagers},
        {CVoirRaison, "NomRaisonModification", Genre::Texte, views::ModiAdmission},
        {CVoirDecision, "NomDecision", Genre::Texte, views::ModiAdmission},
        {CVoirDateReception, "DateReception", Genre::Date, views::ModiAdmission},
        {CVoirDateDecision, "DateDécision", Genre::Date, views::ModiAdmission},
        {CVoirDateEntreeEnVigueur, "DateEntreeEnVigueur", Genre::Date, views::ModiAdmission},
        {CVoirRestreintTransport, "RestreintTransport?", Genre::Case, views::ModiAdmission},
        {CVoirNouveauNoRue, "NouveauNoRue", Genre::Texte, views::Demenagements},
        {CVoirNouveauRue, "NouveauRue", Genre::Texte, views::Demenagements},
        {CVoirNouveauApp, "NouveauAppartement", Genre::Texte, views::Demenagements},
        {CVoirNouveauMunicipalite, "NouveauNomMunicipalité", Genre::Texte, views::Demenagements},
        {CvoirNouveauCodePostal, "NouveauCodePostal", Genre::Texte, views::Demenagements},
        {CVoirNouveauCasierPostal, "NouveauCasierPostal", Genre::Texte, views::Demenagements},
        {CVoirNouveauResidence, "NouveauResidence", Genre::Texte, views::Demenagements},
        {CVoirNouveauDateEntreeVigueur, "NouveauDateEntreeVigueur", Genre::Date, views::Demenagements},
        // common to every view
        {CVoirNom, "Nom", Genre::Texte, views::None},
        {CVoirPrenom, "Prenom", Genre::Texte, views::None},
        {CVoirMatricule, "Matricule", Genre::Texte, views::None},
        {CVoirNoRue, "NoRue", Genre::Texte, views::None},
        {CVoirRue, "Rue", Genre::Texte, views::None},
        {CVoirApp, "Appartement", Genre::Texte, views::None},
        {CVoirMuni, "NomMunicipalité", Genre::Texte, views::None},
        {CVoirTel, "NoTel1", Genre::Texte, views::None},
        {CvoirPoste, "PosteTel1", Genre::Texte, views::None},
        {CVoirResp, "ResponsableTel1", Genre::Texte, views::None},
        {CVoirAdmission, "NomAdmission", Genre::Texte, views::None},
        {CVoirDateDebut, "DateEntreeEnVigueur", Genre::Date, views::None},
        {CVoirDateFin, "DateFinAdmission", Genre::Date, views::None},
        {CVoirEtablissement, "NomEtablissement", Genre::Texte, views::None},
        {CVoirAccompagnement, "NomAccompagnement", Genre::Texte, views::None},
        {CVoirNomEnfant1, "NomEnfant1", Genre::Texte, views::None},
        {CVoirNomEnfant2, "NomEnfant2", Genre::Texte, views::None},
        {CVoirNomEnfant3, "NomEnfant3", Genre::Texte, views::None},
        {CVoirDateEnfant1, "DateNaissEnfant1", Genre::Date, views::None},
        {CVoirDateEnfant2, "DateNaissEnfant2", Genre::Date, views::None},
        {CVoirDateEnfant3, "DateNaissEnfant3", Genre::Date, views::None},
        {CVoirDateFinAcc, "DateFinAcc", Genre::Date, views::None},
        {CVoirEtatDossier, "NomEtatDossier", Genre::Texte, views::None},
        {CVoirDateNaissance, "DateNaissance", Genre::Date, views::None},
        {CVoirSexe, "Sexe", Genre::Texte, views::None},
        {CVoirAge, "Age", Genre::Texte, views::None},
        {CVoirNoLaisserPasser, "NoLaisserPasser", Genre::Texte, views::None},
        {CVoirCommentaire, "Commentaires", Genre::Texte, views::None},
        {CVoirModePaiement, "NomModePaiement", Genre::Texte, views::None},
        {CVoirAppareil, "NomAppareil", Genre::Texte, views::None},
        {CVoirDeficience, "NomDefiscience", Genre::Texte, views::None},
        {CVoirVehicule, "NomMoyenTransport", Genre::Texte, views::None},
    };
    // Without a row, the user-file part of FrameDossierUsager empties with the common controls.
    auto videAussi = [mode](const Affichage& a) {
        // Example with no row in Demenagements: pass 0 empties the eight "Nouveau" controls, then
        // pass 1 empties the common ones and, through this test, the eight of the Usagers view. In
        // the Usagers view those eight were already emptied by pass 0. The ModiAdmission and
        // Demenagements controls are emptied only in their own view.
        return a.vue == views::None ||
               (a.vue == views::Usagers && (mode == views::ModiAdmission || mode == views::Demenagements));
    };
    services::ErrorTrap trap(services::LoadResString(str::ErrorShowingUser));
    // Read once, so that both passes fill or both passes empty.
    const bool ligne = rsUsager.hasCurrentRow();
    for (int passe = 0; passe < 2; ++passe) {
        for (const Affichage& a : champs) {
            // The test against None keeps the common controls out of pass 0 whatever the mode is,
            // so no control is handled twice.
            const bool propre = a.vue != views::None && a.vue == mode;
            // Pass 0 handles the controls of the displayed view and pass 1 the common ones. With a
            // row, the controls of the other views are not touched and keep their last content.
            // Their columns are not asked for either, so a view's recordset need not carry the
            // columns of the others.
            const bool aEcrire = ligne ? (passe == 0 ? propre : a.vue == views::None)
                                       : (passe == 0 ? propre : videAussi(a));
            if (!aEcrire) continue;
            // One step per control, so that a failure on one column does not by itself stop the
            // following ones. A return inside the lambda ends this step only; the test of
            // leaving() after it is what ends the method.
            trap.step([&] {
                if (!ligne) {
                    switch (a.genre) {
                    case Genre::Texte: services::EffaceTextBox(*static_cast<QLineEdit*>(a.controle)); break;
                    case Genre::Date: {
                        auto* m = static_cast<controls::MaskEdit*>(a.controle);
                        services::EffaceMaskEdBox(*m);
                        m->deselect();
                        break;
                    }
                    case Genre::Case: services::EffaceCheckBox(*static_cast<QCheckBox*>(a.controle)); break;
                    }
                    return;
                }
                // Looked up only when there is a row: the emptying branch above has already
                // returned and needs no field. The conversion from UTF-8 matters for the accented
                // names.
                const db::Field f = rsUsager.field(QString::fromUtf8(a.colonne));
                switch (a.genre) {
                case Genre::Texte: services::TransfertChampTextBox(*static_cast<QLineEdit*>(a.controle), f); break;
                case Genre::Date: {
                    auto* m = static_cast<controls::MaskEdit*>(a.controle);
                    // The whole content is selected before the transfer and the selection is
                    // dropped after it, so the date is not left highlighted.
                    m->selectAll();
                    services::TransfertDateMaskEdBox(*m, f);
                    m->deselect();
                    break;
                }
                case Genre::Case: services::TransfertChampCheckBox(*static_cast<QCheckBox*>(a.controle), f); break;
                }
            });
            if (trap.leaving()) return;
        }
    }
}

} // namespace users
