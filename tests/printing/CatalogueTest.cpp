#include "printing/ReportCatalogue.h"

#include "platform/report/Report.h"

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
        if (key != u"S1" && key != u"A1")
            definitions.insert(definitionOfType(n->type));
    }
    for (int type : {1, 2, 3, 7, 8})
        definitions.insert(definitionOfType(type));
    EXPECT_EQ(definitions.size(), 41);
    // The highest formula field each definition's run writes.
    const QHash<QString, int> minimum{{"crpHoraire", 18}, {"crpHoraireEmbDeb", 20}, {"crpListeRappel", 20},
                                      {"crpStatsTransports3", 19}, {"crpStatExploitation", 15},
                                      {"crpStatAdmission2", 10}, {"crpUsagersDetailles", 8}, {"crpOperateurs", 1}};
    for (const QString& name : definitions) {
        const report::Report r = report::Report::create(name);
        EXPECT_EQ(r.name(), name);
        EXPECT_TRUE(r.firstTableName().startsWith(QStringLiteral("VelmoranData_"))) << name.toStdString();
        EXPECT_GE(r.formulaCount(), minimum.value(name, 1)) << name.toStdString();
    }
    // The sections and objects the runs switch.
    report::Report abrege = report::Report::create(QStringLiteral("crpHoraireAbrege"));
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

TEST(ReportCatalogueTables, PaperAndFilterFormulaByType)
{
    for (int type : {11, 12, 14, 15, 17, 18, 21, 22, 37, 41})
        EXPECT_EQ(pageSettingsOf(type), std::make_optional(std::pair{2, 5})) << type;
    for (int type : {1, 13, 48, 25, 36})
        EXPECT_EQ(pageSettingsOf(type), std::make_optional(std::pair{1, 1})) << type;
    for (int type : {0, 16, 42, 49})
        EXPECT_FALSE(pageSettingsOf(type).has_value()) << type;
    const QList<QPair<int, int>> filters{{1, 15}, {2, 18}, {11, 18}, {17, 18}, {3, 19}, {7, 9}, {8, 10},
                                         {9, 8},  {21, 8}, {47, 8}, {10, 7}, {22, 7}, {14, 20}, {18, 20},
                                         {20, 5}, {48, 0}, {19, 0}, {41, 0}};
    for (const auto& [type, formula] : filters)
        EXPECT_EQ(filterFormulaOf(type), formula) << type;
}
