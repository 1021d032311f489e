/*
 * Answers lookups that lead from a tree key to a report type, and from a type to its definition,
 * page, query and formula numbers. Key T1, for example, gives type 11 through findNode, and
 * reportType turns 11 into the row that the heading and data steps read. Other functions work from
 * the key itself and say which controls, sort keys and filter belong to the report. The tables are
 * built once on first use and then just read. A lookup without a match gives null, zero, an empty
 * string or a default, which callers test for.
 */
#include "printing/ReportCatalogue.h"

#include "services/ListState.h"


namespace printing {

// The list is static, so the node pointers findNode returns stay valid for the life of the
// program. Parents stand before their children, which lets a tree be filled in one pass.
const QList<CatalogueNode>& catalogueNodes()
{
    // Fields are key, label, parent key and type; an empty parent marks a root. Type 0 marks a
    // group, such as S6, or a report whose type depends on its sort keys: S1 becomes 1 to 3 and A1
    // becomes 7 or 8 in InitTypeRapport, so those five types have no node here.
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

// Exact, case-sensitive match on the key. Null for an unknown or empty key, so the result may be
// dereferenced just where the key is known to be listed, as in InitTypeRapport.
const CatalogueNode* findNode(const QString& key)
{
    for (const CatalogueNode& n : catalogueNodes())
        if (key == QLatin1String(n.key))
            return &n;
    return nullptr;
}

// Keys that stand for a printable report; groups such as T, S or S6 are absent, and
// InitTypeRapport uses that to turn them away. A key added here needs a node in catalogueNodes as
// well, because InitTypeRapport dereferences the node it finds.
const QStringList& reportKeysInComparisonOrder()
{
    // The lambda is called on the spot and fills the list once; later calls return the same list.
    static const QStringList keys = [] {
        // The S keys are written out because their numbers are not continuous: there is no S5, and
        // S6 is a group whose reports are SC1 to SC3.
        QStringList k{QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S4"),
                      QStringLiteral("SC1"), QStringLiteral("SC2"), QStringLiteral("SC3"), QStringLiteral("S7"),
                      QStringLiteral("S8"), QStringLiteral("S9")};
        // The upper bound of each loop follows the highest number of its group in the catalogue: a
        // new T6 would need the 5 raised to 6 as well as a node, or its selection would be
        // ignored.
        for (int i = 1; i <= 5; ++i) k << QStringLiteral("T%1").arg(i);
        for (int i = 1; i <= 3; ++i) k << QStringLiteral("R%1").arg(i);
        for (int i = 1; i <= 8; ++i) k << QStringLiteral("U%1").arg(i);
        for (int i = 1; i <= 9; ++i) k << QStringLiteral("O%1").arg(i);
        // These are keys of their own, not other spellings of O1 and O2: O1 is type 28, while O01
        // is type 25.
        k << QStringLiteral("O01") << QStringLiteral("O02");
        for (int i = 1; i <= 6; ++i) k << QStringLiteral("A%1").arg(i);
        return k;
    }();
    return keys;
}

// Rules are tried from top to bottom and the first match wins, so a key that departs from its
// group must be tested before the group's first letter. The six flags are positional: inserting a
// member into Enabling shifts the meaning of these rows.
Enabling enablingOf(const QString& key)
{
    // An empty key gives a null character, which matches no letter below, and front() is not
    // called on an empty string.
    const QChar first = key.isEmpty() ? QChar() : key.front();
    // Must precede the test on the letter A: A5 differs from the other A keys in its second flag,
    // which is off.
    if (key == u"A5")
        return {true, false, true, false, false, false};
    // Testing the first letter takes in SC1 to SC3 and the group nodes too. U8 is named because it
    // needs the same flags while the other U keys do not.
    if (first == u'S' || first == u'A' || key == u"U8")
        return {true, true, true, false, false, false};
    // The one rule that sets the last flag; R3 below gets the same set without it.
    if (first == u'T')
        return {true, true, false, true, true, true};
    if (key == u"R3")
        return {true, true, false, true, true, false};
    // The undispatched list takes its hours as the recall list does: its heading prints them.
    if (key == u"R1" || key == u"R2")
        return {true, true, false, true, false, false};
    // U5 keeps just the first two flags.
    if (key == u"U5")
        return {true, true, false, false, false, false};
    // Keys with no rule, such as U1 or O3, and the empty key get the default settings.
    return {};
}

// Gives the filter catalogue, the array of kept sort keys and the name of the stored filter for a
// key. The third value must name the same ListState member that storedFilter returns for the
// first: QueryChampFiltreUsager goes with strFiltreUsagers in both functions.
SortAndFilter sortAndFilterOf(const QString& key)
{
    static const QString usagers = QStringLiteral("QueryChampFiltreUsager"),
                         admission = QStringLiteral("QueryChampFiltreAdmission"),
                         stats = QStringLiteral("QueryChampFiltreStatistiques"),
                         jour = QStringLiteral("QueryChampFiltreReservationDate");
    // The same four keys as isUserList in the sort code. InitClefsTri dereferences the kept array
    // for them, so the two lists have to change together.
    if (key == u"U1" || key == u"U2" || key == u"U3" || key == u"U4")
        return {usagers, KeptKeys::Usagers, QStringLiteral("strFiltreUsagers")};
    if (key == u"A1")
        return {admission, KeptKeys::Admissions, QStringLiteral("strFiltreModiAdmission")};
    // A2 shares A1's filter but keeps no sort keys, so InitClefsTri closes its sort frame.
    if (key == u"A2")
        return {admission, KeptKeys::None, QStringLiteral("strFiltreModiAdmission")};
    // S1 and S4 share one kept array; saveKeysOf fills it differently for each of them.
    if (key == u"S1" || key == u"S4")
        return {stats, KeptKeys::Statistiques, QStringLiteral("strFiltreTranspEff")};
    if (key == u"S3")
        return {stats, KeptKeys::None, QStringLiteral("strFiltreTranspEff")};
    // The length is tested first: the group key T has one character, and key[1] would be out of
    // range for it. T1 to T5, R1 and R2 read the same day data, so they share one filter; R3 does
    // not match and gets none.
    if ((key.size() == 2 && key.front() == u'T' && key[1] >= u'1' && key[1] <= u'5') || key == u"R1" || key == u"R2")
        return {jour, KeptKeys::None, QStringLiteral("strFiltreReservationDate")};
    // An empty catalogue name makes storedFilter return null, and InitFiltre then disables the
    // filter box.
    return {};
}

// Returns a pointer into the state passed in, so a write through it changes the stored filter
// itself, and it must not outlive that state. Reports with the same catalogue, such as S1 and S3,
// therefore share one filter.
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
    // The normal answer for a report without a filter catalogue, not an error.
    return nullptr;
}

namespace {

using F = ReportFamily;
using R = ExtraRight;
// Named once so that the rows below read by page shape; pageSettingsOf hands the chosen pair out
// unchanged.
constexpr std::pair<int, int> kPortraitLetter{1, 1}, kLandscapeLegal{2, 5};

// One row per type, in type order; a field a row leaves out has its default. The comment
// names the report of the type.
} // namespace

// Holds what differs between reports, so the run sequence can treat them alike. Numbers 16 and 42
// have no row, so a position in the vector is not a type: type 17 sits at index 15. Look rows up
// by their type field, which must stay unique because the first match wins.
const std::vector<ReportType>& reportTypes()
{
    // Designated fields must keep the order in which ReportType declares them. Formula numbers
    // belong to one definition and do not carry over: the two keys of type 2 go to formulas 8 and
    // 9, the three of type 3 to 7, 8 and 9. A definition may serve several types, as
    // crpStatsComplementaires does for 43 to 45, where grouping tells 44 and 45 apart. asLeft
    // makes the common data step take the recordset as it stands instead of running the command
    // with the window's values.
    static const std::vector<ReportType> rows{
        {.type = 1, .definition = "crpStatsTransports", .family = F::TransportStats, .page = kPortraitLetter,  // S1
         .filterFormula = 15, .command = "StatsTransports1", .fromFormula = 5, .toFormula = 6, .keyFormulas = {7}},
        {.type = 2, .definition = "crpStatsTransports2", .family = F::TransportStats, .page = kPortraitLetter,  // S1
         .filterFormula = 18, .command = "StatsTransports2", .fromFormula = 5, .toFormula = 6, .keyFormulas = {8, 9}},
        {.type = 3, .definition = "crpStatsTransports3", .family = F::TransportStats, .page = kPortraitLetter,  // S1
         .filterFormula = 19, .command = "StatsTransports3", .fromFormula = 5, .toFormula = 6, .keyFormulas = {7, 8, 9}},
        {.type = 4, .definition = "crpAnnulations", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryAnnulations", .fromFormula = 5, .toFormula = 6},  // S7
        {.type = 5, .definition = "crpVoyagesBlancs", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryVoyagesBlancs", .fromFormula = 5, .toFormula = 6},  // S8
        {.type = 6, .definition = "crpStatsUsagers", .family = F::Requeried, .page = kPortraitLetter,
         .command = "QueryStatUsagers", .asLeft = true},  // U7
        {.type = 7, .definition = "crpStatAdmission", .family = F::Admission, .page = kPortraitLetter,  // A1
         .filterFormula = 9, .command = "QueryStatAdmission", .fromFormula = 5, .toFormula = 6, .keyFormulas = {7}},
        {.type = 8, .definition = "crpStatAdmission2", .family = F::Admission, .page = kPortraitLetter,  // A1
         .filterFormula = 10, .command = "QueryStatAdmission2", .fromFormula = 5, .toFormula = 6, .keyFormulas = {7, 8}},
        {.type = 9, .definition = "crpCumulTransports1", .family = F::Cumulative, .page = kPortraitLetter,
         .filterFormula = 8, .command = "QueryRptCumulTransport", .fromFormula = 5, .toFormula = 6},  // S4
        {.type = 10, .definition = "crpSommaireAdmission", .family = F::Admission, .page = kPortraitLetter,
         .filterFormula = 7, .command = "QuerySommaireAdmissions", .fromFormula = 5, .toFormula = 6},  // A2
        {.type = 11, .definition = "crpHoraire", .family = F::RouteSheet, .page = kLandscapeLegal,
         .filterFormula = 18, .command = "QueryReservationDate", .traits = RouteColumns},  // T1
        {.type = 12, .definition = "crpHoraireAbrege", .family = F::RouteSheet, .page = kLandscapeLegal,
         .filterFormula = 18, .command = "QueryReservationDate"},  // T2
        {.type = 13, .definition = "crpHoraireRaccourci", .family = F::RouteSheet, .page = kPortraitLetter,
         .filterFormula = 18, .command = "QueryReservationDate"},  // T3
        {.type = 14, .definition = "crpHoraireEmbDeb", .family = F::BoardingSheet, .page = kLandscapeLegal,
         .filterFormula = 20, .command = "QueryRapportEmbDeb", .traits = RouteColumns},  // T4
        {.type = 15, .definition = "crpHoraireEmbDeb", .family = F::BoardingSheet, .page = kLandscapeLegal,
         .filterFormula = 20, .command = "QueryRapportEmbDeb", .traits = Resequenced},  // T5
        {.type = 17, .definition = "crpHoraireAbrege", .family = F::Undispatched, .page = kLandscapeLegal,
         .filterFormula = 18, .command = "QueryReservationDate"},  // R2
        {.type = 18, .definition = "crpListeRappel", .family = F::RecallList, .page = kLandscapeLegal,
         .filterFormula = 20, .command = "QueryReservationDate"},  // R1
        {.type = 19, .definition = "crpRetraitsReg", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryRetraitsReg", .asLeft = true},  // R3
        {.type = 20, .definition = "crpUsagers", .family = F::UserList, .page = kPortraitLetter,
         .filterFormula = 5, .command = "QueryUsagersPlus", .asLeft = true},  // U1
        {.type = 21, .definition = "crpUsagersDetailles", .family = F::UserList, .page = kLandscapeLegal,
         .filterFormula = 8, .command = "QueryUsagersPlus", .asLeft = true, .right = R::Usagers},  // U2
        {.type = 22, .definition = "crpDossiersDetailles", .family = F::UserList, .page = kLandscapeLegal,
         .filterFormula = 7, .command = "QueryUsagersPlus", .asLeft = true, .right = R::Usagers},  // U3
        {.type = 23, .definition = "crpFinsAdmission", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryFinsAdmission", .fromFormula = 4},  // U5
        {.type = 24, .definition = "crpFermetures", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryFermetures", .fromFormula = 5, .toFormula = 6},  // U8
        {.type = 25, .definition = "crpOperateurs", .family = F::Operators, .page = kPortraitLetter,
         .command = "QueryOperateurs", .asLeft = true, .right = R::ModifierOperateur},  // O01
        {.type = 26, .definition = "crpMunicipalite", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryMunicipalité", .asLeft = true},  // O9
        {.type = 27, .definition = "crpDeficiences", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryDeficiences", .asLeft = true},  // O4
        {.type = 28, .definition = "crpAppareils", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryAppareils", .asLeft = true},  // O1
        {.type = 29, .definition = "crpAdresses", .family = F::Addresses, .page = kPortraitLetter,
         .command = "QueryAdresses", .asLeft = true},  // O2
        {.type = 30, .definition = "crpAdresses", .family = F::PublicAddresses, .page = kPortraitLetter,
         .command = "QueryAdresses", .asLeft = true},  // O3
        {.type = 31, .definition = "crpRoutes", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryRoutes", .asLeft = true},  // O02
        {.type = 32, .definition = "crpImpossibilites", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryCodesImpossibilite", .asLeft = true},  // O5
        {.type = 33, .definition = "crpJoursFeries", .family = F::Requeried, .page = kPortraitLetter,
         .command = "JoursFeries", .asLeft = true},  // O6
        {.type = 34, .definition = "crpMotifs", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryMotifs", .asLeft = true},  // O8
        {.type = 35, .definition = "crpModesPaiement", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryModesPaiement", .asLeft = true},  // O7
        {.type = 36, .definition = "crpRapportAnnuel", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryRapportAnnuel", .fromFormula = 4, .toFormula = 5},  // A3
        {.type = 37, .definition = "crpRapportAnnuelDetail", .family = F::Common, .page = kLandscapeLegal,
         .command = "QueryRapportAnnuelDetails", .fromFormula = 4, .toFormula = 5},  // A4
        {.type = 38, .definition = "crpRapportAnnuelResume", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryRapportAnnuelResume", .toFormula = 4},  // A5
        {.type = 39, .definition = "crpRapportAnnuelFermes", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryRapportAnnuelFermes", .fromFormula = 4, .toFormula = 5},  // A6
        {.type = 40, .definition = "crpDemandeAdmission", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryUsagersPlus", .asLeft = true, .right = R::Usagers},  // U6
        {.type = 41, .definition = "crpStatExploitation", .family = F::Operation, .page = kLandscapeLegal,
         .command = "QueryStatExploitation", .fromFormula = 4, .toFormula = 5},  // S2
        {.type = 43, .definition = "crpStatsComplementaires", .family = F::Complementary, .page = kPortraitLetter,
         .command = "QueryStatsCompl", .fromFormula = 5, .toFormula = 6},  // SC1
        {.type = 44, .definition = "crpStatsComplementaires", .family = F::Complementary, .page = kPortraitLetter,
         .command = "QueryStatsCompl", .fromFormula = 5, .toFormula = 6, .grouping = 1},  // SC2
        {.type = 45, .definition = "crpStatsComplementaires", .family = F::Complementary, .page = kPortraitLetter,
         .command = "QueryStatsCompl", .fromFormula = 5, .toFormula = 6, .grouping = 2},  // SC3
        {.type = 46, .definition = "crpStatsImpossibilites", .family = F::Common, .page = kPortraitLetter,
         .command = "QueryStatsImposs", .fromFormula = 5, .toFormula = 6},  // S9
        {.type = 47, .definition = "crpStatsJournaliere", .family = F::DailyAverages, .page = kPortraitLetter,
         .filterFormula = 8, .command = "QueryMoyenneJournaliere", .fromFormula = 5, .toFormula = 6},  // S3
        {.type = 48, .definition = "crpEtiquettes", .family = F::UserList, .page = kPortraitLetter,
         .command = "QueryUsagersPlus", .asLeft = true, .traits = OwnEstablishmentName},  // U4
    };
    // Returned by reference to the static table, so the row pointers that reportType gives stay
    // valid.
    return rows;
}

// The common lookup behind the four functions below. Null for 0, which stands for no report, and
// for a number without a row such as 16; callers must test before reading a field.
const ReportType* reportType(int type)
{
    for (const ReportType& row : reportTypes())
        if (row.type == type)
            return &row;
    return nullptr;
}

// An empty optional tells an unknown type apart from a real page setting. Type 11 gives the
// landscape legal pair {2, 5}; type 42 gives nothing.
std::optional<std::pair<int, int>> pageSettingsOf(int type)
{
    if (const ReportType* row = reportType(type))
        return row->page;
    return std::nullopt;
}

// The formula that prints the filter in the heading: 9 for type 7, 10 for type 8. The 0 for an
// unknown type makes ChangeEnteteRapport skip that step, as it writes to numbers above 0.
int filterFormulaOf(int type)
{
    const ReportType* row = reportType(type);
    return row ? row->filterFormula : 0;
}

// The name InitTypeRapport creates the report from. Types 29 and 30 both give crpAdresses, so a
// definition cannot be turned back into a type. An unknown type gives an empty string.
QString definitionOfType(int type)
{
    const ReportType* row = reportType(type);
    return row ? QString::fromUtf8(row->definition) : QString();
}

// The right asked for on top of the window's own: types 21, 22 and 40 name Usagers and type 25
// names ModifierOperateur. An unknown type gives None, which asks for nothing more; runSequence
// has turned type 0 away before it gets here.
ExtraRight extraRightOf(int type)
{
    const ReportType* row = reportType(type);
    return row ? row->right : ExtraRight::None;
}

} // namespace printing
