/*
 * Carries out an import on the window's own thread, started by a zero timer from the first
 * showing, so that the modal event loop is already running. Importer goes through the steps in a
 * fixed pattern: etape announces and lets pending events through, stopped() looks for a stop, then
 * a trapped action does the work on the DorvikImport held in run_. A click on Annuler reaches
 * demandeArret during that yield and only raises arret_; Importer sees it at its next test and
 * returns. AfficheImportation sets the folder before showing the window, since showing it is what
 * starts the run.
 */
#include "options/FenImporter.h"

#include "data/DorvikImport.h"
#include "data/VelmoranData.h"
#include "platform/settings/Registry.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Prompt.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/RefreshFonctions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace options {

namespace {

const QString kTitreErreur = QStringLiteral("Importation impossible.");

struct Etape {
    const char* caption;
    int bar;                        // -1: the step sets no value of its own
    // Handed over together as one action, so a retry passes the whole list again.
    QStringList commands;
};

// Steps 4 to 27: the catalogue's commands, in order (those with TmpEtablissement take the code).
const QList<Etape>& etapesDeDonnees()
{
    // The bar values are fixed marks, not measurements. They never go down through the table, from
    // 4 to 75; Véhicules and Municipalités share 10, so the bar stands still between those two.
    static const QList<Etape> etapes = {
        {"Journées fériées...", 4, {"AjoutJoursFériés"}},
        {"Déficiences...", 5, {"AjoutDeficiences"}},
        {"Données complémentaires...", 7, {"AjoutCodesBudgetaires", "AjoutDonneesFinancieres", "AjoutInvBureau", "AjoutInvCommunication"}},
        {"Modes de paiement...", 8, {"AjoutModesPaiement"}},
        {"Motifs de transport...", 9, {"AjoutMotifs"}},
        {"Véhicules...", 10, {"AjoutVehicules", "AjoutKiloVehicule", "AjoutEquipementsVehicule"}},
        {"Municipalités...", 10, {"AjoutMunicipalités"}},
        {"Routes...", 12, {"AjoutRoutes"}},
        {"Courses...", 14, {"AjoutCoursesReg", "AjoutCoursesOcc", "AjoutCoursesModiReg", "AjoutCoursesStats"}},
        {"Appareils...", 16, {"AjoutAppareils"}},
        {"Adresses...", 17, {"AjoutAdresses"}},
        {"Codes d'impossibilité...", 20, {"AjoutCodesImpossibilité"}},
        {"Dossiers des usagers...", 22, {"AjoutUsagers", "AjoutUsagersSansMatricule", "AjoutNoTelephone"}},
        {"Adresses des usagers...", 30, {"AjoutAdresseUsagers"}},
        {"Déménagements...", 36, {"AjoutDéménagements"}},
        {"Modifications des admissions...", 38, {"AjoutModiAdmission", "AjoutModiAdmissionSansMatricule", "MAJDatesModiAdmission"}},
        {"Résevations des réguliers...", 45, {"AjoutRéguliers"}},
        {"Modifications des réguliers...", 50, {"AjoutModiReg"}},
        {"Retraits des réguliers...", 53, {"AjoutRetraitsReg"}},
        {"Annulations...", 56, {"AjoutAnnulations", "AjoutAnnulationsOcc", "AjoutStatAnnulations"}},
        {"Résevations des occasionnels...", 58, {"AjoutOccasionnels"}},
        {"Répartition...", 62, {"AjoutRépartitionReg"}},
        {"Statistiques...", 65, {"AjoutStatsComplementaires", "AjoutStatistiques"}},
        {"Mise à jour...", 75, {"MAJMontantReg", "MAJMontantOcc", "MAJMontantStats"}},
    };
    return etapes;
}

// How the tables are read: the code page of a table whose language driver is 0
// is the value "PageCodeDorvik" (an iconv name such as CP850, the default, or CP1252).
files::DbfOptions lecture()
{
    // A value that is missing or only blanks leaves the reader's own default in place.
    files::DbfOptions options;
    const auto pageCode = settings::Registry::read(QStringLiteral("PageCodeDorvik"));
    if (pageCode.ok() && !pageCode.text.trimmed().isEmpty()) options.defaultCodePage = pageCode.text.trimmed().toLatin1();
    return options;
}

} // namespace

FenImporter::FenImporter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FenImporter"));
    setWindowTitle(QStringLiteral("Importation"));
    setWindowFlags(ui::fixedDialogFlags(Qt::Tool));
    setFixedSize(420, 110);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inFrame = new QVBoxLayout(frame);
    txtDescription = new QLabel(frame);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    inFrame->addWidget(txtDescription);

    barProgression = new QProgressBar(this);
    barProgression->setObjectName(QStringLiteral("barProgression"));
    barProgression->setRange(0, 100);
    barProgression->setValue(0);
    barProgression->setTextVisible(false);

    auto* left = new QVBoxLayout;
    left->addWidget(frame, 1);
    left->addWidget(barProgression);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    // With this off, Enter does not press Annuler although it has the focus during the run: the
    // dialog's default stays OK, which is disabled until the end. Space still presses it.
    btnAnnuler->setAutoDefault(false);
    auto* right = new QVBoxLayout;
    right->addWidget(btnOk);
    right->addWidget(btnAnnuler);
    right->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(btnOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(btnAnnuler, &QPushButton::clicked, this, [this] { demandeArret(); });
}

FenImporter::~FenImporter() = default;

void FenImporter::showEvent(QShowEvent* e)
{
    // The flag is tested again inside the timer because the window may be shown twice before the
    // timer fires; Importer clears it, so the second call does nothing.
    QDialog::showEvent(e);
    // The run starts once the window is up, from the event loop of its modal run.
    if (premiereActivation_) QTimer::singleShot(0, this, [this] {
            if (premiereActivation_) Importer();
        });
}

void FenImporter::closeEvent(QCloseEvent* e)
{
    // The title bar's close box during the run is the stop question.
    if (running_ && !arret_ && !demandeArret()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void FenImporter::keyPressEvent(QKeyEvent* e)
{
    // Esc is not a way out of the run: only Annuler and its question stop it.
    if (e->key() == Qt::Key_Escape && running_) {
        // QDialog would answer Esc with reject(), hiding the window while the import went on
        // behind it. Once the run is over the key closes the window as usual.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool FenImporter::demandeArret()
{
    // Without a run there is nothing to ask, and after a Yes the question is not put again. When
    // asked from etape's yield, the run waits further up the stack until the operator has
    // answered.
    if (!running_ || arret_) return arret_;
    if (ui::Prompt::message(QStringLiteral("Velmoran"), QStringLiteral("Arrêter l'importation?"), ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return false;
    // Set before reject(), so that a close event caused by it passes closeEvent without a second
    // question. reject() hides the window, but Importer is still on the stack and ends only at its
    // next stopped() test.
    arret_ = true;
    reject();
    return true;
}

void FenImporter::etape(const QString& caption, int bar)
{
    if (bar >= 0) barProgression->setValue(bar);
    txtDescription->setText(caption);
    // The bar's real value is recorded, not the argument. Établissements is announced as
    // "Établissements...|3", the bar is then put at 2, and the next step passes -1, so it is
    // recorded as "Opérateurs...|2".
    announced_ << caption + u'|' + QString::number(barProgression->value());
    // A stop can come in here, which is why each call in Importer is followed by a stopped() test
    // before any data is touched.
    QApplication::processEvents();   // the caption and the bar repaint; a click on Annuler is taken
}


bool FenImporter::Importer()
{
    premiereActivation_ = false;
    running_ = true;
    arret_ = false;
    // Covers every way out, the early returns included: running_ goes down, so the window can be
    // closed without a question, and the loader is released.
    struct Fin {
        FenImporter* w;
        ~Fin()
        {
            w->running_ = false;
            w->run_.reset();
        }
    } fin{this};

    btnOk->setEnabled(false);
    btnAnnuler->setEnabled(true);
    btnAnnuler->setFocus();
    ui::BusyCursor busy;
    barProgression->setValue(0);
    txtDescription->setText(QStringLiteral("Initialisation..."));

    // Every action of a step is trapped: Réessayer runs it again, Continuer goes
    // on with the next one, Fermer ends the program.
    auto action = [this](const std::function<void()>& body) {
        // The message takes the caption on display, as in "Une erreur est survenue lors de
        // Routes...", so etape must come before the step's actions. The result is false only when
        // the operator chose to leave; after Continuer it is true and the run goes on.
        services::ErrorTrap trap(kTitreErreur, 0, QStringLiteral("Une erreur est survenue lors de ") + txtDescription->text());
        trap.step(body);
        return !trap.leaving();
    };
    data::VelmoranData& data = data::VelmoranData::instance();
    if (!action([&] {
            run_ = std::make_unique<data::DorvikImport>(data, RepertoireFichier, lecture());
            // Only this window repaints while a statement runs: no event is taken,
            // so nothing else can reach the connection in the middle of it.
            run_->setKeepAlive([this] { repaint(); });
        }))
        return false;
    if (!run_) {
        // Without the loader nothing can be read: the run ends here.
        btnOk->setEnabled(true);
        // finished_ stays false here, and the window remains up until it is closed.
        btnAnnuler->setEnabled(false);
        return false;
    }
    data::DorvikImport& run = *run_;
    auto stopped = [this] { return arret_; };

    etape(QStringLiteral("Établissements..."), 3);
    if (stopped()) return false;
    if (!action([&] { run.runStep({QStringLiteral("AjoutÉtablissement")}); })) return false;
    barProgression->setValue(2);
    // An action of its own, so a retry of this reading does not run AjoutÉtablissement again.
    if (!action([&] { run.readEtablissement(); })) return false;

    etape(QStringLiteral("Opérateurs..."), -1);
    if (stopped()) return false;
    if (!action([&] { run.runStep({QStringLiteral("AjoutOperateurs")}); })) return false;

    etape(QStringLiteral("Options..."), 3);
    if (stopped()) return false;
    if (!action([&] { run.copyOptions(); })) return false;

    // A stop takes effect between two steps: it is tested after the caption, not between the
    // commands of one step.
    for (const Etape& e : etapesDeDonnees()) {
        etape(QString::fromUtf8(e.caption), e.bar);
        if (stopped()) return false;
        if (!action([&] { run.runStep(e.commands); })) return false;
    }

    etape(QStringLiteral("Compactage de la base de données"), 85);
    if (stopped()) return false;
    if (!action([&] { run.compact(); })) return false;

    etape(QStringLiteral("Rafraîchir la base de données..."), 90);
    if (stopped()) return false;
    if (!action([] { services::RafraichirTout(); })) return false;

    QList<QPair<QString, QString>> operateurs;
    // The result is ignored on purpose of the flow below: if the list cannot be read it stays
    // empty, no message is shown, and the import still counts as finished.
    action([&] { operateurs = run.importedOperators(); });

    barProgression->setValue(100);
    txtDescription->setText(QStringLiteral("Importation des données terminée."));
    QApplication::processEvents();
    btnOk->setEnabled(true);
    btnAnnuler->setEnabled(false);
    btnOk->setFocus();
    finished_ = true;

    if (!operateurs.isEmpty()) {
        QStringList lignes;
        // One line per operator: code "AB" with name "Nom" gives "AB (Nom)", and without a name
        // just "AB".
        for (const auto& [code, nom] : operateurs) lignes << (nom.isEmpty() ? code : code + QStringLiteral(" (") + nom + u')');
        ui::Prompt::message(QStringLiteral("Velmoran"),
                            QStringLiteral("Opérateurs importés, avec tous les droits (la gestion des opérateurs et "
                                           "l'importation comprises):\n") + lignes.join(u'\n'),
                            ui::Buttons::Ok, ui::Icon::Information);
    }
    return true;
}

void AfficheImportation(const QString& repertoire)
{
    // Taken before the window is loaded, so that it is the caller's window. setParent without
    // flags would turn the dialog into a plain child widget inside its owner; passing its own
    // flags keeps it a window.
    QWidget* owner = QApplication::activeWindow();
    auto& w = services::Forms::load<FenImporter>();
    if (owner && owner != &w) w.setParent(owner, w.windowFlags());
    w.RepertoireFichier = repertoire;
    // Unloads on every way out, also if the modal run throws, so the next import does not meet a
    // window whose first showing is already spent.
    struct Unload {
        ~Unload() { services::Forms::unload<FenImporter>(); }
    } unload;
    ui::Prompt::runModal(w);
}

} // namespace options
