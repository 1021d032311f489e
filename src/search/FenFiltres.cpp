/*
 * Lets the operator compose a filter from three clause editors and the filter already stored, then
 * saves it in the shared list state. AfficheFenFiltres creates the dialog, gives it the print
 * window's catalogue and runs it once Form_Activate has succeeded. Form_Activate finds the view of
 * that catalogue, shows its stored filter and passes the catalogue to the editors, so it must come
 * before any clause is built. BOK_Click joins the clauses in a local FilterJoin and writes to the
 * list state as its last step, which leaves the stored filter as it was when a clause is refused.
 */
#include "search/FenFiltres.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/FormControls.h"
#include "platform/ui/Prompt.h"
#include "search/ClauseEditor.h"
#include "search/DialogParts.h"
#include "search/SearchViews.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/MainWindowLink.h"
#include "services/ListState.h"
#include "services/RuntimeError.h"
#include "services/StringTable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace search {

namespace {

constexpr int kTitleOk = str::ErrorCreatingFilters, kTitleClause = str::ErrorCheckingFilter,
              kTitleFieldChange = str::ErrorSelectingFilterField, kTitleActivate = str::ErrorInitialisingFilters,
              kTitleOldFilter = str::ErrorCheckingFilterFieldSource;

// An ET / OU pair, "ET" selected, disabled until its box is checked.
std::pair<QRadioButton*, QRadioButton*> linkPair(QWidget* parent, QBoxLayout* into, const char* etName,
                                                 const char* ouName, int index)
{
    auto* et = new QRadioButton(QStringLiteral("ET"), parent);
    auto* ou = new QRadioButton(QStringLiteral("OU"), parent);
    et->setObjectName(QString::fromUtf8(etName));
    ou->setObjectName(QString::fromUtf8(ouName));
    et->setProperty("index", index);
    ou->setProperty("index", index);
    controls::optionGroup(parent, {et, ou});
    et->setChecked(true);
    et->setEnabled(false);
    ou->setEnabled(false);
    auto* pair = new QVBoxLayout;
    pair->addWidget(et);
    pair->addWidget(ou);
    into->addLayout(pair);
    return {et, ou};
}

// The print window when it is shown, else nullptr.
QWidget* shownPrintWindow()
{
    // A print window that exists but is hidden counts as absent, so its catalogue is not read and
    // it does not become the dialog's owner.
    auto* w = qobject_cast<QWidget*>(services::Forms::findByName(QStringLiteral("FenImprimer")));
    return w && w->isVisible() ? w : nullptr;
}

} // namespace

FenFiltres::FenFiltres(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FenFiltres"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(this);
    const ClauseEditor::Titles titles{kTitleFieldChange, kTitleClause};
    const char* frameCaptions[] = {"Premier Filtre", "Deuxième Filtre", "Troisième Filtre"};
    // The first frame has no check box and no ET / OU pair, so those arrays run one behind the
    // clauses: "Deuxième Filtre" is chkClefFiltre[0] and governs clause[1].
    for (int i = 0; i < 3; ++i) {
        auto* frame = new QGroupBox(i == 0 ? QString::fromUtf8(frameCaptions[0]) : QString(), this);
        auto* fv = new QVBoxLayout(frame);
        auto* row = new QHBoxLayout;
        if (i > 0) {
            chkClefFiltre[i - 1] = new QCheckBox(QString::fromUtf8(frameCaptions[i]), frame);
            chkClefFiltre[i - 1]->setObjectName(QStringLiteral("chkClefFiltre"));
            chkClefFiltre[i - 1]->setProperty("index", i - 1);
            fv->addWidget(chkClefFiltre[i - 1]);
            auto [et, ou] = linkPair(frame, row, "optFiltreET", "optFiltreOU", i - 1);
            optFiltreET[i - 1] = et;
            optFiltreOU[i - 1] = ou;
            // The signal is clicked, not toggled, so calling setChecked from code would not enable
            // or disable the controls that depend on the box.
            connect(chkClefFiltre[i - 1], &QCheckBox::clicked, this, [this, i] { chkClefFiltre_Click(i - 1); });
        }
        // The catalogue is not known at construction, hence the empty one here; Form_Activate
        // supplies it later through setCatalogue.
        clause[i] = new ClauseEditor(i, ClauseHost::filterDialog({}), titles, Qt::Horizontal, frame);
        clause[i]->setCancel([this] { reject(); });
        clause[i]->setControlsEnabled(i == 0);
        row->addWidget(clause[i], 1);
        fv->addLayout(row);
        v->addWidget(frame);
    }
    auto* old = new QGroupBox(this);
    auto* ov = new QVBoxLayout(old);
    chkAncienFiltre = new QCheckBox(QStringLiteral("Ancien filtre"), old);
    chkAncienFiltre->setObjectName(QStringLiteral("chkAncienFiltre"));
    ov->addWidget(chkAncienFiltre);
    auto* orow = new QHBoxLayout;
    auto [et, ou] = linkPair(old, orow, "optAncienFiltreET", "optAncienFiltreOU", 0);
    optAncienFiltreET = et;
    optAncienFiltreOU = ou;
    txtAncienFiltre = new QLineEdit(old);
    txtAncienFiltre->setObjectName(QStringLiteral("txtAncienFiltre"));
    txtAncienFiltre->setReadOnly(true);
    orow->addWidget(txtAncienFiltre, 1);
    ov->addLayout(orow);
    v->addWidget(old);
    connect(chkAncienFiltre, &QCheckBox::clicked, this, &FenFiltres::chkAncienFiltre_Click);

    const OkCancel buttons = addOkCancel(*this, *v);
    BOK = buttons.ok;
    BAnnuler = buttons.cancel;
    connect(BOK, &QPushButton::clicked, this, &FenFiltres::BOK_Click);
    // Load: the field change of clause 0, which changes nothing while no field is chosen.
    clause[0]->CChampFiltre_Change();
}

bool FenFiltres::Form_Activate()
{
    services::ErrorTrap trap(services::LoadResString(kTitleActivate), 0);
    trap.step([&] {
        // The old filter's controls start disabled. The box is enabled further down if the view
        // has a stored filter, and its ET / OU pair waits until the box is checked.
        for (QWidget* w : std::initializer_list<QWidget*>{chkAncienFiltre, optAncienFiltreET, optAncienFiltreOU, txtAncienFiltre})
            w->setEnabled(false);
    });
    trap.step([&] {
        // When no print window is shown, SourceDataFiltre keeps the value the caller gave it.
        if (QWidget* print = shownPrintWindow()) SourceDataFiltre = print->property("SourceDataFiltre").toString();
    });
    const SearchView* view = searchViewOfCatalogue(SourceDataFiltre);
    if (!view) return false;
    // A second trap gives failures around the old filter their own title, separate from those of
    // the rest of the set-up.
    services::ErrorTrap oldFilter(services::LoadResString(kTitleOldFilter), 0);
    oldFilter.step([&] {
        setWindowTitle(QString::fromUtf8(view->filterCaption));
        const QString& filter = services::listState().view(view->number).filter;
        if (!filter.isEmpty()) {
            chkAncienFiltre->setEnabled(true);
            txtAncienFiltre->setText(filter);
        }
    });
    if (oldFilter.leaving()) return false;
    // The editors of unchecked clauses get the catalogue too, so checking a box later has only to
    // enable the controls.
    for (ClauseEditor* c : clause) trap.step([&] { c->setCatalogue(SourceDataFiltre); });
    return !trap.leaving();
}

void FenFiltres::chkClefFiltre_Click(int index)
{
    const bool on = chkClefFiltre[size_t(index)]->isChecked();
    optFiltreET[size_t(index)]->setEnabled(on);
    optFiltreOU[size_t(index)]->setEnabled(on);
    // Box 0 governs clause 1 and box 1 governs clause 2. Unchecking disables the editor without
    // clearing it, and BOK_Click then skips that clause.
    clause[size_t(index + 1)]->setControlsEnabled(on);
}

void FenFiltres::chkAncienFiltre_Click()
{
    const bool on = chkAncienFiltre->isChecked();
    optAncienFiltreET->setEnabled(on);
    optAncienFiltreOU->setEnabled(on);
}

void FenFiltres::BOK_Click()
{
    services::ErrorTrap trap(services::LoadResString(kTitleOk), 0);
    FilterJoin F;
    bool refused = false;
    trap.step([&] {
        const QString c = clause[0]->CreeCritereRecherche();
        // An empty string stops the building whatever its cause, and the dialog stays open because
        // accept() is not reached.
        if (c.isEmpty()) refused = true;
        else F.add(c);
    });
    // A refused clause stops the building: the clauses after it are not examined.
    for (int k = 0; k < 2 && !refused && !trap.leaving(); ++k) {
        // An unchecked clause is passed over without ending the loop. With clause 1 unchecked and
        // clause 2 linked by OU, "A = 1" and "C = 3" give ( A = 1 ) Or ( C = 3 ).
        if (!chkClefFiltre[size_t(k)]->isChecked()) continue;
        trap.step([&] {
            const QString c = clause[size_t(k + 1)]->CreeCritereRecherche();
            if (c.isEmpty()) refused = true;
            else F.add(c, !optFiltreET[size_t(k)]->isChecked());
        });
    }
    if (trap.leaving() || refused || F.isEmpty()) return;
    // The old filter is added last, as a single part, so its own links stay inside one pair of
    // parentheses. With ET, the clause "C = 3" and the old filter ( A = 1 ) Or ( B = 2 ) give ( C
    // = 3 ) And ( ( A = 1 ) Or ( B = 2 ) ).
    if (chkAncienFiltre->isChecked())
        trap.step([&] { F.add(txtAncienFiltre->text(), !optAncienFiltreET->isChecked()); });
    const SearchView* view = searchViewOfCatalogue(SourceDataFiltre);
    bool stored = false;
    trap.step([&] {
        // A filter the criterion layer cannot read is never stored.
        if (std::optional<QString> error = filterError(F.text())) throw services::AppError(3001, *error);
        if (view) services::listState().view(view->number).filter = F.text();
        stored = true;
    });
    // The flag is set at the end of the step, after the check and the write, so a filter that
    // fails the check does not close the dialog.
    if (stored) accept();
}

void AfficheFenFiltres()
{
    QWidget* owner = shownPrintWindow();
    if (!owner) owner = services::mainwindow::widget();
    // A new dialog is built for each opening, so clauses and check boxes do not carry over; what
    // persists between openings is the filter in the list state.
    FenFiltres dialog(owner);
    if (QWidget* print = shownPrintWindow()) dialog.SourceDataFiltre = print->property("SourceDataFiltre").toString();
    if (!dialog.Form_Activate()) return;
    ui::Prompt::runModal(dialog);
}

} // namespace search
