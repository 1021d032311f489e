// Every text box of every window against the column its save writes: a box
// takes at most what the column holds, so that a long entry is stopped as it is
// typed or pasted rather than refused by the save. The sizes are read from the
// schema's text itself.
#include "DialogWindows.h"
#include "support/TestDatabase.h"

#include "app/Modules.h"
#include "data/Catalogue.h"
#include "platform/controls/AmountBox.h"
#include "platform/controls/MaskEdit.h"
#include "services/CurrentOperator.h"
#include "services/FenErreur.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <memory>

namespace {

// "Table.Column" → the length its TEXT(n) declares, from the schema's CREATE TABLE statements.
std::map<QString, int> columnSizes()
{
    // Keys join table and column with a dot, the spelling used by the test's own table of boxes,
    // so the two can be matched directly.
    std::map<QString, int> sizes;
    // Group 1 is the table's name and group 2 its column list. The list may contain parentheses,
    // as in TEXT(100), so its end is recognised by the closing parenthesis followed by a
    // semicolon. Barring semicolons inside the list keeps one match from running on into the next
    // statement.
    static const QRegularExpression table(QStringLiteral("CREATE TABLE \"([^\"]+)\"\\s*\\(([^;]*)\\);"));
    // Only TEXT with a length in parentheses matches, so numbers, dates and memos get no entry. In
    // ModificationsReg, a Commentaire declared TEXT(100) becomes the entry
    // ModificationsReg.Commentaire with the size 100.
    static const QRegularExpression column(QStringLiteral("\"([^\"]+)\"\\s+TEXT\\((\\d+)\\)"));
    for (auto t = table.globalMatch(data::schemaSql()); t.hasNext();) {
        const auto tm = t.next();
        // Searches the body of this one table, so that a column name shared by several tables,
        // such as NoRue in Usagers, Adresses and Demenagements, keeps a size for each.
        for (auto c = column.globalMatch(tm.captured(2)); c.hasNext();) {
            const auto cm = c.next();
            sizes[tm.captured(1) + u'.' + cm.captured(1)] = cm.captured(2).toInt();
        }
    }
    return sizes;
}

// The boxes the operator types into: not the line edits inside combos and pickers, nor read-only ones.
QList<QWidget*> textBoxes(QWidget& window)
{
    QList<QWidget*> boxes;
    // findChildren goes down through every level, which reaches boxes inside frames and tabs but
    // also brings back the internal editors of combos and spin boxes. The steps below sort those
    // out.
    for (QLineEdit* e : window.findChildren<QLineEdit*>()) {
        if (e->isReadOnly() || qobject_cast<controls::AmountBox*>(e)) continue;   // amounts go to currency columns
        bool inner = false;
        // Climbs from the box towards the window, because an internal editor can sit more than one
        // level below the control that owns it. One combo or spin box on the way is enough to
        // leave the box out.
        for (QWidget* p = e->parentWidget(); p && p != &window; p = p->parentWidget())
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) inner = true;
        if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget())) inner = true;
        if (!inner) boxes << e;
    }
    for (QPlainTextEdit* e : window.findChildren<QPlainTextEdit*>())
        if (!e->isReadOnly()) boxes << e;
    return boxes;
}

// What a box holds after a long text is pasted into it.
int lengthTaken(QWidget* box, int length)
{
    const QString text(length, u'x');
    // A mask sets the number of places itself, and might refuse the letters of the test text, so
    // the emptied box is measured by its mask instead of by a paste. A mask such as 999-9999
    // counts 8, its hyphen included. A MaskEdit without a mask goes on to the plain line edit
    // case.
    if (auto* m = qobject_cast<controls::MaskEdit*>(box); m && !m->inputMask().isEmpty()) {
        m->clear();
        return int(m->maskedText().size());   // the literals and places as shown, all saved
    }
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->clear();
        // insert passes through the box's maximum length and validator, as typed or pasted text
        // does. A box limited to 100 that is offered 120 letters keeps 100, and the length read
        // back is the limit actually in force. The box is cleared first so that text loaded by the
        // window does not count.
        e->insert(text);
        return int(e->text().size());
    }
    // The cast is unchecked: textBoxes returns line edits and plain text edits only, and the line
    // edits have returned above. Another kind of box collected there needs its own branch before
    // this point.
    auto* p = static_cast<QPlainTextEdit*>(box);
    p->clear();
    // QPlainTextEdit has no maximum length of its own, so any limit comes from the window reacting
    // to the change of text. The insertion sets off that reaction, and the length is read
    // afterwards to see what it left.
    p->insertPlainText(text);
    return int(p->toPlainText().size());
}

} // namespace

// Builds each dialog window in turn, finds the column of each of its boxes in a table written out
// by hand, and overfills the boxes whose column has a limited size. Boxes the table does not name
// and boxes that take too much are gathered in two lists and judged at the end, so one run reports
// them all instead of stopping at the first.
TEST(BoxLengths, EveryTextBoxTakesAtMostWhatItsColumnHolds)
{
    // Declared first so that it is destroyed last, after the windows built in the loop are gone.
    testsupport::TestDatabase db;
    modules::installModules();
    services::CurrentOperator op;
    op.CodeOp = QStringLiteral("OP1");
    // Every right is granted so that a window that depends on them opens with its boxes editable.
    // textBoxes passes over read-only boxes, and one locked for want of a right would not be
    // measured.
    for (int i = 0; i < services::kRightCount; ++i) op.rights[i] = true;
    services::setCurrentOperator(op);

    const std::map<QString, int> sizes = columnSizes();
    // A known size is checked before the windows are opened. If the patterns no longer fitted the
    // schema's text, the failure would show here as a parsing problem rather than later as a fault
    // in some window's box.
    ASSERT_EQ(sizes.at("ModificationsReg.Commentaire"), 100);

    // Each box and the column its save writes; empty for a box whose text goes to no
    // text column of limited size (a search, a number, a date, a password kept as its hash, a memo).
    const std::map<QString, QString> columns = {
        {"FenAddReserv/CCreer1Matricule", ""}, {"FenAddReserv/CCreer1Nom", ""}, {"FenAddReserv/CCreer1Prenom", ""},
        {"FenAddReserv/CCreer1NomVisiteur", "ReservationsUsagersOccasionnels.NomVisiteur"},
        {"FenAddReserv/txtNomArret", "ReservationsUsagersRéguliers.NomVisiteur"},
        {"FenAddReserv/CCreer3Commentaire", "ReservationsUsagersOccasionnels.Commentaire"},
        {"FenModiReserv/txtCommentaire", "ModificationsReg.Commentaire"},
        {"FenRepartition/txtEmbarque", ""}, {"FenRepartition/txtDebarque", ""},
        {"FenRepartition/CRepNbUsager", ""}, {"FenRepartition/CRepNbAcc", ""},
        {"FenStatsCompl/txtNbKilo", ""}, {"FenStatsCompl/txtNbKiloHorsTerr", ""},
        {"FenStatsCompl/txtNomChauffeur", "StatsComplementaires.NomChauffeur"},
        {"FenAddUsager/UsagersCreerChampSaisonMois", "Usagers.MoisSaison"},
        {"FenAddUsager/UsagersCreerChampAutre", "Usagers.Autre"},
        {"FenAddUsager/UsagersCreerChampProblemeElocution", "Usagers.ProblèmeElocution"},
        {"FenAddUsager/UsagersCreerChampProtheseAuditive", "Usagers.ProthèseAuditive"},
        {"FenAddUsager/UsagersCreerChampLaisserPasser", "Usagers.NoLaisserPasser"},
        {"FenAddUsager/UsagersCreerChampDeplacementsNA", ""},
        {"FenAddUsager/UsagersCreerChampNomEnfant1", "Usagers.NomEnfant1"},
        {"FenAddUsager/UsagersCreerChampNomEnfant2", "Usagers.NomEnfant2"},
        {"FenAddUsager/UsagersCreerChampNomEnfant3", "Usagers.NomEnfant3"},
        {"FenAddUsager/UsagersCreerChampMatricule", "Usagers.Matricule"},
        {"FenAddUsager/UsagersCreerChampNom", "Usagers.Nom"}, {"FenAddUsager/UsagersCreerChampPrenom", "Usagers.Prenom"},
        {"FenAddUsager/UsagersCreerChampNAM", "Usagers.NAM"}, {"FenAddUsager/UsagersCreerChampNoRue", "Usagers.NoRue"},
        {"FenAddUsager/UsagersCreerChampRue", "Usagers.Rue"},
        {"FenAddUsager/UsagersCreerChampAppartement", "Usagers.Appartement"},
        {"FenAddUsager/UsagersCreerChampNomResidence", "Usagers.NomResidence"},
        {"FenAddUsager/UsagersCreerChampCodePostal", "Usagers.CodePostal"},
        {"FenAddUsager/UsagersCreerChampCasierPostal", "Usagers.CasierPostal"},
        {"FenAddUsager/UsagersCreerChampNoTel1", "Usagers.NoTel1"},
        {"FenAddUsager/UsagersCreerChampPosteTel1", "Usagers.PosteTel1"},
        {"FenAddUsager/UsagersCreerChampRespTel1", "Usagers.ResponsableTel1"},
        {"FenAddUsager/UsagersCreerChampDescrTel1", "Usagers.DescriptionTel1"},
        {"FenAddUsager/UsagersCreerChampNoTel2", "Usagers.NoTel2"},
        {"FenAddUsager/UsagersCreerChampPosteTel2", "Usagers.PosteTel2"},
        {"FenAddUsager/UsagersCreerChampRespTel2", "Usagers.ResponsableTel2"},
        {"FenAddUsager/UsagersCreerChampDescrTel2", "Usagers.DescriptionTel2"},
        {"FenAddUsager/UsagersCreerChampCommentaire", ""}, {"FenAddUsager/UsagersCreerChampDateMAJ", ""},
        {"FenModiUsager/UsagersModiChampSaisonMois", "ModificationsAdmissions.MoisSaison"},
        {"FenModiUsager/UsagersModiChampAutre", "ModificationsAdmissions.Autre"},
        {"FenModiUsager/UsagersModiChampProblemeElocution", "ModificationsAdmissions.ProblèmeElocution"},
        {"FenModiUsager/UsagersModiChampProtheseAuditive", "ModificationsAdmissions.ProthèseAuditive"},
        {"FenModiUsager/UsagersModiChampDeplacementsNonAutorises", ""},
        {"FenModiUsager/UsagersModiChampNomEnfant1", "ModificationsAdmissions.NomEnfant1"},
        {"FenModiUsager/UsagersModiChampNomEnfant2", "ModificationsAdmissions.NomEnfant2"},
        {"FenModiUsager/UsagersModiChampNomEnfant3", "ModificationsAdmissions.NomEnfant3"},
        {"FenDemenagement/ChampNouvAdrNoRue", "Demenagements.NoRue"}, {"FenDemenagement/ChampNouvAdrRue", "Demenagements.Rue"},
        {"FenDemenagement/ChampNouvAdrApp", "Demenagements.Appartement"},
        {"FenDemenagement/ChampNouvAdrCP", "Demenagements.CodePostal"},
        {"FenDemenagement/ChampNouvAdrCasier", "Demenagements.CasierPostal"},
        {"FenDemenagement/ChampNouvAdrRes", "Demenagements.Residence"},
        {"FenDemenagement/ChampNouvAdrTel1", "Demenagements.NoTel1"},
        {"FenDemenagement/ChampNouvAdrPoste1", "Demenagements.PosteTel1"},
        {"FenDemenagement/ChampNouvAdrRespTel1", "Demenagements.ResponsableTel1"},
        // The old address is shown, never written.
        {"FenDemenagement/DemenagementChampNom", ""}, {"FenDemenagement/DemenagementChampPrenom", ""},
        {"FenDemenagement/DemenagementChampMatricule", ""}, {"FenDemenagement/ChampAncAdrNoRue", ""},
        {"FenDemenagement/ChampAncAdrRue", ""}, {"FenDemenagement/ChampAncAdrApp", ""},
        {"FenDemenagement/ChampAncAdrMuni", ""}, {"FenDemenagement/ChampAncAdrCP", ""},
        {"FenDemenagement/ChampAncAdrCasier", ""}, {"FenDemenagement/ChampAncAdrSecteur", ""},
        {"FenDemenagement/ChampAncAdrRes", ""}, {"FenDemenagement/ChampAncAdrNoTel1", ""},
        {"FenDemenagement/ChampAncAdrPosteTel1", ""}, {"FenDemenagement/ChampAncAdrRespTel1", ""},
        {"FenDemenagement/ChampAncAdrDescrTel1", ""},
        {"FenUsagersFermeture/ChampFermetureCommentaire", ""},
        {"FenTelephones/txtNom", ""}, {"FenTelephones/txtPrenom", ""},
        {"FenAddTelephone/txtTelephone", "NoTelephone.Numero"}, {"FenAddTelephone/txtPoste", "NoTelephone.Poste"},
        {"FenAddTelephone/txtResponsable", "NoTelephone.Responsable"},
        {"FenAddTelephone/txtDescription", "NoTelephone.Description"},
        {"FenReservationAddAdresse/AddAdresseChampCode", "Adresses.CodeAdresse"},
        {"FenReservationAddAdresse/AddAdresseChampNoRue", "Adresses.NoRue"},
        {"FenReservationAddAdresse/AddAdresseChampRue", "Adresses.Rue"},
        {"FenReservationAddAdresse/AddAdresseChampApp", "Adresses.Appartement"},
        {"FenReservationAddAdresse/AddAdresseChampCasier", "Adresses.CasierPostal"},
        {"FenReservationAddAdresse/AddAdresseChampCodePostal", "Adresses.CodePostal"},
        {"FenAddRoute/AddRouteChampCode", "Routes.NuméroRoute"}, {"FenAddRoute/AddRouteChampNom", "Routes.NomRoute"},
        {"FenAddRoute/AddRouteChampDescription", "Routes.DescriptionRoute"},
        {"FenAddCourse/txtCode", "Courses.CodeCourse"}, {"FenAddCourse/txtDescription", "Courses.DescriptionCourse"},
        {"FenAddSecteur/txtCode", "Secteurs.CodeSecteur"}, {"FenAddSecteur/txtDescription", "Secteurs.NomSecteur"},
        {"FenAddJours/AddJourChampCode", "JourSemaine.CodeJour"}, {"FenAddJours/AddJourChampDescription", "JourSemaine.NomJour"},
        {"FenUsagersAddMuni/UsagersAddMuniChampCode", "Municipalités.CodeMunicipal"},
        {"FenUsagersAddMuni/UsagersAddMuniChampDescription", "Municipalités.Municipalité"},
        {"FenUsagersAddMuni/UsagersAddMuniChampNomPostal", "Municipalités.NomPostal"},
        {"FenUsagersAddEtabl/UsagersAddEtablChampCode", "Etablissements.CodeEtablissement"},
        {"FenUsagersAddEtabl/UsagersAddEtablChampDescription", "Etablissements.Etablissement"},
        {"FenUsagersAddEtabl/UsagersAddEtablChampNoRue", "Etablissements.NoCivile"},
        {"FenUsagersAddEtabl/UsagersAddEtablChampRue", "Etablissements.Rue"},
        {"FenUsagersAddEtabl/UsagersAddEtablChampApp", "Etablissements.Appartement"},
        {"FenUsagersAddEtabl/UsagersAddEtablChampCasier", "Etablissements.CasierPostal"},
        {"FenUsagersAddEtabl/UsagersAddEtablChampCodePostal", "Etablissements.CodePostal"},
        {"FenUsagersAddJour/UsagersAddJourChampDescription", "JoursFériés.NomJournéeFériée"},
        {"FenUsagersAddOp/CAddOpCode", "Operateurs.CodeOp"}, {"FenUsagersAddOp/CAddOpNom", "Operateurs.NomOp"},
        {"FenUsagersAddOp/CAddOpPassword", ""}, {"FenUsagersAddOp/CAddOpPassword2", ""},
        {"FenAddImposs/UsagersAddImpossChampCode", "CodesImpossibilite.Code"},
        {"FenAddImposs/UsagersAddImpossChampDescription", "CodesImpossibilite.Description"},
        {"FenUsagersAddApp/UsagersAddAppChampCode", "Appareils.CodesAppareils"},
        {"FenUsagersAddApp/UsagersAddAppChampDescription", "Appareils.Appareils"},
        {"FenUsagersAddDefi/UsagersAddDefiChampCode", "Defisciences.CodesDefisciences"},
        {"FenUsagersAddDefi/UsagersAddDefiChampDescription", "Defisciences.Defisciences"},
        {"FenUsagersAddMotif/UsagersAddMotifChampCode", "Motifs.CodeMotif"},
        {"FenUsagersAddMotif/UsagersAddMotifChampDescription", "Motifs.Motif"},
        {"FenUsagersAddPaie/UsagersAddPaieChampCode", "ModesPaiement.CodeModePaiement"},
        {"FenUsagersAddPaie/UsagersAddPaieChampDescription", "ModesPaiement.ModePaiement"},
        {"FenUsagersAddTransport/UsagersAddTransportChampCode", "MoyenTransports.CodesMoyenTransport"},
        {"FenUsagersAddTransport/UsagersAddTransportChampDescription", "MoyenTransports.MoyenTransport"},
        // The back-up's server, user and password are settings of the workstation.
        {"FenOptions/txtFTPServeur", ""}, {"FenOptions/txtFTPusername", ""}, {"FenOptions/txtFTPpassword", ""},
        // The password typed to log in, and a filter's values, are compared, not saved.
        {"fenLogin/CPassword", ""}, {"FenFiltres/txtFiltre", ""}, {"FenFiltres/mskFiltre", ""},
    };
    QStringList unnamed, tooLong;
    for (const auto& [name, make] : apptest::dialogWindows()) {
        // Opened without the list whose row they edit, these two report the missing row and go on.
        if (QString::fromUtf8(name) == u"FenAddTelephone" || QString::fromUtf8(name) == u"FenReservationAddAdresse")
            testsupport::prompts().dialog("FenErreur", [](QDialog& d) { static_cast<services::FenErreur&>(d).btnOK->click(); });
        // Building the window may already raise the error dialog, so the answer to it has to be
        // registered before this call. The pointer owns the window and destroys it at the end of
        // the turn, before the next one is built.
        std::unique_ptr<QWidget> w(make());
        for (QWidget* box : textBoxes(*w)) {
            // The window's name in the list and the box's object name form the key: FenAddCourse
            // and txtCode give FenAddCourse/txtCode, which leads to Courses.CodeCourse. Renaming
            // either one means renaming the entry in the table.
            const QString key = QString::fromUtf8(name) + u'/' + box->objectName();
            const auto column = columns.find(key);
            // An unknown box counts as a failure, not as something to skip, so a text box added to
            // a window must be given its column, or an explicit blank, in the table. Lookups start
            // from the boxes found, so an entry whose box has been removed has no effect.
            if (column == columns.end()) {
                unnamed << key;
                continue;
            }
            if (column->second.isEmpty()) continue;
            const auto size = sizes.find(column->second);
            // A column that the schema does not declare as TEXT with a length leaves nothing to
            // compare with. That is a mistake in the table of boxes, not in a window, so the test
            // stops at once and names the column.
            ASSERT_NE(size, sizes.end()) << column->second.toStdString();
            // Offering 20 characters more than the column holds makes an excess visible. For the
            // 100 of ModificationsReg.Commentaire the box is offered 120: one limited to 100
            // returns 100 and passes, one limited to 110 returns 110, and one with no limit
            // returns 120.
            const int taken = lengthTaken(box, size->second + 20);
            // Only a box that takes more than its column is reported; a narrower one passes, since
            // its text still fits when saved.
            if (taken > size->second) tooLong << QStringLiteral("%1 takes %2, %3 holds %4").arg(key).arg(taken).arg(column->second).arg(size->second);
        }
    }
    // Both checks are expectations rather than assertions, so boxes missing from the table do not
    // hide the list of those that take too much.
    EXPECT_TRUE(unnamed.isEmpty()) << "boxes the table does not name: " << unnamed.join(", ").toStdString();
    EXPECT_TRUE(tooLong.isEmpty()) << tooLong.join("\n").toStdString();
}
