#include "printing/ReportCatalogue.h"

#include "services/ListState.h"

#include <QHash>

namespace printing {

const QList<CatalogueNode>& catalogueNodes()
{
    static const QList<CatalogueNode> nodes{
        {"T", "F-Feuilles de route", "", 0, ""},
        {"T1", "1-Feuille de route (14x8½)", "T", 11, "crpHoraire"},
        {"T2", "2-Feuille de route abrégée (14x8½)", "T", 12, "crpHoraireAbrege"},
        {"T3", "3-Feuille de route (8½x11)", "T", 13, "crpHoraireRaccourci"},
        {"T4", "4-Feuille de route Embarq/Débarq", "T", 14, "crpHoraireEmbDeb"},
        {"T5", "5-Feuille de route Séquences", "T", 15, "crpHoraireEmbDeb"},
        {"R", "R-Répartition", "", 0, ""},
        {"R1", "1-Liste de rappel", "R", 18, "crpListeRappel"},
        {"R2", "2-Transports non-répartis", "R", 17, "crpHoraireAbrege"},
        {"R3", "3-Retraits Réguliers", "R", 19, "crpRetraitsReg"},
        {"U", "U-Dossiers des usagers", "", 0, ""},
        {"U1", "1-Liste des usagers", "U", 20, "crpUsagers"},
        {"U2", "2-Liste des usagers (détaillée)", "U", 21, "crpUsagersDetailles"},
        {"U3", "3-Liste des dossiers (détaillée)", "U", 22, "crpDossiersDetailles"},
        {"U4", "4-Étiquettes", "U", 48, "crpEtiquettes"},
        {"U5", "5-Liste des fin d'admission", "U", 23, "crpFinsAdmission"},
        {"U6", "6-Demande d'admission", "U", 40, "crpDemandeAdmission"},
        {"U7", "7-Statistiques des usagers", "U", 6, "crpStatsUsagers"},
        {"U8", "8-Fermetures de dossier", "U", 24, "crpFermetures"},
        {"S", "S-Statistiques", "", 0, ""},
        {"S1", "1-Statistiques des Transports", "S", 0, ""},
        {"S2", "2-Statistiques d'exploitation", "S", 41, "crpStatExploitation"},
        {"S3", "3-Statistiques journalières", "S", 47, "crpStatsJournaliere"},
        {"S4", "4-Cumulatifs des transports", "S", 9, "crpCumulTransports1"},
        {"S6", "6-Statistiques complémentaires", "S", 0, ""},
        {"SC1", "1-Par dates", "S6", 43, "crpStatsComplementaires"},
        {"SC2", "2-Par routes", "S6", 44, "crpStatsComplementaires"},
        {"SC3", "3-Par Etablissements", "S6", 45, "crpStatsComplementaires"},
        {"S7", "7-Annulations", "S", 4, "crpAnnulations"},
        {"S8", "8-Voyages blancs", "S", 5, "crpVoyagesBlancs"},
        {"S9", "9-Statistiques des impossibilités", "S", 46, "crpStatsImpossibilites"},
        {"A", "A-Admissions", "", 0, ""},
        {"A1", "1-Statistiques d'admission", "A", 0, ""},
        {"A2", "2-Sommaire des admissions", "A", 10, "crpSommaireAdmission"},
        {"A3", "3-Rapport annuel d'admissibilité (4.1 à 4.5)", "A", 36, "crpRapportAnnuel"},
        {"A4", "4-Données détaillées (partie 4.6)", "A", 37, "crpRapportAnnuelDetail"},
        {"A5", "5-Résumé des admissions (partie 4.7)", "A", 38, "crpRapportAnnuelResume"},
        {"A6", "6-Dossiers fermés (partie 4.8)", "A", 39, "crpRapportAnnuelFermes"},
        {"O", "O-Options", "", 0, ""},
        {"O1", "1-Appareils", "O", 28, "crpAppareils"},
        {"O2", "2-Adresses", "O", 29, "crpAdresses"},
        {"O3", "3-Adresses Publiques", "O", 30, "crpAdresses"},
        {"O4", "4-Déficiences", "O", 27, "crpDeficiences"},
        {"O5", "5-Impossibilités", "O", 32, "crpImpossibilites"},
        {"O6", "6-Jours fériés", "O", 33, "crpJoursFeries"},
        {"O7", "7-Modes de paiement", "O", 35, "crpModesPaiement"},
        {"O8", "8-Motifs", "O", 34, "crpMotifs"},
        {"O9", "9-Municipalités", "O", 26, "crpMunicipalite"},
        {"O01", "01-Opérateurs", "O", 25, "crpOperateurs"},
        {"O02", "02-Routes", "O", 31, "crpRoutes"},
    };
    return nodes;
}

const CatalogueNode* findNode(const QString& key)
{
    for (const CatalogueNode& n : catalogueNodes())
        if (key == QLatin1String(n.key))
            return &n;
    return nullptr;
}

const QStringList& reportKeysInComparisonOrder()
{
    static const QStringList keys = [] {
        QStringList k{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S4"),
                      QStringLiteral("SC1"), QStringLiteral("SC2"), QStringLiteral("SC3"), QStringLiteral("S7"),
                      QStringLiteral("S8"), QStringLiteral("S9")};
        for (int i = 1; i <= 5; ++i) k << QStringLiteral("T%1").arg(i);
        for (int i = 1; i <= 3; ++i) k << QStringLiteral("R%1").arg(i);
        for (int i = 1; i <= 8; ++i) k << QStringLiteral("U%1").arg(i);
        for (int i = 1; i <= 9; ++i) k << QStringLiteral("O%1").arg(i);
        k << QStringLiteral("O01") << QStringLiteral("O02");
        for (int i = 1; i <= 6; ++i) k << QStringLiteral("A%1").arg(i);
        return k;
    }();
    return keys;
}

Enabling enablingOf(const QString& key)
{
    const QChar first = key.isEmpty() ? QChar() : key.front();
    if (key == u"A5")
        return {true, false, true, false, false, false};
    if (first == u'S' || first == u'A' || key == u"U8")
        return {true, true, true, false, false, false};
    if (first == u'T')
        return {true, true, false, true, true, true};
    if (key == u"R3")
        return {true, true, false, true, true, false};
    if (key == u"R1")
        return {true, true, false, true, false, false};
    if (key == u"U5" || key == u"R2")
        return {true, true, false, false, false, false};
    return {};
}

SortAndFilter sortAndFilterOf(const QString& key)
{
    static const QString usagers = QStringLiteral("QueryChampFiltreUsager"),
                         admission = QStringLiteral("QueryChampFiltreAdmission"),
                         stats = QStringLiteral("QueryChampFiltreStatistiques"),
                         jour = QStringLiteral("QueryChampFiltreReservationDate");
    if (key == u"U1" || key == u"U2" || key == u"U3" || key == u"U4")
        return {usagers, KeptKeys::Usagers, QStringLiteral("strFiltreUsagers")};
    if (key == u"A1")
        return {admission, KeptKeys::Admissions, QStringLiteral("strFiltreModiAdmission")};
    if (key == u"A2")
        return {admission, KeptKeys::None, QStringLiteral("strFiltreModiAdmission")};
    if (key == u"S1" || key == u"S4")
        return {stats, KeptKeys::Statistiques, QStringLiteral("strFiltreTranspEff")};
    if (key == u"S3")
        return {stats, KeptKeys::None, QStringLiteral("strFiltreTranspEff")};
    if ((key.size() == 2 && key.front() == u'T' && key[1] >= u'1' && key[1] <= u'5') || key == u"R1" || key == u"R2")
        return {jour, KeptKeys::None, QStringLiteral("strFiltreReservationDate")};
    return {};
}

QString* storedFilter(services::ListState& state, const QString& sourceDataFiltre)
{
    if (sourceDataFiltre == u"QueryChampFiltreUsager")
        return &state.strFiltreUsagers;
    if (sourceDataFiltre == u"QueryChampFiltreAdmission")
        return &state.strFiltreModiAdmission;
    if (sourceDataFiltre == u"QueryChampFiltreReservationDate")
        return &state.strFiltreReservationDate;
    if (sourceDataFiltre == u"QueryChampFiltreStatistiques")
        return &state.strFiltreTranspEff;
    return nullptr;
}

std::optional<std::pair<int, int>> pageSettingsOf(int type)
{
    if (type < 1 || type > 48 || type == 16 || type == 42)
        return std::nullopt;
    switch (type) {
    case 11: case 12: case 14: case 15: case 17: case 18: case 21: case 22: case 37: case 41:
        return std::pair{2, 5};
    default:
        return std::pair{1, 1};
    }
}

int filterFormulaOf(int type)
{
    switch (type) {
    case 1: return 15;
    case 2: case 11: case 12: case 13: case 17: return 18;
    case 3: return 19;
    case 7: return 9;
    case 8: return 10;
    case 9: case 21: case 47: return 8;
    case 10: case 22: return 7;
    case 14: case 15: case 18: return 20;
    case 20: return 5;
    default: return 0;
    }
}

QString definitionOfType(int type)
{
    switch (type) {
    case 1: return QStringLiteral("crpStatsTransports");
    case 2: return QStringLiteral("crpStatsTransports2");
    case 3: return QStringLiteral("crpStatsTransports3");
    case 7: return QStringLiteral("crpStatAdmission");
    case 8: return QStringLiteral("crpStatAdmission2");
    default: break;
    }
    for (const CatalogueNode& n : catalogueNodes())
        if (n.type == type && type != 0)
            return QString::fromUtf8(n.definition);
    return {};
}

QString keyOfType(int type)
{
    if (type >= 1 && type <= 3)
        return QStringLiteral("S1");
    if (type == 7 || type == 8)
        return QStringLiteral("A1");
    for (const CatalogueNode& n : catalogueNodes())
        if (n.type == type && type != 0)
            return QString::fromUtf8(n.key);
    return {};
}

DataSource dataSourceOf(int type)
{
    static const QHash<int, DataSource> sources{
        {11, {QStringLiteral("QueryReservationDate")}}, {12, {QStringLiteral("QueryReservationDate")}},
        {13, {QStringLiteral("QueryReservationDate")}}, {17, {QStringLiteral("QueryReservationDate")}},
        {18, {QStringLiteral("QueryReservationDate")}}, {14, {QStringLiteral("QueryRapportEmbDeb")}},
        {15, {QStringLiteral("QueryRapportEmbDeb")}},   {19, {QStringLiteral("QueryRetraitsReg"), true}},
        {20, {QStringLiteral("QueryUsagersPlus"), true}}, {21, {QStringLiteral("QueryUsagersPlus"), true}},
        {22, {QStringLiteral("QueryUsagersPlus"), true}}, {48, {QStringLiteral("QueryUsagersPlus"), true}},
        {40, {QStringLiteral("QueryUsagersPlus"), true}}, {23, {QStringLiteral("QueryFinsAdmission")}},
        {6, {QStringLiteral("QueryStatUsagers"), true}},      {24, {QStringLiteral("QueryFermetures")}},
        {1, {QStringLiteral("StatsTransports1")}},      {2, {QStringLiteral("StatsTransports2")}},
        {3, {QStringLiteral("StatsTransports3")}},      {41, {QStringLiteral("QueryStatExploitation")}},
        {47, {QStringLiteral("QueryMoyenneJournaliere")}}, {9, {QStringLiteral("QueryRptCumulTransport")}},
        {43, {QStringLiteral("QueryStatsCompl")}},      {44, {QStringLiteral("QueryStatsCompl")}},
        {45, {QStringLiteral("QueryStatsCompl")}},      {4, {QStringLiteral("QueryAnnulations")}},
        {5, {QStringLiteral("QueryVoyagesBlancs")}},    {46, {QStringLiteral("QueryStatsImposs")}},
        {7, {QStringLiteral("QueryStatAdmission")}},    {8, {QStringLiteral("QueryStatAdmission2")}},
        {10, {QStringLiteral("QuerySommaireAdmissions")}}, {36, {QStringLiteral("QueryRapportAnnuel")}},
        {37, {QStringLiteral("QueryRapportAnnuelDetails")}}, {38, {QStringLiteral("QueryRapportAnnuelResume")}},
        {39, {QStringLiteral("QueryRapportAnnuelFermes")}}, {28, {QStringLiteral("QueryAppareils"), true}},
        {29, {QStringLiteral("QueryAdresses"), true}},  {30, {QStringLiteral("QueryAdresses"), true}},
        {27, {QStringLiteral("QueryDeficiences"), true}}, {32, {QStringLiteral("QueryCodesImpossibilite"), true}},
        {33, {QStringLiteral("JoursFeries"), true}},          {35, {QStringLiteral("QueryModesPaiement"), true}},
        {34, {QStringLiteral("QueryMotifs"), true}},    {26, {QString::fromUtf8("QueryMunicipalité"), true}},
        {25, {QStringLiteral("QueryOperateurs"), true}}, {31, {QStringLiteral("QueryRoutes"), true}},
    };
    return sources.value(type);
}

ExtraRight extraRightOf(int type)
{
    switch (type) {
    case 21: case 22: case 40: return ExtraRight::Usagers;   // U2, U3, U6 print the NAM
    case 25: return ExtraRight::ModifierOperateur;           // O01 lists every operator's rights
    default: return ExtraRight::None;
    }
}

} // namespace printing
