#pragma once
// The print window's catalogue, as data: the 50 nodes of its tree (six
// folders, the sub-folder "S6" and 43 reports) with their key, caption, parent
// and type number; the table of the 46 report types (definition, family of
// header and data steps, paper, the formulas the heading fills, the command
// the data step opens, the right it needs); and the per-key tables the window's
// rules read (parameters enabled, sort keys and filter offered).
// No window here: the tables are tested on their own.

#include <QDate>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace services { struct ListState; }

namespace printing {

struct CatalogueNode {
    const char* key;
    const char* caption;
    const char* parent;          // "" at the root
    int type;                    // 0: a folder, or a report whose type depends on its sort keys (S1, A1)
};

// The 50 nodes in tree order.
const QList<CatalogueNode>& catalogueNodes();
const CatalogueNode* findNode(const QString& key);
// The keys of the 43 reports, in the order InitTypeRapport compares them.
const QStringList& reportKeysInComparisonOrder();

// The parameters a node's key enables (the first rule its key passes).
struct Enabling {
    bool frame = false, start = false, end = false, hours = false, route = false, lines = false;
    bool operator==(const Enabling&) const = default;
};
Enabling enablingOf(const QString& key);

// The sort keys and filter a node offers.
enum class KeptKeys { None, Usagers, Admissions, Statistiques };
struct SortAndFilter {
    QString sourceDataFiltre;    // the field-catalogue command, "" for none
    KeptKeys kept = KeptKeys::None;
    QString filterVariable;      // "strFiltreUsagers"..., "" for none
};
SortAndFilter sortAndFilterOf(const QString& key);
// The stored filter string a field catalogue's list view keeps, by SourceDataFiltre ("" none).
QString* storedFilter(services::ListState& state, const QString& sourceDataFiltre);

// The right besides AccesImprimer a report needs: users' files hold health-insurance
// numbers, the operators' list their rights.
enum class ExtraRight { None, Usagers, ModifierOperateur };

// How a type's header and data steps go beyond what its row's columns say.
enum class ReportFamily {
    Common,           // the data step opens the row's command
    TransportStats,   // S1: made for its sort keys from the row's command
    Cumulative,       // S4: grouped by its second key, or by payment mode
    Operation,        // S2: the averages by vehicle class
    DailyAverages,    // S3
    Complementary,    // SC1 to SC3, grouped as the row's `grouping` says
    RouteSheet,       // T1 to T3: the board's day recordset for a route and hours
    BoardingSheet,    // T4, T5: the day's boarding and drop-off list for a route and hours
    Undispatched,     // R2: the board's day recordset, the legs not dispatched
    RecallList,       // R1: the board's day recordset for the hours
    Admission,        // A1, A2: made for their sort keys from the row's command
    UserList,         // U1 to U4: the users list's rows
    Requeried,        // U7, O6: the row's recordset, requeried
    Operators,        // O01: the operators without their passwords
    Addresses,        // O2
    PublicAddresses,  // O3: the addresses, the public ones only
};

// Rarer traits of a type.
enum ReportTrait : unsigned {
    RouteColumns = 1,          // a sheet whose columns are captioned by its route (T1, T4)
    Resequenced = 2,           // a sheet whose second and third sort fields swap (T5)
    OwnEstablishmentName = 4,  // formula 1 keeps the design's text (U4)
};

// A report type: S1 and A1 have one per number of sort keys (1 to 3; 7, 8), every other report its node's.
struct ReportType {
    int type = 0;
    const char* definition = "";
    ReportFamily family = ReportFamily::Common;
    std::pair<int, int> page{1, 1};   // {orientation, paper}: 1 portrait / 2 landscape; 1 letter / 5 legal
    int filterFormula = 0;       // the formula that shows the filter, 0 none
    const char* command = "";    // what the data step opens ("" none)
    bool asLeft = false;         // read as the list window left it (opened when closed, never requeried)
    int fromFormula = 0, toFormula = 0;   // the formulas that show the period's first and last days
    std::array<int, 3> keyFormulas{};     // the formulas that show the sort keys' captions, one per key
    ExtraRight right = ExtraRight::None;
    int grouping = 0;            // SC1 to SC3: by dates, routes, establishments
    unsigned traits = 0;         // ReportTrait
    int keyCount() const { return int(std::ranges::count_if(keyFormulas, [](int f) { return f > 0; })); }
    bool has(ReportTrait t) const { return (traits & t) != 0; }
};
// Every type's row, in type order.
const std::vector<ReportType>& reportTypes();
// The row of a type; nullptr for a number no report has.
const ReportType* reportType(int type);

// Page settings by type: {orientation, paper}; nullopt for a number no report has.
std::optional<std::pair<int, int>> pageSettingsOf(int type);
// The formula field that shows the filter, 0 when the type has none.
int filterFormulaOf(int type);
// The definition of a type; "" for none.
QString definitionOfType(int type);

// The right a type needs besides AccesImprimer.
ExtraRight extraRightOf(int type);

} // namespace printing
