/*
 * Checks the two parts of adapting a stored command for one run: replacing placeholders in its
 * text, and putting the original text back afterwards. The second matters because the command
 * object is shared, so a text left changed would reach the next report that uses it.
 */
#include "printing/CommandRewrite.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using printing::replaceOnePass;

TEST(CommandRewrite, PlaceholdersAreReplacedInOnePass)
{
    // The first key's column brings in the second key's placeholder: it stays as brought in.
    const QString text = QStringLiteral("SELECT [Champ1], [Champ2] FROM T WHERE true");
    const QString out = replaceOnePass(text, {{QStringLiteral("[Champ1]"), QStringLiteral("M.[TypeDécision]")},
                                              {QStringLiteral("M.[TypeDécision]"), QStringLiteral("X")},
                                              {QStringLiteral("[Champ2]"), QStringLiteral("true")},
                                              {QStringLiteral("true"), QStringLiteral("(1 = 1)")}});
    // The "true" brought in for [Champ2] stays, while the one already in the text becomes (1 = 1).
    EXPECT_EQ(out, QStringLiteral("SELECT M.[TypeDécision], true FROM T WHERE (1 = 1)"));
    EXPECT_EQ(replaceOnePass(QStringLiteral("TRUE and true"), {{QStringLiteral("TRUE"), QStringLiteral("f")}}),
              QStringLiteral("f and true"));   // exact case
    // Both "a" and "ab" fit at the start; taking the first listed would give "1bc".
    EXPECT_EQ(replaceOnePass(QStringLiteral("abc"), {{QStringLiteral("a"), QStringLiteral("1")},
                                                     {QStringLiteral("ab"), QStringLiteral("2")}}),
              QStringLiteral("2c"));           // the longest placeholder at one place
}

TEST(CommandRewrite, TheCataloguesTextIsPutBackWhateverHappens)
{
    testsupport::TestDatabase db;
    db::Command& c = db.data().Commands(QStringLiteral("QueryMotifs"));
    const QString catalogue = c.text();
    try {
        printing::CommandRewrite rewrite(c, {{QStringLiteral("ORDER BY"), QStringLiteral("ORDER BY 1,")}});
        EXPECT_NE(c.text(), catalogue);
        // The exception leaves the block, so it is the destructor that restores the text.
        throw std::runtime_error("the opening failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(c.text(), catalogue);
}
