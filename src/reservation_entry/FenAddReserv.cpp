// FenAddReserv: construction of the window in its design state.
#include "reservation_entry/FenAddReserv.h"

#include "platform/controls/AmountBox.h"
#include "platform/controls/Caption.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/FormControls.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/TimePicker.h"
#include "platform/controls/UpDown.h"
#include "platform/grid/DataGrid.h"
#include "services/ColumnLength.h"
#include "services/FocusCaptions.h"
#include "services/TelephonesKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace reservation_entry {

namespace {

using controls::named;

constexpr int kComboWidth = 150;

// Gives a control that belongs to an array its object name, index included: element("OCreer2Jour",
// 3) is "OCreer2Jour(3)". The number must match the control's place in the array, or a search by
// name would reach another one.
QString element(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QString::fromUtf8(name)).arg(i); }

} // namespace

// Builds the two pages first, then disables the steps, then wires them. The order matters because
// the builders assign the control members that the later lines use; a line moved above its builder
// would work on a pointer not yet set.
FenAddReserv::FenAddReserv()
{
    setObjectName(QStringLiteral("FenAddReserv"));
    setWindowTitle(QStringLiteral("Réservations"));
    // Fixed single border, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    FrameCreerReg = named(new QFrame(this), QStringLiteral("FrameCreerReg"));
    FrameCreerReg->setFrameShape(QFrame::NoFrame);
    outer->addWidget(FrameCreerReg);
    auto* inner = new QVBoxLayout(FrameCreerReg);
    inner->setContentsMargins(0, 0, 0, 0);
    // Two pages: index 0 is step 1 alone, index 1 holds steps 2 and 3 together, one above the
    // other. Code that changes page has to keep to this order of addWidget calls.
    pages_ = new QStackedWidget(FrameCreerReg);
    inner->addWidget(pages_);

    FrameCreer1 = named(new QGroupBox(QStringLiteral("Étape 1: Sélectionnez l'usager")), QStringLiteral("FrameCreer1"));
    buildStep1(FrameCreer1);
    pages_->addWidget(FrameCreer1);

    auto* steps23 = new QWidget;
    auto* v = new QVBoxLayout(steps23);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(buildStep2());
    // The stretch of 1 gives step 3 the spare height, while step 2 keeps the height it asks for.
    v->addWidget(buildStep3(), 1);
    pages_->addWidget(steps23);

    // Each step starts disabled, step 1 included, so the window accepts no entry until some other
    // code enables a frame. Disabling a frame disables the controls inside it, which is why no
    // control is handled singly.
    FrameCreer1->setEnabled(false);
    FrameCreer2Reg->setEnabled(false);
    FrameCreer2Occ->setEnabled(false);
    FrameCreer2Modi->setEnabled(false);
    frmEtape3->setEnabled(false);

    captions_ = new services::FocusCaptions(*this);
    wireStep1();
    wireStep2();
    wireStep3();
    // Step 1 is the first page, so its OK button starts as the default one. The buttons of both
    // pages must exist by now, because setRoles goes through the five of them without testing for
    // null.
    setRoles(BCreer1OK, BCreer1Annuler);
    resize(940, 640);
    // The window sees every key before its controls.
    qApp->installEventFilter(this);
    services::previewTelephonesKey(*this);
}

// Pairs with the filter installed in the constructor. The window leaves the application's filters
// before its members and child controls are torn down, so no event raised during that teardown
// passes through it.
FenAddReserv::~FenAddReserv()
{
    qApp->removeEventFilter(this);
}

// Fills the page given by the caller. The grid of users spans the three columns of row 0; below
// it, over rows 1 and 2, come the search boxes in column 0, the visitor and stop frames in column
// 1 and the buttons in column 2.
void FenAddReserv::buildStep1(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    GrilleCreer = named(new grid::DataGrid(page), QStringLiteral("GrilleCreer"));
    GrilleCreer->setMinimumHeight(300);
    // The user file's fields, each captioned with its name, the search fields first.
    for (const char* f : {"Matricule", "Nom", "Prenom", "Etablissement", "NAM", "DateNaissance", "Sexe", "NoRue", "Rue",
                          "Appartement", "NomResidence", "Municipalite", "CodePostal", "CasierPostal", "Courrier",
                          "NoLaisserPasser", "ModePaiement", "Commentaires", "ChoixComm", "VoyageBlanc", "Annulations",
                          "TotalTransport", "DateDernierTransport", "TypeAdmission", "Accompagnement", "NoTel1"})
        GrilleCreer->addColumn(QString::fromUtf8(f), QString::fromUtf8(f));
    grid->addWidget(GrilleCreer, 0, 0, 1, 3);

    // The search boxes, under the option "Usager" as their frame's title.
    optUsager = named(new QRadioButton(QStringLiteral("Usager")), QStringLiteral("optUsager"));
    // The search for a user is the starting choice; the visitor and stop options stay unticked
    // until one is chosen.
    optUsager->setChecked(true);
    auto* usager = new QGroupBox;
    // This layout belongs to the usager frame, so the controls created below without a parent
    // become that frame's children, and are deleted with it, once they are added.
    auto* ug = new QGridLayout(usager);
    // Each box is created before its caption, because controls::caption takes the control that it
    // names.
    CCreer1Matricule = named(new QLineEdit, QStringLiteral("CCreer1Matricule"));
    CCreer1Matricule->setAlignment(Qt::AlignRight);
    CCreer1Nom = named(new QLineEdit, QStringLiteral("CCreer1Nom"));
    CCreer1Prenom = named(new QLineEdit, QStringLiteral("CCreer1Prenom"));
    ug->addWidget(optUsager, 0, 0, 1, 2);
    ug->addWidget(controls::caption(QStringLiteral("&Matricule"), CCreer1Matricule), 1, 0);
    ug->addWidget(CCreer1Matricule, 1, 1);
    ug->addWidget(controls::caption(QStringLiteral("&Nom"), CCreer1Nom), 2, 0);
    ug->addWidget(CCreer1Nom, 2, 1);
    ug->addWidget(controls::caption(QStringLiteral("&Prénom"), CCreer1Prenom), 3, 0);
    ug->addWidget(CCreer1Prenom, 3, 1);
    grid->addWidget(usager, 1, 0, 2, 1);

    // A visitor or a stop: its option as the frame's title, and its name.
    auto pseudoUser = [&](const QString& frameName, QRadioButton* option, QLineEdit* name, int row) {
        QGroupBox* frame = named(new QGroupBox(QString()), frameName);
        auto* l = new QGridLayout(frame);
        l->addWidget(option, 0, 0, 1, 2);
        l->addWidget(controls::caption(QStringLiteral("Nom"), name), 1, 0);
        l->addWidget(name, 1, 1);
        // The row is the only thing that differs in placement: 1 for the visitor and 2 for the
        // stop, both in column 1, beside the user frame that spans the two rows.
        grid->addWidget(frame, row, 1);
        return frame;
    };
    // The three options end up in three different frames, and Qt makes radio buttons exclusive by
    // themselves only among children of one parent. Hence the explicit group further down; without
    // it several could be ticked at once.
    optVisiteur = named(new QRadioButton(QStringLiteral("Visiteur")), QStringLiteral("optVisiteur"));
    CCreer1NomVisiteur = named(new QLineEdit, QStringLiteral("CCreer1NomVisiteur"));
    FrameVisiteur = pseudoUser(QStringLiteral("FrameVisiteur"), optVisiteur, CCreer1NomVisiteur, 1);
    optArret = named(new QRadioButton(QStringLiteral("Arrêt")), QStringLiteral("optArret"));
    txtNomArret = named(new QLineEdit, QStringLiteral("txtNomArret"));
    // A visitor's or a stop's name is saved as the legs' NomVisiteur.
    for (QLineEdit* nom : {CCreer1NomVisiteur, txtNomArret})
        services::holdToColumn(*nom, QStringLiteral("ReservationsUsagersOccasionnels"), QStringLiteral("NomVisiteur"));
    frmArret = pseudoUser(QStringLiteral("frmArret"), optArret, txtNomArret, 2);

    // One group: choosing one clears the others.
    controls::optionGroup(page, {optUsager, optVisiteur, optArret});

    BCreer1OK = named(new QPushButton(QStringLiteral("OK")), QStringLiteral("BCreer1OK"));
    BCreer1Annuler = named(new QPushButton(QStringLiteral("Annuler")), QStringLiteral("BCreer1Annuler"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BCreer1OK);
    buttons->addWidget(BCreer1Annuler);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 2, 2, 1);
    // Extra height goes to the grid of users; the rows of search boxes and buttons do not grow
    // with it.
    grid->setRowStretch(0, 1);
}

// Returns the band without a parent: the caller's layout takes it over. The band has a stack on
// the left with one frame for each kind of entry, and on the right the traveller's name and
// number, which stay in view whichever frame is shown.
QWidget* FenAddReserv::buildStep2()
{
    auto* band = new QWidget;
    auto* h = new QHBoxLayout(band);
    h->setContentsMargins(0, 0, 0, 0);
    // The frames go in as 0 for a regular reservation, 1 for occasional dates and 2 for a change
    // of a regular reservation. That order is the stack's index, so a new frame belongs at the end
    // unless the code that picks an index changes too.
    step2_ = new QStackedWidget;
    h->addWidget(step2_, 1);

    // Who travels, over the right end of the band.
    auto* who = new QGridLayout;
    CCreer2Nom = named(new QLineEdit, QStringLiteral("CCreer2Nom"));
    CCreer2Matricule = named(new QLineEdit, QStringLiteral("CCreer2Matricule"));
    for (QLineEdit* e : {CCreer2Nom, CCreer2Matricule}) {
        // These two boxes show the traveller and take no typing. Without a focus policy they are
        // also passed over by the Tab key and by mouse clicks.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setMinimumWidth(170);
    }
    who->addWidget(new QLabel(QStringLiteral("Nom")), 0, 0);
    who->addWidget(CCreer2Nom, 0, 1);
    who->addWidget(new QLabel(QStringLiteral("Matricule")), 1, 0);
    who->addWidget(CCreer2Matricule, 1, 1);
    who->setRowStretch(2, 1);
    h->addLayout(who);

    // Lays one row of start date, end date and interval in six columns of the given grid and
    // stores the controls at index i of their arrays. It runs once with 0 for the regular frame
    // and once with 1 for the change frame; using an index twice would overwrite the first set of
    // pointers.
    auto dateDebutFin = [&](int i, QGridLayout* g, int row) {
        CCreer2DateDebut[size_t(i)] = named(new controls::DatePicker(nullptr, false), element("CCreer2DateDebut", i));
        CCreer2DateFin[size_t(i)] = named(new controls::DatePicker(nullptr, true), element("CCreer2DateFin", i));
        lblDateDebut[size_t(i)] = named(controls::caption(QStringLiteral("Date dé&but"), CCreer2DateDebut[size_t(i)]), element("lblDateDebut", i));
        lblDateFin[size_t(i)] = named(controls::caption(QStringLiteral("Date &fin"), CCreer2DateFin[size_t(i)]), element("lblDateFin", i));
        txtIntervalle[size_t(i)] = named(new controls::TextBox, element("txtIntervalle", i));
        // The text and the arrows both start at 1 and must agree. The box is read-only, so the
        // operator changes the interval with the arrows, within 1 to 4; a length of one character
        // is enough for that range.
        txtIntervalle[size_t(i)]->setText(QStringLiteral("1"));
        txtIntervalle[size_t(i)]->setMaxLength(1);
        txtIntervalle[size_t(i)]->setReadOnly(true);
        txtIntervalle[size_t(i)]->setMaximumWidth(28);
        UpdIntervalle[size_t(i)] = named(new controls::UpDown, element("UpdIntervalle", i));
        UpdIntervalle[size_t(i)]->setBuddy(txtIntervalle[size_t(i)]);
        UpdIntervalle[size_t(i)]->setRange(1, 4);
        UpdIntervalle[size_t(i)]->setValue(1);
        lblIntervalle[size_t(i)] = named(controls::caption(QStringLiteral("&Intervalle"), txtIntervalle[size_t(i)]), element("lblIntervalle", i));
        for (auto* p : {CCreer2DateDebut[size_t(i)], CCreer2DateFin[size_t(i)]})
            p->setDisplayFormat(QString::fromLatin1(controls::DatePicker::kDayMonthYear));
        g->addWidget(lblDateDebut[size_t(i)], row, 0);
        g->addWidget(CCreer2DateDebut[size_t(i)], row, 1);
        g->addWidget(lblDateFin[size_t(i)], row, 2);
        g->addWidget(CCreer2DateFin[size_t(i)], row, 3);
        // The box and its arrows share one cell, column 5, and the stretch after them keeps them
        // side by side at its left.
        auto* iv = new QHBoxLayout;
        iv->addWidget(txtIntervalle[size_t(i)]);
        iv->addWidget(UpdIntervalle[size_t(i)]);
        iv->addStretch();
        g->addWidget(lblIntervalle[size_t(i)], row, 4);
        g->addLayout(iv, row, 5);
    };

    // Regular reservation: weekdays, dates, interval.
    FrameCreer2Reg = named(new QGroupBox(QStringLiteral("Étape 2: Choix des jours de la semaine")), QStringLiteral("FrameCreer2Reg"));
    {
        auto* g = new QGridLayout(FrameCreer2Reg);
        // The upper row is laid on the same six columns as the date row below it: the caption
        // takes column 0, the combo 1 and 2, the weekday boxes 3 to 5.
        CCreer2ChoixJour = controls::dataCombo(nullptr, QStringLiteral("CCreer2ChoixJour"), kComboWidth);
        lblChoixJour = named(controls::caption(QStringLiteral("&Jours"), CCreer2ChoixJour), QStringLiteral("lblChoixJour"));
        g->addWidget(lblChoixJour, 0, 0);
        g->addWidget(CCreer2ChoixJour, 0, 1, 1, 2);
        auto* days = new QGridLayout;
        // Sunday comes first, so index 0 is "Dim" and index 6 is "Sam". The same index serves the
        // label, the array and the object name; a change of order here would change the meaning of
        // each box.
        const char* names[] = {"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"};
        for (int i = 0; i < 7; ++i) {
            days->addWidget(new QLabel(QString::fromUtf8(names[i])), 0, i, Qt::AlignHCenter);
            OCreer2Jour[size_t(i)] = named(new QCheckBox, element("OCreer2Jour", i));
            days->addWidget(OCreer2Jour[size_t(i)], 1, i, Qt::AlignHCenter);
        }
        g->addLayout(days, 0, 3, 1, 3);
        // Index 0 of the date and interval arrays belongs to the regular frame.
        dateDebutFin(0, g, 1);
    }
    step2_->addWidget(FrameCreer2Reg);

    // Occasional reservation or trip made: eight dates, two rows of four.
    FrameCreer2Occ = named(new QGroupBox(QStringLiteral("Étape 2: Entrée des journées")), QStringLiteral("FrameCreer2Occ"));
    {
        auto* g = new QGridLayout(FrameCreer2Occ);
        for (int i = 0; i < 8; ++i) {
            auto* p = named(new controls::DatePicker(nullptr, i > 0), element("CCreer2DateReservation", i));
            p->setDisplayFormat(QString::fromLatin1(controls::DatePicker::kDayMonthYear));
            CCreer2DateReservation[size_t(i)] = p;
            // Column 0 is kept for the caption, hence the 1 added to the column. Box 3 goes to row
            // 0, column 4; box 4 starts the next line at row 1, column 1; box 7 ends it at row 1,
            // column 4.
            g->addWidget(p, i / 4, 1 + i % 4);
        }
        // The caption stands for the whole set of dates but is tied to the first box.
        lblDatesReservation = named(controls::caption(QStringLiteral("&Dates:"), CCreer2DateReservation[0]), QStringLiteral("lblDatesReservation"));
        g->addWidget(lblDatesReservation, 0, 0);
    }
    step2_->addWidget(FrameCreer2Occ);

    // A change of a regular reservation.
    FrameCreer2Modi = named(new QGroupBox(QStringLiteral("Modification sur un usager régulier")), QStringLiteral("FrameCreer2Modi"));
    {
        auto* g = new QGridLayout(FrameCreer2Modi);
        // The place in this list is the index in OCreer2Duree: 0 for "Ponctuelle", 1 for
        // "Permanente", 2 for "Immédiate". The order must stay as it is for code that tells the
        // kinds apart by index.
        const char* kinds[] = {"&Ponctuelle", "Pe&rmanente", "&Immédiate"};
        auto* k = new QHBoxLayout;
        for (int i = 0; i < 3; ++i) {
            OCreer2Duree[size_t(i)] = named(new QRadioButton(QString::fromUtf8(kinds[i])), element("OCreer2Duree", i));
            k->addWidget(OCreer2Duree[size_t(i)]);
        }
        // The three buttons become children of one frame, so Qt keeps them exclusive without a
        // group. Ticking the first here means that one kind is chosen from the start.
        OCreer2Duree[0]->setChecked(true);
        CCreer2DateModi = named(new controls::DatePicker(nullptr, false), QStringLiteral("CCreer2DateModi"));
        CCreer2DateModi->setDisplayFormat(QString::fromLatin1(controls::DatePicker::kDayMonthYear));
        lblDateModi = named(new QLabel(QStringLiteral("un")), QStringLiteral("lblDateModi"));
        CCreer2Jour = named(new QLineEdit, QStringLiteral("CCreer2Jour"));
        // The day is shown, not typed: the box is read-only and takes no focus. The line reads as
        // the date, "un", then the day.
        CCreer2Jour->setReadOnly(true);
        CCreer2Jour->setFocusPolicy(Qt::NoFocus);
        k->addWidget(CCreer2DateModi);
        k->addWidget(lblDateModi);
        k->addWidget(CCreer2Jour);
        k->addStretch();
        g->addLayout(k, 0, 0, 1, 6);
        // Index 1, as 0 is taken by the regular frame. The line of kinds above spans the same six
        // columns that this row fills.
        dateDebutFin(1, g, 1);
    }
    step2_->addWidget(FrameCreer2Modi);
    return band;
}

// Makes one set of leg controls under a tab bar. A QTabBar has no pages of its own, so changing
// tab does not change the controls: they have to be filled again with the data of the leg chosen.
// The method assigns frmEtape3 and returns it for the caller's layout to own.
QWidget* FenAddReserv::buildStep3()
{
    frmEtape3 = named(new QGroupBox(QStringLiteral("Étape 3: Renseignements sur les réservations")), QStringLiteral("frmEtape3"));
    auto* v = new QVBoxLayout(frmEtape3);
    tabListeReservations = named(new QTabBar, QStringLiteral("tabListeReservations"));
    tabListeReservations->addTab(QStringLiteral("Aller"));
    // The key travels with the tab as its data, so a leg can be found from its tab without relying
    // on the caption. The bar starts with this single outbound leg.
    tabListeReservations->setTabData(0, LegSet::key(0));
    tabListeReservations->setFocusPolicy(Qt::NoFocus);   // the focus always goes on past it
    v->addWidget(tabListeReservations);

    frmReservation = named(new QFrame, QStringLiteral("frmReservation"));
    frmReservation->setFrameShape(QFrame::NoFrame);
    v->addWidget(frmReservation, 1);
    auto* g = new QGridLayout(frmReservation);
    g->setContentsMargins(0, 0, 0, 0);

    // The controls are made first, then their captions, then both are placed. The captions need
    // the control pointers, and nothing has a parent until it is added to a layout.
    CCreer3AdrDepart = controls::dataCombo(nullptr, QStringLiteral("CCreer3AdrDepart"), kComboWidth);
    CCreer3AdrDestination = controls::dataCombo(nullptr, QStringLiteral("CCreer3AdrDestination"), kComboWidth);
    CCreer3AdrTransfert = controls::dataCombo(nullptr, QStringLiteral("CCreer3AdrTransfert"), kComboWidth);
    CCreer3Appareil = controls::dataCombo(nullptr, QStringLiteral("CCreer3Appareil"), kComboWidth);
    CCreer3Motif = controls::dataCombo(nullptr, QStringLiteral("CCreer3Motif"), kComboWidth);
    CCreer3Etablissement = controls::dataCombo(nullptr, QStringLiteral("CCreer3Etablissement"), kComboWidth);
    CCreer3PaiementUsager = controls::dataCombo(nullptr, QStringLiteral("CCreer3PaiementUsager"), kComboWidth);
    CCreer3PaiementAcc = controls::dataCombo(nullptr, QStringLiteral("CCreer3PaiementAcc"), kComboWidth);
    cmbAdmission = controls::dataCombo(nullptr, QStringLiteral("cmbAdmission"), kComboWidth);
    cmbEnfantAdmission = controls::dataCombo(nullptr, QStringLiteral("cmbEnfantAdmission"), kComboWidth);
    cmbAccompagnement = controls::dataCombo(nullptr, QStringLiteral("cmbAccompagnement"), kComboWidth);
    cmbEnfantAcc = controls::dataCombo(nullptr, QStringLiteral("cmbEnfantAcc"), kComboWidth);
    CCreer3HeureDepart = named(new controls::TimePicker(nullptr, false), QStringLiteral("CCreer3HeureDepart"));
    CCreer3HeureRendezVous = named(new controls::TimePicker(nullptr, true), QStringLiteral("CCreer3HeureRendezVous"));
    CCreer3HeureTransfert = named(new controls::TimePicker(nullptr, false), QStringLiteral("CCreer3HeureTransfert"));
    for (auto* t : {CCreer3HeureDepart, CCreer3HeureRendezVous, CCreer3HeureTransfert})
        t->setDisplayFormat(QString::fromLatin1(controls::TimePicker::kHoursMinutes));
    CCreer3Montant = named(new controls::AmountBox, QStringLiteral("CCreer3Montant"));
    CCreer3MontantAcc = named(new controls::AmountBox, QStringLiteral("CCreer3MontantAcc"));
    CCreer3NombreAcc = named(new controls::TextBox, QStringLiteral("CCreer3NombreAcc"));
    // Same arrangement as the interval box: text and arrows start at the same value, here 0, and
    // the read-only box leaves the arrows as the operator's way to change it. The range of 0 to 4
    // fits the single character allowed.
    CCreer3NombreAcc->setText(QStringLiteral("0"));
    CCreer3NombreAcc->setMaxLength(1);
    CCreer3NombreAcc->setReadOnly(true);
    CCreer3NombreAcc->setMaximumWidth(28);
    UpdNbAcc = named(new controls::UpDown, QStringLiteral("UpdNbAcc"));
    UpdNbAcc->setBuddy(CCreer3NombreAcc);
    UpdNbAcc->setRange(0, 4);
    UpdNbAcc->setValue(0);
    CCreer3Transfert = named(new QCheckBox(QStringLiteral("&Transfert?")), QStringLiteral("CCreer3Transfert"));

    lblAdresseDepart = named(controls::caption(QStringLiteral("Dé&part"), CCreer3AdrDepart), QStringLiteral("lblAdresseDepart"));
    lblAdresseArrivee = named(controls::caption(QStringLiteral("De&stination"), CCreer3AdrDestination), QStringLiteral("lblAdresseArrivee"));
    lblAppareil = named(controls::caption(QStringLiteral("&Appareil"), CCreer3Appareil), QStringLiteral("lblAppareil"));
    lblMotif = named(controls::caption(QStringLiteral("&Motif"), CCreer3Motif), QStringLiteral("lblMotif"));
    lblEtablissement = named(controls::caption(QStringLiteral("&Établissement"), CCreer3Etablissement), QStringLiteral("lblEtablissement"));
    lblPaiementUsager = named(controls::caption(QStringLiteral("&Usager"), CCreer3PaiementUsager), QStringLiteral("lblPaiementUsager"));
    lblPaiementAcc = named(controls::caption(QStringLiteral("&Acc."), CCreer3PaiementAcc), QStringLiteral("lblPaiementAcc"));
    lblEnfantAdmission = named(controls::caption(QStringLiteral("&Enfant"), cmbEnfantAdmission), QStringLiteral("lblEnfantAdmission"));
    lblEnfantAcc = named(controls::caption(QStringLiteral("&Enfant"), cmbEnfantAcc), QStringLiteral("lblEnfantAcc"));
    lblHeureDepart = named(controls::caption(QStringLiteral("&Hr. Départ"), CCreer3HeureDepart), QStringLiteral("lblHeureDepart"));
    lblHeureRendezVous = named(controls::caption(QStringLiteral("Hr. &Rendez-vous"), CCreer3HeureRendezVous), QStringLiteral("lblHeureRendezVous"));
    lblNombreAcc = named(controls::caption(QStringLiteral("Nombre &acc."), CCreer3NombreAcc), QStringLiteral("lblNombreAcc"));

    // Left column: addresses, times, codes.
    g->addWidget(lblAdresseDepart, 0, 0);
    g->addWidget(CCreer3AdrDepart, 0, 1, 1, 3);
    g->addWidget(lblAdresseArrivee, 1, 0);
    g->addWidget(CCreer3AdrDestination, 1, 1, 1, 3);
    // The check box takes the place of a caption in column 0. Its row holds two controls, so the
    // address spans columns 1 and 2 and leaves 3 for the time, where the other address rows span 1
    // to 3.
    g->addWidget(CCreer3Transfert, 2, 0);
    g->addWidget(CCreer3AdrTransfert, 2, 1, 1, 2);
    g->addWidget(CCreer3HeureTransfert, 2, 3);
    g->addWidget(lblHeureDepart, 3, 0);
    g->addWidget(CCreer3HeureDepart, 3, 1);
    g->addWidget(lblHeureRendezVous, 3, 2);
    g->addWidget(CCreer3HeureRendezVous, 3, 3);
    g->addWidget(lblMotif, 4, 0);
    g->addWidget(CCreer3Motif, 4, 1, 1, 3);
    g->addWidget(lblAppareil, 5, 0);
    g->addWidget(CCreer3Appareil, 5, 1, 1, 3);
    g->addWidget(lblEtablissement, 6, 0);
    g->addWidget(CCreer3Etablissement, 6, 1, 1, 3);

    // Right column: payment, escorts, types, comment, outbound or return.
    auto* paiement = new QGroupBox;
    auto* pg = new QGridLayout(paiement);
    pg->addWidget(lblPaiementUsager, 0, 0);
    pg->addWidget(CCreer3PaiementUsager, 0, 1);
    pg->addWidget(CCreer3Montant, 0, 2);
    pg->addWidget(lblPaiementAcc, 1, 0);
    pg->addWidget(CCreer3PaiementAcc, 1, 1);
    pg->addWidget(CCreer3MontantAcc, 1, 2);
    auto* nb = new QHBoxLayout;
    nb->addWidget(lblNombreAcc);
    nb->addWidget(CCreer3NombreAcc);
    nb->addWidget(UpdNbAcc);
    nb->addStretch();
    pg->addLayout(nb, 2, 0, 1, 3);
    // The right-hand blocks are stacked in columns 4 and 5 beside the left column's rows: payment
    // on rows 0 to 2, the two type frames on 3 and 4, the comment on 5 and 6. A block that grows
    // by a row pushes the start of those below it.
    g->addWidget(paiement, 0, 4, 3, 2);

    // A type with its child: the admission, then the escort.
    auto typeFrame = [&](const QString& title, const QString& name, QWidget* type, QWidget* caption, QWidget* child,
                         int column) {
        QGroupBox* frame = named(new QGroupBox(title), name);
        auto* l = new QGridLayout(frame);
        l->addWidget(type, 0, 0, 1, 2);
        l->addWidget(caption, 1, 0);
        l->addWidget(child, 1, 1);
        // The admission frame takes column 4 and the escort frame column 5, both over rows 3 and
        // 4, so they stand side by side under the payment block.
        g->addWidget(frame, 3, column, 2, 1);
        return frame;
    };
    // The type combo has no caption of its own: the frame's title names it, and the letter marked
    // in the title moves the focus into the frame. Only the child combo gets a label.
    frmAdmission = typeFrame(QStringLiteral("Type d'a&dmission "), QStringLiteral("frmAdmission"), cmbAdmission,
                             lblEnfantAdmission, cmbEnfantAdmission, 4);
    frmAccompagnement = typeFrame(QStringLiteral("Type d'a&ccompagnement"), QStringLiteral("frmAccompagnement"),
                                  cmbAccompagnement, lblEnfantAcc, cmbEnfantAcc, 5);

    frmCommentaire = named(new QGroupBox(QStringLiteral("&Commentaire")), QStringLiteral("frmCommentaire"));
    auto* cg = new QGridLayout(frmCommentaire);
    CCreer3Commentaire = named(new QPlainTextEdit, QStringLiteral("CCreer3Commentaire"));
    // By default a QPlainTextEdit writes a tab character when Tab is pressed; with this the key
    // goes on to the next control, as it does elsewhere in the window.
    CCreer3Commentaire->setTabChangesFocus(true);
    CCreer3Commentaire->setMaximumHeight(60);
    // Occasional and regular legs and their changes all hold the same length of comment.
    services::holdToColumn(*CCreer3Commentaire, QStringLiteral("ReservationsUsagersOccasionnels"), QStringLiteral("Commentaire"));
    // Numbering starts at 1 here, in the array as in the object names, and this method puts
    // nothing at index 0. A loop over these buttons must therefore start at 1.
    OCreer3Commentaire[1] = named(new QRadioButton(QStringLiteral("Aff. Réservation")), element("OCreer3Commentaire", 1));
    OCreer3Commentaire[2] = named(new QRadioButton(QStringLiteral("Aff. Horaire")), element("OCreer3Commentaire", 2));
    cg->addWidget(CCreer3Commentaire, 0, 0, 2, 1);
    cg->addWidget(OCreer3Commentaire[1], 0, 1);
    cg->addWidget(OCreer3Commentaire[2], 1, 1);
    g->addWidget(frmCommentaire, 5, 4, 2, 2);

    auto* sens = new QGroupBox;
    auto* sg = new QHBoxLayout(sens);
    // Index 0 is outbound and 1 is return. The pair has its own frame, which keeps its exclusive
    // choice apart from that of the comment buttons.
    optAllerRetour[0] = named(new QRadioButton(QStringLiteral("&Aller")), element("optAllerRetour", 0));
    optAllerRetour[1] = named(new QRadioButton(QStringLiteral("&Retour")), element("optAllerRetour", 1));
    optAllerRetour[0]->setChecked(true);
    sg->addWidget(optAllerRetour[0]);
    sg->addWidget(optAllerRetour[1]);
    g->addWidget(sens, 7, 0, 1, 2);

    // The key combination is only part of the button's text: no shortcut is set on the button
    // here, so the two have to be kept in step by hand.
    cmdAddReservation = named(new QPushButton(QStringLiteral("Ajouter (Ctrl+F2) >>")), QStringLiteral("cmdAddReservation"));
    BCreer4Ok = named(new QPushButton(QStringLiteral("OK")), QStringLiteral("BCreer4Ok"));
    BCreer4Annuler = named(new QPushButton(QStringLiteral("Annuler")), QStringLiteral("BCreer4Annuler"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAddReservation);
    buttons->addWidget(BCreer4Ok);
    buttons->addWidget(BCreer4Annuler);
    // The buttons go under frmReservation, not inside it. Disabling that frame leaves them usable,
    // while disabling frmEtape3 takes them along with the rest of the step.
    v->addLayout(buttons);
    return frmEtape3;
}

// Moves the default and cancel roles from one step's buttons to another's. The five buttons lose
// the default role first, so at most one holds it afterwards; with a null defaultButton none of
// them does.
void FenAddReserv::setRoles(QPushButton* defaultButton, QPushButton* cancelButton)
{
    for (QPushButton* b : {BCreer1OK, BCreer1Annuler, BCreer4Ok, BCreer4Annuler, cmdAddReservation}) {
        // In a dialog a push button is auto-default unless told otherwise, and would take over the
        // Enter key as soon as it had the focus. Turning this off leaves Enter to the button named
        // by the caller.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    if (defaultButton) defaultButton->setDefault(true);
    // Kept as a plain pointer, since QDialog has no cancel role to give to a button. It may be
    // null, so whoever uses it has to test it.
    cancelButton_ = cancelButton;
}

} // namespace reservation_entry
