#include "support/TestSupport.h"

#include "platform/settings/Registry.h"

#include <QFile>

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
    f.setPermissions(QFileDevice::WriteOwner);
    if (f.open(QIODevice::ReadOnly)) GTEST_SKIP() << "running with rights that read any file";
    EXPECT_EQ(Registry::read("Database").status, Registry::Status::Failed);
}

} // namespace
