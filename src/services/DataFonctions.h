#pragma once
// The transfer of values between a window's controls and the fields of a
// recordset's current row, one procedure per control kind, direction and rule
// for missing values. Texts of dates are "dd-mm-yyyy", of times "HH:mm".
//
// Terms:
//  - empty (a value): Null, "", the number 0 (false included) or the zero date;
//  - the zero date: 30-12-1899 00:00, which stands for no date;
//  - clearing a masked box (ViderMaskEdBox): only its literals and prompts are
//    left, it counts as unchanged and its whole text is selected.
//
// An emptied control is emptied: the save procedures that leave a field
// unchanged for an empty control (EnregistreTextBoxChamp, EnregistreComboChamp,
// EnregistreMaskEdBoxChamp, EnregistreMaskEdBoxBrut, EnregistreMaskEdBoxDate,
// EnregistreDTPickerSiRempli) do so only for a control never loaded with a
// value; a control that the procedures here filled and that is empty now was
// emptied by the operator and stores Null (the empty text in a text column that
// refuses Null). The clearing procedures (Efface…, Vider…) make a control
// "never loaded" again.
//
// Nothing here traps errors: a value a control or field refuses (a text that is
// no date, a text too long, an amount that is no number: AppError 13) goes to
// the caller, which reports it.

#include "platform/db/Field.h"
#include "platform/db/Value.h"

#include <QString>

class QCheckBox;
class QLineEdit;

namespace controls {
class CodeComboBox;
class DatePicker;
class MaskEdit;
class TimePicker;
}

namespace services {

using controls::CodeComboBox;
using controls::DatePicker;
using controls::MaskEdit;
using controls::TimePicker;

bool isEmptyValue(const db::Value& v);            // empty, in the sense above
db::Value zeroDate();                         // the zero date
QString valueText(const db::Value& v);          // a value as text (French figures); Null gives ""

// ---- values into controls
void AfficheTexteTextBox(QLineEdit& Boite, const QString& Texte);
void AfficheValeurCombo(CodeComboBox& Combo, const db::Value& Valeur);         // empty: no row chosen
void AfficheMontantMaskEdBox(MaskEdit& Masque, double ValeurMontant);          // 0: cleared
void AfficheTexteMaskEdBox(MaskEdit& Masque, const QString& Texte);            // over the selection; "": cleared
void AfficheHeureDTPicker(TimePicker& Heure, const db::Value& Valeur);         // zero date: blank or 00:00
void AfficheBooleenCheckBox(QCheckBox& Case, bool Valeur);

// ---- fields into values
QString LitChampTexte(const db::Field& Champ);          // Null: ""
QString LitChampNombreTexte(const db::Field& Champ);    // Null: "0"
double LitChampMontant(const db::Field& Champ);         // Null: 0
db::Value LitChampVariant(const db::Field& Champ);      // Null: empty (Null)
db::Value LitChampDate(const db::Field& Champ);         // Null: the zero date
bool LitChampBooleen(const db::Field& Champ);           // Null: false

// ---- values into fields
void EnregistreTexteChamp(const QString& Texte, db::Field Champ);         // "": Null
void EnregistreValeurChamp(const db::Value& Valeur, db::Field Champ);     // empty: unchanged
void EnregistreMontantChamp(double ValeurMontant, db::Field Champ);       // always, 0 included
void EnregistreDateChamp(const db::Value& Valeur, db::Field Champ);       // zero date: unchanged

// ---- controls into values
QString LitTextBox(const QLineEdit& Boite);
db::Value LitValeurCombo(const CodeComboBox& Combo);    // the code as text; shown text "": empty
double LitMontantMaskEdBox(const MaskEdit& Masque);     // nothing typed: 0
db::Value LitDateDTPicker(const DatePicker& Dates);     // blank: the zero date
db::Value LitDateDTPicker(const TimePicker& Heure);     // the time; blank: the zero date
bool LitCheckBox(const QCheckBox& Case);

// ---- fields into controls
void TransfertChampTextBox(QLineEdit& Boite, const db::Field& Champ);
void TransfertChampTextBoxBis(QLineEdit& Boite, const db::Field& Champ);
void TransfertChampCombo(CodeComboBox& Combo, const db::Field& Champ);
void TransfertChampMaskEdBox(MaskEdit& Masque, const db::Field& Champ);   // Null: emptied, mask kept
// A row's date or time replaces the whole box, whatever was selected: a box
// that shows one row after another never keeps an earlier row's value.
void TransfertDateMaskEdBox(MaskEdit& Masque, const db::Field& Champ);
void TransfertHeureMaskEdBox(MaskEdit& Masque, const db::Field& Champ);
void TransfertDateDTPicker(DatePicker& Dates, const db::Field& Champ);   // Null: blank, or today
void TransfertHeureDTPicker(TimePicker& Heure, const db::Field& Champ);  // Null: blank, or 00:00
void TransfertChampCheckBox(QCheckBox& Case, const db::Field& Champ);    // checked only for true

// ---- controls into fields
void EnregistreTextBoxChamp(const QLineEdit& Boite, db::Field Champ);
void EnregistreComboChamp(const CodeComboBox& Combo, db::Field Champ);
void EnregistreMaskEdBoxChamp(MaskEdit& Masque, db::Field Champ);        // the text with its literals
void EnregistreMaskEdBoxBrut(const MaskEdit& Masque, db::Field Champ);   // the typed characters
void EnregistreMaskEdBoxDate(const MaskEdit& Masque, db::Field Champ);   // a valid dd-mm-yyyy date
void EnregistreDTPickerChamp(const DatePicker& Dates, db::Field Champ);  // blank: Null
void EnregistreDTPickerChamp(const TimePicker& Heure, db::Field Champ);
void EnregistreDTPickerSiRempli(const DatePicker& Dates, db::Field Champ);
void EnregistreDTPickerSiRempli(const TimePicker& Heure, db::Field Champ);
void EnregistreCheckBoxChamp(const QCheckBox& Case, db::Field Champ);

// ---- clearing controls
void EffaceTextBox(QLineEdit& Boite);
void EffaceCombo(CodeComboBox& Combo);
void EffaceMaskEdBox(MaskEdit& Masque);
void ViderMaskEdBox(MaskEdit& Masque);
void EffaceDateDTPicker(DatePicker& Dates);   // today, then blank when it has a check box
void EffaceHeureDTPicker(TimePicker& Heure);   // blank when it has a check box, else 00:00
void EffaceCheckBox(QCheckBox& Case);

// ---- shared utilities
void CopieChamp(const db::Field& Source, db::Field Cible);   // Source Null: Cible unchanged
bool EstNumerique(const QString& Texte);   // a number (French figures) whose whole part fits 32 bits
void SelectionneTexte(QLineEdit& Boite);

} // namespace services
