/*
 * Takes formula texts from source to printed text: parsing, evaluation against a context,
 * formatting of the result. A stub context supplies fixed answers, and a helper chains parse,
 * evaluate and print so that a table of cases can compare plain strings. Other tests read the
 * result as a boolean, as a record selection does, or look at the error raised by a text that does
 * not parse.
 */
#include "platform/report/Formula.h"
#include "platform/report/ReportError.h"

#include <gtest/gtest.h>

using report::Formula;

namespace {

struct Fields : report::FormulaContext {
    db::Value field(const QString& name) const override
    {
        // Answers in any letter case but knows no table prefix: with one in front, the name would
        // fall through to Null. The selection test passes only if the prefix is gone before this
        // call.
        if (name.compare(QStringLiteral("TypeAdresse"), Qt::CaseInsensitive) == 0)
            return db::Value(QStringLiteral("P"));
        if (name == u"Montant")
            return db::Value(12.5);
        return {};
    }
    // Ten times the number shows which formula was asked for: {@3} gives 30, hence 31 after the +
    // 1.
    db::Value formula(int number) const override { return db::Value(qint64(number * 10)); }
    db::Value special(const QString& name) const override
    {
        // Any name but PageNumber gives 7, so TotalPageCount does too.
        return name == u"PageNumber" ? db::Value(qint64(2)) : db::Value(qint64(7));
    }
};

QString printed(const QString& text)
{
    return report::printedText(Formula::parse(text).evaluate(Fields()));
}

TEST(Formula, ConstantsAndExpressionsPrintTheirValue)
{
    const struct {
        const char* formula;
        const char* printed;
    } cases[] = {
        {"'Centre d''accueil'", "Centre d'accueil"},
        {"''", ""},
        {"", ""},                                         // the empty formula prints nothing
        {"\"( Nom = 'D''Amour' )\"", "( Nom = 'D''Amour' )"},
        {"\"dit \"\"non\"\"\"", "dit \"non\""},
        {"30", "30"},
        {"'Page ' & PageNumber & ' de ' & TotalPageCount", "Page 2 de 7"},
        {"{@3} + 1", "31"},
        {"{Montant} * 2", "25"},
        {"{Inconnu} & 'x'", "x"},                          // a field the data lacks reads as Null
        {"If {TypeAdresse} = 'P' Then 'Publique' Else 'Autre'", "Publique"},
        {"If {Inconnu} > '' Then {Inconnu} & ' ' & 'Roy' Else 'Roy'", "Roy"},   // no first name: no blank before the name
        {"'12 rue Price' & If {Inconnu} > '' Then ', app. ' & {Inconnu}", "12 rue Price"},   // no Else: Null
        {"'a' & If {Montant} > 20 Then 'b' Else If {Montant} > 10 Then 'c' Else 'd'", "ac"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printed(QString::fromUtf8(c.formula)), QString::fromUtf8(c.printed)) << c.formula;
}

TEST(Formula, SelectionComparesFieldsWithoutRegardToTheTable)
{
    const Fields f;
    EXPECT_TRUE(Formula::parse(QStringLiteral("{VelmoranData_QueryAdresses.TypeAdresse} = 'P'")).evaluate(f).toBool());
    EXPECT_TRUE(Formula::parse(QStringLiteral("{TypeAdresse} = 'p'")).evaluate(f).toBool());   // text ignores case
    // Both sides are false: 'P' equals 'P', and 12.5 is not above 20.
    EXPECT_FALSE(Formula::parse(QStringLiteral("{TypeAdresse} <> 'P' Or {Montant} > 20")).evaluate(f).toBool());
    EXPECT_TRUE(Formula::parse(QStringLiteral("Not ({Montant} < 10) And ({Montant} <= 12.5)")).evaluate(f).toBool());
    EXPECT_FALSE(Formula::parse(QStringLiteral("{Inconnu} = ''")).evaluate(f).toBool());   // Null never equals
}

TEST(Formula, AnIfWithoutThenDoesNotParse)
{
    EXPECT_THROW(Formula::parse(QStringLiteral("If {Montant} > 1 'x'")), report::ReportError);
}

TEST(Formula, AFormulaThatDoesNotParseRaisesABadFormula)
{
    // In turn: a string without an end, a field without its closing brace, a missing operand, two
    // constants with no operator between them, and a bare word that is no known name.
    for (const char* text : {"'sans fin", "{Nom", "1 +", "'a' 'b'", "Bonjour"}) {
        try {
            Formula::parse(QString::fromUtf8(text));
            // Reached only if parse() returned; the failure is not fatal, so the remaining texts
            // are still tried.
            ADD_FAILURE() << text << " parsed";
        } catch (const report::ReportError& e) {
            EXPECT_EQ(e.number(), report::ReportError::BadFormula) << text;
        }
    }
}

TEST(Formula, ConstantWriterDoublesQuotes)
{
    EXPECT_EQ(report::formulaConstant(QStringLiteral("L'Étape d'or")), QStringLiteral("'L''Étape d''or'"));
    EXPECT_EQ(report::formulaConstant(QString()), QStringLiteral("''"));
    // The round trip: the doubled quote becomes single again once the constant is parsed and
    // evaluated.
    EXPECT_EQ(printed(report::formulaConstant(QStringLiteral("L'Étape"))), QStringLiteral("L'Étape"));
}

} // namespace

// The format is written with a point but prints a decimal comma; without a format, 6 prints bare.
TEST(Formula, ADecimalFormatHoldsForWholeNumbersToo)
{
    // A sum of amounts that comes out whole is still printed as an amount.
    EXPECT_EQ(report::printedText(db::Value(6), "0.00"), "6,00");
    EXPECT_EQ(report::printedText(db::Value(6)), "6");
    EXPECT_EQ(report::printedText(db::Value::currency(3.5), "0.00"), "3,50");
}
