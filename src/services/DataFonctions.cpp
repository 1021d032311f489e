/*
 * Moves values between controls and recordset fields, converting Null, empty text, zero dates and
 * French figures on the way. Filling or clearing a text box, combo, masked box or picker also
 * leaves a mark on the control, which most save procedures consult when they find it empty. A
 * control should therefore be filled or cleared through these procedures before it is saved
 * through them; a value set directly on the widget leaves the old mark in place. Check boxes carry
 * no mark, since they always have a state to store.
 */
#include "services/DataFonctions.h"

#include "platform/controls/CodeComboBox.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/TimePicker.h"
#include "platform/db/Clock.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Locale.h"
#include "services/RuntimeError.h"

#include <QCheckBox>
#include <QLineEdit>
#include <cmath>
#include <limits>

namespace services {

using db::Value;
using T = db::Value::Type;

namespace {

// Whether a transfer procedure left a value in the control (see the header).
const char* const kLoaded = "ValeurChargee";
// The mark is a Qt dynamic property, so it lives and dies with the control. A control that was
// never marked returns an invalid variant, which reads as false, that is, never loaded. Typing
// does not change the mark, and saving does not reset it.
void setLoaded(QObject& control, bool holdsValue) { control.setProperty(kLoaded, holdsValue); }
bool loaded(const QObject& control) { return control.property(kLoaded).toBool(); }

// In Qt formats MM is the month and mm the minutes. This format both writes the masked date boxes
// and parses them in EnregistreMaskEdBoxDate, so the two directions stay in step.
constexpr const char* kDayMonthYear = "dd-MM-yyyy";
constexpr const char* kHoursMinutes = "HH:mm";

// What an emptied control stores: Null, or "" in a text column that refuses Null.
Value emptiedValue(const db::Field& f)
{
    const db::FieldInfo& info = f.info();
    // Without an origin table and column there is no schema to consult, so the answer is Null.
    if (info.originTable.isEmpty() || info.originColumn.isEmpty()) return {};
    db::Connection& c = f.recordset().source().connection();
    const db::TableInfo& table = c.tableInfo(info.originTable);
    const int column = table.columnIndex(info.originColumn);
    // The index is tested before it is used, because the column may not be found in the table.
    if (column >= 0 && table.columns[column].notNull && table.columns[column].type == T::Text) return Value(QString());
    return {};
}

// The save of a control that holds nothing: unchanged unless the operator emptied it.
void saveEmpty(const QObject& control, db::Field& f)
{
    if (loaded(control)) f.setValue(emptiedValue(f));
}

// The code a combo holds, "" when it shows nothing: stray text in a combo that
// held no entry holds none either.
QString comboCode(const CodeComboBox& c) { return c.text().isEmpty() ? QString() : c.boundText(); }

// Writes over the selection of a masked box, as typing would.
void writeSelection(MaskEdit& m, const QString& text)
{
    m.insert(text);
    setLoaded(m, true);
}

void writeWhole(MaskEdit& m, const QString& text)
{
    // Selecting the whole text first makes the insertion replace what the box showed; otherwise
    // part of an earlier row's value could remain.
    m.setSelection(0, m.text().size());
    writeSelection(m, text);
}

QString dateText(const Value& v)
{
    return v.toDate().toString(QString::fromLatin1(kDayMonthYear));
}

QString timeText(const Value& v)
{
    return v.toTime().toString(QString::fromLatin1(kHoursMinutes));
}

// The type test keeps a plain number 0 from passing as a date. A Time value of 0 seconds does
// pass.
bool isZeroDate(const Value& v) { return v.isDateOrTime() && v.seconds() == 0; }

void setDate(DatePicker& p, const QDate& d)
{
    p.setValue(d);
    setLoaded(p, true);
}

void blankOr(DatePicker& p, const QDate& otherwise)
{
    // Only a picker with a check box can show nothing. Another one gets the fallback, yet is still
    // marked as not loaded, because that value did not come from the data.
    if (p.hasCheckBox()) p.setValue(QVariant());
    else p.setValue(otherwise);
    setLoaded(p, false);
}

void blankOr(TimePicker& p, const QTime& otherwise)
{
    if (p.hasCheckBox()) p.setValue(QVariant());
    else p.setValue(otherwise);
    setLoaded(p, false);
}

void setTime(TimePicker& p, const QTime& t)
{
    p.setValue(t);
    setLoaded(p, true);
}

} // namespace

bool isEmptyValue(const Value& v)
{
    // The type decides: the number 0 is empty, but the text "0" is not.
    switch (v.type()) {
    case T::Null: return true;
    case T::Text: return v.toText().isEmpty();
    case T::Date: case T::Time: return v.seconds() == 0;
    default: return v.toDouble() == 0;
    }
}

Value zeroDate() { return Value::fromSeconds(0, T::Date); }

QString valueText(const Value& v)
{
    if (v.type() == T::Double || v.type() == T::Currency) {
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0,3" and not
        // "0,30000000000000004". No thousands separator is added, and from 1e15 on the text takes
        // an exponent.
        QString s = QString::number(v.toDouble(), 'g', 15);
        return s.replace(u'.', u',');
    }
    return v.toText();
}

// ---- values into controls

void AfficheTexteTextBox(QLineEdit& Boite, const QString& Texte)
{
    Boite.setText(Texte);
    // Empty text counts as not loaded, so saving the box untouched leaves the field as it was,
    // whether Null or "".
    setLoaded(Boite, !Texte.isEmpty());
}

void AfficheValeurCombo(CodeComboBox& Combo, const Value& Valeur)
{
    // A numeric 0 clears the combo here, whereas TransfertChampCombo clears it only for Null and
    // looks up a 0 as the code "0".
    if (isEmptyValue(Valeur)) {
        EffaceCombo(Combo);
        return;
    }
    Combo.setBoundText(valueText(Valeur));   // a locked combo takes a value from code
    setLoaded(Combo, true);
}

void AfficheMontantMaskEdBox(MaskEdit& Masque, double ValeurMontant)
{
    // A cleared box reads back as 0 in LitMontantMaskEdBox, so the amount survives the round trip.
    if (ValeurMontant == 0) ViderMaskEdBox(Masque);
    else writeWhole(Masque, valueText(Value(ValeurMontant)));
}

void AfficheTexteMaskEdBox(MaskEdit& Masque, const QString& Texte)
{
    // The text goes over the current selection only, unlike the amounts and field values, which
    // replace the whole box. After ViderMaskEdBox everything is selected, so the text then fills
    // the box.
    if (Texte.isEmpty()) ViderMaskEdBox(Masque);
    else writeSelection(Masque, Texte);
}

void AfficheHeureDTPicker(TimePicker& Heure, const Value& Valeur)
{
    // Passing through "HH:mm" text drops the seconds: 08:15:42 is shown as 08:15:00.
    if (Valeur.isNull() || isZeroDate(Valeur)) blankOr(Heure, QTime(0, 0));
    else setTime(Heure, QTime::fromString(timeText(Valeur), QString::fromLatin1(kHoursMinutes)));
}

void AfficheBooleenCheckBox(QCheckBox& Case, bool Valeur) { Case.setChecked(Valeur); }

// ---- fields into values

QString LitChampTexte(const db::Field& Champ) { return valueText(Champ.value()); }

QString LitChampNombreTexte(const db::Field& Champ)
{
    const Value v = Champ.value();
    return v.isNull() ? QStringLiteral("0") : valueText(v);
}

double LitChampMontant(const db::Field& Champ)
{
    const Value v = Champ.value();
    return v.isNull() ? 0.0 : v.toDouble();
}

Value LitChampVariant(const db::Field& Champ) { return Champ.value(); }

Value LitChampDate(const db::Field& Champ)
{
    const Value v = Champ.value();
    // The zero date stands in for Null, and EnregistreDateChamp skips it, so copying a missing
    // date with this pair leaves the target unchanged.
    return v.isNull() ? zeroDate() : v;
}

bool LitChampBooleen(const db::Field& Champ)
{
    const Value v = Champ.value();
    return !v.isNull() && v.toBool();
}

// ---- values into fields

void EnregistreTexteChamp(const QString& Texte, db::Field Champ)
{
    // No control is involved, so there is no mark to consult: an empty text overwrites the field
    // each time.
    Champ.setValue(Texte.isEmpty() ? emptiedValue(Champ) : Value(Texte));
}

void EnregistreValeurChamp(const Value& Valeur, db::Field Champ)
{
    // A caller cannot use this to store 0, False or "": those leave the old value in the field.
    if (!isEmptyValue(Valeur)) Champ.setValue(Valeur);
}

void EnregistreMontantChamp(double ValeurMontant, db::Field Champ) { Champ.setValue(Value::currency(ValeurMontant)); }

void EnregistreDateChamp(const Value& Valeur, db::Field Champ)
{
    if (!Valeur.isNull() && !isZeroDate(Valeur)) Champ.setValue(Valeur);
}

// ---- controls into values

QString LitTextBox(const QLineEdit& Boite) { return Boite.text(); }

Value LitValeurCombo(const CodeComboBox& Combo)
{
    const QString code = comboCode(Combo);
    return code.isEmpty() ? Value() : Value(code);
}

double LitMontantMaskEdBox(const MaskEdit& Masque)
{
    // An untouched mask still holds literals and prompts that would not parse as a number, so
    // emptiness is settled first.
    if (Masque.clipText().isEmpty()) return 0;
    QString t = Masque.maskedText().trimmed();
    // Ordinary, no-break and narrow no-break spaces can all separate thousands in French figures.
    // "1 234,50 $" becomes "1234,50" and reads as 1234.5.
    t.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(u'$');
    bool ok = false;
    double v = ui::frenchLocale().toDouble(t, &ok);
    // "1234.50" fails as a French figure and is read here as 1234.5. French comes first, so a
    // comma is taken as the decimal sign: "1,234" is 1.234.
    if (!ok) v = QLocale::c().toDouble(t, &ok);   // a decimal point is read too
    if (!ok) throw AppError(13, QStringLiteral("Type incompatible"));
    // The detour through a currency value gives the same amount that EnregistreMontantChamp would
    // build from the typed figure.
    return Value::currency(v).toDouble();
}

Value LitDateDTPicker(const DatePicker& Dates)
{
    const QVariant v = Dates.value();
    return v.isNull() ? zeroDate() : Value(v.toDate());
}

Value LitDateDTPicker(const TimePicker& Heure)
{
    const QVariant v = Heure.value();
    // A blank time yields a zero of type Date, not Time; isEmptyValue and isZeroDate recognise
    // both.
    return v.isNull() ? zeroDate() : Value(v.toTime());
}

bool LitCheckBox(const QCheckBox& Case) { return Case.isChecked(); }

// ---- fields into controls

void TransfertChampTextBox(QLineEdit& Boite, const db::Field& Champ) { AfficheTexteTextBox(Boite, LitChampTexte(Champ)); }
void TransfertChampTextBoxBis(QLineEdit& Boite, const db::Field& Champ) { TransfertChampTextBox(Boite, Champ); }

void TransfertChampCombo(CodeComboBox& Combo, const db::Field& Champ)
{
    const Value v = Champ.value();
    if (v.isNull()) {
        EffaceCombo(Combo);
        return;
    }
    Combo.setBoundText(valueText(v));
    setLoaded(Combo, true);
}

void TransfertChampMaskEdBox(MaskEdit& Masque, const db::Field& Champ)
{
    const Value v = Champ.value();
    if (v.isNull()) ViderMaskEdBox(Masque);
    else writeWhole(Masque, valueText(v));
}

void TransfertDateMaskEdBox(MaskEdit& Masque, const db::Field& Champ)
{
    const Value v = Champ.value();
    if (v.isNull()) ViderMaskEdBox(Masque);
    else writeWhole(Masque, dateText(v));
}

void TransfertHeureMaskEdBox(MaskEdit& Masque, const db::Field& Champ)
{
    const Value v = Champ.value();
    if (v.isNull()) ViderMaskEdBox(Masque);
    else writeWhole(Masque, timeText(v));
}

void TransfertDateDTPicker(DatePicker& Dates, const db::Field& Champ)
{
    const Value v = Champ.value();
    // Without a check box the picker shows today even though the field is Null.
    if (v.isNull()) blankOr(Dates, db::Clock::today());
    else setDate(Dates, v.toDate());
}

void TransfertHeureDTPicker(TimePicker& Heure, const db::Field& Champ)
{
    const Value v = Champ.value();
    if (v.isNull()) blankOr(Heure, QTime(0, 0));
    else setTime(Heure, QTime::fromString(timeText(v), QString::fromLatin1(kHoursMinutes)));
}

void TransfertChampCheckBox(QCheckBox& Case, const db::Field& Champ)
{
    // Checked for true: 1 as this database stores it, or -1, Jet's True, in imported rows.
    const Value v = Champ.value();
    // Stricter than a plain truth test: a numeric 2 leaves the box unchecked, and so does Null.
    const bool on = v.type() == T::Boolean ? v.toBool() : v.isNumeric() && (v.toDouble() == 1 || v.toDouble() == -1);
    Case.setChecked(on);
}

// ---- controls into fields

void EnregistreTextBoxChamp(const QLineEdit& Boite, db::Field Champ)
{
    if (!Boite.text().isEmpty()) Champ.setValue(Value(Boite.text()));
    else saveEmpty(Boite, Champ);
}

void EnregistreComboChamp(const CodeComboBox& Combo, db::Field Champ)
{
    const QString code = comboCode(Combo);
    if (!code.isEmpty()) Champ.setValue(Value(code));
    else saveEmpty(Combo, Champ);
}

void EnregistreMaskEdBoxChamp(MaskEdit& Masque, db::Field Champ)
{
    // Emptiness is judged on the typed characters, because maskedText still has its literals when
    // nothing was typed.
    if (Masque.clipText().isEmpty()) {
        saveEmpty(Masque, Champ);
        return;
    }
    // Saving also leaves the whole text selected in the box, which is why this procedure takes it
    // non-const while EnregistreMaskEdBoxBrut does not.
    Masque.setSelection(0, Masque.maskedText().size());
    Champ.setValue(Value(Masque.maskedText()));
}

void EnregistreMaskEdBoxBrut(const MaskEdit& Masque, db::Field Champ)
{
    if (!Masque.clipText().isEmpty()) Champ.setValue(Value(Masque.clipText()));
    else saveEmpty(Masque, Champ);
}

void EnregistreMaskEdBoxDate(const MaskEdit& Masque, db::Field Champ)
{
    // The full masked text must parse. "31-02-2024" gives an invalid date while clipText is not
    // empty, so neither branch below writes to the field. A box with nothing typed goes to
    // saveEmpty instead.
    const QDate d = QDate::fromString(Masque.maskedText(), QString::fromLatin1(kDayMonthYear));
    if (d.isValid()) Champ.setValue(Value(d));
    else if (Masque.clipText().isEmpty()) saveEmpty(Masque, Champ);
    // a date typed in part or impossible: the field keeps its value
}

void EnregistreDTPickerChamp(const DatePicker& Dates, db::Field Champ)
{
    const QVariant v = Dates.value();
    // The loaded mark is ignored here: a blank picker stores Null even if it was never filled.
    // EnregistreDTPickerSiRempli is the variant that respects the mark.
    Champ.setValue(v.isNull() ? Value() : Value(v.toDate()));
}

void EnregistreDTPickerChamp(const TimePicker& Heure, db::Field Champ)
{
    const QVariant v = Heure.value();
    Champ.setValue(v.isNull() ? Value() : Value(v.toTime()));
}

void EnregistreDTPickerSiRempli(const DatePicker& Dates, db::Field Champ)
{
    const QVariant v = Dates.value();
    if (!v.isNull()) Champ.setValue(Value(v.toDate()));
    else saveEmpty(Dates, Champ);
}

void EnregistreDTPickerSiRempli(const TimePicker& Heure, db::Field Champ)
{
    const QVariant v = Heure.value();
    if (!v.isNull()) Champ.setValue(Value(v.toTime()));
    else saveEmpty(Heure, Champ);
}

void EnregistreCheckBoxChamp(const QCheckBox& Case, db::Field Champ) { Champ.setValue(Value(Case.isChecked())); }

// ---- clearing controls

void EffaceTextBox(QLineEdit& Boite) { AfficheTexteTextBox(Boite, QString()); }

void EffaceCombo(CodeComboBox& Combo)
{
    // Emptying the shown text is enough, since comboCode returns no code when the text is empty,
    // whatever boundText says.
    Combo.setText(QString());
    setLoaded(Combo, false);
}

void EffaceMaskEdBox(MaskEdit& Masque) { ViderMaskEdBox(Masque); }

void ViderMaskEdBox(MaskEdit& Masque)
{
    Masque.clear();
    // Reset after the clearing, so that the clearing itself does not count as an edit.
    Masque.setModified(false);
    // With all selected, the next insertion replaces the literals and prompts instead of landing
    // among them.
    Masque.selectAll();
    setLoaded(Masque, false);
}

void EffaceDateDTPicker(DatePicker& Dates)
{
    Dates.setValue(db::Clock::today());
    // Blanking must come second; setting today afterwards would give the picker a value again.
    if (Dates.hasCheckBox()) Dates.setValue(QVariant());
    setLoaded(Dates, false);
}

void EffaceHeureDTPicker(TimePicker& Heure) { blankOr(Heure, QTime(0, 0)); }

void EffaceCheckBox(QCheckBox& Case) { Case.setChecked(false); }

// ---- shared utilities

void CopieChamp(const db::Field& Source, db::Field Cible)
{
    const Value v = Source.value();
    // The value travels as the text from toText, not from valueText, so the French comma is not
    // applied.
    if (!v.isNull()) Cible.setValue(Value(v.toText()));
}

bool EstNumerique(const QString& Texte)
{
    bool ok = false;
    const double v = ui::frenchLocale().toDouble(Texte.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return false;
    // The range is tested on the floor, so "2147483647,9" passes, "2147483648" does not, and
    // "-2147483648,5" fails because its floor is -2147483649.
    const double whole = std::floor(v);
    return whole >= double(std::numeric_limits<qint32>::min()) && whole <= double(std::numeric_limits<qint32>::max());
}

void SelectionneTexte(QLineEdit& Boite) { Boite.setSelection(0, Boite.text().size()); }

} // namespace services
