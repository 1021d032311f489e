// The purge of closed user files: which files the list offers, the deletion of
// the current or selected files with the rows that are their own, a refusal
// that keeps every row, and a database another copy holds.
#include "MaintenanceFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "services/FenErreur.h"
#include "user_maintenance/FilePurgeWriter.h"
#include "user_maintenance/FenEpurationUsagers.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace maintenancetest {
namespace {

using user_maintenance::FenEpurationUsagers;
using Drive = std::function<void(FenEpurationUsagers&)>;

// Three closed files old enough to be purged are the common starting point. show prepares the list
// for a date, opens the window through its command and hands it to the test; the results are then
// read from the tables.
class Purge : public Maintenance {
protected:
    void SetUp() override
    {
        Maintenance::SetUp();
        // Closed 365 days before today or earlier: all three qualify.
        closedFile("00001", "Roy", "Luc", "2009-03-15");
        closedFile("O'2", "Tremblay", "Julie", "2008-06-01");
        closedFile("00003", "Gagnon", "Marc", "2007-01-10");
    }
    // The reason for closing has a default, and a null QVariant can be passed to get a file with a
    // date but no reason.
    void closedFile(const char* matricule, const char* nom, const char* prenom, const QVariant& date,
                    const QVariant& code = QStringLiteral("DECES"))
    {
        db.insert("Usagers", {{"Matricule", matricule}, {"Nom", nom}, {"Prenom", prenom}, {"EtatDossier", "F"},
                              {"CodeFermeture", code}, {"DateFermeture", date}});
    }
    // What the purge command leaves before it shows the window: the list for a date.
    void listUpTo(const QDate& date)
    {
        // The date must be set before the query is opened, since it decides which rows the list
        // holds.
        db.data().Commands("QueryDossiersFermes").setParameter(0, db::Value(date));
        db.data().openQuery("QueryDossiersFermes");
    }
    // The drive is copied into the handler, which closes the window with Annuler if the test has
    // left it open. Without a date the list runs up to today.
    void show(const Drive& drive, const QDate& date = kToday)
    {
        listUpTo(date);
        prompts().dialog("FenEpurationUsagers", [drive](QDialog& d) {
            auto& w = static_cast<FenEpurationUsagers&>(d);
            drive(w);
            if (w.isVisible()) w.btnAnnuler->click();
        });
        services::CallOuts::call(m::FenEpurationUsagers::Show);
    }
    // The same recordset feeds the grid, so its bookmarks can be given to the grid and its current
    // row and sort reflect what the window did.
    static db::Recordset& list() { return data::VelmoranData::instance().Recordsets("QueryDossiersFermes"); }
    // The matricules the grid shows, in its order.
    static QStringList shown(FenEpurationUsagers& w)
    {
        QStringList out;
        const QAbstractItemModel* model = w.dbgEpurationUsagers->model();
        for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, 0).data().toString();
        return out;
    }
    // Looks the row up by its matricule, so tests do not depend on the order of the list. A
    // missing file is recorded as a failure without stopping, because a fatal assertion cannot be
    // used in a function that returns a value; the caller then gets an empty bookmark.
    static db::Bookmark rowOf(const QString& matricule)
    {
        db::Recordset& rs = list();
        const int at = rs.fieldIndex("Matricule");
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.valueAt(r, at).toText() == matricule) return rs.bookmarkAt(r);
        ADD_FAILURE() << "not listed: " << matricule.toStdString();
        return {};
    }
    // Adds the file to the selection and leaves the current row to setBookmark, since the purge
    // treats the two differently.
    static void select(FenEpurationUsagers& w, const QString& matricule)
    {
        w.dbgEpurationUsagers->selBookmarks().add(rowOf(matricule));
    }
    // Sorted as text, so digits come before letters: "00001", "00003", then "O'2".
    QStringList files() { return rowsOf(R"(SELECT "Matricule" FROM "Usagers" ORDER BY "Matricule")"); }
    // Gives the first column of the result as texts. The query runs twice, once for the rows and
    // once for the name of that column, so it must be a plain SELECT with no side effect.
    QStringList rowsOf(const QString& sql)
    {
        QStringList out;
        for (const QVariant& v : db.select(sql).column(db.select(sql).columns.at(0))) out << v.toString();
        return out;
    }
    // The rows of a file's own and shared things, as "table:key" texts.
    void giveRows(const QString& matricule, int home, int extra)
    {
        // The home address is linked at rank 0, the complementary one at rank 1 and the shared
        // address 900 at rank 2. Only the links to 900 are made here: a test that needs the
        // address itself inserts it, once for all files.
        db.insert("Adresses", {{"NoAdresse", home}, {"TypeAdresse", "D"}, {"Rue", "rue Principale"}});
        db.insert("Adresses", {{"NoAdresse", extra}, {"TypeAdresse", "C"}, {"Rue", "rue du Travail"}});
        db.insert("AdressesUsagers", {{"Matricule", matricule}, {"NoAdresse", home}, {"RangAdresse", 0}});
        db.insert("AdressesUsagers", {{"Matricule", matricule}, {"NoAdresse", extra}, {"RangAdresse", 1}});
        db.insert("AdressesUsagers", {{"Matricule", matricule}, {"NoAdresse", 900}, {"RangAdresse", 2}});
        db.insert("NoTelephone", {{"Matricule", matricule}, {"Numero", "(450) 555-0001"}, {"Type", "C"}});
        db.insert("Demenagements", {{"Matricule", matricule}, {"NoAdresse", home}, {"Rue", "rue Neuve"}});
        db.insert("ModificationsAdmissions", {{"Matricule", matricule}, {"TypeAdmission", "AP"}});
        db.insert("TransportsEffectués", {{"Matricule", matricule}, {"DateTransport", "2008-05-01"}});
    }
    // A table name cannot be a bound parameter, so it is placed in the text, while the matricule
    // is bound and its apostrophe needs no escaping. The name is read as UTF-8 for accented tables
    // such as TransportsEffectués.
    int count(const char* table, const QString& matricule)
    {
        return int(db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"Matricule\" = ?").arg(QString::fromUtf8(table)),
                             {db::Value(matricule)})
                       .toLong());
    }
    QStringList addresses() { return rowsOf(R"(SELECT "NoAdresse" FROM "Adresses" ORDER BY "NoAdresse")"); }
    // Must be called before the action that fails. The title is checked first, as it separates a
    // file in use from a database error, then press picks the button. Both arguments are captured
    // by copy because the handler runs after this function has returned.
    static void answerError(const QString& title, const std::function<void(services::FenErreur&)>& press)
    {
        prompts().dialog("FenErreur", [=](QDialog& d) {
            auto& e = static_cast<services::FenErreur&>(d);
            EXPECT_EQ(e.txtNomErreur->text(), title);
            press(e);
        });
    }
};

// Two limits apply together: the file must have been closed for at least 365 days, and no later
// than the chosen date.
TEST_F(Purge, FilesClosedAYearAgoOrMoreAreListedUpToTheChosenDate)
{
    closedFile("00004", "Côté", "Ève", "2009-03-16");               // 364 days: never
    closedFile("00005", "Roy", "Paul", "2001-01-01", QVariant());   // a date but no reason
    db.insert("Usagers", {{"Matricule", "00006"}, {"Nom", "Ouvert"}, {"EtatDossier", "A"}});
    // Tomorrow as the chosen date still leaves out 00004, closed 364 days ago. March 15, 2009 is
    // the closing day of 00001 and keeps it, so the limit is inclusive; March 14 drops it. January
    // 9, 2007 is one day before the oldest closing, so nothing is left.
    const struct { QDate chosen; QStringList listed; } cases[] = {
        {kToday.addDays(1), {"00001", "O'2", "00003"}},
        {QDate(2009, 3, 15), {"00001", "O'2", "00003"}},
        {QDate(2009, 3, 14), {"O'2", "00003"}},
        {QDate(2007, 1, 9), {}},
    };
    for (const auto& c : cases) {
        show([&](FenEpurationUsagers& w) {
            // Both sides are sorted because only the content of the list matters here, not its
            // order.
            QStringList s = shown(w);
            s.sort();
            QStringList expected = c.listed;
            expected.sort();
            EXPECT_EQ(s, expected) << c.chosen.toString(Qt::ISODate).toStdString();
        }, c.chosen);
    }
    show([](FenEpurationUsagers& w) {
        EXPECT_EQ(w.windowTitle(), "Épuration des dossiers d'usagers fermés");
        QStringList captions;
        for (int i = 0; i < w.dbgEpurationUsagers->columnCount(); ++i) captions << w.dbgEpurationUsagers->column(i).caption();
        EXPECT_EQ(captions, QStringList({"Matricule", "Nom", "Prénom", "État du dossier", "Motif de fermeture",
                                         "Date de fermeture"}));
        // Moving the grid's row also moves the recordset's, so the state's name can be read from
        // the list: code F must appear as "Fermé".
        w.dbgEpurationUsagers->setBookmark(rowOf("00001"));
        EXPECT_EQ(list().value("NomEtatDossier").toText(), "Fermé");
    });
}

// With nothing selected, the purge takes the current row. The user, its links, telephones, moves
// and admission changes go, whereas an address goes only if nothing else uses it.
TEST_F(Purge, TheCurrentFileGoesWithItsOwnRowsAndSharedOnesStay)
{
    db.insert("Adresses", {{"NoAdresse", 900}, {"TypeAdresse", "P"}, {"CodeAdresse", "HOP"}});
    giveRows("O'2", 10, 11);
    // A second file with the same kinds of rows shows that the deletion stays within the purged
    // matricule.
    giveRows("00001", 20, 21);
    // Another user's reservation leaves from O'2's complementary address: that address stays.
    db.insert("ReservationsUsagersRéguliers", {{"NoReservationReg", 1}, {"Matricule", "00006"}, {"NoAdresseDepart", 11}});
    show([&](FenEpurationUsagers& w) {
        w.dbgEpurationUsagers->setBookmark(rowOf("O'2"));
        // The question is in the singular because one file is concerned; with a selection it
        // speaks of "tous ces dossiers".
        prompts().answer(ui::Answer::Yes, "Êtes-vous certain de vouloir effacer ce dossier d'usager?");
        w.btnEffacer->click();
        EXPECT_FALSE(shown(w).contains("O'2"));
        EXPECT_EQ(shown(w).size(), 2);
    });
    EXPECT_EQ(files(), QStringList({"00001", "00003"}));
    for (const char* table : {"AdressesUsagers", "NoTelephone", "Demenagements", "ModificationsAdmissions"})
        EXPECT_EQ(count(table, "O'2"), 0) << table;
    EXPECT_EQ(count("TransportsEffectués", "O'2"), 1) << "trips made stay for the statistics";
    // Of O'2's addresses, 10 had no other user and is gone, 11 is held by the reservation and 900
    // is still linked to 00001. Addresses 20 and 21 belong to the file that was kept.
    EXPECT_EQ(addresses(), QStringList({"11", "20", "21", "900"})) << "the home address is gone, the used ones stay";
    for (const char* table : {"AdressesUsagers", "NoTelephone", "Demenagements", "ModificationsAdmissions"})
        EXPECT_GT(count(table, "00001"), 0) << table;
}

// As soon as files are selected, the selection alone is purged: the current row, O'2, is not
// selected and must survive.
TEST_F(Purge, TheSelectedFilesGoAndTheCurrentOneStays)
{
    giveRows("00001", 20, 21);
    // The users list is opened before the purge, while it still has three files, so the count of 1
    // below proves that an open list is refreshed.
    db.data().openQuery("QueryUsagersPlus");
    show([&](FenEpurationUsagers& w) {
        w.dbgEpurationUsagers->setBookmark(rowOf("O'2"));
        select(w, "00003");
        select(w, "00001");
        prompts().answer(ui::Answer::Yes, "Êtes-vous certain de vouloir effacer tous ces dossiers d'usagers?");
        w.btnEffacer->click();
        EXPECT_EQ(shown(w), QStringList({"O'2"}));
        EXPECT_EQ(w.dbgEpurationUsagers->selBookmarks().count(), 0);
    });
    EXPECT_EQ(files(), QStringList({"O'2"}));
    EXPECT_EQ(db.data().Recordsets("QueryUsagersPlus").recordCount(), 1) << "the users list no longer shows them";
    EXPECT_EQ(count("AdressesUsagers", "00001"), 0);
    EXPECT_EQ(addresses(), QStringList()) << "both addresses were 00001's alone";
}

// The purge is all or nothing. 00001 could be deleted and is selected first, but O'2 is held by
// reservations, so the rows of 00001 must all still be there afterwards.
TEST_F(Purge, AHeldFileKeepsEveryFileOfThePurgeAndTheListAsItWas)
{
    giveRows("00001", 20, 21);
    db.insert("ReservationsUsagersRéguliers", {{"NoReservationReg", 1}, {"Matricule", "O'2"}});
    db.insert("ReservationsUsagersOccasionnels", {{"NoReservationOcc", 1}, {"Matricule", "O'2"}});
    db.insert("ReservationsUsagersOccasionnels", {{"NoReservationOcc", 2}, {"Matricule", "O'2"}});
    show([&](FenEpurationUsagers& w) {
        select(w, "00001");
        select(w, "O'2");
        prompts().answer(ui::Answer::Yes, "tous ces dossiers");
        answerError("Retrait impossible.", [](services::FenErreur& e) {
            // Two files are selected but one is held, so the first line is in the singular and
            // only O'2 is named. Its counts follow the rows inserted above: one regular
            // reservation, two occasional ones.
            EXPECT_EQ(e.txtDescriptionErreur->text(),
                      "Ce dossier d'usager est utilisé par une autre table.\n"
                      "O'2 Tremblay, Julie: 1 réservation régulière, 2 réservations occasionnelles.\n"
                      "Aucun dossier n'a été effacé.");
            e.btnOK->click();
        });
        w.btnEffacer->click();
        EXPECT_EQ(shown(w).size(), 3);
        EXPECT_EQ(w.dbgEpurationUsagers->selBookmarks().count(), 2) << "the selection is kept";
    });
    EXPECT_EQ(files(), QStringList({"00001", "00003", "O'2"}));
    for (const char* table : {"AdressesUsagers", "NoTelephone", "Demenagements", "ModificationsAdmissions"})
        EXPECT_GT(count(table, "00001"), 0) << table;
    EXPECT_EQ(addresses(), QStringList({"20", "21"}));
}

// A lock is a passing state, unlike a file in use, so it has its own title and text and can be
// retried from the error window.
TEST_F(Purge, ALockedDatabaseIsToldAsSuchAndRetriedOnceFree)
{
    // A short wait, in milliseconds, makes the purge give up quickly on the lock that the test
    // holds on purpose.
    db.connection().setBusyTimeout(50);
    testsupport::OtherCopy other(db.path());
    // BEGIN IMMEDIATE takes SQLite's write lock at once without changing anything. The purge
    // cannot write, yet reading still works, which lets the handler below check that 00003 is
    // there.
    other.execute("BEGIN IMMEDIATE");
    show([&](FenEpurationUsagers& w) {
        w.dbgEpurationUsagers->setBookmark(rowOf("00003"));
        prompts().answer(ui::Answer::Yes, "ce dossier d'usager?");
        answerError("Retrait du dossier d'usager impossible.", [&](services::FenErreur& e) {
            EXPECT_TRUE(e.txtDescriptionErreur->text().contains("verrouillée par un autre poste"));
            EXPECT_FALSE(e.txtDescriptionErreur->text().contains("utilisé par une autre table"));
            EXPECT_EQ(rowsOf(R"(SELECT "Matricule" FROM "Usagers" WHERE "Matricule" = '00003')").size(), 1);
            // The lock must be released before the retry is pressed, or the second attempt would
            // meet it again.
            other.execute("ROLLBACK");
            e.btnRetry->click();
        });
        w.btnEffacer->click();
        EXPECT_FALSE(shown(w).contains("00003"));
    });
    EXPECT_EQ(files(), QStringList({"00001", "O'2"}));
}

TEST_F(Purge, NoAnswerOrAnEmptyListDeletesNothing)
{
    show([&](FenEpurationUsagers& w) {
        w.dbgEpurationUsagers->setBookmark(rowOf("00001"));
        // The queued answer also shows that the Enter key pressed in the grid reached the delete
        // command.
        prompts().answer(ui::Answer::No, "ce dossier d'usager?");
        QTest::keyClick(w.dbgEpurationUsagers, Qt::Key_Return);   // Enter presses Effacer
        EXPECT_EQ(shown(w).size(), 3);
    });
    // The date precedes each closing, so the window opens on an empty list, where both buttons
    // must do nothing. Escape then closes it, and show has no need to press Annuler.
    show([&](FenEpurationUsagers& w) {
        w.btnEffacer->click();   // nothing listed: nothing asked
        w.btnSelectAll->click();
        EXPECT_EQ(w.dbgEpurationUsagers->selBookmarks().count(), 0);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }, QDate(2000, 1, 1));
    EXPECT_EQ(files().size(), 3);
}

// Selecting everything must leave the list on its first row, position 1 since positions count from
// one. Grouping the grid must sort the list by the grouped columns, in their order.
TEST_F(Purge, SelectAllAndNoneAndTheGroupingSort)
{
    show([&](FenEpurationUsagers& w) {
        w.btnSelectAll->click();
        EXPECT_EQ(w.dbgEpurationUsagers->selBookmarks().count(), 3);
        EXPECT_EQ(list().absolutePosition(), 1) << "back on the first row";
        w.btnUnselectAll->click();
        EXPECT_EQ(w.dbgEpurationUsagers->selBookmarks().count(), 0);

        grid::DataGrid& g = *w.dbgEpurationUsagers;
        int cancel = 0;
        g.groupColumns().add("Nom");
        g.groupColumns().add("Prenom");
        // The signal is emitted by hand after the group columns are changed, to stand for a user
        // regrouping the grid; the window answers it by setting the sort.
        emit g.groupingChange(1, 2, cancel);
        EXPECT_EQ(list().sort(), "[Nom], [Prenom]");
        // By name the order is Gagnon, Roy, Tremblay, hence 00003, 00001, O'2.
        EXPECT_EQ(shown(w), QStringList({"00003", "00001", "O'2"}));
        g.groupColumns().clear();
        emit g.groupingChange(-1, 1, cancel);
        EXPECT_EQ(list().sort(), "");
    });
}

// The text is built by a static function from a plain list, so neither the fixture nor a database
// is needed.
TEST(PurgeRefusal, ALongListNamesTenFilesAndCountsTheOthers)
{
    QList<user_maintenance::DossierRetenu> retenus;
    // Numbers are padded to five digits, so 1 becomes "00001". The name is left empty, and the
    // line then goes straight from the matricule to the colon.
    for (int i = 1; i <= 12; ++i)
        retenus << user_maintenance::DossierRetenu{QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), {},
                                                   {QStringLiteral("1 réservation régulière")}};
    const QStringList lines = user_maintenance::FilePurgeWriter::descriptionRefus(retenus).split(u'\n');
    // Twelve held files give 13 lines: the heading, ten files, one line for the 2 others and the
    // closing sentence.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.first(), "Ces dossiers d'usagers sont utilisés par une autre table.");
    EXPECT_EQ(lines.at(1), "00001: 1 réservation régulière.");
    EXPECT_EQ(lines.at(11), "… et 2 autres dossiers retenus.");
    EXPECT_EQ(lines.last(), "Aucun dossier n'a été effacé.");
}

} // namespace
} // namespace maintenancetest
