// FenImprimer: the sort frame, the kept keys and their saving rule, the key
// lookups, and the filter frame.
#include "printing/FenImprimer.h"

#include "printing/PrintState.h"
#include "printing/ReportCatalogue.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/ui/Prompt.h"
#include "services/CallOuts.h"
#include "services/ErrorTrap.h"
#include "services/StringTable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace printing {

using services::ClefsTri;
using services::ErrorTrap;
using services::LoadResString;

namespace {

// Points into the shared list state, so what is written through it outlasts the window. None gives
// null; InitClefsTri dereferences the result without a test, which holds because it asks for U1 to
// U4, A1 and S1, whose entries name an array.
ClefsTri* keptArray(KeptKeys kept)
{
    services::ListState& s = services::listState();
    switch (kept) {
    case KeptKeys::Usagers: return &s.ClefsTriRapportUsagers;
    case KeptKeys::Admissions: return &s.ClefsTriRapportAdmissions;
    case KeptKeys::Statistiques: return &s.ClefsTriRapportStatistiques;
    case KeptKeys::None: break;
    }
    return nullptr;
}

// Empties the bound value and the text together, since both are read: boundText as the key, text
// to tell whether a key was found.
void clear(controls::DataCombo& c)
{
    c.setBoundText(QString());
    c.setText(QString());
}

// U5 to U8 are left out: they have no sort keys to keep.
bool isUserList(const QString& key)
{
    return key == u"U1" || key == u"U2" || key == u"U3" || key == u"U4";
}

} // namespace

// Stores the window's keys under the report they belong to; a key outside these branches stores
// nothing. S1 and S4 write the same array, so the later of the two decides what both show next.
void FenImprimer::saveKeysOf(const QString& key)
{
    ClefsTri& stats = services::listState().ClefsTriRapportStatistiques;
    if (key == u"S1")
        GetTableTri(stats);
    else if (key == u"S4") {
        // S4 sorts by the second key alone, so slots 0 and 2 are emptied and an unticked or empty
        // second key is stored as empty.
        stats[0].clear();
        const QString second = cmbChampTri[1]->boundText();
        stats[1] = chkClefTri[0]->isChecked() && !second.isEmpty() ? second : QString();
        stats[2].clear();
    } else if (key == u"A1")
        GetTableTri(services::listState().ClefsTriRapportAdmissions);
    else if (isUserList(key))
        GetTableTri(services::listState().ClefsTriRapportUsagers);
}

// Stores keys without gaps: a slot is filled when the one before it is. First key 3, second
// unticked and third 7 ticked give 3 and two empty slots.
void FenImprimer::GetTableTri(ClefsTri& table) const
{
    const QString first = cmbChampTri[0]->boundText();
    if (first.isEmpty()) {
        table[0].clear(), table[1].clear(), table[2].clear();
        return;
    }
    table[0] = first;
    const QString second = cmbChampTri[1]->boundText();
    if (chkClefTri[0]->isChecked() && !second.isEmpty()) {
        table[1] = second;
        // A ticked box with an empty combo stores an empty third key, the same as an unticked one.
        table[2] = chkClefTri[1]->isChecked() ? cmbChampTri[2]->boundText() : QString();
    } else {
        table[1].clear(), table[2].clear();
    }
}

// Disables the sort controls but keeps their values and ticks, so a caller that wants them emptied
// must do it itself.
void FenImprimer::DesactiveTri()
{
    for (controls::DataCombo* c : cmbChampTri)
        c->setEnabled(false);
    chkClefTri[0]->setEnabled(false);
    chkClefTri[1]->setEnabled(false);
    frmTri->setEnabled(false);
    txtTri->setEnabled(false);
}

// Prepares the sort frame for a newly chosen report. In the branches with sort keys the combos are
// bound to the report's catalogue before the kept keys are written, because a key is shown through
// the rows it is looked up in.
void FenImprimer::InitClefsTri(const QString& key)
{
    if (key.isEmpty())
        return;
    ErrorTrap trap(LoadResString(str::ErrorSelectingReport));
    // Hidden for whatever report is chosen; the S4 branch shows it again.
    trap.step([&] { txtModePaiement->hide(); });
    const SortAndFilter s = sortAndFilterOf(key);
    // A combo already on this catalogue is not bound again. The three combos share one catalogue,
    // with NoChampFiltre as the stored key and NomChampFiltre as the shown text.
    auto bindAll = [&] {
        for (controls::DataCombo* c : cmbChampTri)
            if (c->rowMember() != s.sourceDataFiltre)
                c->bind(s.sourceDataFiltre, QStringLiteral("NomChampFiltre"), QStringLiteral("NoChampFiltre"));
    };
    if (isUserList(key)) {
        trap.step([&] { SourceDataFiltre = s.sourceDataFiltre; });
        trap.step([&] { DesactiveTri(); });
        trap.step(bindAll);
        trap.step([&] { EcritClefsTriRapport(*keptArray(s.kept)); });
        // Must follow EcritClefsTriRapport, which enables the first box and may enable the second
        // key: this step leaves just the first key open to change.
        trap.step([&] {
            frmTri->setEnabled(true);
            txtTri->setEnabled(true);
            cmbChampTri[0]->setEnabled(true);
            chkClefTri[0]->setEnabled(false);
            chkClefTri[1]->setEnabled(false);
            cmbChampTri[1]->setEnabled(false);
            cmbChampTri[2]->setEnabled(false);
        });
    } else if (key == u"A1" || key == u"S1") {
        trap.step([&] { SourceDataFiltre = s.sourceDataFiltre; });
        trap.step(bindAll);
        trap.step([&] { EcritClefsTriRapport(*keptArray(s.kept)); });
    } else if (key == u"S4") {
        trap.step([&] { SourceDataFiltre = s.sourceDataFiltre; });
        trap.step(bindAll);
        // The first combo is closed and the first box ticked, which makes VerifieClefsTri demand
        // the second key and exempt the first. Slot 1 of the statistics array supplies the kept
        // key.
        trap.step([&] {
            frmTri->setEnabled(true);
            txtTri->setEnabled(true);
            cmbChampTri[0]->setEnabled(false);
            chkClefTri[0]->setChecked(true);
            chkClefTri[0]->setEnabled(true);
            cmbChampTri[1]->setEnabled(true);
            const QString kept = services::listState().ClefsTriRapportStatistiques[1];
            if (!kept.isEmpty())
                cmbChampTri[1]->setBoundText(kept);
            else
                clear(*cmbChampTri[1]);
            chkClefTri[1]->setEnabled(false);
            chkClefTri[1]->setChecked(false);
            cmbChampTri[2]->setEnabled(false);
            clear(*cmbChampTri[2]);
            txtModePaiement->show();
            txtModePaiement->raise();
        });
    } else {
        // A2 and S3 come here too: they take no sort keys but have a filter catalogue, which
        // InitFiltre puts into SourceDataFiltre.
        trap.step([&] { SourceDataFiltre.clear(); });
        trap.step([&] { DesactiveTri(); });
    }
}

// Shows kept keys and sets boxes and combos to match. The third key depends on the second: without
// a usable second key, both are emptied and the second box is disabled.
void FenImprimer::EcritClefsTriRapport(const ClefsTri& k)
{
    ErrorTrap trap(LoadResString(str::PrintErrorWritingSortKeys));
    trap.step([&] {
        frmTri->setEnabled(true);
        txtTri->setEnabled(true);
    });
    trap.step([&] {
        if (!k[0].isEmpty())
            cmbChampTri[0]->setBoundText(k[0]);
        else
            clear(*cmbChampTri[0]);
        cmbChampTri[0]->setEnabled(true);
    });
    trap.step([&] {
        bool second = false;
        if (!k[1].isEmpty()) {
            cmbChampTri[1]->setEnabled(true);
            cmbChampTri[1]->setBoundText(k[1]);
            // An empty text after setBoundText means the catalogue has no such key. With keys 1,
            // 99 and 4 and no row 99, the second is dropped and the third goes with it.
            second = !cmbChampTri[1]->text().isEmpty();   // a row of the catalogue
        }
        if (second) {
            chkClefTri[0]->setChecked(true);
            chkClefTri[0]->setEnabled(true);
            if (!k[2].isEmpty()) {
                cmbChampTri[2]->setEnabled(true);
                cmbChampTri[2]->setBoundText(k[2]);
                chkClefTri[1]->setChecked(true);
                chkClefTri[1]->setEnabled(true);
            } else {
                // A second key without a third leaves the second box open, so that the third can
                // still be added.
                chkClefTri[1]->setEnabled(true);
                chkClefTri[1]->setChecked(false);
                cmbChampTri[2]->setEnabled(false);
                clear(*cmbChampTri[2]);
            }
        } else {
            chkClefTri[1]->setEnabled(false);
            chkClefTri[1]->setChecked(false);
            cmbChampTri[2]->setEnabled(false);
            chkClefTri[0]->setEnabled(true);
            chkClefTri[0]->setChecked(false);
            cmbChampTri[1]->setEnabled(false);
            clear(*cmbChampTri[1]);
            clear(*cmbChampTri[2]);
        }
    });
}

// Box index governs combo index+1. Unticking disables the combo but keeps its value, so ticking
// again brings the same key back.
void FenImprimer::chkClefTri_Click(int index)
{
    const QString key = selectedKey();
    if (chkClefTri[size_t(index)]->isChecked()) {
        cmbChampTri[size_t(index + 1)]->setEnabled(true);
        // A1 has report types for one or two keys and S4 uses just the second, so for them ticking
        // the first box does not open the third key.
        if (index == 0 && key != u"A1" && key != u"S4")
            chkClefTri[1]->setEnabled(true);
        // Focus moves on when it is on one of the boxes; a tick set while the focus is elsewhere
        // leaves it there.
        if (focusWidget() == chkClefTri[0] || focusWidget() == chkClefTri[1])
            focusNextChild();
    } else {
        cmbChampTri[size_t(index + 1)]->setEnabled(false);
        // The second box may stay ticked while disabled; GetTableTri and InitTypeRapport ignore
        // the third key once the second is unused.
        if (index == 0)
            chkClefTri[1]->setEnabled(false);
    }
}

// The catalogue row of key index+1, made current in the catalogue's recordset; the
// value `read` takes from it, or "" when the lookup failed (reported, title 13550).
static QString lookUpKey(const QString& catalogue, const QString& code,
                         const std::function<QString(db::Recordset&)>& read)
{
    QString out;
    ErrorTrap trap(LoadResString(str::PrintErrorReadingSortKeys));
    trap.step([&] {
        db::Recordset& rs = data::VelmoranData::instance().Recordsets(catalogue);
        // Starts from the first row, whatever row an earlier lookup left current.
        rs.moveFirst();
        // The code is joined as an unquoted number, so key 7 gives "NoChampFiltre = 7". The combo
        // must therefore hold a key when a lookup is made.
        rs.find(QStringLiteral("NoChampFiltre = ") + code);
        out = read(rs);
    });
    return out;
}

// Returns the catalogue's own code for the key; ChampRapportDeClef differs in preferring the
// report's column when the row names one.
QString FenImprimer::CodeChampDeClefTri(int index)
{
    return lookUpKey(SourceDataFiltre, cmbChampTri[size_t(index)]->boundText(),
                     [](db::Recordset& rs) { return rs.value(QStringLiteral("CodeChampFiltre")).toText(); });
}

// The report's column of the catalogue row `rs` stands on: its ChampRapport, else its code.
static QString reportColumnOf(db::Recordset& rs)
{
    const QString champ = rs.value(QStringLiteral("ChampRapport")).toText();
    return champ.isEmpty() ? rs.value(QStringLiteral("CodeChampFiltre")).toText() : champ;
}

QString FenImprimer::ChampRapportDeClef(int index)
{
    return lookUpKey(SourceDataFiltre, cmbChampTri[size_t(index)]->boundText(), reportColumnOf);
}

// Reads the key's whole catalogue row in one lookup, opening the recordset if it is closed. An
// empty optional means the lookup failed, so the caller must test it before use.
std::optional<KeyRow> FenImprimer::LigneDeClef(int index)
{
    std::optional<KeyRow> out;
    ErrorTrap trap(LoadResString(str::PrintErrorReadingSortKeys));
    trap.step([&] {
        db::Recordset& rs = data::VelmoranData::instance().Recordsets(SourceDataFiltre);
        if (!rs.isOpen())
            rs.open();
        rs.moveFirst();
        rs.find(QStringLiteral("NoChampFiltre = ") + cmbChampTri[size_t(index)]->boundText());
        KeyRow k;
        k.column = reportColumnOf(rs);
        k.table = rs.value(QStringLiteral("TableChampRapport")).toText();
        k.joinColumn = rs.value(QStringLiteral("ChampJointListe")).toText();
        k.joinComplete = rs.value(QStringLiteral("ChampJointComplet")).toLong() != 0;
        k.codeColumn = rs.value(QStringLiteral("InfoCodeList")).toText();
        // Assigned last, so a read that throws midway leaves no half-filled row.
        out = k;
    });
    return out;
}

// ---------------------------------------------------------------- filter

void FenImprimer::InitFiltre(const QString& key)
{
    if (key.isEmpty())
        return;
    ErrorTrap trap(LoadResString(str::ErrorSelectingReport));
    const SortAndFilter s = sortAndFilterOf(key);
    trap.step([&] { SourceDataFiltre = s.sourceDataFiltre; });
    trap.step([&] {
        // Null means the report has no filter catalogue. AfficheFiltre enables the filter box each
        // time, so disabling it has to come after that call.
        const QString* stored = storedFilter(services::listState(), s.sourceDataFiltre);
        AfficheFiltre(stored ? *stored : QString());
        if (!stored)
            chkFiltre->setEnabled(false);
    });
}

// A stored filter is shown without ticking the box here, whereas an empty one unticks it. The tick
// decides whether FiltreCourant returns the text.
void FenImprimer::AfficheFiltre(const QString& filter)
{
    chkFiltre->setEnabled(true);
    if (!filter.isEmpty()) {
        txtFiltre->setText(filter);
        txtFiltre->setEnabled(true);
        btnFiltre->setEnabled(true);
    } else {
        txtFiltre->clear();
        txtFiltre->setEnabled(false);
        btnFiltre->setEnabled(false);
        chkFiltre->setChecked(false);
    }
}

// Unticking closes the text and its button but keeps the text for the next tick.
void FenImprimer::chkFiltre_Click()
{
    txtFiltre->setEnabled(chkFiltre->isChecked());
    btnFiltre->setEnabled(chkFiltre->isChecked());
}

void FenImprimer::btnFiltre_Click()
{
    if (SourceDataFiltre.isEmpty())
        return;
    // The filter dialog reads SourceDataFiltre from this window and replaces that view's stored filter.
    services::CallOuts::call(services::members::FenFiltres::Show);
    // Shows the stored filter again after the call, so the window follows what the dialog left.
    InitFiltre(selectedKey());
}

// Takes the text in the window, not the stored filter, and gives an empty string when the box is
// unticked, in which case ChangeEnteteRapport prints no filter line.
QString FenImprimer::FiltreCourant() const
{
    return chkFiltre->isChecked() ? txtFiltre->text() : QString();
}

} // namespace printing
