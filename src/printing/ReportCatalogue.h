#pragma once
// The print window's catalogue, as data: the 50 nodes of its tree (six
// folders, the sub-folder "S6" and 43 reports) with their key, caption, parent,
// type number and report definition; and the per-key and per-type tables the
// window's rules read (parameters enabled, sort keys and filter offered, paper,
// the formula that shows the filter, the command each data step opens).
// No window here: the tables are tested on their own.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace services { struct ListState; }

namespace printing {

struct CatalogueNode {
    const char* key;
    const char* caption;
    const char* parent;          // "" at the root
    int type;                    // 0: a folder, or a report whose type depends on its sort keys (S1, A1)
    const char* definition;      // "" for folders, S1 and A1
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

// Page settings by type: {orientation, paper} (1 portrait / 2 landscape; 1 letter / 5 legal);
// nullopt for 16, 42 and numbers outside 1 to 48.
std::optional<std::pair<int, int>> pageSettingsOf(int type);
// The formula field that shows the filter, 0 when the type has none.
int filterFormulaOf(int type);
// The definition of a type (S1 and A1 by their types 1, 2, 3, 7, 8); "" for none.
QString definitionOfType(int type);
// The key of a type, "" for none.
QString keyOfType(int type);

// What the data step opens for a type: the catalogue command, and whether it
// is read as the list window left it (opened when closed, never requeried).
struct DataSource {
    QString command;
    bool asLeft = false;
};
DataSource dataSourceOf(int type);

// The right besides AccesImprimer a report needs: users' files hold health-insurance
// numbers, the operators' list their rights.
enum class ExtraRight { None, Usagers, ModifierOperateur };
ExtraRight extraRightOf(int type);

} // namespace printing
