// The trip-made editor on the board's trips-made view: its fill and save with
// their Null rules, the order and amount boxes, the runs of the chosen route,
// and the board found again on the same trip after the requery.
#include "trips/FenRepartition.h"
#include "trips/Install.h"
#include "trips/TripCorrection.h"

#include "support/ReadsWhole.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"
#include "data/VelmoranData.h"
#include "platform/controls/AmountBox.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/TimePicker.h"
#include "platform/controls/UpDown.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/KeySender.h"
#include "services/BoardLink.h"
#include "services/CallOuts.h"
#include "services/ListState.h"
#include "services/RequeryFlags.h"
#include "services/RuntimeError.h"
#include "services/StoredCodes.h"

#include <QApplication>
#include <QTest>
#include <QCoreApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using testsupport::prompts;
using trips::FenRepartition;

namespace {

namespace m = services::members;

// The board as the editor reaches it: its grid on the trips-made view of the 9th.
class Board : public services::BoardLink {
public:
    // Public, so that the fixture can bind it to the query and the tests can read its recordset
    // after a save. The editor gets only a pointer to it through GrilleVisuaRep; the board keeps
    // ownership.
    grid::DataGrid grid;
    grid::DataGrid* GrilleVisuaRep() override { return &grid; }
    int ModeAffichageReservations() const override { return 9; }
    // This date, the query parameter in boardOn and the DateTransport that trip gives by default
    // have to agree, or the inserted trips would not be among those the board shows.
    QDate CDateTransports() const override { return QDate(2002, 12, 9); }
    void SetViewDate(int, QDate) override {}
};

// Fixture for the editor's tests. A test inserts a trip, puts the board's current row on it with
// boardOn, works the dialog in the body handed to drive, then reads the row back from the database
// with stored.
class Repartition : public testsupport::Test {
protected:
    void SetUp() override
    {
        db.insert("Routes", {{"NuméroRoute", "01"}, {"NomRoute", "Nord"}});
        db.insert("Routes", {{"NuméroRoute", "02"}, {"NomRoute", "Sud"}});
        // Two runs under route 01 and one under 02: the length of the run list tells which route
        // it was built for, and B01 can be chosen only once the route is 02.
        db.insert("Courses", {{"CodeRoute", "01"}, {"CodeCourse", "A01"}, {"DescriptionCourse", "Matin"}});
        db.insert("Courses", {{"CodeRoute", "01"}, {"CodeCourse", "A02"}, {"DescriptionCourse", "Soir"}});
        db.insert("Courses", {{"CodeRoute", "02"}, {"CodeCourse", "B01"}, {"DescriptionCourse", "Midi"}});
        // The amounts of the modes, 3.25 and 2.5, differ from those stored on the trips below, 5.0
        // and 1.5, so a test can tell whether an amount box was filled from the trip or from the
        // mode.
        db.insert("ModesPaiement", {{"CodeModePaiement", "CO"}, {"ModePaiement", "Comptant"}, {"Montant", 3.25}});
        db.insert("ModesPaiement", {{"CodeModePaiement", "BI"}, {"ModePaiement", "Billet"}, {"Montant", 2.5}});
        db.insert("Motifs", {{"CodeMotif", "TR"}, {"Motif", "Travail"}});
        db.insert("Etablissements", {{"CodeEtablissement", "E1"}, {"Etablissement", "Hôpital"}});
        // The call-outs are emptied before installTrips runs, so that none left by another test
        // remains; drive later opens the editor through one of them.
        services::CallOuts::clear();
        trips::installTrips();
        services::setBoardLink(&board);
        // The typed character and the requery flags are shared by the whole process. Left from an
        // earlier test, a character would send the focus to the route, and a raised flag would
        // make the check on RequeryTranspEff pass by itself.
        services::listState().ToucheRCS.clear();
        services::clearRequeryFlags();
    }
    void TearDown() override
    {
        // The link points to a member of this fixture, so it is withdrawn before that member is
        // destroyed.
        services::setBoardLink(nullptr);
        testsupport::Test::TearDown();
    }
    // The trips of the 9th on the board, its current row on the trip numbered `current`.
    void boardOn(qint64 current)
    {
        auto& data = data::VelmoranData::instance();
        data.Commands("QueryTranspEff").setParameter(0, db::Value(QDate(2002, 12, 9)));
        data.openQuery("QueryTranspEff");
        board.grid.setDataMember("QueryTranspEff");
        db::Recordset& rs = *board.grid.recordset();
        // Returning from inside the loop is what leaves the recordset on the wanted trip. When no
        // row matches, the loop runs to the end and FAIL ends this helper only; the calling test
        // goes on with the failure recorded.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            if (rs.value(rs.fieldIndex("Notransport")).toLong() == current) return;
        FAIL() << "no trip " << current;
    }
    // Inserts a trip of the 9th and returns its number. Values given by the test replace the
    // defaults of the same name, so passing Matricule ARRET takes the place of 00001.
    qint64 trip(const QVariantMap& values)
    {
        QVariantMap row{{"DateTransport", "2002-12-09"}, {"Matricule", "00001"}};
        row.insert(values);
        db.insert("TransportsEffectués", row);
        // The highest number is taken as that of the row just inserted, which holds as long as
        // numbers grow with each insert.
        return db.select("SELECT MAX(\"Notransport\") AS n FROM \"TransportsEffectués\"").at(0, "n").toLongLong();
    }
    // Reads the trip from the table and not from the board's recordset, so it shows what was
    // really saved. The trip must exist, since row 0 is read without a test.
    QVariantMap stored(qint64 n)
    {
        const testsupport::Rows r =
            db.select(QString("SELECT * FROM \"TransportsEffectués\" WHERE \"Notransport\" = %1").arg(n));
        QVariantMap m;
        for (const QString& c : r.columns) m.insert(c, r.at(0, c));
        return m;
    }
    // The body is registered under the dialog's name before the call that opens it. The cast is
    // unchecked and rests on that name alone. Checks placed after drive see the database as the
    // editor left it.
    void drive(std::function<void(FenRepartition&)> body)
    {
        prompts().dialog("FenRepartition", [body](QDialog& d) { body(static_cast<FenRepartition&>(d)); });
        services::CallOuts::call(m::FenRepartition::Show);
    }

    // Members are destroyed in reverse order, so the board and its grid go before the database
    // they show.
    testsupport::TestDatabase db;
    Board board;
};

TEST_F(Repartition, FillsFromTheBoardRowAndWritesTheControlsBackLeavingTheRestAlone)
{
    // A second trip on the same day, so that finding the edited one again after the requery takes
    // more than landing on the only row.
    trip({{"Matricule", "00002"}});
    // Every column the test later expects untouched gets a value of its own here, so a save that
    // reset it to Null or zero would be noticed.
    const qint64 n = trip({{"Matricule", "ARRET"}, {"Route", "01"}, {"Course", "A02"}, {"ModePaiement", "CO"},
                           {"Montant", 5.0}, {"Motif", "TR"}, {"NombreUsager", 4}, {"NombreAcc", 1},
                           {"Transfert", 1}, {"HorsTerrDepart", 1}, {"NomVisiteur", "Arrêt Nord"},
                           {"Operateur", "JB"}, {"TypeTransport", "MB"}});
    boardOn(n);
    drive([&](FenRepartition& f) {
        EXPECT_EQ(f.windowTitle(), "Ajustement des statistiques");
        EXPECT_EQ(f.CRepRoute->boundText(), "01");
        EXPECT_EQ(f.cmbCourse->boundText(), "A02") << "the run survives the route's rebuild of the list";
        EXPECT_EQ(f.cmbCourse->count(), 2);
        // The trip was inserted without orders, amount for the companion or times. The orders show
        // as 0 and the time as midnight, while the amount box stays empty; the save below keeps
        // the same difference.
        EXPECT_EQ(f.txtEmbarque->text(), "0");
        EXPECT_EQ(f.txtDebarque->text(), "0");
        EXPECT_EQ(f.CRepPaiementUsager->boundText(), "CO");
        EXPECT_EQ(f.CRepMontant->amount(), 5.0) << "the stored amount, not the mode's 3.25";
        EXPECT_EQ(f.CRepMontantAcc->rawText(), "");
        EXPECT_EQ(f.CRepHeureDebarquement->time(), QTime(0, 0));
        EXPECT_TRUE(f.CRepTransfert->isChecked());
        EXPECT_FALSE(f.CRepVoyageBlanc->isChecked());
        EXPECT_TRUE(f.CRepNbUsager->isEnabled()) << "a stop";
        EXPECT_EQ(f.CRepNbUsager->text(), "4");
        // isAncestorOf is false for the widget itself, so the focus must be on a child inside the
        // time picker.
        EXPECT_TRUE(f.CRepHeureDebarquement->isAncestorOf(f.focusWidget())) << "the keyboard starts on the drop-off time";

        // The route goes first because choosing it rebuilds the list of runs; B01 is not in the
        // list of route 01.
        f.CRepRoute->setBoundText("02");
        f.cmbCourse->setBoundText("B01");
        f.txtEmbarque->setText("12");
        f.CRepHeureRepartition->setValue(QTime(9, 15));
        f.CRepVoyageBlanc->setChecked(true);
        f.CRepMotif->setText("");      // emptied: left as stored
        f.CRepNbAcc->setText("2");
        f.BRepOK->click();
    });
    const QVariantMap r = stored(n);
    EXPECT_EQ(r["Route"], "02");
    EXPECT_EQ(r["Course"], "B01");
    EXPECT_EQ(r["Embarquement"].toInt(), 12);
    // Boxes nobody touched are written too: the order as 0 and the drop-off time as 00:00:00, not
    // as Null.
    EXPECT_EQ(r["Debarquement"].toInt(), 0);
    EXPECT_EQ(r["HeureRepartition"], "09:15:00");
    EXPECT_EQ(r["HeureDebarque"], "00:00:00");
    EXPECT_EQ(r["VoyageBlanc"].toInt(), 1);
    EXPECT_EQ(r["Transfert"].toInt(), 1);
    EXPECT_EQ(r["Motif"], "TR");
    EXPECT_EQ(r["Montant"].toDouble(), 5.0);
    EXPECT_TRUE(r["MontantAcc"].isNull()) << "an empty amount box leaves Null";
    EXPECT_EQ(r["NombreAcc"].toInt(), 2);
    EXPECT_EQ(r["NombreUsager"].toInt(), 4);
    EXPECT_EQ(r["TypeTransport"], "MB") << "a route change keeps the means of transport";
    EXPECT_EQ(r["HorsTerrDepart"].toInt(), 1);
    EXPECT_EQ(r["NomVisiteur"], "Arrêt Nord");
    EXPECT_EQ(r["Operateur"], "JB");
    db::Recordset& vue = *board.grid.recordset();
    EXPECT_EQ(vue.value(vue.fieldIndex("Notransport")).toLong(), n) << "the board is back on the same trip";
    EXPECT_TRUE(services::RequeryTranspEff) << "the trips-made view is marked for requery";
}

// A silent refusal can be seen only by its effects: the window stays open and the focus goes to
// the control that lacks a value. The first OK stops at the route, the second, with route 01
// chosen, at the run.
TEST_F(Repartition, ARouteWithoutItsRunIsRefusedWithoutAMessage)
{
    const qint64 n = trip({});
    boardOn(n);
    // Both start false and are checked after drive, so the test also fails if the dialog's body
    // never ran.
    bool courseRefusee = false, routeRefusee = false;
    drive([&](FenRepartition& f) {
        EXPECT_FALSE(f.CRepNbUsager->isEnabled()) << "not a stop";
        f.BRepOK->click();
        routeRefusee = f.isVisible() && f.focusWidget() == f.CRepRoute;
        f.CRepRoute->setBoundText("01");
        // Choosing a route leaves the run empty; the first of the list is not taken for it.
        EXPECT_EQ(f.cmbCourse->text(), "");
        EXPECT_EQ(f.cmbCourse->count(), 2) << "only the runs of route 01";
        f.BRepOK->click();
        courseRefusee = f.isVisible() && f.focusWidget() == f.cmbCourse;
        f.BRepAnnuler->click();
    });
    EXPECT_TRUE(routeRefusee);
    EXPECT_TRUE(courseRefusee);
    EXPECT_TRUE(stored(n)["Route"].isNull()) << "Annuler writes nothing";
}

TEST_F(Repartition, OrderAndAmountBoxesMendOrRefuseWhatIsTyped)
{
    boardOn(trip({{"Route", "01"}, {"Course", "A01"}, {"MontantAcc", 1.5}}));
    drive([&](FenRepartition& f) {
        struct Cas { const char* typed; const char* shown; };
        // Letters alone become 0, a fourth digit pushes out the first (1234 shows 234), and an
        // empty box is left empty while it is being typed in.
        for (const Cas& c : {Cas{"abc", "0"}, Cas{"1234", "234"}, Cas{"", ""}, Cas{"7", "7"}}) {
            f.txtEmbarque->setText(c.typed);
            EXPECT_EQ(f.txtEmbarque->text(), c.shown) << c.typed;
        }
        f.txtEmbarque->setText("");
        // sendEvent does not take ownership, so the same event on the stack serves for both boxes.
        // It reaches the box directly, without a real move of the focus.
        QFocusEvent sortie(QEvent::FocusOut);
        QApplication::sendEvent(f.txtEmbarque, &sortie);
        EXPECT_EQ(f.txtEmbarque->text(), "0") << "an empty order left becomes 0";
        // The two order boxes do not share a ceiling: 10 on one, 999 on the other.
        EXPECT_EQ(f.updDebarque->maximum(), 10);
        EXPECT_EQ(f.updEmbarque->maximum(), 999);

        // The trip came with 1.5 for this amount. Choosing a mode by hand replaces it, while
        // filling the window from the trip leaves the stored amount alone.
        f.CRepPaiementAcc->setBoundText("BI");
        EXPECT_EQ(f.CRepMontantAcc->amount(), 2.5) << "another mode brings its amount";
        QApplication::sendEvent(f.CRepMontantAcc, &sortie);   // shown formatted now: the display is no refusal
        EXPECT_NE(f.CRepMontantAcc->text(), f.CRepMontantAcc->rawText());
        // The answer is queued first because the message comes up while setRawText is running.
        prompts().answer(ui::Answer::Ok, "Mauvaise entrée dans la case Montant.");
        f.CRepMontantAcc->setRawText("12a");
        // A refused amount becomes 0; the 2.5 shown before does not come back.
        EXPECT_EQ(f.CRepMontantAcc->rawText(), "0");
        f.BRepOK->click();
    });
}

TEST_F(Repartition, ACharacterTypedOnTheBoardIsTypedIntoTheRoute)
{
    boardOn(trip({{"Route", "01"}, {"Course", "A01"}}));
    // A letter is carried into the route; Enter and an empty string are not, and leave the focus
    // elsewhere.
    for (const QString& touche : {QString("b"), QString("\r"), QString()}) {
        services::listState().ToucheRCS = touche;
        // Without this the B sent in the first round would still be in the log in the two others,
        // where none is expected.
        ui::KeySender::clearLog();
        bool surRoute = false;
        drive([&](FenRepartition& f) {
            // The route's entry runs once the window has the keyboard, after its activation.
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            // The focus may be on the combo itself or on a child of it, and isAncestorOf covers
            // only the child.
            surRoute = f.CRepRoute->isAncestorOf(f.focusWidget()) || f.CRepRoute->hasFocus();
            f.BRepAnnuler->click();
        });
        const bool tape = touche == "b";
        EXPECT_EQ(surRoute, tape) << touche.toStdString();
        // The lower-case b is logged as the key 'B'.
        EXPECT_EQ(ui::KeySender::log().contains(ui::SentKey{'B', 0}), tape) << touche.toStdString();
        EXPECT_EQ(services::listState().ToucheRCS, touche) << "read, never changed";
    }
}

// Two copies open one trip: the second correction puts back nothing the first
// one changed in the columns it writes; a column it does not write may change.
TEST_F(Repartition, ATripChangedByAnotherCopySinceItWasOpenedIsNotWrittenOver)
{
    const qint64 n = trip({{"Route", "01"}, {"Course", "A01"}, {"Motif", "TR"}});
    testsupport::OtherCopy other(db.path());
    boardOn(n);
    drive([&](FenRepartition& f) {
        // Changed from inside the body, so after the editor has read the trip: the window still
        // holds route 01 and run A01 while the table has 02 and B01.
        other.execute(R"(UPDATE "TransportsEffectués" SET "Route" = '02', "Course" = 'B01' WHERE "Notransport" = ?)", {n});
        f.txtEmbarque->setText("12");
        prompts().answer(ui::Answer::Ok, "Un autre poste a modifié ce transport depuis son ouverture");
        f.BRepOK->click();
        // The refusal keeps the window and what was typed. The test closes it with reject, since
        // drive is still waiting on the dialog.
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.txtEmbarque->text(), "12");
        f.reject();
    });
    // No queued answer is left, so the message did come up.
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(stored(n)["Route"], "02");
    EXPECT_EQ(stored(n)["Embarquement"].toInt(), 0) << "nothing written";

    board.grid.recordset()->requery();   // the board shows the trip as stored
    boardOn(n);
    drive([&](FenRepartition& f) {
        // Operateur is not a column the correction writes. The change does not block the save, and
        // both survive: JB from the other copy and 12 from this one.
        other.execute(R"(UPDATE "TransportsEffectués" SET "Operateur" = 'JB' WHERE "Notransport" = ?)", {n});
        f.txtEmbarque->setText("12");
        f.BRepOK->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(stored(n)["Route"], "02");
    EXPECT_EQ(stored(n)["Embarquement"].toInt(), 12);
    EXPECT_EQ(stored(n)["Operateur"], "JB");
}

// Works on TripCorrection directly, without the window. ADD_FAILURE, unlike FAIL, lets the test go
// on to check the row after a missing exception.
TEST_F(Repartition, ACorrectionWritesNothingWhenACountIsNoNumberOrTheTripIsGone)
{
    const qint64 n = trip({{"Route", "01"}, {"NombreAcc", 1}});
    trips::TripCorrection c;
    c.notransport = n;
    c.route = "02";
    c.nombreAcc = "deux";
    auto& data = data::VelmoranData::instance();
    try {
        c.apply(data);
        ADD_FAILURE() << "letters in a count";
    } catch (const services::AppError& e) {
        EXPECT_EQ(e.info().number, 13);
    }
    // Route 02 was valid, yet it is not stored either: one unusable count stops the whole
    // correction.
    EXPECT_EQ(stored(n)["Route"], "01");
    // The bad count is set to Null so that the missing trip is the only cause left for the second
    // failure. trip returned the highest number, so n + 1 belongs to no row.
    c.nombreAcc = db::Value();
    c.notransport = n + 1;
    try {
        c.apply(data);
        ADD_FAILURE() << "no such trip";
    } catch (const services::AppError& e) {
        EXPECT_EQ(e.info().number, 3021);
    }
}

// A code chosen in the editor and deleted from another copy before OK: nothing is
// corrected; the codes the trip already held are not chosen again.
TEST_F(Repartition, ACorrectionWithACodeDeletedByAnotherCopyWritesNothing)
{
    // VIEUX is not in Motifs, so this trip already holds a code that can no longer be chosen.
    const qint64 n = trip({{"Route", "01"}, {"Course", "A01"}, {"Motif", "VIEUX"}});
    db.insert("Motifs", {{"CodeMotif", "ET"}, {"Motif", "Études"}});
    testsupport::OtherCopy other(db.path());
    other.execute(R"(DELETE FROM "Motifs" WHERE "CodeMotif" = 'ET')");
    trips::TripCorrection c;
    c.notransport = n;
    c.route = "01";
    c.course = "A01";
    c.motif = "ET";
    auto& data = data::VelmoranData::instance();
    try {
        c.apply(data);
        ADD_FAILURE() << "a deleted motive";
    } catch (const services::CodeSupprime& e) {
        // The exception carries the name of the column whose code is gone.
        EXPECT_EQ(e.field(), "Motif");
    }
    EXPECT_EQ(stored(n)["Motif"], "VIEUX");
    c.motif = "VIEUX";
    c.embarquement = 4;
    // The image is read from the row as stored, with VIEUX in it, so the same motive in the
    // correction counts as kept and not as chosen.
    c.loaded = db::RowImage::read(db.connection(), "TransportsEffectués", "Notransport", db::Value(n));
    EXPECT_TRUE(c.apply(data));
    EXPECT_EQ(stored(n)["Embarquement"].toInt(), 4);
}

} // namespace

// At the editor's size every caption and every code's name in its lists reads whole.
TEST_F(Repartition, EveryCaptionAndCodeReadsWhole)
{
    // The long names are inserted before the window opens, so that its lists are filled with them.
    db.insert("Etablissements", {{"CodeEtablissement", "TA"}, {"Etablissement", "Service de transport adapté"}});
    db.insert("Motifs", {{"CodeMotif", "MED"}, {"Motif", "Rendez-vous médical"}});
    boardOn(trip({{"Etablissement", "TA"}, {"Route", "01"}, {"Course", "A01"}}));
    drive([&](FenRepartition& f) {
        // The window must be on screen before anything is measured. ASSERT_TRUE leaves only this
        // body when it fails.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_EQ(f.CRepEtablissement->currentText(), "TA - Service de transport adapté");
        // Comparing with an empty text, and not testing a flag, makes a failure print what was
        // cut.
        EXPECT_EQ(testsupport::cutShort(f), "");
        f.BRepAnnuler->click();
    });
}
