#pragma once
// The search windows over a real database, in a real main window: a few user
// files, the search bar hosted in the band barRecherche, and a small list
// window standing in for the users window (views 1 to 3) or the board (views 4
// to 9). The stand-in registers the list members the search windows call and
// does what the list would do to its recordset, so a test sees the rows the
// search, filter and sort select.

#include "../shell/ShellFixture.h"

#include "platform/commandbars/CommandBars.h"
#include "platform/db/Recordset.h"
#include "search/FenRech.h"
#include "search/Install.h"
#include "services/BoardLink.h"
#include "services/CallOuts.h"
#include "services/FilterBuilders.h"
#include "services/ListState.h"
#include "support/TestDatabase.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace searchtest {

using services::listState;
using testsupport::prompts;
using ui::Answer;

// A list window as the search windows see it: its form name and its view value,
// read as the real list window shows it: the users window through its registered
// member, the board through its link.
class StandInList : public QWidget, public services::BoardLink {
public:
    StandInList(const char* form, int shown) : view(shown)
    {
        setObjectName(QString::fromUtf8(form));
        if (isBoard()) services::setBoardLink(this);
        else services::CallOuts::setReader(services::members::FenUsagers::ModeAffichageUsager, [this] { return view; });
    }
    ~StandInList() override
    {
        if (isBoard()) {
            if (services::boardLink() == this) services::setBoardLink(nullptr);
        } else {
            services::CallOuts::setReader(services::members::FenUsagers::ModeAffichageUsager, {});
        }
    }
    grid::DataGrid* GrilleVisuaRep() override { return nullptr; }
    int ModeAffichageReservations() const override { return view; }
    QDate CDateTransports() const override { return {}; }
    void SetViewDate(int, QDate) override {}
    int view;

private:
    bool isBoard() const { return objectName() == QLatin1String("FenReservation"); }
};

class SearchTest : public shelltest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        database = std::make_unique<testsupport::TestDatabase>();
        for (auto [matricule, nom, prenom, annulations, aide] :
             {std::tuple{"00001", "Tremblay", "Marie", 0, 1}, {"00002", "O'Neil", "Jean", 3, 0},
              {"00003", "Gagnon", "Marie", 12, 0}, {"00004", "Roy", "Luc", 5, 1}})
            database->insert("Usagers", {{"Matricule", matricule}, {"Nom", nom}, {"Prenom", prenom},
                                         {"EtatDossier", "A"}, {"Annulations", annulations}, {"AideChauffeur?", aide},
                                         {"DateNaissance", "1950-03-0" + QString(matricule).right(1)}});
        search::installSearch();
        standInMembers();
        main().AddActiveForms();
        main().show();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        database.reset();
    }

    // The stand-in list window shown as the active child, and the main window on its view.
    void showList(int view)
    {
        const bool users = view >= 1 && view <= 3;
        auto* list = new StandInList(users ? "FenUsagers" : "FenReservation", view);
        QMdiSubWindow* sub = main().mdiArea()->addSubWindow(list);
        sub->show();
        main().mdiArea()->setActiveSubWindow(sub);
        main().SetModeAffichage(view);
    }

    search::FenRech& bar() { return services::Forms::load<search::FenRech>(); }
    db::Recordset& users()
    {
        db::Recordset& rs = database->data().Recordsets(QStringLiteral("QueryUsagersPlus"));
        if (!rs.isOpen()) rs.open();
        return rs;
    }
    QStringList shownUsers()
    {
        QStringList m;
        for (const QList<db::Value>& row : users().getRows({QStringLiteral("Matricule")})) m << row.value(0).toText();
        return m;
    }

    std::unique_ptr<testsupport::TestDatabase> database;

private:
    void standInMembers()
    {
        using services::CallOuts;
        namespace m = services::members;
        auto record = [this](const services::Member& member, std::function<void(int)> work) {
            CallOuts::set(member, [this, key = member.key(), work](int arg) {
                events << (arg ? QStringLiteral("%1(%2)").arg(key).arg(arg) : key);
                if (work) work(arg);
            });
        };
        record(m::FenUsagers::RechercherUsager, [this](int) {
            if (listState().CritereRecherche.isEmpty()) return;
            db::Recordset& rs = users();
            if (listState().DepartRecherche == 0) rs.moveFirst();
            if (!rs.find(listState().CritereRecherche)) ui::Prompt::message("Recherche", "Aucun champ trouvé.");
        });
        record(m::FenUsagers::FiltreUsager, [this](int) { users().setFilter(listState().strFiltreUsagers); });
        record(m::FenUsagers::AnnulerFiltreUsager, [this](int) {
            listState().strFiltreUsagers.clear();
            users().clearFilter();
        });
        record(m::FenUsagers::SelectModeTri,
               [this](int) { users().setSort(services::ConstruitOrdreTri(listState().ClefsTriUsagers)); });
        record(m::FenUsagers::SelectAutreTri, [](int) {
            CallOuts::call(m::FenTri::Show);
            CallOuts::call(m::FenUsagers::SelectModeTri, 4);
        });
        record(m::FenReservation::SelectAutreTri, [](int) { CallOuts::call(m::FenTri::Show); });
        record(m::FenReservation::FiltrerReservation, {});
        record(m::FenReservation::SelectModeTri, {});
        record(m::FenReservation::RechercherReservation, {});
    }
};

} // namespace searchtest
