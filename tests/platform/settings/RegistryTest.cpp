/*
 * Checks the settings store against an INI file in a temporary directory, so no real setting is
 * touched. SetUp points the store at that file, and TearDown points it away again before the
 * directory goes. The tests separate three outcomes of a read: a value (possibly empty), a missing
 * value and a store that cannot be read.
 */
#include "support/TestSupport.h"

#include "platform/settings/Registry.h"

#include <QFile>
#include <QFileInfo>

using settings::Registry;

namespace {

class RegistryValues : public testsupport::Test {
protected:
    void SetUp() override { Registry::useFile(dir.file("registry.ini")); }
    void TearDown() override { Registry::useFile({}); testsupport::Test::TearDown(); }
    testsupport::TempDir dir;
};

TEST_F(RegistryValues, MissingThenWrittenThenRemoved)
{
    EXPECT_EQ(Registry::read("Database").status, Registry::Status::Missing);
    ASSERT_TRUE(Registry::write("Database", "/données/Velmoran.mdb"));
    ASSERT_TRUE(Registry::write("EcartCompactage", ""));
    const auto db = Registry::read("Database");
    EXPECT_TRUE(db.ok());
    EXPECT_EQ(db.text, QStringLiteral("/données/Velmoran.mdb"));
    const auto empty = Registry::read("EcartCompactage");
    EXPECT_TRUE(empty.ok()) << "an empty value is a value";
    EXPECT_EQ(empty.text, QString());
    ASSERT_TRUE(Registry::remove("Database"));
    EXPECT_EQ(Registry::read("Database").status, Registry::Status::Missing);
}

TEST_F(RegistryValues, AStoreThatCannotBeReadIsAFailure)
{
    QFile f(dir.file("registry.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[SOFTWARE]\nVelmoran\\Database=x\n");
    f.close();
    EXPECT_TRUE(Registry::read("Database").ok());
    QString asked;
    // The read just above succeeded on the same file, so the failures below can come only from
    // this check refusing it.
    Registry::setReadableCheck([&](const QString& file) {
        asked = file;
        return false;
    });
    EXPECT_EQ(Registry::read("Database").status, Registry::Status::Failed);
    EXPECT_EQ(QFileInfo(asked), QFileInfo(dir.file("registry.ini")));
    // EcartCompactage is not in the file, yet the refusal must win over Missing.
    EXPECT_EQ(Registry::read("EcartCompactage").status, Registry::Status::Failed) << "not Missing";
}

} // namespace
