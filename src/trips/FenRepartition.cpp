/*
 * Shows the trip on the board's current row in a modal dialog and writes the corrected values back
 * to it. The constructor builds the controls, binds the combos to the shared queries and wires the
 * handlers; Remplit then fills the fields when the window is first shown and keeps in charge_ an
 * image of the stored row. While the user edits, a new route reopens the run list and a new
 * payment mode proposes its amount. OK gathers the fields and charge_ into a TripCorrection, whose
 * apply refuses the write when the row was changed elsewhere. The order matters throughout: modes
 * are set before amounts, the route before the run, and charge_ is read before OK can use it.
 */
#include "trips/FenRepartition.h"

#include "trips/TripCorrection.h"
#include "data/VelmoranData.h"
#include "platform/controls/Caption.h"
#include "platform/controls/AmountBox.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/ReadsWhole.h"
#include "platform/controls/FormControls.h"
#include "platform/controls/TimePicker.h"
#include "platform/controls/UpDown.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/KeySender.h"
#include "platform/ui/Prompt.h"
#include "services/BoardLink.h"
#include "services/CallOuts.h"
#include "services/ChangedElsewhere.h"
#include "services/ComboEntry.h"
#include "services/DataFonctions.h"
#include "services/EditorRegistry.h"
#include "services/ErrorTrap.h"
#include "services/FirstShow.h"
#include "services/FocusCaptions.h"
#include "services/ListState.h"
#include "services/RefreshFonctions.h"
#include "services/TelephonesKey.h"
#include "services/TimeEntry.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

namespace trips {

namespace {

const QString kTitre = QStringLiteral("Velmoran");
const QString kTitreInit = QStringLiteral("Erreur lors de l'initialisation de la fenêtre.");      // string 13810
const QString kTitreMAJ = QStringLiteral("Erreur lors de la mise à jour des statistiques.");     // string 13820
const QString kCourses = QStringLiteral("QueryCoursesCombo");

// The board's trips-made view, on its current row; nullptr without one.
db::Recordset* ligneTableau()
{
    return services::BoardAccess().currentRow();
}

// A combo's value to write: its code, or Null (unchanged) when it shows nothing.
db::Value code(const controls::DataCombo& c) { return c.text().isEmpty() ? db::Value() : db::Value(c.boundText()); }
// An empty box becomes Null. Anything else goes on as the text typed, with no conversion to a
// number here.
db::Value texte(const QLineEdit& t) { return t.text().isEmpty() ? db::Value() : db::Value(t.text()); }
// Null only when the box holds no amount: a typed 0 has one and is passed on as 0.
db::Value montant(const controls::AmountBox& m)
{
    const auto a = m.amount();
    return a ? db::Value(*a) : db::Value();
}

} // namespace

// Builds the window in dependency order: controls, layouts, lists, then signals. The signals are
// connected after the lists are bound, so binding does not run this class's handlers, while the
// later filling by Remplit does.
FenRepartition::FenRepartition(QWidget* parent) : QDialog(parent, ui::fixedDialogFlags(Qt::Tool))
{
    setObjectName(QStringLiteral("FenRepartition"));
    setWindowTitle(QStringLiteral("Ajustement des statistiques"));
    // Parenting the control at once gives the dialog its ownership, even before a layout takes it
    // in.
    auto named = [this](auto* w, const char* name) {
        w->setParent(this);
        return controls::named(w, name);
    };
    auto combo = [&](const char* name) { return named(new controls::DataCombo, name); };
    CRepRoute = combo("CRepRoute");
    cmbCourse = combo("cmbCourse");
    CRepMunDepart = combo("CRepMunDepart");
    CRepMunArrivee = combo("CRepMunArrivee");
    CRepAppareil = combo("CRepAppareil");
    CRepMotif = combo("CRepMotif");
    CRepMoyenTransport = combo("CRepMoyenTransport");
    CRepEtablissement = combo("CRepEtablissement");
    CRepCodeImpossibilite = combo("CRepCodeImpossibilite");
    CRepPaiementUsager = combo("CRepPaiementUsager");
    CRepPaiementAcc = combo("CRepPaiementAcc");
    // An order box starts at "0", the same text Remplit shows for a Null order.
    auto ordre = [&](const char* name) {
        auto* box = named(new QLineEdit(QStringLiteral("0")), name);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(50);
        return box;
    };
    // The arrows are tied to their box and limited to 0..max. They refuse the focus, so clicking
    // them does not take it away from the box being edited.
    auto spin = [&](const char* name, QLineEdit* box, int max) {
        auto* u = named(new controls::UpDown, name);
        u->setBuddy(box);
        u->setRange(0, max);
        u->setFocusPolicy(Qt::NoFocus);
        return u;
    };
    txtEmbarque = ordre("txtEmbarque");
    updEmbarque = spin("updEmbarque", txtEmbarque, 999);
    txtDebarque = ordre("txtDebarque");
    updDebarque = spin("updDebarque", txtDebarque, 10);
    CRepHeureDebarquement = named(new controls::TimePicker(nullptr, false), "CRepHeureDebarquement");
    CRepHeureRepartition = named(new controls::TimePicker(nullptr, false), "CRepHeureRepartition");
    CRepVoyageBlanc = named(new QCheckBox(QStringLiteral("Voyage &blanc")), "CRepVoyageBlanc");
    QFont gras = CRepVoyageBlanc->font();
    gras.setBold(true);
    CRepVoyageBlanc->setFont(gras);
    CRepTransfert = named(new QCheckBox(QStringLiteral("&Transfert")), "CRepTransfert");
    CRepMontant = named(new controls::AmountBox, "CRepMontant");
    CRepMontantAcc = named(new controls::AmountBox, "CRepMontantAcc");
    CRepNbUsager = named(new QLineEdit, "CRepNbUsager");
    CRepNbAcc = named(new QLineEdit, "CRepNbAcc");
    // The casts give the braced list a single element type, QLineEdit*, which the range-for needs
    // to deduce it; AmountBox pointers mixed with QLineEdit pointers would not compile.
    for (QLineEdit* t : {static_cast<QLineEdit*>(CRepMontant), static_cast<QLineEdit*>(CRepMontantAcc), CRepNbUsager,
                         CRepNbAcc}) {
        t->setAlignment(Qt::AlignRight);
        t->setMaximumWidth(90);
    }
    BRepOK = named(new QPushButton(QStringLiteral("OK")), "BRepOK");
    BRepOK->setDefault(true);
    BRepAnnuler = named(new QPushButton(QStringLiteral("Annuler")), "BRepAnnuler");
    // The two payment labels are kept as members because each one serves two controls: the mode,
    // which is its caption's target, and the amount beside it. The focus captions further down
    // need both pairs.
    lblPaiementUsager = controls::caption(QStringLiteral("&Usager"), CRepPaiementUsager, false);
    lblPaiementUsager->setObjectName(QStringLiteral("lblPaiementUsager"));
    lblPaiementAcc = controls::caption(QStringLiteral("&Acc."), CRepPaiementAcc, false);
    lblPaiementAcc->setObjectName(QStringLiteral("lblPaiementAcc"));

    // Left column: route down to vehicle.
    auto* gauche = new QGridLayout;
    int r = 0;
    // Places a caption in column 0 and its control across columns 1 to 3, then moves r to the next
    // row. r is captured by reference and shared by both columns of the window, so it has to be
    // reset before the second grid is filled.
    auto ligne = [&](QGridLayout* g, QLabel* l, QWidget* w) {
        g->addWidget(l, r, 0);
        g->addWidget(w, r++, 1, 1, 3);
    };
    ligne(gauche, controls::caption(QStringLiteral("&Route"), CRepRoute, true), CRepRoute);
    ligne(gauche, controls::caption(QStringLiteral("&Course"), cmbCourse, false), cmbCourse);
    gauche->addWidget(controls::caption(QStringLiteral("&Embarquement"), txtEmbarque, false), r, 0);
    gauche->addLayout(controls::withUpDown(txtEmbarque, updEmbarque), r, 1);
    gauche->addWidget(controls::caption(QStringLiteral("&Débarquement"), txtDebarque, false), r, 2);
    // Only the second half of this shared row advances r: embarkation and disembarkation both sit
    // on row 2, and the departure municipality follows on row 3.
    gauche->addLayout(controls::withUpDown(txtDebarque, updDebarque), r++, 3);
    ligne(gauche, controls::caption(QStringLiteral("&Mun. Départ"), CRepMunDepart, true), CRepMunDepart);
    ligne(gauche, controls::caption(QStringLiteral("M&un. Arrivée"), CRepMunArrivee, true), CRepMunArrivee);
    ligne(gauche, controls::caption(QStringLiteral("&Appareil"), CRepAppareil, false), CRepAppareil);
    ligne(gauche, controls::caption(QStringLiteral("M&otif"), CRepMotif, false), CRepMotif);
    ligne(gauche, controls::caption(QStringLiteral("&Véhicule"), CRepMoyenTransport, false), CRepMoyenTransport);
    // r is now 8, one past the vehicle on row 7. Stretching that empty row sends the spare height
    // to the bottom and keeps the fields packed at the top when the right column is taller.
    gauche->setRowStretch(r, 1);

    // Right column: times down to the numbers.
    auto* droite = new QGridLayout;
    // Restarts the row counter for the second grid, which ligne also fills.
    r = 0;
    droite->addWidget(controls::caption(QStringLiteral("&Heure débarquement"), CRepHeureDebarquement, true), r, 0);
    droite->addWidget(CRepHeureDebarquement, r, 1);
    droite->addWidget(CRepVoyageBlanc, r++, 2);
    droite->addWidget(controls::caption(QStringLiteral("Heure de &répartition"), CRepHeureRepartition, false), r, 0);
    droite->addWidget(CRepHeureRepartition, r, 1);
    droite->addWidget(CRepTransfert, r++, 2);
    ligne(droite, controls::caption(QStringLiteral("&Établissement"), CRepEtablissement, false), CRepEtablissement);
    ligne(droite, controls::caption(QStringLiteral("Code &impossibilité"), CRepCodeImpossibilite, true), CRepCodeImpossibilite);
    auto* paiement = new QGroupBox(QStringLiteral("Mode de paiement"));
    auto* gp = new QGridLayout(paiement);
    gp->addWidget(lblPaiementUsager, 0, 0);
    gp->addWidget(CRepPaiementUsager, 0, 1);
    gp->addWidget(CRepMontant, 0, 2);
    gp->addWidget(lblPaiementAcc, 1, 0);
    gp->addWidget(CRepPaiementAcc, 1, 1);
    gp->addWidget(CRepMontantAcc, 1, 2);
    gp->setColumnStretch(1, 1);
    droite->addWidget(paiement, r++, 0, 1, 4);
    droite->addWidget(controls::caption(QStringLiteral("&Nombre d'usagers"), CRepNbUsager, false), r, 0);
    droite->addWidget(CRepNbUsager, r++, 1);
    droite->addWidget(controls::caption(QStringLiteral("&Nombre d'accompagnateurs"), CRepNbAcc, false), r, 0);
    droite->addWidget(CRepNbAcc, r++, 1);

    auto* colonnes = new QHBoxLayout;
    colonnes->addLayout(gauche, 1);
    colonnes->addSpacing(12);
    colonnes->addLayout(droite, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BRepOK);
    boutons->addWidget(BRepAnnuler);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(colonnes);
    tout->addLayout(boutons);
    // The window keeps to the size its contents ask for, so the combos widened below widen the
    // window as well.
    tout->setSizeConstraint(QLayout::SetFixedSize);
    for (controls::DataCombo* c : {CRepRoute, cmbCourse, CRepMunDepart, CRepMunArrivee, CRepAppareil, CRepMotif,
                                   CRepMoyenTransport, CRepEtablissement, CRepCodeImpossibilite})
        c->setMinimumWidth(220);

    // The order follows the entry of a trip, not the two columns: it starts at the disembarkation
    // time, where Remplit puts the focus, and then goes to the route and the run on the other
    // side.
    controls::tabOrder({CRepHeureDebarquement, CRepHeureRepartition, CRepRoute, cmbCourse, txtEmbarque, txtDebarque,
                        CRepVoyageBlanc, CRepTransfert, CRepEtablissement, CRepCodeImpossibilite, CRepMunDepart,
                        CRepMunArrivee, CRepAppareil, CRepMotif, CRepMoyenTransport, CRepPaiementUsager, CRepMontant,
                        CRepPaiementAcc, CRepMontantAcc, CRepNbUsager, CRepNbAcc, BRepOK, BRepAnnuler});

    services::ErrorTrap trap(kTitreInit);
    trap.step([&] {
        data::VelmoranData& data = data::VelmoranData::instance();
        struct Liste { controls::DataCombo* combo; const char* query; const char* liste; const char* code; };
        // Each row gives a combo, its query, the column shown and the column holding the code. The
        // run combo is left out because its query depends on a route.
        const Liste listes[] = {
            {CRepRoute, "QueryRoutes", "NoEtNomRoute", "NuméroRoute"},
            {CRepMunDepart, "QueryMunicipalité", "ListeMunicipalité", "CodeMunicipal"},
            {CRepMunArrivee, "QueryMunicipalité", "ListeMunicipalité", "CodeMunicipal"},
            {CRepAppareil, "QueryAppareils", "ListeAppareils", "CodesAppareils"},
            {CRepMotif, "QueryMotifs", "ListeMotifs", "CodeMotif"},
            {CRepMoyenTransport, "QueryMoyenTransport", "ListeMoyenTransport", "CodesMoyenTransport"},
            {CRepEtablissement, "QueryEtablissements", "ListeEtablissement", "CodeEtablissement"},
            {CRepCodeImpossibilite, "QueryCodesImpossibilite", "ListeCodeImpossibilite", "Code"},
            {CRepPaiementUsager, "QueryModesPaiement", "ListeModesPaiement", "CodeModePaiement"},
            {CRepPaiementAcc, "QueryModesPaiement", "ListeModesPaiement", "CodeModePaiement"},
        };
        for (const Liste& l : listes) {
            const QString q = QString::fromUtf8(l.query);
            // A query that is already open is reused. The two municipality combos share one query,
            // as do the two payment modes, so the second of each pair finds it open.
            // paiementChange also reads the payment query and does nothing while it is closed.
            if (!data.Recordsets(q).isOpen()) data.openQuery(q);
            l.combo->bind(q, QString::fromUtf8(l.liste), QString::fromUtf8(l.code));
        }
        // Bound without opening the query: its TmpRoute parameter has to be set first, which
        // CRepRoute_Change does before it opens it.
        cmbCourse->bind(kCourses, QStringLiteral("ListeCourse"), QStringLiteral("CodeCourse"));
        // At least as wide as the longest entry of its list, so any code's name reads whole.
        for (const Liste& l : listes) {
            QStringList entries;
            for (int i = 0; i < l.combo->count(); ++i) entries << l.combo->itemText(i);
            // Taking the larger width means a list of short entries never shrinks a combo below
            // the minimum it already has, such as the 220 set above.
            l.combo->setMinimumWidth(std::max(l.combo->minimumWidth(), controls::comboWidthFor(*l.combo, entries)));
        }
    });

    // The zero timer puts the reject off until control is back in the event loop, so the dialog
    // does not close in the middle of the combo's own event handling. With this as context, the
    // timer is dropped if the dialog is gone by then.
    const auto annule = [this] { QTimer::singleShot(0, this, &QDialog::reject); };
    using services::comboEditorOf;
    using services::EditorTable;
    services::wireComboEntry(*CRepRoute, comboEditorOf(EditorTable::Routes), 2, annule);
    services::wireComboEntry(*cmbCourse, comboEditorOf(EditorTable::Courses), 3, annule);
    services::wireComboEntry(*CRepMunDepart, comboEditorOf(EditorTable::Municipalites), -1, annule);
    services::wireComboEntry(*CRepMunArrivee, comboEditorOf(EditorTable::Municipalites), -1, annule);
    services::wireComboEntry(*CRepAppareil, comboEditorOf(EditorTable::Appareils), -1, annule);
    services::wireComboEntry(*CRepMotif, comboEditorOf(EditorTable::Motifs), -1, annule);
    services::wireComboEntry(*CRepMoyenTransport, comboEditorOf(EditorTable::MoyensTransport), -1, annule);
    services::wireComboEntry(*CRepEtablissement, comboEditorOf(EditorTable::Etablissements), -1, annule);
    services::wireComboEntry(*CRepCodeImpossibilite, comboEditorOf(EditorTable::CodesImpossibilite), -1, annule);
    services::wireComboEntry(*CRepPaiementUsager, comboEditorOf(EditorTable::ModesPaiement), -1, annule);
    services::wireComboEntry(*CRepPaiementAcc, comboEditorOf(EditorTable::ModesPaiement), -1, annule);
    services::wireTimeEntry(*CRepHeureDebarquement);
    services::wireTimeEntry(*CRepHeureRepartition);

    connect(CRepRoute, &controls::DataCombo::change, this, &FenRepartition::CRepRoute_Change);
    // Sends the keys that Remplit left pending once the route combo really has the focus. On later
    // visits touches_ is empty and nothing is sent.
    connect(CRepRoute, &controls::DataCombo::gotFocus, this, [this] {
        if (!touches_.isEmpty()) envoieTouches();
    });
    // Both payments share one handler; each connection pairs a mode with its own amount, so the
    // user's mode cannot overwrite the amount of the accompanying person.
    connect(CRepPaiementUsager, &controls::DataCombo::change, this,
            [this] { paiementChange(*CRepPaiementUsager, *CRepMontant); });
    connect(CRepPaiementAcc, &controls::DataCombo::change, this,
            [this] { paiementChange(*CRepPaiementAcc, *CRepMontantAcc); });
    connect(CRepMontant, &controls::AmountBox::change, this, [this] { montantChange(*CRepMontant); });
    connect(CRepMontantAcc, &controls::AmountBox::change, this, [this] { montantChange(*CRepMontantAcc); });
    for (QLineEdit* box : {txtEmbarque, txtDebarque}) {
        services::wireOrderBox(*box);
    }
    // A payment mode and its amount light the payment's label.
    auto* captions = new services::FocusCaptions(*this);
    for (auto [w, label] : {std::pair<QWidget*, QLabel*>{CRepPaiementUsager, lblPaiementUsager}, {CRepMontant, lblPaiementUsager},
                            {CRepPaiementAcc, lblPaiementAcc}, {CRepMontantAcc, lblPaiementAcc}})
        captions->paint(w, label);
    services::previewTelephonesKey(*this);
    connect(BRepOK, &QPushButton::clicked, this, &FenRepartition::BRepOK_Click);
    connect(BRepAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    // Filling waits for the first show because Remplit moves the focus and may send keys, which
    // needs a visible window. It comes after the connections, so the handlers react to the values
    // being filled in.
    services::fillWhenFirstShown(*this, [this] { Remplit(); });
}

FenRepartition::~FenRepartition() = default;

// Copies the board's current row into the controls, and does nothing without a row. Each field, or
// small group of fields, has its own trap step, so a value that fails to load does not take the
// following ones with it. The steps are not interchangeable, since setting a mode or a route
// changes other controls.
void FenRepartition::Remplit()
{
    db::Recordset* rs = ligneTableau();
    if (!rs) return;
    // A column missing from the view reads as Null, so the helpers below treat it like an empty
    // value instead of using a negative index.
    const auto valeur = [rs](const char* c) {
        const int i = rs->fieldIndex(QString::fromUtf8(c));
        return i < 0 ? db::Value() : rs->value(i);
    };
    // Null or empty text clears the combo; otherwise the stored code is set and the combo shows
    // the matching entry.
    const auto combo = [&](controls::DataCombo& c, const char* col) {
        const db::Value v = valeur(col);
        if (v.isNull() || v.toText().isEmpty()) c.setText(QString());
        else c.setBoundText(v.toText());
    };
    // A Null time is shown as 00:00, and so looks the same as a stored midnight.
    const auto heure = [&](controls::TimePicker& p, const char* col) {
        const db::Value v = valeur(col);
        p.setValue(v.isNull() ? QTime(0, 0) : v.toTime());
    };
    const auto nombre = [&](QLineEdit& t, const char* col) {
        const db::Value v = valeur(col);
        t.setText(v.isNull() ? QString() : services::valueText(v));
    };
    const auto somme = [&](controls::AmountBox& m, const char* col) {
        const db::Value v = valeur(col);
        m.setRawText(v.isNull() ? QString() : services::valueText(v));
    };
    // Unlike nombre, which leaves the box blank for Null, an order shows 0, the value the box was
    // created with.
    const auto ordre = [&](QLineEdit& t, const char* col) {
        const db::Value v = valeur(col);
        t.setText(v.isNull() ? QStringLiteral("0") : QString::number(v.toLong()));
    };
    services::ErrorTrap trap(kTitreInit);
    // What the save must still find, so that it never puts back what another copy changed.
    trap.step([&] {
        // Read before any control is filled. BRepOK_Click hands this image to the correction as
        // loaded, which apply uses to detect a change made elsewhere.
        charge_ = db::RowImage::read(data::VelmoranData::instance().VelmoranJet4(), QStringLiteral("TransportsEffectués"),
                                     QStringLiteral("Notransport"), valeur("Notransport"), rs);
    });
    trap.step([&] { CRepTransfert->setChecked(valeur("Transfert").toBool()); });
    trap.step([&] { CRepVoyageBlanc->setChecked(valeur("VoyageBlanc").toBool()); });
    trap.step([&] { combo(*CRepAppareil, "Appareil"); });
    trap.step([&] { combo(*CRepEtablissement, "Etablissement"); });
    trap.step([&] { combo(*CRepMotif, "Motif"); });
    trap.step([&] { combo(*CRepMunDepart, "MunicipaliteDepart"); });
    trap.step([&] { combo(*CRepMunArrivee, "MunicipaliteArrivee"); });
    // The modes before the amounts: the stored amounts, not the modes' own, are shown.
    trap.step([&] { combo(*CRepPaiementUsager, "ModePaiement"); });
    trap.step([&] { combo(*CRepPaiementAcc, "ModePaieAcc"); });
    trap.step([&] { combo(*CRepMoyenTransport, "TypeTransport"); });
    trap.step([&] { somme(*CRepMontant, "Montant"); });
    trap.step([&] { somme(*CRepMontantAcc, "MontantAcc"); });
    trap.step([&] { combo(*CRepCodeImpossibilite, "CodeImpossibilite"); });
    trap.step([&] { heure(*CRepHeureDebarquement, "HeureDebarque"); });
    trap.step([&] { heure(*CRepHeureRepartition, "HeureRepartition"); });
    trap.step([&] { nombre(*CRepNbAcc, "NombreAcc"); });
    trap.step([&] { nombre(*CRepNbUsager, "NombreUsager"); });
    // The number of users can be edited only when Matricule is exactly "ARRET". A disabled box
    // still takes part in the save with the text it shows.
    trap.step([&] { CRepNbUsager->setEnabled(valeur("Matricule").toText() == QLatin1String("ARRET")); });
    // The route before the run: the route rebuilds the run list and empties the run.
    trap.step([&] {
        combo(*CRepRoute, "Route");
        // Called directly so that the run list matches this route before the run is set, whether
        // or not setting the combo signalled a change.
        CRepRoute_Change();
    });
    trap.step([&] { combo(*cmbCourse, "Course"); });
    trap.step([&] {
        ordre(*txtEmbarque, "Embarque");
        ordre(*txtDebarque, "Debarque");
    });
    // Ends with the focus on the disembarkation time, unless keys typed beforehand are waiting in
    // ToucheRCS. An empty string or one that starts with a carriage return leaves the focus there;
    // other keys are meant for the route combo.
    trap.step([&] {
        CRepHeureDebarquement->setFocus();
        const QString touche = services::listState().ToucheRCS;
        if (touche.isEmpty() || touche.at(0) == QLatin1Char('\r')) return;
        // Pending focus events are handled while touches_ is still empty, so they cannot send the
        // keys too early.
        QCoreApplication::processEvents();
        touches_ = touche;
        // If the route already has the focus, setting it again would give no gotFocus signal, so
        // the keys are sent at once. Otherwise the gotFocus handler sends them.
        if (CRepRoute->hasFocus()) envoieTouches();
        else CRepRoute->setFocus();
    });
}

// Replays the pending keys into the control that has the focus. They are copied and cleared before
// the events are processed, because a gotFocus arriving during that call would otherwise send them
// a second time.
void FenRepartition::envoieTouches()
{
    const QString keys = touches_;
    touches_.clear();
    QCoreApplication::processEvents();
    // The key sender gets the code of the upper-case character: "a1" is sent as 65 and then 49.
    for (QChar c : keys) ui::KeySender::send(c.toUpper().unicode());
}

// Rebuilds the run list for the chosen route and empties the run, since a run picked under the
// previous route may not exist under the new one. Remplit therefore sets the run after calling
// this.
void FenRepartition::CRepRoute_Change()
{
    const QString route = CRepRoute->boundText();
    // Without a code, or when the code is the same as the text shown, the run list and the chosen
    // run stay as they are.
    if (route.isEmpty() || route == CRepRoute->text()) return;
    services::ErrorTrap trap(kTitreInit);
    trap.step([&] {
        data::VelmoranData& data = data::VelmoranData::instance();
        // The parameter must be set before the query is opened, and the combo refreshed after it;
        // in another order the list would still show the runs of the previous route.
        data.Commands(kCourses).setParameter(QStringLiteral("TmpRoute"), db::Value(route));
        data.openQuery(kCourses);
        cmbCourse->refreshList();
        services::EffaceCombo(*cmbCourse);
    });
}

// Looks up the chosen mode in the payment query, ignoring case, and puts that mode's amount in the
// box. A cleared combo, a closed query or an unknown code leaves the amount alone. Because it
// overwrites what was there, Remplit sets the stored amounts after the modes.
void FenRepartition::paiementChange(controls::DataCombo& mode, controls::AmountBox& montant)
{
    const QString code = mode.boundText();
    if (code.isEmpty() || mode.text().isEmpty()) return;
    db::Recordset& modes = data::VelmoranData::instance().Recordsets(QStringLiteral("QueryModesPaiement"));
    if (!modes.isOpen()) return;
    const int colCode = modes.fieldIndex(QStringLiteral("CodeModePaiement"));
    const int colMontant = modes.fieldIndex(QStringLiteral("Montant"));
    for (int i = 0; i < modes.recordCount(); ++i) {
        if (modes.valueAt(i, colCode).toText().compare(code, Qt::CaseInsensitive) != 0) continue;
        // A mode without an amount of its own leaves the amount as it was.
        const db::Value m = modes.valueAt(i, colMontant);
        if (!m.isNull()) montant.setRawText(services::valueText(m));
        return;
    }
}

// Accepts an empty box or an amount within the signed 32-bit range: 2147483647 stays, 2147483648
// is refused. A refused entry is reported, replaced by 0 and given the focus again. The 0 passes
// this same test, so setting it cannot bring the message up again.
void FenRepartition::montantChange(controls::AmountBox& montant)
{
    // What was typed is checked, never the formatted display the box shows after.
    if (montant.rawText().isEmpty()) return;
    const auto a = montant.amount();
    if (a && *a >= std::numeric_limits<qint32>::min() && *a <= std::numeric_limits<qint32>::max()) return;
    ui::Prompt::message(kTitre, QStringLiteral("Mauvaise entrée dans la case Montant."));
    montant.setRawText(QStringLiteral("0"));
    montant.setFocus();
}

// Checks the route and the run, gathers the fields, applies the correction, then brings the board
// back to the trip. The window closes only after a successful write; in the other cases it stays
// open with the input intact.
void FenRepartition::BRepOK_Click()
{
    // Both the text and the code are needed: text that matches no entry has no code to write. The
    // focus moves to the field to complete and nothing is saved; the run is checked the same way.
    if (CRepRoute->text().isEmpty() || CRepRoute->boundText().isEmpty()) {
        CRepRoute->setFocus();
        return;
    }
    if (cmbCourse->text().isEmpty() || cmbCourse->boundText().isEmpty()) {
        cmbCourse->setFocus();
        return;
    }
    db::Recordset* rs = ligneTableau();
    if (!rs) return;
    TripCorrection c;
    services::ErrorTrap trap(kTitreMAJ);
    // Two flags separate three outcomes: ecrit stays false when the step did not reach its end,
    // and changeAilleurs tells a refused write from one that was made.
    bool ecrit = false, changeAilleurs = false;
    trap.step([&] {
        c.notransport = rs->value(rs->fieldIndex(QStringLiteral("Notransport"))).toLong();
        c.route = code(*CRepRoute);
        c.course = code(*cmbCourse);
        c.embarquement = texte(*txtEmbarque);
        c.debarquement = texte(*txtDebarque);
        c.transfert = CRepTransfert->isChecked();
        c.voyageBlanc = CRepVoyageBlanc->isChecked();
        c.appareil = code(*CRepAppareil);
        c.etablissement = code(*CRepEtablissement);
        c.motif = code(*CRepMotif);
        c.modePaiement = code(*CRepPaiementUsager);
        c.modePaieAcc = code(*CRepPaiementAcc);
        c.typeTransport = code(*CRepMoyenTransport);
        c.montant = montant(*CRepMontant);
        c.montantAcc = montant(*CRepMontantAcc);
        c.codeImpossibilite = code(*CRepCodeImpossibilite);
        c.municipaliteDepart = code(*CRepMunDepart);
        c.municipaliteArrivee = code(*CRepMunArrivee);
        c.heureDebarque = CRepHeureDebarquement->time();
        c.heureRepartition = CRepHeureRepartition->time();
        c.nombreAcc = texte(*CRepNbAcc);
        c.nombreUsager = texte(*CRepNbUsager);
        // The image read by Remplit goes along with the new values, so that apply compares the
        // stored row with what this window first loaded.
        c.loaded = charge_;
        changeAilleurs = !c.apply(data::VelmoranData::instance());
        // Reached when apply has returned, even if it refused the write; the refusal is handled
        // separately below.
        ecrit = true;
    });
    if (!ecrit) return;
    if (changeAilleurs) {
        // The board shows the trip again as stored once this window closes; the input stays until then.
        services::MarqueTransportsModifies();
        services::ditModifieAilleurs(kTitre, QStringLiteral("ce transport"), QStringLiteral("le"));
        return;
    }
    // The board's view is requeried and put back on the same trip.
    services::MarqueTransportsModifies();
    const services::BoardAccess board;
    if (db::Recordset* vue = board.recordset(); vue && vue->isOpen()) {
        // A view without the column gives a negative index, which ends the search before it reads
        // anything. If the trip is not in the view, the position is left as it is.
        const int col = vue->fieldIndex(QStringLiteral("Notransport"));
        for (int i = 0; col >= 0 && i < vue->recordCount(); ++i)
            if (vue->valueAt(i, col).toLong() == c.notransport) {
                // Rows are read from 0 but positions count from 1, so a trip found at i = 4 is
                // position 5.
                vue->setAbsolutePosition(i + 1);
                break;
            }
    }
    // The dialog is closed first; while it is still modal, the board's grid could not usefully
    // take the focus.
    accept();
    if (grid::DataGrid* g = board.grid()) g->setFocus();
}

// Opens the dialog over the active window, or does nothing when the board has no current row. The
// dialog lives on the stack for one modal run, so each opening builds a new one and fills it from
// the row current at that time.
void afficheFenRepartition()
{
    if (!ligneTableau()) return;
    FenRepartition f(QApplication::activeWindow());
    ui::Prompt::runModal(f);
}

} // namespace trips
