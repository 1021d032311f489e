#include "printing/ReportCatalogue.h"

#include "services/ListState.h"

#include <vector>

namespace printing {

const QList<CatalogueNode>& catalogueNodes()
{
    static const QList<CatalogueNode> nodes{
        {"T", "F-Feuilles de route", "", 0},
        {"T1", "1-Feuille de route (14x8½)", "T", 11},
        {"T2", "2-Feuille de route abrégée (14x8½)", "T", 12},
        {"T3", "3-Feuille de route (8½x11)", "T", 13},
        {"T4", "4-Feuille de route Embarq/Débarq", "T", 14},
        {"T5", "5-Feuille de route Séquences", "T", 15},
        {"R", "R-Répartition", "", 0},
        {"R1", "1-Liste de rappel", "R", 18},
        {"R2", "2-Transports non-répartis", "R", 17},
        {"R3", "3-Retraits Réguliers", "R", 19},
        {"U", "U-Dossiers des usagers", "", 0},
        {"U1", "1-Liste des usagers", "U", 20},
        {"U2", "2-Liste des usagers (détaillée)", "U", 21},
        {"U3", "3-Liste des dossiers (détaillée)", "U", 22},
        {"U4", "4-Étiquettes", "U", 48},
        {"U5", "5-Liste des fin d'admission", "U", 23},
        {"U6", "6-Demande d'admission", "U", 40},
        {"U7", "7-Statistiques des usagers", "U", 6},
        {"U8", "8-Fermetures de dossier", "U", 24},
        {"S", "S-Statistiques", "", 0},
        {"S1", "1-Statistiques des Transports", "S", 0},
        {"S2", "2-Statistiques d'exploitation", "S", 41},
        {"S3", "3-Statistiques journalières", "S", 47},
        {"S4", "4-Cumulatifs des transports", "S", 9},
        {"S6", "6-Statistiques complémentaires", "S", 0},
        {"SC1", "1-Par dates", "S6", 43},
        {"SC2", "2-Par routes", "S6", 44},
        {"SC3", "3-Par Etablissements", "S6", 45},
        {"S7", "7-Annulations", "S", 4},
        {"S8", "8-Voyages blancs", "S", 5},
        {"S9", "9-Statistiques des impossibilités", "S", 46},
        {"A", "A-Admissions", "", 0},
        {"A1", "1-Statistiques d'admission", "A", 0},
        {"A2", "2-Sommaire des admissions", "A", 10},
        {"A3", "3-Rapport annuel d'admissibilité (4.1 à 4.5)", "A", 36},
        {"A4", "4-Données détaillées (partie 4.6)", "A", 37},
        {"A5", "5-Résumé des admissions (partie 4.7)", "A", 38},
        {"A6", "6-Dossiers fermés (partie 4.8)", "A", 39},
        {"O", "O-Options", "", 0},
        {"O1", "1-Appareils", "O", 28},
        {"O2", "2-Adresses", "O", 29},
        {"O3", "3-Adresses Publiques", "O", 30},
        {"O4", "4-Déficiences", "O", 27},
        {"O5", "5-Impossibilités", "O", 32},
        {"O6", "6-Jours fériés", "O", 33},
        {"O7", "7-Modes de paiement", "O", 35},
        {"O8", "8-Motifs", "O", 34},
        {"O9", "9-Municipalités", "O", 26},
        {"O01", "01-Opérateurs", "O", 25},
        {"O02", "02-Routes", "O", 31},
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
    // The undispatched list takes its hours as the recall list does: its heading prints them.
    if (key == u"R1" || key == u"R2")
        return {true, true, false, true, false, false};
    if (key == u"U5")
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

namespace {

using F = ReportFamily;
using R = ExtraRight;
constexpr std::pair<int, int> kPortraitLetter{1, 1}, kLandscapeLegal{2, 5};

// One row per type, in type order: {type, definition, family, paper, filter formula, command, as left,
// first-day formula, last-day formula, sort-key caption formulas, right, grouping, traits}.
const std::vector<ReportType>& types()
{
    static const std::vector<ReportType> rows{
        {1, "crpStatsTransports", F::TransportStats, kPortraitLetter, 15, "StatsTransports1", false, 5, 6, {7}},  // S1
        {2, "crpStatsTransports2", F::TransportStats, kPortraitLetter, 18, "StatsTransports2", false, 5, 6, {8, 9}},
        {3, "crpStatsTransports3", F::TransportStats, kPortraitLetter, 19, "StatsTransports3", false, 5, 6,
         {7, 8, 9}},
        {4, "crpAnnulations", F::Common, kPortraitLetter, 0, "QueryAnnulations", false, 5, 6},           // S7
        {5, "crpVoyagesBlancs", F::Common, kPortraitLetter, 0, "QueryVoyagesBlancs", false, 5, 6},       // S8
        {6, "crpStatsUsagers", F::Requeried, kPortraitLetter, 0, "QueryStatUsagers", true},              // U7
        {7, "crpStatAdmission", F::Admission, kPortraitLetter, 9, "QueryStatAdmission", false, 5, 6, {7}},  // A1
        {8, "crpStatAdmission2", F::Admission, kPortraitLetter, 10, "QueryStatAdmission2", false, 5, 6, {7, 8}},
        {9, "crpCumulTransports1", F::Cumulative, kPortraitLetter, 8, "QueryRptCumulTransport", false, 5, 6},  // S4
        {10, "crpSommaireAdmission", F::Admission, kPortraitLetter, 7, "QuerySommaireAdmissions", false, 5, 6},  // A2
        {11, "crpHoraire", F::RouteSheet, kLandscapeLegal, 18, "QueryReservationDate", false, 0, 0, {}, R::None, 0,
         RouteColumns},                                                                                   // T1
        {12, "crpHoraireAbrege", F::RouteSheet, kLandscapeLegal, 18, "QueryReservationDate", false},     // T2
        {13, "crpHoraireRaccourci", F::RouteSheet, kPortraitLetter, 18, "QueryReservationDate", false},  // T3
        {14, "crpHoraireEmbDeb", F::BoardingSheet, kLandscapeLegal, 20, "QueryRapportEmbDeb", false, 0, 0, {},
         R::None, 0, RouteColumns},                                                                       // T4
        {15, "crpHoraireEmbDeb", F::BoardingSheet, kLandscapeLegal, 20, "QueryRapportEmbDeb", false, 0, 0, {},
         R::None, 0, Resequenced},                                                                        // T5
        {17, "crpHoraireAbrege", F::Undispatched, kLandscapeLegal, 18, "QueryReservationDate", false},   // R2
        {18, "crpListeRappel", F::RecallList, kLandscapeLegal, 20, "QueryReservationDate", false},       // R1
        {19, "crpRetraitsReg", F::Common, kPortraitLetter, 0, "QueryRetraitsReg", true},                 // R3
        {20, "crpUsagers", F::UserList, kPortraitLetter, 5, "QueryUsagersPlus", true},                   // U1
        {21, "crpUsagersDetailles", F::UserList, kLandscapeLegal, 8, "QueryUsagersPlus", true, 0, 0, {},
         R::Usagers},                                                                                     // U2
        {22, "crpDossiersDetailles", F::UserList, kLandscapeLegal, 7, "QueryUsagersPlus", true, 0, 0, {},
         R::Usagers},                                                                                     // U3
        {23, "crpFinsAdmission", F::Common, kPortraitLetter, 0, "QueryFinsAdmission", false, 4},         // U5
        {24, "crpFermetures", F::Common, kPortraitLetter, 0, "QueryFermetures", false, 5, 6},            // U8
        {25, "crpOperateurs", F::Operators, kPortraitLetter, 0, "QueryOperateurs", true, 0, 0, {},
         R::ModifierOperateur},                                                                           // O01
        {26, "crpMunicipalite", F::Common, kPortraitLetter, 0, "QueryMunicipalité", true},               // O9
        {27, "crpDeficiences", F::Common, kPortraitLetter, 0, "QueryDeficiences", true},                 // O4
        {28, "crpAppareils", F::Common, kPortraitLetter, 0, "QueryAppareils", true},                     // O1
        {29, "crpAdresses", F::Addresses, kPortraitLetter, 0, "QueryAdresses", true},                    // O2
        {30, "crpAdresses", F::PublicAddresses, kPortraitLetter, 0, "QueryAdresses", true},              // O3
        {31, "crpRoutes", F::Common, kPortraitLetter, 0, "QueryRoutes", true},                           // O02
        {32, "crpImpossibilites", F::Common, kPortraitLetter, 0, "QueryCodesImpossibilite", true},       // O5
        {33, "crpJoursFeries", F::Requeried, kPortraitLetter, 0, "JoursFeries", true},                   // O6
        {34, "crpMotifs", F::Common, kPortraitLetter, 0, "QueryMotifs", true},                           // O8
        {35, "crpModesPaiement", F::Common, kPortraitLetter, 0, "QueryModesPaiement", true},             // O7
        {36, "crpRapportAnnuel", F::Common, kPortraitLetter, 0, "QueryRapportAnnuel", false, 4, 5},      // A3
        {37, "crpRapportAnnuelDetail", F::Common, kLandscapeLegal, 0, "QueryRapportAnnuelDetails", false, 4, 5},
        {38, "crpRapportAnnuelResume", F::Common, kPortraitLetter, 0, "QueryRapportAnnuelResume", false, 0, 4},
        {39, "crpRapportAnnuelFermes", F::Common, kPortraitLetter, 0, "QueryRapportAnnuelFermes", false, 4, 5},
        {40, "crpDemandeAdmission", F::Common, kPortraitLetter, 0, "QueryUsagersPlus", true, 0, 0, {},
         R::Usagers},                                                                                     // U6
        {41, "crpStatExploitation", F::Operation, kLandscapeLegal, 0, "QueryStatExploitation", false, 4, 5},  // S2
        {43, "crpStatsComplementaires", F::Complementary, kPortraitLetter, 0, "QueryStatsCompl", false, 5, 6, {},
         R::None, 0},                                                                                     // SC1
        {44, "crpStatsComplementaires", F::Complementary, kPortraitLetter, 0, "QueryStatsCompl", false, 5, 6, {},
         R::None, 1},                                                                                     // SC2
        {45, "crpStatsComplementaires", F::Complementary, kPortraitLetter, 0, "QueryStatsCompl", false, 5, 6, {},
         R::None, 2},                                                                                     // SC3
        {46, "crpStatsImpossibilites", F::Common, kPortraitLetter, 0, "QueryStatsImposs", false, 5, 6},  // S9
        {47, "crpStatsJournaliere", F::DailyAverages, kPortraitLetter, 8, "QueryMoyenneJournaliere", false, 5, 6},
        {48, "crpEtiquettes", F::UserList, kPortraitLetter, 0, "QueryUsagersPlus", true, 0, 0, {}, R::None, 0,
         OwnEstablishmentName},                                                                           // U4
    };
    return rows;
}

} // namespace

const ReportType* reportType(int type)
{
    for (const ReportType& row : types())
        if (row.type == type)
            return &row;
    return nullptr;
}

std::optional<std::pair<int, int>> pageSettingsOf(int type)
{
    if (const ReportType* row = reportType(type))
        return row->page;
    return std::nullopt;
}

int filterFormulaOf(int type)
{
    const ReportType* row = reportType(type);
    return row ? row->filterFormula : 0;
}

QString definitionOfType(int type)
{
    const ReportType* row = reportType(type);
    return row ? QString::fromUtf8(row->definition) : QString();
}

ExtraRight extraRightOf(int type)
{
    const ReportType* row = reportType(type);
    return row ? row->right : ExtraRight::None;
}

} // namespace printing
