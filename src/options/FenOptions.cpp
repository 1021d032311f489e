/*
 * Builds the options dialog and runs its life cycle: the constructor makes the bars and tabs,
 * fills them from the `Options` row and the registry, then clears the change flag. From then on
 * the general and colour controls raise that flag through marque(). Tool clicks, keys and mouse
 * presses arrive by name or through one event filter and are passed to the command for the current
 * tab. The ways of closing meet in reject(), which asks QueryUnload() and, when a save is wanted,
 * has EnregistreOptions() write the database row first and the registry setting second. The
 * address lists are shared with other windows, so their filter and sort are undone only once
 * closing is certain.
 */
#include "options/FenOptions.h"

#include "data/VelmoranData.h"
#include "options/AccesOptions.h"
#include "options/DataFixWindow.h"
#include "options/OptionsWriter.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TimePicker.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "services/CallOuts.h"
#include "services/DataFonctions.h"
#include "services/DateEntry.h"
#include "services/ErrorTrap.h"
#include "services/RefreshFonctions.h"
#include "services/StringTable.h"
#include "services/TelephonesKey.h"
#include "services/TimeEntry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace options {

namespace {

const QString kLecture = QStringLiteral("Erreur lors de la lecture des options");
// The position is the button's index and the text is what the setting stores, so reordering the
// radio buttons without this table would change the meaning of settings already saved.
const char* const kCompactage[] = {"10", "1", "0", "-1"};   // by button

// Each tool is declared once and then placed by name on one or more bands. The same names are
// compared in ActiveBar_ToolClick, so a renamed tool must be changed there too.
commandbars::Definition design()
{
    using namespace commandbars;
    auto tool = [](const char* name, const char* tip = "") {
        ToolDef t;
        t.name = QString::fromUtf8(name);
        t.description = QString::fromUtf8(tip);
        t.category = QStringLiteral("Options");
        return t;
    };
    auto b = [](const char* name, const char* caption) {
        return PlaceDef{QString::fromUtf8(name), QString::fromUtf8(caption), ToolKind::Button, {}};
    };
    auto band = [](const char* name, const char* caption, BandKind kind, QList<PlaceDef> places) {
        BandDef d;
        d.name = QString::fromUtf8(name);
        d.caption = QString::fromUtf8(caption);
        d.kind = kind;
        // A popup has no docking place, since it is opened on demand; the other bands dock at the
        // top.
        d.place = kind == BandKind::Popup ? BandPlace::None : BandPlace::Top;
        d.places = std::move(places);
        return d;
    };
    const PlaceDef sep{{}, {}, ToolKind::Separator, {}};
    Definition d;
    d.tools << tool("btnCreer") << tool("btnModifier") << tool("btnEffacer") << tool("btnQuitter", "Quitter les options")
            << tool("btnAfficher") << tool("btnCacher");
    // Shared by the main toolbar and both popups, so a command added here appears in all three.
    const QList<PlaceDef> commun{b("btnCreer", "Créer"), b("btnModifier", "Modifier"), b("btnEffacer", "Effacer")};
    d.bands << band("barOutils", "Outils", BandKind::Toolbar, commun + QList<PlaceDef>{sep, b("btnQuitter", "Fermer")});
    BandDef routeCourse = band("barRouteCourse", "", BandKind::Toolbar,
                               {b("btnAfficher", "Afficher"), b("btnCacher", "Cacher")});
    routeCourse.visible = false;   // shown on the routes and runs tabs only
    d.bands << routeCourse;
    d.bands << band("popOutils", "Actions Outils", BandKind::Popup, commun);
    d.bands << band("popRoutesCourses", "Routes Courses", BandKind::Popup,
                    commun + QList<PlaceDef>{sep, b("btnAfficher", "Afficher"), b("btnCacher", "Cacher")});
    d.texts.objectName = QStringLiteral("ActiveBar");
    return d;
}

} // namespace

// The order matters: the bars need host_, the event filters need the finished tabs, and filling
// needs the controls.
FenOptions::FenOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FenOptions"));
    setWindowTitle(QStringLiteral("Options"));
    services::previewTelephonesKey(*this);
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);
    resize(ui::twipsToPixels(9675), ui::twipsToPixels(6135));

    // The command bars need a main window: one fills the dialog.
    host_ = new QMainWindow(this);
    // QMainWindow makes itself a top-level window even with a parent; the plain widget flag lets
    // it sit inside the dialog's layout.
    host_->setWindowFlags(Qt::Widget);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(host_);
    bars_ = new commandbars::CommandBars(host_, design());
    bars_->tool(QStringLiteral("btnQuitter"))->setToolTip(QStringLiteral("Quitter les options"));
    connect(bars_, &commandbars::CommandBars::toolClick, this, &FenOptions::ActiveBar_ToolClick);

    box = new QWidget;
    box->setObjectName(QStringLiteral("box"));
    box->installEventFilter(this);
    SignetsOption = new QTabWidget(box);
    SignetsOption->setObjectName(QStringLiteral("SignetsOption"));
    SignetsOption->addTab(buildGeneral(), QStringLiteral("&Général  "));
    // Adds the list tabs itself, between the general and colour tabs. The positions 4 and 5 tested
    // for routes and runs depend on this order.
    buildListes();
    SignetsOption->addTab(buildCouleurs(), QStringLiteral("Couleurs "));
    SignetsOption->addTab(buildFTP(), QStringLiteral("FTP"));
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged. The routes band starts hidden, which suits the general tab.
    connect(SignetsOption, &QTabWidget::currentChanged, this, &FenOptions::SignetsOption_Click);
    // The designed width is too narrow for the nine captions in this font: the window
    // opens wide enough to show them all.
    if (const int tabs = SignetsOption->tabBar()->sizeHint().width() + 24; tabs > width()) resize(tabs, height());
    bars_->setClientArea(box);

    // Key preview: Ctrl+U and the keys of the lists reach the window before any control, even
    // one that has a meaning for them (a text box clears its line on Ctrl+U under X11). Ctrl+E
    // is seen by previewTelephonesKey above.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    toolsInTabOrder();

    remplitCouleurs();
    TransfertOptions();
    // Filling the controls marked them changed; what the operator changes from now on counts.
    OptionsGeneralesModifiees = false;
}

// Creates the controls in their default state and wires them to marque(); the stored values come
// later, in TransfertOptions().
QWidget* FenOptions::buildGeneral()
{
    auto* page = new QWidget;
    auto* grid = new QVBoxLayout(page);

    auto* rappel = new QGroupBox(QStringLiteral("Écart pour &rappel"), page);
    auto* rl = new QHBoxLayout(rappel);
    auto* lbl = new QLabel(QStringLiteral("Écart entre l'heure de répartition et celle de départ pour que la "
                                          "réservation apparaisse dans la liste de rappel:"), rappel);
    lbl->setWordWrap(true);
    dtpDelaiRappel = new controls::TimePicker(rappel);
    dtpDelaiRappel->setObjectName(QStringLiteral("dtpDelaiRappel"));
    // Only minutes are shown, and EnregistreOptions() likewise keeps only the minute part of the
    // time.
    dtpDelaiRappel->setDisplayFormat(QStringLiteral("mm"));
    services::wireTimeEntry(*dtpDelaiRappel);
    connect(dtpDelaiRappel, &controls::PartPicker::change, this, &FenOptions::marque);
    rl->addWidget(lbl, 1);
    rl->addWidget(dtpDelaiRappel);
    grid->addWidget(rappel);

    auto* row = new QHBoxLayout;
    auto* interface = new QGroupBox(QStringLiteral("Enregistrement de l'interface"), page);
    auto* il = new QVBoxLayout(interface);
    chkLayoutToolbar = new QCheckBox(QStringLiteral("&Barres de boutons"), interface);
    chkLayoutToolbar->setObjectName(QStringLiteral("chkLayoutToolbar"));
    chkLayoutGrid = new QCheckBox(QStringLiteral("&Grilles"), interface);
    chkLayoutGrid->setObjectName(QStringLiteral("chkLayoutGrid"));
    for (QCheckBox* c : {chkLayoutToolbar, chkLayoutGrid}) {
        il->addWidget(c);
        // clicked is emitted for the operator's action but not for setChecked, so filling these
        // boxes from the stored row does not count as a change.
        connect(c, &QCheckBox::clicked, this, &FenOptions::marque);
    }
    row->addWidget(interface);

    auto* compactage = new QGroupBox(QStringLiteral("Compactage de la base de données"), page);
    auto* cl = new QVBoxLayout(compactage);
    const char* const captions[] = {"À tous les &mois", "À toutes les &semaines", "À toutes les &ouvertures",
                                    "&Jamais"};
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(captions[i]), compactage);
        // All four buttons share one object name; the "index" property tells them apart and
        // matches the position in optCompactage.
        o->setObjectName(QStringLiteral("optCompactage"));
        o->setProperty("index", i);
        connect(o, &QRadioButton::clicked, this, &FenOptions::marque);
        cl->addWidget(o);
        optCompactage << o;
    }
    // This choice stands when the setting is missing or cannot be read.
    optCompactage[1]->setChecked(true);
    row->addWidget(compactage);
    grid->addLayout(row);

    auto* row2 = new QHBoxLayout;
    auto* historique = new QGroupBox(QStringLiteral("Historique"), page);
    auto* hl = new QHBoxLayout(historique);
    chkHistorique = new QCheckBox(QStringLiteral("Activer l'historique"), historique);
    chkHistorique->setObjectName(QStringLiteral("chkHistorique"));
    chkHistorique->setEnabled(false);
    btnEffacerHistorique = new QPushButton(QStringLiteral("Effacer"), historique);
    btnEffacerHistorique->setObjectName(QStringLiteral("btnEffacerHistorique"));
    // Buttons in a dialog are auto-default, so Enter pressed in another control could otherwise
    // trigger the purge.
    btnEffacerHistorique->setAutoDefault(false);
    connect(btnEffacerHistorique, &QPushButton::clicked, this, &FenOptions::EffacerHistorique);
    hl->addWidget(chkHistorique);
    hl->addWidget(btnEffacerHistorique);
    row2->addWidget(historique);

    auto* minimum = new QGroupBox(page);
    auto* ml = new QHBoxLayout(minimum);
    chkMinDateMAJ = new QCheckBox(QStringLiteral("Date minimale pour MAJ Stats"), minimum);
    chkMinDateMAJ->setObjectName(QStringLiteral("chkMinDateMAJ"));
    dtpMinDateMAJ = new controls::DatePicker(minimum);
    dtpMinDateMAJ->setObjectName(QStringLiteral("dtpMinDateMAJ"));
    dtpMinDateMAJ->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpMinDateMAJ->setEnabled(false);
    services::wireDateEntry(*dtpMinDateMAJ);
    connect(chkMinDateMAJ, &QCheckBox::clicked, this, [this](bool on) {
        dtpMinDateMAJ->setEnabled(on);
        marque();
    });
    connect(dtpMinDateMAJ, &controls::PartPicker::change, this, &FenOptions::marque);
    ml->addWidget(chkMinDateMAJ);
    ml->addWidget(dtpMinDateMAJ);
    row2->addWidget(minimum);
    grid->addLayout(row2);
    grid->addStretch(1);
    return page;
}

// For example button 0 gives "10" and button 3 gives "-1"; an index outside 0 to 3, such as 7,
// falls back to "1", the weekly text.
QString FenOptions::ecartCompactage(int button)
{
    return button >= 0 && button < 4 ? QString::fromLatin1(kCompactage[button]) : QStringLiteral("1");
}

// The match is exact: "10" gives 0 and "0" gives 2, while "01" or an empty text gives 1. The
// result is always a valid index into optCompactage.
int FenOptions::boutonCompactage(const QString& text)
{
    for (int i = 0; i < 4; ++i)
        if (text == QLatin1String(kCompactage[i])) return i;
    return 1;
}

// Each read is its own trapped step, so the trap handles a failure at the field where it happened.
void FenOptions::TransfertOptions()
{
    auto& data = data::VelmoranData::instance();
    services::ErrorTrap trap(kLecture);
    db::Recordset& rs = data.rsQueryOptions();
    // The recordset is shared and may already be open, as when remplitCouleurs() has just read the
    // colours from it.
    trap.step([&] { if (!rs.isOpen()) rs.open(); });
    trap.step([&] { services::TransfertHeureDTPicker(*dtpDelaiRappel, rs.field(QStringLiteral("EcartRappel"))); });
    trap.step([&] { services::TransfertChampCheckBox(*chkLayoutGrid, rs.field(QStringLiteral("LayoutGrid"))); });
    trap.step([&] { services::TransfertChampCheckBox(*chkLayoutToolbar, rs.field(QStringLiteral("LayoutToolbar"))); });
    // Once the trap says to leave, the registry is not read and the compaction button stays as
    // built.
    if (trap.leaving()) return;
    // Declared outside the step so that the result outlives the lambda.
    settings::Registry::Read lu;
    trap.step([&] {
        lu = settings::Registry::read(kEcartCompactage);
        // A failed read is turned into an exception so that the trap reports it; a missing value
        // is not a failure and passes through.
        if (lu.status == settings::Registry::Status::Failed)
            throw std::runtime_error("Le registre ne peut pas être lu.");
    });
    // A missing value leaves "À toutes les semaines" without a word.
    if (lu.ok()) optCompactage[boutonCompactage(lu.text)]->setChecked(true);
}

// Saves in two stages, the database and then the registry, each with its own message. False can
// therefore also mean that the row is stored but the setting is not; the caller then keeps the
// window open and the change flag set.
bool FenOptions::EnregistreOptions()
{
    OptionsGenerales o;
    o.minutesRappel = dtpDelaiRappel->time().minute();
    o.layoutGrid = chkLayoutGrid->isChecked();
    o.layoutToolbar = chkLayoutToolbar->isChecked();
    o.couleurs = couleursSaisies();
    o.nombreNiveaux = nombreNiveaux();
    o.repeterCouleurs = chkRepeterCouleur->isChecked();
    // Starts at the weekly button, so a group with nothing checked is still saved as a valid
    // setting.
    int bouton = 1;
    for (int i = 0; i < 4; ++i)
        if (optCompactage[i]->isChecked()) bouton = i;
    o.ecartCompactage = ecartCompactage(bouton);
    // Each failure is reported once, saying what was saved and what was not; "Réessayer" writes that part again.
    services::ErrorTrap ligne(kEcriture, 0,
                              QStringLiteral("Rien n'a été enregistré : ni les options, ni les couleurs, "
                                             "ni la fréquence du compactage."));
    bool enregistree = false;
    ligne.step([&] {
        OptionsWriter(data::VelmoranData::instance()).write(o);
        // Reached only when write() did not throw, so the flag tells a real save from a step that
        // was abandoned.
        enregistree = true;
    });
    if (!enregistree) return false;
    services::ErrorTrap reglage(kEcriture, 0,
                                QStringLiteral("Les options et les couleurs sont enregistrées dans la base de "
                                               "données, mais pas la fréquence du compactage, que le registre "
                                               "n'a pas pu recevoir."));
    bool ecrit = false;
    reglage.step([&] {
        OptionsWriter::writeSetting(o);
        ecrit = true;
    });
    // The stored row is shown everywhere: the board's options and its colours.
    appliqueCouleurs();
    services::RafraichirOptions();
    return ecrit;
}

// With no change it answers at once, without a prompt. Yes closes only after a complete save, No
// closes and drops the edits, and any other answer keeps the window open.
bool FenOptions::QueryUnload()
{
    if (!OptionsGeneralesModifiees) return true;
    switch (ui::Prompt::message(QStringLiteral("Velmoran"),
                                QStringLiteral("Voulez-vous enregistrer les changements faits aux options générales?"),
                                ui::Buttons::YesNoCancel, ui::Icon::None, ui::Answer::Yes)) {
    case ui::Answer::Yes:
        // A save that failed keeps the window open with what was typed.
        if (!EnregistreOptions()) return false;
        OptionsGeneralesModifiees = false;
        return true;
    case ui::Answer::No: return true;
    default: return false;
    }
}

// The question comes first: if closing is cancelled, the address lists must keep the filter and
// sort the window is still using.
void FenOptions::reject()
{
    if (!QueryUnload()) return;
    laisseAdresses();
    QDialog::reject();
}

void FenOptions::closeEvent(QCloseEvent* e)
{
    // The event is refused so that Qt does not close the window by itself; reject() hides it if
    // the operator agrees.
    e->ignore();
    reject();
}

void FenOptions::laisseAdresses()
{
    // The address lists are shared: the type filter and the sort set here go with the
    // window, unless another window shows that list, which then keeps it as it sees it.
    auto& data = data::VelmoranData::instance();
    // Free means that nobody else shows the list: one view if our grid holds it, none otherwise.
    // If our grid and another window both show it, the count is 2 and not 1, so it is left alone;
    // if only another window shows it, 1 is not 0, with the same result.
    auto libre = [this](db::Recordset& rs) {
        return rs.isOpen() && rs.viewCount() == (GrilleAdresses->recordset() == &rs ? 1 : 0);
    };
    services::ErrorTrap trap(services::LoadResString(str::ErrorFilteringAddresses));
    trap.step([&] {
        db::Recordset& rs = data.Recordsets(QStringLiteral("QueryAdresses"));
        if (!libre(rs)) return;
        if (rs.isFiltered()) rs.clearFilter();
        if (!rs.sort().isEmpty()) rs.setSort({});
    });
    trap.step([&] {
        db::Recordset& rs = data.Recordsets(QStringLiteral("QueryAdressesParUsagers"));
        // Only the sort is undone on this list; a filter on it is left as it is.
        if (libre(rs) && !rs.sort().isEmpty()) rs.setSort({});
    });
}

// The right is checked before the question is asked. The purge takes effect at once and is not
// part of the save, so answering No at closing does not bring the history back.
void FenOptions::EffacerHistorique()
{
    if (!accesPermis(services::Right::AccesOptionsRetirer)) return;
    if (ui::Prompt::message(QStringLiteral("Velmoran"), QStringLiteral("Êtes-vous certain de vouloir effacer l'historique?"),
                            ui::Buttons::YesNo, ui::Icon::None, ui::Answer::Yes) != ui::Answer::Yes)
        return;
    auto& data = data::VelmoranData::instance();
    services::ErrorTrap trap(kEcriture);
    trap.step([&] { data.run(QStringLiteral("ClearTaskHistory")); });
    trap.step([&] { data.run(QStringLiteral("ClearLoginHistory")); });
}

void FenOptions::SignetsOption_Click(int tab)
{
    // 4 is the routes tab and 5 the runs tab, the same numbers ActiveBar_ToolClick uses to choose
    // what to show or hide.
    bars_->setBandVisible(QStringLiteral("barRouteCourse"), tab == 4 || tab == 5);
    bars_->recalcLayout();
}

// The create, modify and delete commands work out the list on screen themselves. Show and hide
// depend on the tab read here and do nothing outside tabs 4 and 5.
void FenOptions::ActiveBar_ToolClick(const QString& tool)
{
    const int tab = SignetsOption->currentIndex();
    if (tool == QLatin1String("btnCreer")) CreerOption();
    else if (tool == QLatin1String("btnModifier")) ModifierOption();
    else if (tool == QLatin1String("btnEffacer")) EffacerOption();
    else if (tool == QLatin1String("btnAfficher") || tool == QLatin1String("btnCacher")) {
        const bool afficher = tool == QLatin1String("btnAfficher");
        if (tab == 4) ChangeAffichageRoute(afficher);
        else if (tab == 5) ChangeAffichageCourse(afficher);
    } else if (tool == QLatin1String("btnQuitter")) close();
}

bool FenOptions::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Tests only that Ctrl is among the modifiers, so Ctrl+Shift+U is taken as well.
    if (!(modifiers & Qt::ControlModifier)) return false;
    if (key == Qt::Key_U) {
        AfficheSpecial(this);
        return true;
    }
    return false;
}

// Serves keys delivered to the dialog itself, which the filter on its children does not see. The
// rest goes to QDialog, where Esc calls reject().
void FenOptions::keyPressEvent(QKeyEvent* e)
{
    if (handleKey(e->key(), e->modifiers())) return;
    QDialog::keyPressEvent(e);
}

bool FenOptions::eventFilter(QObject* watched, QEvent* e)
{
    // Does not return here: box must still receive its own Resize.
    if (watched == box && e->type() == QEvent::Resize) layoutBox();
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (handleKey(k->key(), k->modifiers())) return true;   // taken: its parents never see it
        // Comes after the window's shortcuts, so Ctrl+U wins over any meaning a list gives it.
        if (listKey(watched, *k)) return true;
        const bool opens = k->key() == Qt::Key_Space || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Only bare keys count, but the keypad flag is allowed because the numeric keypad's Enter
        // carries it. The "swatch" property is set only on the labels made in buildCouleurs(),
        // which is what makes the cast to QLabel valid.
        if (opens && !(k->modifiers() & ~Qt::KeypadModifier) && watched->property("swatch").toBool()) {
            choisitCouleur(*static_cast<QLabel*>(watched));
            return true;
        }
    }
    // Any mouse button opens the chooser, and the press goes no further.
    if (e->type() == QEvent::MouseButtonPress && watched->property("swatch").toBool()) {
        choisitCouleur(*static_cast<QLabel*>(watched));
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void FenOptions::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);   // the bars resize the client area, which lays itself out
}

void FenOptions::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // This event comes both when the window gains and when it loses activation; only the gain
    // refreshes the rights and the address list, for instance on return from an editor.
    if (e->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    VoirGrilleOperateurs();
    AfficheAdresses();
}

// Width and height are judged separately. At 96 pixels per inch 3000 twips are 200 pixels, so a
// box of 800 by 150 makes the tabs 800 wide and leaves their height unchanged.
void FenOptions::layoutBox()
{
    // A dimension of 3000 twips or less leaves the tabs as they were.
    const int limit = ui::twipsToPixels(3000);
    QSize s = SignetsOption->size();
    if (box->width() > limit) s.setWidth(box->width());
    if (box->height() > limit) s.setHeight(box->height());
    SignetsOption->resize(s);
}

} // namespace options
