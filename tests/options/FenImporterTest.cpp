/*
 * Runs the import window on a folder of freshly written tables and checks both what the window
 * shows and what ends up in the database. Each test hands importe() a script, which is queued
 * first and acts while the window is up, because showing the window is enough to start the run.
 * The script queues its replies, waits until the run completes or is stopped, and clicks OK if the
 * window is still there. Table contents are checked after importe() has returned.
 */
#include "options/FenImporter.h"
#include "options/Install.h"
#include "platform/settings/Registry.h"
#include "services/CallOuts.h"
#include "services/FenErreur.h"
#include "services/Forms.h"
#include "support/DorvikFolder.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>
#include <QTest>
#include <QTimer>

using options::FenImporter;
using services::Forms;
using testsupport::prompts;
using testsupport::TempDir;
using testsupport::TestDatabase;
using ui::Answer;

namespace {

// Caption and number of each step, joined by a bar, in the order the window must announce them.
// The comparison is exact, so accents, dots and numbers all count. The numbers need not rise: the
// first three are 3, 2 and 3.
const QStringList kSteps = {
    "Établissements...|3", "Opérateurs...|2", "Options...|3", "Journées fériées...|4", "Déficiences...|5",
    "Données complémentaires...|7", "Modes de paiement...|8", "Motifs de transport...|9", "Véhicules...|10",
    "Municipalités...|10", "Routes...|12", "Courses...|14", "Appareils...|16", "Adresses...|17",
    "Codes d'impossibilité...|20", "Dossiers des usagers...|22", "Adresses des usagers...|30", "Déménagements...|36",
    "Modifications des admissions...|38", "Résevations des réguliers...|45", "Modifications des réguliers...|50",
    "Retraits des réguliers...|53", "Annulations...|56", "Résevations des occasionnels...|58", "Répartition...|62",
    "Statistiques...|65", "Mise à jour...|75", "Compactage de la base de données|85", "Rafraîchir la base de données...|90",
};

class Importer : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.exec(testsupport::dorvikOldCodesSql());
        // The first test counts on these sizes: 30 is the number of users it expects for TAV, 300
        // the number of transports.
        testsupport::writeFullFolder(dir.path(), {30, 60, 300});
    }
    qint64 count(const char* sql) { return db.scalar(QString::fromUtf8(sql)).toLong(); }

    // Shows the window as the main window's command does, `drive` acting while it is up.
    void importe(const QString& folder, const std::function<void(FenImporter&)>& drive)
    {
        // Must be queued before the window opens: by the time AfficheImportation() returns, the
        // window is already gone.
        prompts().dialog("FenImporter", [&](QDialog& d) {
            auto& w = static_cast<FenImporter&>(d);
            EXPECT_EQ(w.RepertoireFichier, folder);
            drive(w);
        });
        options::AfficheImportation(folder);
        EXPECT_FALSE(Forms::isLoaded<FenImporter>()) << "each import is a fresh window";
    }

    TestDatabase db;
    TempDir dir;
};

// A run ends in one of two ways: it completes and the window stays up for OK, or it is stopped and
// the window hides. Either one ends the wait, so callers check finished() to tell them apart.
void waitForTheEnd(FenImporter& w)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.finished() || !w.isVisible(); }, 60000));
}

} // namespace

TEST_F(Importer, RunsTheStepsInOrderThenWaitsForOk)
{
    importe(dir.path(), [&](FenImporter& w) {
        // Queued before the wait, because the message comes up during the run, while
        // waitForTheEnd() is processing events.
        prompts().answer(Answer::Ok, "ABC (Aline Côté)");
        EXPECT_EQ(w.windowTitle(), "Importation");
        waitForTheEnd(w);
        EXPECT_EQ(w.announced(), kSteps);
        EXPECT_EQ(w.txtDescription->text(), "Importation des données terminée.");
        EXPECT_EQ(w.barProgression->value(), 100);
        EXPECT_TRUE(w.btnOk->isEnabled());
        EXPECT_FALSE(w.btnAnnuler->isEnabled());
        // Shown again, it does not start a second run.
        w.hide();
        w.show();
        bool shown = false;   // queued after whatever the show queued
        // Without this wait the size check below could pass merely because a second run had not
        // begun yet.
        QTimer::singleShot(0, [&] { shown = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }));
        EXPECT_EQ(w.announced().size(), kSteps.size());
        w.btnOk->click();
    });
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM \"Usagers\" WHERE \"Etablissement\" = 'TAV'"), 30);
    EXPECT_EQ(count("SELECT count(*) FROM \"TransportsEffectués\""), 300);
    // The two halves add up to the 300 transports above, so no row carries another amount.
    EXPECT_EQ(count("SELECT count(*) FROM \"TransportsEffectués\" WHERE \"Montant\" = 3.5"), 150);
    EXPECT_EQ(count("SELECT count(*) FROM \"TransportsEffectués\" WHERE \"Montant\" IS NULL"), 150) << "payment mode XX is unknown";
    EXPECT_EQ(db.scalar("SELECT \"EcartRappel\" FROM \"Options\"").toText(), "01:15:00");
}

TEST_F(Importer, AMissingFileIsReportedAndContinueGoesOn)
{
    QFile::remove(dir.file("DV_APPA.DBF"));
    importe(dir.path(), [&](FenImporter& w) {
        prompts().dialog("FenErreur", [](QDialog& d) {
            auto& f = static_cast<services::FenErreur&>(d);
            EXPECT_EQ(f.txtNomErreur->text(), "Importation impossible.");
            EXPECT_TRUE(f.txtDescriptionErreur->text().startsWith("Une erreur est survenue lors de Appareils..."))
                << f.txtDescriptionErreur->text().toStdString();
            f.btnOK->click();   // Continuer
        });
        prompts().answer(Answer::Ok, "Opérateurs importés");
        waitForTheEnd(w);
        EXPECT_TRUE(w.finished());
        w.btnOk->click();
    });
    // Nothing left pending means that both the error window and the message queued above did come
    // up.
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM \"Appareils\" WHERE \"CodesAppareils\" = 'FR'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM \"Adresses\" WHERE \"CodeAdresse\" LIKE 'Lieu public%'"), 50) << "the next step ran";
}

TEST_F(Importer, YesToTheStopQuestionStopsBeforeTheStepShownNoGoesOn)
{
    // Annuler is clicked at the yield of "Routes...": answered No, then at "Appareils...": Yes.
    importe(dir.path(), [&](FenImporter& w) {
        prompts().answer(Answer::No, "Arrêter l'importation?").answer(Answer::Yes, "Arrêter l'importation?");
        QTimer clicker;
        QString last;
        QObject::connect(&clicker, &QTimer::timeout, [&] {
            const QString caption = w.txtDescription->text();
            // The timer sees the same caption many times, so `last` limits this to one click per
            // step: "Routes..." clicks once, "Courses..." only updates `last`, and "Appareils..."
            // clicks again.
            if (caption != last && (caption == "Routes..." || caption == "Appareils...")) w.btnAnnuler->click();
            last = caption;
        });
        clicker.start(0);
        waitForTheEnd(w);
        EXPECT_FALSE(w.finished());
        EXPECT_FALSE(w.isVisible());
        // A step is announced before the question is put, so the step refused here is still the
        // last in the list although none of its rows were written.
        EXPECT_EQ(w.announced().last(), "Appareils...|16");
    });
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM \"Routes\" WHERE \"NomRoute\" = 'Nord'"), 1) << "No: the step shown goes on";
    EXPECT_EQ(count("SELECT count(*) FROM \"Courses\" WHERE \"CodeRoute\" = '01' AND \"CodeCourse\" = 'A01'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM \"Appareils\" WHERE \"CodesAppareils\" = 'FR'"), 0) << "Yes: nothing of the step shown";
    EXPECT_EQ(count("SELECT count(*) FROM \"Usagers\" WHERE \"Etablissement\" = 'TAV'"), 0);
}

TEST_F(Importer, ASecondImportReadsItsOwnFolderAndTheMainWindowsCommandOpensIt)
{
    importe(dir.path(), [&](FenImporter& w) {
        prompts().answer(Answer::Ok, "Opérateurs importés");
        waitForTheEnd(w);
        w.btnOk->click();
    });
    TempDir other;
    // The only table in this folder. Finding AUT in "Motifs" afterwards therefore shows that the
    // second window read this folder and not the first one.
    testsupport::DorvikFolder(other.path()).write("DV_MOTI", {{{"MO_CDMOT", "AUT"}, {"MO_MOTIF", "Autre"}}});
    // The rest of that folder is missing: every other step fails, each answered Continuer.
    int errors = 0;
    services::CallOuts::clear();
    options::installOptions([&](const std::function<void(const QString&)>& show) { show(other.path()); });
    prompts().dialog("FenImporter", [&](QDialog& d) {
        auto& w = static_cast<FenImporter&>(d);
        EXPECT_EQ(w.RepertoireFichier, other.path());
        // There are 29 steps, so 40 queued replies cannot run out at one error per step. The ones
        // left over are dropped by the clear() at the end.
        for (int i = 0; i < 40; ++i)
            prompts().dialog("FenErreur", [&](QDialog& e) {
                ++errors;
                static_cast<services::FenErreur&>(e).btnOK->click();
            });
        waitForTheEnd(w);
        w.btnOk->click();
    });
    EXPECT_TRUE(services::CallOuts::call(services::members::ImporteDossiersDorvik));
    EXPECT_EQ(count("SELECT count(*) FROM \"Motifs\" WHERE \"CodeMotif\" = 'AUT'"), 1);
    EXPECT_GT(errors, 20);
    prompts().clear();
}

TEST_F(Importer, TheCloseBoxAsksTheStopQuestionAndTheCodePageIsASetting)
{
    TempDir store;
    settings::Registry::useFile(store.file("velmoran.ini"));
    settings::Registry::write("PageCodeDorvik", "CP1252");
    // Replaces one table of the folder filled by SetUp. Its accents come back intact only if the
    // import decodes with the code page set above: read as CP850, the CP1252 byte for "é" (E9)
    // would turn into "Ú".
    testsupport::DorvikFolder(dir.path(), "CP1252", 0x00).write("DV_MOTI", {{{"MO_CDMOT", "ÉCO"}, {"MO_MOTIF", "École Thérèse"}}});
    importe(dir.path(), [&](FenImporter& w) {
        prompts().answer(Answer::No, "Arrêter l'importation?").answer(Answer::Ok, "Opérateurs importés");
        QTimer closer;
        bool asked = false;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!asked && w.txtDescription->text() == "Routes...") {
                // Set before close(), so that a timer tick arriving while the question is up does
                // not close the window a second time.
                asked = true;
                w.close();
            }
        });
        closer.start(0);
        waitForTheEnd(w);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(w.finished()) << "No: the run goes on";
        w.btnOk->click();
    });
    EXPECT_EQ(prompts().pending(), 0);
    EXPECT_EQ(db.scalar("SELECT \"Motif\" FROM \"Motifs\" WHERE \"CodeMotif\" = 'ÉCO'").toText(), "École Thérèse");
}
