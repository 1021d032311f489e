/*
 * Builds the user file window in code: two tabs of fields, the OK and Annuler buttons, and the
 * links from the fields to the methods that react to them. The constructor runs in a fixed order:
 * the tab frames, the fields in them, the tab order, the starting state and last the signals,
 * since each stage uses pointers the earlier ones set. From then on the signals drive the window:
 * changed codes adjust the dependent fields, the number typed is decoded, and the ways to cancel
 * meet in dismiss().
 */
#include "users/FenAddUsager.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/FormControls.h"
#include "platform/controls/MaskEdit.h"
#include "platform/ui/DialogFlags.h"
#include "services/CallOuts.h"
#include "services/ColumnLength.h"
#include "services/ComboEntry.h"
#include "services/DateEntry.h"
#include "services/EditorRegistry.h"
#include "services/TelephonesKey.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace users {

namespace {

using controls::named;

// Shared by the bound combos of both tabs. The window is fixed at its size hint at the end of the
// constructor, so a wider value here can widen the whole window.
constexpr int kComboWidth = 150;

// The label belongs to its parent, which deletes it; callers place it in a layout and keep no
// pointer.
QLabel* etiquette(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

} // namespace

FenAddUsager::FenAddUsager(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FenAddUsager"));
    setWindowTitle(QStringLiteral("Dossier d'usager"));
    setWindowFlags(ui::fixedDialogFlags());
    setModal(true);
    services::previewTelephonesKey(*this);

    tabInformation = named(new QTabWidget(this), "tabInformation");
    // The two frames are created without a parent: addTab below gives them to the tab widget,
    // which then owns and deletes them with their fields.
    FrameAdmission = named(new QFrame, "FrameAdmission");
    FrameAdmission2 = named(new QFrame, "FrameAdmission2");
    tabInformation->addTab(FrameAdmission, QStringLiteral("Informations générales"));
    tabInformation->addTab(FrameAdmission2, QStringLiteral("Détails de l'admission"));
    // Both builders must run before the tab order, the starting state and connectEvents, which
    // dereference or pass on the field pointers assigned there.
    buildIdentityTab();
    buildAdmissionTab();
    // Tab follows the screen: the number after the dates on its row; the admission
    // details row by row, the children's frame before the rows under it.
    controls::tabOrder({UsagersCreerChampTypeAdmission, UsagersCreerChampDateFinAdm, UsagersCreerChampMatricule,
                        UsagersCreerChampEtablissement});
    // Qt's default order is the order of creation, and the second tab creates its combos first and
    // the children's frame after the check boxes. This list puts Tab back in line with the rows on
    // screen, so a field moved or added in buildAdmissionTab needs its place here too.
    controls::tabOrder({UsagersCreerChampAccompagnement, UsagersCreerChampDateFinAcc, UsagersCreerChampSaison,
                        UsagersCreerChampSaisonMois, UsagersCreerChampDefiscience, UsagersCreerChampProblemeElocution,
                        UsagersCreerChampAppareils, UsagersCreerChampProtheseAuditive, UsagersCreerChampMoyenTransport,
                        UsagersCreerChampAutre, UsagersCreerChampModePaiement, UsagersCreerChampLaisserPasser,
                        UsagersCreerChampDateReception, UsagersCreerChampDateDecision, UsagersCreerChampDateEntreeVigueur,
                        UsagersCreerChampNomEnfant1, UsagersCreerChampDateNaissEnfant1, UsagersCreerChampNomEnfant2,
                        UsagersCreerChampDateNaissEnfant2, UsagersCreerChampNomEnfant3, UsagersCreerChampDateNaissEnfant3,
                        UsagersCreerChampDeplacementsNA, UsagersCreerChampCourier, UsagersCreerChampAideChauffeur,
                        UsagersCreerChampComite});

    BUsagerCreerOK = named(new QPushButton(QStringLiteral("OK"), this), "BUsagerCreerOK");
    BUsagerCreerOK->setDefault(true);
    BUsagerCreerAnnuler = named(new QPushButton(QStringLiteral("Annuler"), this), "BUsagerCreerAnnuler");
    // Push buttons in a dialog are auto-default, so Annuler would take over as the default button
    // on receiving the focus. Turned off, OK stays the one that Enter presses.
    BUsagerCreerAnnuler->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BUsagerCreerOK);
    buttons->addWidget(BUsagerCreerAnnuler);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabInformation);
    layout->addLayout(buttons);

    // The designed state of every opening.
    FrameAdmission2->setEnabled(false);
    // Disabled on its own account, not just through the tab around it: when FrameAdmission2 is
    // enabled, Qt leaves a child that was explicitly disabled as it is, so the children's fields
    // need their own setEnabled(true).
    FrameCreerEnfants->setEnabled(false);
    UsagersCreerChoixCommentaire0->setChecked(true);
    // Matches chkSecteur, which starts unchecked. The toggled signal that links the two comes only
    // with a change, so the first state has to be set by hand.
    UsagersCreerChampSecteur->setEnabled(false);
    // Connected after the starting state is set, so that setting it runs none of the handlers.
    connectEvents();
    // Taken last, once the layouts are filled: a field added to a tab enlarges the window without
    // any number to change here.
    setFixedSize(sizeHint());
}

// The widgets built here have Qt parents, which delete them, so no delete is needed for them.
FenAddUsager::~FenAddUsager() = default;

// Creates the fields of the first tab, then lays them out on a six-column grid. Creation and
// placing are separate passes: a new field needs both, and one that is only created would sit
// unplaced at the corner of the frame.
void FenAddUsager::buildIdentityTab()
{
    QWidget* f = FrameAdmission;
    auto* g = new QGridLayout(f);

    // The number, in its small frame at the top right.
    auto* cadreMatricule = new QGroupBox(f);
    auto* gm = new QHBoxLayout(cadreMatricule);
    UsagersCreerChampMatricule = controls::textBox(cadreMatricule, "UsagersCreerChampMatricule", 6);
    // The box's own palette is copied and only its background colour replaced, so the text and
    // selection colours stay those of the style.
    QPalette pm = UsagersCreerChampMatricule->palette();
    pm.setColor(QPalette::Base, QColor(255, 255, 192));
    UsagersCreerChampMatricule->setPalette(pm);
    gm->addWidget(etiquette(QStringLiteral("Matricule"), cadreMatricule));
    gm->addWidget(UsagersCreerChampMatricule);

    // The query, list and column are passed as plain strings, here and for the other combos: the
    // compiler cannot catch a misspelt one.
    UsagersCreerChampTypeAdmission = controls::boundCombo(f, "UsagersCreerChampTypeAdmission", "QueryCodesAdmission", "ListeCodesAdmission", "CodeAdmission", kComboWidth);
    UsagersCreerChampDateFinAdm = controls::datePicker(f, "UsagersCreerChampDateFinAdm", true);
    UsagersCreerChampEtablissement = controls::boundCombo(f, "UsagersCreerChampEtablissement", "QueryEtablissements", "ListeEtablissement", "CodeEtablissement", kComboWidth);
    UsagersCreerChampNom = controls::textBox(f, "UsagersCreerChampNom", 30);
    UsagersCreerChampNom->setToolTip(QStringLiteral("Nom (30)"));
    UsagersCreerChampPrenom = controls::textBox(f, "UsagersCreerChampPrenom", 25);
    // Three groups of four make 12 characters to enter, the length decodeNAM requires; the two
    // blanks between the groups are not part of the number and must be removed before decoding.
    UsagersCreerChampNAM = controls::maskBox(f, "UsagersCreerChampNAM", QStringLiteral(">???? #### ####"), u' ');
    UsagersCreerChampNAM->setToolTip(QStringLiteral("Numéro d'Assurance Maladie"));
    UsagersCreerChampDateNaissance = controls::datePicker(f, "UsagersCreerChampDateNaissance", true);
    // Locked because the age is derived: a change of the birth date calls AfficheAge.
    UsagersCreerChampAge = controls::locked(controls::textBox(f, "UsagersCreerChampAge", 3));
    auto* cadreSexe = new QGroupBox(QStringLiteral("Sexe"), f);
    auto* gs = new QHBoxLayout(cadreSexe);
    optSexeHomme = named(new QRadioButton(QStringLiteral("Homme"), cadreSexe), "optSexeHomme");
    optSexeFemme = named(new QRadioButton(QStringLiteral("Femme"), cadreSexe), "optSexeFemme");
    gs->addWidget(optSexeHomme);
    gs->addWidget(optSexeFemme);
    // The group is kept in sexe_ so that the other methods can reach the choice. Neither option is
    // checked while the window is built, so code that reads it must expect no selection.
    sexe_ = controls::optionGroup(this, {optSexeHomme, optSexeFemme});

    UsagersCreerChampNoRue = controls::textBox(f, "UsagersCreerChampNoRue", 5);
    UsagersCreerChampRue = controls::textBox(f, "UsagersCreerChampRue", 50);
    UsagersCreerChampAppartement = controls::textBox(f, "UsagersCreerChampAppartement");
    UsagersCreerChampNomResidence = controls::textBox(f, "UsagersCreerChampNomResidence", 25);
    // The object name has the accent that the member's name lacks, so a search by object name must
    // use the accented form.
    UsagersCreerChampMunicipalite = controls::boundCombo(f, "UsagersCreerChampMunicipalité", "QueryMunicipalité", "ListeMunicipalité", "CodeMunicipal", kComboWidth);
    UsagersCreerChampCodePostal = controls::maskBox(f, "UsagersCreerChampCodePostal", QStringLiteral(">?#? #?#"), u' ');
    UsagersCreerChampCodePostal->setToolTip(QStringLiteral("Code Postal de l'usager"));
    UsagersCreerChampCasierPostal = controls::textBox(f, "UsagersCreerChampCasierPostal", 4);
    chkSecteur = named(new QCheckBox(QStringLiteral("Secteur"), f), "chkSecteur");
    UsagersCreerChampSecteur = controls::boundCombo(f, "UsagersCreerChampSecteur", "QuerySecteurs", "ListeSecteur", "CodeSecteur", kComboWidth);

    UsagersCreerChampNoTel1 = controls::maskBox(f, "UsagersCreerChampNoTel1", QStringLiteral("(###) ###-####"), u' ');
    UsagersCreerChampPosteTel1 = controls::textBox(f, "UsagersCreerChampPosteTel1");
    UsagersCreerChampRespTel1 = controls::textBox(f, "UsagersCreerChampRespTel1");
    UsagersCreerChampDescrTel1 = controls::textBox(f, "UsagersCreerChampDescrTel1");
    UsagersCreerChampNoTel2 = controls::maskBox(f, "UsagersCreerChampNoTel2", QStringLiteral("(###) ###-####"), u' ');
    UsagersCreerChampPosteTel2 = controls::textBox(f, "UsagersCreerChampPosteTel2");
    UsagersCreerChampRespTel2 = controls::textBox(f, "UsagersCreerChampRespTel2");
    UsagersCreerChampDescrTel2 = controls::textBox(f, "UsagersCreerChampDescrTel2");
    // These are boxes created without a length, so each is tied to its column in Usagers instead.
    // The first element spells out std::pair because the type of the list is deduced from it; the
    // others, in bare braces, convert to that type.
    for (const auto& [box, column] : {std::pair{UsagersCreerChampAppartement, "Appartement"},
                                      {UsagersCreerChampPosteTel1, "PosteTel1"}, {UsagersCreerChampRespTel1, "ResponsableTel1"},
                                      {UsagersCreerChampDescrTel1, "DescriptionTel1"}, {UsagersCreerChampPosteTel2, "PosteTel2"},
                                      {UsagersCreerChampRespTel2, "ResponsableTel2"}, {UsagersCreerChampDescrTel2, "DescriptionTel2"}})
        services::holdToColumn(*box, QStringLiteral("Usagers"), QString::fromUtf8(column));

    UsagersCreerChampCommentaire = controls::textBox(f, "UsagersCreerChampCommentaire");
    UsagersCreerChoixCommentaire0 = named(new QRadioButton(QStringLiteral("Sans Affichage"), f), "UsagersCreerChoixCommentaire0");
    UsagersCreerChoixCommentaire1 = named(new QRadioButton(QStringLiteral("Aff. Réservation"), f), "UsagersCreerChoixCommentaire1");
    UsagersCreerChoixCommentaire2 = named(new QRadioButton(QStringLiteral("Aff. Horaire"), f), "UsagersCreerChoixCommentaire2");
    // The tab's frame also holds the sex options: the comment's three are a group of their own.
    controls::optionGroup(this, {UsagersCreerChoixCommentaire0, UsagersCreerChoixCommentaire1, UsagersCreerChoixCommentaire2});

    auto* cadreMAJ = new QGroupBox(QStringLiteral("Dernière mise à jour"), f);
    auto* gj = new QHBoxLayout(cadreMAJ);
    UsagersCreerChampDateMAJ = controls::maskBox(cadreMAJ, "UsagersCreerChampDateMAJ", QStringLiteral("##-##-####"), u' ');
    controls::locked(UsagersCreerChampDateMAJ);
    UsagersCreerChampOperateurMAJ = controls::locked(controls::textBox(cadreMAJ, "UsagersCreerChampOperateurMAJ", 5));
    gj->addWidget(etiquette(QStringLiteral("Date"), cadreMAJ));
    gj->addWidget(UsagersCreerChampDateMAJ);
    gj->addWidget(etiquette(QStringLiteral("Opérateur"), cadreMAJ));
    gj->addWidget(UsagersCreerChampOperateurMAJ);

    // The row counter moves on after each finished row, so a row can be inserted without
    // renumbering those below. Columns go in pairs, label then field: 0-1, 2-3 and 4-5.
    int r = 0;
    g->addWidget(etiquette(QStringLiteral("Type d'admission"), f), r, 0);
    g->addWidget(UsagersCreerChampTypeAdmission, r, 1);
    g->addWidget(etiquette(QStringLiteral("Date fin admission"), f), r, 2);
    g->addWidget(UsagersCreerChampDateFinAdm, r, 3);
    // The number's frame holds its own label, so it takes a whole pair of columns, 4 and 5.
    g->addWidget(cadreMatricule, r, 4, 1, 2);
    ++r;
    g->addWidget(etiquette(QStringLiteral("Établissement"), f), r, 0);
    g->addWidget(UsagersCreerChampEtablissement, r, 1);
    ++r;
    g->addWidget(etiquette(QStringLiteral("Nom"), f), r, 0);
    g->addWidget(UsagersCreerChampNom, r, 1);
    g->addWidget(etiquette(QStringLiteral("Prénom"), f), r, 2);
    g->addWidget(UsagersCreerChampPrenom, r, 3);
    ++r;
    g->addWidget(etiquette(QStringLiteral("NAM"), f), r, 0);
    g->addWidget(UsagersCreerChampNAM, r, 1);
    g->addWidget(etiquette(QStringLiteral("Date de naissance"), f), r, 2);
    g->addWidget(UsagersCreerChampDateNaissance, r, 3);
    g->addWidget(etiquette(QStringLiteral("Âge"), f), r, 4);
    g->addWidget(UsagersCreerChampAge, r, 5);
    ++r;
    g->addWidget(cadreSexe, r, 1);
    ++r;
    // The parts of the address share one layout across columns 1 to 5, so their widths do not
    // depend on the grid's columns. The street alone has a stretch factor and takes the width left
    // over.
    auto* adresse = new QHBoxLayout;
    adresse->addWidget(etiquette(QStringLiteral("No"), f));
    adresse->addWidget(UsagersCreerChampNoRue);
    adresse->addWidget(etiquette(QStringLiteral("Rue"), f));
    adresse->addWidget(UsagersCreerChampRue, 1);
    adresse->addWidget(etiquette(QStringLiteral("App."), f));
    adresse->addWidget(UsagersCreerChampAppartement);
    g->addWidget(etiquette(QStringLiteral("Adresse"), f), r, 0);
    g->addLayout(adresse, r, 1, 1, 5);
    ++r;
    g->addWidget(etiquette(QStringLiteral("Nom de la Résidence"), f), r, 0);
    g->addWidget(UsagersCreerChampNomResidence, r, 1);
    g->addWidget(etiquette(QStringLiteral("Municipalité"), f), r, 2);
    g->addWidget(UsagersCreerChampMunicipalite, r, 3);
    ++r;
    g->addWidget(etiquette(QStringLiteral("Code Postal"), f), r, 0);
    g->addWidget(UsagersCreerChampCodePostal, r, 1);
    g->addWidget(etiquette(QStringLiteral("Casier Postal"), f), r, 2);
    g->addWidget(UsagersCreerChampCasierPostal, r, 3);
    // The check box stands where the other fields have a label, because it also opens and closes
    // the combo beside it.
    g->addWidget(chkSecteur, r, 4);
    g->addWidget(UsagersCreerChampSecteur, r, 5);
    ++r;
    // Lays out one telephone row and moves the counter on. It captures r by reference, so the
    // order of the calls is the order of the rows, and whatever follows them continues on the next
    // free row.
    const auto telephone = [&](const QString& label, QWidget* no, QWidget* poste, QWidget* resp, QWidget* descr) {
        auto* h = new QHBoxLayout;
        h->addWidget(no);
        h->addWidget(etiquette(QStringLiteral(" ,"), f));
        h->addWidget(poste);
        h->addWidget(etiquette(QStringLiteral("Resp."), f));
        h->addWidget(resp);
        h->addWidget(etiquette(QStringLiteral("Descr."), f));
        h->addWidget(descr);
        g->addWidget(etiquette(label, f), r, 0);
        g->addLayout(h, r, 1, 1, 5);
        ++r;
    };
    telephone(QStringLiteral("Tél. Résidence"), UsagersCreerChampNoTel1, UsagersCreerChampPosteTel1, UsagersCreerChampRespTel1,
              UsagersCreerChampDescrTel1);
    telephone(QStringLiteral("Tél. Bureau"), UsagersCreerChampNoTel2, UsagersCreerChampPosteTel2, UsagersCreerChampRespTel2,
              UsagersCreerChampDescrTel2);
    g->addWidget(etiquette(QStringLiteral("Commentaires"), f), r, 0);
    g->addWidget(UsagersCreerChampCommentaire, r, 1, 1, 5);
    ++r;
    auto* choix = new QHBoxLayout;
    choix->addWidget(UsagersCreerChoixCommentaire0);
    choix->addWidget(UsagersCreerChoixCommentaire1);
    choix->addWidget(UsagersCreerChoixCommentaire2);
    choix->addStretch(1);
    // Spans columns 1 to 3 only, leaving 4 and 5 of the same row to the last-update frame.
    g->addLayout(choix, r, 1, 1, 3);
    g->addWidget(cadreMAJ, r, 4, 1, 2);
}

// Creates and places the fields of the second tab, on a grid of four columns. The rows here and
// the second tab order list in the constructor describe the same sequence and must change
// together.
void FenAddUsager::buildAdmissionTab()
{
    QWidget* f = FrameAdmission2;
    auto* g = new QGridLayout(f);
    UsagersCreerChampAccompagnement = controls::boundCombo(f, "UsagersCreerChampAccompagnement", "QueryAccompagnements", "ListeAccompagnements", "CodesAccompagnements", kComboWidth);
    UsagersCreerChampDateFinAcc = controls::datePicker(f, "UsagersCreerChampDateFinAcc", true);
    UsagersCreerChampSaison = controls::boundCombo(f, "UsagersCreerChampSaison", "QuerySaisons", "ListeSaisons", "Code", kComboWidth);
    // This mask is given '*' where the window's other masks are given a blank, so code handling
    // its text cannot assume blanks. VerifieSaisonMois runs at each change.
    UsagersCreerChampSaisonMois = controls::maskBox(f, "UsagersCreerChampSaisonMois", QStringLiteral(">????????????"), u'*');
    UsagersCreerChampDefiscience = controls::boundCombo(f, "UsagersCreerChampDefiscience", "QueryDeficiences", "ListeDefisciences", "CodesDefisciences", kComboWidth);
    UsagersCreerChampAppareils = controls::boundCombo(f, "UsagersCreerChampAppareils", "QueryAppareils", "ListeAppareils", "CodesAppareils", kComboWidth);
    UsagersCreerChampMoyenTransport = controls::boundCombo(f, "UsagersCreerChampMoyenTransport", "QueryMoyenTransport", "ListeMoyenTransport", "CodesMoyenTransport", kComboWidth);
    UsagersCreerChampModePaiement = controls::boundCombo(f, "UsagersCreerChampModePaiement", "QueryModesPaiement", "ListeModesPaiement", "CodeModePaiement", kComboWidth);
    UsagersCreerChampAutre = controls::textBox(f, "UsagersCreerChampAutre", 25);
    UsagersCreerChampProblemeElocution = controls::textBox(f, "UsagersCreerChampProblemeElocution", 25);
    UsagersCreerChampProtheseAuditive = controls::textBox(f, "UsagersCreerChampProtheseAuditive", 25);
    UsagersCreerChampDateReception = controls::datePicker(f, "UsagersCreerChampDateReception", false);
    UsagersCreerChampDateDecision = controls::datePicker(f, "UsagersCreerChampDateDecision", false);
    UsagersCreerChampDateEntreeVigueur = controls::datePicker(f, "UsagersCreerChampDateEntreeVigueur", false);
    UsagersCreerChampLaisserPasser = controls::textBox(f, "UsagersCreerChampLaisserPasser", 10);
    UsagersCreerChampDeplacementsNA = controls::textBox(f, "UsagersCreerChampDeplacementsNA", 255);
    UsagersCreerChampCourier = named(new QCheckBox(QStringLiteral("Courrier?"), f), "UsagersCreerChampCourier");
    UsagersCreerChampAideChauffeur = named(new QCheckBox(QStringLiteral("Aide du chauffeur?"), f), "UsagersCreerChampAideChauffeur");
    UsagersCreerChampComite = named(new QCheckBox(QStringLiteral("Comité désigné?"), f), "UsagersCreerChampComite");

    // The names and birth dates have this frame as parent, so a single setEnabled on it opens or
    // closes all six fields.
    FrameCreerEnfants = named(new QGroupBox(QStringLiteral("Enfants"), f), "FrameCreerEnfants");
    auto* ge = new QGridLayout(FrameCreerEnfants);
    UsagersCreerChampNomEnfant1 = controls::textBox(FrameCreerEnfants, "UsagersCreerChampNomEnfant1", 30);
    UsagersCreerChampNomEnfant2 = controls::textBox(FrameCreerEnfants, "UsagersCreerChampNomEnfant2", 30);
    UsagersCreerChampNomEnfant3 = controls::textBox(FrameCreerEnfants, "UsagersCreerChampNomEnfant3", 30);
    UsagersCreerChampDateNaissEnfant1 = controls::datePicker(FrameCreerEnfants, "UsagersCreerChampDateNaissEnfant1", false);
    UsagersCreerChampDateNaissEnfant2 = controls::datePicker(FrameCreerEnfants, "UsagersCreerChampDateNaissEnfant2", true);
    UsagersCreerChampDateNaissEnfant3 = controls::datePicker(FrameCreerEnfants, "UsagersCreerChampDateNaissEnfant3", true);
    // Row 0 holds the headings, so the fields of child 1 are on row 1, and so on to row 3.
    ge->addWidget(etiquette(QStringLiteral("Noms"), FrameCreerEnfants), 0, 0);
    ge->addWidget(etiquette(QStringLiteral("Date de naiss."), FrameCreerEnfants), 0, 1);
    ge->addWidget(UsagersCreerChampNomEnfant1, 1, 0);
    ge->addWidget(UsagersCreerChampDateNaissEnfant1, 1, 1);
    ge->addWidget(UsagersCreerChampNomEnfant2, 2, 0);
    ge->addWidget(UsagersCreerChampDateNaissEnfant2, 2, 1);
    ge->addWidget(UsagersCreerChampNomEnfant3, 3, 0);
    ge->addWidget(UsagersCreerChampDateNaissEnfant3, 3, 1);

    int r = 0;
    // Places one or two labelled fields and moves to the next row. Without a second widget,
    // columns 2 and 3 stay empty and the second label is not created.
    const auto ligne = [&](const QString& a, QWidget* wa, const QString& b = {}, QWidget* wb = nullptr) {
        g->addWidget(etiquette(a, f), r, 0);
        g->addWidget(wa, r, 1);
        if (wb) {
            g->addWidget(etiquette(b, f), r, 2);
            g->addWidget(wb, r, 3);
        }
        ++r;
    };
    ligne(QStringLiteral("Accompagnement"), UsagersCreerChampAccompagnement, QStringLiteral("Date de fin d'accompagnement"), UsagersCreerChampDateFinAcc);
    ligne(QStringLiteral("Saison"), UsagersCreerChampSaison, QStringLiteral("Mois"), UsagersCreerChampSaisonMois);
    ligne(QStringLiteral("Déficience"), UsagersCreerChampDefiscience, QStringLiteral("Problème d'élocution"), UsagersCreerChampProblemeElocution);
    ligne(QStringLiteral("Appareils"), UsagersCreerChampAppareils, QStringLiteral("Prothèse auditive"), UsagersCreerChampProtheseAuditive);
    ligne(QStringLiteral("Moyen de transport"), UsagersCreerChampMoyenTransport, QStringLiteral("Autre"), UsagersCreerChampAutre);
    ligne(QStringLiteral("Mode de paiement"), UsagersCreerChampModePaiement, QStringLiteral("Laisser-passer"), UsagersCreerChampLaisserPasser);
    ligne(QStringLiteral("Date de réception"), UsagersCreerChampDateReception, QStringLiteral("Date de la décision"), UsagersCreerChampDateDecision);
    ligne(QStringLiteral("Date d'entrée en vigueur"), UsagersCreerChampDateEntreeVigueur);
    g->addWidget(FrameCreerEnfants, r, 0, 1, 4);
    // The children's frame is placed without the helper, so the counter has to be moved on by
    // hand; otherwise the next row would land on top of the frame.
    ++r;
    ligne(QStringLiteral("Déplacements non-autorisés"), UsagersCreerChampDeplacementsNA);
    auto* cases = new QHBoxLayout;
    cases->addWidget(UsagersCreerChampCourier);
    cases->addWidget(UsagersCreerChampAideChauffeur);
    cases->addWidget(UsagersCreerChampComite);
    cases->addStretch(1);
    g->addLayout(cases, r, 0, 1, 4);
}

// Each connection names the window as its context object, so Qt drops it when the window is
// destroyed and no lambda runs on a dead one.
void FenAddUsager::connectEvents()
{
    connect(BUsagerCreerOK, &QPushButton::clicked, this, [this] { BUsagerCreerOK_Click(); });
    connect(BUsagerCreerAnnuler, &QPushButton::clicked, this, [this] { dismiss(); });
    // The signal also comes when code changes the check box, so loading a file that has a sector
    // opens the combo without a further call, provided the state really changes.
    connect(chkSecteur, &QCheckBox::toggled, this, [this](bool on) { UsagersCreerChampSecteur->setEnabled(on); });

    // The code combos: their editor for F2 and "?", Esc closing the window.
    const auto annule = [this] { dismiss(); };
    using services::EditorTable;
    // Lists the ten bound combos of both tabs; one left out would have neither the editor keys nor
    // Esc. The names are held by pointer so that a null one can mean that the combo has no editor.
    const struct {
        controls::DataCombo* combo;
        const QString* editeur;   // none: F2 does nothing and "?" is a character
    } combos[] = {
        {UsagersCreerChampTypeAdmission, nullptr},
        {UsagersCreerChampEtablissement, &EditorTable::Etablissements},
        {UsagersCreerChampMunicipalite, &EditorTable::Municipalites},
        {UsagersCreerChampSecteur, &EditorTable::Secteurs},
        {UsagersCreerChampAccompagnement, nullptr},
        {UsagersCreerChampSaison, nullptr},
        {UsagersCreerChampDefiscience, &EditorTable::Deficiences},
        {UsagersCreerChampAppareils, &EditorTable::Appareils},
        {UsagersCreerChampModePaiement, &EditorTable::ModesPaiement},
        {UsagersCreerChampMoyenTransport, &EditorTable::MoyensTransport},
    };
    // A combo without a table name gets an empty EditorWindow, and the null pointer is never
    // dereferenced. The cancel function goes to both kinds.
    for (const auto& c : combos)
        services::wireComboEntry(*c.combo, c.editeur ? services::comboEditorOf(*c.editeur) : services::EditorWindow{}, -1,
                                 annule);
    // Covers the nine date pickers of the two tabs; a new picker must be added here to get the
    // same date entry.
    for (controls::DatePicker* d : {UsagersCreerChampDateNaissance, UsagersCreerChampDateFinAdm, UsagersCreerChampDateFinAcc,
                                    UsagersCreerChampDateDecision, UsagersCreerChampDateReception,
                                    UsagersCreerChampDateEntreeVigueur, UsagersCreerChampDateNaissEnfant1,
                                    UsagersCreerChampDateNaissEnfant2, UsagersCreerChampDateNaissEnfant3})
        services::wireDateEntry(*d);

    // This handler and the four after it run as the value changes, not when the field is left, so
    // they can meet a code or a date that is still being entered.
    connect(UsagersCreerChampTypeAdmission, &controls::CodeComboBox::change, this, [this] { AjusteTypeAdmission(); });
    connect(UsagersCreerChampAccompagnement, &controls::CodeComboBox::change, this, [this] { AjusteAccompagnement(); });
    connect(UsagersCreerChampSaison, &controls::CodeComboBox::change, this, [this] { AjusteSaison(); });
    connect(UsagersCreerChampSaisonMois, &controls::MaskEdit::change, this, [this] { VerifieSaisonMois(); });
    connect(UsagersCreerChampDateNaissance, &controls::PartPicker::change, this, [this] { AfficheAge(); });
    // Waits for Enter or the loss of focus, unlike the change signals above: during typing the
    // number is shorter than 12 characters, and decodeNAM would only find it incomplete.
    connect(UsagersCreerChampNAM, &QLineEdit::editingFinished, this, [this] { DecodeNAMSaisi(); });
}

// QDialog calls reject() for Esc and for the close button of the title bar, so this override sends
// both down the same path as Annuler. dismiss() must not call this reject() in turn, or the two
// would recurse without end.
void FenAddUsager::reject() { dismiss(); }

} // namespace users
