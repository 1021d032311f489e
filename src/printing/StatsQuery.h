#pragma once
// The statements of the statistics reports for one run: the catalogue text of
// a statistics command with its placeholders replaced by the chosen keys'
// columns and joins, the period and the filter. Only fixed fragments go into
// the text; the dates and the filter's values are bound (numbered `?N`
// parameters, `?1` and `?2` the period). No window here.
//
// Each key's lookup table is joined under an alias of its own (Clef1, Clef2,
// Clef3), so two keys on one table (departure and arrival municipality) read
// their own rows; every join text ends with its own ")", so the FROM clause is
// always balanced.

#include "platform/db/Value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace printing {

// The placeholders of the catalogue texts (src/data/commands/report_stats.sql),
// matched exactly, with case.
namespace placeholder {
inline constexpr char16_t kFromAppareils[] =
    u"FROM TransportsEffectués LEFT JOIN Appareils ON TransportsEffectués.Appareil = Appareils.[CodesAppareils]";
inline constexpr char16_t kFromTrips[] = u"FROM TransportsEffectués";
inline constexpr char16_t kMotif[] = u"TransportsEffectués.[Motif]";
inline constexpr char16_t kMotifEscorts[] = u"(TransportsEffectués.[Motif])";
inline constexpr char16_t kEtablissement[] = u"TransportsEffectués.[Etablissement]";
inline constexpr char16_t kAppareil[] = u"TransportsEffectués.[Appareil]";
inline constexpr char16_t kTrueLower[] = u"true";
inline constexpr char16_t kTrueUpper[] = u"TRUE";
inline constexpr char16_t kPaymentJoinEnd[] = u"CodeModePaiement))";
inline constexpr char16_t kComplLabel1[] = u"strftime('%d-%m-%Y', StatsComplementaires.DateStats) AS NomChamp1";
inline constexpr char16_t kComplLabel2[] = u"Routes.NuméroRoute || ', ' || Routes.NomRoute AS NomChamp2";
// QueryReservationDate's one column of each select list that the boarding list follows with its "Sens".
inline constexpr char16_t kDefiscience[] = u"u.\"Defiscience\"";
inline constexpr char16_t kComplOrder[] = u"ORDER BY StatsComplementaires.[DateStats], StatsComplementaires.[Route]";
// The admission statistics (src/data/commands/report_admission.sql): the two key
// columns, and the ends of the users-to-changes join where the keys' joins go.
inline constexpr char16_t kTypeAdmission[] = u"ModificationsAdmissions.[TypeAdmission]";
inline constexpr char16_t kTypeDecision[] = u"ModificationsAdmissions.[TypeDécision]";
inline constexpr char16_t kAdmissionJoinEnd[] = u"[DateReception]))";
inline constexpr char16_t kAdmissionJoinsEnd[] = u"[Matricule])))";
} // namespace placeholder

// A key's row of the field catalogue, as JointureDeClef reads it.
struct KeyRow {
    QString column;        // ChampRapport, or CodeChampFiltre when that is empty
    QString table;         // TableChampRapport, "" for none
    QString joinColumn;    // ChampJointListe, "" for none
    bool joinComplete = false;   // ChampJointComplet: joinColumn is a whole expression
    QString codeColumn;    // InfoCodeList
};

// A key that could not be read (no catalogue row for the combo's value).
class StatsQueryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class JoinContext { Trips = 0, Admissions = 1, TripsPayment = 2 };

// The join of key i (0 to 2) and its column, read through the join's alias.
struct KeyJoin {
    QString join;          // "LEFT JOIN T AS Clef<i+1> ON … = Clef<i+1>.K)", or ")" (context 1: "" when none)
    QString column;        // the key's column with its table read through the alias
};
// `tableAlreadyJoined`: the statement joins that table itself (Appareils in
// StatsTransports1/2, ModesPaiement in S4, Usagers in the admissions).
KeyJoin joinOfKey(int i, const std::optional<KeyRow>& key, JoinContext context, const QString& tableAlreadyJoined);

struct StatsStatement {
    QString sql;
    QList<db::Value> values;
};

// The period "(… >= ?1) AND (… <= ?2)" on `dateColumn`, then " AND (filter)" with
// the filter compiled to bound values (unqualified fields read from `mainTable`).
// `withPeriod` false: only "(filter)", for commands that take the period as parameters.
StatsStatement periodCondition(const QString& dateColumn, const QString& mainTable, const QDate& from, const QDate& to,
                               const QString& filter, bool withPeriod = true);

// The filter compiled to "(…)" with its values bound, the `?` numbered from
// `first`; `column` writes a field the filter names ("" table when unqualified).
// Empty when there is no filter.
StatsStatement filterCondition(const QString& filter, int first,
                               const std::function<QString(const QString& table, const QString& field)>& column);

// S1, types 1 to 3: `keys` holds as many rows as the type has keys, outermost first.
StatsStatement statsTransports(int type, const QString& catalogueText, const QList<std::optional<KeyRow>>& keys,
                               const QDate& from, const QDate& to, const QString& filter);
// S4: grouped by `key2` when given (not a payment-mode field), else by payment mode.
StatsStatement cumulTransport(const QString& catalogueText, const std::optional<KeyRow>& key2, const QDate& from,
                              const QDate& to, const QString& filter);
// Commands whose period is a pair of parameters (:TmpDateDebut, :TmpDateFin): the
// "TRUE" condition becomes the filter when there is one.
StatsStatement withFilterOnly(const QString& catalogueText, const QDate& from, const QDate& to, const QString& filter);

// A1 by one key (QueryStatAdmission) or two (QueryStatAdmission2), and A2
// (QuerySommaireAdmissions, no key), over the period, with the filter. The
// filter and every column that names no table (a key's column or join column)
// read the admission changes' list (`listViewText`, QueryModiAdmission's text),
// so that a filter selects the same changes in the list and in the report.
StatsStatement statAdmission(const QString& catalogueText, const QList<std::optional<KeyRow>>& keys, const QDate& from,
                             const QDate& to, const QString& filter, const QString& listViewText);

// QueryStatsCompl by date (0), by route (1) or by establishment (2), over the period.
StatsStatement statsCompl(int order, const QString& catalogueText, const QDate& from, const QDate& to);

// The boarding and drop-off list of one day, made from QueryReservationDate's
// text: every leg once as "Emb", then every leg again as "Déb".
QString boardingListText(const QString& reservationDateText);

// "# ##0.00" in French: a space between thousands, a decimal comma.
QString formatHundredths(double value);

} // namespace printing
