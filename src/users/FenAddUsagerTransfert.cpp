// The user file window: its three openings and the transfers between the
// controls and the rows of Usagers and ModificationsAdmissions.
#include "users/FenAddUsager.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/FormControls.h"
#include "platform/controls/MaskEdit.h"
#include "platform/db/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"
#include "services/CurrentOperator.h"
#include "services/DataFonctions.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/MainWindowLink.h"
#include "services/StringTable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

namespace users {

using namespace services;
using db::Value;

namespace {

// Fills the window that creates, changes or shows one user's file, then turns its controls back
// into column changes. Each opening sets the controls, from defaults or from the current row of
// QueryUsagersPlus, adjusts them to the admission type and escort, and runs the window modally. On
// the way back, dossierSaisi copies the controls into pending rows, collects the columns that
// differ and cancels those rows, so the result is a DossierUsager and these methods write to no
// table. AdmissionModeModification ties both halves together and must be set before dossierSaisi
// reads it, as must the row images from chargeImages when a file is being changed.
db::Recordset& rsQueryUsagersPlus() { return data::VelmoranData::instance().Recordsets(QStringLiteral("QueryUsagersPlus")); }

// The openings for changing and for viewing test this first, because both fill the controls from
// the current row of the list. The opening for a new file does not need it.
bool hasCurrentUser() { return rsQueryUsagersPlus().hasCurrentRow(); }

// The columns whose pending value differs from the one read: what the save writes.
Colonnes changed(db::Recordset& rs)
{
    // The list keeps the field order of the recordset. A column set to the value it already had is
    // left out, so a row with columns A = 1 and B = 2, given A = 1 and B = 3, yields the single
    // pair B, 3. It must be built while the row is still pending.
    Colonnes out;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const Value v = rs.value(i);
        if (v != rs.originalValue(i)) out.append({rs.fieldInfo(i).name, v});
    }
    return out;
}

// Opens the row of a table that has the given key, or starts a new one when the query finds none.
// A null key leads to a new row too, since in SQL a comparison with NULL is not true for any row;
// dossierSaisi relies on this in create mode. The caller owns the recordset and has to cancel or
// save the pending row.
std::unique_ptr<db::Recordset> tampon(const QString& table, const QString& key, const Value& value)
{
    // Table and column names cannot be bound as parameters, so they go into the text between
    // double quotes and should stay constants of the code. The key value is bound to the question
    // mark.
    auto rs = std::make_unique<db::Recordset>(data::VelmoranData::instance().VelmoranJet4(),
                                              QStringLiteral("SELECT * FROM \"%1\" WHERE \"%2\" = ?").arg(table, key),
                                              QList<Value>{value}, db::LockType::Optimistic,
                                              db::WriteTarget{table, {}, {}, {}});
    rs->open();
    if (!rs->hasCurrentRow()) rs->addNew();
    return rs;
}

} // namespace

// Proposes the next matricule from the highest leading number in use. With "00041", "00107B" and
// "X9" the numbers read are 41, 107 and 0, so the proposal is "108", without padding zeros. When
// no row gives a number above zero, the proposal is "00001". It is a proposal and reserves
// nothing.
QString FenAddUsager::matriculePropose(db::Recordset& rs)
{
    // A filter still set on the recordset would hide rows, and the highest number could be missed.
    // The filter is not put back afterwards.
    rs.clearFilter();
    qint64 highest = 0;
    for (const QList<Value>& row : rs.getRows({QStringLiteral("Matricule")})) {
        const QString m = row.value(0).toText();
        // Counts the digits at the start of the text and stops at the first other character, so a
        // suffix is ignored. With no leading digit the text converted is empty, and toLongLong
        // gives 0, as it also does for a number too large for 64 bits; neither can raise the
        // highest.
        qsizetype n = 0;
        while (n < m.size() && m.at(n).isDigit()) ++n;
        highest = std::max(highest, m.left(n).toLongLong());
    }
    return highest > 0 ? QString::number(highest + 1) : QStringLiteral("00001");
}

// Opens the window for a new file. The steps run from general to particular: propose a matricule,
// blank the controls, set the defaults, then adjust to the type and escort. The window is shown
// once all steps are through, unless the trap says to leave.
void FenAddUsager::AjouterUsager()
{
    ErrorTrap trap(LoadResString(str::ErrorCreatingUser));
    // Tells dossierSaisi to build new rows and to leave the row images out of its result.
    AdmissionModeModification = false;
    // This value stands if the step that reads the matricules fails before it assigns another one,
    // so the box gets a proposal in either case.
    QString propose = QStringLiteral("00001");
    trap.step([&] {
        db::Recordset& rs = data::VelmoranData::instance().Recordsets(QStringLiteral("QueryUsagersMatricules"));
        // An already open recordset holds the rows of an earlier reading; the requery brings in
        // matricules added since, which the proposal has to count.
        if (rs.isOpen()) rs.requery();
        else rs.open();
        propose = matriculePropose(rs);
    });
    trap.step([&] { UsagersCreerChampMatricule->setText(propose); });
    trap.step([&] {
        const QDate today = db::Clock::today();
        // The last update box shows today as day, month and four-digit year. This is display for a
        // new file: EnregistreUsager takes the date from the clock again and does not read this
        // box.
        UsagersCreerChampDateMAJ->setText(today.toString(QStringLiteral("dd-MM-yyyy")));
        for (controls::DatePicker* d : {UsagersCreerChampDateReception, UsagersCreerChampDateDecision,
                                        UsagersCreerChampDateEntreeVigueur, UsagersCreerChampDateFinAdm,
                                        UsagersCreerChampDateFinAcc})
            EffaceDateDTPicker(*d);
    });
    trap.step([&] {
        for (controls::DataCombo* c : {UsagersCreerChampAccompagnement, UsagersCreerChampDefiscience,
                                       UsagersCreerChampAppareils, UsagersCreerChampModePaiement,
                                       UsagersCreerChampMoyenTransport, UsagersCreerChampEtablissement,
                                       UsagersCreerChampTypeAdmission, UsagersCreerChampMunicipalite,
                                       UsagersCreerChampSaison})
            EffaceCombo(*c);
        for (controls::MaskEdit* m : {UsagersCreerChampNAM, UsagersCreerChampCodePostal, UsagersCreerChampNoTel1,
                                      UsagersCreerChampNoTel2})
            ViderMaskEdBox(*m);
        EffaceDateDTPicker(*UsagersCreerChampDateNaissance);
        // The two sex options are cleared as a group, so a new file starts with neither chosen.
        // EnregistreUsager then leaves the column alone until the operator picks one.
        controls::clearOptions(*sexe_);
        // The operator box is in this list, so the code of the current operator has to be written
        // after this step, as the last one does. The matricule box is left out because it already
        // holds the proposal.
        for (QLineEdit* e : {UsagersCreerChampOperateurMAJ, UsagersCreerChampAge, UsagersCreerChampNom,
                             UsagersCreerChampPrenom, UsagersCreerChampNoRue, UsagersCreerChampRue,
                             UsagersCreerChampAppartement, UsagersCreerChampNomResidence, UsagersCreerChampCasierPostal,
                             UsagersCreerChampCommentaire, UsagersCreerChampPosteTel1, UsagersCreerChampRespTel1,
                             UsagersCreerChampDescrTel1, UsagersCreerChampPosteTel2, UsagersCreerChampRespTel2,
                             UsagersCreerChampDescrTel2, UsagersCreerChampAutre, UsagersCreerChampProblemeElocution,
                             UsagersCreerChampProtheseAuditive, UsagersCreerChampNomEnfant1, UsagersCreerChampNomEnfant2,
                             UsagersCreerChampNomEnfant3, UsagersCreerChampLaisserPasser, UsagersCreerChampDeplacementsNA})
            EffaceTextBox(*e);
        for (controls::DatePicker* d : {UsagersCreerChampDateNaissEnfant1, UsagersCreerChampDateNaissEnfant2,
                                        UsagersCreerChampDateNaissEnfant3, UsagersCreerChampDateFinAcc,
                                        UsagersCreerChampDateFinAdm})
            EffaceDateDTPicker(*d);
    });
    trap.step([&] {
        UsagersCreerChampCourier->setChecked(true);
        UsagersCreerChampAideChauffeur->setChecked(false);
        // The flag is up just while the code itself writes the months, so that whatever reads it
        // can tell this text from one typed by the operator. It must come down again straight
        // after, or later typing would be taken for the code's own.
        SaisonMoisNePasChanger = true;
        UsagersCreerChampSaisonMois->setText(QStringLiteral("NNNNNNNNNNNN"));
        SaisonMoisNePasChanger = false;
        // The months start locked. EnregistreSaisonEtMois saves them for a seasonal type with
        // season "X" and for no other case.
        UsagersCreerChampSaisonMois->setEnabled(false);
    });
    trap.step([&] {
        // Both adjustments depend on the type and escort combos, so they follow the step that
        // clears them.
        AjusteTypeAdmission();
        AjusteAccompagnement();
        FrameAdmission->setEnabled(true);
        FrameAdmission2->setEnabled(true);
        BUsagerCreerOK->setEnabled(true);
        UsagersCreerChampOperateurMAJ->setText(currentOperator().CodeOp);
    });
    // The window is not shown when the trap asks to leave. The unload is asked for later because
    // this method is still running on the window concerned.
    if (trap.leaving()) {
        Forms::unloadLater<FenAddUsager>();
        return;
    }
    montreModal();
}

// Opens the window on the current file for changes. The controls are filled first, then the images
// of the stored rows are read, and the modal run comes last because everything must be in place
// before the operator can act.
void FenAddUsager::ModifierDossierUsager()
{
    if (!hasCurrentUser()) {
        ui::Prompt::message(QCoreApplication::applicationName(), LoadResString(str::CreateUserFirst));
        Forms::unloadLater<FenAddUsager>();
        return;
    }
    // Set before the transfers, so that code run while the controls are being filled already finds
    // the right mode.
    AdmissionModeModification = true;
    TransfertUsager(rsQueryUsagersPlus());
    TransfertUsagerInfoSuppl(rsQueryUsagersPlus());
    chargeImages();
    AjusteTypeAdmission();
    AjusteAccompagnement();
    FrameAdmission->setEnabled(true);
    FrameAdmission2->setEnabled(true);
    tabInformation->setCurrentIndex(0);
    BUsagerCreerOK->setEnabled(true);
    // The matricule is the key by which dossierSaisi reads the stored row again. If it could be
    // edited here, the changes would be compared with another row, or with a new one when the key
    // is not found.
    UsagersCreerChampMatricule->setEnabled(false);
    montreModal();
}

void FenAddUsager::chargeImages()
{
    // What the save must still find, so that it never puts back what another copy changed.
    ErrorTrap trap(LoadResString(str::ErrorTransferringData));
    trap.step([&] {
        db::Recordset& liste = rsQueryUsagersPlus();
        db::Connection& c = data::VelmoranData::instance().VelmoranJet4();
        // The image is read from the Usagers table itself, by the matricule of the current list
        // row. Reading it when the window opens gives the save the state the operator started
        // from.
        usagerCharge_ = db::RowImage::read(c, QStringLiteral("Usagers"), QStringLiteral("Matricule"),
                                           liste.value(QStringLiteral("Matricule")), &liste);
        const Value noModi = usagerCharge_.value(QStringLiteral("NoModiActive"));
        // A file without an active modification has no admission row to read. admissionChargee_
        // then stays as it was, and the key is not used in a query.
        if (!noModi.isNull())
            admissionChargee_ = db::RowImage::read(c, QStringLiteral("ModificationsAdmissions"), QStringLiteral("NoModi"), noModi);
    });
}

// Opens the file for viewing, with the same transfers as for a change. No row images are read,
// because the OK button is disabled and nothing is to be saved. Without a current row it unloads
// the window with no message.
void FenAddUsager::ConsulterDossierUsager()
{
    if (!hasCurrentUser()) {
        Forms::unloadLater<FenAddUsager>();
        return;
    }
    TransfertUsager(rsQueryUsagersPlus());
    TransfertUsagerInfoSuppl(rsQueryUsagersPlus());
    AjusteTypeAdmission();
    AjusteAccompagnement();
    tabInformation->setCurrentIndex(0);
    // The frames are disabled after both adjustments, so that these have the last word on the
    // separate controls and the frames on the whole. In Qt a child of a disabled frame is disabled
    // too, whatever its own setting.
    FrameAdmission->setEnabled(false);
    FrameAdmission2->setEnabled(false);
    BUsagerCreerOK->setEnabled(false);
    montreModal();
}

void FenAddUsager::montreModal()
{
    // The keyboard starts in the first box of the tab shown that takes it, as the tab order runs.
    QWidget* page = tabInformation->currentWidget();
    // The focus chain is circular, so the walk ends when it comes back to the page. It also passes
    // through widgets outside the page, hence the ancestor test. isEnabled counts disabled
    // parents, so boxes in a locked frame are passed over; if no box qualifies, the focus stays
    // where it is.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) {
            w->setFocus();
            break;
        }
    // The focus has to be set before this call, which runs the window modally over the main one.
    services::mainwindow::runModalOver(*this);
}

void FenAddUsager::dismiss()
{
    Forms::dismiss(*this);
}

// ---- rows to controls

void FenAddUsager::TransfertUsager(db::Recordset& rs)
{
    // Each field is a step of its own under one trap, so a failure is tied to a single control.
    // The step order matters where one control depends on another, as with the birth date and the
    // age.
    ErrorTrap trap(LoadResString(str::ErrorTransferringData));
    // Looks a column up by name in the recordset passed in. The names are UTF-8 literals, needed
    // for columns with accents such as "DateDécision" in the other transfers.
    const auto f = [&](const char* name) { return rs.field(QString::fromUtf8(name)); };
    trap.step([&] { TransfertChampCombo(*UsagersCreerChampEtablissement, f("Etablissement")); });
    trap.step([&] { TransfertChampCombo(*UsagersCreerChampTypeAdmission, f("TypeAdmission")); });
    trap.step([&] { TransfertChampCombo(*UsagersCreerChampMunicipalite, f("Municipalite")); });
    const struct {
        QLineEdit* box;
        const char* column;
    } texts[] = {
        {UsagersCreerChampMatricule, "Matricule"}, {UsagersCreerChampNom, "Nom"}, {UsagersCreerChampPrenom, "Prenom"},
        {UsagersCreerChampNoRue, "NoRue"}, {UsagersCreerChampRue, "Rue"},
    };
    for (const auto& t : texts) trap.step([&] { TransfertChampTextBox(*t.box, f(t.column)); });
    trap.step([&] { TransfertChampMaskEdBox(*UsagersCreerChampNAM, f("NAM")); });
    trap.step([&] { TransfertDateDTPicker(*UsagersCreerChampDateNaissance, f("DateNaissance")); });
    trap.step([&] { AfficheAge(); });   // the picker set by code raises no change
    trap.step([&] { TransfertDateDTPicker(*UsagersCreerChampDateEntreeVigueur, f("DateEntreeEnVigueur")); });
    // The last update as stored: its date with a four-digit year, its operator.
    trap.step([&] { TransfertDateMaskEdBox(*UsagersCreerChampDateMAJ, f("DateMAJ")); });
    trap.step([&] { TransfertChampTextBox(*UsagersCreerChampOperateurMAJ, f("Operateur")); });
    const struct {
        QLineEdit* box;
        const char* column;
        bool masked;
    } more[] = {
        {UsagersCreerChampAppartement, "Appartement", false}, {UsagersCreerChampNomResidence, "NomResidence", false},
        {UsagersCreerChampCodePostal, "CodePostal", true}, {UsagersCreerChampCasierPostal, "CasierPostal", false},
        {UsagersCreerChampCommentaire, "Commentaires", false}, {UsagersCreerChampNoTel1, "NoTel1", true},
        {UsagersCreerChampPosteTel1, "PosteTel1", false}, {UsagersCreerChampRespTel1, "ResponsableTel1", false},
        {UsagersCreerChampDescrTel1, "DescriptionTel1", false}, {UsagersCreerChampNoTel2, "NoTel2", true},
        {UsagersCreerChampPosteTel2, "PosteTel2", false}, {UsagersCreerChampRespTel2, "ResponsableTel2", false},
        {UsagersCreerChampDescrTel2, "DescriptionTel2", false},
    };
    for (const auto& t : more)
        trap.step([&] {
            // The masked flag decides the cast, which is not checked at run time. A row may carry
            // true only if its box really is a MaskEdit; a plain QLineEdit marked true would give
            // undefined behaviour.
            if (t.masked) TransfertChampMaskEdBox(static_cast<controls::MaskEdit&>(*t.box), f(t.column));
            else TransfertChampTextBox(*t.box, f(t.column));
        });
    trap.step([&] {
        // A null sector stands for an unticked box. The combo is emptied in that case and enabled
        // only while the box is ticked, the same reading that EnregistreUsager uses when it writes
        // null for an unticked box.
        if (!f("Secteur").isNull()) {
            chkSecteur->setChecked(true);
            TransfertChampCombo(*UsagersCreerChampSecteur, f("Secteur"));
        } else {
            chkSecteur->setChecked(false);
            EffaceCombo(*UsagersCreerChampSecteur);
        }
        UsagersCreerChampSecteur->setEnabled(chkSecteur->isChecked());
    });
    trap.step([&] {
        const Value v = f("ChoixComm").value();
        // Null counts as 0, and each value other than 1 or 2 also selects the first option. A
        // stored 2 selects the third option, and the save writes it back as 2.
        const qint64 choix = v.isNull() ? 0 : v.toLong();
        (choix == 1 ? UsagersCreerChoixCommentaire1 : choix == 2 ? UsagersCreerChoixCommentaire2 : UsagersCreerChoixCommentaire0)
            ->setChecked(true);
    });
    trap.step([&] {
        // The users list shows the sex as a word and keeps the stored letter beside it.
        const int i = rs.fieldIndex(QStringLiteral("Usagers.Sexe"));
        const Value v = i >= 0 ? rs.value(i) : f("Sexe").value();
        // A null leaves both options as they were, and so does a letter other than H or F.
        if (v.isNull()) return;
        const QString s = v.toText();
        if (s == u"H") optSexeHomme->setChecked(true);
        else if (s == u"F") optSexeFemme->setChecked(true);
    });
}

void FenAddUsager::TransfertUsagerInfoSuppl(db::Recordset& rs)
{
    ErrorTrap trap(LoadResString(str::ErrorTransferringData));
    const auto f = [&](const char* name) { return rs.field(QString::fromUtf8(name)); };
    const struct {
        controls::DataCombo* combo;
        const char* column;
    } codes[] = {
        {UsagersCreerChampSaison, "Saison"}, {UsagersCreerChampAccompagnement, "Accompagnement"},
        {UsagersCreerChampDefiscience, "Defiscience"}, {UsagersCreerChampAppareils, "Appareil"},
        {UsagersCreerChampMoyenTransport, "TypeTransport"}, {UsagersCreerChampModePaiement, "ModePaiement"},
    };
    // The season goes in before its months, so that the stored months are the last text written
    // should a change of season touch that box. The loop over the other codes therefore starts at
    // 1.
    trap.step([&] { TransfertChampCombo(*codes[0].combo, f(codes[0].column)); });
    trap.step([&] { TransfertChampMaskEdBox(*UsagersCreerChampSaisonMois, f("MoisSaison")); });
    for (size_t i = 1; i < std::size(codes); ++i) trap.step([&] { TransfertChampCombo(*codes[i].combo, f(codes[i].column)); });
    const struct {
        QLineEdit* box;
        const char* column;
    } texts[] = {
        {UsagersCreerChampAutre, "Autre"}, {UsagersCreerChampProblemeElocution, "ProblèmeElocution"},
        {UsagersCreerChampProtheseAuditive, "ProthèseAuditive"},
    };
    for (const auto& t : texts) trap.step([&] { TransfertChampTextBox(*t.box, f(t.column)); });
    const struct {
        controls::DatePicker* picker;
        const char* column;
    } dates[] = {
        {UsagersCreerChampDateFinAcc, "DateFinAcc"}, {UsagersCreerChampDateFinAdm, "DateFinAdmission"},
        {UsagersCreerChampDateReception, "DateReception"}, {UsagersCreerChampDateDecision, "DateDécision"},
        {UsagersCreerChampDateNaissEnfant1, "DateNaissEnfant1"}, {UsagersCreerChampDateNaissEnfant2, "DateNaissEnfant2"},
        {UsagersCreerChampDateNaissEnfant3, "DateNaissEnfant3"},
    };
    for (const auto& d : dates) trap.step([&] { TransfertDateDTPicker(*d.picker, f(d.column)); });
    trap.step([&] { TransfertChampTextBox(*UsagersCreerChampNomEnfant1, f("NomEnfant1")); });
    trap.step([&] { TransfertChampTextBox(*UsagersCreerChampNomEnfant2, f("NomEnfant2")); });
    trap.step([&] { TransfertChampTextBox(*UsagersCreerChampNomEnfant3, f("NomEnfant3")); });
    trap.step([&] { TransfertChampTextBox(*UsagersCreerChampLaisserPasser, f("NoLaisserPasser")); });
    trap.step([&] { TransfertChampTextBox(*UsagersCreerChampDeplacementsNA, f("DeplacementsNonAutorises")); });
    trap.step([&] { TransfertChampCheckBox(*UsagersCreerChampCourier, f("Courrier")); });
    trap.step([&] { TransfertChampCheckBox(*UsagersCreerChampAideChauffeur, f("AideChauffeur?")); });
    trap.step([&] { TransfertChampCheckBox(*UsagersCreerChampComite, f("ComiteDesigne")); });
}

// ---- controls to rows

// The season and its months, for a seasonal type (the file row and the admission row alike).
void FenAddUsager::EnregistreSaisonEtMois(db::Recordset& rs)
{
    const auto f = [&](const char* name) { return rs.field(QString::fromUtf8(name)); };
    // Types that do not begin with "AS" leave both columns as they are; nothing is cleared. Type
    // "AS" with season "X" writes season and months, while the same type with another season
    // writes the season alone.
    const QString type = typeCode();
    if (type.startsWith(u"AS")) {
        EnregistreComboChamp(*UsagersCreerChampSaison, f("Saison"));
        if (LitValeurCombo(*UsagersCreerChampSaison).toText() == u"X")
            EnregistreMaskEdBoxChamp(*UsagersCreerChampSaisonMois, f("MoisSaison"));
    }
}

// The three children, when the children rule holds.
void FenAddUsager::EnregistreEnfants(db::Recordset& rs)
{
    const auto f = [&](const char* name) { return rs.field(QString::fromUtf8(name)); };
    // When the rule does not hold, the six columns keep their stored values and so do not show up
    // among the changes.
    if (regleEnfants()) {
        EnregistreDTPickerChamp(*UsagersCreerChampDateNaissEnfant1, f("DateNaissEnfant1"));
        EnregistreTextBoxChamp(*UsagersCreerChampNomEnfant1, f("NomEnfant1"));
        EnregistreDTPickerChamp(*UsagersCreerChampDateNaissEnfant2, f("DateNaissEnfant2"));
        EnregistreTextBoxChamp(*UsagersCreerChampNomEnfant2, f("NomEnfant2"));
        EnregistreDTPickerChamp(*UsagersCreerChampDateNaissEnfant3, f("DateNaissEnfant3"));
        EnregistreTextBoxChamp(*UsagersCreerChampNomEnfant3, f("NomEnfant3"));
    }
}

// Writes the identity, address and telephone controls to a pending Usagers row. The matricule is
// not written here: dossierSaisi hands it over separately in the DossierUsager. Nothing reaches
// the table until the caller acts on the collected changes.
void FenAddUsager::EnregistreUsager(db::Recordset& rs)
{
    const auto f = [&](const char* name) { return rs.field(QString::fromUtf8(name)); };
    EnregistreComboChamp(*UsagersCreerChampEtablissement, f("Etablissement"));
    EnregistreComboChamp(*UsagersCreerChampTypeAdmission, f("TypeAdmission"));
    EnregistreComboChamp(*UsagersCreerChampMunicipalite, f("Municipalite"));
    EnregistreTextBoxChamp(*UsagersCreerChampNom, f("Nom"));
    EnregistreTextBoxChamp(*UsagersCreerChampPrenom, f("Prenom"));
    EnregistreTextBoxChamp(*UsagersCreerChampNoRue, f("NoRue"));
    EnregistreTextBoxChamp(*UsagersCreerChampRue, f("Rue"));
    EnregistreMaskEdBoxBrut(*UsagersCreerChampNAM, f("NAM"));
    EnregistreDTPickerChamp(*UsagersCreerChampDateNaissance, f("DateNaissance"));
    EnregistreDTPickerChamp(*UsagersCreerChampDateEntreeVigueur, f("DateEntreeEnVigueur"));
    // Every save stamps the day and the operator at work.
    f("DateMAJ").setValue(Value(db::Clock::today()));
    // With no operator code at hand the stored operator stays, rather than being replaced by an
    // empty text.
    if (!currentOperator().CodeOp.isEmpty()) f("Operateur").setValue(Value(currentOperator().CodeOp));
    EnregistreTextBoxChamp(*UsagersCreerChampAppartement, f("Appartement"));
    EnregistreTextBoxChamp(*UsagersCreerChampNomResidence, f("NomResidence"));
    EnregistreMaskEdBoxChamp(*UsagersCreerChampCodePostal, f("CodePostal"));
    EnregistreTextBoxChamp(*UsagersCreerChampCasierPostal, f("CasierPostal"));
    EnregistreTextBoxChamp(*UsagersCreerChampCommentaire, f("Commentaires"));
    EnregistreMaskEdBoxChamp(*UsagersCreerChampNoTel1, f("NoTel1"));
    EnregistreTextBoxChamp(*UsagersCreerChampPosteTel1, f("PosteTel1"));
    EnregistreTextBoxChamp(*UsagersCreerChampRespTel1, f("ResponsableTel1"));
    EnregistreTextBoxChamp(*UsagersCreerChampDescrTel1, f("DescriptionTel1"));
    EnregistreMaskEdBoxChamp(*UsagersCreerChampNoTel2, f("NoTel2"));
    EnregistreTextBoxChamp(*UsagersCreerChampPosteTel2, f("PosteTel2"));
    EnregistreTextBoxChamp(*UsagersCreerChampRespTel2, f("ResponsableTel2"));
    EnregistreTextBoxChamp(*UsagersCreerChampDescrTel2, f("DescriptionTel2"));
    // An unticked box writes null even if the combo still holds a code, so the tick box decides
    // and not the combo.
    if (chkSecteur->isChecked()) EnregistreComboChamp(*UsagersCreerChampSecteur, f("Secteur"));
    else f("Secteur").setValue(Value());
    // The reverse of the choice made in TransfertUsager: the options give 1, 2 or otherwise 0, so
    // this column receives a number at each save, even if it was null.
    f("ChoixComm").setValue(Value(UsagersCreerChoixCommentaire1->isChecked() ? 1 : UsagersCreerChoixCommentaire2->isChecked() ? 2 : 0));
    // With neither option chosen the column is left untouched, so a stored letter outside H and F
    // survives a save.
    if (optSexeHomme->isChecked()) f("Sexe").setValue(Value("H"));
    else if (optSexeFemme->isChecked()) f("Sexe").setValue(Value("F"));
}

// The admission fields that the file row and its admission row both hold, with
// the column of each in Usagers and in ModificationsAdmissions, written the same
// way into either; then the season and its months, and the children.
void FenAddUsager::EnregistreChampsAdmission(db::Recordset& rs, bool ligneAdmission)
{
    // The type is read once, so all the conditions in the table below judge the same value.
    const QString type = typeCode();
    using Ecrit = std::function<void(db::Field)>;
    // Each helper returns a function that holds a copy of the control's pointer. The parameter
    // itself is gone once the helper returns, so a capture by reference would be left dangling.
    const auto combo = [](controls::DataCombo* c) -> Ecrit { return [c](db::Field f) { EnregistreComboChamp(*c, f); }; };
    const auto texte = [](QLineEdit* t) -> Ecrit { return [t](db::Field f) { EnregistreTextBoxChamp(*t, f); }; };
    const auto date = [](controls::DatePicker* d) -> Ecrit { return [d](db::Field f) { EnregistreDTPickerChamp(*d, f); }; };
    const auto coche = [](QCheckBox* c) -> Ecrit { return [c](db::Field f) { EnregistreCheckBoxChamp(*c, f); }; };
    // The table is rebuilt at each call because its conditions depend on the type and escort
    // chosen now. With type "AP" and escort "T", 12 of the 13 rows are written, all but
    // DeplacementsNonAutorises; with type "AS" and another escort, 10 are.
    const struct {
        const char* usagers;
        const char* admission;
        bool ecrit;   // the type or the escort has the field
        Ecrit ecrire;
    } champs[] = {
        {"Accompagnement", "Accompagnement", true, combo(UsagersCreerChampAccompagnement)},
        {"Defiscience", "Defiscience", true, combo(UsagersCreerChampDefiscience)},
        {"Appareil", "Appareils", true, combo(UsagersCreerChampAppareils)},
        {"TypeTransport", "TypeTransport", true, combo(UsagersCreerChampMoyenTransport)},
        {"Autre", "Autre", true, texte(UsagersCreerChampAutre)},
        {"ProblèmeElocution", "ProblèmeElocution", true, texte(UsagersCreerChampProblemeElocution)},
        {"ProthèseAuditive", "ProthèseAuditive", true, texte(UsagersCreerChampProtheseAuditive)},
        {"DateFinAcc", "DateFinAcc", escortCode() == u"T", date(UsagersCreerChampDateFinAcc)},
        {"DateFinAdmission", "DateFinAdmission", type.startsWith(u"AP"), date(UsagersCreerChampDateFinAdm)},
        {"DateReception", "DateReception", true, date(UsagersCreerChampDateReception)},
        {"DateDécision", "DateDécision", true, date(UsagersCreerChampDateDecision)},
        {"DeplacementsNonAutorises", "DeplacementsNonAutorises", type.startsWith(u"AD"), texte(UsagersCreerChampDeplacementsNA)},
        {"AideChauffeur?", "AideChauffeur?", true, coche(UsagersCreerChampAideChauffeur)},
    };
    // A row whose condition is false is skipped, not cleared, so the column keeps its stored
    // value. The flag picks the column name; the two tables differ in one, "Appareil" against
    // "Appareils".
    for (const auto& c : champs)
        if (c.ecrit) c.ecrire(rs.field(QString::fromUtf8(ligneAdmission ? c.admission : c.usagers)));
    EnregistreSaisonEtMois(rs);
    EnregistreEnfants(rs);
}

void FenAddUsager::EnregistreUsagerInfoSuppl(db::Recordset& rs)
{
    const auto f = [&](const char* name) { return rs.field(QString::fromUtf8(name)); };
    // False selects the Usagers names. The four columns written after this belong to the file row
    // and are not passed to the admission row.
    EnregistreChampsAdmission(rs, false);
    EnregistreComboChamp(*UsagersCreerChampModePaiement, f("ModePaiement"));
    EnregistreTextBoxChamp(*UsagersCreerChampLaisserPasser, f("NoLaisserPasser"));
    EnregistreCheckBoxChamp(*UsagersCreerChampCourier, f("Courrier"));
    EnregistreCheckBoxChamp(*UsagersCreerChampComite, f("ComiteDesigne"));
}

// Writes the establishment, the type, the shared admission fields and the date of entry into force
// to a pending ModificationsAdmissions row.
void FenAddUsager::EnregistreAdmission(db::Recordset& rs)
{
    const auto f = [&](const char* name) { return rs.field(QString::fromUtf8(name)); };
    EnregistreComboChamp(*UsagersCreerChampEtablissement, f("Etablissement"));
    EnregistreComboChamp(*UsagersCreerChampTypeAdmission, f("TypeAdmission"));
    EnregistreChampsAdmission(rs, true);
    // The admission row in force holds an end date only for a type that has one.
    if (!typeCode().startsWith(u"AP")) f("DateFinAdmission").setValue(Value());
    EnregistreDTPickerChamp(*UsagersCreerChampDateEntreeVigueur, f("DateEntreeEnVigueur"));
}

// Collects everything the save needs into one value. The Usagers row is dealt with first because
// it holds the number of the active admission row, and the address comes last because it looks
// into the changes found for that row.
DossierUsager FenAddUsager::dossierSaisi()
{
    DossierUsager d;
    d.AdmissionModeModification = AdmissionModeModification;
    d.Matricule = UsagersCreerChampMatricule->text();
    d.Operateur = currentOperator().CodeOp;
    d.Aujourdhui = db::Clock::today();
    d.TypeAdmission = typeCode();
    d.DateEntreeEnVigueur = UsagersCreerChampDateEntreeVigueur->date();
    // The images exist only for an existing file; a new one has no earlier state to compare with.
    if (AdmissionModeModification) {
        d.usagerCharge = usagerCharge_;
        d.admissionChargee = admissionChargee_;
    }

    // The controls go into pending rows read from the tables (a new row in
    // create mode) through the transfer procedures; what they change is saved.
    auto u = tampon(QStringLiteral("Usagers"), QStringLiteral("Matricule"),
                    AdmissionModeModification ? Value(d.Matricule) : Value());
    EnregistreUsager(*u);
    EnregistreUsagerInfoSuppl(*u);
    d.usager = changed(*u);
    // Read before cancelUpdate, which ends the adding state tested here. The original value is
    // used, so it is the number stored in the table. A new file gives null, and the next tampon
    // call then starts a new admission row.
    const Value noModi = u->isAdding() ? Value() : u->originalValue(u->fieldIndex(QStringLiteral("NoModiActive")));
    // The pending row was just a means of comparison. It is dropped once the differences have been
    // copied out.
    u->cancelUpdate();

    auto a = tampon(QStringLiteral("ModificationsAdmissions"), QStringLiteral("NoModi"), noModi);
    EnregistreAdmission(*a);
    d.admission = changed(*a);
    a->cancelUpdate();

    // The home address: an emptied box clears its column, as on the file row.
    const auto emptied = [&](const char* column) -> std::optional<Value> {
        // Gives three outcomes for an address box with the code around it: its text, a null value
        // that clears the column, or no value at all. If the column held "12" and is now null, it
        // is among the changes and the result is null; if it was null already, it is not listed
        // and the result is nullopt.
        for (const auto& [name, value] : d.usager)
            if (name == QString::fromUtf8(column) && value.isNull()) return Value();
        return std::nullopt;
    };
    d.adresse.NoRue = UsagersCreerChampNoRue->text();
    d.adresse.Rue = UsagersCreerChampRue->text();
    d.adresse.Municipalite = LitValeurCombo(*UsagersCreerChampMunicipalite);
    d.adresse.Appartement = UsagersCreerChampAppartement->text().isEmpty() ? emptied("Appartement")
                                                                           : Value(UsagersCreerChampAppartement->text());
    // The postal code is put in capitals for the address and tested through clipText, so that an
    // empty entry goes the same way as the other emptied boxes.
    const QString postal = UsagersCreerChampCodePostal->clipText().toUpper();
    d.adresse.CodePostal = postal.isEmpty() ? emptied("CodePostal") : Value(postal);
    d.adresse.CasierPostal = UsagersCreerChampCasierPostal->text().isEmpty() ? emptied("CasierPostal")
                                                                             : Value(UsagersCreerChampCasierPostal->text());
    return d;
}

} // namespace users
