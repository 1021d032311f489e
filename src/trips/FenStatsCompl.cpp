/*
 * Lets the user view and edit one day's kilometres, service hours, driver and vehicle, kept as one
 * row per date, route and establishment. The first show runs Initialise, which takes a starting
 * key from the board and has RefreshAffichage load its row. Later key changes reload the same way,
 * while edits go through modifie, which enables btnAppliquer; that enabled state is the only
 * record of pending changes. Enregistre checks the kilometres, writes the row and clears the
 * pending state. While remplissage_ is true, change signals come from the window's own filling and
 * are ignored.
 */
#include "trips/FenStatsCompl.h"

#include "data/VelmoranData.h"
#include "platform/controls/Caption.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/FormControls.h"
#include "platform/controls/TimePicker.h"
#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Prompt.h"
#include "services/BoardLink.h"
#include "services/CallOuts.h"
#include "services/ComboEntry.h"
#include "services/DataFonctions.h"
#include "services/DateEntry.h"
#include "services/EditorRegistry.h"
#include "services/ErrorTrap.h"
#include "services/TimeEntry.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

namespace trips {

namespace {

const QString kTitre = QStringLiteral("Velmoran");
const QString kTitreInit = QStringLiteral("Erreur lors de l'initialisation de la fenêtre.");      // string 13810
const QString kTitreMAJ = QStringLiteral("Erreur lors de la mise à jour des statistiques.");     // string 13820
const QString kTitreImpossible = QStringLiteral("MAJ des statistiques complémentaires impossible.");

// A kilometre count: a whole number from 0 to the long range; nullopt otherwise.
std::optional<qint64> kilometres(const QString& text)
{
    bool ok = false;
    // Parsed as 64 bits, so 2147483648 is still read as a number and then refused by the range
    // check. " 12 " gives 12; an empty text, "-1" and "1.5" give nullopt.
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > std::numeric_limits<qint32>::max()) return std::nullopt;
    return n;
}

QString heure(const controls::TimePicker& p) { return p.time().toString(QStringLiteral("HH:mm:ss")); }

} // namespace

// Opens the queries and binds the combos before connecting the signals, so binding cannot start a
// reload or mark a change. The key and its values are loaded later, by Initialise on the first
// show.
FenStatsCompl::FenStatsCompl(QWidget* parent) : QDialog(parent, ui::fixedDialogFlags(Qt::Tool))
{
    setObjectName(QStringLiteral("FenStatsCompl"));
    setWindowTitle(QStringLiteral("Ajustement des statistiques complémentaires"));
    using controls::named;
    dtpDateStats = named(new controls::DatePicker(this), "dtpDateStats");
    dtpDateStats->setFormat(controls::DatePicker::Format::Custom);
    cmbEtablissement = named(new controls::DataCombo(this), "cmbEtablissement");
    cmbRoute = named(new controls::DataCombo(this), "cmbRoute");
    txtNbKilo = named(new QLineEdit(QStringLiteral("0"), this), "txtNbKilo");
    txtNbKiloHorsTerr = named(new QLineEdit(QStringLiteral("0"), this), "txtNbKiloHorsTerr");
    dtpHeureDebut = named(new controls::TimePicker(this), "dtpHeureDebut");
    dtpHeureFin = named(new controls::TimePicker(this), "dtpHeureFin");
    dtpTotalHeure = named(new controls::TimePicker(this), "dtpTotalHeure");
    cmbVehicule = named(new controls::DataCombo(this), "cmbVehicule");
    txtNomChauffeur = named(new QLineEdit(this), "txtNomChauffeur");
    txtNomChauffeur->setMaxLength(50);
    btnAppliquer = named(new QPushButton(QStringLiteral("A&ppliquer"), this), "btnAppliquer");
    btnFermer = named(new QPushButton(QStringLiteral("&Fermer"), this), "btnFermer");
    btnAnnuler = named(new QPushButton(QStringLiteral("&Annuler"), this), "btnAnnuler");
    for (QLineEdit* t : {txtNbKilo, txtNbKiloHorsTerr}) {
        t->setAlignment(Qt::AlignRight);
        t->installEventFilter(this);
    }

    auto* cle = new QGroupBox(this);
    auto* fc = new QFormLayout(cle);
    fc->addRow(controls::caption(QStringLiteral("&Date"), dtpDateStats, true), dtpDateStats);
    fc->addRow(controls::caption(QStringLiteral("&Etablissement"), cmbEtablissement, true), cmbEtablissement);
    fc->addRow(controls::caption(QStringLiteral("&Route"), cmbRoute, true), cmbRoute);
    auto* fv = new QFormLayout;
    fv->addRow(controls::caption(QStringLiteral("Nombre &total de kilomètre"), txtNbKilo, false), txtNbKilo);
    fv->addRow(controls::caption(QStringLiteral("Nombre de kilomètre &hors territoire"), txtNbKiloHorsTerr, false), txtNbKiloHorsTerr);
    fv->addRow(controls::caption(QStringLiteral("Heure de dé&but"), dtpHeureDebut, false), dtpHeureDebut);
    fv->addRow(controls::caption(QStringLiteral("Heure de &fin"), dtpHeureFin, false), dtpHeureFin);
    fv->addRow(controls::caption(QStringLiteral("&Total des heures"), dtpTotalHeure, true), dtpTotalHeure);
    fv->addRow(controls::caption(QStringLiteral("&Véhicule"), cmbVehicule, false), cmbVehicule);
    fv->addRow(controls::caption(QStringLiteral("Nom du &chauffeur"), txtNomChauffeur, false), txtNomChauffeur);
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(btnAppliquer);
    lb->addWidget(btnFermer);
    lb->addWidget(btnAnnuler);
    auto* l = new QVBoxLayout(this);
    l->addWidget(cle);
    l->addLayout(fv);
    l->addLayout(lb);
    l->setSizeConstraint(QLayout::SetFixedSize);

    services::ErrorTrap trap(kTitreInit);
    trap.step([&] {
        data::VelmoranData& data = data::VelmoranData::instance();
        for (const char* q : {"QueryEtablissements", "QueryRoutes", "QueryMoyenTransport"})
            data.openQuery(QString::fromLatin1(q));
        cmbEtablissement->bind(QStringLiteral("QueryEtablissements"), QStringLiteral("ListeEtablissement"),
                               QStringLiteral("CodeEtablissement"));
        cmbRoute->bind(QStringLiteral("QueryRoutes"), QStringLiteral("NoEtNomRoute"), QStringLiteral("NuméroRoute"));
        cmbVehicule->bind(QStringLiteral("QueryMoyenTransport"), QStringLiteral("ListeMoyenTransport"),
                          QStringLiteral("CodesMoyenTransport"));
    });

    // The key: a change shows its row; entering it asks about pending changes first.
    connect(dtpDateStats, &controls::DatePicker::gotFocus, this, &FenStatsCompl::questionModifications);
    connect(cmbEtablissement, &controls::CodeComboBox::gotFocus, this, &FenStatsCompl::questionModifications);
    connect(cmbRoute, &controls::CodeComboBox::gotFocus, this, &FenStatsCompl::questionModifications);
    services::wireDateEntry(*dtpDateStats);
    // The close waits for the event loop, so the combo handler that asks for it can return first.
    const auto annule = [this] { QTimer::singleShot(0, this, &QDialog::reject); };
    using services::EditorTable;
    services::wireComboEntry(*cmbEtablissement, services::comboEditorOf(EditorTable::Etablissements), -1, annule);
    services::wireComboEntry(*cmbRoute, services::comboEditorOf(EditorTable::Routes), 2, annule);
    services::wireComboEntry(*cmbVehicule, services::comboEditorOf(EditorTable::MoyensTransport), -1, annule);
    for (controls::TimePicker* t : {dtpHeureDebut, dtpHeureFin, dtpTotalHeure}) {
        services::wireTimeEntry(*t);
        connect(t, &controls::TimePicker::change, this, &FenStatsCompl::modifie);
    }
    // Initialise sets the three key fields one after another; without this guard, a change signal
    // could load the row of a half-set key.
    const auto cleChangee = [this] {
        if (!remplissage_) RefreshAffichage();
    };
    connect(dtpDateStats, &controls::DatePicker::change, this, cleChangee);
    connect(cmbEtablissement, &controls::CodeComboBox::change, this, cleChangee);
    connect(cmbRoute, &controls::CodeComboBox::change, this, cleChangee);
    connect(cmbVehicule, &controls::CodeComboBox::change, this, &FenStatsCompl::modifie);
    connect(txtNomChauffeur, &QLineEdit::textChanged, this, &FenStatsCompl::modifie);
    // textEdited fires for typing but not for setText, so loading a row or putting back 0 does not
    // come back here. modifie runs first, so an entry reset to 0 still counts as a change.
    for (QLineEdit* t : {txtNbKilo, txtNbKiloHorsTerr})
        connect(t, &QLineEdit::textEdited, this, [this, t] {
            modifie();
            verifieNombre(*t);
        });

    connect(btnAppliquer, &QPushButton::clicked, this, [this] { Enregistre(); });
    connect(btnFermer, &QPushButton::clicked, this, [this] {
        // Only pending changes are saved, and refused ones keep the window open.
        if (btnAppliquer->isEnabled() && !Enregistre()) return;
        accept();
    });
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    sansModification();
}

void FenStatsCompl::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Filled once: a return from a message box or a code editor keeps what was typed.
    if (initialise_) return;
    // Raised before the call, so a show event that arrives while Initialise has a message box open
    // does not start it again.
    initialise_ = true;
    // The dialog is still inside its show event here, so the close is left to the event loop.
    if (!Initialise()) QTimer::singleShot(0, this, &QDialog::reject);
}

// Works in two steps: the first finds the codes of the starting key, the second puts them in the
// combos. remplissage_ stays up throughout, so a single RefreshAffichage at the end loads the
// complete key. A false return makes showEvent close the window.
bool FenStatsCompl::Initialise()
{
    data::VelmoranData& data = data::VelmoranData::instance();
    services::ErrorTrap trap(kTitreInit);
    bool ouvert = true;
    QString route, etablissement;
    trap.step([&] {
        remplissage_ = true;
        sansModification();
        const QDate jour = services::boardDate();
        dtpDateStats->setValue(jour.isValid() ? jour : db::Clock::today());
        db::Recordset& transports = data.Recordsets(QStringLiteral("QueryTranspEff"));
        // An open recordset can hold rows and yet stand on none; moving to the first gives a trip
        // to read. With no rows, the next test refuses.
        if (transports.isOpen() && !transports.hasCurrentRow() && transports.recordCount() > 0) transports.moveFirst();
        if (!transports.isOpen() || !transports.hasCurrentRow()) {
            ui::Prompt::message(kTitreImpossible, QStringLiteral("Aucun transport effectué pour cette date."));
            ouvert = false;
            return;
        }
        route = transports.value(QStringLiteral("Route")).toText();
        etablissement = transports.value(QStringLiteral("Etablissement")).toText();
        // Without one on the trip, the first of its list; without any, the window cannot open.
        const auto premier = [&](QString& code, const char* query, const char* column, const char* absent) {
            // Skipped when the trip already gave a code, or when an earlier check failed, so that
            // only one refusal is shown.
            if (!ouvert || !code.isEmpty()) return;
            db::Recordset& liste = data.openQuery(QString::fromLatin1(query));
            if (liste.recordCount() == 0) {
                ui::Prompt::message(kTitreImpossible, QString::fromUtf8(absent));
                ouvert = false;
                return;
            }
            liste.moveFirst();
            code = liste.value(QString::fromUtf8(column)).toText();
        };
        premier(route, "QueryRoutes", "NuméroRoute", "Aucune route n'a été définie.");
        premier(etablissement, "QueryEtablissements", "CodeEtablissement", "Aucun établissement n'a été défini.");
    });
    trap.step([&] {
        if (!ouvert) return;
        cmbRoute->setBoundText(route);
        cmbEtablissement->setBoundText(etablissement);
    });
    remplissage_ = false;
    if (!ouvert || trap.leaving()) return false;
    RefreshAffichage();
    return true;
}

// Shows the row of the current key, or a blank entry when there is none. Either way the result
// counts as unchanged, so edits still pending for the former key are dropped here;
// questionModifications is the chance to save them first.
void FenStatsCompl::RefreshAffichage()
{
    remplissage_ = true;
    services::ErrorTrap trap(kTitreInit);
    trap.step([&] {
        const auto rs = data::VelmoranData::instance().read(
            QStringLiteral("StatsComplementairesDuJour"),
            {db::Value(dtpDateStats->date()), cmbRoute->boundText(), cmbEtablissement->boundText()});
        if (!rs->eof()) {
            const auto texte = [&](const char* c) {
                const db::Value v = rs->value(QString::fromLatin1(c));
                return v.isNull() ? QString() : v.toText();
            };
            // A null time is shown as midnight; otherwise only the time part of the stored value
            // is used.
            const auto temps = [&](const char* c) {
                const db::Value v = rs->value(QString::fromLatin1(c));
                return v.isNull() ? QTime(0, 0) : v.toDateTime().time();
            };
            txtNbKilo->setText(texte("NbKilo"));
            txtNbKiloHorsTerr->setText(texte("NbKiloHorsTerr"));
            txtNomChauffeur->setText(texte("NomChauffeur"));
            dtpHeureDebut->setValue(temps("HeureDebut"));
            dtpHeureFin->setValue(temps("HeureFin"));
            dtpTotalHeure->setValue(temps("TotalHeureService"));
            const QString vehicule = texte("NoVehicule");
            // Clearing the text matters: Enregistre tests the text, not boundText, to store an
            // empty vehicle.
            if (vehicule.isEmpty()) cmbVehicule->setText(QString());
            else cmbVehicule->setBoundText(vehicule);
        } else {
            txtNbKilo->setText(QStringLiteral("0"));
            txtNbKiloHorsTerr->setText(QStringLiteral("0"));
            txtNomChauffeur->clear();
            for (controls::TimePicker* t : {dtpHeureDebut, dtpHeureFin, dtpTotalHeure}) services::EffaceHeureDTPicker(*t);
            // With no row yet, the vehicle of the route is proposed. It does not count as a
            // pending change, so it is stored only if the user edits something and saves.
            RefreshAffichageRoute();
        }
    });
    remplissage_ = false;
    sansModification();
}

// Reads the rows by index and takes the first whose NuméroRoute equals the chosen code, ignoring
// case. A route without a vehicle clears the box; a code that is not found leaves the box as it
// stands.
void FenStatsCompl::RefreshAffichageRoute()
{
    db::Recordset& routes = data::VelmoranData::instance().Recordsets(QStringLiteral("QueryRoutes"));
    if (!routes.isOpen()) routes.open();
    const QString route = cmbRoute->boundText();
    for (int i = 0; i < routes.recordCount(); ++i) {
        const int col = routes.fieldIndex(QStringLiteral("NuméroRoute"));
        if (routes.valueAt(i, col).toText().compare(route, Qt::CaseInsensitive) != 0) continue;
        const QString vehicule = routes.valueAt(i, routes.fieldIndex(QStringLiteral("Véhicule"))).toText();
        if (vehicule.isEmpty()) cmbVehicule->setText(QString());
        else cmbVehicule->setBoundText(vehicule);
        cmbVehicule->refreshList();
        return;
    }
}

// Both counts must be valid, and the second may equal the first but not exceed it: 120 and 30
// pass, 30 and 120 fail. An empty box fails too, because kilometres returns nullopt for it.
bool FenStatsCompl::VerifieKilometrage() const
{
    const auto total = kilometres(txtNbKilo->text());
    const auto hors = kilometres(txtNbKiloHorsTerr->text());
    return total && hors && *hors <= *total;
}

// Returns true only once the row is written. After a refusal or a failure btnAppliquer stays
// enabled, so the entry is still pending and btnFermer keeps the window open.
bool FenStatsCompl::Enregistre()
{
    if (!VerifieKilometrage()) {
        ui::Prompt::message(kTitre, QStringLiteral("Le KM total ne peut etre plus petit que le KM hors territoire."));
        return false;
    }
    // Both statements below receive this one list, so its order must suit the parameters of each.
    // The two dereferences rely on VerifieKilometrage having passed. A combo with empty text is
    // sent as an empty string, whatever boundText returns.
    const QList<db::Value> valeurs{db::Value(dtpDateStats->date()),
                                   cmbRoute->text().isEmpty() ? QString() : cmbRoute->boundText(),
                                   cmbEtablissement->text().isEmpty() ? QString() : cmbEtablissement->boundText(),
                                   *kilometres(txtNbKilo->text()),
                                   *kilometres(txtNbKiloHorsTerr->text()),
                                   heure(*dtpHeureDebut),
                                   heure(*dtpHeureFin),
                                   heure(*dtpTotalHeure),
                                   txtNomChauffeur->text(),
                                   cmbVehicule->text().isEmpty() ? QString() : cmbVehicule->boundText()};
    services::ErrorTrap trap(kTitreMAJ);
    bool ecrit = false;
    trap.step([&] {
        data::VelmoranData& data = data::VelmoranData::instance();
        // One statement by key: the row is changed when it exists, else added.
        if (data.run(QStringLiteral("ModifieStatsComplementaires"), valeurs) == 0)
            data.run(QStringLiteral("AjouteStatsComplementaires"), valeurs);
        // Set last, so it stays false when either statement fails.
        ecrit = true;
    });
    if (!ecrit) return false;
    sansModification();
    return true;
}

// Marks the entry as pending and makes Appliquer the default button, so that Enter saves rather
// than closes.
void FenStatsCompl::modifie()
{
    if (remplissage_) return;
    btnAppliquer->setEnabled(true);
    btnAppliquer->setDefault(true);
    btnFermer->setDefault(false);
}

void FenStatsCompl::sansModification()
{
    btnAppliquer->setEnabled(false);
    btnAppliquer->setDefault(false);
    btnFermer->setDefault(true);
}

// Runs at each edit. An empty box is let through, since a new number may follow, although
// VerifieKilometrage refuses it when saving. Typing "12a" brings the message and puts the box back
// to 0.
void FenStatsCompl::verifieNombre(QLineEdit& box)
{
    if (box.text().isEmpty() || kilometres(box.text())) return;
    ui::Prompt::message(kTitre, QStringLiteral("La valeur rentrée doit être un nombre."));
    box.setText(QStringLiteral("0"));
    box.setFocus();
}

// Called when a key field gets the focus, before its value can change, so a Yes saves the edits
// under the key they were typed for. After a No they stay pending until they are saved or a key
// change reloads the boxes.
void FenStatsCompl::questionModifications()
{
    if (!btnAppliquer->isEnabled()) return;
    if (ui::Prompt::message(kTitre,
                            QStringLiteral("Les modifications n'ont pas été sauvegardé.  Voulez-vous les enregistrer?"),
                            ui::Buttons::YesNo, ui::Icon::Question)
        == ui::Answer::Yes)
        Enregistre();
}

// Selects the whole number when a kilometre box gets the focus, so typing replaces it. The
// selection is delayed because the mouse press that gives the focus would otherwise clear it. The
// event itself still goes on to the box.
bool FenStatsCompl::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, e);
}

// The dialog lives on the stack, so unsaved entries disappear with it when runModal returns.
// Without an active window it simply has no parent.
void afficheFenStatsCompl()
{
    QWidget* owner = QApplication::activeWindow();
    FenStatsCompl f(owner);
    ui::Prompt::runModal(f);
}

} // namespace trips
