// The save of the general options and colours without the window: the Options
// row whole or not at all, and the settings value only once the row is committed.
#include "options/OptionsWriter.h"

#include "data/VelmoranData.h"
#include "platform/settings/Registry.h"
#include "services/FenErreur.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

using options::OptionsGenerales;
using options::OptionsWriter;
using settings::Registry;
using testsupport::prompts;
using Resultat = OptionsWriter::Resultat;

namespace {

class Writer : public testsupport::Test {
protected:
    Writer()
    {
        Registry::useFile(store.file("registry.ini"));
        Registry::write("EcartCompactage", "1");
        db.exec(R"(UPDATE "Options" SET "EcartRappel" = '1899-12-30 02:25:00', "LayoutGrid" = 0, "LayoutToolbar" = 0,
                   "Couleur1A" = 0, "NbColonnesColorees" = 1, "RepeterCouleurs" = 0)");
        o.minutesRappel = 40;
        o.layoutGrid = true;
        o.layoutToolbar = true;
        o.couleurs = {{"Couleur1A", 0xFF0000}};
        o.nombreNiveaux = 3;
        o.repeterCouleurs = true;
        o.ecartCompactage = "10";
    }
    ~Writer() override { Registry::useFile({}); }
    QVariantList row()
    {
        return db.select(R"(SELECT time("EcartRappel"), "LayoutGrid" <> 0, "LayoutToolbar" <> 0, "Couleur1A",
                                   "NbColonnesColorees", "RepeterCouleurs" <> 0 FROM "Options")").rows.value(0);
    }
    // The one report of a failed save: its description, then "Continuer".
    void expectReport(const QString& description)
    {
        prompts().dialog("FenErreur", [description](QDialog& d) {
            auto& f = static_cast<services::FenErreur&>(d);
            EXPECT_EQ(f.txtNomErreur->text(), "Erreur lors de l'écriture des options");
            EXPECT_EQ(f.txtDescriptionErreur->text(), description);
            f.btnOK->click();
        });
    }
    Resultat save() { return OptionsWriter(db.data()).enregistre(o); }

    testsupport::TestDatabase db;
    testsupport::TempDir store;
    OptionsGenerales o;
};

const QVariantList kBefore{"02:25:00", 0, 0, 0, 1, 0};
const QVariantList kAfter{"02:40:00", 1, 1, 0xFF0000, 3, 1};

} // namespace

TEST_F(Writer, TheRowKeepsTheRecallHourAndTheSettingFollowsIt)
{
    EXPECT_EQ(save(), Resultat::Enregistre);
    EXPECT_EQ(row(), kAfter);
    EXPECT_EQ(Registry::read("EcartCompactage").text, "10");
    EXPECT_FALSE(db.data().rsDataOptions().isOpen()) << "the shared row is not left open";
}

// A failure anywhere in the row writes none of it, nor the setting that comes after it.
TEST_F(Writer, ARowThatFailsWritesNothingAtAllAndSaysSo)
{
    db.exec(R"(CREATE TRIGGER refuse BEFORE UPDATE OF "Couleur1A" ON "Options" BEGIN SELECT RAISE(ABORT, 'refused'); END)");
    expectReport("Rien n'a été enregistré : ni les options, ni les couleurs, ni la fréquence du compactage.");
    EXPECT_EQ(save(), Resultat::RienEnregistre);
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(row(), kBefore);
    EXPECT_EQ(Registry::read("EcartCompactage").text, "1");

    db.exec(R"(DROP TRIGGER refuse; DELETE FROM "Options")");
    expectReport("Rien n'a été enregistré : ni les options, ni les couleurs, ni la fréquence du compactage.");
    EXPECT_EQ(save(), Resultat::RienEnregistre);
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "Options")").toLong(), 0) << "the row is never added";
    EXPECT_EQ(Registry::read("EcartCompactage").text, "1");
}

// The settings file is written after the row commits: when it cannot be, the row
// stays saved and the report says which part was not.
TEST_F(Writer, ASettingThatCannotBeWrittenLeavesTheRowSavedAndSaysWhatWasNot)
{
    QFile notAFolder(store.file("folder"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    Registry::useFile(store.file("folder/registry.ini"));
    expectReport("Les options et les couleurs sont enregistrées dans la base de données, mais pas la fréquence du "
                 "compactage, que le registre n'a pas pu recevoir.");
    EXPECT_EQ(save(), Resultat::BaseSeulement);
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(row(), kAfter);
}
