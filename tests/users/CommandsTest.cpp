// The users list's commands: deletions of admission modifications and moves,
// reactivation, the switch to the board, and which commands the main window
// offers while the windows they open are not there.
#include "services/MainWindowLink.h"
#include "UsersFixture.h"

#include "platform/db/Clock.h"
#include "services/FenErreur.h"
#include "shell/CommandTable.h"

#include <QPushButton>

namespace userstest {
namespace {

// Sets the day to 15 March 2010 and adds one open file, 00001, and two closed ones, 00002 and
// 00003. The tests date their rows around that day, and compare the calls that reach other windows
// through events.
class Commands : public UsersList {
protected:
    void SetUp() override
    {
        UsersList::SetUp();
        db::Clock::set(QDateTime(QDate(2010, 3, 15), QTime(9, 0)));
        addUser("00001", "Roy", "Luc");
        addUser("00002", "Tremblay", "Julie", "F", {{"CodeFermeture", "DEC"}, {"DateFermeture", "2009-05-01"}});
        addUser("00003", "Gagnon", "Marc", "F", {{"CodeFermeture", "DEC"}, {"DateFermeture", "2009-06-01"}});
    }
    // An admission modification taking effect on that date; its number.
    qint64 addChange(const QString& matricule, const QString& effect)
    {
        // An empty effect is stored as NULL rather than as an empty text, which gives the
        // modification without a date that the first test needs.
        db.insert(
            "ModificationsAdmissions",
            {{"Matricule", matricule}, {"DateEntreeEnVigueur", effect.isEmpty() ? QVariant() : QVariant(effect)}});
        // The insert hands back no number here, so the highest NoModi is taken for the new row's.
        // That holds while numbers go upwards and nothing else inserts in between.
        return db.scalar(R"(SELECT max("NoModi") FROM "ModificationsAdmissions")").toLong();
    }
    QVariantList remainingChanges()
    {
        return db.select(R"(SELECT "NoModi" FROM "ModificationsAdmissions" ORDER BY "NoModi")").column("NoModi");
    }
    // Builds the grid's selection one row at a time: the recordset moves to the file, then that
    // row's bookmark joins the selection. Nothing is cleared first, so calls add up, and the last
    // file named is left as the current row.
    void select(std::initializer_list<const char*> matricules)
    {
        for (const char* m : matricules) {
            goTo(QString::fromUtf8(m));
            grid().selBookmarks().add(rs().bookmark());
        }
    }
    // Stands in for a window's member: a call is written to events as its key and argument, for
    // example FenAddUsager.ModifierDossierUsager(0), and no window opens. The lambda holds this,
    // so it must not be called once the fixture is gone.
    void fake(const services::Member& member)
    {
        services::CallOuts::set(member, [this, key = member.key()](int arg) {
            events << QStringLiteral("%1(%2)").arg(key).arg(arg);
        });
    }
    // Calls in the order they came. BoardOpenerRecorded writes here too, so that the order between
    // a window and the board can be compared.
    QStringList events;
};

TEST_F(Commands, AChangeIsDeletedOnlyBeforeItTakesEffect)
{
    struct Case { const char* effect; bool deleted; };
    // Against a today of 15 March: the 16th is still ahead and may go, the 15th already counts as
    // in effect, and a modification without a date is refused like a past one.
    for (const Case& c : {Case{"2010-03-16", true}, Case{"2010-03-15", false}, Case{"", false}}) {
        const qint64 no = addChange("00001", QString::fromUtf8(c.effect));
        open(2);
        data::VelmoranData::instance().openQuery("QueryModiAdmission");
        // The search starts at the first row, so it does not depend on where the recordset stood.
        // It is an ASSERT because the deletion acts on the current row and would otherwise be
        // tried on another one.
        ASSERT_TRUE(rs().find("NoModi = " + QString::number(no), 0, true, rs().bookmarkAt(0)));
        prompts().answer(ui::Answer::Yes, "Désirez-vous vraiment effacer cette modification?");
        // The refusal comes as a second box after the question was answered Yes, so the two
        // answers are queued in that order.
        if (!c.deleted) prompts().answer(ui::Answer::Ok, "Date d'entrée en vigueur passée");
        list().EffacerUsager();
        EXPECT_EQ(remainingChanges().contains(no), !c.deleted) << c.effect;
        db.exec(R"(DELETE FROM "ModificationsAdmissions")");
    }
}

TEST_F(Commands, TheAdmissionAFileNamesIsNotDeleted)
{
    // 1 June is well after the fixture's day, so the date alone would let this one go. What
    // refuses it is NoModiActive, set just below, with the same message as a past date.
    const qint64 no = addChange("00001", "2010-06-01");
    db.exec(R"(UPDATE "Usagers" SET "NoModiActive" = ? WHERE "Matricule" = '00001')", {no});
    open(2);
    prompts().answer(ui::Answer::Yes, "cette modification");
    prompts().answer(ui::Answer::Ok, "Date d'entrée en vigueur passée");
    list().EffacerUsager();
    EXPECT_EQ(remainingChanges(), QVariantList{no});
}

TEST_F(Commands, ThreeSelectedChangesStopAtTheRefusedSecond)
{
    // Dates chosen around 15 March: a and c lie ahead, b is past. The deletion takes them in turn,
    // removes a, is refused at b and does not reach c, which stays although its own date would
    // allow it.
    const qint64 a = addChange("00001", "2010-04-01"), b = addChange("00002", "2010-01-01"),
                 c = addChange("00003", "2010-05-01");
    open(2);
    select({"00001", "00002", "00003"});
    prompts().answer(ui::Answer::Yes, "Désirez-vous vraiment effacer tous ces modifications?");
    prompts().answer(ui::Answer::Ok, "Date d'entrée en vigueur passée");
    list().EffacerUsager();
    EXPECT_EQ(remainingChanges(), (QVariantList{b, c}));
    EXPECT_EQ(rs().recordCount(), 2) << "the list refreshed";
    (void)a;
}

TEST_F(Commands, SelectedMovesAreDeletedInOneWriteAndNothingWhenDeclined)
{
    for (const char* m : {"00001", "00002", "00003"})
        db.insert("Demenagements", {{"Matricule", m}, {"DateEntreeVigueur", "2001-01-01"}});
    open(3);
    // The selection outlives the declined question: the second EffacerUsager below works on these
    // same two rows without selecting again.
    select({"00001", "00003"});
    prompts().answer(ui::Answer::No, "tous ces déménagements");
    list().EffacerUsager();
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "Demenagements")").toLong(), 3);
    prompts().answer(ui::Answer::Yes, "Désirez-vous vraiment effacer tous ces déménagements?");
    list().EffacerUsager();
    EXPECT_EQ(db.select(R"(SELECT "Matricule" FROM "Demenagements")").column("Matricule"), QVariantList{"00002"});
}

TEST_F(Commands, AFailedDeletionWritesNothing)
{
    for (const char* m : {"00001", "00002"}) db.insert("Demenagements", {{"Matricule", m}});
    open(3);
    select({"00001", "00002"});
    // The table refuses to delete the second row's move: the first one's deletion is undone with it.
    db.exec(R"(CREATE TRIGGER "NoDelete" BEFORE DELETE ON "Demenagements" WHEN old."Matricule" = '00002'
               BEGIN SELECT RAISE(ABORT, 'refused'); END)");
    prompts().answer(ui::Answer::Yes, "tous ces déménagements");
    prompts().dialog("FenErreur", [](QDialog& d) { static_cast<services::FenErreur&>(d).btnOK->click(); });
    list().EffacerUsager();
    EXPECT_EQ(db.scalar(R"(SELECT count(*) FROM "Demenagements")").toLong(), 2);
}

TEST_F(Commands, ReactivationClearsTheClosingOfTheSelectedFiles)
{
    open(1);
    EXPECT_EQ(shown("Matricule"), (QStringList{"00001", "[00002]", "[00003]"}));
    goTo("00001");
    select({"00002", "00003"});
    prompts().answer(ui::Answer::Yes, "Êtes-vous certain de vouloir réactiver tous ces dossiers?");
    main().ActiveBar_ToolClick("btnReactiver");
    const auto rows =
        db.select(R"(SELECT "EtatDossier", "CodeFermeture", "DateFermeture" FROM "Usagers" ORDER BY "Matricule")");
    EXPECT_EQ(rows.column("EtatDossier"), (QVariantList{"A", "A", "A"}));
    EXPECT_EQ(rows.column("CodeFermeture"), (QVariantList{QVariant(), QVariant(), QVariant()}));
    EXPECT_EQ(rows.column("DateFermeture"), (QVariantList{QVariant(), QVariant(), QVariant()}));
    EXPECT_EQ(shown("Matricule"), (QStringList{"00001", "00002", "00003"})) << "refreshed, no brackets";
}

TEST_F(Commands, ReactivationNeedsTheClosingRightAndTheFilesView)
{
    open(1);
    goTo("00002");
    auto op = operatorWith("OP1");
    op.setRight(Right::AccesUsagersRetirer, false);
    services::setCurrentOperator(op);
    prompts().answer(ui::Answer::Ok, "Accès refusé: Vous n'avez pas la permission!");
    main().ActiveBar_ToolClick("btnReactiver");
    // The right comes back first, so in view 2 it is the view alone that leaves the command
    // without effect. No message is queued for that call.
    services::setCurrentOperator(operatorWith("OP1"));
    open(2);
    main().ActiveBar_ToolClick("btnReactiver");   // nothing in view 2
    EXPECT_EQ(db.scalar(R"(SELECT "EtatDossier" FROM "Usagers" WHERE "Matricule" = '00002')").toText(), "F");
}

TEST_F(Commands, ModifyingAClosedFileAsksFirst)
{
    fake(m::FenAddUsager::ModifierDossierUsager);
    open(1);
    goTo("00002");
    prompts().answer(ui::Answer::No, "Voulez-vous modifier ce dossier déjà fermé?");
    main().ActiveBar_ToolClick("btnModifierUsagers");
    EXPECT_TRUE(events.isEmpty());
    prompts().answer(ui::Answer::Yes, "Voulez-vous modifier ce dossier déjà fermé?");
    main().ActiveBar_ToolClick("btnModifierUsagers");
    EXPECT_EQ(events, QStringList{"FenAddUsager.ModifierDossierUsager(0)"});
}

TEST_F(Commands, DoubleClickConsultsTheViewsOwnRow)
{
    fake(m::FenAddUsager::ConsulterDossierUsager);
    fake(m::FenModiUsager::ConsulterModiAdmission);
    fake(m::FenDemenagement::ConsulterDemenagement);
    for (int view : {1, 2, 3}) {
        open(view);
        emit grid().dblClick();
    }
    EXPECT_EQ(events, (QStringList{"FenAddUsager.ConsulterDossierUsager(0)", "FenModiUsager.ConsulterModiAdmission(0)",
                                   "FenDemenagement.ConsulterDemenagement(0)"}));
}

// The main window's link, but for its board opener, which only records that it ran.
class BoardOpenerRecorded : public services::MainWindowLink {
public:
    // The current link is taken before this object replaces it, so one must already be set, which
    // is why the test calls main() first. The destructor puts that link back, also when the test
    // ends early.
    BoardOpenerRecorded(QStringList& events) : real_(*services::mainWindowLink()), events_(events)
    {
        services::setMainWindowLink(this);
    }
    ~BoardOpenerRecorded() override { services::setMainWindowLink(&real_); }
    int ModeAffichage() const override { return real_.ModeAffichage(); }
    bool FenUsagersDejaOuvert() const override { return real_.FenUsagersDejaOuvert(); }
    bool FenReservationDejaOuvert() const override { return real_.FenReservationDejaOuvert(); }
    void setFenUsagersDejaOuvert(bool open) override { real_.setFenUsagersDejaOuvert(open); }
    void setFenReservationDejaOuvert(bool open) override { real_.setFenReservationDejaOuvert(open); }
    void SetModeAffichage(int mode) override { real_.SetModeAffichage(mode); }
    void ResetBarreBoutons() override { real_.ResetBarreBoutons(); }
    // Reports true without opening a window. Its place in events shows whether the board was
    // opened before or after the mode was set.
    bool AfficheFenetreReservations() override
    {
        events_ << "board";
        return true;
    }
    QString programFolder() const override { return real_.programFolder(); }
    commandbars::CommandBars* ActiveBar() override { return real_.ActiveBar(); }
    QString activeListWindow() const override { return real_.activeListWindow(); }
    QWidget* widget() override { return real_.widget(); }
    void RechercheProchain() override { real_.RechercheProchain(); }
    bool AfficheFenetreUsagers() override { return real_.AfficheFenetreUsagers(); }
    void AfficheBandeUsagers() override { real_.AfficheBandeUsagers(); }

private:
    services::MainWindowLink& real_;
    QStringList& events_;
};

TEST_F(Commands, SwapToTheBoardByTheReservationsTheUserHas)
{
    fake(m::FenReservation::SetMode1Usager);
    main();
    BoardOpenerRecorded recorded(events);
    db.insert("ReservationsUsagersOccasionnels",
              {{"NoReservationOcc", 1}, {"Matricule", "00002"}, {"DateTransport", "2010-03-20"}});
    db.insert("ReservationsUsagersRéguliers", {{"NoReservationReg", 1}, {"Matricule", "00003"}});
    open(1);
    // 00003 has a regular reservation: view 4, with the mode set to 1 before the board. 00002 has
    // an occasional one: view 7, with the mode set to 1 after the board. 00001 has none: view 4,
    // with 0 passed twice. In the three cases a first call with 0 precedes the rest.
    struct Case { const char* matricule; int view; QStringList calls; };
    for (const Case& c :
         {Case{"00003", 4, {"FenReservation.SetMode1Usager(0)", "FenReservation.SetMode1Usager(1)", "board"}},
          Case{"00002", 7, {"FenReservation.SetMode1Usager(0)", "board", "FenReservation.SetMode1Usager(1)"}},
          Case{"00001", 4, {"FenReservation.SetMode1Usager(0)", "FenReservation.SetMode1Usager(0)", "board"}}}) {
        // The swap before left ModeAffichage at 4 or 7, so a case goes back to the files first.
        open(1);
        goTo(QString::fromUtf8(c.matricule));
        events.clear();
        list().SwapReservation();
        EXPECT_EQ(events, c.calls) << c.matricule;
        EXPECT_EQ(main().ModeAffichage, c.view) << c.matricule;
    }
    // A view without a current row: the board on view 4 for every user.
    open(3);
    events.clear();
    list().SwapReservation();
    EXPECT_EQ(events, (QStringList{"board", "FenReservation.SetMode1Usager(0)"}));
    EXPECT_EQ(main().ModeAffichage, 4);
}

TEST_F(Commands, CommandsWaitForTheWindowsTheyOpen)
{
    open(1);
    for (const char* tool : {"btnImprimer", "btnSwap", "btnCreer"})
        EXPECT_FALSE(mainTool(tool).isEnabled()) << tool;
    EXPECT_FALSE(mainTool("btnRetirer").isEnabled()) << "closing a file needs the closing window";
    open(2);
    EXPECT_TRUE(mainTool("btnRetirer").isEnabled()) << "views 2 and 3 delete here";
    // Registering a member is what makes its window count as there. The buttons are worked out
    // again when a view opens, hence the second open(1).
    fake(m::FenImprimer::Show);
    fake(m::FenAddUsager::AjouterUsager);
    open(1);
    EXPECT_TRUE(mainTool("btnImprimer").isEnabled());
    EXPECT_TRUE(mainTool("btnCreer").isEnabled());
}

TEST(UsersInstall, EveryMemberOfTheUsersListTheMainWindowCallsIsRegistered)
{
    // The registry is shared by the whole program, so it is emptied first: what is found below can
    // then come only from installFenUsagers.
    services::CallOuts::clear();
    users::installFenUsagers();
    for (const shell::Command& c : shell::commandTable()) {
        if (c.users && c.users->member && QString::fromUtf8(c.users->member->owner) == "FenUsagers") {
            EXPECT_TRUE(services::CallOuts::has(*c.users->member)) << c.tool.toStdString();
        }
    }
    // Checked by name, so that they are covered whether or not the command table leads to them.
    for (const services::Member& member : {m::FenUsagers::RechercherUsager, m::FenUsagers::FiltreUsager,
                                           m::FenUsagers::SelectModeTri, m::FenUsagers::AnnulerFiltreUsager,
                                           m::FenUsagers::ReactiverDossier, m::FenUsagers::AfficheTri})
        EXPECT_TRUE(services::CallOuts::has(member)) << member.key().toStdString();
    services::CallOuts::clear();
}

} // namespace
} // namespace userstest
