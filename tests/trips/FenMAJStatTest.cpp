// The trips-made update window driven as the operator does: the proposed day,
// the refusals and the question, a run, a stop and a resumed run, a failing day.
#include "trips/FenMAJStat.h"
#include "trips/Install.h"
#include "trips/MiseAJourTransports.h"

#include "support/FamilyWorld.h"
#include "support/TestSupport.h"
#include "../services/EntryFixture.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MaskEdit.h"
#include "platform/db/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/TitleWidth.h"
#include "services/CallOuts.h"
#include "services/FenErreur.h"
#include "services/Forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <sqlite3.h>

using families::World;
using services::Forms;
using testsupport::prompts;
using trips::FenMAJStat;
using ui::Answer;

namespace {

QDate day(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), "yyyy-MM-dd"); }

// The boxes from here on are real ones, each answered by one key that the window
// system hands to it once it has the keyboard. Each box's text is noted with what
// the key did; a box the key leaves open is answered by its default button after
// a generous wait, so that the run goes on and the test can say so.
class KeyOnRealBoxes : public QObject {
public:
    // Removing the script makes later prompts open real boxes. The timer keeps firing inside a
    // modal box's own event loop, which is how tick can act while the code that opened the box is
    // waiting for it.
    explicit KeyOnRealBoxes(int key) : key_(key), script_(ui::Prompt::script())
    {
        ui::Prompt::setScript(nullptr);
        connect(&timer_, &QTimer::timeout, this, &KeyOnRealBoxes::tick);
        timer_.start(20);
    }
    // Gives the scripted prompts back, so the test can script its next question once this object
    // is gone.
    ~KeyOnRealBoxes() override { ui::Prompt::setScript(script_); }

    // Each box's text (a dialog's name), and what the key did to it.
    QStringList seen()
    {
        // A box may have closed since the last tick, so its state is brought up to date before the
        // list is handed out.
        noteClosed();
        return seen_;
    }

private:
    void noteClosed()
    {
        // A closed box may be hidden or already deleted. QPointer turns null in the second case,
        // so both count as closed.
        if (answered_ && (!box_ || !box_->isVisible())) {
            seen_.last() += " : fermée";
            answered_ = false;
        }
    }
    void tick()
    {
        noteClosed();
        if (answered_) {
            // 250 ticks of 20 ms make about five seconds. Clearing answered_ before the click
            // keeps noteClosed from adding "fermée" to a box that the key did not close.
            if (box_ && ++waited_ == 250) {
                answered_ = false;
                seen_.last() += " : restée ouverte";
                for (auto* b : box_->findChildren<QPushButton*>())
                    if (b->isDefault()) b->click();
            }
            return;
        }
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A box that is shown but does not have the keyboard yet is left for a later tick, since a
        // key sent too early would prove nothing.
        if (!box || QGuiApplication::focusWindow() != box->windowHandle()) return;
        auto* message = qobject_cast<QMessageBox*>(box);
        seen_ << (message ? message->text() : box->objectName());
        // The state is set before the key goes out, so a tick that runs while the key is being
        // handled does not take this box for a new one.
        box_ = box;
        answered_ = true;
        waited_ = 0;
        const QString text = key_ == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        // The key enters at the window, as one from the window system does, and not at a button.
        // If input to the box were still held back, the box would stay open and seen() would say
        // so.
        qt_handleKeyEvent(box->windowHandle(), QEvent::KeyPress, key_, Qt::NoModifier, text);
        qt_handleKeyEvent(box->windowHandle(), QEvent::KeyRelease, key_, Qt::NoModifier, text);
    }

    int key_;
    ui::PromptScript* script_;
    QTimer timer_;
    QStringList seen_;
    QPointer<QDialog> box_;
    bool answered_ = false;
    int waited_ = 0;
};

class MajStat : public testsupport::Test {
protected:
    void SetUp() override
    {
        // The clock stands on Friday 20 December 2002 and the last update on Sunday the 8th, so
        // the first day to update is Monday the 9th. The week from the 9th to the 13th yields six
        // trips: one regular trip a day, plus the occasional one on the 11th.
        db::Clock::set(QDateTime(day("2002-12-20"), QTime(9, 0)));
        w.exec("UPDATE \"Options\" SET \"DateDerniereMAJ\" = '2002-12-08', \"DateDerniereGeneration\" = '2002-12-10'");
        for (int weekday = 2; weekday <= 6; ++weekday) w.addRegular(weekday, weekday, "2002-12-02");   // Mon..Fri
        w.addOccasional(10, "2002-12-11");
        w.insert("AnnulationsOcc", {{"DateAnnulation", "2002-12-12"}, {"Matricule", "00001"}});
        // Call-outs registered earlier are dropped before the trips module installs its own, which
        // opened() relies on.
        services::CallOuts::clear();
        trips::installTrips();
    }
    void TearDown() override
    {
        // Windows go first, while the database in w is still open. A prompt raised by their
        // closing is also counted before the base class looks for unused answers.
        Forms::unloadAll();
        testsupport::Test::TearDown();
    }
    // Goes through the call-out rather than constructing the window, so it depends on
    // installTrips. Called while the window is loaded, it gives the same one back.
    FenMAJStat& opened()
    {
        services::CallOuts::call(services::members::FenMAJStat::Show);
        return *Forms::find<FenMAJStat>();
    }
    // The click comes back only once the run and its boxes are over, so tests check results right
    // after it and must script every answer before it.
    void runTo(FenMAJStat& f, const char* end)
    {
        f.CDateMAJ->setValue(day(end));
        f.BOK->click();
    }
    // Reads the first row of Options, so the table must not be empty. The column name goes into
    // the SQL text as it is.
    QString option(const char* column)
    {
        return w.select(QString("SELECT \"%1\" FROM \"Options\"").arg(column)).at(0, column).toString();
    }
    // Every trip made, without its counter, in the order they were made.
    QList<QVariantList> trips()
    {
        // The counter orders the rows but is left out of them, so runs can be compared by what
        // they made.
        QList<QVariantList> rows;
        const auto r = w.select("SELECT \"DateTransport\", \"NoReservationReg\", \"Route\", \"AdresseDepart\" "
                                "FROM \"TransportsEffectués\" ORDER BY \"Notransport\"");
        for (int i = 0; i < r.count(); ++i)
            rows << QVariantList{r.at(i, "DateTransport"), r.at(i, "NoReservationReg"), r.at(i, "Route"),
                                 r.at(i, "AdresseDepart")};
        return rows;
    }
    QVariant cancellations()
    {
        // The count kept on the user's own row, which the cancellation of the 12th brings to 1 in
        // a full update.
        return w.select("SELECT \"Annulations\" FROM \"Usagers\" WHERE \"Matricule\" = '00001'").at(0, "Annulations");
    }

    // Built before SetUp and destroyed after TearDown, so the database is there for both.
    World w;
};

TEST_F(MajStat, OpensOnTheDayAfterTheLastUpdateAndRefusesDaysOutsideTheRange)
{
    FenMAJStat& f = opened();
    EXPECT_EQ(f.windowTitle(), "Mise à jour des transports effectués");
    EXPECT_GE(f.width(), ui::titleWidth(f)) << "wide enough for the whole title";
    EXPECT_EQ(f.txtDateDerniereMAJ->text(), "08-12-2002");
    EXPECT_EQ(f.CDateMAJ->date(), day("2002-12-09"));
    EXPECT_EQ(&opened(), &f) << "shown again, the same window";

    // The two refused days sit right at the limits: the 21st is one day past the clock's today,
    // and the 8th is the last updated day itself.
    prompts().answer(Answer::Ok, "Il n'est pas possible de mettre à jour pour une date plus loin qu'aujourd'hui.");
    runTo(f, "2002-12-21");
    prompts().answer(Answer::Ok, "Il n'est pas possible de mettre à jour pour une date inférieure ou égale à la date "
                                 "de la dernière mise-à-jour.");
    runTo(f, "2002-12-08");
    // The question starts on the day after the last update, the 9th, and names the chosen end.
    // Answering No must leave both the boundary and the trips untouched.
    prompts().answer(Answer::No, "Voulez-vous mettre à jour tous les transports du 09-12-2002 au 13-12-2002?");
    runTo(f, "2002-12-13");
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_TRUE(Forms::isLoaded<FenMAJStat>()) << "a refusal or a No leaves the window open";
    EXPECT_EQ(option("DateDerniereMAJ"), "2002-12-08");
    EXPECT_TRUE(trips().isEmpty());

    // With no Options row there is no last update to count from. The window has to be closed and
    // opened again to read that state.
    w.exec("DELETE FROM \"Options\"");
    f.BAnnuler->click();
    EXPECT_FALSE(Forms::isLoaded<FenMAJStat>()) << "Annuler closes the window";
    EXPECT_EQ(opened().txtDateDerniereMAJ->text(), "Aucune!");
    EXPECT_EQ(Forms::find<FenMAJStat>()->CDateMAJ->date(), day("2002-12-20")) << "today is proposed";
}

// However OK was pressed (a click takes the keyboard to the button), a refused day leaves
// the keyboard on the date, for the correction.
TEST_F(MajStat, TheEndDateTypedFromTheDayIsTheOneUpdatedTo)
{
    FenMAJStat& f = opened();
    QApplication::setActiveWindow(&f);
    enter(f.CDateMAJ);
    // Day, month and year are typed as eight digits with no separators.
    keys("13122002");
    EXPECT_EQ(f.CDateMAJ->date(), day("2002-12-13"));
    // The question shows which end date was taken from the keyboard, and No ends the test without
    // an update.
    prompts().answer(Answer::No, "Voulez-vous mettre à jour tous les transports du 09-12-2002 au 13-12-2002?");
    f.BOK->click();
    f.BAnnuler->click();
}

TEST_F(MajStat, ARefusedDayLeavesTheKeyboardOnTheDate)
{
    FenMAJStat& f = opened();
    // Without an active window QApplication has no focus widget, and the check below could not
    // tell anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const char* end : {"2002-12-21", "2002-12-08"}) {
        f.CDateMAJ->setValue(day(end));
        prompts().answer(Answer::Ok, "Il n'est pas possible de mettre à jour");
        // A simulated mouse click, unlike click(), moves the focus to the button first. The
        // refusal therefore has to bring it back to the date.
        QTest::mouseClick(f.BOK, Qt::LeftButton);
        QWidget* focus = QApplication::focusWidget();
        // The date control counts as focused when the keyboard is in an editor inside it.
        EXPECT_TRUE(focus == f.CDateMAJ || f.CDateMAJ->isAncestorOf(focus)) << end;
    }
    EXPECT_EQ(option("DateDerniereMAJ"), "2002-12-08");
}

TEST_F(MajStat, ARunShowsEachDayMovesTheBoundaryAndClosesTheWindow)
{
    FenMAJStat& f = opened();
    QStringList shown;
    // The label is copied at each signal because the window is closed by the time the run returns.
    QObject::connect(&f, &FenMAJStat::jourTermine, [&](QDate, int done, int total) {
        shown << f.lblJour->text() + QString(" %1/%2").arg(done).arg(total);
    });
    prompts().answer(Answer::Yes, "du 09-12-2002 au 13-12-2002?");
    runTo(f, "2002-12-13");
    EXPECT_EQ(shown.first(), "Jour mis à jour : 09-12-2002 1/5");
    EXPECT_EQ(shown.size(), 6) << "five days, then the purges";
    EXPECT_FALSE(Forms::isLoaded<FenMAJStat>()) << "a completed update closes the window";
    // Five regular trips and the occasional one of the 11th.
    EXPECT_EQ(trips().size(), 6);
    EXPECT_EQ(option("DateDerniereMAJ"), "2002-12-13");
    // Starts at the 10th and ends on the day after the last updated one.
    EXPECT_EQ(option("DateDerniereGeneration"), "2002-12-14");
    EXPECT_EQ(cancellations(), 1);
    // The occasional reservation is removed by the purges that follow the last day.
    EXPECT_EQ(w.select("SELECT * FROM \"ReservationsUsagersOccasionnels\"").count(), 0);
}

TEST_F(MajStat, AStopAfterTheSecondDayThenASecondRunGivesTheRowsOfOneRun)
{
    FenMAJStat& f = opened();
    QObject::connect(&f, &FenMAJStat::jourTermine, [&](QDate d, int, int) {
        // The connection outlives the first run, but the second one starts on the 11th, so this
        // condition does not stop it again.
        if (d == day("2002-12-10")) f.BAnnuler->click();   // Annuler while the days run: stop after this one
    });
    prompts().answer(Answer::Yes);
    runTo(f, "2002-12-13");
    ASSERT_TRUE(Forms::isLoaded<FenMAJStat>()) << "a stopped run leaves the window open";
    EXPECT_EQ(option("DateDerniereMAJ"), "2002-12-10");
    EXPECT_EQ(f.txtDateDerniereMAJ->text(), "10-12-2002");
    // The trips of the 9th and the 10th are kept. The occasional reservation checked next is still
    // there because a stopped run does not reach the purges.
    EXPECT_EQ(trips().size(), 2);
    EXPECT_EQ(w.select("SELECT * FROM \"ReservationsUsagersOccasionnels\"").count(), 1) << "no purge ran";

    prompts().answer(Answer::Yes, "du 11-12-2002 au 13-12-2002?");
    // The end date is still the 13th in the window, so OK alone resumes from the day after the new
    // boundary.
    f.BOK->click();
    const QList<QVariantList> resumed = trips();
    EXPECT_EQ(option("DateDerniereMAJ"), "2002-12-13");
    // Counted once, although the update took two runs.
    EXPECT_EQ(cancellations(), 1);

    // What one uninterrupted run makes: each weekday's leg, the occasional one after the regular ones.
    QList<QVariantList> once;
    // Reservations 2 to 6 are the Monday to Friday ones from SetUp. The occasional trip has no
    // regular reservation number, hence the Null on the second row of the 11th.
    for (const auto& [date, reservation] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"2002-12-09", 2}, {"2002-12-10", 3}, {"2002-12-11", 4}, {"2002-12-11", QVariant()}, {"2002-12-12", 5},
             {"2002-12-13", 6}})
        once << QVariantList{date, reservation};
    QList<QVariantList> got;
    // Keeps only the date and the reservation, and puts a plain Null for any null value so that
    // both lists compare alike.
    for (const QVariantList& row : resumed) got << QVariantList{row[0], row[1].isNull() ? QVariant() : row[1]};
    EXPECT_EQ(got, once);
}

TEST_F(MajStat, AFailingDayIsNamedRolledBackAloneAndTheWindowStaysOpen)
{
    // The trigger makes SQLite refuse any trip dated the 11th, so the 9th and the 10th succeed and
    // the third day fails.
    w.exec("CREATE TRIGGER panne BEFORE INSERT ON \"TransportsEffectués\" "
           "WHEN NEW.\"DateTransport\" = '2002-12-11' BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
    FenMAJStat& f = opened();
    QString title, description;
    prompts().answer(Answer::Yes);
    // The callback runs while the error dialog is up, so its texts are copied there, before the
    // button closes it.
    prompts().dialog("FenErreur", [&](QDialog& d) {
        auto& e = static_cast<services::FenErreur&>(d);
        title = e.txtNomErreur->text();
        description = e.txtDescriptionErreur->text();
        e.btnOK->click();   // Continuer
    });
    runTo(f, "2002-12-13");
    EXPECT_EQ(title, "Mise à jour refusée.");
    EXPECT_TRUE(description.contains("La mise à jour du 11-12-2002 a échoué")) << description.toStdString();
    ASSERT_TRUE(Forms::isLoaded<FenMAJStat>());
    EXPECT_EQ(option("DateDerniereMAJ"), "2002-12-10");
    EXPECT_EQ(f.txtDateDerniereMAJ->text(), "10-12-2002");
    // The two trips are those of the 9th and the 10th. The boundary stops at the 10th too, so
    // trips and boundary agree on where to resume.
    EXPECT_EQ(trips().size(), 2) << "the failed day left nothing";
    EXPECT_TRUE(f.BOK->isEnabled());

    // Réessayer once the fault is gone goes on from the failed day.
    prompts().answer(Answer::Yes, "du 11-12-2002 au 13-12-2002?");
    // The trigger has to go before the retry button is pressed, because the retry makes the trips
    // of the 12th again.
    prompts().dialog("FenErreur", [&](QDialog& d) {
        description = static_cast<services::FenErreur&>(d).txtDescriptionErreur->text();
        w.exec("DROP TRIGGER panne");
        static_cast<services::FenErreur&>(d).btnRetry->click();
    });
    w.exec("DROP TRIGGER panne");   // the fault moves to the 12th, and goes once reported
    w.exec("CREATE TRIGGER panne BEFORE INSERT ON \"TransportsEffectués\" "
           "WHEN NEW.\"DateTransport\" = '2002-12-12' BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
    f.BOK->click();
    EXPECT_TRUE(description.contains("du 12-12-2002")) << description.toStdString();
    EXPECT_EQ(option("DateDerniereMAJ"), "2002-12-13");
    // The 11th comes from the second OK, and the 12th and 13th from the retry. A total of six
    // shows that no day was made twice.
    EXPECT_EQ(trips().size(), 6);
    EXPECT_EQ(cancellations(), 1);
}

// The days run on a connection of their own: the window's connection serves its
// own thread meanwhile (a timer reading it while the days run), and no statement
// reaches it from the run's thread. A failure of the run reaches the error
// routine through the window's connection.
TEST_F(MajStat, TheRunHasAConnectionOfItsOwn)
{
    struct Watch {
        QThread* window = QThread::currentThread();
        // Atomic because the trace callback runs on whichever thread executes the statement, while
        // the test reads the count from its own.
        std::atomic<int> fromElsewhere{0};
    } watch;
    // SQLite calls back as each statement starts on this connection. One started on another thread
    // than the window's is counted as coming from the run.
    sqlite3_trace_v2(w.connection().handle(), SQLITE_TRACE_STMT,
                     [](unsigned, void* self, void*, void*) {
                         auto* watch = static_cast<Watch*>(self);
                         if (QThread::currentThread() != watch->window) ++watch->fromElsewhere;
                         return 0;
                     },
                     &watch);
    FenMAJStat& f = opened();
    int readsDuringTheRun = 0;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        // Reads count only while the run is on, so a total above zero shows that the window's
        // thread was still serving its events.
        if (!f.running()) return;
        w.data().read("LastTripsUpdate");
        ++readsDuringTheRun;
    });
    reader.start(0);
    prompts().answer(Answer::Yes, "du 09-12-2002 au 13-12-2002?");
    runTo(f, "2002-12-13");
    reader.stop();
    // Tracing stops before the checks and before watch goes out of scope, as the callback holds a
    // pointer to it.
    sqlite3_trace_v2(w.connection().handle(), 0, nullptr, nullptr);
    EXPECT_GT(readsDuringTheRun, 0);
    EXPECT_EQ(watch.fromElsewhere, 0) << "statements of the run on the window's connection";
    EXPECT_EQ(option("DateDerniereMAJ"), "2002-12-13");
    EXPECT_EQ(trips().size(), 6);

    // Puts the boundary back to the 8th. The new trigger has no WHEN clause, so the first trip
    // inserted fails.
    w.exec("UPDATE \"Options\" SET \"DateDerniereMAJ\" = '2002-12-08'");
    w.exec("CREATE TRIGGER panne BEFORE INSERT ON \"TransportsEffectués\" BEGIN SELECT RAISE(ABORT, 'panne'); END");
    // Emptied first, so an error found afterwards can only come from the run below.
    w.connection().errors().clear();
    EXPECT_THROW(trips::MiseAJourTransports(w.data()).executeAside(day("2002-12-09")), db::DbException);
    const auto& errors = w.connection().errors().all();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const db::DbError& e) { return e.description.contains("panne"); }))
        << "the run's failure, for the details";
}

// The boxes that follow a run, the moves' message and an error report, close with
// Enter or Space as every box does: the run's hold on the other windows' input has
// ended before they show.
TEST_F(MajStat, TheBoxesAfterTheDaysCloseWithTheirKeys)
{
    // The ending " : fermée" is what KeyOnRealBoxes adds when the key closed the box.
    const QString moved = "1 changement(s) d'adresses sont entrées en vigueur aujourd'hui.  "
                          "La répartition des réservations utilisant cette adresse est à réviser. : fermée";
    // Each run starts where the one before it ended: 9 to 10, 11 to 12, then 13 to 17. The last
    // one fails on Monday the 16th and does not reach the move of the 17th, so only the error
    // report shows.
    const struct {
        const char* end;
        int key;
        QStringList seen;
        bool windowStays;
    } runs[] = {
        {"2002-12-10", Qt::Key_Return, {moved}, false},
        {"2002-12-12", Qt::Key_Space, {moved}, false},
        {"2002-12-17", Qt::Key_Return, {"FenErreur : fermée"}, true},   // a failing 16th, Continuer
    };
    w.exec("CREATE TRIGGER panne BEFORE INSERT ON \"TransportsEffectués\" "
           "WHEN NEW.\"DateTransport\" = '2002-12-16' BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
    for (const auto& run : runs) {
        SCOPED_TRACE(run.end);
        // The move takes effect on the run's last day, which gives each completed run one address
        // change to announce.
        w.insert("Demenagements", {{"Matricule", "00001"}, {"NoAdresse", 99}, {"NoRue", "7"}, {"Rue", "Rue Neuve"},
                                   {"DateEntreeVigueur", run.end}});
        FenMAJStat& f = opened();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        std::unique_ptr<KeyOnRealBoxes> real;
        QObject::connect(&f, &FenMAJStat::jourTermine, &f, [&] {
            // Made at the first finished day: the opening question has already had its scripted
            // Yes, and the boxes that follow the days will be real.
            if (!real) real = std::make_unique<KeyOnRealBoxes>(run.key);
        });
        prompts().answer(Answer::Yes, "Voulez-vous mettre à jour");
        runTo(f, run.end);
        ASSERT_TRUE(real);
        EXPECT_EQ(real->seen().join(" | ").toStdString(), run.seen.join(" | ").toStdString());
        EXPECT_EQ(Forms::isLoaded<FenMAJStat>(), run.windowStays);
        // Puts the script back before the next round scripts its question.
        real.reset();
    }
}

TEST(MajStatUnderX, TheBoxesAfterTheDaysCloseWithTheirKeys)
{
    // The filter names the MajStat test and not this one, so the second program runs a single test
    // and does not start another copy of itself.
    testsupport::expectPassesUnderX("MajStat.TheBoxesAfterTheDaysCloseWithTheirKeys");
}

} // namespace
