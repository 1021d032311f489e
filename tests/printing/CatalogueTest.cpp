/*
 * Checks the tables that link the nodes of the print tree, the report types and the report
 * definitions. A node leads to a type, the type's row names a definition, and that row repeats the
 * definition's paper and the formula numbers a run fills. The tests load the real definitions and
 * compare them with the tables, so a change on one side alone shows up here.
 */
#include "printing/ReportCatalogue.h"

#include "platform/report/Report.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace printing;

TEST(ReportCatalogueTables, FiftyNodesFortyThreeReportsAndEveryDefinitionLoads)
{
    EXPECT_EQ(catalogueNodes().size(), 50);
    EXPECT_EQ(reportKeysInComparisonOrder().size(), 43);
    QSet<QString> definitions;
    for (const QString& key : reportKeysInComparisonOrder()) {
        const CatalogueNode* n = findNode(key);
        ASSERT_NE(n, nullptr) << key.toStdString();
        // S1 and A1 have one type for each number of sort keys, so their node's type does not name
        // all their definitions. Their five types are added after the loop.
        if (key != u"S1" && key != u"A1")
            definitions.insert(definitionOfType(n->type));
    }
    for (int type : {1, 2, 3, 7, 8})
        definitions.insert(definitionOfType(type));
    // The 41 other keys and these five types give 46 names, of which 41 are distinct: some
    // definitions serve more than one type.
    EXPECT_EQ(definitions.size(), 41);
    // The highest formula field each definition's run writes.
    const QHash<QString, int> minimum{{"crpHoraire", 18}, {"crpHoraireEmbDeb", 20}, {"crpListeRappel", 20},
                                      {"crpStatsTransports3", 19}, {"crpStatExploitation", 15},
                                      {"crpStatAdmission2", 10}, {"crpUsagersDetailles", 8}, {"crpOperateurs", 1}};
    for (const QString& name : definitions) {
        const report::Report r = report::Report::create(name);
        EXPECT_EQ(r.name(), name);
        EXPECT_TRUE(r.firstTableName().startsWith(QStringLiteral("VelmoranData_"))) << name.toStdString();
        // A definition not listed above must have at least one formula.
        EXPECT_GE(r.formulaCount(), minimum.value(name, 1)) << name.toStdString();
    }
    // The sections and objects the runs switch.
    report::Report abrege = report::Report::create(QStringLiteral("crpHoraireAbrege"));
    // These are the states as loaded, before a run changes them. A renamed section or object would
    // leave a run switching something that is no longer there.
    EXPECT_FALSE(abrege.objectSuppress(QStringLiteral("EnteteRapport"), QStringLiteral("lblTitre")));
    EXPECT_TRUE(abrege.objectSuppress(QStringLiteral("EnteteRapport"), QStringLiteral("lblTitreTransports")));
    EXPECT_TRUE(abrege.sectionSuppress(QStringLiteral("Ligne4")));
    report::Report cumul = report::Report::create(QStringLiteral("crpCumulTransports1"));
    EXPECT_TRUE(cumul.objectSuppress(QStringLiteral("EntetePage"), QStringLiteral("lblModePaiement")));
    EXPECT_TRUE(cumul.objectSuppress(QStringLiteral("Details"), QStringLiteral("txtModePaiement")));
    report::Report adresses = report::Report::create(QStringLiteral("crpAdresses"));
    EXPECT_TRUE(adresses.objectSuppress(QStringLiteral("EnteteRapport"), QStringLiteral("lblTitreAdressesPubliques")));
    EXPECT_GE(report::Report::create(QStringLiteral("crpHoraireEmbDeb")).sortFieldCount(), 3);
}

TEST(ReportCatalogueTables, EnablingFollowsTheFirstRuleTheKeyPasses)
{
    // Folders are looked up like reports: T gets the same flags as T4, while R, U and O get none.
    // A5 differs from A3 in the second flag only, and U1 has nothing enabled although it is a
    // report.
    const struct {
        const char* key;
        Enabling e;
    } cases[] = {
        {"S1", {true, true, true, false, false, false}},  {"A3", {true, true, true, false, false, false}},
        {"U8", {true, true, true, false, false, false}},  {"A5", {true, false, true, false, false, false}},
        {"T", {true, true, false, true, true, true}},     {"T4", {true, true, false, true, true, true}},
        {"R3", {true, true, false, true, true, false}},   {"R1", {true, true, false, true, false, false}},
        {"U5", {true, true, false, false, false, false}}, {"R2", {true, true, false, true, false, false}},
        {"U1", {}}, {"O01", {}}, {"R", {}}, {"U", {}}, {"O", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(enablingOf(QString::fromUtf8(c.key)), c.e) << c.key;
}

// Each type's row agrees with the definition it names: its paper, and every formula it fills
// (the filter, the period's days, the sort keys' captions) is one the definition prints.
TEST(ReportCatalogueTables, EachTypeAgreesWithItsDefinition)
{
    int previous = 0;
    for (const ReportType& row : reportTypes()) {
        SCOPED_TRACE(row.type);
        // Types must be strictly ascending and above 0, which also rules out duplicates; 0 stands
        // for a node without a report.
        EXPECT_GT(row.type, previous);
        previous = row.type;
        const report::Report definition = report::Report::create(QString::fromUtf8(row.definition));
        const report::ReportDefinition& d = definition.definition();
        EXPECT_EQ(std::pair(d.orientation, d.paperSize), row.page);
        EXPECT_EQ(pageSettingsOf(row.type), std::make_optional(row.page));
        EXPECT_EQ(filterFormulaOf(row.type), row.filterFormula);
        // Printed as a field of its own, or inside an expression as {@N}.
        QSet<int> printed;
        static const QRegularExpression reference(QStringLiteral("\\{@(\\d+)\\}"));
        for (const report::SectionDefinition& section : d.sections)
            for (const report::ReportObject& object : section.objects) {
                // An object that prints no formula may add 0 to the set; this does no harm, as 0
                // is accepted below as "no such formula" anyway.
                printed.insert(object.formula);
                for (const QRegularExpressionMatch& m : reference.globalMatch(object.text))
                    printed.insert(m.captured(1).toInt());
            }
        QList<int> filled{row.filterFormula, row.fromFormula, row.toFormula};
        filled.append(QList<int>(row.keyFormulas.begin(), row.keyFormulas.end()));
        // A formula that is filled but not printed would lose the filter, a date or a caption from
        // the page without an error.
        for (int formula : filled)
            EXPECT_TRUE(formula == 0 || printed.contains(formula)) << "formula " << formula << " of " << row.definition;
    }
    // Every report of the tree has its row; S1 and A1 have one per number of sort keys.
    for (const CatalogueNode& n : catalogueNodes())
        EXPECT_TRUE(n.type == 0 || reportType(n.type)) << n.key;
    // Each pair is a type and its number of keys: 1 to 3 belong to S1, 7 and 8 to A1.
    for (const auto& [type, keys] : {std::pair{1, 1}, {2, 2}, {3, 3}, {7, 1}, {8, 2}})
        EXPECT_EQ(reportType(type)->keyCount(), keys) << type;
    // Numbers without a row must give a null pointer, no page settings and formula 0, so callers
    // of reportType() have to check its result.
    for (int type : {0, 16, 42, 49}) {
        EXPECT_EQ(reportType(type), nullptr) << type;
        EXPECT_FALSE(pageSettingsOf(type).has_value()) << type;
        EXPECT_EQ(filterFormulaOf(type), 0) << type;
    }
}
