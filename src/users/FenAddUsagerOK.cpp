// The user file window: OK with its marking and checking of the required
// fields, the NAM duplicate check and the save; the field rules.
#include "users/FenAddUsager.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/MaskEdit.h"
#include "platform/db/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Criterion.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompt.h"
#include "services/CallOuts.h"
#include "services/ChangedElsewhere.h"
#include "services/DataFonctions.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/RefreshFonctions.h"
#include "services/RequiredMark.h"
#include "services/SeasonMonths.h"
#include "services/StringTable.h"
#include "users/DecodeNAM.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <optional>

namespace users {

using namespace services;
using db::Value;

namespace {

// Decides whether the user file typed in the window may be saved, and keeps its fields consistent
// meanwhile. The field rules read the type and escort codes from their combos on each call, so
// enabling, marking and checking follow what is selected at that moment. OK runs in a fixed order:
// mark the fields of both tabs, check them, look for a duplicate NAM, save, close, then refresh
// the lists. A failed check or an uncommitted save ends that sequence early with the window still
// open.
db::Recordset& listeUsagers() { return data::VelmoranData::instance().Recordsets(QStringLiteral("QueryUsagersPlus")); }

// Reads the users list again and puts it back on the file it showed.
void relitListeUsagers(const Value& matricule)
{
    RafraichirUsagers();
    db::Recordset& liste = listeUsagers();
    // A null number means the list had no current row beforehand, so there is nothing to go back
    // to.
    if (matricule.isNull() || !liste.isOpen()) return;
    // Finding the row again is a convenience: if the search fails, the list stays where the reread
    // left it and the caller carries on.
    ignoringFailure([&] { liste.find(QStringLiteral("Matricule = ") + db::quoteCriterionText(matricule.toText())); });
}

// The text is not trimmed, so a single space counts as filled.
bool vide(const QLineEdit* e) { return e->text().isEmpty(); }
bool vide(const controls::CodeComboBox* c) { return LitValeurCombo(*c).isNull(); }
bool vide(const controls::DatePicker* d) { return d->value().isNull(); }

QString titreProgramme() { return QCoreApplication::applicationName(); }

} // namespace

QString FenAddUsager::typeCode() const { return LitValeurCombo(*UsagersCreerChampTypeAdmission).toText(); }
QString FenAddUsager::escortCode() const { return LitValeurCombo(*UsagersCreerChampAccompagnement).toText(); }

// One rule shared by the enabling, marking and checking of the children fields, so the three
// cannot disagree. Either code is enough: escort "RP" gives true whatever the type, type "AS&E"
// gives true whatever the escort, while type "AS" with escort "T" gives false.
bool FenAddUsager::regleEnfants() const
{
    const QString type = typeCode(), escort = escortCode();
    return escort == u"RP" || escort == u"F&RP" || type.startsWith(u"AE") || type == u"AS&E" || type == u"AD&E";
}

// ---- field rules

void FenAddUsager::AjusteTypeAdmission()
{
    const QString type = typeCode();
    // A prefix test, so "AS" and "AS&E" both open the season. The months depend on the season
    // chosen, hence the call to AjusteSaison once the season is enabled.
    if (type.startsWith(u"AS")) {
        UsagersCreerChampSaison->setEnabled(true);
        AjusteSaison();
    } else {
        UsagersCreerChampSaison->setEnabled(false);
    }
    // The type is only half of the children rule. The escort is read again here, so changing the
    // type does not close the frame while the escort still requires it.
    FrameCreerEnfants->setEnabled(regleEnfants());
    UsagersCreerChampDateFinAdm->setEnabled(type.startsWith(u"AP"));
}

void FenAddUsager::AjusteAccompagnement()
{
    // The end-of-escort date goes with escort "T" alone. The children frame is then recomputed
    // from both codes, as in AjusteTypeAdmission.
    UsagersCreerChampDateFinAcc->setEnabled(escortCode() == u"T");
    FrameCreerEnfants->setEnabled(regleEnfants());
}

void FenAddUsager::AjusteSaison()
{
    // Months are typed by hand only for season "X".
    UsagersCreerChampSaisonMois->setEnabled(LitValeurCombo(*UsagersCreerChampSaison).toText() == u"X");
}

void FenAddUsager::VerifieSaisonMois()
{
    services::checkSeasonMonths(*UsagersCreerChampSaisonMois, SaisonMoisNePasChanger);
}

void FenAddUsager::DecodeNAMSaisi()
{
    const NAMDecode r = decodeNAM(UsagersCreerChampNAM->clipText().toUpper(), db::Clock::today());
    switch (r.outcome) {
    // A NAM still being typed gives no message and leaves the birth date, sex and age as they are.
    case NAMDecode::Outcome::Incomplete: return;
    case NAMDecode::Outcome::BadSexDigit:
        ui::Prompt::message(titreProgramme(), QStringLiteral("NAM Non valide..."));
        return;
    case NAMDecode::Outcome::BadDate:
        ui::Prompt::message(QStringLiteral("Mauvaise Entrée"),
                            QStringLiteral("Le numéro d'assurance maladie comporte une date de naissance erronée!."));
        UsagersCreerChampNAM->setFocus();
        return;
    case NAMDecode::Outcome::Valid: break;
    }
    // Reached only for a valid NAM; the birth date and sex already shown are replaced by the
    // decoded ones.
    UsagersCreerChampDateNaissance->setValue(r.birthDate);
    (r.woman ? optSexeFemme : optSexeHomme)->setChecked(true);
    // Must follow the setValue above, because the age is computed from the date control and not
    // from the decoded result.
    AfficheAge();
}

void FenAddUsager::AfficheAge()
{
    const QVariant v = UsagersCreerChampDateNaissance->value();
    // Without a birth date the age field keeps its present text; it is not cleared.
    if (v.isNull()) return;
    UsagersCreerChampAge->setText(QString::number(ageOn(v.toDate(), db::Clock::today())));
}

// ---- required fields

void FenAddUsager::ColoreChampsIdentite()
{
    // Marking covers every field at once, whereas the Verifie methods stop at the first one
    // missing. Each call passes the current state, filled fields included, so a second OK also
    // updates the fields completed since the first.
    markRequired(UsagersCreerChampTypeAdmission, vide(UsagersCreerChampTypeAdmission));
    markRequired(UsagersCreerChampEtablissement, vide(UsagersCreerChampEtablissement));
    for (QLineEdit* e : {UsagersCreerChampNom, UsagersCreerChampPrenom, UsagersCreerChampNoRue, UsagersCreerChampRue})
        markRequired(e, vide(e));
    markRequired(UsagersCreerChampMunicipalite, vide(UsagersCreerChampMunicipalite));
    markRequired(UsagersCreerChampNoTel1, UsagersCreerChampNoTel1->isEmptyEntry());
    // The NAM is optional but may not be partial: an empty entry is not marked, 8 characters are,
    // and 12 are not.
    markRequired(UsagersCreerChampNAM, !UsagersCreerChampNAM->isEmptyEntry() && UsagersCreerChampNAM->clipText().size() < 12);
    markRequired(UsagersCreerChampDateFinAdm, typeCode().startsWith(u"AP") && vide(UsagersCreerChampDateFinAdm));
}

void FenAddUsager::ColoreChampsAdmission()
{
    const QString type = typeCode();
    const bool detail = type != u"NA" && type != u"DA";
    for (controls::DataCombo* c : {UsagersCreerChampAccompagnement, UsagersCreerChampDefiscience, UsagersCreerChampAppareils,
                                   UsagersCreerChampModePaiement, UsagersCreerChampMoyenTransport})
        markRequired(c, detail && vide(c));
    const bool saison = type.startsWith(u"AS");
    markRequired(UsagersCreerChampSaison, saison && vide(UsagersCreerChampSaison));
    // Asterisks are removed before counting, so they do not count as typed: a 12-character entry
    // holding two of them counts as 10 and is marked.
    markRequired(UsagersCreerChampSaisonMois, saison && LitValeurCombo(*UsagersCreerChampSaison).toText() == u"X"
                                                  && UsagersCreerChampSaisonMois->clipText().remove(u'*').size() < 12);
    markRequired(UsagersCreerChampDeplacementsNA, type.startsWith(u"AD") && vide(UsagersCreerChampDeplacementsNA));
    markRequired(UsagersCreerChampNomEnfant1, regleEnfants() && vide(UsagersCreerChampNomEnfant1));
    markRequired(UsagersCreerChampDateFinAcc, escortCode() == u"T" && vide(UsagersCreerChampDateFinAcc));
}

bool FenAddUsager::VerifieChampsIdentite()
{
    const QString type = typeCode();
    QWidget* manque = nullptr;
    // The chain keeps the first missing field in its order. With both the name and the street
    // empty, focus goes to the name, and the street comes up at the next OK.
    if (type.startsWith(u"AP") && vide(UsagersCreerChampDateFinAdm)) manque = UsagersCreerChampDateFinAdm;
    else if (vide(UsagersCreerChampTypeAdmission)) manque = UsagersCreerChampTypeAdmission;
    else if (vide(UsagersCreerChampMatricule)) manque = UsagersCreerChampMatricule;
    else if (vide(UsagersCreerChampEtablissement)) manque = UsagersCreerChampEtablissement;
    else if (vide(UsagersCreerChampNom)) manque = UsagersCreerChampNom;
    else if (vide(UsagersCreerChampPrenom)) manque = UsagersCreerChampPrenom;
    else if (vide(UsagersCreerChampNoRue)) manque = UsagersCreerChampNoRue;
    else if (vide(UsagersCreerChampRue)) manque = UsagersCreerChampRue;
    else if (vide(UsagersCreerChampMunicipalite)) manque = UsagersCreerChampMunicipalite;
    else if (UsagersCreerChampNoTel1->isEmptyEntry()) manque = UsagersCreerChampNoTel1;
    // A NAM typed in part would be stored and decoded wrongly.
    else if (!UsagersCreerChampNAM->isEmptyEntry() && UsagersCreerChampNAM->clipText().size() < 12) manque = UsagersCreerChampNAM;
    if (!manque) return true;
    // The tab comes forward before the focus is set, so the field needing attention is on the
    // visible page.
    tabInformation->setCurrentIndex(0);
    manque->setFocus();
    return false;
}

bool FenAddUsager::VerifieChampsAdmission()
{
    const QString type = typeCode();
    QWidget* manque = nullptr;
    if (type != u"NA" && type != u"DA" && type != u"TA" && type != u"VIS") {
        // Testing manque first keeps the earliest empty combo in list order.
        for (controls::DataCombo* c : {UsagersCreerChampAccompagnement, UsagersCreerChampDefiscience,
                                       UsagersCreerChampAppareils, UsagersCreerChampModePaiement,
                                       UsagersCreerChampMoyenTransport})
            if (!manque && vide(c)) manque = c;
    }
    const bool saisonX = LitValeurCombo(*UsagersCreerChampSaison).toText() == u"X";
    // Deliberately empty: a combo already found missing stays the one reported, and the remaining
    // tests are skipped.
    if (manque) {
    } else if (type.startsWith(u"AS") && vide(UsagersCreerChampSaison)) manque = UsagersCreerChampSaison;
    else if (type.startsWith(u"AS") && saisonX && UsagersCreerChampSaisonMois->clipText().remove(u'*').size() < 12)
        manque = UsagersCreerChampSaisonMois;
    else if (type.startsWith(u"AD") && vide(UsagersCreerChampDeplacementsNA)) manque = UsagersCreerChampDeplacementsNA;
    else if (regleEnfants() && vide(UsagersCreerChampNomEnfant1)) manque = UsagersCreerChampNomEnfant1;
    else if (escortCode() == u"T" && vide(UsagersCreerChampDateFinAcc)) manque = UsagersCreerChampDateFinAcc;
    if (!manque) return true;
    tabInformation->setCurrentIndex(1);
    manque->setFocus();
    return false;
}

bool FenAddUsager::CheckDoublon()
{
    const QString nam = UsagersCreerChampNAM->clipText().toUpper();
    // An empty or partial NAM is never looked up, so files without a NAM do not count as
    // duplicates of each other.
    if (nam.size() < 12) return false;
    // The mode flag and file number go along with the NAM so that a file being modified is not
    // reported as its own duplicate. One row found is enough.
    const auto rs = data::VelmoranData::instance().read(
        QStringLiteral("FileWithNAM"),
        {Value(nam), Value(AdmissionModeModification ? 1 : 0), Value(UsagersCreerChampMatricule->text())});
    return !rs->eof();
}

// ---- OK

void FenAddUsager::BUsagerCreerOK_Click()
{
    ErrorTrap trap(LoadResString(str::ErrorCreatingUserFile));
    trap.step([&] {
        // Both tabs are marked before any check, since the checks below can return at the first
        // missing field.
        ColoreChampsIdentite();
        ColoreChampsAdmission();
        if (tabInformation->currentIndex() == 1) {
            // The displayed tab is checked first, so the operator is not moved away while it still
            // lacks something. The || stops at the first failure, which keeps the second check
            // from moving the focus again.
            if (!VerifieChampsAdmission() || !VerifieChampsIdentite()) return;
        } else {
            if (!VerifieChampsIdentite() || !VerifieChampsAdmission()) return;
        }
        if (CheckDoublon()) {
            tabInformation->setCurrentIndex(0);
            ui::Prompt::message(titreProgramme(), QStringLiteral("Ce numéro d'assurance maladie est déjà assigné à un autre usager."));
            UsagersCreerChampNAM->setFocus();
            return;
        }
        // The users list goes back to the row it showed.
        db::Recordset& liste = listeUsagers();
        // Noted before the save and the refresh, while the list still stands on its row. After a
        // creation the list therefore returns to the previous file, not to the new one.
        const Value noteMatricule = liste.hasCurrentRow() ? liste.value(QStringLiteral("Matricule")) : Value();
        if (!EnregistreDossierUsager()) return;
        // Closing unloads the window, so the steps after it use only the noted number and the
        // shared data, not the controls.
        dismiss();
        RafraichirAdresses();
        RafraichirModiAdmission();
        relitListeUsagers(noteMatricule);
    });
}

bool FenAddUsager::EnregistreDossierUsager()
{
    // Asked only on creation. Any answer but Yes puts the operator in the file number field with
    // nothing written.
    if (!AdmissionModeModification) {
        const ui::Answer garde = ui::Prompt::message(
            QStringLiteral("Avertissement"),
            QStringLiteral("Ceci est votre seule chance de modifier le matricule de l'usager.  Voulez-vous garder le "
                           "matricule donné par défaut par Velmoran?"),
            ui::Buttons::YesNo);
        if (garde != ui::Answer::Yes) {
            UsagersCreerChampMatricule->setFocus();
            return false;
        }
    }
    // A failure writes nothing: "Réessayer" writes the whole file again, any other answer keeps what was typed.
    std::optional<users::UserFileWriter::Resultat> resultat;
    // Gathered once, outside the step, so a retry writes the same values.
    const users::DossierUsager dossier = dossierSaisi();
    ErrorTrap(LoadResString(str::ErrorCreatingUserFile)).step([&] {
        resultat = users::UserFileWriter(data::VelmoranData::instance().VelmoranJet4()).write(dossier);
    });
    // Still empty when the write never completed. The outcomes below are those the writer
    // returned, not errors.
    if (!resultat) return false;
    switch (*resultat) {
    case users::UserFileWriter::Resultat::Enregistre: return true;
    case users::UserFileWriter::Resultat::MatriculeExiste:
        ui::Prompt::message(QStringLiteral("Impossible de créer le dossier"), QStringLiteral("Le matricule de l'usager existe déjà."));
        UsagersCreerChampMatricule->setFocus();
        return false;
    case users::UserFileWriter::Resultat::MatriculeIntrouvable:
        ui::Prompt::message(titreProgramme(),
                            QStringLiteral("Le matricule de l'usager n'a pas été trouvé.  Modifcation annulée..."));
        return false;
    case users::UserFileWriter::Resultat::ModifieAilleurs:
        // The list shows the file as stored; the window keeps what was typed.
        relitListeUsagers(Value(UsagersCreerChampMatricule->text()));
        ditModifieAilleurs(titreProgramme(), QStringLiteral("ce dossier"), QStringLiteral("le"));
        return false;
    }
    // Reached only by a value no case handles; it counts as not saved, so the window stays open.
    return false;
}

// ---- public members

void installFenAddUsager()
{
    namespace m = services::members::FenAddUsager;
    // The window is loaded when the call-out is invoked, not when it is registered here.
    CallOuts::set(m::AjouterUsager, [](int) { Forms::load<FenAddUsager>().AjouterUsager(); });
    CallOuts::set(m::ModifierDossierUsager, [](int) { Forms::load<FenAddUsager>().ModifierDossierUsager(); });
    CallOuts::set(m::ConsulterDossierUsager, [](int) { Forms::load<FenAddUsager>().ConsulterDossierUsager(); });
}

} // namespace users
