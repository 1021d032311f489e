// FenImprimer: the header and data steps of the transport and operation
// statistics and of the boarding and drop-off list. The statistics statements
// are made for one run from their catalogue texts (StatsQuery) and opened on
// a recordset of the run's own, so the catalogue commands never change.
#include "printing/FenImprimer.h"

#include "printing/PrintState.h"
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
// its impossibility code is the empty text: it is not one of them.
const QString kNonReparties = QStringLiteral("(Route = Null) And (CodeImpossibilite = Null)");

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

bool isRouteSheet(int type) { return type == 11 || type == 12 || type == 13 || type == 14 || type == 15; }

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

bool FenImprimer::ChangeEnteteFamille(int type, services::ErrorTrap& trap)
{
    const QDate from = dteDateDebut->date(), to = dteDateFin->date();
    auto set = [&](int n, const QString& text) { trap.step([&] { Report->setFormulaText(n, text); }); };
    auto keyName = [&](int i) { return report::formulaConstant(cmbChampTri[size_t(i)]->text()); };
    switch (type) {
    case 1: case 2: case 3: case 9:
        set(5, dateConstant(from));
        set(6, dateConstant(to));
        if (type == 1) {
            set(7, keyName(0));
        } else if (type == 2) {
            set(8, keyName(0));
            set(9, keyName(1));
        } else if (type == 3) {
            set(7, keyName(0));
            set(8, keyName(1));
            set(9, keyName(2));
        } else {
            const bool grouped = GroupeS4();
            set(2, grouped ? keyName(1) : QStringLiteral("'Mode de Paiement'"));
            trap.step([&] {
                Report->setObjectSuppress(QStringLiteral("EntetePage"), QStringLiteral("lblModePaiement"), !grouped);
                Report->setObjectSuppress(QStringLiteral("Details"), QStringLiteral("txtModePaiement"), !grouped);
            });
        }
        return true;
    case 4: case 5: case 46: case 47: case 43: case 44: case 45:
        set(5, dateConstant(from));
        set(6, dateConstant(to));
        if (type == 44) {
            set(7, QStringLiteral("'Route'"));
            set(8, QStringLiteral("'Date'"));
        } else if (type == 45) {
            set(7, QString::fromUtf8("'Établissement'"));
            set(8, QStringLiteral("'Date'"));
        }
        return true;
    case 11: case 12: case 13: case 14: case 15: case 17: case 18: {
        const QLocale fr(QLocale::French);
        set(12, report::formulaConstant(fr.toString(from, QStringLiteral("d MMM, yyyy"))));
        set(13, report::formulaConstant(fr.toString(from, QStringLiteral("dddd"))));
        if (type == 17) {
            trap.step([&] {
                Report->setObjectSuppress(QStringLiteral("EnteteRapport"), QStringLiteral("lblTitre"), true);
                Report->setObjectSuppress(QStringLiteral("EnteteRapport"), QStringLiteral("lblTitreTransports"), false);
            });
            set(14, QString::fromUtf8("'Non-réparti'"));
            set(17, QString::fromUtf8("'Non-réparti'"));
            set(15, QStringLiteral("''"));
            set(16, QStringLiteral("''"));
        } else {
            set(15, report::formulaConstant(hoursText(dteHeureDebut->time())));
            set(16, report::formulaConstant(hoursText(dteHeureFin->time())));
        }
        if (type == 18) {
            trap.step([&] {
                db::Recordset& options = data::VelmoranData::instance().rsQueryOptions();
                const db::Value gap = options.recordCount() > 0
                                          ? options.valueAt(0, options.fieldIndex(QStringLiteral("EcartRappel")))
                                          : db::Value();
                Report->setFormulaText(19, QString::number(gap.isNull() ? 0 : gap.toTime().minute()));
            });
        }
        if (isRouteSheet(type)) {
            trap.step([&] {
                db::Recordset& routes = data::VelmoranData::instance().openQuery(QStringLiteral("QueryRoutes"));
                const int no = routes.fieldIndex(QString::fromUtf8("NuméroRoute"));
                for (int r = 0; r < routes.recordCount(); ++r) {
                    if (routes.valueAt(r, no).toText() != cmbRoute->boundText())
                        continue;
                    auto text = [&](const char* f) { return routes.valueAt(r, routes.fieldIndex(QString::fromUtf8(f))).toText(); };
                    Report->setFormulaText(14, report::formulaConstant(text("NuméroRoute") + QStringLiteral(", ") + text("NomRoute")));
                    Report->setFormulaText(17, report::formulaConstant(text("NomVehicule")));
                    if (type == 11 || type == 14)
                        for (int c = 1; c <= 7; ++c)
                            Report->setFormulaText(3 + c, report::formulaConstant(text(QByteArray("Colonne" + QByteArray::number(c)).constData())));
                    break;
                }
            });
        }
        if (type == 15)
            trap.step([&] {
                const QString second = Report->sortField(2), third = Report->sortField(3);
                Report->setSortField(2, third, false);
                Report->setSortField(3, second, true);
            });
        if (type != 18) {
            const int lines = txtLignes->text().toInt();
            for (int i = 1; i <= std::min(lines, 4); ++i)
                trap.step([&] { Report->setSectionSuppress(QStringLiteral("Ligne") + QString::number(i), false); });
        }
        return true;
    }
    case 41: {
        set(4, dateConstant(from));
        set(5, dateConstant(to));
        // The averages by vehicle class: M, T, A in fields 7-9 (hours), 10-12 (per hour), 13-15 (km per trip).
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
                const int first = kind == u"M" ? 7 : kind == u"T" ? 8 : kind == u"A" ? 9 : 0;
                const db::Value text = rs.valueAt(r, fText), rate = rs.valueAt(r, fRate), km = rs.valueAt(r, fKm);
                if (first > 0) {
                    if (!text.isNull())
                        Report->setFormulaText(first, report::formulaConstant(text.toText()));
                    if (!rate.isNull())
                        Report->setFormulaText(first + 3, report::formulaConstant(formatHundredths(rate.toDouble())));
                    if (!km.isNull())
                        Report->setFormulaText(first + 6, report::formulaConstant(formatHundredths(km.toDouble())));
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
        set(6, report::formulaConstant(QString::number(hours) + u':' + QString::number(minutes).rightJustified(2, u'0')));
        return true;
    }
    default:
        return ChangeEnteteAdmission(type, trap);
    }
}

bool FenImprimer::MAJRequeteFamille(int type, services::ErrorTrap& trap, db::Recordset*& rs)
{
    const QDate from = dteDateDebut->date(), to = dteDateFin->date();
    data::VelmoranData& d = data::VelmoranData::instance();
    auto text = [&](const char* name) { return d.Commands(QString::fromUtf8(name)).storedText(); };
    std::optional<StatsStatement> statement;
    // The day's legs a sheet prints: R2 the undispatched, R1 by hours, the others by hours and route; then the filter.
    auto sheetFilter = [&] {
        QString filter = type == 17 ? kNonReparties
                                    : QStringLiteral("(HeureRepartition >= %1) And (HeureRepartition <= %2)")
                                          .arg(hoursText(dteHeureDebut->time()), hoursText(dteHeureFin->time()));
        if (type != 17 && type != 18)
            filter += QStringLiteral(" And (Route = %1)").arg(db::quoteCriterionText(cmbRoute->boundText()));
        if (!FiltreCourant().isEmpty())
            filter += QStringLiteral(" And (") + FiltreCourant() + u')';
        return filter;
    };
    switch (type) {
    case 1: case 2: case 3:
        trap.step([&] {
            QList<std::optional<KeyRow>> keys;
            for (int i = 0; i < type; ++i)
                keys << LigneDeClef(i);
            const char* name = type == 1 ? "StatsTransports1" : type == 2 ? "StatsTransports2" : "StatsTransports3";
            statement = statsTransports(type, text(name), keys, from, to, FiltreCourant());
        });
        break;
    case 9:
        trap.step([&] {
            const std::optional<KeyRow> key2 = GroupeS4() ? LigneDeClef(1) : std::nullopt;
            if (GroupeS4() && !key2)
                throw StatsQueryError("Erreur lors de la lecture des clefs de tri.");
            statement = cumulTransport(text("QueryRptCumulTransport"), key2, from, to, FiltreCourant());
        });
        break;
    case 41: case 47:
        trap.step([&] {
            statement = withFilterOnly(text(type == 41 ? "QueryStatExploitation" : "QueryMoyenneJournaliere"), from, to,
                                       type == 41 ? QString() : FiltreCourant());
        });
        break;
    case 43: case 44: case 45:
        trap.step([&] { statement = statsCompl(type - 43, text("QueryStatsCompl"), from, to); });
        break;
    case 14: case 15:
        trap.step([&] {
            statement = StatsStatement{boardingListText(text("QueryReservationDate")), {db::Value(from)}};
        });
        break;
    case 11: case 12: case 13: case 17: case 18: {
        // The board's day recordset, requeried for the date and filtered: the board shows it so until it requeries.
        const QString filter = sheetFilter();
        trap.step([&] {
            d.run(QStringLiteral("QueryReservationDate"), {db::Value(from)});
            rs = &d.Recordsets(QStringLiteral("QueryReservationDate"));
            QueryDateModifie = true;
        });
        trap.step([&] {
            if (rs && type != 17)
                warnOfUndispatched(*rs);
        });
        trap.step([&] {
            if (rs)
                rs->setFilter(filter);
        });
        return true;
    }
    default:
        return MAJRequeteAdmission(type, trap, rs);
    }
    trap.step([&] {
        if (statement)
            rs = openRunData(*statement);
    });
    if ((type == 14 || type == 15) && runData_) {
        const QString filter = sheetFilter();
        trap.step([&] {
            warnOfUndispatched(*runData_);
            runData_->setFilter(filter);
        });
    }
    return true;
}

} // namespace printing
