// FenImprimer: its controls, the tree and its catalogue, the load sequence
// with the preselection, the parameter set-up of a node, and the keyboard.
#include "printing/FenImprimer.h"

#include "printing/PrintState.h"
#include "printing/ReportCatalogue.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/FormControls.h"
#include "platform/controls/ReadsWhole.h"
#include "platform/controls/TimePicker.h"
#include "platform/controls/UpDown.h"
#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"
#include "data/VelmoranData.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Prompt.h"
#include "services/CallOuts.h"
#include "services/ComboEntry.h"
#include "services/DateEntry.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/RefreshFonctions.h"
#include "services/StringTable.h"
#include "services/TelephonesKey.h"
#include "services/TimeEntry.h"
#include "services/ListViews.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace printing {

namespace views = services::views;

using services::ErrorTrap;
using services::LoadResString;

namespace {
constexpr int KeyRole = Qt::UserRole;

using controls::named;
} // namespace

// The controls must exist before Form_Load() fills the tree and applies the preselection, so a
// constructed window is already set up for its report when it is shown.
FenImprimer::FenImprimer(QWidget* parent) : QDialog(parent, ui::fixedDialogFlags(Qt::Tool))
{
    setObjectName(QStringLiteral("FenImprimer"));
    setWindowTitle(QStringLiteral("Imprimer"));
    setModal(true);
    services::previewTelephonesKey(*this);
    buildControls();
    Form_Load();
}

FenImprimer::~FenImprimer()
{
    Form_Unload();
}

// Form_Load() runs only from the constructor, so an instance left from an earlier call would keep
// its old dates and preselection. Unloading on both sides of the modal run keeps one call's window
// from being carried into the next.
void FenImprimer::Show()
{
    services::Forms::unload<FenImprimer>();
    FenImprimer& w = services::Forms::load<FenImprimer>();
    ui::Prompt::runModal(w);
    services::Forms::unload<FenImprimer>();
}

void FenImprimer::buildControls()
{
    TreePrint = named(new QTreeWidget(this), QStringLiteral("TreePrint"));
    TreePrint->setHeaderHidden(true);
    TreePrint->setColumnCount(1);
    TreePrint->setMinimumWidth(230);

    BImprimer = named(new QPushButton(QStringLiteral("&Imprimer"), this), QStringLiteral("BImprimer"));
    BOK = named(new QPushButton(QStringLiteral("&Aperçu"), this), QStringLiteral("BOK"));
    BAnnuler = named(new QPushButton(QStringLiteral("Fer&mer"), this), QStringLiteral("BAnnuler"));
    // Enter prints wherever a control leaves the key unhandled. The other buttons have
    // auto-default off, since an auto-default button takes over as the default while it has the
    // focus.
    BImprimer->setDefault(true);
    BImprimer->setAutoDefault(true);
    BOK->setAutoDefault(false);
    BAnnuler->setAutoDefault(false);

    // ---- "Sélection"
    FrameDateHeure = named(new QGroupBox(QStringLiteral("Sélection"), this), QStringLiteral("FrameDateHeure"));
    lblDate[0] = named(new QLabel(QStringLiteral("&Date"), FrameDateHeure), QStringLiteral("lblDate(0)"));
    lblDate[1] = named(new QLabel(QStringLiteral("au"), FrameDateHeure), QStringLiteral("lblDate(1)"));
    dteDateDebut = named(new controls::DatePicker(FrameDateHeure), QStringLiteral("dteDateDebut"));
    dteDateFin = named(new controls::DatePicker(FrameDateHeure), QStringLiteral("dteDateFin"));
    lblDate[0]->setBuddy(dteDateDebut);
    lblRoute = named(new QLabel(QStringLiteral("&Route"), FrameDateHeure), QStringLiteral("lblRoute"));
    cmbRoute = named(new controls::DataCombo(FrameDateHeure), QStringLiteral("cmbRoute"));
    lblRoute->setBuddy(cmbRoute);
    lblLignes = named(new QLabel(QStringLiteral("# &Lignes"), FrameDateHeure), QStringLiteral("lblLignes"));
    txtLignes = named(new QLineEdit(QStringLiteral("0"), FrameDateHeure), QStringLiteral("txtLignes"));
    txtLignes->setMaxLength(1);
    txtLignes->setReadOnly(true);
    txtLignes->setFixedWidth(24);
    lblLignes->setBuddy(txtLignes);
    UpdLignes = named(new controls::UpDown(FrameDateHeure), QStringLiteral("UpdLignes"));
    UpdLignes->setBuddy(txtLignes);
    // The same limits are written into eventFilter(), which accepts only the keys 0 to 4; a wider
    // range has to be changed in both places.
    UpdLignes->setRange(0, 4);
    UpdLignes->setValue(0);
    lblHeure[0] = named(new QLabel(QStringLiteral("&Heure"), FrameDateHeure), QStringLiteral("lblHeure(0)"));
    lblHeure[1] = named(new QLabel(QString::fromUtf8("jusqu'à"), FrameDateHeure), QStringLiteral("lblHeure(1)"));
    dteHeureDebut = named(new controls::TimePicker(FrameDateHeure), QStringLiteral("dteHeureDebut"));
    dteHeureFin = named(new controls::TimePicker(FrameDateHeure), QStringLiteral("dteHeureFin"));
    lblHeure[0]->setBuddy(dteHeureDebut);
    dteHeureDebut->setValue(QTime(6, 0));
    dteHeureFin->setValue(QTime(19, 0));

    auto* sel = new QGridLayout(FrameDateHeure);
    sel->addWidget(lblDate[0], 0, 0);
    sel->addWidget(dteDateDebut, 0, 1);
    sel->addWidget(lblDate[1], 0, 2);
    sel->addWidget(dteDateFin, 0, 3);
    sel->addWidget(lblHeure[0], 1, 0);
    sel->addWidget(dteHeureDebut, 1, 1);
    sel->addWidget(lblHeure[1], 1, 2);
    sel->addWidget(dteHeureFin, 1, 3);
    sel->addWidget(lblRoute, 2, 0);
    sel->addWidget(cmbRoute, 2, 1, 1, 3);
    auto* lines = new QHBoxLayout;
    lines->addWidget(txtLignes);
    lines->addWidget(UpdLignes);
    lines->addStretch(1);
    sel->addWidget(lblLignes, 3, 0);
    sel->addLayout(lines, 3, 1);

    // ---- "&Tri"
    frmTri = named(new QGroupBox(QStringLiteral("&Tri"), this), QStringLiteral("frmTri"));
    txtTri = named(new QLabel(QString::fromUtf8("&Première clef de tri"), frmTri), QStringLiteral("txtTri"));
    for (int i = 0; i < 3; ++i) {
        cmbChampTri[size_t(i)] = named(new controls::DataCombo(frmTri, false), QStringLiteral("cmbChampTri(%1)").arg(i));
        cmbChampTri[size_t(i)]->setMinimumWidth(200);
    }
    txtTri->setBuddy(cmbChampTri[0]);
    chkClefTri[0] = named(new QCheckBox(QString::fromUtf8("D&euxième clef de tri"), frmTri), QStringLiteral("chkClefTri(0)"));
    chkClefTri[1] = named(new QCheckBox(QString::fromUtf8("Tr&oisième clef de tri"), frmTri), QStringLiteral("chkClefTri(1)"));
    chkClefTri[1]->setEnabled(false);
    txtModePaiement = named(new QLineEdit(QStringLiteral("Modes de paiement"), frmTri), QStringLiteral("txtModePaiement"));
    txtModePaiement->setReadOnly(true);
    auto* tri = new QGridLayout(frmTri);
    tri->addWidget(txtTri, 0, 0);
    tri->addWidget(cmbChampTri[0], 0, 1);
    tri->addWidget(txtModePaiement, 0, 1);   // lies over the first combo (S4)
    tri->addWidget(chkClefTri[0], 1, 0);
    tri->addWidget(cmbChampTri[1], 1, 1);
    tri->addWidget(chkClefTri[1], 2, 0);
    tri->addWidget(cmbChampTri[2], 2, 1);
    txtModePaiement->hide();

    // ---- "Filtre"
    frmFiltre = named(new QGroupBox(QStringLiteral("Filtre"), this), QStringLiteral("frmFiltre"));
    chkFiltre = named(new QCheckBox(QStringLiteral("&Filtre"), frmFiltre), QStringLiteral("chkFiltre"));
    txtFiltre = named(new QLineEdit(frmFiltre), QStringLiteral("txtFiltre"));
    txtFiltre->setReadOnly(true);
    btnFiltre = named(new QPushButton(QStringLiteral("..."), frmFiltre), QStringLiteral("btnFiltre"));
    btnFiltre->setAutoDefault(false);
    btnFiltre->setFixedWidth(28);
    auto* fil = new QHBoxLayout(frmFiltre);
    fil->addWidget(chkFiltre);
    fil->addWidget(txtFiltre, 1);
    fil->addWidget(btnFiltre);

    auto* left = new QVBoxLayout;
    left->addWidget(TreePrint, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BImprimer);
    buttons->addWidget(BOK);
    buttons->addWidget(BAnnuler);
    left->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->addWidget(FrameDateHeure);
    right->addWidget(frmTri);
    right->addWidget(frmFiltre);
    right->addStretch(1);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(right);
    // Tab follows the screen: the tree, the selection row by row, the sort keys, the filter, the buttons.
    controls::tabOrder({TreePrint, dteDateDebut, dteDateFin, dteHeureDebut, dteHeureFin, cmbRoute, txtLignes,
                        cmbChampTri[0], chkClefTri[0], cmbChampTri[1], chkClefTri[1], cmbChampTri[2], chkFiltre,
                        txtFiltre, btnFiltre, BImprimer, BOK, BAnnuler});

    // ---- events
    connect(TreePrint, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreePrint_NodeClick(item); });
    // Reacts only to a move between two items while the tree has the focus, so the preselection in
    // Form_Load() does not trigger it, and jumpTo() blocks it. A mouse click can arrive here and
    // through itemClicked as well; the second set-up then finds the key unchanged and saves
    // nothing.
    connect(TreePrint, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem* old) {
        if (item && old && item != old && TreePrint->hasFocus())
            TreePrint_NodeClick(item);   // the arrow keys select another report
    });
    connect(TreePrint, &QTreeWidget::itemDoubleClicked, this, [this] { TreePrint_DblClick(); });
    connect(BOK, &QPushButton::clicked, this, [this] { LanceApercu(); });
    connect(BImprimer, &QPushButton::clicked, this, [this] { LanceImpression(); });
    connect(BAnnuler, &QPushButton::clicked, this, [this] { BAnnuler_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(chkClefTri[size_t(i)], &QCheckBox::clicked, this, [this, i] { chkClefTri_Click(i); });
    connect(chkFiltre, &QCheckBox::clicked, this, [this] { chkFiltre_Click(); });
    connect(btnFiltre, &QPushButton::clicked, this, [this] { btnFiltre_Click(); });

    services::wireDateEntry(*dteDateDebut);
    services::wireDateEntry(*dteDateFin);
    services::wireTimeEntry(*dteHeureDebut);
    services::wireTimeEntry(*dteHeureFin);
    const auto cancel = [this] { BAnnuler_Click(); };
    services::wireComboEntry(*cmbRoute, {}, 2, cancel);
    for (controls::DataCombo* c : cmbChampTri)
        services::wireComboEntry(*c, {}, -1, cancel);

    // Key preview: the window sees every key before the control that has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    setMinimumSize(std::max(500, sizeHint().width()), std::max(308, sizeHint().height()));
}

// ---------------------------------------------------------------- load sequence

void FenImprimer::Form_Load()
{
    // The steps build on each other: the tree is filled before the preselection looks up nodes in
    // it, the dates get today before the preselection may replace them, and the report is set up
    // only once an item is selected.
    ErrorTrap trap(LoadResString(str::PrintWindowInitFailed));
    trap.step([&] { QueryDateModifie = false; });
    trap.step([&] {
        for (const CatalogueNode& n : catalogueNodes()) {
            auto* item = new QTreeWidgetItem({QString::fromUtf8(n.caption)});
            item->setData(0, KeyRole, QString::fromUtf8(n.key));
            // node() sees only items already in the tree, so a parent has to precede its children
            // in the catalogue; an entry whose parent is not found yet becomes a top-level item.
            // Adding the item also hands its ownership to the tree.
            if (QTreeWidgetItem* parent = node(QString::fromUtf8(n.parent)); parent && *n.parent)
                parent->addChild(item);
            else
                TreePrint->addTopLevelItem(item);
        }
    });
    trap.step([&] { SourceDataFiltre.clear(); });
    trap.step([&] { cmbRoute->bind(QStringLiteral("QueryRoutes"), QStringLiteral("NoEtNomRoute"), QString::fromUtf8("NuméroRoute")); });
    trap.step([&] {
        dteDateDebut->setValue(db::Clock::today());
        dteDateFin->setValue(db::Clock::today());
    });
    trap.step([&] {
        // The preselection follows the active list window and its view.
        const ActiveList active = activeList();
        // The first is the entry brought into view, the second the one set up. They can differ:
        // ModiAdmission shows U1 but selects U5. If no case matches, both stay empty, node()
        // returns null for each, and the window opens with nothing selected.
        QString visible, selected;
        if (active.form == u"FenUsagers") {
            if (active.view == views::Usagers)
                visible = selected = QStringLiteral("U1");
            else if (active.view == views::ModiAdmission)
                visible = QStringLiteral("U1"), selected = QStringLiteral("U5");
            else if (active.view == views::Demenagements)
                visible = QStringLiteral("U1"), selected = QStringLiteral("U");
        } else if (active.form == u"FenReservation") {
            if (active.view == views::ReservationReg || active.view == views::ModiReg || active.view == views::ReservationOcc || active.view == views::ReservationDate)
                visible = selected = QStringLiteral("T1");
            else if (active.view == views::RetraitsReg)
                visible = selected = QStringLiteral("R3");
            else if (active.view == views::TranspEff)
                visible = selected = QStringLiteral("S1");
            // Only these two views hand over the date of their board. It goes into both pickers,
            // making a period of one day; without a valid date today's stays.
            if ((active.view == views::ReservationDate || active.view == views::TranspEff) && active.boardDate.isValid()) {
                dteDateDebut->setValue(active.boardDate);
                dteDateFin->setValue(active.boardDate);
            }
        }
        if (QTreeWidgetItem* v = node(visible)) {
            for (QTreeWidgetItem* p = v->parent(); p; p = p->parent())
                p->setExpanded(true);
            TreePrint->scrollToItem(v);
        }
        if (QTreeWidgetItem* s = node(selected)) {
            // There is no earlier current item at this point, so the currentItemChanged handler
            // does nothing and the set-up is left to the later step.
            TreePrint->setCurrentItem(s);
            s->setSelected(true);
        }
    });
    // Leaving here skips the set-up and fitEntries(), so the window keeps the minimum sizes given
    // in buildControls().
    if (trap.leaving())
        return;
    trap.step([&] {
        if (QTreeWidgetItem* s = node(selectedKey()))
            TreePrint_NodeClick(s);
    });
    trap.step([&] { TreePrint->viewport()->update(); });
    trap.step([&] { fitEntries(); });
}

// The designed widths were drawn for a smaller font: the tree and the sort keys
// get what their longest entries need, so every report and key reads whole.
void FenImprimer::fitEntries()
{
    TreePrint->setMinimumWidth(std::max(230, controls::treeWidthFor(*TreePrint)));
    QStringList keys;
    // Several reports can name the same catalogue; the set leaves one read for each distinct name,
    // and the empty name of entries without one is dropped before reading.
    QSet<QString> catalogues;
    for (const CatalogueNode& n : catalogueNodes())
        catalogues.insert(sortAndFilterOf(QString::fromUtf8(n.key)).sourceDataFiltre);
    catalogues.remove(QString());
    for (const QString& catalogue : catalogues) {
        const std::unique_ptr<db::Recordset> rows = data::VelmoranData::instance().read(catalogue);
        const int name = rows->fieldIndex(QStringLiteral("NomChampFiltre"));
        for (int r = 0; name >= 0 && r < rows->recordCount(); ++r) keys << rows->valueAt(r, name).toText();
    }
    // All three combos are measured against the entries of every report, not those now shown, so
    // that moving to another report does not call for wider combos.
    for (controls::DataCombo* c : cmbChampTri)
        c->setMinimumWidth(std::max(200, controls::comboWidthFor(*c, keys)));
    // A fixed border, at what its controls need whatever they show later: nothing to
    // stretch, so a window manager offers no maximise either.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Walks the whole tree, closed branches included, and returns the first item with this key. Null
// stands for an empty or unknown key, and callers use that to test whether a report exists.
QTreeWidgetItem* FenImprimer::node(const QString& key) const
{
    if (key.isEmpty())
        return nullptr;
    for (QTreeWidgetItemIterator it(TreePrint); *it; ++it)
        if ((*it)->data(0, KeyRole).toString() == key)
            return *it;
    return nullptr;
}

QString FenImprimer::selectedKey() const
{
    const QList<QTreeWidgetItem*> selected = TreePrint->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(0, KeyRole).toString();
}

// ---------------------------------------------------------------- parameter set-up

void FenImprimer::TreePrint_NodeClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString key = item->data(0, KeyRole).toString();
    ErrorTrap trap(LoadResString(str::ErrorSelectingReport));
    trap.step([&] {
        PrintState& state = printState();
        // Choosing the same report again saves nothing. Moving from T1 to R3 calls saveKeysOf()
        // while AncienneKeyNode still holds T1, and only then records R3 for the next move. The
        // key is kept in printState(), not in the window, so it outlasts a closing.
        if (key != state.AncienneKeyNode) {
            // The keys of the report being left are kept; at the opening's first set-up
            // they were kept when the window closed, and this window's combos are empty.
            if (!firstSetUp_)
                saveKeysOf(state.AncienneKeyNode);
            state.AncienneKeyNode = key;
        }
        // Cleared even when the key matched: if the window reopens on T1 and AncienneKeyNode is
        // already T1, the branch above is skipped, yet the later move to R3 must save T1's keys.
        firstSetUp_ = false;
    });
    trap.step([&] {
        const Enabling e = enablingOf(key);
        // In Qt a child of a disabled parent stays disabled whatever its own flag says, so a false
        // frame switches off all the selection controls at once; the individual flags count only
        // when the frame is enabled.
        FrameDateHeure->setEnabled(e.frame);
        lblDate[0]->setEnabled(e.start);
        dteDateDebut->setEnabled(e.start);
        lblDate[1]->setEnabled(e.end);
        dteDateFin->setEnabled(e.end);
        ActiveHeures(e.hours);
        ActiveRoute(e.route);
        ActiveLignes(e.lines);
    });
    trap.step([&] { InitClefsTri(key); });
    trap.step([&] { InitFiltre(key); });
}

void FenImprimer::ActiveHeures(bool enabled)
{
    // The casts give the list one element type; labels and pickers have different pointer types,
    // from which the loop could not deduce it.
    for (QWidget* w : {static_cast<QWidget*>(lblHeure[0]), static_cast<QWidget*>(lblHeure[1]),
                       static_cast<QWidget*>(dteHeureDebut), static_cast<QWidget*>(dteHeureFin)})
        w->setEnabled(enabled);
}

void FenImprimer::ActiveRoute(bool enabled)
{
    cmbRoute->setEnabled(enabled);
    lblRoute->setEnabled(enabled);
}

void FenImprimer::ActiveLignes(bool enabled)
{
    lblLignes->setEnabled(enabled);
    txtLignes->setEnabled(enabled);
    UpdLignes->setEnabled(enabled);
}

// ---------------------------------------------------------------- keyboard

void FenImprimer::jumpTo(const QString& key)
{
    QTreeWidgetItem* item = node(key);
    if (!item)
        return;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    TreePrint->scrollToItem(item);
    TreePrint->clearSelection();
    {
        // With the tree focused, setCurrentItem() would run the set-up through currentItemChanged;
        // blocking the signals leaves the single explicit call at the end.
        const QSignalBlocker block(TreePrint);
        TreePrint->setCurrentItem(item);
    }
    item->setSelected(true);
    TreePrint_NodeClick(item);
}

void FenImprimer::focusFirstDate()
{
    // Takes the first date the report uses, and falls back to the print button when neither date
    // is enabled.
    if (dteDateDebut->isEnabled() && FrameDateHeure->isEnabled())
        dteDateDebut->setFocus();
    else if (dteDateFin->isEnabled() && FrameDateHeure->isEnabled())
        dteDateFin->setFocus();
    else
        BImprimer->setFocus();
}

// Returns true when the key is used up, false when the caller should let it go on to the control.
// Letters jump to a fixed entry, digits move relative to the selected key.
bool FenImprimer::TreePrint_KeyPress(QChar c)
{
    static const QList<QPair<QChar, const char*>> folders{
        {u'F', "T1"}, {u'R', "R1"}, {u'U', "U1"}, {u'S', "S1"}, {u'O', "O1"}, {u'A', "A1"}};
    // Either case works: f goes to T1. The six letters are repeated in eventFilter() for the other
    // controls, so a folder added here has to be added there too.
    for (const auto& [letter, target] : folders) {
        if (c.toUpper() == letter) {
            jumpTo(QString::fromUtf8(target));
            return true;
        }
    }
    const QString selected = selectedKey();
    if (c == u'0') {
        if (selected.startsWith(u'O'))
            jumpTo(QStringLiteral("O01"));
        return true;   // swallowed either way
    }
    if (!c.isDigit() || selected.isEmpty())
        return false;
    // These groups have keys of two characters plus a digit, so the prefix is kept: O02 and 3 give
    // O03, SC1 and 3 give SC3. From S6 the digit also goes to SC, so 2 gives SC2 and not S2.
    if ((c == u'1' || c == u'2' || c == u'3')
        && (selected.startsWith(QStringLiteral("O0")) || selected.startsWith(QStringLiteral("SC")) || selected == u"S6")) {
        const QString target = (selected.startsWith(QStringLiteral("O0")) ? QStringLiteral("O0") : QStringLiteral("SC")) + c;
        if (!node(target))
            return false;
        jumpTo(target);
        focusFirstDate();
        return true;
    }
    // Outside those groups the digit replaces everything after the first letter: U1 and 5 give U5,
    // SC1 and 4 give S4. If no such report exists the key is not consumed.
    const QString target = selected.left(1) + c;
    if (!node(target))
        return false;
    jumpTo(target);
    const ActiveList active = activeList();
    // Over this view a valid board date has already filled the date pickers, so the focus goes to
    // the route, or stays in the tree when the route cannot take it. Being tested first, this case
    // also keeps S6 from leading on to SC1.
    if (active.form == u"FenReservation" && active.view == views::ReservationDate) {
        if (cmbRoute->isEnabled() && cmbRoute->isVisible())
            cmbRoute->setFocus();
    } else if (target == u"S6") {
        // S6 passes straight on to SC1 and leaves the focus in the tree, so that a following 2 or
        // 3 can still choose SC2 or SC3.
        jumpTo(QStringLiteral("SC1"));
    } else {
        focusFirstDate();
    }
    return true;
}

void FenImprimer::TreePrint_DblClick()
{
    const QString key = selectedKey();
    if (key.size() <= 1)
        return;   // a folder opens or closes
    TreePrint_NodeClick(node(key));
    LanceApercu();
}

bool FenImprimer::eventFilter(QObject* watched, QEvent* event)
{
    // Queued because a mouse press that brings the focus also places the cursor, which would undo
    // a selection made at once.
    if (event->type() == QEvent::FocusIn && watched == txtLignes)
        QMetaObject::invokeMethod(txtLignes, &QLineEdit::selectAll, Qt::QueuedConnection);
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const QString text = k->text();
    // Arrows and function keys carry no text, and Ctrl or Alt combinations belong to shortcuts
    // such as the button mnemonics, so both go on untouched.
    if (text.size() != 1 || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QDialog::eventFilter(watched, event);
    const QChar c = text.front();
    // A composite control can give its focus to an inner widget, so a key may be seen on a
    // descendant; isAncestorOf() does not count the widget itself, hence the separate comparison.
    auto inside = [&](QWidget* w) {
        auto* o = qobject_cast<QWidget*>(watched);
        return o && (o == w || w->isAncestorOf(o));
    };
    if (inside(TreePrint))
        return TreePrint_KeyPress(c) || QDialog::eventFilter(watched, event);
    const bool combo = inside(cmbRoute) || inside(cmbChampTri[0]) || inside(cmbChampTri[1]) || inside(cmbChampTri[2]);
    static const QString letters = QStringLiteral("FfOoAaRrSsUu");
    // Combos keep their letters for typing an entry. Elsewhere r selects R1 and moves the focus to
    // the tree, so a following 3 reaches TreePrint_KeyPress() and selects R3. Digits are not taken
    // here, as date and time fields need them.
    if (!combo && letters.contains(c) && TreePrint_KeyPress(c)) {
        TreePrint->setFocus();
        return true;
    }
    if (inside(txtLignes) && !(k->modifiers() & Qt::ShiftModifier) && c >= u'0' && c <= u'9') {
        // A 3 sets the value and moves to the next control; 5 to 9 are swallowed without effect,
        // as the range ends at 4.
        if (c <= u'4') {
            UpdLignes->setValue(c.digitValue());
            focusNextChild();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FenImprimer::BAnnuler_Click()
{
    reject();
}

// "Fer&mer", Esc and the close box all end here.
void FenImprimer::reject()
{
    // Done before the dialog closes; the destructor's later call then finds unloaded_ set.
    Form_Unload();
    QDialog::reject();
}

void FenImprimer::Form_Unload()
{
    if (unloaded_)
        return;
    // Set before the work, so a second call arriving during or after it does nothing.
    unloaded_ = true;
    // The keys of the report on display are kept, so a reopening finds them.
    saveKeysOf(printState().AncienneKeyNode);
    Report.reset();
    // Form_Load() starts with this flag false, so the marking runs only when something set it
    // while the window was open.
    if (QueryDateModifie)
        services::MarqueReservationsRegModifiees();
}

} // namespace printing
