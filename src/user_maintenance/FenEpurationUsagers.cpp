/*
 * Lists the closed user files that may be purged and deletes the chosen ones. The grid and the
 * code work on one shared recordset, so the grid's bookmarks and the recordset's current row
 * decide together what a deletion covers. Effacer confirms, collects the file numbers, hands them
 * to FilePurgeWriter and then has the lists read again. The list must be bound before the modal
 * run, and closing the window also unloads it.
 */
#include "user_maintenance/FenEpurationUsagers.h"

#include "data/VelmoranData.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Prompt.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/MainWindowLink.h"
#include "services/RefreshFonctions.h"
#include "user_maintenance/FilePurgeWriter.h"
#include "user_maintenance/ModalWindows.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace user_maintenance {

using services::Forms;

namespace {

// Must name the same recordset as dossiers(): bookmarks taken from the grid are set on that
// recordset, and those the code reads there are added to the grid's selection.
const QString kListe = QStringLiteral("QueryDossiersFermes");
const QString kTitreEchec = QStringLiteral("Retrait du dossier d'usager impossible.");

db::Recordset& dossiers() { return sharedRecordset("QueryDossiersFermes"); }

// What the error dialog says when another copy of the program holds the database:
// the rows are fine, the same purge may go through a moment later.
QString descriptionVerrou()
{
    return QStringLiteral("La base de données est verrouillée par un autre poste de travail. "
                          "Aucun dossier n'a été effacé: réessayez dans un moment.");
}

} // namespace

FenEpurationUsagers::FenEpurationUsagers(QWidget* parent) : QDialog(parent, ui::fixedDialogFlags(Qt::Tool))
{
    setObjectName(QStringLiteral("FenEpurationUsagers"));
    setWindowTitle(QStringLiteral("Épuration des dossiers d'usagers fermés"));

    dbgEpurationUsagers = named(new grid::DataGrid(this), "dbgEpurationUsagers");
    const struct { const char* caption; const char* field; int width; } colonnes[] = {
        {"Matricule", "Matricule", 1000}, {"Nom", "Nom", 1900}, {"Prénom", "Prenom", 1600},
        {"État du dossier", "NomEtatDossier", 1500}, {"Motif de fermeture", "CodeFermeture", 1800},
        {"Date de fermeture", "DateFermeture", 1800},
    };
    for (const auto& c : colonnes)
        dbgEpurationUsagers->addColumn(QString::fromUtf8(c.caption), QString::fromUtf8(c.field)).setWidth(c.width);
    dbgEpurationUsagers->setGroupingAreaVisible(true);
    dbgEpurationUsagers->setMinimumSize(700, 320);
    // The signal's arguments are ignored; trieParGroupes reads the grouping columns from the grid
    // itself.
    connect(dbgEpurationUsagers, &grid::DataGrid::groupingChange, this, [this](int, int, int&) { trieParGroupes(); });

    btnEffacer = named(new QPushButton(QStringLiteral("Effacer"), this), "btnEffacer");
    btnSelectAll = named(new QPushButton(QStringLiteral("Tout sélectionner"), this), "btnSelectAll");
    btnUnselectAll = named(new QPushButton(QStringLiteral("Tout désélectionner"), this), "btnUnselectAll");
    btnAnnuler = named(new QPushButton(QStringLiteral("Fermer"), this), "btnAnnuler");
    btnEffacer->setDefault(true);
    // In a QDialog a focused autoDefault button takes over Enter. With it off on these three,
    // Enter keeps going to btnEffacer, whose question still stands before any deletion.
    for (QPushButton* b : {btnSelectAll, btnUnselectAll, btnAnnuler}) b->setAutoDefault(false);
    connect(btnEffacer, &QPushButton::clicked, this, [this] { btnEffacer_Click(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAll_Click(); });
    connect(btnUnselectAll, &QPushButton::clicked, this, [this] { btnUnselectAll_Click(); });
    connect(btnAnnuler, &QPushButton::clicked, this, [this] { reject(); });

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(btnEffacer);
    boutons->addWidget(btnSelectAll);
    boutons->addWidget(btnUnselectAll);
    boutons->addStretch();
    boutons->addWidget(btnAnnuler);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(dbgEpurationUsagers, 1);
    tout->addLayout(boutons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void FenEpurationUsagers::Show()
{
    lieGrille();
    services::mainwindow::runModalOver(*this);
}

void FenEpurationUsagers::reject()
{
    // done() ends the modal loop first. The unload is only requested, because this runs inside the
    // window's own click or key event and the object must outlive that call.
    done(QDialog::Rejected);
    Forms::unloadLater<FenEpurationUsagers>();
}

// Each return to the front binds the list again; the same recordset keeps its selection.
void FenEpurationUsagers::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Qt sends ActivationChange when the window loses the front as well as when it gains it;
    // isActiveWindow() keeps the gain only.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) lieGrille();
}

void FenEpurationUsagers::lieGrille()
{
    dbgEpurationUsagers->setDataMember(kListe);
    dbgEpurationUsagers->Refresh();
}

bool FenEpurationUsagers::confirme(bool plusieurs)
{
    const QString question = plusieurs ? QStringLiteral("Êtes-vous certain de vouloir effacer tous ces dossiers d'usagers?")
                                       : QStringLiteral("Êtes-vous certain de vouloir effacer ce dossier d'usager?");
    return ui::Prompt::message(QStringLiteral("Confirmation"), question, ui::Buttons::YesNo, ui::Icon::Question,
                               ui::Answer::No) == ui::Answer::Yes;
}

// Needs a current row when nothing is selected, which btnEffacer_Click checks beforehand. With two
// rows selected it returns two numbers; with none, the number of the current row alone.
QStringList FenEpurationUsagers::matriculesChoisis()
{
    db::Recordset& rs = dossiers();
    const QList<db::Bookmark> choisis = dbgEpurationUsagers->selBookmarks().items();
    QStringList out;
    if (choisis.isEmpty()) {
        out << rs.value(QStringLiteral("Matricule")).toText();
        return out;
    }
    // Reading a selected row means moving the shared recordset onto it, so the user's position is
    // kept here and put back after the loop.
    const db::Bookmark courant = rs.bookmark();
    for (db::Bookmark b : choisis) {
        rs.setBookmark(b);
        out << rs.value(QStringLiteral("Matricule")).toText();
    }
    rs.setBookmark(courant);
    return out;
}

void FenEpurationUsagers::btnEffacer_Click()
{
    // Every answer but a refusal (or leaving the error dialog) ends with the list read again.
    int effaces = 0;
    services::ErrorTrap trap(kTitreEchec);
    QStringList matricules;
    trap.step([&] {
        // On an empty list the numbers stay empty, as they do after a "No": the deletion is
        // skipped but the list is still read again below.
        if (!dossiers().hasCurrentRow()) return;
        const bool plusieurs = dbgEpurationUsagers->selBookmarks().count() > 0;
        if (confirme(plusieurs)) matricules = matriculesChoisis();
    });
    if (trap.leaving()) return;

    if (!matricules.isEmpty()) {
        // "Réessayer" runs the whole removal again; a database locked elsewhere is named as the cause.
        services::ErrorTrap echec(kTitreEchec, 0);
        // The return inside the step leaves only the lambda, so this flag carries the refusal out
        // to the method.
        bool refuse = false;
        const bool suite = echec.step([&] {
            // Clears the text of an earlier attempt. If the first try met a lock and the retry
            // fails for another reason, the dialog must not still blame the lock.
            echec.describe({});
            try {
                const ResultatEpuration r = FilePurgeWriter(catalogue().VelmoranJet4()).write(matricules);
                if (!r.retenus.isEmpty()) {
                    QString titre = QStringLiteral("Retrait impossible.");
                    QString description = FilePurgeWriter::descriptionRefus(r.retenus);
                    services::TraiteErreur(titre, description, 2);
                    refuse = true;
                    return;
                }
                effaces = r.effaces;
            } catch (const db::DbException& e) {
                // The description has to be set before the rethrow, since the trap builds its
                // dialog from the exception that reaches it.
                if (e.isBusy()) echec.describe(descriptionVerrou());
                throw;
            }
        });
        if (refuse || !suite) return;   // the list keeps its rows and its selection
    }

    services::ErrorTrap refresh(kTitreEchec);
    refresh.step([&] { services::RafraichirDossiersFermes(); });
    refresh.step([&] {
        // The selection holds bookmarks of the list as it was before the reread, deleted rows
        // included, so it is emptied before the grid is bound again.
        dbgEpurationUsagers->selBookmarks().clear();
        lieGrille();
    });
    // The files are gone from every list that showed them, with their admission changes and moves.
    if (effaces > 0) {
        services::RafraichirUsagers();
        services::RafraichirModiAdmission();
        services::RafraichirDemenagements();
        services::RafraichirTelephones();
    }
}

void FenEpurationUsagers::btnSelectAll_Click()
{
    services::ErrorTrap trap(QStringLiteral("Sélection des dossiers"));
    trap.step([&] {
        db::Recordset& rs = dossiers();
        if (!rs.isOpen() || rs.recordCount() == 0) return;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) dbgEpurationUsagers->selBookmarks().add(rs.bookmark());
        // The loop ends past the last row. btnEffacer_Click does nothing without a current row,
        // even when rows are selected, so the recordset is put back on one.
        rs.moveFirst();
    });
}

void FenEpurationUsagers::btnUnselectAll_Click()
{
    // Removes from the end so that the index stays valid as the list shrinks: with three rows it
    // removes 2, then 1, then 0.
    grid::SelBookmarks& choisis = dbgEpurationUsagers->selBookmarks();
    while (choisis.count() > 0) choisis.remove(choisis.count() - 1);
}

// Sorts the recordset by the grouping columns, so that rows of one group come together. The
// recordset is taken from the grid and may be null, in which case there is nothing to sort.
void FenEpurationUsagers::trieParGroupes()
{
    const QString tri = dbgEpurationUsagers->groupColumns().sortText();
    services::ErrorTrap trap(QStringLiteral("Tri des dossiers"));
    trap.step([&] {
        if (db::Recordset* rs = dbgEpurationUsagers->recordset()) rs->setSort(tri);
    });
}

} // namespace user_maintenance
