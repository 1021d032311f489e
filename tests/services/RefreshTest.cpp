// The refresh routines: only open lists are requeried, only loaded windows are
// called; the flag routines mark the board's views for later.
#include "support/TestDatabase.h"

#include "services/CallOuts.h"
#include "services/FenErreur.h"
#include "services/Forms.h"
#include "services/RefreshFonctions.h"
#include "services/RequeryFlags.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

using namespace services;
using testsupport::prompts;

namespace {

// Stand-ins for windows of other parts of the program, known by their form name.
template <const char* Name> struct StandIn : QWidget {
    // Each name gives a type of its own, which matters because the registry keeps one window per
    // type; with a common type the four forms would share one window.
    StandIn() { setObjectName(QString::fromLatin1(Name)); }
};
// The names are static arrays because a string literal cannot itself be a template argument.
constexpr char kAddReserv[] = "FenAddReserv";
constexpr char kBoard[] = "FenReservation";
constexpr char kAssistant[] = "FenAideRepartition";
constexpr char kOptions[] = "FenOptions";
using FenAddReserv = StandIn<kAddReserv>;
using FenReservation = StandIn<kBoard>;
using FenAideRepartition = StandIn<kAssistant>;
using FenOptions = StandIn<kOptions>;

// The name is passed to refreshedLists to find the routine's recordsets, so it must be spelled as
// the routine is.
struct Named { const char* name; void (*run)(); };
const Named kRoutines[] = {
    {"RafraichirAdresses", RafraichirAdresses}, {"RafraichirDossiersFermes", RafraichirDossiersFermes},
    {"RafraichirJoursSemaine", RafraichirJoursSemaine}, {"RafraichirTelephones", RafraichirTelephones},
    {"RafraichirJoursFeries", RafraichirJoursFeries}, {"RafraichirMotifs", RafraichirMotifs},
    {"RafraichirRoutes", RafraichirRoutes}, {"RafraichirCodesImpossibilite", RafraichirCodesImpossibilite},
    {"RafraichirEtablissements", RafraichirEtablissements}, {"RafraichirUsagers", RafraichirUsagers},
    {"RafraichirModiAdmission", RafraichirModiAdmission}, {"RafraichirDemenagements", RafraichirDemenagements},
    {"RafraichirMunicipalites", RafraichirMunicipalites}, {"RafraichirSecteurs", RafraichirSecteurs},
    {"RafraichirCourses", RafraichirCourses}, {"RafraichirAppareils", RafraichirAppareils},
    {"RafraichirDeficiences", RafraichirDeficiences}, {"RafraichirMoyensTransport", RafraichirMoyensTransport},
    {"RafraichirModesPaiement", RafraichirModesPaiement}, {"RafraichirOperateurs", RafraichirOperateurs},
    {"RafraichirOptions", RafraichirOptions},
};

namespace m = services::members;
// SetUp puts a recorder on each of these; a window call not listed here would leave no entry in
// events.
const services::Member kMembers[] = {
    m::FenAddReserv::RefreshAdressesUsager, m::FenAideRepartition::RefreshRoutesCourses, m::FenOptions::VoirGrilleOperateurs,
    m::FenReservation::SaveLastDate, m::FenReservation::AjusteDateTransport, m::FenReservation::AfficheGrilleVisuaRep,
};

// Replaces the window calls with recorders that append the member's key to events, so a test can
// read which calls were made and in what order. Recorders and requery flags are global and are
// cleared both before and after each test.
class Refresh : public testsupport::Test {
protected:
    void SetUp() override
    {
        CallOuts::clear();
        clearRequeryFlags();
        for (const services::Member& member : kMembers) {
            // The key is copied into the recorder, which runs long after this loop has ended.
            CallOuts::set(member, [this, key = member.key()](int) {
                events << key;
                // The cursor pointer is null while no override is set, so it is tested before its
                // shape is read.
                if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
                    underHourglass = true;
            });
        }
    }
    void TearDown() override
    {
        // The recorders hold a pointer to this fixture and must be gone before it is destroyed.
        CallOuts::clear();
        clearRequeryFlags();
        testsupport::Test::TearDown();
    }
    void loadAll()
    {
        // This is the one window shown, because its address refresh is called only when it is
        // visible; for the others being loaded is enough.
        Forms::load<FenAddReserv>().show();
        Forms::load<FenReservation>();
        Forms::load<FenAideRepartition>();
        Forms::load<FenOptions>();
    }
    db::Recordset& rs(const char* name) { return db.data().Recordsets(QString::fromUtf8(name)); }

    testsupport::TestDatabase db;
    QStringList events;
    bool underHourglass = false;
};

} // namespace

TEST_F(Refresh, EveryRoutineNamesRecordsetsOfTheCatalogue)
{
    // A misspelt list name would otherwise surface only when its routine runs, so each name is
    // looked up in the data layer here.
    for (const Named& r : kRoutines) {
        const QStringList lists = refreshedLists(QString::fromLatin1(r.name));
        EXPECT_FALSE(lists.isEmpty()) << r.name;
        for (const QString& l : lists) EXPECT_TRUE(db.data().isRecordset(l)) << r.name << " " << l.toStdString();
    }
}

TEST_F(Refresh, AListNeverOpenedStaysClosedAndItsWindowsAreLeftAlone)
{
    // The fourth window, FenAddReserv, is left out: once shown, it is called even with no list
    // open.
    Forms::load<FenReservation>();
    Forms::load<FenAideRepartition>();
    Forms::load<FenOptions>();
    for (const Named& r : kRoutines) r.run();
    for (int i = 0; i < db.data().recordsetCount(); ++i)
        EXPECT_FALSE(db.data().recordsetAt(i).isOpen()) << db.data().recordsetName(i).toStdString();
    EXPECT_TRUE(events.isEmpty()) << events.join(", ").toStdString();
}

TEST_F(Refresh, OpenListsAreReadAgainClosedOnesStayClosed)
{
    db.data().openQuery("QueryMotifs");
    db.data().openQuery("QueryUsagers");
    db.exec(R"(INSERT INTO "Motifs" ("CodeMotif", "Motif") VALUES ('TRA', 'Travail'))");
    RafraichirMotifs();
    // The list was opened before the insert, so the one row it holds now comes from the refresh.
    EXPECT_EQ(rs("QueryMotifs").recordCount(), 1);
    // The second list of the users' routine is read again although the first is closed.
    db.exec(R"(INSERT INTO "Usagers" ("Matricule", "Nom", "EtatDossier") VALUES ('00001', 'Tremblay', 'A'))");
    // Counted after the insert but before the refresh: the open list does not have the new row
    // yet, and the refresh must add exactly one.
    const int before = rs("QueryUsagers").recordCount();
    RafraichirUsagers();
    EXPECT_FALSE(rs("QueryUsagersPlus").isOpen());
    EXPECT_EQ(rs("QueryUsagers").recordCount(), before + 1);
}

TEST_F(Refresh, MembersRunOnlyForLoadedWindowsAndTheAddressesOnlyWhenShown)
{
    db.data().openQuery("QueryRoutes");
    RafraichirRoutes();
    EXPECT_TRUE(events.isEmpty()) << "the assistant is not loaded";
    Forms::load<FenAideRepartition>();
    // The list was open the first time too; the only difference is that the window is now loaded,
    // though not shown.
    RafraichirRoutes();
    EXPECT_EQ(events, QStringList{"FenAideRepartition.RefreshRoutesCourses"});

    // Drops the assistant's entry so that the next checks see only the address calls.
    events.clear();
    auto& entry = Forms::load<FenAddReserv>();
    RafraichirAdresses();
    EXPECT_TRUE(events.isEmpty()) << "loaded but hidden";
    entry.show();
    RafraichirAdresses();   // shown: called although no address list is open
    EXPECT_EQ(events, QStringList{"FenAddReserv.RefreshAdressesUsager"});
}

TEST_F(Refresh, RetryRepeatsAFailedRequeryAndContinueGoesOnWithItsWindow)
{
    Forms::load<FenAideRepartition>();
    db.data().openQuery("QueryRoutes");
    db::Command& command = db.data().Commands("QueryRoutes");
    int errors = 0;
    // Queues the answer to the next error window. The value of retry is copied because the handler
    // runs after this function has returned, whereas command and errors live in the test body.
    auto answer = [&](bool retry) {
        prompts().dialog("FenErreur", [&, retry](QDialog& d) {
            auto& f = static_cast<FenErreur&>(d);
            EXPECT_EQ(f.txtNomErreur->text(), "Erreur lors du rafraîchissement des routes");
            ++errors;
            // The text is repaired before the click, since the retry runs the command again and
            // would fail once more with the bad one.
            if (retry) command.restoreText();
            (retry ? f.btnRetry : f.btnOK)->click();
        });
    };
    // With a table that does not exist, the next requery is certain to fail and bring up the error
    // window.
    command.setText("SELECT * FROM \"NoSuchTable\"");
    answer(true);
    RafraichirRoutes();
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(rs("QueryRoutes").isOpen());

    command.setText("SELECT * FROM \"NoSuchTable\"");
    answer(false);
    RafraichirRoutes();
    // Continue leaves the command broken, so it is repaired here.
    command.restoreText();
    EXPECT_EQ(errors, 2);
    // One call per run: the first after the retry succeeded, the second after Continue although
    // the routes were not read.
    EXPECT_EQ(events, QStringList({"FenAideRepartition.RefreshRoutesCourses", "FenAideRepartition.RefreshRoutesCourses"}));
}

TEST_F(Refresh, FlagsSetWhileTheBoardIsNotLoadedAreHonouredLater)
{
    // Marks views 4 and 8 only, and with the board not loaded no redisplay is attempted.
    MarqueReservationsRegModifiees();
    EXPECT_TRUE(RequeryReservationReg);
    EXPECT_TRUE(RequeryReservationDate);
    EXPECT_FALSE(RequeryModiReg || RequeryRetraitsReg || RequeryReservationOcc || RequeryTranspEff);
    EXPECT_TRUE(events.isEmpty());

    // The board, once loaded, redisplays its view and reloads it because its flag is still set.
    Forms::load<FenReservation>();
    QStringList reloaded;
    // Takes the place of the recorder and plays the board showing view 4: it reloads if the flag
    // is set, then clears the flag.
    CallOuts::set(m::FenReservation::AfficheGrilleVisuaRep, [&](int) {
        if (RequeryReservationReg) reloaded << "4";
        RequeryReservationReg = false;
    });
    // This marks view 9, but its redisplay also finds the flag left by the first call, so the
    // reload recorded is that of view 4.
    MarqueTransportsModifies();
    EXPECT_EQ(reloaded, QStringList{"4"});
    EXPECT_TRUE(RequeryTranspEff) << "view 9 waits until it is shown";
    EXPECT_TRUE(RequeryReservationDate);

    // A failing redisplay is ignored: no dialog, the flags stay set.
    CallOuts::set(m::FenReservation::AfficheGrilleVisuaRep, [](int) { throw std::runtime_error("grille"); });
    MarqueRetraitsModifies();
    // The handler above had cleared RequeryReservationReg, so finding it true shows that this
    // routine sets it again, even though the redisplay throws.
    EXPECT_TRUE(RequeryRetraitsReg && RequeryReservationReg);
}

TEST_F(Refresh, RafraichirOptionsWithTheOptionsClosedLeavesTheBoardAlone)
{
    Forms::load<FenReservation>();
    RafraichirOptions();
    // With the options list closed, even a loaded board gets no call; once the list is open, both
    // calls come, the last date being saved before the transport date is adjusted.
    EXPECT_TRUE(events.isEmpty());
    db.data().openQuery("QueryOptions");
    RafraichirOptions();
    EXPECT_EQ(events, QStringList({"FenReservation.SaveLastDate", "FenReservation.AjusteDateTransport"}));
}

TEST_F(Refresh, RafraichirToutRunsInOrderBehindTheHourglassAndLeavesClosedFilesAsTheyWere)
{
    loadAll();
    for (const char* name : {"QueryOptions", "QueryOptionsOperateurs", "QueryRoutes", "QueryCourses"})
        db.data().openQuery(name);
    // The query takes a date, which has to be set before it is opened.
    db.data().Commands("QueryDossiersFermes").setParameter(0, db::Value(QDate(2002, 1, 1)));
    db.data().openQuery("QueryDossiersFermes");
    int closedFilesRead = 0;
    // Connected after the opening, so only later reads are counted.
    QObject::connect(&rs("QueryDossiersFermes"), &db::Recordset::reset, [&] { ++closedFilesRead; });
    int routesRead = 0;
    QObject::connect(&rs("QueryRoutes"), &db::Recordset::reset, [&] { ++routesRead; });

    RafraichirTout();
    const QString board = "FenReservation.AfficheGrilleVisuaRep";
    // The order is part of the check. The board's redisplay comes five times and the assistant's
    // refresh twice, although the route list itself is read once.
    EXPECT_EQ(events, QStringList({"FenAddReserv.RefreshAdressesUsager", board, "FenReservation.SaveLastDate",
                                   "FenReservation.AjusteDateTransport", "FenOptions.VoirGrilleOperateurs", board, board,
                                   board, "FenAideRepartition.RefreshRoutesCourses",
                                   "FenAideRepartition.RefreshRoutesCourses", board}));
    // At least one window call must have seen the wait cursor, and the null below shows that it
    // was taken off again at the end.
    EXPECT_TRUE(underHourglass);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The closed files are open here, yet the full refresh must not read them again.
    EXPECT_EQ(closedFilesRead, 0);
    EXPECT_EQ(routesRead, 1);
    // The redisplay is only recorded here and clears nothing, so all six flags are still set at
    // the end.
    EXPECT_TRUE(RequeryModiReg && RequeryReservationReg && RequeryRetraitsReg && RequeryReservationOcc
                && RequeryReservationDate && RequeryTranspEff);
}
