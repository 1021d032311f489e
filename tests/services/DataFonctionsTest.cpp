/*
 * Checks how values pass between database columns, plain values and controls, above all what
 * becomes of Null and of empty input. A test table Essai has one column per kind of value, with
 * row 1 filled and row 2 empty; rows() rebuilds both and opens an editable recordset on them.
 * Saves are judged by what the database holds after update(), reads by what the value or control
 * shows. The clock is fixed, so "today" is a known date.
 */
#include "support/TestDatabase.h"

#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/TimePicker.h"
#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"
#include "services/DataFonctions.h"
#include "services/RuntimeError.h"

#include <QCheckBox>
#include <QLineEdit>
#include <functional>

using namespace services;
using controls::DataCombo;
using controls::DatePicker;
using controls::MaskEdit;
using controls::TimePicker;
using db::Clock;
using db::Field;
using db::Value;

namespace {

// Holds the test database and a combo bound to the municipalities, which the combo cases share;
// the other controls are made inside the cases, so none carries a loaded state into the next.
class Transfer : public testsupport::Test {
protected:
    void SetUp() override
    {
        // The clock is shared by the whole program, hence the reset in TearDown. With it fixed, a
        // Null date shown as today must read 15 June 2004.
        Clock::set(QDateTime(QDate(2004, 6, 15), QTime(9, 0)));
        // TexteRequis refuses Null but has a default, so row 2 can be inserted with its number
        // alone and an emptied box has a column to meet where Null is not allowed.
        db.exec(R"(CREATE TABLE "Essai" ("No" INTEGER PRIMARY KEY, "Texte" TEXT(20) COLLATE NOCASE,
                   "TexteRequis" TEXT(20) COLLATE NOCASE NOT NULL DEFAULT '', "Code" TEXT(5) COLLATE NOCASE,
                   "Nombre" INTEGER, "Montant" CURRENCY, "Jour" DATE, "Heure" TIME, "Oui" BOOLEAN);
                   INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité") VALUES ('LAV', 'Laval'), ('MTL', 'Montréal');)");
        combo.bind("QueryMunicipalité", "ListeMunicipalité", "CodeMunicipal");
    }
    void TearDown() override
    {
        Clock::reset();
        testsupport::Test::TearDown();
    }
    // Row 1 holds a value in every column, row 2 none.
    std::unique_ptr<db::Recordset> rows()
    {
        // Both rows are deleted and inserted again, so a case does not see what an earlier one
        // stored. Sorting on "No" makes row 1 the current record after open().
        db.exec(R"(DELETE FROM "Essai";
                   INSERT INTO "Essai" VALUES (1, 'abc', 'requis', 'LAV', 7, 12.5, '2003-03-05', '14:30:00', 1);
                   INSERT INTO "Essai" ("No") VALUES (2);)");
        auto rs = std::make_unique<db::Recordset>(db.connection(), R"(SELECT * FROM "Essai" ORDER BY "No")",
                                                  QList<Value>{}, db::LockType::Optimistic);
        rs->open();
        return rs;
    }
    // The stored value as an SQL literal: NULL, 'abc', 7, 12.5.
    QString stored(const QString& column)
    {
        // Read from the table, not from the recordset, so only what update() wrote counts. quote()
        // keeps Null and the empty string apart: NULL against ''.
        return db.scalar(QStringLiteral(R"(SELECT quote("%1") FROM "Essai" WHERE "No" = 1)").arg(column)).toText();
    }

    testsupport::TestDatabase db;
    DataCombo combo;
};

} // namespace

// What each save leaves in the column of row 1 (which held a value): the Null
// rules of the saves, an emptied control storing Null.
TEST_F(Transfer, NullRulesOfTheSaves)
{
    struct Case {
        const char* what;
        const char* column;
        std::function<void(DataCombo& combo, Field f)> save;
        const char* expected;   // as an SQL literal
    };
    // Most of these pairs turn on whether the control was loaded from the field first. A box that
    // showed 'abc' and is now empty was emptied by the operator, so Null is stored; a box that was
    // never loaded is empty for want of data, and 'abc' stays.
    const QList<Case> cases = {
        {"text box loaded, then emptied", "Texte", [](DataCombo&, Field f) {
             QLineEdit b; TransfertChampTextBox(b, f); b.clear(); EnregistreTextBoxChamp(b, f); }, "NULL"},
        {"text box emptied, column refuses Null", "TexteRequis", [](DataCombo&, Field f) {
             // The same steps as the case before, but the column refuses Null, so the empty string
             // is stored instead.
             QLineEdit b; TransfertChampTextBox(b, f); b.clear(); EnregistreTextBoxChamp(b, f); }, "''"},
        {"text box never loaded", "Texte", [](DataCombo&, Field f) {
             QLineEdit b; EnregistreTextBoxChamp(b, f); }, "'abc'"},
        {"text box cleared by code", "Texte", [](DataCombo&, Field f) {
             // On screen this looks like clear(), yet EffaceTextBox also drops the loaded state:
             // the emptiness is the program's doing and the stored text is kept.
             QLineEdit b; TransfertChampTextBox(b, f); EffaceTextBox(b); EnregistreTextBoxChamp(b, f); }, "'abc'"},
        {"text box typed", "Texte", [](DataCombo&, Field f) {
             QLineEdit b; b.setText("xyz"); EnregistreTextBoxChamp(b, f); }, "'xyz'"},
        {"EnregistreTexteChamp \"\"", "Texte", [](DataCombo&, Field f) { EnregistreTexteChamp("", f); }, "NULL"},
        {"EnregistreValeurChamp 0", "Nombre", [](DataCombo&, Field f) { EnregistreValeurChamp(Value(0), f); }, "7"},
        {"EnregistreValeurChamp \"\"", "Code", [](DataCombo&, Field f) { EnregistreValeurChamp(Value(""), f); }, "'LAV'"},
        {"EnregistreValeurChamp 9", "Nombre", [](DataCombo&, Field f) { EnregistreValeurChamp(Value(9), f); }, "9"},
        {"EnregistreMontantChamp 0", "Montant", [](DataCombo&, Field f) { EnregistreMontantChamp(0, f); }, "0"},
        {"EnregistreDateChamp zero date", "Jour", [](DataCombo&, Field f) { EnregistreDateChamp(zeroDate(), f); },
         "'2003-03-05'"},
        {"combo loaded, then emptied", "Code", [](DataCombo& c, Field f) {
             TransfertChampCombo(c, f); c.setText(""); EnregistreComboChamp(c, f); }, "NULL"},
        {"combo never loaded", "Code", [](DataCombo& c, Field f) { EffaceCombo(c); EnregistreComboChamp(c, f); },
         "'LAV'"},
        {"combo chosen", "Code", [](DataCombo& c, Field f) { c.setBoundText("MTL"); EnregistreComboChamp(c, f); },
         "'MTL'"},
        {"blank picker, EnregistreDTPickerChamp", "Jour", [](DataCombo&, Field f) {
             // This save writes Null for a blank picker even though it was never loaded; the
             // SiRempli variant in the next case leaves the date alone.
             DatePicker p(nullptr, true); p.setValue(QVariant()); EnregistreDTPickerChamp(p, f); }, "NULL"},
        {"blank picker never loaded, SiRempli", "Jour", [](DataCombo&, Field f) {
             DatePicker p(nullptr, true); EffaceDateDTPicker(p); EnregistreDTPickerSiRempli(p, f); }, "'2003-03-05'"},
        {"picker loaded, then unticked, SiRempli", "Jour", [](DataCombo&, Field f) {
             // Loaded with 5 March 2003 and then blanked, which is a wish to remove the date, so
             // even SiRempli stores Null.
             DatePicker p(nullptr, true); TransfertDateDTPicker(p, f); p.setValue(QVariant());
             EnregistreDTPickerSiRempli(p, f); }, "NULL"},
        {"time picker, SiRempli", "Heure", [](DataCombo&, Field f) {
             TimePicker p(nullptr, true); p.setValue(QTime(8, 15)); EnregistreDTPickerSiRempli(p, f); }, "'08:15:00'"},
        {"date box left empty", "Jour", [](DataCombo&, Field f) {
             MaskEdit m; m.setMask("##-##-####"); ViderMaskEdBox(m); EnregistreMaskEdBoxDate(m, f); }, "'2003-03-05'"},
        {"date box typed", "Jour", [](DataCombo&, Field f) {
             // The mask takes the day first: 25122004 is shown as 25-12-2004 and stored as
             // 2004-12-25. With only 2512 typed there is no whole date, and the next case keeps
             // the old one.
             MaskEdit m; m.setMask("##-##-####"); ViderMaskEdBox(m); m.insert("25122004"); EnregistreMaskEdBoxDate(m, f); },
         "'2004-12-25'"},
        {"date box typed in part", "Jour", [](DataCombo&, Field f) {
             MaskEdit m; m.setMask("##-##-####"); ViderMaskEdBox(m); m.insert("2512"); EnregistreMaskEdBoxDate(m, f); },
         "'2003-03-05'"},
        {"date box loaded, then emptied", "Jour", [](DataCombo&, Field f) {
             MaskEdit m; m.setMask("##-##-####"); ViderMaskEdBox(m); TransfertDateMaskEdBox(m, f); m.clear();
             EnregistreMaskEdBoxDate(m, f); }, "NULL"},
        {"masked box with literals", "Texte", [](DataCombo&, Field f) {
             // The mask's own signs are stored along with the digits, as (514) 555-1234; the raw
             // save below stores 5145551234 from the same typing.
             MaskEdit m; m.setMask("(###) ###-####"); ViderMaskEdBox(m); m.insert("5145551234");
             EnregistreMaskEdBoxChamp(m, f); }, "'(514) 555-1234'"},
        {"masked box raw", "Texte", [](DataCombo&, Field f) {
             MaskEdit m; m.setMask("(###) ###-####"); ViderMaskEdBox(m); m.insert("5145551234");
             EnregistreMaskEdBoxBrut(m, f); }, "'5145551234'"},
        {"masked box nothing typed", "Texte", [](DataCombo&, Field f) {
             MaskEdit m; m.setMask("(###) ###-####"); ViderMaskEdBox(m); EnregistreMaskEdBoxBrut(m, f); }, "'abc'"},
        {"check box", "Oui", [](DataCombo&, Field f) { QCheckBox c; EnregistreCheckBoxChamp(c, f); }, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rs = rows();
        c.save(combo, rs->field(c.column));
        // A save that leaves the column alone opens no edit, and then there is nothing to update.
        if (rs->isEditing()) rs->update();
        EXPECT_EQ(stored(c.column).toStdString(), c.expected);
    }
}

// What reading a Null (row 2) or a value (row 1) gives, into values and controls.
TEST_F(Transfer, NullRulesOfTheReads)
{
    auto rs = rows();
    rs->moveNext();   // row 2: all Null
    EXPECT_EQ(LitChampTexte(rs->field("Texte")), "");
    EXPECT_EQ(LitChampNombreTexte(rs->field("Nombre")), "0");
    EXPECT_EQ(LitChampMontant(rs->field("Montant")), 0.0);
    EXPECT_TRUE(LitChampVariant(rs->field("Code")).isNull());
    EXPECT_EQ(LitChampDate(rs->field("Jour")), zeroDate());
    EXPECT_FALSE(LitChampBooleen(rs->field("Oui")));

    // Only a picker with a check box can be blank. The plain one must show some date, so the same
    // Null gives two results.
    DatePicker plain, checked(nullptr, true);
    TransfertDateDTPicker(plain, rs->field("Jour"));
    TransfertDateDTPicker(checked, rs->field("Jour"));
    EXPECT_EQ(plain.value().toDate(), QDate(2004, 6, 15)) << "today on a picker without a check box";
    EXPECT_TRUE(checked.value().isNull());
    TimePicker time;
    TransfertHeureDTPicker(time, rs->field("Heure"));
    EXPECT_EQ(time.value().toTime(), QTime(0, 0));

    QCheckBox box;
    // Ticked beforehand, so that the unticked box below is the work of the Null and not its
    // starting state. The date box is filled with 01012000 for the same reason.
    box.setChecked(true);
    TransfertChampCheckBox(box, rs->field("Oui"));
    EXPECT_FALSE(box.isChecked());

    MaskEdit date;
    date.setMask("##-##-####");
    date.insert("01012000");
    TransfertDateMaskEdBox(date, rs->field("Jour"));
    EXPECT_TRUE(date.clipText().isEmpty()) << "a Null date clears the box";

    rs->moveFirst();   // row 1
    // Numbers turned into text take a decimal comma.
    EXPECT_EQ(LitChampNombreTexte(rs->field("Montant")), "12,5");
    TransfertDateMaskEdBox(date, rs->field("Jour"));
    EXPECT_EQ(date.maskedText(), "05-03-2003");
    TransfertChampCheckBox(box, rs->field("Oui"));
    EXPECT_TRUE(box.isChecked());
    TransfertHeureDTPicker(time, rs->field("Heure"));
    EXPECT_EQ(time.value().toTime(), QTime(14, 30));
    TransfertChampCombo(combo, rs->field("Code"));
    EXPECT_EQ(combo.text(), "LAV - Laval");

    // A copy into row 1: a Null source leaves the target, a value goes as text.
    auto nulls = db.connection().query(R"(SELECT * FROM "Essai" WHERE "No" = 2)");
    CopieChamp(nulls->field("Texte"), rs->field("Texte"));
    // The Null copy did not even open an edit, so the update() further down writes the copied 7
    // alone.
    EXPECT_FALSE(rs->isEditing());
    CopieChamp(rs->field("Nombre"), rs->field("Code"));
    rs->update();
    EXPECT_EQ(stored("Code"), "'7'");
}

TEST_F(Transfer, ComboAndAmountValues)
{
    combo.setLocked(true);
    AfficheValeurCombo(combo, Value("MTL"));
    EXPECT_EQ(combo.text(), "MTL - Montréal") << "a locked combo takes a value from code";
    EXPECT_EQ(LitValeurCombo(combo), Value("MTL"));
    // Zero stands for no choice: the text is emptied, and LitValeurCombo goes by the shown text
    // before any bound value.
    AfficheValeurCombo(combo, Value(0));
    EXPECT_EQ(combo.text(), "") << "0 is empty";
    EXPECT_TRUE(LitValeurCombo(combo).isNull()) << "no shown text: empty, even with a bound value left";

    MaskEdit amount;
    AfficheMontantMaskEdBox(amount, 12.5);
    EXPECT_EQ(amount.text(), "12,5");
    EXPECT_EQ(LitMontantMaskEdBox(amount), 12.5);
    AfficheMontantMaskEdBox(amount, 0);
    EXPECT_EQ(LitMontantMaskEdBox(amount), 0.0);
    // Text that is no amount raises an error instead of passing for 0, which a real zero amount
    // gives just above.
    amount.setText("douze");
    EXPECT_THROW(LitMontantMaskEdBox(amount), AppError);
}

TEST_F(Transfer, NumbersTheOperatorTypes)
{
    struct Case { const char* text; bool numeric; };
    // Besides being a number, the text must fit a signed 32-bit integer: 2147483647 passes and
    // 2147483648 does not. The range is tested on the value with its decimals, so -2147483648,5 is
    // refused for lying half a unit too low. Blanks around the number are allowed, an empty text
    // is not.
    for (const Case& c : QList<Case>{{"12", true}, {" 42 ", true}, {"-3", true}, {"2,5", true}, {"", false},
                                     {"abc", false}, {"2147483647", true}, {"2147483648", false}, {"-2147483649", false},
                                     {"-2147483648,5", false}}) {
        EXPECT_EQ(EstNumerique(c.text), c.numeric) << c.text;
    }
}
