// The address editor: numbering from 1, the refusal table in its order, code
// uniqueness among every address (skipped for the unchanged code), the number
// handed back to the opener, and the link of a complementary address to the
// user of the options window's per-user list.
#include "MaintenanceFixture.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/MaskEdit.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "services/EditorMode.h"
#include "services/EditorRegistry.h"
#include "user_maintenance/FenReservationAddAdresse.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace maintenancetest {
namespace {

using user_maintenance::FenReservationAddAdresse;
using Drive = std::function<void(FenReservationAddAdresse&)>;

// Opens the address editor through the registry and talks to it through shared values:
// ModeCreation and TypeAdresseAjout go in, ValeurAjoutCombo brings back the number of the saved
// address. create and modify set the mode and leave the rest to run, which shows the dialog and
// hands it to the test's steps. Because these values outlive a window, they are set again for each
// opening.
class AddressEditor : public Maintenance {
protected:
    void SetUp() override
    {
        Maintenance::SetUp();
        // The links are deleted before the addresses they point to. Starting from an empty table
        // is what makes the first number predictable.
        db.exec(R"(
            DELETE FROM "AdressesUsagers"; DELETE FROM "Adresses";
            INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité") VALUES ('M1', 'Valmont');
            INSERT INTO "Secteurs" ("CodeSecteur", "NomSecteur") VALUES ('S1', 'Nord');)");
    }
    // Opens the editor as the address combos do, in create mode with `type` preset.
    void create(const char* type, const Drive& drive)
    {
        services::ModeCreation = true;
        services::TypeAdresseAjout = QString::fromUtf8(type);
        run(drive);
    }
    // In this mode the editor loads the current row of QueryAdresses, so that row is placed before
    // the window is built.
    void modify(qint64 noAdresse, const Drive& drive)
    {
        db::Recordset& rs = data::VelmoranData::instance().Recordsets(QStringLiteral("QueryAdresses"));
        // The recordset is shared and may be open from an earlier call; the requery then brings in
        // rows that the test has since inserted by SQL.
        if (rs.isOpen()) rs.requery();
        else rs.open();
        // The search starts from the first row, so it does not depend on where the previous call
        // left the current one.
        ASSERT_TRUE(rs.find("NoAdresse = " + QString::number(noAdresse), 0, true, rs.bookmarkAt(0)));
        services::ModeCreation = false;
        run(drive);
    }
    void run(const Drive& drive)
    {
        // Emptied first, so that a number read after the window closes can only come from this
        // opening.
        services::ValeurAjoutCombo = QString();
        prompts().dialog("FenReservationAddAdresse",
                         [drive](QDialog& d) { drive(static_cast<FenReservationAddAdresse&>(d)); });
        // editorOf gives back a function that builds the editor, and the second pair of
        // parentheses calls it.
        QDialog* d = services::editorOf(QStringLiteral("Adresses"))();
        ASSERT_NE(d, nullptr);
        ui::Prompt::runModal(*d);
        QApplication::processEvents();
    }
    // Fills what an address needs to be saved, the sector aside. The code is empty by default,
    // which suits types A and C here.
    static void fill(FenReservationAddAdresse& w, const char* code = "")
    {
        w.AddAdresseChampCode->setText(QString::fromUtf8(code));
        w.AddAdresseChampNoRue->setText("12");
        w.AddAdresseChampRue->setText("rue Haute");
        w.AddAdresseChampMuni->setBoundText("M1");
        // Typed key by key so that it goes through the mask, which turns h1h1h1 into H1H 1H1.
        QTest::keyClicks(w.AddAdresseChampCodePostal, "h1h1h1");
    }
    // Puts eight columns on one line separated by bars, so an empty one shows as two bars side by
    // side: "A||12|" is type A, no code, number 12. A missing address gives "none".
    QString row(qint64 no)
    {
        const auto r = db.select(R"(SELECT * FROM "Adresses" WHERE "NoAdresse" = ?)", {db::Value(no)});
        if (r.count() == 0) return "none";
        QStringList out;
        for (const char* c : {"TypeAdresse", "CodeAdresse", "NoRue", "Rue", "Municipalite", "CodePostal", "Secteur", "DateMAJ"})
            out << r.at(0, c).toString();
        return out.join(u'|');
    }
};

TEST_F(AddressEditor, TheFirstAddressIsNumberOneAndItsNumberGoesBackToTheOpener)
{
    create("A", [](FenReservationAddAdresse& w) {
        EXPECT_EQ(w.windowTitle(), "Définition des adresses");
        EXPECT_FALSE(w.AddAdresseChampType->isEnabled());
        EXPECT_FALSE(w.AddAdresseChampCode->isEnabled());
        EXPECT_FALSE(w.AddAdresseChampSecteur->isEnabled());
        fill(w);
        // The sector combo stays disabled until its box is ticked, so the click has to come before
        // the choice.
        w.chkSecteur->click();
        w.AddAdresseChampSecteur->setBoundText("S1");
        w.BAddAdresseOK->click();
    });
    EXPECT_EQ(row(1), "A||12|rue Haute|M1|H1H 1H1|S1|2010-03-15");
    EXPECT_EQ(services::ValeurAjoutCombo.toLongLong(), 1);
    // The gap tells the highest number plus one, 41, from a count plus one, which would give 3.
    db.exec(R"(INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse", "Rue") VALUES (40, 'A', 'x'))");
    create("A", [](FenReservationAddAdresse& w) { fill(w); w.BAddAdresseOK->click(); });
    EXPECT_EQ(services::ValeurAjoutCombo.toLongLong(), 41);
}

// Esc is Annuler: the window goes, so the next opening is in its opener's mode.
TEST_F(AddressEditor, EscClosesLikeAnnulerAndTheNextOpeningTakesItsOwnMode)
{
    db.exec(R"(INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse", "CodeAdresse", "Rue", "Municipalite")
               VALUES (1, 'P', 'HOP', 'rue Basse', 'M1'))");
    // If this window outlived Esc, the opening that follows would still be in create mode and show
    // empty fields instead of address 1.
    create("P", [](FenReservationAddAdresse& w) { QTest::keyClick(&w, Qt::Key_Escape); });
    modify(1, [](FenReservationAddAdresse& w) {
        EXPECT_EQ(w.AddAdresseChampRue->text(), "rue Basse");
        EXPECT_EQ(w.AddAdresseChampCode->text(), "HOP");
        w.BAddAdresseAnnuler->click();
    });
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "Adresses")").toLong(), 1);
}

TEST_F(AddressEditor, EachMissingFieldIsRefusedInTurnAndTheWindowKeepsWhatWasTyped)
{
    create("T", [](FenReservationAddAdresse& w) {
        QApplication::setActiveWindow(&w);
        // Each message comes before its field takes the keyboard (a combo's list would cover it).
        qsizetype askedAtFocus = -1;
        const QObject watching;   // the watch ends with this drive
        // Records how many messages had been asked when the focus last moved; -1 means it has not
        // moved since the reset.
        QObject::connect(qApp, &QApplication::focusChanged, &watching, [&] { askedAtFocus = prompts().asked().size(); });
        // A step holds the message expected from OK while its value is missing, and the fix to
        // apply afterwards. The step without a message just ticks the sector box, which creates
        // the next missing value.
        struct Step { std::function<void()> fix; const char* message; };
        const QList<Step> steps = {
            {[&] { w.AddAdresseChampCode->setText("GARE"); }, "Le champ 'Code' ne peut être vide pour une adresse publique!"},
            {[&] { w.AddAdresseChampRue->setText("rue Haute"); }, "Le champ 'Rue' ne peut être vide!"},
            {[&] { w.AddAdresseChampMuni->setBoundText("M1"); }, "Le champ 'Municipalité' ne peut être vide!"},
            {[&] { w.chkSecteur->click(); }, nullptr},
            {[&] { w.AddAdresseChampSecteur->setBoundText("S1"); }, "'Secteur' a été sélectionné mais le champ est vide!"},
            {[&] { QTest::keyClicks(w.AddAdresseChampCodePostal, "h1h1h1"); }, "Le champ 'Code Postal' ne peut être vide!"},
        };
        for (const Step& s : steps) {
            if (s.message) {
                prompts().answer(ui::Answer::Ok, QString::fromUtf8(s.message));
                const qsizetype asked = prompts().asked().size();
                askedAtFocus = -1;
                w.BAddAdresseOK->click();
                ASSERT_TRUE(w.isVisible()) << s.message;
                // The count must already include the new message when the focus moves, which
                // proves the order of the two.
                EXPECT_EQ(askedAtFocus, asked + 1) << s.message;
            }
            s.fix();
        }
        w.BAddAdresseOK->click();
    });
    // The street number was never filled and is not in the list of refusals, so it is saved empty.
    EXPECT_EQ(row(1), "T|GARE||rue Haute|M1|H1H 1H1|S1|2010-03-15");
}

TEST_F(AddressEditor, ACodeHeldByAnyOtherAddressIsRefusedButTheUnchangedCodeSaves)
{
    // The doubled quote is SQL for O'K. That code belongs to an address of type C, yet it blocks a
    // new public one, even typed in small letters.
    db.exec(R"(INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse", "CodeAdresse", "Rue", "Municipalite", "CodePostal") VALUES
               (1, 'P', 'HOP', 'rue A', 'M1', 'H1H 1H1'), (2, 'C', 'O''K', 'rue B', 'M1', 'H1H 1H1'))");
    create("P", [](FenReservationAddAdresse& w) {
        fill(w, "o'k");
        prompts().answer(ui::Answer::Ok, "Ce code d'adresse publique existe déjà!");
        w.BAddAdresseOK->click();
        EXPECT_TRUE(w.isVisible());
        w.BAddAdresseAnnuler->click();
    });
    // 3 would have been the next number, so its absence shows that nothing was saved.
    EXPECT_EQ(row(3), "none");
    // HOP is already in the table, but on this very address; the check must not take the row being
    // edited for a duplicate.
    modify(1, [](FenReservationAddAdresse& w) {
        EXPECT_EQ(w.AddAdresseChampCode->text(), "HOP");
        w.AddAdresseChampRue->setText("rue Neuve");
        w.BAddAdresseOK->click();
    });
    EXPECT_EQ(row(1), "P|HOP||rue Neuve|M1|H1H 1H1||2010-03-15");
    EXPECT_EQ(services::ValeurAjoutCombo.toLongLong(), 1);
}

TEST_F(AddressEditor, AHomeAddressIsNotRetypedPublic)
{
    db.exec(R"(INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse", "Rue", "Municipalite", "CodePostal", "Secteur") VALUES
               (5, 'D', 'rue A', 'M1', 'H1H 1H1', 'S1'))");
    modify(5, [](FenReservationAddAdresse& w) {
        EXPECT_TRUE(w.AddAdresseChampType->isEnabled());
        EXPECT_TRUE(w.chkSecteur->isChecked());
        // Passing from D to P is what gets refused, even with a code filled in. The same window
        // then accepts C, so the refusal leaves it usable.
        w.AddAdresseChampType->setBoundText("P");
        EXPECT_TRUE(w.AddAdresseChampCode->isEnabled());
        w.AddAdresseChampCode->setText("X");
        prompts().answer(ui::Answer::Ok, "Une adresse de domicile ne peut devenir publique");
        w.BAddAdresseOK->click();
        w.AddAdresseChampType->setBoundText("C");
        // Unticking the box drops the sector S1, which is why the saved row has nothing between
        // the postal code and the date.
        w.chkSecteur->click();
        w.BAddAdresseOK->click();
    });
    EXPECT_EQ(row(5), "C|X||rue A|M1|H1H 1H1||2010-03-15");
}

// Stands for the options window showing its per-user address list.
class OptionsParUsager : public QWidget {
public:
    OptionsParUsager()
    {
        // The window's name, the grid's name and its data member are what this window offers to be
        // recognised by; it has no other content.
        setObjectName("FenOptions");
        auto* g = new grid::DataGrid(this);
        g->setObjectName("GrilleAdresses");
        g->setDataMember("QueryAdressesParUsagers");
    }
};

TEST_F(AddressEditor, AComplementaryAddressFromThePerUserListTakesTheRankAfterTheHighestBelowTen)
{
    // The user starts with ranks 0 and 3, a gap that shows whether the next rank follows the
    // highest or fills a hole.
    db.exec(R"(INSERT INTO "Usagers" ("Matricule", "Nom", "Prenom") VALUES ('O''1', 'Roy', 'Luc');
               INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse", "Rue", "Municipalite") VALUES (1, 'D', 'rue A', 'M1'), (2, 'C', 'rue B', 'M1');
               INSERT INTO "AdressesUsagers" ("Matricule", "NoAdresse", "RangAdresse") VALUES ('O''1', 1, 0), ('O''1', 2, 3);)");
    create("C", [](FenReservationAddAdresse& w) { fill(w); w.BAddAdresseOK->click(); });
    EXPECT_EQ(db.select(R"(SELECT * FROM "AdressesUsagers" WHERE "NoAdresse" = 3)").count(), 0) << "no list: no link";

    services::Forms::load<OptionsParUsager>();
    // The current row of this list tells which user the new address is linked to, so the list must
    // have one before the editor opens.
    db::Recordset& parUsager = data::VelmoranData::instance().Recordsets("QueryAdressesParUsagers");
    parUsager.requery();
    ASSERT_TRUE(parUsager.hasCurrentRow());
    const auto rangs = [&] {
        return db.select(R"(SELECT "RangAdresse" FROM "AdressesUsagers" WHERE "Matricule" = 'O''1' ORDER BY 1)")
            .column("RangAdresse");
    };
    // The highest rank is 3, so the new address gets 4 and the gap at 1 and 2 is left alone.
    create("C", [](FenReservationAddAdresse& w) { fill(w); w.BAddAdresseOK->click(); });
    EXPECT_EQ(rangs(), (QVariantList{0, 3, 4}));
    // With 9 taken, the next rank would be 10, which is no longer below ten. The new address then
    // goes into the gap and gets 1.
    db.exec(R"(UPDATE "AdressesUsagers" SET "RangAdresse" = 9 WHERE "RangAdresse" = 4)");
    create("C", [](FenReservationAddAdresse& w) { fill(w); w.BAddAdresseOK->click(); });
    EXPECT_EQ(rangs(), (QVariantList{0, 1, 3, 9}));
}

} // namespace
} // namespace maintenancetest
