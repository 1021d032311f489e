/*
 * Asks for a closing reason, with a comment when the code is AUTRE, then closes the current user
 * file or every file selected in the users grid. The selection comes from a function held in a
 * static; without one, or when it returns nothing, the current row of QueryUsagersPlus is used.
 * BFermetureOK_Click checks the reason, asks for confirmation, turns the rows into Matricule keys,
 * has FileClosingWriter write them, refreshes the users list and closes the window. A refusal or
 * failure on the way leaves the window open with what was typed.
 */
#include "user_maintenance/FenUsagersFermeture.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/TextBox.h"
#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Prompt.h"
#include "services/ComboEntry.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/MainWindowLink.h"
#include "services/RefreshFonctions.h"
#include "services/RequiredMark.h"
#include "services/StringTable.h"
#include "user_maintenance/ModalWindows.h"
#include "user_maintenance/FileClosingWriter.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace user_maintenance {

using services::Forms;
using ui::Answer;
using ui::Buttons;
using ui::Prompt;

namespace {

// A static inside a function is built at first use, so the setter can run at start-up whatever the
// order in which other globals are built. Until it is set, the function is empty, and calling an
// empty std::function throws: hence the test in BFermetureOK_Click.
FenUsagersFermeture::Selection& selectionUsagers()
{
    static FenUsagersFermeture::Selection s;
    return s;
}


// The comment box's two looks: a window background when it takes a comment.
void colore(QWidget& box, bool actif)
{
    // Changes one role in a copy of the box's palette and leaves the others alone. The colours are
    // read from the application's palette at each call.
    QPalette p = box.palette();
    p.setColor(QPalette::Base, actif ? QApplication::palette().color(QPalette::Active, QPalette::Base)
                                     : QApplication::palette().color(QPalette::Inactive, QPalette::Window));
    box.setPalette(p);
}

} // namespace

void FenUsagersFermeture::setSelectionUsagers(Selection selection) { selectionUsagers() = std::move(selection); }

FenUsagersFermeture::FenUsagersFermeture(QWidget* parent) : QDialog(parent, ui::fixedDialogFlags(Qt::Tool))
{
    setObjectName(QStringLiteral("FenUsagersFermeture"));
    setWindowTitle(QStringLiteral("Fermeture de dossier"));

    ChampFermetureRaison = new controls::DataCombo(this);
    ChampFermetureRaison->setObjectName(QStringLiteral("ChampFermetureRaison"));
    ChampFermetureRaison->bind(QStringLiteral("QueryCodesFermeture"), QStringLiteral("ListeCodesFermeture"),
                               QStringLiteral("CodeFermeture"));
    ChampFermetureRaison->setMinimumWidth(260);
    ChampFermetureCommentaire = new controls::TextBox(this);
    ChampFermetureCommentaire->setObjectName(QStringLiteral("ChampFermetureCommentaire"));
    BFermetureOK = new QPushButton(QStringLiteral("OK"), this);
    BFermetureOK->setObjectName(QStringLiteral("BFermetureOK"));
    BFermetureOK->setDefault(true);
    BFermetureAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    BFermetureAnnuler->setObjectName(QStringLiteral("BFermetureAnnuler"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Motif"), ChampFermetureRaison);
    form->addRow(QStringLiteral("Commentaire"), ChampFermetureCommentaire);
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(BFermetureOK);
    boutons->addWidget(BFermetureAnnuler);
    boutons->addStretch();
    auto* tout = new QHBoxLayout(this);
    tout->addLayout(form, 1);
    tout->addLayout(boutons);
    // Holds the dialog at the size its contents ask for, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The starting state for an empty reason. ChampFermetureRaison_Change judges by isEnabled
    // whether there is work to do, so the enabled state and the colour must change together, as
    // they do here.
    ChampFermetureCommentaire->setEnabled(false);
    colore(*ChampFermetureCommentaire, false);
    services::wireComboEntry(*ChampFermetureRaison, services::EditorWindow{}, -1, [this] { dismiss(); });
    connect(ChampFermetureRaison, &controls::CodeComboBox::change, this, [this] { ChampFermetureRaison_Change(); });
    connect(ChampFermetureRaison, &controls::CodeComboBox::click, this, [this] { ChampFermetureRaison_Change(); });
    connect(BFermetureOK, &QPushButton::clicked, this, [this] { BFermetureOK_Click(); });
    connect(BFermetureAnnuler, &QPushButton::clicked, this, [this] { dismiss(); });
}

void FenUsagersFermeture::Show() { services::mainwindow::runModalOver(*this); }

void FenUsagersFermeture::dismiss()
{
    Forms::dismiss(*this);
}

void FenUsagersFermeture::ChampFermetureRaison_Change()
{
    // An empty text counts as no reason, even if boundText still gives a code.
    const bool autre = ChampFermetureRaison->boundText().compare(QLatin1String("AUTRE"), Qt::CaseInsensitive) == 0
                       && !ChampFermetureRaison->text().isEmpty();
    // Both signals of the combo lead here. Without this return, each one raised while AUTRE stays
    // chosen would pull the focus into the comment box again.
    if (autre == ChampFermetureCommentaire->isEnabled()) return;
    ChampFermetureCommentaire->setEnabled(autre);
    colore(*ChampFermetureCommentaire, autre);
    if (autre) ChampFermetureCommentaire->setFocus();
}

void FenUsagersFermeture::BFermetureOK_Click()
{
    // A typed text that names no reason gives no code: refused as an empty reason.
    const QString code = ChampFermetureRaison->text().isEmpty() ? QString() : ChampFermetureRaison->boundText();
    if (code.isEmpty()) {
        services::refuseField(ChampFermetureRaison, QStringLiteral("Oublie d'entrée"),
                              QStringLiteral("Vous devez entrer un motif de fermeture."));
        return;
    }
    // Read before the question because it decides the wording, and used again below, so the files
    // closed are the ones the user confirmed.
    const QList<db::Bookmark> selection = selectionUsagers() ? selectionUsagers()() : QList<db::Bookmark>{};
    const QString question = selection.isEmpty() ? QStringLiteral("Êtes-vous certain de vouloir fermer ce dossier?")
                                                 : QStringLiteral("Êtes-vous certain de vouloir fermer tous ces dossiers?\n\n"
                                                                  "Leurs réservations régulières seront effacées par la "
                                                                  "prochaine mise à jour des transports effectués.");
    if (Prompt::message(QStringLiteral("Confirmation"), question, Buttons::YesNo, ui::Icon::Question) != Answer::Yes) {
        BFermetureAnnuler->setFocus();
        return;
    }
    Fermeture f;
    f.CodeFermeture = code;
    // Passed whatever the reason: the box keeps its text when AUTRE is given up, and
    // FileClosingWriter uses it only with that code.
    f.Commentaire = ChampFermetureCommentaire->text();
    f.Aujourdhui = db::Clock::today();
    services::ErrorTrap trap(services::LoadResString(str::UpdateFailed));
    trap.step([&] {
        db::Recordset& usagers = catalogue().Recordsets(QStringLiteral("QueryUsagersPlus"));
        if (!usagers.isOpen()) return;
        if (selection.isEmpty()) {
            if (usagers.hasCurrentRow()) f.matricules << usagers.value(QStringLiteral("Matricule")).toText();
            return;
        }
        // The writer works on the table, so bookmarks are turned into keys here. This moves the
        // shared recordset's current row along the selection, and a bookmark that leads to no row
        // is skipped.
        for (const db::Bookmark& b : selection) {
            usagers.setBookmark(b);
            if (usagers.hasCurrentRow()) f.matricules << usagers.value(QStringLiteral("Matricule")).toText();
        }
    });
    if (trap.leaving()) return;
    // A failure closes none: "Réessayer" writes them all again, any other answer keeps the window as typed.
    int fermes = -1;
    trap.step([&] { fermes = FileClosingWriter(catalogue().VelmoranJet4()).write(f); });
    // Still -1 when the write threw. A result of 0 is no failure: it means that no file was
    // updated.
    if (fermes < 0) return;
    // A selection is refreshed even at 0, since the loop above has moved the list's current row
    // and the files may no longer exist. A lone file that gave 0 brings no refresh.
    if (fermes > 0 || !selection.isEmpty()) services::RafraichirUsagers();
    dismiss();
}

} // namespace user_maintenance
