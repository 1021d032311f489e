// FenImprimer: the header and data steps by the report type's row: the period
// and sort keys every type shows where its row says, then its family's own
// (the transport and operation statistics, the sheets and the boarding and
// drop-off list here; the admissions and the lists in their files). The statistics statements
// are made for one run from their catalogue texts (StatsQuery) and opened on
// a recordset of the run's own, so the catalogue commands never change.
#include "printing/FenImprimer.h"

#include "printing/ReportCatalogue.h"
#include "printing/StatsQuery.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TimePicker.h"
#include "platform/ui/Prompt.h"
#include "platform/db/Criterion.h"
#include "platform/db/Recordset.h"
#include "platform/report/Formula.h"
#include "services/ErrorTrap.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>

namespace printing {

namespace {

QString dateConstant(const QDate& d) { return report::formulaConstant(d.toString(QStringLiteral("dd-MM-yyyy"))); }
QString hoursText(const QTime& t) { return t.toString(QStringLiteral("H:mm")); }

// Legs not dispatched: neither a route nor an impossibility code. A regular
// leg without its dispatch row of the day takes its reservation's route, and
// its impossibility code is then the empty text, which is no code: such a leg
// whose reservation has no route either is on no route sheet, so it is listed.
const QString kNonReparties =
    QStringLiteral("(Route = Null) And ((CodeImpossibilite = Null) Or (CodeImpossibilite = ''))");

// The warning of a day with undispatched legs; the recordset's filter is left cleared.
void warnOfUndispatched(db::Recordset& rs)
{
    rs.setFilter(kNonReparties);
    const bool some = rs.recordCount() > 0;
    rs.clearFilter();
    if (some)
        ui::Prompt::message(QStringLiteral("Avertissement"),
                            QString::fromUtf8("Quelques réservations n'ont pas été réparties pour cette jounée."));
}

// The formulas of the route sheets, the recall list and the undispatched legs' sheet.
enum SheetFormula : int {
    FirstColumn = 4,   // 4 to 10: the route's seven column captions
    Day = 12,
    Weekday = 13,
    RouteName = 14,
    FirstHour = 15,
    LastHour = 16,
    Vehicle = 17,
    RecallGap = 19,
};

// The formulas of the operation statistics: the averages by vehicle class M, T, A.
enum OperationFormula : int {
    TotalHours = 6,
    ClassHours = 7,        // 7 to 9
    ClassPerHour = 10,     // 10 to 12
    ClassKmPerTrip = 13,   // 13 to 15
};

constexpr int kPaymentModeCaption = 2;   // the cumulative statistics' grouping caption
constexpr int kComplementaryCaptions = 7;   // 7 and 8: the complementary statistics' grouping, then 'Date'

bool isRouteSheet(ReportFamily f) { return f == ReportFamily::RouteSheet || f == ReportFamily::BoardingSheet; }

} // namespace

bool FenImprimer::GroupeS4()
{
    const QString bound = cmbChampTri[1]->boundText();
    return chkClefTri[0]->isChecked() && !bound.isEmpty() && bound != u"476" && bound != u"479";
}

db::Recordset* FenImprimer::openRunData(const StatsStatement& statement)
{
    runData_ = std::make_unique<db::Recordset>(data::VelmoranData::instance().VelmoranJet4(), statement.sql,
                                               statement.values);
    runData_->open();
    return runData_.get();
}

void FenImprimer::ChangeEnteteFamille(const ReportType& row, services::ErrorTrap& trap)
{
    const QDate from = dteDateDebut->date(), to = dteDateFin->date();
    auto set = [&](int n, const QString& text) { trap.step([&] { Report->setFormulaText(n, text); }); };
    // The period and the sort keys' captions, where the type shows them.
    if (row.fromFormula > 0)
        set(row.fromFormula, dateConstant(from));
    if (row.toFormula > 0)
        set(row.toFormula, dateConstant(to));
    for (int i = 0; i < row.keyCount(); ++i)
        set(row.keyFormulas[size_t(i)], report::formulaConstant(cmbChampTri[size_t(i)]->text()));
    switch (row.family) {
    case ReportFamily::Cumulative: {
        const bool grouped = GroupeS4();
        set(kPaymentModeCaption, grouped ? report::formulaConstant(cmbChampTri[1]->text())
                                         : QStringLiteral("'Mode de Paiement'"));
        trap.step([&] {
            Report->setObjectSuppress(QStringLiteral("EntetePage"), QStringLiteral("lblModePaiement"), !grouped);
            Report->setObjectSuppress(QStringLiteral("Details"), QStringLiteral("txtModePaiement"), !grouped);
        });
        break;
    }
    case ReportFamily::Complementary:
        if (row.grouping > 0) {
            set(kComplementaryCaptions,
                row.grouping == 1 ? QStringLiteral("'Route'") : QString::fromUtf8("'Établissement'"));
            set(kComplementaryCaptions + 1, QStringLiteral("'Date'"));
        }
        break;
    case ReportFamily::Operation:
        ChangeEnteteExploitation(trap);
        break;
    case ReportFamily::Addresses:
    case ReportFamily::PublicAddresses: {
        const bool publiques = row.family == ReportFamily::PublicAddresses;
        trap.step([&] {
            Report->setObjectSuppress(QStringLiteral("EnteteRapport"), QStringLiteral("lblTitreAdressesPubliques"),
                                      !publiques);
            Report->setObjectSuppress(QStringLiteral("EnteteRapport"), QStringLiteral("lblTitreAdresses"), publiques);
        });
        break;
    }
    case ReportFamily::RouteSheet:
    case ReportFamily::BoardingSheet:
    case ReportFamily::Undispatched:
    case ReportFamily::RecallList:
        ChangeEnteteFeuille(row, trap);
        break;
    default:
        break;
    }
}

// The day, the route and its vehicle, the hours and the lines of a sheet.
void FenImprimer::ChangeEnteteFeuille(const ReportType& row, services::ErrorTrap& trap)
{
    const QDate from = dteDateDebut->date();
    auto set = [&](int n, const QString& text) { trap.step([&] { Report->setFormulaText(n, text); }); };
    const QLocale fr(QLocale::French);
    set(Day, report::formulaConstant(fr.toString(from, QStringLiteral("d MMM, yyyy"))));
    set(Weekday, report::formulaConstant(fr.toString(from, QStringLiteral("dddd"))));
    if (row.family == ReportFamily::Undispatched) {
        trap.step([&] {
            Report->setObjectSuppress(QStringLiteral("EnteteRapport"), QStringLiteral("lblTitre"), true);
            Report->setObjectSuppress(QStringLiteral("EnteteRapport"), QStringLiteral("lblTitreTransports"), false);
        });
        set(RouteName, QString::fromUtf8("'Non-réparti'"));
        set(Vehicle, QString::fromUtf8("'Non-réparti'"));
    }
    set(FirstHour, report::formulaConstant(hoursText(dteHeureDebut->time())));
    set(LastHour, report::formulaConstant(hoursText(dteHeureFin->time())));
    if (row.family == ReportFamily::RecallList) {
        trap.step([&] {
            db::Recordset& options = data::VelmoranData::instance().rsQueryOptions();
            const db::Value gap = options.recordCount() > 0
                                      ? options.valueAt(0, options.fieldIndex(QStringLiteral("EcartRappel")))
                                      : db::Value();
            Report->setFormulaText(RecallGap, QString::number(gap.isNull() ? 0 : gap.toTime().minute()));
        });
    }
    if (isRouteSheet(row.family)) {
        trap.step([&] {
            db::Recordset& routes = data::VelmoranData::instance().openQuery(QStringLiteral("QueryRoutes"));
            const int no = routes.fieldIndex(QString::fromUtf8("NuméroRoute"));
            for (int r = 0; r < routes.recordCount(); ++r) {
                if (routes.valueAt(r, no).toText() != cmbRoute->boundText())
                    continue;
                auto text = [&](const char* f) {
                    return routes.valueAt(r, routes.fieldIndex(QString::fromUtf8(f))).toText();
                };
                Report->setFormulaText(RouteName, report::formulaConstant(text("NuméroRoute") + QStringLiteral(", ")
                                                                          + text("NomRoute")));
                Report->setFormulaText(Vehicle, report::formulaConstant(text("NomVehicule")));
                if (row.has(RouteColumns))
                    for (int c = 1; c <= 7; ++c)
                        Report->setFormulaText(FirstColumn - 1 + c,
                                               report::formulaConstant(text(("Colonne" + QByteArray::number(c)).constData())));
                break;
            }
        });
    }
    if (row.has(Resequenced))
        trap.step([&] {
            const QString second = Report->sortField(2), third = Report->sortField(3);
            Report->setSortField(2, third, false);
            Report->setSortField(3, second, true);
        });
    if (row.family != ReportFamily::RecallList) {
        const int lines = txtLignes->text().toInt();
        for (int i = 1; i <= std::min(lines, 4); ++i)
            trap.step([&] { Report->setSectionSuppress(QStringLiteral("Ligne") + QString::number(i), false); });
    }
}

// The operation statistics' averages by vehicle class, and the total of the service hours.
void FenImprimer::ChangeEnteteExploitation(services::ErrorTrap& trap)
{
    const QDate from = dteDateDebut->date(), to = dteDateFin->date();
    int hours = 0, minutes = 0;
    trap.step([&] {
        data::VelmoranData& d = data::VelmoranData::instance();
        d.run(QStringLiteral("QueryStatExploitation_Moyennes"), {db::Value(from), db::Value(to)});
        db::Recordset& rs = d.Recordsets(QStringLiteral("QueryStatExploitation_Moyennes"));
        const int fType = rs.fieldIndex(QStringLiteral("TypeMoyenTransport"));
        const int fHours = rs.fieldIndex(QStringLiteral("TotalHeureService"));
        const int fText = rs.fieldIndex(QStringLiteral("txtTotalHeureService"));
        const int fRate = rs.fieldIndex(QStringLiteral("TransportParHeure"));
        const int fKm = rs.fieldIndex(QStringLiteral("KMparTransport"));
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QString kind = rs.valueAt(r, fType).toText();
            const int offset = kind == u"M" ? 0 : kind == u"T" ? 1 : kind == u"A" ? 2 : -1;
            const db::Value text = rs.valueAt(r, fText), rate = rs.valueAt(r, fRate), km = rs.valueAt(r, fKm);
            if (offset >= 0) {
                if (!text.isNull())
                    Report->setFormulaText(ClassHours + offset, report::formulaConstant(text.toText()));
                if (!rate.isNull())
                    Report->setFormulaText(ClassPerHour + offset,
                                           report::formulaConstant(formatHundredths(rate.toDouble())));
                if (!km.isNull())
                    Report->setFormulaText(ClassKmPerTrip + offset,
                                           report::formulaConstant(formatHundredths(km.toDouble())));
            }
            if (!rs.valueAt(r, fHours).isNull()) {
                hours += int(rs.valueAt(r, fHours).toDouble());
                minutes += text.toText().right(2).toInt();
            }
        }
        rs.close();
    });
    hours += minutes / 60;
    minutes %= 60;
    trap.step([&] {
        Report->setFormulaText(TotalHours, report::formulaConstant(QString::number(hours) + u':'
                                                                   + QString::number(minutes).rightJustified(2, u'0')));
    });
}

bool FenImprimer::MAJRequeteFamille(const ReportType& row, services::ErrorTrap& trap, db::Recordset*& rs)
{
    const QDate from = dteDateDebut->date(), to = dteDateFin->date();
    data::VelmoranData& d = data::VelmoranData::instance();
    auto text = [&](const char* name) { return d.Commands(QString::fromUtf8(name)).storedText(); };
    std::optional<StatsStatement> statement;
    // The day's legs a sheet prints: those of the hours, R2 the undispatched ones, the route
    // sheets those of their route; then the filter.
    auto sheetFilter = [&] {
        const QString from = hoursText(dteHeureDebut->time()), to = hoursText(dteHeureFin->time());
        QString filter = QStringLiteral("(HeureRepartition >= %1) And (HeureRepartition <= %2)").arg(from, to);
        // A leg not dispatched mostly has no dispatch time yet: its hour is then the
        // departure asked for, and one with neither time is listed whatever the hours,
        // since this list is where an undispatched leg must be seen.
        if (row.family == ReportFamily::Undispatched)
            filter = kNonReparties
                     + QStringLiteral(" And ((%1) Or ((HeureRepartition = Null) And (((HeureDepart >= %2) And "
                                      "(HeureDepart <= %3)) Or (HeureDepart = Null))))")
                           .arg(filter, from, to);
        if (isRouteSheet(row.family))
            filter += QStringLiteral(" And (Route = %1)").arg(db::quoteCriterionText(cmbRoute->boundText()));
        if (!FiltreCourant().isEmpty())
            filter += QStringLiteral(" And (") + FiltreCourant() + u')';
        return filter;
    };
    switch (row.family) {
    case ReportFamily::TransportStats:
        trap.step([&] {
            QList<std::optional<KeyRow>> keys;
            for (int i = 0; i < row.keyCount(); ++i)
                keys << LigneDeClef(i);
            statement = statsTransports(row.keyCount(), text(row.command), keys, from, to, FiltreCourant());
        });
        break;
    case ReportFamily::Cumulative:
        trap.step([&] {
            const std::optional<KeyRow> key2 = GroupeS4() ? LigneDeClef(1) : std::nullopt;
            if (GroupeS4() && !key2)
                throw StatsQueryError("Erreur lors de la lecture des clefs de tri.");
            statement = cumulTransport(text(row.command), key2, from, to, FiltreCourant());
        });
        break;
    case ReportFamily::Operation:
    case ReportFamily::DailyAverages:
        trap.step([&] {
            // S2 offers no filter.
            statement = withFilterOnly(text(row.command), from, to,
                                       row.family == ReportFamily::Operation ? QString() : FiltreCourant());
        });
        break;
    case ReportFamily::Complementary:
        trap.step([&] { statement = statsCompl(row.grouping, text(row.command), from, to); });
        break;
    case ReportFamily::BoardingSheet:
        trap.step([&] {
            statement = StatsStatement{boardingListText(text("QueryReservationDate")), {db::Value(from)}};
        });
        break;
    case ReportFamily::RouteSheet:
    case ReportFamily::Undispatched:
    case ReportFamily::RecallList: {
        // The board's day recordset, requeried for the date and filtered: the board shows it so until it requeries.
        const QString filter = sheetFilter();
        trap.step([&] {
            d.run(QStringLiteral("QueryReservationDate"), {db::Value(from)});
            rs = &d.Recordsets(QStringLiteral("QueryReservationDate"));
            QueryDateModifie = true;
        });
        trap.step([&] {
            if (rs && row.family != ReportFamily::Undispatched)
                warnOfUndispatched(*rs);
        });
        trap.step([&] {
            if (rs)
                rs->setFilter(filter);
        });
        return true;
    }
    case ReportFamily::Admission:
        return MAJRequeteAdmission(row, trap, rs);
    case ReportFamily::UserList:
    case ReportFamily::Requeried:
    case ReportFamily::Operators:
    case ReportFamily::PublicAddresses:
        return MAJRequeteListes(row, trap, rs);
    case ReportFamily::Common:
    case ReportFamily::Addresses:
        return false;
    }
    trap.step([&] {
        if (statement)
            rs = openRunData(*statement);
    });
    if (row.family == ReportFamily::BoardingSheet && runData_) {
        const QString filter = sheetFilter();
        trap.step([&] {
            warnOfUndispatched(*runData_);
            runData_->setFilter(filter);
        });
    }
    return true;
}

} // namespace printing
