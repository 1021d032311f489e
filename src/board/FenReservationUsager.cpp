// The board's one-user mode, its detail panel and the events of its own bar.

#include "board/FenReservation.h"

#include "platform/commandbars/CommandBars.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/MaskEdit.h"
#include "platform/db/Criterion.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "services/DataFonctions.h"
#include "services/ErrorTrap.h"
#include "services/FilterBuilders.h"
#include "services/ListState.h"
#include "services/StringTable.h"

#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>

namespace board {

using services::ErrorTrap;
using services::listState;

namespace {

// Drives the one-user mode and the detail panel under the board. A typed number or an arrow button
// goes through AjusteMatricule, which finds the row, stores the user filter in listState() and
// refreshes the panel; the arrows then call TrierReserv to put the view's filter and sort back.
// buildPanel creates the controls from panelFields(), and AjusteChangementGrille later finds them
// by object name and fills them from the grid's current row. The bar's handlers keep buttons,
// bands and Mode1Usager in step. Band sizes arrive in twips and are converted here to pixels, 15
// to one.
constexpr int kTwipsPerPixel = 15;

// The characters a panel box shows whole: the longest value of its kind in a service's data.
int shownCharacters(const PanelField& f)
{
    // Dates and times fill their masks exactly: ##-##-#### is 10 characters and ##:## is 5.
    switch (f.kind) {
    case PanelField::Date: return 10;
    case PanelField::Time: return 5;
    case PanelField::Combo: break;   // a combo takes its list's longest entry
    case PanelField::Text: break;
    }
    static const QHash<QString, int> texts{
        {QStringLiteral("CInfoReservNom"), 16},         {QStringLiteral("CInfoReservPrenom"), 16},
        {QStringLiteral("CInfoReservMatricule"), 8},    {QStringLiteral("CInfoReservTel"), 14},
        {QStringLiteral("CInfoReservCommentaire"), 20}, {QStringLiteral("txtInfoReservAdresseDepart"), 28},
        {QStringLiteral("txtInfoReservAdresseDest"), 28}, {QStringLiteral("txtInfoReservNoReservation"), 8},
    };
    // Text boxes absent from the table get room for 4 characters.
    return texts.value(QString::fromUtf8(f.control), 4);
}

// A box's width for that many characters of its font, its frame included.
int widthFor(QWidget& box, int characters)
{
    // Measured with the digit 0, so 10 characters at 7 pixels each give 70 + 14 = 84 pixels. Text
    // in wider letters can still exceed the box.
    return box.fontMetrics().horizontalAdvance(QString(characters, u'0')) + 14;
}

// One search attempt: the comparison put into the criterion and the direction in which the rows
// are scanned.
struct FindStep {
    const char* op;
    bool forward;
};

// Attempts are tried in order until one finds a row. fromLast places only the first attempt, at
// the last row or the first.
struct Move {
    bool fromLast;
    std::vector<FindStep> steps;
};

// The followed user's search, by move.
const Move& moveOf(const QString& OpFind)
{
    // With 1001, 1002 and 1003 in order, a move back from 1002 starts at the last row and scans
    // backwards to 1001, the nearest smaller number. From 1001 nothing is smaller, so the
    // following steps look for a larger number, then for the same one.
    static const Move previous{true, {{"<", false}, {">", true}, {"=", true}}};
    // The first larger number from the top is the nearest one. When there is none, the backward
    // step accepts the number itself, so a move past the end can stay on the last user.
    static const Move next{false, {{">", true}, {"<=", false}}};
    static const Move atOrAfter{false, {{"=", true}, {">", true}, {"<", false}}};
    static const Move exact{false, {{"=", true}}};
    if (OpFind == QLatin1String("<")) return previous;
    if (OpFind == QLatin1String(">")) return next;
    if (OpFind == QLatin1String(">=")) return atOrAfter;
    // Any other operator, "=" included, means an exact match with no fallback.
    return exact;
}

} // namespace

// ---------------------------------------------------------------- one-user mode

void FenReservation::AjusteMatricule(QString& TmpNoMatricule, const QString& OpFind)
{
    // Works on a copy, so an early return leaves the caller's number as it was.
    QString x = TmpNoMatricule;
    db::Recordset* rs = nullptr;
    bool empty = false;
    ErrorTrap trap(services::LoadResString(str::ErrorAdjustingFileNumber), 0);
    trap.step([&] { rs = &viewRecordset(ModeAffichageReservations); });
    // Every row of the view is searched, whatever the filters held.
    trap.step([&] { rs->clearFilter(); });
    // The moves depend on this order: the first hit of a scan is the nearest number only when the
    // rows are sorted by Matricule.
    trap.step([&] { rs->setSort(QStringLiteral("Matricule")); });
    trap.step([&] { empty = !rs->hasCurrentRow(); });
    // An empty view ends here, before the user filter, the panel or the entry box is touched.
    if (trap.leaving() || empty) return;
    const Move& move = moveOf(OpFind);
    bool found = false;
    for (size_t i = 0; i < move.steps.size() && !found; ++i) {
        const FindStep& step = move.steps[i];
        trap.step([&] {
            if (i > 0) rs->clearFilter();
            else if (move.fromLast) rs->moveLast();
            else rs->moveFirst();
        });
        // The matricule goes in quoted: typed text never widens the criterion.
        trap.step([&] {
            rs->find(QStringLiteral("Matricule ") + QString::fromLatin1(step.op) + u' ' + db::quoteCriterionText(x), 0,
                     step.forward);
            found = rs->hasCurrentRow();
            // The next step would compare with x, but the loop stops once a row is found, so every
            // attempt uses the number asked for.
            if (found) x = rs->value(QStringLiteral("Matricule")).toText();
        });
        if (trap.leaving()) return;
    }
    // Also runs when no step found a row: x is then still the requested number, and the filter is
    // built for it.
    trap.step([&] { listState().FiltreUsagerCourant = services::userFilter(x); });
    trap.step([&] {
        // setText below fires textChanged, which would bring CMatricule_Change back into this
        // method; the flag makes that handler return at once.
        DisableCMatricule = true;
        GrilleVisuaRep_RowColChange(QVariant(), 0);
        // Rewriting the same text would send the cursor to the end while the user types.
        if (CMatricule->text() != x) CMatricule->setText(x);
        DisableCMatricule = false;
    });
    // Repeated outside the step because a failure inside it could skip the reset and leave the
    // entry box ignored from then on.
    DisableCMatricule = false;
    TmpNoMatricule = x;
}

void FenReservation::SetMode1Usager(bool bolMode1Usager)
{
    // The tool click toggles the mode, so it is sent only when the mode differs; asking for true
    // while already on would switch it off.
    if (bolMode1Usager != Mode1Usager) ActiveBar_ToolClick(QStringLiteral("btn1Usager"));
}

void FenReservation::CMatricule_Change()
{
    if (DisableCMatricule) return;
    // An empty box searches for 0, so the criterion and the user filter still hold a number.
    QString x = CMatricule->text().isEmpty() ? QStringLiteral("0") : CMatricule->text();
    AjusteMatricule(x, QStringLiteral("="));
}

// ---------------------------------------------------------------- detail panel

void FenReservation::buildPanel()
{
    TabInfoSupp->clear();
    QList<QGridLayout*> grids;
    frmInfos = new QFrame;
    frmInfos->setObjectName(QStringLiteral("frmInfos"));
    frmInfos->setFrameShape(QFrame::NoFrame);
    const char* const captions[] = {"&Dossier de l'usager", "Détails de la réservation", "Répartition",
                                    "Informations supplémentaires"};
    for (int tab = 0; tab < 4; ++tab) {
        QWidget* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(4, 4, 4, 4);
        QWidget* holder = page;
        // The first tab's fields sit in frmInfos, which ActiveBar_BandResize sizes separately from
        // the tabs.
        if (tab == 0) {
            pageLayout->addWidget(frmInfos);
            holder = frmInfos;
        } else {
            holder = new QWidget(page);
            pageLayout->addWidget(holder);
        }
        pageLayout->addStretch();
        auto* grid = new QGridLayout(holder);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(3);
        grids << grid;
        TabInfoSupp->addTab(page, QString::fromUtf8(captions[tab]));
    }
    QList<int> placed(4, 0), perTab(4, 0);
    // The totals are needed before placing starts, because they decide where each tab's first line
    // ends.
    for (const PanelField& f : panelFields()) ++perTab[f.tab];
    for (const PanelField& f : panelFields()) {
        QWidget* control = nullptr;
        const QString name = QString::fromUtf8(f.control);
        switch (f.kind) {
        case PanelField::Text: {
            auto* box = new QLineEdit;
            // Only text boxes on the first tab can accept typing, except the name, first name and
            // number.
            box->setReadOnly(f.tab != 0 || name == QLatin1String("CInfoReservNom") ||
                             name == QLatin1String("CInfoReservPrenom") || name == QLatin1String("CInfoReservMatricule"));
            control = box;
            break;
        }
        case PanelField::Date:
        case PanelField::Time: {
            auto* box = new controls::MaskEdit;
            box->setMask(f.kind == PanelField::Date ? QStringLiteral("##-##-####") : QStringLiteral("##:##"));
            box->setReadOnly(true);
            control = box;
            break;
        }
        case PanelField::Combo: {
            auto* combo = new controls::DataCombo;
            combo->bind(QString::fromUtf8(f.list), QString::fromUtf8(f.listField), QString::fromUtf8(f.codeField));
            combo->setLocked(true);
            // As wide as the longest entry of its list, so any code's text reads whole.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            control = combo;
            break;
        }
        }
        // panelControl looks controls up by this name, so it must match the entry in
        // panelFields().
        control->setObjectName(name);
        auto* label = new QLabel(QString::fromUtf8(f.label));
        // The first three fields placed on the first tab get bold labels, so their order in
        // panelFields() matters.
        if (f.tab == 0 && placed[0] < 3) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        // Two lines per tab, as the band's height allows.
        const int at = placed[f.tab]++;
        // Rounds up, so the first line takes the odd field. With 7 fields perLine is 4, and the
        // sixth, at 5, lands on row 1, column 2, its control in column 3. A tab reached here has
        // at least one field, so perLine is never 0.
        const int perLine = (perTab[f.tab] + 1) / 2;
        const int row = at / perLine, col = (at % perLine) * 2;
        if (f.kind != PanelField::Combo) control->setMinimumWidth(widthFor(*control, shownCharacters(f)));
        grids[f.tab]->addWidget(label, row, col);
        grids[f.tab]->addWidget(control, row, col + 1);
        if (name == QLatin1String("CInfoReservMatricule")) {
            // The one-user entry box lies over the read-only matricule, shown in that mode only.
            CMatricule->setParent(frmInfos);
            CMatricule->setAlignment(Qt::AlignCenter);
            grids[f.tab]->addWidget(CMatricule, row, col + 1);
            CMatricule->hide();
        }
    }
    // Odd columns hold the controls, so spare width goes to them and not to the labels.
    for (QGridLayout* grid : grids)
        for (int col = 1; col < grid->columnCount(); col += 2) grid->setColumnStretch(col, 1);
    // Each run of buildPanel adds a connection; a second run on the same entry box would handle
    // every edit twice.
    connect(CMatricule, &QLineEdit::textChanged, this, [this] { CMatricule_Change(); });
}

QWidget* FenReservation::panelControl(const QString& name) const
{
    // Searches all levels below the tabs and gives null for an unknown name, which
    // AjusteChangementGrille skips.
    return TabInfoSupp->findChild<QWidget*>(name);
}

namespace {

// The casts are unchecked: kind must be the one buildPanel used to create this control. The same
// holds for showField.
void clearControl(QWidget* w, PanelField::Kind kind)
{
    switch (kind) {
    case PanelField::Text: services::EffaceTextBox(*static_cast<QLineEdit*>(w)); break;
    case PanelField::Date:
    case PanelField::Time:
        services::EffaceMaskEdBox(*static_cast<controls::MaskEdit*>(w));
        static_cast<controls::MaskEdit*>(w)->deselect();   // shown only: no text to type over
        break;
    case PanelField::Combo: services::EffaceCombo(*static_cast<controls::DataCombo*>(w)); break;
    }
}

void showField(QWidget* w, PanelField::Kind kind, const db::Field& field)
{
    switch (kind) {
    case PanelField::Text: services::TransfertChampTextBoxBis(*static_cast<QLineEdit*>(w), field); break;
    case PanelField::Date: services::TransfertDateMaskEdBox(*static_cast<controls::MaskEdit*>(w), field); break;
    case PanelField::Time: services::TransfertHeureMaskEdBox(*static_cast<controls::MaskEdit*>(w), field); break;
    case PanelField::Combo: services::TransfertChampCombo(*static_cast<controls::DataCombo*>(w), field); break;
    }
    // A value longer than its box shows from its start, as read.
    QLineEdit* box = kind == PanelField::Combo ? static_cast<controls::DataCombo*>(w)->lineEdit() : static_cast<QLineEdit*>(w);
    // A combo that is not editable has no line edit, hence the null test.
    if (box) box->setCursorPosition(0);
}

} // namespace

void FenReservation::AjusteChangementGrille()
{
    // Reports nothing: a control that cannot show its field is left empty.
    db::Recordset* rs = nullptr;
    services::ignoringFailure([&] { rs = GrilleVisuaRep->recordset(); });
    const bool row = rs && rs->isOpen() && rs->hasCurrentRow();
    const int mode = ModeAffichageReservations;
    for (const PanelField& f : panelFields()) {
        QWidget* w = panelControl(QString::fromUtf8(f.control));
        if (!w) continue;
        // Each panel field lists one column name per board view, the first view at index 0. Null
        // means there is nothing to show, either in this view or because the mode is no board
        // view.
        const char* field = isBoardView(mode) ? f.fields[size_t(mode - kFirstView)] : nullptr;
        const bool shown = services::ignoringFailure([&] {
            // A field the view's rows lack empties its control: never another row's value.
            if (!row || !field || rs->fieldIndex(QString::fromUtf8(field)) < 0) clearControl(w, f.kind);
            else showField(w, f.kind, rs->field(QString::fromUtf8(field)));
        });
        // A failure part way through may leave old or partial text, so the control is cleared in a
        // separate attempt.
        if (!shown) services::ignoringFailure([&] { clearControl(w, f.kind); });
    }
}

// Both arguments are ignored, which is why AjusteMatricule can call this with placeholders to
// refresh the panel.
void FenReservation::GrilleVisuaRep_RowColChange(const QVariant& /*LastRow*/, int /*LastCol*/)
{
    AjusteChangementGrille();
}

// ---------------------------------------------------------------- the board's bar

void FenReservation::ActiveBar_ToolClick(const QString& tool)
{
    commandbars::Tool* t = ActiveBar->tool(tool);
    if (tool == QLatin1String("btnInfos")) {
        const bool on = !t->isChecked();
        t->setChecked(on);
        ActiveBar->setBandVisible(QStringLiteral("barInfos"), on);
        ActiveBar->recalcLayout();
    } else if (tool == QLatin1String("btnTriMatricule")) {
        // The key columns come first because TrierReserv builds its sort text from them. The other
        // sort buttons keep this order too.
        AfficheTri(0);
        TrierReserv();
    } else if (tool == QLatin1String("btnTriNom")) {
        AfficheTri(1);
        TrierReserv();
    } else if (tool == QLatin1String("btnTriJours")) {
        AfficheTri(2);
        TrierReserv();
    } else if (tool == QLatin1String("btnTriAutre")) {
        SelectAutreTri();
    } else if (tool == QLatin1String("btn1Usager")) {
        const bool on = !t->isChecked();
        t->setChecked(on);
        ActiveBar->tool(QStringLiteral("btnPrecedentUsager"))->setEnabled(on);
        ActiveBar->tool(QStringLiteral("btnProchainUsager"))->setEnabled(on);
        // Set before the redisplay, since TrierReserv reapplies the filter whenever this mode is
        // on, even if its text is unchanged.
        Mode1Usager = on;
        AfficheGrilleVisuaRep();
    } else if (tool == QLatin1String("btnPrecedentUsager") || tool == QLatin1String("btnProchainUsager")) {
        QString x = CMatricule->text();
        AjusteMatricule(x, tool == QLatin1String("btnPrecedentUsager") ? QStringLiteral("<") : QStringLiteral(">"));
        // AjusteMatricule left the view unfiltered and sorted by Matricule; this applies the new
        // user filter and restores the chosen sort.
        TrierReserv();
    }
}

void FenReservation::ActiveBar_BandOpen(const QString& band)
{
    // btnInfos inverts its checked state on a click, so the state must follow the band when it
    // opens or closes by other means.
    if (band == QLatin1String("barInfos")) ActiveBar->tool(QStringLiteral("btnInfos"))->setChecked(true);
}

void FenReservation::ActiveBar_BandClose(const QString& band)
{
    if (band == QLatin1String("barInfos")) ActiveBar->tool(QStringLiteral("btnInfos"))->setChecked(false);
}

void FenReservation::ActiveBar_BandResize(const QString& band, int Width, int Height)
{
    if (band != QLatin1String("barInfos")) return;
    const InfosSizes s = infosSizes(Width, Height);
    // The sizes were drawn for a smaller font than the screen's: the tabs and the frame never
    // get less than their captions and values need, so each reads whole.
    auto fitted = [](QWidget& w, int widthTwips, int heightTwips) {
        // Lifts the fixed size left by the previous resize before the widget is measured again.
        w.setMinimumSize(0, 0);
        w.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QSize needs = w.minimumSizeHint();
        // The larger of the two wins on each side: 4500 twips give 300 pixels, but a widget that
        // needs 320 gets 320.
        return QSize(std::max(widthTwips / kTwipsPerPixel, needs.width()),
                     std::max(heightTwips / kTwipsPerPixel, needs.height()));
    };
    // The frame is fixed before the tabs are measured, because their minimum size includes the
    // page that holds it.
    frmInfos->setFixedSize(fitted(*frmInfos, s.frameWidth, s.frameHeight));
    const QSize tab = fitted(*TabInfoSupp, s.tabWidth, s.tabHeight);
    // The bar takes twips, so the fitted pixels are converted back: 320 becomes 4800. The tool and
    // the widget must get the same size.
    ActiveBar->setToolSize(QStringLiteral("tabInfos"), tab.width() * kTwipsPerPixel, tab.height() * kTwipsPerPixel);
    TabInfoSupp->setFixedSize(tab);
}

} // namespace board
