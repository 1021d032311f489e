#include "printing/FenImprimer.h"
#include "PrintSession.h"
#include "PreviewTexts.h"
#include "printing/PrintState.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"
#include "services/CurrentOperator.h"
#include "services/FilterBuilders.h"
#include "services/ListState.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using printing::FenImprimer;

namespace {

const QDate kDay(2026, 3, 2);

// The trips made of one day and of the next, one user each, none blank nor a
// transfer, so the statistics count every trip the filter lets through.
class TripsFilter : public testsupport::Test {
protected:
    testsupport::TestDatabase db;

    void SetUp() override
    {
        startPrintSession(QDateTime(kDay.addDays(5), QTime(9, 0)));
        db.exec(QString::fromUtf8(
            "INSERT INTO \"Motifs\" VALUES ('ME', 'Médical', 'M'), ('TR', 'Travail', 'T');"
            "INSERT INTO \"Usagers\" (\"Matricule\", \"Nom\", \"Prenom\") VALUES ('1001', 'Roy', 'Marie'), "
            "('1002', 'Côté', 'Luc');"));
        trip("2026-03-02", "1001", {}, "ME", 2, "08:00:00", 5, true);
        trip("2026-03-02", "1002", {}, "TR", 3, "13:30:00", 0, false);
        trip("2026-03-02", nullptr, "Roy, Jean (visiteur)", "ME", 2, "15:00:00", 0, false);
        trip("2026-03-03", "1001", {}, "ME", 2, "08:00:00", 5, true);
    }
    void TearDown() override
    {
        endPrintSession();
        testsupport::Test::TearDown();
    }
    void trip(const char* date, const char* matricule, const QString& visitor, const char* motif, int boarding,
              const char* departure, int regular, bool outside)
    {
        db.insert(QString::fromUtf8("TransportsEffectués"),
                  {{"DateTransport", date}, {"Matricule", matricule ? QVariant(matricule) : QVariant()},
                   {"NomVisiteur", visitor.isEmpty() ? QVariant() : QVariant(visitor)}, {"Motif", motif},
                   {"Embarquement", boarding}, {"HeureDepart", departure},
                   {"NoReservationReg", regular ? QVariant(regular) : QVariant()}, {"HorsTerrDepart", outside ? 1 : 0},
                   {"NombreUsager", 1}, {"NombreAcc", 0}, {"VoyageBlanc", 0}, {"Transfert", 0}});
    }

    // The rows the board's view 9 shows for the day with the stored filter of the trips made.
    int view9(const QString& filter)
    {
        services::listState().strFiltreTranspEff = filter;
        data::VelmoranData& data = data::VelmoranData::instance();
        data.Commands(QStringLiteral("QueryTranspEff")).setParameter(QStringLiteral("TmpDateTransport"), db::Value(kDay));
        db::Recordset& rs = data.Recordsets(QStringLiteral("QueryTranspEff"));
        if (rs.isOpen())
            rs.requery();
        else
            rs.open();
        rs.setFilter(services::FiltreStatistiques(services::listState(), false));
        return rs.recordCount();
    }

    // The users S1 counts over that one day, by purpose, with the same stored filter in use.
    int statistics(const QString& filter)
    {
        services::listState().strFiltreTranspEff = filter;
        FenImprimer w;
        clickNode(w, "S1");
        w.dteDateDebut->setValue(kDay);
        w.dteDateFin->setValue(kDay);
        w.cmbChampTri[0]->setBoundText(QStringLiteral("412"));
        EXPECT_EQ(w.txtFiltre->text(), filter);
        w.chkFiltre->setChecked(true);
        const QStringList texts = previewTexts(w);
        const qsizetype total = texts.indexOf(QStringLiteral("Grand total"));
        if (total < 0 || total + 3 >= texts.size())
            return -1;
        return texts.at(total + 3).toInt();   // after the wheelchair and walking columns
    }
};

} // namespace

TEST_F(TripsFilter, TheStatisticsOfTripsMadeCountTheTripsViewNineShowsWithTheSameFilter)
{
    // Columns the view computes (the name, the kind of reservation), renames
    // (Embarque) or reads from the user's file, a table-qualified column as the
    // filter dialog writes it, a day-first date, a time and a check box.
    const struct {
        const char* filter;
        int trips;
    } cases[] = {
        {"Motif = 'ME'", 2},
        {"TransportsEffectués.Motif = 'TR'", 1},
        {"NomPrenom Like 'Roy*'", 2},
        {"NomPrenom = 'Roy, Jean (visiteur)'", 1},
        {"Nom = 'Côté'", 1},
        {"Embarque = 2", 2},
        {"TypeUsager = 'Rég.'", 1},
        {"HeureDepart >= #12/30/1899 13:00#", 2},
        {"DateTransport = #02-03-2026#", 3},
        {"HorsTerrDepart = True", 1},
    };
    for (const auto& c : cases) {
        const QString filter = QString::fromUtf8(c.filter);
        EXPECT_EQ(view9(filter), c.trips) << c.filter;
        EXPECT_EQ(statistics(filter), c.trips) << c.filter;
    }
}
