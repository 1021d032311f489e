// The write of the general options and colours without the window: the Options
// row whole or not at all, and the settings value.
#include "options/OptionsWriter.h"

#include "data/VelmoranData.h"
#include "platform/settings/Registry.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"

#include <QFile>

using options::OptionsGenerales;
using options::OptionsWriter;
using settings::Registry;
using testsupport::prompts;

namespace {

// Every column that save() writes starts at a value different from the one in o, so a column left
// out of the write makes row() differ from kAfter.
class Writer : public testsupport::Test {
protected:
    Writer()
    {
        Registry::useFile(store.file("registry.ini"));
        Registry::write("EcartCompactage", "1");
        // The stored recall is 2 h 25, while o carries only the minutes, 40. The write has to
        // merge the two into 02:40:00, not store 00:40:00.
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
    // useFile is static and outlives the test. This body runs before store is destroyed, so the
    // registry stops pointing at the folder first.
    ~Writer() override { Registry::useFile({}); }
    QVariantList row()
    {
        // time() drops the 1899-12-30 date part, and <> 0 turns whatever non-zero value stands for
        // true into 1. With no row in the table, value(0) gives an empty list.
        return db.select(R"(SELECT time("EcartRappel"), "LayoutGrid" <> 0, "LayoutToolbar" <> 0, "Couleur1A",
                                   "NbColonnesColorees", "RepeterCouleurs" <> 0 FROM "Options")").rows.value(0);
    }
    void save()
    {
        OptionsWriter(db.data()).write(o);
        OptionsWriter::writeSetting(o);
    }

    testsupport::TestDatabase db;
    testsupport::TempDir store;
    OptionsGenerales o;
};

const QVariantList kBefore{"02:25:00", 0, 0, 0, 1, 0};
const QVariantList kAfter{"02:40:00", 1, 1, 0xFF0000, 3, 1};

} // namespace

TEST_F(Writer, TheRowKeepsTheRecallHourAndTheSettingFollowsIt)
{
    save();
    EXPECT_EQ(row(), kAfter);
    EXPECT_EQ(Registry::read("EcartCompactage").text, "10");
    EXPECT_FALSE(db.data().rsDataOptions().isOpen()) << "the shared row is not left open";
}

// A failure anywhere in the row throws and writes none of it; the writer reports nothing itself.
TEST_F(Writer, ARowThatFailsThrowsAndWritesNothingAtAll)
{
    // The trigger aborts as soon as an UPDATE touches Couleur1A, so finding kBefore afterwards
    // proves that the other five columns were not written on their own either.
    db.exec(R"(CREATE TRIGGER refuse BEFORE UPDATE OF "Couleur1A" ON "Options" BEGIN SELECT RAISE(ABORT, 'refused'); END)");
    EXPECT_ANY_THROW(OptionsWriter(db.data()).write(o));
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(row(), kBefore);
    EXPECT_FALSE(db.data().rsDataOptions().isOpen()) << "a failed write is not left pending";

    // An UPDATE on an empty table succeeds in SQL with no row touched, so the writer has to notice
    // the missing row itself and throw.
    db.exec(R"(DROP TRIGGER refuse; DELETE FROM "Options")");
    EXPECT_ANY_THROW(OptionsWriter(db.data()).write(o));
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "Options")").toLong(), 0) << "the row is never added";
}

TEST_F(Writer, ASettingThatCannotBeWrittenThrows)
{
    // A plain file named folder takes the place of the directory, so folder/registry.ini below it
    // cannot be created.
    QFile notAFolder(store.file("folder"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    Registry::useFile(store.file("folder/registry.ini"));
    EXPECT_ANY_THROW(OptionsWriter::writeSetting(o));
}
