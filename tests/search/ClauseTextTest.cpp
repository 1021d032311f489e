// The text of one clause for each field type and host, and the joining of clauses.
#include "platform/db/Criterion.h"
#include "search/ClauseText.h"

#include <gtest/gtest.h>

using namespace search;

namespace {

// One row gives the input and both halves of the result. An empty `expected` is ambiguous by
// itself, so `refusal` tells a refused clause from a type that has no clause form.
struct Case {
    const char* name;
    ClauseHost host;
    FieldType type;
    const char* code;
    const char* op;
    const char* value;     // the text, the list code or the masked text
    bool flag;             // Check: pressed; Mask: something typed
    const char* expected;  // "" when refused or when the type has no form
    ClauseRefusal refusal;
};

ClauseInput inputOf(const Case& c)
{
    ClauseInput in;
    in.type = c.type;
    in.code = QString::fromUtf8(c.code);
    in.op = QString::fromUtf8(c.op);
    // The one value goes into the three places a clause may read from, so a row need not know
    // which of them its type uses.
    in.text = in.listCode = in.maskedText = QString::fromUtf8(c.value);
    // The flag is shared in the same way: a Mask row reads it as something typed, a Check row as
    // the toggle's state.
    in.maskTyped = c.flag;
    in.checked = c.flag;
    // Day and month differ, so #05-01-2003# in the table proves that the day is written first;
    // with 5 May a swap would go unnoticed.
    in.date = QDate(2003, 1, 5);
    in.time = QTime(8, 30);
    return in;
}

// The bar writes a column's code as it stands, and for a yes/no field it ignores the operator:
// "<>" with the toggle pressed still gives "= true".
const ClauseHost bar = ClauseHost::bar();
const ClauseHost dialogUsers = ClauseHost::filterDialog("QueryChampFiltreUsager");
// With this catalogue Etablissement is written as ModificationsAdmissions.Etablissement, and with
// the statistics one Motif becomes TransportsEffectués.Motif. The users' catalogue adds no table
// name.
const ClauseHost dialogAdmission = ClauseHost::filterDialog("QueryChampFiltreAdmission");
const ClauseHost dialogStats = ClauseHost::filterDialog("QueryChampFiltreStatistiques");
// Also the expected refusal of the "other type" row, whose text is empty without anything being
// refused.
constexpr auto ok = ClauseRefusal::None;

// Apostrophes are doubled, so a typed "x' Or 'a' = 'a" stays one quoted value. Numbers are read in
// French form: "1,5" becomes 1.5, while "1.5" and "12a" are refused. In the dialog "<>" also takes
// the empty rows, as in "C <> 'abc' Or C Is Null".
const Case kCases[] = {
    {"text with apostrophes", bar, FieldType::Text, "Nom", "=", "O'Neil d'Arc", false, "Nom = 'O''Neil d''Arc'", ok},
    {"text empty", bar, FieldType::Text, "Nom", "=", "", false, "", ClauseRefusal::NoText},
    {"text that looks like criterion", bar, FieldType::Text, "Nom", "=", "x' Or 'a' = 'a", false,
     "Nom = 'x'' Or ''a'' = ''a'", ok},
    {"int", bar, FieldType::Int, "Annulations", ">=", "12", false, "Annulations >= 12", ok},
    {"int in French figures", bar, FieldType::Int, "Montant", ">", "1,5", false, "Montant > 1.5", ok},
    {"int negative", bar, FieldType::Int, "Montant", ">", "-3", false, "Montant > -3", ok},
    {"int with letters", bar, FieldType::Int, "Annulations", ">=", "12a", false, "", ClauseRefusal::NotNumber},
    {"int with a point", bar, FieldType::Int, "Montant", ">", "1.5", false, "", ClauseRefusal::NotNumber},
    {"int that is criterion", bar, FieldType::Int, "Annulations", "=", "1 Or 1 = 1", false, "", ClauseRefusal::NotNumber},
    {"int empty", bar, FieldType::Int, "Annulations", ">=", "", false, "", ClauseRefusal::NoText},
    {"list", bar, FieldType::List, "Route", "=", "0'2", false, "Route = '0''2'", ok},
    {"list without a value", bar, FieldType::List, "Route", "=", "", false, "", ClauseRefusal::NoChoice},
    {"date day first", bar, FieldType::Date, "D", ">=", "", false, "D >= #05-01-2003#", ok},
    {"time on the base date", bar, FieldType::Time, "H", ">=", "", false, "H >= #12/30/1899 08:30#", ok},
    {"mask with literals", bar, FieldType::Mask, "NoTel1", "=", "(514) 555-1234", true, "NoTel1 = '(514) 555-1234'", ok},
    {"mask nothing typed", bar, FieldType::Mask, "NoTel1", "=", "(___) ___-____", false, "", ClauseRefusal::NoText},
    {"check pressed, bar", bar, FieldType::Check, "[AideChauffeur?]", "<>", "", true, "[AideChauffeur?] = true", ok},
    {"check released, bar", bar, FieldType::Check, "[AideChauffeur?]", "=", "", false, "[AideChauffeur?] = false", ok},
    {"other type", bar, FieldType::Other, "X", "=", "a", false, "", ok},
    {"dialog check pressed", dialogUsers, FieldType::Check, "Transfert", "=", "", true, "Transfert = True", ok},
    {"dialog check released", dialogUsers, FieldType::Check, "Transfert", "=", "", false, "Transfert = False", ok},
    // "<>" on a yes/no field: the rows that are not of the toggle's value, not the same rows plus the empty ones.
    {"dialog check pressed not equal", dialogUsers, FieldType::Check, "Transfert", "<>", "", true,
     "Transfert = False Or Transfert Is Null", ok},
    {"dialog check released not equal", dialogUsers, FieldType::Check, "Transfert", "<>", "", false,
     "Transfert = True Or Transfert Is Null", ok},
    {"dialog text not equal", dialogUsers, FieldType::Text, "C", "<>", "abc", false, "C <> 'abc' Or C Is Null", ok},
    {"dialog admission prefix", dialogAdmission, FieldType::List, "Etablissement", "=", "X", false,
     "ModificationsAdmissions.Etablissement = 'X'", ok},
    {"dialog admission prefix not equal", dialogAdmission, FieldType::List, "Etablissement", "<>", "X", false,
     "ModificationsAdmissions.Etablissement <> 'X' Or ModificationsAdmissions.Etablissement Is Null", ok},
    {"dialog statistics prefix", dialogStats, FieldType::List, "Motif", "=", "M", false, "TransportsEffectués.Motif = 'M'", ok},
    {"dialog users no prefix", dialogUsers, FieldType::List, "ModePaiement", "=", "C", false, "ModePaiement = 'C'", ok},
    {"bar no prefix", bar, FieldType::List, "Etablissement", "=", "X", false, "Etablissement = 'X'", ok},
};

} // namespace

TEST(ClauseText, EachTypeAndHost)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ClauseResult r = buildClause(inputOf(c), c.host);
        // Text and refusal are compared separately, so a refused clause that still carried some
        // text would fail.
        EXPECT_EQ(r.text, QString::fromUtf8(c.expected));
        EXPECT_EQ(r.refusal, c.refusal);
    }
}

// Runs the same rows through the criterion parser, which catches a clause that matches its
// expected text and yet could not be read as a filter.
TEST(ClauseText, EveryClauseReadsAsOneCriterion)
{
    for (const Case& c : kCases) {
        const ClauseResult r = buildClause(inputOf(c), c.host);
        // Refused rows and the type without a form give no text, so there is nothing to parse for
        // them.
        if (!r.text.isEmpty()) { EXPECT_NO_THROW(db::Criterion::parse(r.text)) << c.name; }
    }
}

TEST(ClauseText, DamagedCatalogueCodeIsAnErrorNotAClause)
{
    ClauseInput in;
    in.type = FieldType::Int;
    // Put together naively this gives "Nom) Or (1 = 2", which inside a pair of brackets would read
    // as two conditions. The code must be rejected by an exception, not returned as a refusal
    // meant for the user.
    in.code = QStringLiteral("Nom) Or (1");
    in.op = QStringLiteral("=");
    in.text = QStringLiteral("2");
    EXPECT_THROW(buildClause(in, ClauseHost::bar()), db::CriterionError);
    in.code = QStringLiteral("Nom");
    // The column is sound again, so the operator alone is at fault. "Nom = 1 Or Nom = 2" would
    // parse well as a whole, which is why the operator has to be checked by itself.
    in.op = QStringLiteral("= 1 Or Nom =");
    EXPECT_THROW(buildClause(in, ClauseHost::bar()), db::CriterionError);
}

TEST(ClauseText, RefusalMessages)
{
    // NoField and NoOperator do not occur in the table above, so their messages are checked here
    // alone.
    EXPECT_EQ(refusalMessage(ClauseRefusal::NoField), "Aucun Champ de recherche spécifié.");
    EXPECT_EQ(refusalMessage(ClauseRefusal::NoOperator), "Aucun Opérateur de comparaison spécifié.");
    EXPECT_EQ(refusalMessage(ClauseRefusal::NoText), "Aucun texte de recherche spécifié.");
    EXPECT_EQ(refusalMessage(ClauseRefusal::NotNumber), "Nombre non valide.");
    EXPECT_EQ(refusalMessage(ClauseRefusal::NoChoice), "Aucun choix de recherche sélectionné.");
}

TEST(ClauseText, JoinsFlatWithTheirLinks)
{
    FilterJoin f;
    // The first clause is added without a link, and the joined text starts without a word.
    f.add("c0");
    // True links a clause to what precedes it with Or, false with And.
    f.add("c1", true);
    f.add("c2", false);
    // Text that already has brackets still gets its own pair, which keeps an older filter together
    // as one operand.
    f.add("( A = 'x' )", true);
    // No brackets group one clause with another, so how mixed And and Or bind is decided by
    // whoever reads the criterion.
    EXPECT_EQ(f.text(), "( c0 ) Or ( c1 ) And ( c2 ) Or ( ( A = 'x' ) )");
    // The result is the error, if there is one: the unfinished second comparison yields a value,
    // the well-formed filter an empty optional.
    EXPECT_TRUE(filterError("( Nom = 'a' ) Or ( Nom = ").has_value());
    EXPECT_FALSE(filterError("( Nom = 'a' ) Or ( Age >= 1.5 )").has_value());
}
