/*
 * Lets the operator choose up to four sort keys for one list view and keeps them in the shared
 * list state. Form_Activate must succeed before the dialog runs: it sets view_ and
 * SourceDataFiltre, which say where BOK_Click stores the keys. Combo i and check box i - 1 form a
 * pair, since the first key has no check box. Cancelling leaves the list state as it was, because
 * the choices stay in the widgets until OK.
 */
#include "search/FenTri.h"

#include "platform/controls/DataCombo.h"
#include "platform/ui/Prompt.h"
#include "search/DialogParts.h"
#include "search/SearchViews.h"
#include "services/BoardLink.h"
#include "services/ComboEntry.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/MainWindowLink.h"
#include "services/ListState.h"
#include "services/StringTable.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace search {

namespace {
constexpr int kTitleOk = str::ErrorCreatingSortKey, kTitleStore = str::ErrorReadingSortKeys,
              kTitleActivate = str::ErrorInitialisingSortKeys, kTitleLoad = str::ErrorWritingSortKeys;
constexpr const char* kKeyCaptions[] = {"Première clef de tri", "Deuxième clef de tri", "Troisième clef de tri",
                                        "Quatrième clef de tri"};
} // namespace

FenTri::FenTri(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FenTri"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* v = new QVBoxLayout(this);
    // Pass 0 makes a titled frame with a combo alone; passes 1 to 3 add a check box. At i = 2,
    // "Troisième clef de tri" labels check box 1, which governs combo 2.
    for (int i = 0; i < 4; ++i) {
        auto* frame = new QGroupBox(i == 0 ? QString::fromUtf8(kKeyCaptions[0]) : QString(), this);
        auto* fv = new QVBoxLayout(frame);
        if (i > 0) {
            chkClefTri[i - 1] = new QCheckBox(QString::fromUtf8(kKeyCaptions[i]), frame);
            chkClefTri[i - 1]->setObjectName(QStringLiteral("chkClefTri"));
            chkClefTri[i - 1]->setProperty("index", i - 1);
            fv->addWidget(chkClefTri[i - 1]);
            connect(chkClefTri[i - 1], &QCheckBox::clicked, this, [this, i] { chkClefTri_Click(i - 1); });
        }
        cmbChampTri[i] = new controls::DataCombo(frame);
        cmbChampTri[i]->setObjectName(QStringLiteral("cmbChampTri"));
        cmbChampTri[i]->setProperty("index", i);
        cmbChampTri[i]->setMinimumWidth(260);
        // Key 1 is mandatory, so its combo starts enabled; the others wait for their check box.
        cmbChampTri[i]->setEnabled(i == 0);
        // No editor is given, and the length -1 never equals the count of typed characters, so
        // typing never sends Tab. Escape closes the dialog through reject().
        services::wireComboEntry(*cmbChampTri[i], {}, -1, [this] { reject(); });
        fv->addWidget(cmbChampTri[i]);
        v->addWidget(frame);
    }
    cmbChampTri[0]->lineEdit()->setPlaceholderText(QStringLiteral("Sélectionnez le champ"));
    const OkCancel buttons = addOkCancel(*this, *v);
    BOK = buttons.ok;
    BAnnuler = buttons.cancel;
    connect(BOK, &QPushButton::clicked, this, &FenTri::BOK_Click);
}

bool FenTri::Form_Activate()
{
    services::ErrorTrap trap(services::LoadResString(kTitleActivate), 0);
    // Emptied first, so that a failed lookup leaves no catalogue from an earlier activation.
    SourceDataFiltre.clear();
    trap.step([&] { view_ = services::activeListView(); });
    if (trap.leaving()) return false;
    const SearchView* v = searchView(view_);
    if (!v) return false;
    trap.step([&] {
        SourceDataFiltre = QString::fromUtf8(v->catalogue);
        setWindowTitle(QString::fromUtf8(v->sortCaption));
    });
    for (controls::DataCombo* combo : cmbChampTri)
        trap.step([&] { combo->bind(SourceDataFiltre, QStringLiteral("NomChampFiltre"), QStringLiteral("CodeChampTri")); });
    // A failure while binding skips loading the stored keys, but the result still depends on the
    // catalogue alone.
    if (trap.leaving()) return !SourceDataFiltre.isEmpty();
    loadKeys();
    return !SourceDataFiltre.isEmpty();
}

void FenTri::loadKeys()
{
    services::ErrorTrap trap(services::LoadResString(kTitleLoad), 0);
    const services::ClefsTri& keys = services::listState().view(view_).sortKeys;
    trap.step([&] {
        if (!keys[0].isEmpty()) cmbChampTri[0]->setBoundText(keys[0]);
    });
    for (int i = 1; i <= 3 && !trap.leaving(); ++i)
        trap.step([&] {
            // This leaves the lambda, not the loop: with keys 1 and 3 stored and key 2 empty, key
            // 3 is still loaded.
            if (keys[size_t(i)].isEmpty()) return;
            chkClefTri[i - 1]->setChecked(true);
            // setChecked() does not emit clicked, so the handler is called directly to enable the
            // combo.
            chkClefTri_Click(i - 1);
            cmbChampTri[size_t(i)]->setBoundText(keys[size_t(i)]);
        });
}

// The index is the check box's, 0 to 2. Unticking disables the combo but keeps its choice, which
// BOK_Click then ignores.
void FenTri::chkClefTri_Click(int index)
{
    controls::DataCombo* combo = cmbChampTri[size_t(index + 1)];
    const bool on = chkClefTri[size_t(index)]->isChecked();
    combo->setEnabled(on);
    // The combo must be enabled before this, as the focus chain passes over disabled widgets.
    if (on) focusNextChild();
}

void FenTri::BOK_Click()
{
    services::ErrorTrap trap(services::LoadResString(kTitleOk), 0);
    // Both checks return before anything is stored or accepted, so the dialog stays open. A ticked
    // key needs a field; an unticked one may be empty.
    if (cmbChampTri[0]->boundText().isEmpty()) return missingSortKey(cmbChampTri[0]);
    for (int i = 1; i <= 3; ++i)
        if (chkClefTri[size_t(i - 1)]->isChecked() && cmbChampTri[size_t(i)]->boundText().isEmpty())
            return missingSortKey(cmbChampTri[size_t(i)]);
    if (searchViewOfCatalogue(SourceDataFiltre)) {
        services::ErrorTrap store(services::LoadResString(kTitleStore), 0);
        // The keys are assembled in a copy and assigned in one go, so an error on the way leaves
        // the stored keys whole. Elements not set here keep their values.
        services::ClefsTri keys = services::listState().view(view_).sortKeys;
        store.step([&] { keys[0] = cmbChampTri[0]->boundText(); });
        for (int i = 1; i <= 3; ++i)
            store.step([&] {
                const QString key = cmbChampTri[size_t(i)]->boundText();
                // An unticked key is stored as empty even if its combo still holds a field, so the
                // next loadKeys leaves it unticked.
                keys[size_t(i)] = chkClefTri[size_t(i - 1)]->isChecked() ? key : QString();
            });
        if (store.leaving()) return;
        trap.step([&] { services::listState().view(view_).sortKeys = keys; });
        if (trap.leaving()) return;
    }
    accept();
}

void AfficheFenTri()
{
    QWidget* owner = services::mainwindow::widget();
    FenTri dialog(owner);
    if (!dialog.Form_Activate()) return;
    ui::Prompt::runModal(dialog);
}

} // namespace search
