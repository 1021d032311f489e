/*
 * Lets the operator change the command bars while they stay in use. EnterCustomizeMode comes
 * first: it stores the bars, copies their settings into the option controls, binds the three lists
 * and shows the window. From then on the lists and controls act on the bars directly, with no step
 * to apply or undo the changes. The two name dialogs are loaded when needed, and the name they
 * return goes to the bands list. Leaving by the button or the close box ends the customization and
 * hides the window for its next use.
 */
#include "shell/frmCustomize.h"

#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/CustomizeLists.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Twips.h"
#include "services/Forms.h"
#include "shell/frmNewToolbar.h"
#include "shell/frmRenameToolbar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace shell {

using services::Forms;

namespace {
// The entries of cboAnimations and the bars' menu animation values.
using commandbars::MenuAnimation;
struct Animation { const char* entry; MenuAnimation value; };
// Each text is paired with its own value, so the order shown in the combo need not follow the
// order of the enumeration.
constexpr Animation kAnimations[] = {{"(None)", MenuAnimation::None},
                                     {"Random", MenuAnimation::Random},
                                     {"Unfold", MenuAnimation::Unfold},
                                     {"Slide", MenuAnimation::Slide}};
} // namespace

// Builds the three pages once. No bars are known yet, so the option handlers connected here test
// bars_ before using it.
frmCustomize::frmCustomize()
{
    setObjectName(QStringLiteral("frmCustomize"));
    setWindowTitle(QStringLiteral("Personnaliser"));
    // Fixed border, no minimise or maximise button, not in the task bar.
    setWindowFlags(ui::fixedDialogFlags(Qt::Tool));
    setModal(false);
    // 90 twips are a sixteenth of an inch, or 6 pixels at 96 pixels per inch.
    const int margin = ui::twipsToPixels(90);

    tabStrip = new QTabWidget(this);
    tabStrip->setObjectName(QStringLiteral("tabStrip"));

    // "&Barres d'outils"
    auto* bandsPage = new QWidget;
    custListBands = new commandbars::BandsList(bandsPage);
    auto* lblBands = new QLabel(QStringLiteral("B&arres d'outils:"), bandsPage);
    lblBands->setBuddy(custListBands);
    btnNew = new QPushButton(QStringLiteral("&Nouveau..."), bandsPage);
    btnRename = new QPushButton(QStringLiteral("Renommer..."), bandsPage);
    btnDelete = new QPushButton(QStringLiteral("&Effacer"), bandsPage);
    btnReset = new QPushButton(QStringLiteral("&Réinitialiser..."), bandsPage);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnRename->setObjectName(QStringLiteral("btnRename"));
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnReset->setObjectName(QStringLiteral("btnReset"));
    // Both stay off until the list reports a chosen band whose kind allows them.
    btnRename->setEnabled(false);
    btnDelete->setEnabled(false);
    auto* bandsLayout = new QGridLayout(bandsPage);
    bandsLayout->setContentsMargins(margin, margin, margin, margin);
    bandsLayout->addWidget(lblBands, 0, 0);
    // The list covers rows 1 to 5 while the buttons fill rows 1 to 4. The stretch given to row 5
    // takes the spare height and keeps the buttons together at the top.
    bandsLayout->addWidget(custListBands, 1, 0, 5, 1);
    bandsLayout->addWidget(btnNew, 1, 1);
    bandsLayout->addWidget(btnRename, 2, 1);
    bandsLayout->addWidget(btnDelete, 3, 1);
    bandsLayout->addWidget(btnReset, 4, 1);
    bandsLayout->setRowStretch(5, 1);
    tabStrip->addTab(bandsPage, QStringLiteral("&Barres d'outils"));

    // "&Commandes"
    auto* commandsPage = new QWidget;
    custListCategories = new commandbars::CategoriesList(commandsPage);
    custListTools = new commandbars::ToolsList(commandsPage);
    auto* lblCategories = new QLabel(QStringLiteral("Caté&gories:"), commandsPage);
    lblCategories->setBuddy(custListCategories);
    auto* lblTools = new QLabel(QStringLiteral("Comman&des:"), commandsPage);
    lblTools->setBuddy(custListTools);
    auto* lblSelected = new QLabel(QStringLiteral("Commande sélectionnée:"), commandsPage);
    lblSelected->setEnabled(false);
    btnDescription = new QPushButton(QStringLiteral("Description"), commandsPage);
    btnModify = new QPushButton(QStringLiteral("Modifier Sélection"), commandsPage);
    btnDescription->setObjectName(QStringLiteral("btnDescription"));
    btnModify->setObjectName(QStringLiteral("btnModify"));
    // Nothing is selected in the bars at first; setActiveCustomizeTool turns these two on and off.
    btnDescription->setEnabled(false);
    btnModify->setEnabled(false);
    auto* commandsLayout = new QGridLayout(commandsPage);
    commandsLayout->setContentsMargins(margin, margin, margin, margin);
    commandsLayout->addWidget(lblCategories, 0, 0);
    commandsLayout->addWidget(lblTools, 0, 1);
    commandsLayout->addWidget(custListCategories, 1, 0);
    commandsLayout->addWidget(custListTools, 1, 1);
    auto* selected = new QHBoxLayout;
    selected->addWidget(lblSelected);
    selected->addWidget(btnDescription);
    selected->addWidget(btnModify);
    selected->addStretch(1);
    commandsLayout->addLayout(selected, 2, 0, 1, 2);
    tabStrip->addTab(commandsPage, QStringLiteral("&Commandes"));

    // "&Options"
    auto* optionsPage = new QWidget;
    chkLargeIcons = new QCheckBox(QStringLiteral("&Large icônes"), optionsPage);
    chkTipsOnToolbars = new QCheckBox(QStringLiteral("Afficher les &tooltips dans les barres d'outils"), optionsPage);
    chkKeysInTips = new QCheckBox(QStringLiteral("Afficher les &raccourcis à l'écran"), optionsPage);
    chkLargeIcons->setObjectName(QStringLiteral("chkLargeIcons"));
    chkTipsOnToolbars->setObjectName(QStringLiteral("chkTipsOnToolbars"));
    chkKeysInTips->setObjectName(QStringLiteral("chkKeysInTips"));
    auto* lblAnimations = new QLabel(QStringLiteral("Animation des &menus:"), optionsPage);
    cboAnimations = new QComboBox(optionsPage);
    cboAnimations->setObjectName(QStringLiteral("cboAnimations"));
    lblAnimations->setBuddy(cboAnimations);
    // The value travels as item data, which is what the change handler and EnterCustomizeMode
    // read; neither takes the position in the list for the value.
    for (const Animation& a : kAnimations) cboAnimations->addItem(QString::fromUtf8(a.entry), static_cast<int>(a.value));
    auto* optionsLayout = new QGridLayout(optionsPage);
    optionsLayout->setContentsMargins(margin, margin, margin, margin);
    optionsLayout->addWidget(chkLargeIcons, 0, 0, 1, 2);
    optionsLayout->addWidget(chkTipsOnToolbars, 1, 0, 1, 2);
    optionsLayout->addWidget(chkKeysInTips, 2, 0, 1, 2);
    optionsLayout->addWidget(lblAnimations, 3, 0);
    optionsLayout->addWidget(cboAnimations, 3, 1);
    optionsLayout->setRowStretch(4, 1);
    tabStrip->addTab(optionsPage, QStringLiteral("&Options"));

    btnClose = new QPushButton(QStringLiteral("Fermer"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(tabStrip);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    // The larger of the two is taken for width and height separately: a hint of 510 by 340 gives
    // 510 by 360, so longer captions or bigger fonts are not cut.
    setFixedSize(QSize(480, 360).expandedTo(sizeHint()));

    connect(custListBands, &commandbars::BandsList::bandChosen, this, [this](commandbars::BandType kind) {
        using commandbars::BandType;
        // Toolbars can be renamed; the menu bar and pop-ups cannot; other kinds leave the buttons be.
        if (kind == BandType::DesignedToolbar || kind == BandType::OperatorToolbar) {
            btnRename->setEnabled(true);
            btnDelete->setEnabled(true);
        } else if (kind == BandType::MenuBar || kind == BandType::Popup) {
            btnRename->setEnabled(false);
            btnDelete->setEnabled(false);
        }
    });
    // The tools list follows the category without going through this window. bindLists has to make
    // the same call itself for the category already selected.
    connect(custListCategories, &commandbars::CategoriesList::categoryChosen, custListTools,
            &commandbars::ToolsList::showCategory);
    connect(btnNew, &QPushButton::clicked, this, &frmCustomize::nouveau);
    connect(btnRename, &QPushButton::clicked, this, &frmCustomize::renommer);
    connect(btnReset, &QPushButton::clicked, custListBands, &commandbars::BandsList::resetSelected);
    // Three cases are kept out: the combo being filled from the bars, no bars bound or the bars
    // destroyed, and index -1, which means no entry. Otherwise choosing "Slide" at index 3 passes
    // the value stored with that entry.
    connect(cboAnimations, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!loading_ && bars_ && index >= 0) bars_->setMenuAnimation(static_cast<MenuAnimation>(cboAnimations->itemData(index).toInt()));
    });
    // The three boxes use clicked, which setChecked does not emit. Loading the settings therefore
    // does not write them back, and no test of loading_ is needed here; with toggled it would be.
    connect(chkLargeIcons, &QCheckBox::clicked, this, [this](bool on) {
        if (bars_) bars_->setLargeIcons(on);
    });
    connect(chkTipsOnToolbars, &QCheckBox::clicked, this, [this](bool on) {
        if (bars_) bars_->setTooltipsOnToolbars(on);
    });
    connect(chkKeysInTips, &QCheckBox::clicked, this, [this](bool on) {
        if (bars_) bars_->setKeysInTips(on);
    });
    connect(btnClose, &QPushButton::clicked, this, &frmCustomize::fermer);
}

// Gives the lists the current bars. Also called after the new-toolbar dialog, so that the lists
// are read anew.
void frmCustomize::bindLists()
{
    custListBands->bind(bars_);
    custListCategories->bind(bars_);
    custListTools->bind(bars_);
    // Comes last, because it needs the categories list bound to know its selection and the tools
    // list bound to show it.
    custListTools->showCategory(custListCategories->selectedCategory());
}

void frmCustomize::EnterCustomizeMode(commandbars::CommandBars* ActiveBar, QWidget* ownerForm)
{
    // Must not be null: the settings are read from it below without a test. The pointer is a
    // QPointer, so it becomes null by itself if the bars are destroyed while the window lives on.
    bars_ = ActiveBar;
    // Selecting the animation below emits currentIndexChanged; the flag stops that from being sent
    // to the bars as a choice of the operator.
    loading_ = true;
    // If the bars' value matches no entry, the combo keeps the selection it had.
    for (int i = 0; i < cboAnimations->count(); ++i)
        if (cboAnimations->itemData(i).toInt() == static_cast<int>(bars_->menuAnimation())) cboAnimations->setCurrentIndex(i);
    chkLargeIcons->setChecked(bars_->largeIcons());
    chkTipsOnToolbars->setChecked(bars_->tooltipsOnToolbars());
    chkKeysInTips->setChecked(bars_->keysInTips());
    loading_ = false;
    bindLists();
    // The flags are passed again because setParent without them would turn the window into a plain
    // child inside ownerForm. Changing the parent also hides the window, so this has to come
    // before show().
    if (ownerForm && parentWidget() != ownerForm) setParent(ownerForm, windowFlags());
    show();
    // Centred on the owner after showing. Without an owner the position is left alone.
    if (ownerForm) move(ownerForm->geometry().center() - rect().center());
    raise();
}

void frmCustomize::setActiveCustomizeTool(const QString& tool)
{
    // An empty name means that no tool is selected.
    btnDescription->setEnabled(!tool.isEmpty());
    btnModify->setEnabled(!tool.isEmpty());
}

void frmCustomize::nouveau()
{
    auto& dialog = Forms::load<frmNewToolbar>();
    // The lines below rely on this call returning only once the dialog is finished with. An empty
    // ToolbarName then means that there is no band to add.
    dialog.ShowNewToolbar(bars_, this);
    if (!dialog.ToolbarName.isEmpty()) custListBands->addBand(dialog.ToolbarName);
    // The dialog reference is not to be used after this, so the name is read first. The unload
    // takes place with or without a name, and the next use starts from the preset text again.
    Forms::unload<frmNewToolbar>();
    bindLists();
}

void frmCustomize::renommer()
{
    auto& dialog = Forms::load<frmRenameToolbar>();
    dialog.RenameToolbar(this);
    if (!dialog.ToolbarName.isEmpty()) {
        // The list renames the band selected in it, so the selection must not change between
        // opening the dialog and this call.
        custListBands->renameSelected(dialog.ToolbarName);
        // Inside the test, because unloading after a cancel would lose the typed text that the
        // next use shows again.
        Forms::unload<frmRenameToolbar>();
    }
}

void frmCustomize::fermer()
{
    // The bars leave customization before the window disappears. The test covers bars never bound
    // or already destroyed.
    if (bars_) bars_->endCustomize();
    hide();
}

void frmCustomize::closeEvent(QCloseEvent* event)
{
    // The close box ends the customization as "Fermer" does, and keeps the window.
    fermer();
    // The window is already hidden by now. Since the event is refused, close() returns false to
    // its caller.
    event->ignore();
}

} // namespace shell
