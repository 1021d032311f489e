#include "shell/Startup.h"
#include "shell/Install.h"

#include "data/DatabaseFile.h"
#include "data/VelmoranData.h"
#include "platform/db/Clock.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Prompt.h"
#include "services/CallOuts.h"
#include "services/DatedChanges.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/HistoryModule.h"
#include "services/RefreshFonctions.h"
#include "services/RuntimeError.h"
#include "services/StringTable.h"
#include "shell/Compaction.h"
#include "shell/DatabaseChange.h"
#include "shell/FenRepertoire.h"
#include "shell/FenSplash.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/MainWindowSettings.h"
#include "shell/Purges.h"
#include "shell/fenAbout.h"
#include "shell/fenLogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <sqlite3.h>

namespace shell {

using services::Forms;
using settings::Registry;

namespace {

db::Connection& connexion() { return data::VelmoranData::instance().VelmoranJet4(); }

// The location failures: the error routine with style 1, whose only choice ends
// the program; `pourquoi` tells why the files tried could not be used.
QString descriptionLocalisation(const QStringList& pourquoi = {})
{
    return (QStringList{services::LoadResString(str::DataSourceNotFound)} + pourquoi).join(QLatin1Char('\n'));
}

void echecLocalisation(int title, const QStringList& pourquoi = {})
{
    QString t = services::LoadResString(title);
    QString d = descriptionLocalisation(pourquoi);
    services::TraiteErreur(t, d, 1);
}

// The description of a database file that cannot be used, naming it.
QString refusDe(const QString& path, const QString& raison)
{
    return QStringLiteral("Impossible d'utiliser la base de données « %1 » : %2").arg(path, raison);
}

// What the start has to tell of the files it passed over: why the one the settings
// name, or the program folder's when it is something else than a missing file,
// was not used; and the file picked in the folder picker, remembered only once it
// has opened.
struct Localisation {
    QStringList passes;
    QString choisi;
};
Localisation& localisation()
{
    static Localisation l;
    return l;
}

// The database chosen in the picker, remembered for the next start once it has
// opened; `refus`, why the files tried could not be used, is told first.
QString choisitBaseDonneesApres(const QStringList& refus)
{
    if (!refus.isEmpty())
        ui::Prompt::message(QStringLiteral("Velmoran"),
                            refus.join(QLatin1Char('\n')) +
                                QStringLiteral("\n\nChoisissez le dossier de la base de données de Velmoran."),
                            ui::Buttons::Ok, ui::Icon::Warning);
    return localisation().choisi = choisitBaseDonnees();
}

// Once `path` is open: a file picked is remembered; another than the file the
// settings name is said, with why that one was not used.
void ditCeQuiEstOuvert(const QString& path, const QStringList& refus)
{
    Localisation& l = localisation();
    if (!l.choisi.isEmpty() && l.choisi == path) Registry::write(QStringLiteral("Database"), path);
    const Registry::Read nommee = Registry::read(QStringLiteral("Database"));
    const QStringList pourquoi = l.passes + refus;
    l = {};
    if (!nommee.ok() || nommee.text.isEmpty() || QFileInfo(nommee.text) == QFileInfo(path)) return;
    ui::Prompt::message(QStringLiteral("Velmoran"),
                        pourquoi.join(QLatin1Char('\n')) +
                            QStringLiteral("\n\nVelmoran ouvre à la place la base de données « %1 ».").arg(path),
                        ui::Buttons::Ok, ui::Icon::Warning);
}

std::optional<MainWindowOptions> optionsDeLaBase()
{
    if (!data::VelmoranData::hasInstance()) return std::nullopt;
    db::Recordset& rs = data::VelmoranData::instance().rsQueryOptions();
    if (!rs.isOpen()) rs.open();
    if (rs.recordCount() == 0) return std::nullopt;
    if (!rs.hasCurrentRow()) rs.moveFirst();
    MainWindowOptions o;
    for (auto [field, target] : {std::pair{"LayoutToolbar", &o.LayoutToolbar}, {"LayoutGrid", &o.LayoutGrid}}) {
        const db::Value v = rs.value(QString::fromLatin1(field));
        if (!v.isNull()) *target = v.toBool();
    }
    return o;
}

} // namespace

QString nomBaseDonnees() { return QStringLiteral("Velmoran.mdb"); }
QString baseDonneesProgramme() { return QDir(programFolder()).filePath(nomBaseDonnees()); }

QString choisitBaseDonnees()
{
    const QString folder =
        Forms::load<FenRepertoire>().Rechercher(nomBaseDonnees(), QStringLiteral("Base de données de Velmoran"));
    return folder.isEmpty() ? QString() : QDir(folder).filePath(nomBaseDonnees());
}

bool LocaliseBaseDonnees()
{
    const Registry::Read stored = Registry::read(QStringLiteral("Database"));
    if (stored.status == Registry::Status::Failed) {
        echecLocalisation(str::DatabaseUnreadable);
        return false;
    }
    // A file passed over is said, with why: the one the settings name, and the
    // program folder's unless it is plainly not there (a first start).
    localisation() = {};
    QStringList& passes = localisation().passes;
    const auto fichier = [&](const QString& candidate, bool nomme) {
        const QFileInfo info(candidate);
        if (info.isFile()) return true;
        if (nomme || info.isDir() || info.isSymLink())
            passes << refusDe(candidate, data::checkDatabaseFile(candidate).reason);
        return false;
    };
    QString path;
    if (stored.ok() && !stored.text.isEmpty() && fichier(stored.text, true)) path = stored.text;
    else if (fichier(baseDonneesProgramme(), false)) path = baseDonneesProgramme();
    else path = choisitBaseDonneesApres(passes);
    if (path.isEmpty()) {
        echecLocalisation(str::SearchCancelled, passes);
        return false;
    }
    services::ErrorTrap trap(services::LoadResString(str::DatabaseUnreadable), 1, descriptionLocalisation());
    return trap.step([&] {
        db::Connection& c = connexion();
        if (c.isOpen()) c.close();
        c.setProperty(QStringLiteral("Data Source"), path);
        c.setProperty(QStringLiteral("Prompt"), 4);
    });
}

QString openForWriting(db::Connection& c, const QString& path, const std::function<void(double)>& upgrade)
{
    if (c.isOpen()) c.close();
    c.setDataSource(path);
    const QFileInfo file(path);
    const QString dossier = file.absolutePath();
    auto refus = [&](const QString& raison) { return refusDe(path, raison); };
    // The folder first: the engine writes its journal files beside the database.
    auto lectureSeule = [&] {
        if (!QFileInfo(dossier).isWritable())
            return refus(QStringLiteral("son dossier « %1 » est en lecture seule ; Velmoran doit pouvoir y "
                                        "créer les fichiers du journal de la base.").arg(dossier));
        return refus(QStringLiteral("le fichier est en lecture seule ; Velmoran doit pouvoir y écrire."));
    };
    // Not there, or a folder: the check says which.
    if (!file.isFile()) return refus(data::checkDatabaseFile(path).reason);
    if (!QFileInfo(dossier).isWritable() || !file.isWritable()) return lectureSeule();
    // Looked at read-only first: the opening switches the journal mode, which
    // writes to the file, and the upgrade writes to its tables. A write left
    // unfinished is undone first, once the file it leaves has been looked at.
    data::DatabaseFileCheck check = data::checkDatabaseFile(path);
    if (check.verdict == data::DatabaseFileCheck::Verdict::Interrupted) check = data::recoverInterruptedWrite(path);
    if (!check.usable()) return refus(check.reason);
    try {
        c.open();
    } catch (const db::DbException& e) {
        // The engine's own words stay in the connection's errors, for the details.
        switch (e.error().engineCode & 0xff) {
        case SQLITE_READONLY: return lectureSeule();
        case SQLITE_NOTADB: return refus(QStringLiteral("ce fichier n'est pas une base de données."));
        case SQLITE_CORRUPT: return refus(QStringLiteral("base de données endommagée."));
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return refus(QStringLiteral("le fichier est verrouillé par un autre programme."));
        default: return refus(QStringLiteral("le fichier ne peut pas être ouvert."));
        }
    }
    // The engine opens a file it cannot write read-only: every later write would fail.
    if (sqlite3_db_readonly(c.handle(), "main") == 1) {
        c.close();
        return lectureSeule();
    }
    // A file made by an earlier version is brought to the present schema, and marked, once it is known writable.
    auto& data = data::VelmoranData::instance();
    if (&c == &data.VelmoranJet4()) data.upgradeSchema(upgrade);
    return {};
}

bool OuvreBaseDonnees(const std::function<void(double)>& upgrade)
{
    db::Connection& c = connexion();
    for (;;) {
        // The file given by the location, then once the program folder's, else the one picked.
        const QString premier = c.dataSource();
        QStringList refus;
        auto essaie = [&](const QString& path) {
            const QString raison = openForWriting(c, path, upgrade);
            if (!raison.isEmpty()) {
                refus << raison;
                return false;
            }
            // Once a file opens, the earlier failures are not this run's to report, but the operator is told
            // when it is not the one the settings name.
            services::forgetPendingErrors();
            ditCeQuiEstOuvert(path, refus);
            return true;
        };
        if (essaie(premier)) return true;
        const QString programme = baseDonneesProgramme();
        if (QFileInfo(programme).isFile()) {
            if (QFileInfo(programme) != QFileInfo(premier) && essaie(programme)) return true;
        } else {
            const QString path = choisitBaseDonneesApres(localisation().passes + refus);
            if (path.isEmpty()) {
                // The reasons were said in French; the engine's words are no more use.
                services::forgetPendingErrors();
                echecLocalisation(str::SearchCancelled, refus);
                return false;
            }
            if (essaie(path)) return true;
        }
        // Reported as the start-up reports its failures, with each file tried and why.
        services::ErrorTrap trap(services::LoadResString(str::ErrorInitialisingWindows), 0, refus.join(QLatin1Char('\n')));
        switch (trap.report()) {
        case services::ResultRetry: c.setDataSource(premier); continue;
        case services::ResultContinue: return true;   // the start-up goes on without a database
        default: return false;
        }
    }
}

void installShell()
{
    setMainWindowOptionsProvider(optionsDeLaBase);
    setConnectionCloser([] {
        if (data::VelmoranData::hasInstance()) data::VelmoranData::instance().VelmoranJet4().close();
    });
    using services::CallOuts;
    namespace m = services::members;
    CallOuts::set(m::fenAbout::Show, [](int) { ui::Prompt::runModal(Forms::load<fenAbout>()); });
    CallOuts::set(m::ChangeBaseDonnees, [](int) { ChangeBaseDonnees(); });
    CallOuts::set(m::RafraichirTout, [](int) { services::RafraichirTout(); });
    CallOuts::set(m::EpureStatistiques, [](int) { EpureStatistiques(); });
}

void finDuProgramme()
{
    if (auto* main = Forms::find<FenetrePrincipale1>()) {
        main->Unload();
        main->hide();
    }
    Forms::unloadLater<FenetrePrincipale1>();
}

bool Main()
{
    FenSplash splash;
    splash.show();
    splash.repaint();

    services::ErrorTrap trap(services::LoadResString(str::ErrorInitialisingWindows), 0);
    bool continuer = true;   // false once a step ended the program
    // One statement of the sequence, under the one trap. A step that reports its
    // own failures (the admission changes, the list windows) may have ended the
    // program through "Fermer" without failing here: the sequence stops there too.
    auto instruction = [&](const std::function<void()>& body) {
        if (continuer) trap.step(body);
        if (trap.leaving() || services::programEnding()) continuer = false;
        return continuer;
    };
    auto etape = [&](const char* caption, int progress, const std::function<void()>& body) {
        splash.Etape(QString::fromUtf8(caption), progress);
        return instruction(body);
    };
    auto fin = [&] {
        splash.close();
        return false;
    };
    auto principale = [] () -> FenetrePrincipale1& { return Forms::load<FenetrePrincipale1>(); };

    if (!etape("Initialisation de la base de données...", 5, [&] { continuer = LocaliseBaseDonnees(); })) return fin();
    // The compaction of a large file takes seconds: its progress fills the splash up to the next step's.
    const auto compactage = [&](double done) {
        const int progress = 15 + int(done * (35 - 15));
        // Painted when it moves; waiting events (a key on the splash) run at every call.
        if (progress != splash.CProgress->value()) splash.Etape(splash.CTacheDescription->text(), progress);
        else QCoreApplication::processEvents();
    };
    if (!etape("Compactage de la base de données...", 15,
               [&] { CompacteBaseDonnees(connexion().dataSource(), connexion().isOpen(), compactage); }))
        return fin();
    // The upgrade of an earlier version's file rebuilds its text indexes (seconds on a large
    // file): its progress fills the splash up to the next step's. It runs on the database's
    // connection, so only the splash is painted meanwhile, no other event runs.
    const auto miseANiveau = [&](double done) {
        const int progress = 35 + int(done * (45 - 35));
        if (progress == splash.CProgress->value()) return;
        splash.CProgress->setValue(progress);
        if (splash.isVisible()) splash.repaint();
    };
    if (!etape("Ouverture de la base de données...", 35, [&] { continuer = OuvreBaseDonnees(miseANiveau); }))
        return fin();
    if (!etape("Initialisation de la fenêtre principale...", 45, [&] { principale(); })) return fin();
    if (!instruction([&] { principale().LoadLayout(); })) return fin();
    if (!etape("Initialisation des usagers...", 55, [&] { principale().LoadListWindow(ListKind::Usagers); }))
        return fin();
    if (!etape("Initialisation des réservations...", 70,
               [&] { principale().LoadListWindow(ListKind::Reservations); }))
        return fin();
    if (!etape("Mise-à-jour de la base de données...", 90,
               [&] { services::AppliqueModiAdmissions(db::Clock::today()); }))
        return fin();

    splash.Etape(QStringLiteral("Identification..."), 95);
    fenLogin login(&splash);
    if (!instruction([&] { ui::Prompt::runModal(login); })) return fin();
    if (splash.isVisible()) splash.repaint();
    splash.Etape(splash.CTacheDescription->text(), 100);
    if (login.programmeTermine()) return fin();

    if (!login.SuccesLogin) {
        instruction([&] { ui::Prompt::message(QStringLiteral("Login"), QStringLiteral("Accès refusé!")); });
        splash.close();
        // Closing the main window ends the program, with its saves.
        if (auto* main = Forms::find<FenetrePrincipale1>()) main->Unload();
        else endProgram();
        return false;
    }

    const QString code = login.codeOperateur();
    if (!instruction([&] { services::EnregistreLogin(code); })) return fin();
    if (!instruction([&] { login.close(); })) return fin();
    if (!instruction([&] { principale().ResetBarreBoutons(); })) return fin();
    if (!instruction([&] { splash.close(); })) return fin();
    if (!instruction([&] { principale().showMaximized(); })) return fin();
    if (!instruction([&] { principale().AfficheFenetreReservations(); })) return fin();
    return true;
}

} // namespace shell
