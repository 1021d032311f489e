/*
 * Dialog that applies the same new values to all the reservations or trips selected on the board.
 * ModeOperation, set before Show, picks the strip and the columns: 0 regular, 1 occasional, 3
 * statistics. Form_Activate fills the editors from the board's current row, and a tick beside an
 * editor decides whether its value is taken. btnOk_Click checks the ticked fields, gathers them in
 * a GroupChange, collects the selected rows and hands both to writeGroupChange. The window closes
 * after a successful write and stays open on a refusal or a failure.
 */
#include "withdrawals/FenModiReserv.h"

#include "data/VelmoranData.h"
#include "platform/controls/AmountBox.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/FormControls.h"
#include "platform/controls/UpDown.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/KeySender.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VirtualKey.h"
#include "services/BoardLink.h"
#include "services/CallOuts.h"
#include "services/ColumnLength.h"
#include "services/ComboEntry.h"
#include "services/DataFonctions.h"
#include "services/DateEntry.h"
#include "services/EditorMode.h"
#include "services/EditorRegistry.h"
#include "services/ErrorTrap.h"
#include "services/FocusCaptions.h"
#include "services/Forms.h"
#include "services/MainWindowLink.h"
#include "services/RefreshFonctions.h"
#include "services/RequiredMark.h"
#include "services/StringTable.h"
#include "services/TelephonesKey.h"
#include "withdrawals/GroupChange.h"
#include "withdrawals/WithdrawalWriter.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace withdrawals {

using services::ErrorTrap;
using services::LoadResString;

namespace {

using controls::named;

data::VelmoranData& catalogue() { return data::VelmoranData::instance(); }

} // namespace

// Builds the controls, lays them out and then wires them; nothing here depends on the mode, which
// is set after construction and applied in Form_Activate.
FenModiReserv::FenModiReserv(QWidget* parent) : QDialog(parent, ui::fixedDialogFlags())
{
    setObjectName(QStringLiteral("FenModiReserv"));
    setWindowTitle(QStringLiteral("Modifications de groupes"));
    setModal(true);

    auto check = [this](QWidget* p, const char* name, const char* caption) {
        return named(new QCheckBox(QString::fromUtf8(caption), p), name);
    };
    auto date = [](QWidget* p, const char* name, bool withBox) {
        auto* d = named(new controls::DatePicker(p, withBox), name);
        d->setFormat(controls::DatePicker::Format::Custom, QStringLiteral("dd-MM-yyyy"));
        services::wireDateEntry(*d);
        return d;
    };
    // A null list leaves the combo unbound, as for the two address combos, which
    // RefreshAdressesUsager binds later to the addresses of one user. The combo starts disabled,
    // until its check box is ticked.
    auto combo = [](QWidget* p, const char* name, const char* list, const char* shown, const char* bound) {
        auto* c = named(new controls::DataCombo(p), name);
        if (list) c->bind(QString::fromUtf8(list), QString::fromUtf8(shown), QString::fromUtf8(bound));
        c->setMinimumWidth(220);
        c->setEnabled(false);
        return c;
    };

    // The strip of the three modes.
    frmModiReg = named(new QGroupBox(QStringLiteral("Modification d'usagers réguliers"), this), "frmModiReg");
    chkDateDebut = check(frmModiReg, "chkDateDebut", "Date début");
    dtpDateDebut = date(frmModiReg, "dtpDateDebut", false);
    chkDateFin = check(frmModiReg, "chkDateFin", "Date fin");
    dtpDateFin = date(frmModiReg, "dtpDateFin", true);
    chkJourSemaine = check(frmModiReg, "chkJourSemaine", "Jour");
    cmbJourSemaine = combo(frmModiReg, "cmbJourSemaine", "QueryNomJours", "NomJournee", "JourneeDeLaSemaine");
    cmbJourSemaine->setMinimumWidth(100);
    chkIntervalle = check(frmModiReg, "chkIntervalle", "Intervalle");
    txtIntervalle = named(new QLineEdit(frmModiReg), "txtIntervalle");
    // Read-only to typing: the operator changes it through the up-down's arrows or the digit keys
    // that eventFilter handles.
    txtIntervalle->setReadOnly(true);
    txtIntervalle->setMaxLength(1);
    txtIntervalle->setFixedWidth(30);
    txtIntervalle->setEnabled(false);
    UpdIntervalle = named(new controls::UpDown(frmModiReg), "UpdIntervalle");
    // The same limits as the digit keys in eventFilter; the two must change together, and a value
    // above 9 would not fit the one-character box.
    UpdIntervalle->setRange(1, 4);
    UpdIntervalle->setBuddy(txtIntervalle);
    UpdIntervalle->setFixedSize(18, txtIntervalle->sizeHint().height());
    UpdIntervalle->setEnabled(false);
    auto* reg = new QHBoxLayout(frmModiReg);
    for (QWidget* w : std::initializer_list<QWidget*>{chkDateDebut, dtpDateDebut, chkDateFin, dtpDateFin, chkJourSemaine,
                                                      cmbJourSemaine, chkIntervalle})
        reg->addWidget(w);
    auto* interval = new QHBoxLayout;
    interval->setSpacing(0);
    interval->addWidget(txtIntervalle);
    interval->addWidget(UpdIntervalle);
    reg->addLayout(interval);
    frmModiOcc = named(new QGroupBox(QStringLiteral("Modification d'usagers occasionnels"), this), "frmModiOcc");
    chkDateReservation = check(frmModiOcc, "chkDateReservation", "Date de la réservation");
    dtpDateReservation = date(frmModiOcc, "dtpDateReservation", false);
    auto* occ = new QHBoxLayout(frmModiOcc);
    occ->addWidget(chkDateReservation);
    occ->addWidget(dtpDateReservation);
    occ->addStretch();
    frmStat = named(new QGroupBox(QStringLiteral("Modification des statistiques"), this), "frmStat");
    chkDateTransport = check(frmStat, "chkDateTransport", "Date du transport");
    dtpDateTransport = date(frmStat, "dtpDateTransport", false);
    auto* stat = new QHBoxLayout(frmStat);
    stat->addWidget(chkDateTransport);
    stat->addWidget(dtpDateTransport);
    stat->addStretch();

    // The fields every mode shares.
    frmModiReservation = named(new QGroupBox(QStringLiteral("Renseignements sur les réservations"), this), "frmModiReservation");
    QWidget* f = frmModiReservation;
    chkAdrDepart = check(f, "chkAdrDepart", "&Départ");
    cmbAdrDepart = combo(f, "cmbAdrDepart", nullptr, nullptr, nullptr);
    chkAdrDestination = check(f, "chkAdrDestination", "De&stination");
    cmbAdrDestination = combo(f, "cmbAdrDestination", nullptr, nullptr, nullptr);
    chkMotif = check(f, "chkMotif", "&Motif");
    cmbMotif = combo(f, "cmbMotif", "QueryMotifs", "ListeMotifs", "CodeMotif");
    chkAppareil = check(f, "chkAppareil", "&Appareil");
    cmbAppareil = combo(f, "cmbAppareil", "QueryAppareils", "ListeAppareils", "CodesAppareils");
    chkEtablissement = check(f, "chkEtablissement", "&Établissement");
    cmbEtablissement = combo(f, "cmbEtablissement", "QueryEtablissements", "ListeEtablissement", "CodeEtablissement");
    chkPaiementUsager = check(f, "chkPaiementUsager", "&Paiement usager");
    cmbPaiementUsager = combo(f, "cmbPaiementUsager", "QueryModesPaiement", "ListeModesPaiement", "CodeModePaiement");
    chkMontantUsager = check(f, "chkMontantUsager", "&Montant usager");
    txtMontant = named(new controls::AmountBox(f), "txtMontant");
    chkPaiementAcc = check(f, "chkPaiementAcc", "Paiement a&cc.");
    cmbPaiementAcc = combo(f, "cmbPaiementAcc", "QueryModesPaiement", "ListeModesPaiement", "CodeModePaiement");
    chkMontantAcc = check(f, "chkMontantAcc", "Montant a&cc.");
    txtMontantAcc = named(new controls::AmountBox(f), "txtMontantAcc");
    chkCommentaire = check(f, "chkCommentaire", "Commentaire");
    txtCommentaire = named(new QPlainTextEdit(f), "txtCommentaire");
    services::holdToColumn(*txtCommentaire, QStringLiteral("ModificationsReg"), QStringLiteral("Commentaire"));
    txtCommentaire->setFixedHeight(48);
    optCommentaire1 = named(new QRadioButton(QStringLiteral("Aff. Réservation"), f), "optCommentaire1");
    optCommentaire2 = named(new QRadioButton(QStringLiteral("Aff. Horaire"), f), "optCommentaire2");
    commentaire_ = controls::optionGroup(this, {optCommentaire1, optCommentaire2});
    for (QWidget* w : std::initializer_list<QWidget*>{txtMontant, txtMontantAcc, txtCommentaire, optCommentaire1, optCommentaire2})
        w->setEnabled(false);
    for (controls::AmountBox* a : {txtMontant, txtMontantAcc}) a->setMaxLength(64);

    auto* g = new QGridLayout(f);
    int line = 0;
    // line moves on with the editor, the second call of the pair, so both land on the same row.
    // After these five rows it stands at 5 for the payment lines, which put the amount beside its
    // mode.
    for (auto [c, e] : std::initializer_list<std::pair<QCheckBox*, QWidget*>>{
             {chkAdrDepart, cmbAdrDepart}, {chkAdrDestination, cmbAdrDestination}, {chkMotif, cmbMotif},
             {chkAppareil, cmbAppareil}, {chkEtablissement, cmbEtablissement}}) {
        g->addWidget(c, line, 0);
        g->addWidget(e, line++, 1);
    }
    g->addWidget(chkPaiementUsager, line, 0);
    g->addWidget(cmbPaiementUsager, line, 1);
    g->addWidget(chkMontantUsager, line, 2);
    g->addWidget(txtMontant, line++, 3);
    g->addWidget(chkPaiementAcc, line, 0);
    g->addWidget(cmbPaiementAcc, line, 1);
    g->addWidget(chkMontantAcc, line, 2);
    g->addWidget(txtMontantAcc, line++, 3);
    g->addWidget(chkCommentaire, line, 0);
    g->addWidget(txtCommentaire, line, 1);
    auto* opts = new QVBoxLayout;
    opts->addWidget(optCommentaire1);
    opts->addWidget(optCommentaire2);
    g->addLayout(opts, line, 2, 1, 2);

    btnOk = named(new QPushButton(QStringLiteral("OK"), this), "btnOk");
    btnAnnuler = named(new QPushButton(QStringLiteral("Annuler"), this), "btnAnnuler");
    btnOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnAnnuler);

    // The three frames share one place; only the mode's shows.
    auto* strip = new QGridLayout;
    strip->addWidget(frmModiReg, 0, 0);
    strip->addWidget(frmModiOcc, 0, 0);
    strip->addWidget(frmStat, 0, 0);
    auto* all = new QVBoxLayout(this);
    all->addLayout(strip);
    all->addWidget(frmModiReservation);
    all->addLayout(buttons);

    // A ticked box enables its field's editors and posts a Tab, which takes the
    // operator into them; unticked, the editors keep their values. The trip date
    // of trips made stays enabled and its box moves nothing.
    const std::pair<QCheckBox*, QList<QWidget*>> fields[] = {
        {chkDateDebut, {dtpDateDebut}}, {chkDateFin, {dtpDateFin}}, {chkJourSemaine, {cmbJourSemaine}},
        {chkIntervalle, {txtIntervalle, UpdIntervalle}}, {chkDateReservation, {dtpDateReservation}},
        {chkAdrDepart, {cmbAdrDepart}}, {chkAdrDestination, {cmbAdrDestination}}, {chkMotif, {cmbMotif}},
        {chkAppareil, {cmbAppareil}}, {chkEtablissement, {cmbEtablissement}}, {chkPaiementUsager, {cmbPaiementUsager}},
        {chkMontantUsager, {txtMontant}}, {chkPaiementAcc, {cmbPaiementAcc}}, {chkMontantAcc, {txtMontantAcc}},
        {chkCommentaire, {txtCommentaire, optCommentaire1, optCommentaire2}}};
    // The lambda keeps its own copy of the editor list, since fields ends with the constructor
    // while the connection lasts as long as the window.
    for (const auto& [c, editors] : fields)
        connect(c, &QCheckBox::toggled, this, [this, editors = editors](bool on) {
            for (QWidget* e : editors) e->setEnabled(on);
            // Only while the window is on screen: a tick made by code before it shows must not
            // send a Tab, which could go to whatever has the focus.
            if (on && isVisible()) ui::KeySender::send(ui::vk::Tab);
        });
    // Tab leaves the comment instead of being typed into it, which the tab order relies on.
    txtCommentaire->setTabChangesFocus(true);
    orderTabs();
    paintCaptions();

    const auto cancel = [this] { dismiss(); };
    using services::EditorTable;
    const struct {
        controls::DataCombo* combo;
        const QString& table;
    } combos[] = {{cmbMotif, EditorTable::Motifs}, {cmbAppareil, EditorTable::Appareils},
                  {cmbEtablissement, EditorTable::Etablissements}, {cmbPaiementUsager, EditorTable::ModesPaiement},
                  {cmbPaiementAcc, EditorTable::ModesPaiement}};
    for (const auto& c : combos) services::wireComboEntry(*c.combo, services::comboEditorOf(c.table), -1, cancel);
    // Unlike the combos above, these also record in a shared variable how the call came: "P" when
    // keyDown is true, "A" otherwise.
    for (controls::DataCombo* a : {cmbAdrDepart, cmbAdrDestination})
        services::wireComboEntry(*a, services::comboEditorOf(services::EditorTable::Adresses), -1, cancel, [](bool keyDown) {
            services::TypeAdresseAjout = keyDown ? QStringLiteral("P") : QStringLiteral("A");
        });

    connect(cmbPaiementUsager, &controls::DataCombo::change, this,
            [this] { defaultAmount(cmbPaiementUsager, chkPaiementUsager, chkMontantUsager, txtMontant); });
    connect(cmbPaiementAcc, &controls::DataCombo::change, this,
            [this] { defaultAmount(cmbPaiementAcc, chkPaiementAcc, chkMontantAcc, txtMontantAcc); });
    connect(txtMontant, &controls::AmountBox::change, this, [this] { amountCheck(txtMontant); });
    connect(txtMontantAcc, &controls::AmountBox::change, this, [this] { amountCheck(txtMontantAcc); });
    for (QWidget* w : std::initializer_list<QWidget*>{txtIntervalle, txtMontant, txtMontantAcc}) w->installEventFilter(this);
    services::previewTelephonesKey(*this);
    connect(btnOk, &QPushButton::clicked, this, &FenModiReserv::btnOk_Click);
    connect(btnAnnuler, &QPushButton::clicked, this, &FenModiReserv::dismiss);
}

// Puts the amount of the chosen payment mode in the amount box beside it. An empty code, or one
// the table lacks, leaves the box as it is.
void FenModiReserv::defaultAmount(controls::DataCombo* mode, QCheckBox* paiement, QCheckBox* montant, controls::AmountBox* box)
{
    const QString code = mode->boundText();
    if (code.isEmpty()) return;
    db::Recordset& rs = catalogue().Recordsets(QStringLiteral("QueryModesPaiement"));
    if (!rs.isOpen()) rs.open();
    if (rs.recordCount() == 0) return;
    // The recordset is shared through the catalogue, so its position is unknown: the search starts
    // from the first row.
    rs.moveFirst();
    if (!rs.find(QStringLiteral("CodeModePaiement = ") + db::quoteCriterionText(code))) return;
    // Ticks the amount only when the payment itself is ticked, so that a new mode is saved
    // together with its amount. Otherwise the amount's own tick is left as it is, though the box
    // is still filled.
    if (paiement->isChecked() && !montant->isChecked()) montant->setChecked(true);
    box->setRawText(services::valueText(rs.value(QStringLiteral("Montant"))));
}

// Runs at each change of an amount, so a wrong text is met at once, not at OK. The "0" it puts
// back is itself numeric, so a change raised by that passes the first test and the message does
// not repeat.
void FenModiReserv::amountCheck(controls::AmountBox* box)
{
    const QString text = box->rawText();
    if (text.isEmpty() || services::EstNumerique(text)) return;
    ui::Prompt::message(QApplication::applicationName(), LoadResString(str::BadAmount));
    box->setRawText(QStringLiteral("0"));
    box->setFocus();
}

void FenModiReserv::orderTabs()
{
    // Each check box comes just before its editor, so the Tab a tick posts lands in it.
    controls::tabOrder({chkIntervalle, txtIntervalle, chkDateReservation, dtpDateReservation, chkAdrDepart,
                        cmbAdrDepart, chkAdrDestination, cmbAdrDestination, chkMotif, cmbMotif, chkAppareil,
                        cmbAppareil, chkEtablissement, cmbEtablissement, chkPaiementUsager, cmbPaiementUsager,
                        chkMontantUsager, txtMontant, chkPaiementAcc, cmbPaiementAcc, chkMontantAcc, txtMontantAcc,
                        chkCommentaire, txtCommentaire, optCommentaire1, optCommentaire2, btnOk, btnAnnuler,
                        chkDateDebut, dtpDateDebut, chkDateFin, dtpDateFin, chkJourSemaine, cmbJourSemaine,
                        chkDateTransport, dtpDateTransport});
}

void FenModiReserv::paintCaptions()
{
    // The amounts light their payment mode's box, on the same line; the
    // interval, the weekday and the trip date light nothing.
    captions_ = new services::FocusCaptions(*this);
    const std::pair<QWidget*, QWidget*> pairs[] = {
        {dtpDateDebut, chkDateDebut}, {dtpDateFin, chkDateFin}, {dtpDateReservation, chkDateReservation},
        {cmbAdrDepart, chkAdrDepart}, {cmbAdrDestination, chkAdrDestination}, {cmbMotif, chkMotif},
        {cmbAppareil, chkAppareil}, {cmbEtablissement, chkEtablissement}, {cmbPaiementUsager, chkPaiementUsager},
        {cmbPaiementAcc, chkPaiementAcc}, {txtMontant, chkPaiementUsager}, {txtMontantAcc, chkPaiementAcc},
        {txtCommentaire, chkCommentaire}, {optCommentaire1, optCommentaire1}, {optCommentaire2, optCommentaire2}};
    for (auto [editor, caption] : pairs) captions_->paint(editor, caption);
}

bool FenModiReserv::eventFilter(QObject* watched, QEvent* event)
{
    // The interval and amount boxes select their whole text on entry (once the
    // amount box has put back the text typed in it).
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    // The interval keys: 1 to 4, on either keyboard, without Shift, Ctrl or Alt,
    // set the up-down and move on. Every other key finds the box read-only and
    // goes on to the window (Enter, Esc, Ctrl+E).
    if (watched == txtIntervalle && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // The keypad modifier is not in the mask, which is what lets the digits of the numeric
        // keypad through.
        const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (!mods && k->key() >= Qt::Key_1 && k->key() <= Qt::Key_4) {
            // Qt numbers the digit keys in sequence, so Key_3 minus Key_0 gives 3.
            UpdIntervalle->setValue(k->key() - Qt::Key_0);
            ui::KeySender::send(ui::vk::Tab);
            // The key ends here; passed on, it would reach the read-only box and then the window.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Fills the two address lists with the addresses of the user on the board's current row, even when
// other users' rows are selected too. Without a current row the lists stay as they were.
void FenModiReserv::RefreshAdressesUsager()
{
    ErrorTrap trap(LoadResString(str::ErrorRefreshingUserAddresses), 0);
    const services::BoardAccess board;
    if (!board.hasCurrentRow()) return;
    trap.step([&] {
        catalogue().Commands(QStringLiteral("QueryAdresseUsager"))
            .setParameter(QStringLiteral("TmpMatricule"), board.recordset()->value(QStringLiteral("Matricule")));
        catalogue().openQuery(QStringLiteral("QueryAdresseUsager"));
    });
    for (controls::DataCombo* c : {cmbAdrDepart, cmbAdrDestination})
        trap.step([&] { c->bind(QStringLiteral("QueryAdresseUsager"), QStringLiteral("ListeAdresses"), QStringLiteral("NoAdresse")); });
}

// Shows the values of the board's current row in the editors, enabled or not, and sets no check
// box itself, so a value shown here counts as a change only once its box is ticked.
void FenModiReserv::TransfertReservation()
{
    using namespace services;
    ErrorTrap trap(LoadResString(str::ErrorSavingReservation), 0);
    const services::BoardAccess board;
    if (!board.hasCurrentRow()) return;
    db::Recordset& rs = *board.recordset();
    auto field = [&](const char* name) { return rs.field(QString::fromUtf8(name)); };
    if (ModeOperation == 0) {
        trap.step([&] { TransfertDateDTPicker(*dtpDateDebut, field("DateDebut")); });
        trap.step([&] { TransfertDateDTPicker(*dtpDateFin, field("DateFin")); });
        trap.step([&] { TransfertChampTextBoxBis(*txtIntervalle, field("Intervalle")); });
        trap.step([&] { TransfertChampCombo(*cmbJourSemaine, field("JourneeDeLaSemaine")); });
    } else {
        trap.step([&] { TransfertDateDTPicker(ModeOperation == 1 ? *dtpDateReservation : *dtpDateTransport, field("DateTransport")); });
    }
    // Statistics rows take no address or comment here: btnOk_Click leaves these columns out in
    // mode 3 as well, so the two tests must stay alike.
    if (ModeOperation != 3) {
        trap.step([&] { TransfertChampCombo(*cmbAdrDepart, field("NoAdresseDepart")); });
        trap.step([&] { TransfertChampCombo(*cmbAdrDestination, field("NoAdresseArrivee")); });
        trap.step([&] {
            // The text is shown only for a type above 0; with type 0 a stored comment is left out
            // of the box.
            const int type = int(rs.value(QStringLiteral("TypeCommentaire")).toLong());
            controls::clearOptions(*commentaire_);   // a change that sets no display shows neither
            if (type == 1 || type == 2) (type == 1 ? optCommentaire1 : optCommentaire2)->setChecked(true);
            txtCommentaire->setPlainText(type > 0 ? rs.value(QStringLiteral("Commentaire")).toText() : QString());
        });
    }
    trap.step([&] { TransfertChampCombo(*cmbEtablissement, field("Etablissement")); });
    trap.step([&] { TransfertChampCombo(*cmbMotif, field("Motif")); });
    trap.step([&] { TransfertChampCombo(*cmbAppareil, field("Appareil")); });
    trap.step([&] { TransfertChampCombo(*cmbPaiementUsager, field("ModePaiement")); });
    // The column is named differently for trips; btnOk_Click makes the same choice when it writes.
    trap.step([&] { TransfertChampCombo(*cmbPaiementAcc, field(ModeOperation == 3 ? "ModePaieAcc" : "ModePaiementAccompagnateur")); });
    // The amounts follow the payment modes: a change of mode makes defaultAmount fill the box with
    // the mode's own amount, and the amount of the row must replace it.
    trap.step([&] { txtMontant->setRawText(valueText(rs.value(QStringLiteral("Montant")))); });
    trap.step([&] { txtMontantAcc->setRawText(valueText(rs.value(QStringLiteral("MontantAcc")))); });
}

// Sets the window up for ModeOperation and runs before it is shown. Only the strip of the mode is
// visible and enabled; the shared fields stay, except the addresses, which mode 3 does not use.
void FenModiReserv::Form_Activate()
{
    const int mode = ModeOperation;
    // The address lists are bound first, so that TransfertReservation finds them in place when it
    // sets the address codes.
    if (mode != 3) RefreshAdressesUsager();
    frmModiReg->setVisible(mode == 0);
    frmModiOcc->setVisible(mode == 1);
    frmStat->setVisible(mode == 3);
    frmModiReg->setEnabled(mode == 0);
    frmModiOcc->setEnabled(mode == 1);
    frmStat->setEnabled(mode == 3);
    // ChampsOK and btnOk_Click skip a disabled check box, so this keeps the address columns out of
    // a change to statistics.
    chkAdrDepart->setEnabled(mode != 3);
    chkAdrDestination->setEnabled(mode != 3);
    TransfertReservation();
    (mode == 0 ? chkDateDebut : mode == 1 ? chkDateReservation : chkDateTransport)->setFocus();
}

void FenModiReserv::ChangementCouleur()
{
    ErrorTrap trap(LoadResString(str::ErrorColouringFields), 0);
    const std::pair<QCheckBox*, controls::DataCombo*> boxes[] = {
        {chkAdrDepart, cmbAdrDepart}, {chkAdrDestination, cmbAdrDestination}, {chkMotif, cmbMotif},
        {chkAppareil, cmbAppareil}, {chkEtablissement, cmbEtablissement}, {chkPaiementUsager, cmbPaiementUsager},
        {chkPaiementAcc, cmbPaiementAcc}};
    for (auto [c, combo] : boxes)
        trap.step([&] { services::markRequired(combo, c->isChecked() && combo->boundText().isEmpty()); });
}

// Stops at the first ticked combo without a code and moves the focus there. The order is not that
// of the screen: with Etablissement and Motif both empty, the focus goes to Etablissement,
// although Motif stands above it.
bool FenModiReserv::ChampsOK()
{
    const std::pair<QCheckBox*, controls::DataCombo*> order[] = {
        {chkAdrDepart, cmbAdrDepart}, {chkAdrDestination, cmbAdrDestination}, {chkEtablissement, cmbEtablissement},
        {chkMotif, cmbMotif}, {chkAppareil, cmbAppareil}, {chkPaiementUsager, cmbPaiementUsager},
        {chkPaiementAcc, cmbPaiementAcc}};
    for (auto [c, combo] : order)
        if (c->isEnabled() && c->isChecked() && combo->boundText().isEmpty()) {
            combo->setFocus();
            return false;
        }
    return true;
}

// Returns the message that forbids the dates entered, or an empty string when there is none. Only
// ticked dates are looked at, and mode 3 has no date rule here.
QString FenModiReserv::refusal() const
{
    if (ModeOperation == 0) {
        // Taken as a variant because the end date may be absent, and an absent end is not compared
        // with the start. With a start on the 10th and an end on the 5th of the same month the
        // change is refused; an end on the day of the start passes this comparison.
        const QVariant fin = dtpDateFin->value();
        if (chkDateDebut->isChecked() && chkDateFin->isChecked() && fin.isValid() && fin.toDate() < dtpDateDebut->date())
            return QString::fromUtf8(kEndBeforeStartMessage);
        if (chkDateDebut->isChecked()) return boundaryRefusal(dtpDateDebut->date());
        if (chkDateFin->isChecked() && fin.isValid()) return boundaryRefusal(fin.toDate());
    }
    if (ModeOperation == 1 && chkDateReservation->isChecked()) return boundaryRefusal(dtpDateReservation->date());
    return {};
}

// Runs in three parts: checks on the window alone, gathering of the change, then the rows and the
// write. Each refusal returns before writeGroupChange, so a refused change stores nothing.
void FenModiReserv::btnOk_Click()
{
    // Called before ChampsOK, so all the missing fields are marked although the focus goes to just
    // the first.
    ChangementCouleur();
    if (!ChampsOK()) return;
    if (const QString r = refusal(); !r.isEmpty()) {
        ui::Prompt::message(QApplication::applicationName(), r);
        return;
    }
    ErrorTrap trap(LoadResString(str::ErrorSavingReservation), 0);
    const services::BoardAccess board;
    db::Recordset* rs = board.recordset();
    // Taken now, because the loop over the selection moves the board's recordset.
    const db::Bookmark kept = board.current();
    const int mode = ModeOperation;

    GroupChange change;
    change.mode = mode;
    // Adds a column to the change only when its box is ticked and enabled. An empty value is
    // dropped unless emptyLeavesIt is false, so a ticked but empty interval leaves the stored one,
    // while "2" adds the pair Intervalle and "2".
    auto put = [&](QCheckBox* c, const char* column, const db::Value& v, bool emptyLeavesIt = true) {
        if (!c->isChecked() || !c->isEnabled()) return;
        if (emptyLeavesIt && (v.isNull() || (v.type() == db::Value::Type::Text && v.toText().isEmpty()))) return;
        change.fields << qMakePair(QString::fromUtf8(column), v);
    };
    if (mode == 0) {
        put(chkDateDebut, "DateDebut", db::Value(dtpDateDebut->date()));
        // The one call that lets an empty value through: a ticked end date without a date is
        // passed on, so that an end can be removed as well as set.
        put(chkDateFin, "DateFin", db::Value::fromVariant(dtpDateFin->value()), false);
        put(chkIntervalle, "Intervalle", db::Value(txtIntervalle->text()));
        put(chkJourSemaine, "JourneeDeLaSemaine", db::Value(cmbJourSemaine->boundText()));
    }
    if (mode == 1) put(chkDateReservation, "DateTransport", db::Value(dtpDateReservation->date()));
    if (mode == 3) put(chkDateTransport, "DateTransport", db::Value(dtpDateTransport->date()));
    if (mode != 3) {
        put(chkAdrDepart, "NoAdresseDepart", db::Value(cmbAdrDepart->boundText()));
        put(chkAdrDestination, "NoAdresseArrivee", db::Value(cmbAdrDestination->boundText()));
        if (chkCommentaire->isChecked()) {
            put(chkCommentaire, "Commentaire", db::Value(txtCommentaire->toPlainText()));
            // Added without put, so that 0 is written too when neither display is chosen; 1 and 2
            // are the numbers TransfertReservation reads back.
            change.fields << qMakePair(QStringLiteral("TypeCommentaire"),
                                       db::Value(optCommentaire1->isChecked() ? 1 : optCommentaire2->isChecked() ? 2 : 0));
        }
        // Only the ticked address boxes that hold a code join the users' lists.
        for (auto [c, combo] : {std::pair{chkAdrDepart, cmbAdrDepart}, std::pair{chkAdrDestination, cmbAdrDestination}})
            if (c->isChecked() && !combo->boundText().isEmpty()) change.addresses << combo->boundText().toLongLong();
    }
    put(chkEtablissement, "Etablissement", db::Value(cmbEtablissement->boundText()));
    put(chkMotif, "Motif", db::Value(cmbMotif->boundText()));
    put(chkAppareil, "Appareil", db::Value(cmbAppareil->boundText()));
    put(chkPaiementUsager, "ModePaiement", db::Value(cmbPaiementUsager->boundText()));
    put(chkPaiementAcc, mode == 3 ? "ModePaieAcc" : "ModePaiementAccompagnateur", db::Value(cmbPaiementAcc->boundText()));
    // The result of amount is tested before it is dereferenced, so a text that gives no amount
    // leaves the column out; otherwise the value goes in as currency, not as text.
    for (auto [c, box, column] : {std::tuple{chkMontantUsager, txtMontant, "Montant"}, std::tuple{chkMontantAcc, txtMontantAcc, "MontantAcc"}})
        if (c->isChecked() && !box->rawText().isEmpty() && box->amount()) put(c, column, db::Value::currency(*box->amount()));
    // The date the trips were queried with, read from the query itself; dtpDateTransport may
    // already hold the new date the operator wants.
    if (mode == 3) change.tripsDate = catalogue().Commands(QStringLiteral("QueryTranspEff")).parameter(QStringLiteral("TmpDateTransport")).value.toDate();

    QList<GroupRow> rows;
    QString dated;
    trap.step([&] {
        // Emptied inside the step, so that a second run of the step does not list the rows twice.
        rows.clear();
        const QString key = mode == 3 ? QStringLiteral("Notransport") : groupKey(mode);
        for (db::Bookmark b : board.selection()) {
            rs->setBookmark(b);
            rows << GroupRow{rs->value(key).toLong(), rs->value(QStringLiteral("Matricule")).toText()};
            // refusal has looked at the new date; here the date each occasional reservation holds
            // now is tested too, and the first message found is kept.
            if (mode == 1 && dated.isEmpty()) dated = boundaryRefusal(rs->value(QStringLiteral("DateTransport")).toDate());
        }
    });
    if (trap.leaving()) return;
    if (!dated.isEmpty()) {
        ui::Prompt::message(QApplication::applicationName(), dated);
        return;
    }
    // -1 stands for a write that did not finish: if the step fails, missing keeps it and the
    // method returns without the message below. A result of 0 means written, and a positive one
    // brings the message about a missing row.
    qint64 missing = -1;
    trap.step([&] { missing = writeGroupChange(change, rows); });
    if (missing != 0) {
        if (missing > 0) ui::Prompt::message(QApplication::applicationName(), QString::fromUtf8(kRowGoneMessage));
        return;   // nothing written: the window stays open
    }
    if (mode == 0) services::MarqueReservationsRegModifiees();
    else if (mode == 1) services::MarqueReservationsOccModifiees();
    else services::MarqueTransportsModifies();
    // The change is already stored, so a failure to return to the former row must not be shown as
    // a failed save.
    services::ignoringFailure([&] {
        if (!kept.isNull()) board.moveTo(kept);
    });
    dismiss();
}

void FenModiReserv::keyPressEvent(QKeyEvent* e)
{
    // Escape takes the same way out as Annuler instead of QDialog's own reject.
    if (e->key() == Qt::Key_Escape) dismiss();
    else QDialog::keyPressEvent(e);
}

// The way out shared by Annuler, Escape, the combos' cancel and a successful OK, so that they all
// end the window alike through Forms.
void FenModiReserv::dismiss()
{
    services::Forms::dismiss(*this);
}

void FenModiReserv::Show()
{
    // Comes before the size is fixed, since the layout counts only the strip that the mode has
    // made visible.
    Form_Activate();
    // A fixed border, at least the window's own size; the regular reservations'
    // strip is wider than that.
    setFixedSize(sizeHint().expandedTo(QSize(ui::twipsToPixels(9210), ui::twipsToPixels(5175))));
    services::mainwindow::runModalOver(*this);
}

void installFenModiReserv()
{
    services::CallOuts::set(services::members::FenModiReserv::Show, [](int mode) {
        FenModiReserv& f = services::Forms::load<FenModiReserv>();
        // The mode must be in place before Show, whose Form_Activate reads it to choose the strip,
        // the columns and the focus.
        f.ModeOperation = mode;
        f.Show();
    });
}

} // namespace withdrawals
