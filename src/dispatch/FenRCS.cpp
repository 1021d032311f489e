/*
 * Shows the dispatch of the board's current row in a modal dialog and hands the operator's changes
 * to the board as an RcsChange. When first shown it fills the controls and remembers the view, the
 * row and the selection; OK puts these back on the grid before it writes, so the change goes to
 * the rows chosen at the opening. The run list follows the route through a parameter of a shared
 * query, so the route has to be set before the run. Two values of the list state steer it:
 * ToucheRCS decides where the focus goes, ModeHeureRCS which change is written.
 */
#include "dispatch/FenRCS.h"

#include "dispatch/BoardDispatch.h"
#include "data/VelmoranData.h"
#include "platform/controls/Caption.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/FormControls.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/TimePicker.h"
#include "platform/controls/UpDown.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/KeySender.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/TitleWidth.h"
#include "services/CallOuts.h"
#include "services/ComboEntry.h"
#include "services/DataFonctions.h"
#include "services/EditorRegistry.h"
#include "services/ErrorTrap.h"
#include "services/FirstShow.h"
#include "services/ListState.h"
#include "services/ListViews.h"
#include "services/StringTable.h"
#include "services/TelephonesKey.h"
#include "services/TimeEntry.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace dispatch {

using services::listState;
namespace views = services::views;

namespace {

// The combo's binding, the query parameter and the recordset must name the same query, hence one
// constant.
const QString kCourses = QStringLiteral("QueryCoursesCombo");

QString hhmm(const db::Value& v) { return v.isNull() ? QString() : v.toTime().toString(QStringLiteral("HH:mm")); }

} // namespace

FenRCS::FenRCS(BoardDispatch& board, QWidget* owner) : QDialog(owner, ui::fixedDialogFlags(Qt::Tool)), board_(board)
{
    setObjectName(QStringLiteral("FenRCS"));
    setWindowTitle(QStringLiteral("Route, Course, Séquence d'embarquement et de débarquement"));
    services::previewTelephonesKey(*this);
    // Modal however it is shown: the window manager then gives it the keyboard as it opens.
    setModal(true);
    buildLayout();
    wireControls();
    // Filling waits for the first show, because it sets the focus and may send keys, which need a
    // window on screen. The controls have to be built and connected by then, in that order, as the
    // filling relies on their signals.
    services::fillWhenFirstShown(*this, [this] { Form_Activate(); });
}

void FenRCS::buildLayout()
{
    fraInfos = new QGroupBox(this);
    fraInfos->setObjectName(QStringLiteral("fraInfos"));
    // Disabling the frame disables the three fields inside it: they inform and are not edited.
    fraInfos->setEnabled(false);
    CRCSNoReservation = new QLineEdit;
    CRCSNoReservation->setObjectName(QStringLiteral("CRCSNoReservation"));
    CRCSNoReservation->setReadOnly(true);
    CRCSHeureDepart = new controls::MaskEdit;
    CRCSHeureDepart->setObjectName(QStringLiteral("CRCSHeureDepart"));
    CRCSHeureRendezVous = new controls::MaskEdit;
    CRCSHeureRendezVous->setObjectName(QStringLiteral("CRCSHeureRendezVous"));
    for (controls::MaskEdit* m : {CRCSHeureDepart, CRCSHeureRendezVous}) {
        m->setMask(QStringLiteral("##:##"));
        m->setReadOnly(true);
    }
    auto* infos = new QGridLayout(fraInfos);
    infos->addWidget(new QLabel(QStringLiteral("No Réservation")), 0, 0);
    infos->addWidget(CRCSNoReservation, 0, 1);
    infos->addWidget(new QLabel(QStringLiteral("Heure de départ")), 1, 0);
    infos->addWidget(CRCSHeureDepart, 1, 1);
    infos->addWidget(new QLabel(QStringLiteral("Heure du Rendez-vous")), 2, 0);
    infos->addWidget(CRCSHeureRendezVous, 2, 1);

    CRCSRoute = new controls::DataCombo;
    CRCSRoute->setObjectName(QStringLiteral("CRCSRoute"));
    CRCSRoute->bind(QStringLiteral("QueryRoutes"), QStringLiteral("NoEtNomRoute"), QStringLiteral("NuméroRoute"));
    cmbCourse = new controls::DataCombo;
    cmbCourse->setObjectName(QStringLiteral("cmbCourse"));
    // The second name is the field displayed, the third the code behind it. text() gives the first
    // of these and boundText() the second, and OK checks both.
    cmbCourse->bind(kCourses, QStringLiteral("ListeCourse"), QStringLiteral("CodeCourse"));

    auto orderBox = [](const char* name) {
        auto* box = new QLineEdit(QStringLiteral("0"));
        box->setObjectName(QString::fromUtf8(name));
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(60);
        return box;
    };
    auto spin = [](const char* name, QLineEdit* box) {
        auto* u = new controls::UpDown;
        u->setObjectName(QString::fromUtf8(name));
        u->setBuddy(box);
        // Same bounds as the clamp in orderOf, so the arrows cannot reach a number that OK would
        // alter.
        u->setRange(0, 999);
        // The arrows stay out of the focus chain, so Tab goes from one order box to the next
        // field.
        u->setFocusPolicy(Qt::NoFocus);
        return u;
    };
    txtEmbarque = orderBox("txtEmbarque");
    updEmbarque = spin("updEmbarque", txtEmbarque);
    txtDebarque = orderBox("txtDebarque");
    updDebarque = spin("updDebarque", txtDebarque);

    CRCSHeureRepartition = new controls::TimePicker(nullptr, false);
    CRCSHeureRepartition->setObjectName(QStringLiteral("CRCSHeureRepartition"));

    BRCSOK = new QPushButton(QStringLiteral("OK"));
    BRCSOK->setObjectName(QStringLiteral("BRCSOK"));
    // Enter in the dialog presses OK.
    BRCSOK->setDefault(true);
    BRCSAnnuler = new QPushButton(QStringLiteral("Annuler"));
    BRCSAnnuler->setObjectName(QStringLiteral("BRCSAnnuler"));

    chkRefusAcc = new QCheckBox(QStringLiteral("Refus &acc."));
    chkRefusAcc->setObjectName(QStringLiteral("chkRefusAcc"));
    QFont bold = chkRefusAcc->font();
    bold.setBold(true);
    chkRefusAcc->setFont(bold);

    // The impossibility box heads the frame that holds the code.
    fraCodeImpossibilite = new QGroupBox;
    fraCodeImpossibilite->setObjectName(QStringLiteral("fraCodeImpossibilite"));
    chkCodeImpossibilite = new QCheckBox(QStringLiteral("Code d'&impossibilité"));
    chkCodeImpossibilite->setObjectName(QStringLiteral("chkCodeImpossibilite"));
    CRCSCodeImpossibilite = new controls::DataCombo;
    CRCSCodeImpossibilite->setObjectName(QStringLiteral("CRCSCodeImpossibilite"));
    CRCSCodeImpossibilite->bind(QStringLiteral("QueryCodesImpossibilite"), QStringLiteral("ListeCodeImpossibilite"),
                                QStringLiteral("Code"));
    auto* imposs = new QVBoxLayout(fraCodeImpossibilite);
    imposs->addWidget(chkCodeImpossibilite);
    imposs->addWidget(CRCSCodeImpossibilite);

    auto* form = new QGridLayout;
    form->addWidget(controls::caption(QStringLiteral("&Route"), CRCSRoute, true), 0, 0);
    form->addWidget(CRCSRoute, 0, 1, 1, 3);
    form->addWidget(controls::caption(QStringLiteral("&Course"), cmbCourse, true), 1, 0);
    form->addWidget(cmbCourse, 1, 1, 1, 3);
    form->addWidget(controls::caption(QStringLiteral("&Embarquement"), txtEmbarque, false), 2, 0);
    form->addLayout(controls::withUpDown(txtEmbarque, updEmbarque), 2, 1);
    form->addWidget(controls::caption(QStringLiteral("&Débarquement"), txtDebarque, false), 2, 2);
    form->addLayout(controls::withUpDown(txtDebarque, updDebarque), 2, 3);
    form->addWidget(controls::caption(QStringLiteral("&Heure de répartition"), CRCSHeureRepartition, true), 3, 0);
    form->addWidget(CRCSHeureRepartition, 3, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BRCSOK);
    buttons->addWidget(BRCSAnnuler);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(fraInfos, 1);
    top->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkRefusAcc);
    bottom->addWidget(fraCodeImpossibilite, 1);
    // Installed on the dialog, this layout makes it the parent, and so the owner, of the widgets
    // created above without one.
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(form);
    all->addLayout(bottom);
    // A spacer without height whose fixed width keeps the dialog from getting narrower than its
    // title.
    all->addSpacerItem(new QSpacerItem(ui::titleWidth(*this), 0, QSizePolicy::Fixed, QSizePolicy::Fixed));

    // Tab order: route, run, boarding, drop-off, time, OK, Annuler, refusal, impossibility, code.
    controls::tabOrder({CRCSRoute, cmbCourse, txtEmbarque, txtDebarque, CRCSHeureRepartition, BRCSOK, BRCSAnnuler,
                        chkRefusAcc, chkCodeImpossibilite, CRCSCodeImpossibilite});
}

void FenRCS::wireControls()
{
    // Passed to the three combos so that a cancel from inside them takes the same path as the
    // button, including the clearing of the run filter.
    auto cancel = [this] { BRCSAnnuler_Click(); };
    using services::EditorTable;
    services::wireComboEntry(*CRCSRoute, services::comboEditorOf(EditorTable::Routes), 2, cancel);
    services::wireComboEntry(*cmbCourse, services::comboEditorOf(EditorTable::Courses), 3, cancel);
    services::wireComboEntry(*CRCSCodeImpossibilite, services::comboEditorOf(EditorTable::CodesImpossibilite), -1,
                             cancel);
    services::wireTimeEntry(*CRCSHeureRepartition);
    connect(CRCSRoute, &controls::DataCombo::change, this, &FenRCS::CRCSRoute_Change);
    // Second half of the key hand-over begun in Form_Activate: if the combo did not have the focus
    // then, the waiting characters are sent when it gets it. Later focus changes find the string
    // empty and send nothing.
    connect(CRCSRoute, &controls::DataCombo::gotFocus, this, [this] {
        if (!pendingKeys_.isEmpty()) sendTypedKeys();
    });
    connect(chkCodeImpossibilite, &QCheckBox::toggled, this, &FenRCS::chkCodeImpossibilite_Click);
    connect(BRCSOK, &QPushButton::clicked, this, &FenRCS::BRCSOK_Click);
    connect(BRCSAnnuler, &QPushButton::clicked, this, &FenRCS::BRCSAnnuler_Click);
    for (QLineEdit* box : {txtEmbarque, txtDebarque}) {
        services::wireOrderBox(*box);
    }
}

// The string is emptied before the first key goes out, so a focus change caused by the keys cannot
// send them twice. Letters go as upper case because key codes use it: "b" is sent as 66.
void FenRCS::sendTypedKeys()
{
    const QString keys = pendingKeys_;
    pendingKeys_.clear();
    for (QChar c : keys) ui::KeySender::send(c.toUpper().unicode());
}

// Copies the board's current row into the controls. Without a current row it stops before ligne_
// is set, and remetLignes then refuses the write.
void FenRCS::Form_Activate()
{
    db::Recordset* rs = board_.view();
    if (!rs || !rs->hasCurrentRow()) return;
    const int mode = board_.mode();
    // View, row and selection are noted now because the board may change while the dialog is open;
    // remetLignes compares with them and restores them.
    vue_ = mode;
    ligne_ = rs->bookmark();
    selection_ = board_.grid().selBookmarks().items();
    services::ErrorTrap trap(services::LoadResString(str::DispatchWindowInitFailed), 0);
    // The views do not have the same fields, so a field the current one lacks reads as null
    // instead of failing.
    auto value = [rs](const char* field) {
        const int i = rs->fieldIndex(QString::fromUtf8(field));
        return i < 0 ? db::Value() : rs->value(i);
    };
    trap.step([&] {
        // The impossibility code and the escort refusal can be edited in the by-date view; in the
        // other views both are emptied and disabled.
        if (mode == views::ReservationDate) {
            CRCSCodeImpossibilite->setEnabled(true);
            const QString code = value("CodeImpossibilite").toText();
            // Remembered for OK, which sends the order to clear a code if the row had one at the
            // opening.
            codeAtLoad_ = !code.isEmpty();
            chkCodeImpossibilite->setChecked(codeAtLoad_);
            chkCodeImpossibilite->setEnabled(true);
            // Set here as well as in the toggle handler, because toggled is not emitted when the
            // box already has the wanted state.
            CRCSCodeImpossibilite->setEnabled(codeAtLoad_);
            if (codeAtLoad_) CRCSCodeImpossibilite->setBoundText(code);
            else CRCSCodeImpossibilite->setText(QString());
            // The refusal applies to rows with escorts. With a count of 0 the box is unticked and
            // disabled, and OK then leaves refusAcc untouched.
            const bool escorts = value("#Accompagnteurs").toLong() > 0;
            chkRefusAcc->setEnabled(escorts);
            chkRefusAcc->setChecked(escorts && value("RefusAcc").toBool());
        } else {
            chkCodeImpossibilite->setChecked(false);
            chkCodeImpossibilite->setEnabled(false);
            CRCSCodeImpossibilite->setText(QString());
            CRCSCodeImpossibilite->setEnabled(false);
            chkRefusAcc->setChecked(false);
            chkRefusAcc->setEnabled(false);
        }
    });
    trap.step([&] {
        // Occasional reservations carry their number in a field of their own.
        const db::Value no = value(mode == views::ReservationOcc ? "NoReservationOcc" : "NoReservationReg");
        CRCSNoReservation->setText(no.isNull() ? QString() : QString::number(no.toLong()));
    });
    trap.step([&] { services::AfficheTexteMaskEdBox(*CRCSHeureRendezVous, hhmm(value("HeureRendezVous"))); });
    trap.step([&] { services::AfficheTexteMaskEdBox(*CRCSHeureDepart, hhmm(value("HeureDepart"))); });
    trap.step([&] {
        db::Value t = value("HeureRepartition");
        // A row without a dispatch time proposes its departure time, and 00:00 if it has neither.
        if (t.isNull()) t = value("HeureDepart");
        CRCSHeureRepartition->setValue(t.isNull() ? QTime(0, 0) : t.toTime());
    });
    trap.step([&] {
        const db::Value route = value("Route");
        if (route.isNull()) CRCSRoute->setText(QString());
        else CRCSRoute->setBoundText(route.toText());
        // Called directly so that the run list is that of this route even if setting the combo
        // raised no change. It has to come before the run is set, because a reload of the list
        // empties the run combo.
        CRCSRoute_Change();
        const db::Value course = value("Course");
        if (course.isNull()) cmbCourse->setText(QString());
        else cmbCourse->setBoundText(course.toText());
    });
    trap.step([&] {
        const db::Value e = value("Embarque"), d = value("Debarque");
        txtEmbarque->setText(e.isNull() ? QStringLiteral("0") : QString::number(e.toLong()));
        txtDebarque->setText(d.isNull() ? QStringLiteral("0") : QString::number(d.toLong()));
    });
    trap.step([&] {
        // "HEURE" opens the dialog for the time alone, a string that starts with a carriage return
        // or is empty just opens it, and other text is taken as characters already typed and
        // passed on to the route combo.
        const QString touche = listState().ToucheRCS;
        if (touche == QLatin1String("HEURE")) {
            // Lets the events still waiting from the opening run first, so that they do not move
            // the focus after it is set below.
            QCoreApplication::processEvents();
            // Leaves the time as the one field of the form to edit, in line with the branch of OK
            // that writes the time without a new route or run.
            for (QWidget* w : std::initializer_list<QWidget*>{CRCSRoute, cmbCourse, txtEmbarque, txtDebarque,
                                                              chkRefusAcc, chkCodeImpossibilite, CRCSCodeImpossibilite})
                w->setEnabled(false);
            CRCSHeureRepartition->setFocus();
        } else if (!touche.isEmpty() && touche.at(0) != QLatin1Char('\r')) {
            QCoreApplication::processEvents();
            // Stored before the test, since both ways out read it: sendTypedKeys at once, or the
            // gotFocus connection later.
            pendingKeys_ = touche;
            // Sent after the route combo's own entry (its list dropped down), as if typed there.
            if (CRCSRoute->hasFocus() && isActiveWindow()) {
                QCoreApplication::processEvents();
                sendTypedKeys();
            } else {
                CRCSRoute->setFocus();
            }
        }
    });
}

// Reloads the run list for the chosen route. The query is shared and keeps its last parameter,
// which tells whether its rows already belong to this route.
void FenRCS::CRCSRoute_Change()
{
    const QString route = CRCSRoute->boundText();
    if (route.isEmpty() || route == CRCSRoute->text()) return;
    const db::Value held = data::VelmoranData::instance().Commands(kCourses).parameter(QStringLiteral("TmpRoute")).value;
    db::Recordset& rs = data::VelmoranData::instance().Recordsets(kCourses);
    // Returning here also keeps the run already chosen, which the end of this method would empty.
    if (rs.isOpen() && held.toText() == route) return;   // already the runs of that route
    // The parameter is read when the query runs, so it is set before requery or open.
    data::VelmoranData::instance().Commands(kCourses).setParameter(QStringLiteral("TmpRoute"), db::Value(route));
    if (rs.isOpen()) rs.requery();
    else rs.open();
    cmbCourse->refreshList();
    // A run of the former route no longer applies. OK insists on a run, so the operator has to
    // choose one from the new list.
    cmbCourse->setText(QString());
}

void FenRCS::chkCodeImpossibilite_Click()
{
    const bool on = chkCodeImpossibilite->isChecked();
    CRCSCodeImpossibilite->setEnabled(on);
    // Key 9 is Tab: it moves the focus from the box to the code combo, the next in the tab order.
    // The combo is enabled first because a disabled widget cannot take the focus. While the dialog
    // is hidden no key is sent.
    if (on && isVisible()) ui::KeySender::send(9);
}

int FenRCS::orderOf(const QLineEdit& box)
{
    // An order box that holds no number counts as 0.
    if (!services::EstNumerique(box.text())) return 0;
    // Typed text bypasses the range of the arrows, so it is clamped here: 1200 becomes 999 and -3
    // becomes 0. toInt gives 0 for text that is not a whole number. Staying between 0 and 999
    // keeps an order apart from the special codes of the write.
    return qBound(0, box.text().toInt(), 999);
}

void FenRCS::keyPressEvent(QKeyEvent* e)
{
    // QDialog would close on Escape by itself; going through Annuler clears the run filter as
    // well.
    if (e->key() == Qt::Key_Escape) {
        BRCSAnnuler_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Puts the grid back on the row and selection of the opening. Returns false, with the grid
// untouched, if the board shows another view or the row has left it; OK must not write in that
// case.
bool FenRCS::remetLignes()
{
    db::Recordset* rs = board_.view();
    if (board_.mode() != vue_ || !rs || ligne_.isNull() || !rs->contains(ligne_)) return false;
    grid::SelBookmarks& sel = board_.grid().selBookmarks();
    sel.clear();
    // Selected rows that have left the view are dropped without a word: of three rows, one gone,
    // two are selected again.
    for (const db::Bookmark& b : selection_)
        if (rs->contains(b)) sel.add(b);
    board_.grid().setBookmark(ligne_);
    return true;
}

// Builds one change out of three kinds: time alone, impossibility code, or full dispatch. A return
// for an empty field leaves the step before accept(), so the dialog stays open with the focus on
// that field.
void FenRCS::BRCSOK_Click()
{
    services::ErrorTrap trap(services::LoadResString(str::ErrorUpdatingDispatch), 0);
    trap.step([&] {
        if (!remetLignes()) {
            ui::Prompt::message(QStringLiteral("Répartition"),
                                QStringLiteral("La réservation ") + CRCSNoReservation->text()
                                    + QStringLiteral(" n'est plus affichée: rien n'a été modifié."),
                                ui::Buttons::Ok, ui::Icon::Warning);
            reject();
            return;
        }
        // With mode 0 ajusteOrdres changes nothing, so a mode left by a drag cannot shift the
        // orders entered here.
        listState().ModeDragGrille = 0;
        RcsChange c;
        // Starting value for the three kinds of change; the impossibility branch replaces it with
        // the null time.
        c.heureRep = HeureRep::heure(CRCSHeureRepartition->time());
        // Route and run are not read from the form here and keep the defaults of RcsChange.
        if (listState().ModeHeureRCS) {
            c.intEmbarque = c.intDebarque = kOrdreZeroSiNull;
            board_.UpdateBookmarksRCS(c);
        } else if (chkCodeImpossibilite->isChecked()) {
            const QString code = CRCSCodeImpossibilite->boundText();
            if (code.isEmpty()) {
                CRCSCodeImpossibilite->setFocus();
                return;
            }
            // A reservation with an impossibility code loses its dispatch: route, run, orders and
            // time are sent as null codes along with the code itself.
            c.strRoute = c.strCourse = kCodeNull;
            c.intEmbarque = c.intDebarque = kOrdreNull;
            c.heureRep = HeureRep::nulle();
            c.codeImposs = code;
            // A disabled box means the refusal does not apply to the row, so the field keeps its
            // default and the tick is not sent.
            if (chkRefusAcc->isEnabled()) c.refusAcc = chkRefusAcc->isChecked();
            c.allerSuivant = true;
            board_.UpdateRCS(true, c);
        } else {
            // Code and text are both tested, as a combo whose text was emptied could still hold
            // the code of its former choice.
            if (CRCSRoute->boundText().isEmpty() || CRCSRoute->text().isEmpty()) {
                CRCSRoute->setFocus();
                return;
            }
            if (cmbCourse->boundText().isEmpty() || cmbCourse->text().isEmpty()) {
                cmbCourse->setFocus();
                return;
            }
            c.strRoute = CRCSRoute->boundText();
            c.strCourse = cmbCourse->boundText();
            // Both orders go through orderOf, so a box left empty or holding no number is written
            // as 0.
            c.intEmbarque = orderOf(*txtEmbarque);
            c.intDebarque = orderOf(*txtDebarque);
            // A code shown at the opening and unticked by the operator is cleared.
            if (codeAtLoad_) c.codeImposs = kCodeNull;
            if (chkRefusAcc->isEnabled()) c.refusAcc = chkRefusAcc->isChecked();
            c.allerSuivant = true;
            board_.UpdateBookmarksRCS(c);
        }
        // Reached after one of the three updates; the early returns above either keep the dialog
        // open or have already rejected it.
        accept();
    });
}

// Common way out of the button, Escape and the combos' cancel. It takes a filter left on the
// shared run list off again, so that its other users see the full list; this is not the query
// behind the run combo.
void FenRCS::BRCSAnnuler_Click()
{
    db::Recordset& runs = data::VelmoranData::instance().Recordsets(QStringLiteral("QueryCourses"));
    if (runs.isOpen() && runs.isFiltered()) runs.clearFilter();
    reject();
}

} // namespace dispatch
