/*
 * Lets the user compose one search clause from a field, an operator and a value, and turns it into
 * text. The chosen field's catalogue row gives a type, which decides which of six value controls
 * is visible; CreeCritereRecherche later reads the same row again and passes the gathered values
 * to buildClause. The catalogue's recordset is reached by its command name, and findFieldRow must
 * place it on the field's row before anything is read from it. setCatalogue has to supply a
 * command before a field can be found.
 */
#include "search/ClauseEditor.h"

#include "platform/controls/DataCombo.h"
#include "search/DialogParts.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/FormControls.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/RecordsetResolver.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/TimePicker.h"
#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"
#include "services/ComboEntry.h"
#include "services/DataFonctions.h"
#include "services/DateEntry.h"
#include "services/ErrorTrap.h"
#include "services/RequiredMark.h"
#include "services/RuntimeError.h"
#include "services/StringTable.h"
#include "services/TimeEntry.h"

#include <QBoxLayout>
#include <QCoreApplication>

namespace search {

namespace {

// A catalogue key as the lookup writes it: a whole number, or nothing.
std::optional<qint64> keyOf(const QString& bound)
{
    // Empty or non-numeric text gives no key, so "12" yields 12 and "12a" yields nothing. Callers
    // can thus put the result in a search criterion without quoting it.
    bool ok = false;
    const qint64 n = bound.trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

} // namespace

// The host is moved into host_, so the body must read host_; the parameter is no longer usable
// after the initialiser list.
ClauseEditor::ClauseEditor(int index, ClauseHost host, Titles titles, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), index_(index), host_(std::move(host)), titles_(titles)
{
    setObjectName(QStringLiteral("ClauseEditor%1").arg(index));
    // Several editors carry controls of the same names; the index property tells which clause a
    // control belongs to.
    auto named = [index](QWidget* w, const char* name) {
        controls::named(w, name)->setProperty("index", index);
        return w;
    };
    CChampFiltre = new controls::DataCombo(this);
    named(CChampFiltre, "CChampFiltre");
    CChampFiltre->lineEdit()->setPlaceholderText(QStringLiteral("Sélectionnez le champ"));
    cmbOpFiltre = new controls::DataCombo(this);
    named(cmbOpFiltre, "cmbOpFiltre");
    txtFiltre = new controls::TextBox(this);
    named(txtFiltre, "txtFiltre");
    cmbFiltre = new controls::DataCombo(this);
    named(cmbFiltre, "cmbFiltre");
    dteFiltre = new controls::DatePicker(this);
    named(dteFiltre, "dteFiltre");
    dteFiltre->setValue(db::Clock::today());   // a date clause starts on today
    if (host_.dialog) dteFiltre->setFormat(controls::DatePicker::Format::LongDate);
    else dteFiltre->setFormat(controls::DatePicker::Format::Custom, QStringLiteral("dd-MM-yyyy"));
    dteFiltreHeure = new controls::TimePicker(this);
    named(dteFiltreHeure, "dteFiltreHeure");
    mskFiltre = new controls::MaskEdit(this);
    named(mskFiltre, "mskFiltre");
    chkFiltre = new QPushButton(host_.checkCaption(false), this);
    named(chkFiltre, "chkFiltre");
    chkFiltre->setCheckable(true);
    // Keeps the caption in step with the checked state; the constructor gave the button its
    // unchecked caption.
    connect(chkFiltre, &QPushButton::toggled, this, [this](bool on) { chkFiltre->setText(host_.checkCaption(on)); });

    // The operator combo lists OpFiltre's words (the bar) or labels (the dialog); its value is the code.
    // No catalogue yet (a window made before the database opens): bound on first use.
    services::ignoringFailure([this] {
        cmbOpFiltre->bind(QStringLiteral("QueryOpFiltre"),
                          host_.dialog ? QStringLiteral("OpérateurFiltre") : QStringLiteral("DescriptionOp"),
                          QStringLiteral("CodeOpFiltre"));
    });

    auto* layout = new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CChampFiltre, 2);
    layout->addWidget(cmbOpFiltre, 2);
    // All six value controls sit in the layout, but a hidden widget takes no room in it, so the
    // visible one appears right after the operator.
    for (QWidget* w : std::initializer_list<QWidget*>{txtFiltre, cmbFiltre, dteFiltre, dteFiltreHeure, mskFiltre, chkFiltre})
        layout->addWidget(w, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{CChampFiltre, cmbOpFiltre, txtFiltre, cmbFiltre, dteFiltre,
                                                      dteFiltreHeure, mskFiltre, chkFiltre}) {
        if (orientation == Qt::Vertical) {
            // In the bar the controls share the width the band gives (three clauses side by side).
            w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
            w->setMinimumWidth(60);
        } else {
            // In a row, each control wide enough for a field's name, an operator or a long date.
            w->setMinimumWidth(w == CChampFiltre ? 200 : 170);
        }
    }
    // Leaves just the text box visible until a field is chosen; without this call all six would
    // show together.
    showValue(txtFiltre);

    // cancel_ is tested when the key is handled, not here, so a callback set after construction
    // still takes effect.
    auto cancel = [this] {
        if (cancel_) cancel_();
    };
    for (controls::DataCombo* combo : {CChampFiltre, cmbOpFiltre, cmbFiltre}) services::wireComboEntry(*combo, {}, -1, cancel);
    services::wireDateEntry(*dteFiltre);
    services::wireTimeEntry(*dteFiltreHeure);
    // Change and click lead to the same handler, which may therefore run more than once for one
    // choice. It has to stay repeatable: an operator already chosen is kept, for instance.
    connect(CChampFiltre, &controls::CodeComboBox::change, this, &ClauseEditor::CChampFiltre_Change);
    connect(CChampFiltre, &controls::CodeComboBox::click, this, &ClauseEditor::CChampFiltre_Change);
    connect(cmbOpFiltre, &controls::CodeComboBox::change, this, &ClauseEditor::cmbOpFiltre_Change);
    connect(cmbOpFiltre, &controls::CodeComboBox::click, this, &ClauseEditor::cmbOpFiltre_Change);
}

// The command is kept twice: catalogue_ serves the lookups here, and host_.catalogue goes to
// buildClause with the rest of the host. Both must change together. An empty command detaches the
// field combo from its list.
void ClauseEditor::setCatalogue(const QString& command)
{
    catalogue_ = command;
    host_.catalogue = command;
    if (command.isEmpty()) CChampFiltre->setRowMember({});
    else CChampFiltre->bind(command, QStringLiteral("NomChampFiltre"), QStringLiteral("NoChampFiltre"));
    // A field of the former catalogue means nothing in the new one: no choice, no value.
    services::EffaceCombo(*CChampFiltre);
    // Clearing the bound code is what makes hasField false, so no clause can be built until a
    // field of the new catalogue is picked.
    CChampFiltre->setBoundText({});
}

// Goes by the bound code, not by the text displayed in the combo.
bool ClauseEditor::hasField() const { return !CChampFiltre->boundText().isEmpty(); }

// Moves the catalogue's recordset to the chosen field's row, and callers read that row straight
// afterwards. It returns false when there is no numeric key, no catalogue, no row at all or no
// matching row; the columns must not be read then.
bool ClauseEditor::findFieldRow()
{
    const std::optional<qint64> key = keyOf(CChampFiltre->boundText());
    if (!key || catalogue_.isEmpty()) return false;
    db::Recordset* rs = controls::openRecordset(catalogue_);
    if (!rs || rs->recordCount() == 0) return false;
    // The search starts from the top, so a field that lies before the row left current by an
    // earlier lookup is found too.
    rs->moveFirst();
    rs->find(QStringLiteral("NoChampFiltre = ") + QString::number(*key));
    return rs->hasCurrentRow();
}

// Hidden controls are not cleared: what was entered in one is still there when a field of its type
// is chosen again.
void ClauseEditor::showValue(QWidget* shown)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtFiltre, cmbFiltre, dteFiltre, dteFiltreHeure, mskFiltre, chkFiltre})
        w->setVisible(w == shown);
}

// Works in three trapped steps: find the field's row, show the control for its type, then propose
// an operator. Each step relies on the one before, so a failure that makes the trap leave stops
// the rest.
void ClauseEditor::CChampFiltre_Change()
{
    // Emptying the field combo changes nothing else: the last value control stays visible and the
    // operator is kept.
    if (!hasField()) return;
    services::ErrorTrap trap(services::LoadResString(titles_.fieldChange), 0);
    db::Recordset* rs = nullptr;
    QString type;
    trap.step([&] {
        if (findFieldRow()) {
            rs = controls::resolveRecordset(catalogue_);
            type = rs->value(QStringLiteral("TypeChampFiltre")).toText();
        }
    });
    if (trap.leaving()) return;
    trap.step([&] {
        switch (fieldTypeOf(type)) {
        case FieldType::Text:
        case FieldType::Int: showValue(txtFiltre); break;
        case FieldType::List: {
            // InfoTypeChampFiltre has two uses: for a list it names the row source, for a masked
            // field it holds the mask itself.
            const QString source = rs->value(QStringLiteral("InfoTypeChampFiltre")).toText();
            const QString code = rs->value(QStringLiteral("InfoCodeList")).toText();
            const QString shown = rs->value(QStringLiteral("InfoChampList")).toText();
            // The bar keeps the list's choice while the source stays; the dialog binds again every time.
            if (host_.dialog || cmbFiltre->rowMember() != source) {
                cmbFiltre->bind(source, shown, code);
                db::Recordset* list = cmbFiltre->recordset();
                // A freshly bound list starts on its current row, so a value is already selected;
                // an empty list is left without a choice.
                if (list && list->hasCurrentRow()) cmbFiltre->setBoundText(services::valueText(list->value(code)));
            }
            showValue(cmbFiltre);
            break;
        }
        case FieldType::Date: showValue(dteFiltre); break;
        case FieldType::Time: showValue(dteFiltreHeure); break;
        case FieldType::Mask:
            mskFiltre->setMask(rs->value(QStringLiteral("InfoTypeChampFiltre")).toText());
            showValue(mskFiltre);
            break;
        case FieldType::Check: showValue(chkFiltre); break;
        // A type without a control of its own leaves the visible one as it was.
        case FieldType::Other: break;
        }
    });
    if (trap.leaving()) return;
    // A return inside this lambda ends only the step, not the method.
    trap.step([&] {
        // The first operator in CodeLogique order, unless one is chosen.
        if (!cmbOpFiltre->text().isEmpty()) return;
        if (cmbOpFiltre->rowMember().isEmpty())
            cmbOpFiltre->bind(QStringLiteral("QueryOpFiltre"),
                              host_.dialog ? QStringLiteral("OpérateurFiltre") : QStringLiteral("DescriptionOp"),
                              QStringLiteral("CodeOpFiltre"));
        db::Recordset* ops = controls::openRecordset(QStringLiteral("QueryOpFiltre"));
        if (ops->recordCount() == 0) return;
        ops->moveFirst();
        services::TransfertChampCombo(*cmbOpFiltre, ops->field(QStringLiteral("CodeOpFiltre")));
    });
}

void ClauseEditor::cmbOpFiltre_Change()
{
    const QString code = cmbOpFiltre->boundText();
    if (code.isEmpty()) return;
    // The tip is not worth a message.
    services::ignoringFailure([&] {
        db::Recordset* ops = controls::openRecordset(QStringLiteral("QueryOpFiltre"));
        // Stays empty when the code is not found, so the tip of the previous operator is cleared
        // rather than left on the wrong one.
        QString words;
        if (ops->recordCount() > 0) {
            ops->moveFirst();
            // Operator codes are text and are quoted in the criterion, unlike the numeric field
            // key.
            if (ops->find(QStringLiteral("CodeOpFiltre = ") + db::quoteCriterionText(code)) && ops->hasCurrentRow())
                words = ops->value(QStringLiteral("DescriptionOp")).toText();
        }
        cmbOpFiltre->setToolTip(words);
    });
}

void ClauseEditor::refuse(ClauseRefusal refusal, QWidget* focus)
{
    services::refuseField(focus, applicationTitle(), refusalMessage(refusal));
}

// Returns the clause text, or an empty string when anything is missing, refused or fails. onField
// is called only on success, with the field's code and just before the return, so a caller may use
// it to record the fields that really gave a clause.
QString ClauseEditor::CreeCritereRecherche(const std::function<void(const QString& code)>& onField)
{
    if (!hasField()) {
        refuse(ClauseRefusal::NoField, CChampFiltre);
        return {};
    }
    const QString op = cmbOpFiltre->boundText();
    bool known = false;
    services::ErrorTrap trap(services::LoadResString(titles_.clause), 0);
    // The operator is one of OpFiltre's codes, or none was chosen.
    trap.step([&] {
        // An empty operator leaves known false and so ends in the same NoOperator refusal as an
        // unknown code.
        if (op.isEmpty()) return;
        db::Recordset* ops = controls::openRecordset(QStringLiteral("QueryOpFiltre"));
        for (const QList<db::Value>& row : ops->getRows({QStringLiteral("CodeOpFiltre")}))
            if (row.value(0).toText() == op) known = true;
    });
    if (trap.leaving()) return {};
    if (!known) {
        refuse(ClauseRefusal::NoOperator, cmbOpFiltre);
        return {};
    }
    ClauseInput in;
    QString typeText;
    bool found = false;
    trap.step([&] {
        found = findFieldRow();
        if (!found) return;
        db::Recordset* rs = controls::resolveRecordset(catalogue_);
        typeText = rs->value(QStringLiteral("TypeChampFiltre")).toText();
        in.code = rs->value(QStringLiteral("CodeChampFiltre")).toText();
    });
    // A field whose row is no longer in the catalogue gives an empty clause without a refusal
    // message.
    if (trap.leaving() || !found) return {};
    // Every value control is read, visible or not; the field's type, passed along with them, tells
    // which value applies.
    in.type = fieldTypeOf(typeText);
    in.op = op;
    in.text = txtFiltre->text();
    in.listCode = cmbFiltre->boundText();
    in.date = dteFiltre->date();
    in.time = dteFiltreHeure->time();
    in.maskedText = mskFiltre->maskedText();
    // Sent beside the masked text so that a mask with nothing typed can be told from a real entry.
    in.maskTyped = !mskFiltre->isEmptyEntry();
    in.checked = chkFiltre->isChecked();
    ClauseResult result;
    // Runs inside the trap so that an error raised while building the clause is handled like those
    // of the lookups and yields an empty result.
    trap.step([&] { result = buildClause(in, host_); });
    if (trap.leaving()) return {};
    if (result.refusal != ClauseRefusal::None) {
        QWidget* focus = in.type == FieldType::List ? static_cast<QWidget*>(cmbFiltre)
                         : in.type == FieldType::Mask ? static_cast<QWidget*>(mskFiltre)
                                                      : static_cast<QWidget*>(txtFiltre);
        refuse(result.refusal, focus);
        return {};
    }
    if (onField) onField(in.code);
    return result.text;
}

// Gives the chosen field's code, or an empty string when no row is found. No trap surrounds it, so
// a database error reaches the caller.
QString ClauseEditor::CodeChampDeClef()
{
    if (!findFieldRow()) return {};
    return controls::resolveRecordset(catalogue_)->value(QStringLiteral("CodeChampFiltre")).toText();
}

// Covers the hidden value controls as well, so one that a later field choice brings up already has
// the right state.
void ClauseEditor::setControlsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{CChampFiltre, cmbOpFiltre, cmbFiltre, dteFiltre, dteFiltreHeure,
                                                      txtFiltre, mskFiltre, chkFiltre})
        w->setEnabled(enabled);
}

// A fixed width sets minimum and maximum together, replacing the minimum given in the constructor.
// Widths below 40 are raised: 25 gives 40, while 120 stays 120.
void ClauseEditor::setControlsWidth(int width)
{
    for (QWidget* w : std::initializer_list<QWidget*>{CChampFiltre, cmbOpFiltre, cmbFiltre, dteFiltre, dteFiltreHeure,
                                                      txtFiltre, mskFiltre, chkFiltre})
        w->setFixedWidth(std::max(width, 40));
}

} // namespace search
