// FenImprimer: the run sequence, the choice of the report, the three checks,
// and the parts of the header and data steps common to every report.
#include "printing/FenImprimer.h"

#include "printing/PrintState.h"
#include "printing/ReportCatalogue.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/TimePicker.h"
#include "platform/report/ReportError.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Prompt.h"
#include "services/CurrentOperator.h"
#include "services/ErrorTrap.h"
#include "services/RequiredMark.h"
#include "services/StringTable.h"

#include <QCheckBox>
#include <QTreeWidget>
#include <optional>

namespace printing {

using services::ErrorTrap;
using services::LoadResString;

namespace {

// Title shared by the plain and the field refusals; the permission message in runSequence carries
// its own.
const QString AppTitle = QStringLiteral("Velmoran");

void refuse(const QString& text)
{
    ui::Prompt::message(AppTitle, text);
}

void refuseAt(QWidget* control, const QString& text) { services::refuseField(control, AppTitle, text); }

// Whether the operator may run a report of this type: users' files and the
// operators' list need the right to those files as well as AccesImprimer.
bool allowed(int type)
{
    const services::CurrentOperator& op = services::currentOperator();
    // Type 22 (U3) carries the Usagers right and so asks for AccesUsagers; type 25 (O01) asks for
    // AccesModifierOperateur. A type without a catalogue row counts as None.
    switch (extraRightOf(type)) {
    case ExtraRight::Usagers: return op.allows(services::Right::AccesUsagers);
    case ExtraRight::ModifierOperateur: return op.allows(services::Right::AccesModifierOperateur);
    case ExtraRight::None: return true;
    }
    return true;
}

} // namespace

void FenImprimer::LanceApercu()
{
    // Output starts once runSequence has returned true, with Report created and its heading and
    // data steps passed. LanceImpression has the same condition, so preview and print rest on the
    // same preparation.
    if (runSequence())
        outputStep([this] { AfficheApercu(); });
}

void FenImprimer::LanceImpression()
{
    if (runSequence())
        outputStep([this] { ImprimeRapport(); });
}

// An error that escapes the output ends the run under its own title.
void FenImprimer::outputStep(const std::function<void()>& step)
{
    ErrorTrap(LoadResString(str::ErrorPrinting), 4).step(step);
}

// Passes the gates in order: type, right, fields, then heading and data. A false result ends the
// run there, so the heading and data steps do not start until the right and the fields have
// passed.
bool FenImprimer::runSequence()
{
    InitTypeRapport();
    const int type = printState().TypeRapportChoisi;
    // InitTypeRapport zeroes the type first, so 0 means no report was made: for instance a group
    // node is selected, S1 or A1 lacks its first sort key, or the creation failed.
    if (type == 0)
        return false;
    if (!allowed(type)) {
        ui::Prompt::message(QString::fromUtf8("Accès de l'opérateur"),
                            QString::fromUtf8("Accès refusé: Vous n'avez pas la permission!"));
        return false;
    }
    // The first check that fails ends the condition, so the later ones do not add their own
    // messages.
    if (!VerifieClefsTri() || !VerifieRoute() || !VerifieDateMAJ())
        return false;
    bool ready = true;
    {
        // The inner block ends the busy cursor's life before the refusal message below opens.
        ui::BusyCursor busy;
        ready = ChangeEnteteRapport();
        // The call stands before && so that the data step runs even after a failed heading; the
        // other way round it would be skipped. Either failure leaves ready false.
        ready = MAJRequeteRapport() && ready;
    }
    if (!ready) {
        // A report whose heading or data could not be prepared would print the wrong rows under its title.
        refuse(QString::fromUtf8("Le rapport n'est pas imprimé : sa préparation a échoué."));
        return false;
    }
    return true;
}

// Turns the selected key and the sort keys in use into a type and builds Report for it. State and
// Report are emptied first, so an early return leaves type 0 and not the previous run's.
void FenImprimer::InitTypeRapport()
{
    PrintState& state = printState();
    ErrorTrap trap(LoadResString(str::ErrorInitialisingReportType));
    trap.step([&] {
        state.TypeRapportChoisi = 0;
        Report.reset();
    });
    const QString key = selectedKey();
    // Group nodes such as T or S6 are not in this list. The test also makes the findNode
    // dereference below valid, since the listed keys have catalogue nodes.
    if (trap.leaving() || !reportKeysInComparisonOrder().contains(key))
        return;
    // Key i counts when its combo holds a value and box i-1 is ticked; the first key has no box.
    auto inUse = [&](int i) {
        return !cmbChampTri[size_t(i)]->boundText().isEmpty() && (i == 0 || chkClefTri[size_t(i - 1)]->isChecked());
    };
    int type = 0;
    if (key == u"S1" || key == u"A1") {
        if (cmbChampTri[0]->boundText().isEmpty()) {
            refuseAt(cmbChampTri[0], QStringLiteral("Vous devez fournir une clef de tri."));
            return;
        }
        // The catalogue stores 0 for S1 and A1, so the keys decide. S1 gives 1, 2 or 3 for one,
        // two or three keys, and a third key without the second still gives 1. A1 gives 7, or 8
        // with a second key.
        if (key == u"S1")
            type = !inUse(1) ? 1 : inUse(2) ? 3 : 2;
        else
            type = inUse(1) ? 8 : 7;
    } else {
        type = findNode(key)->type;
    }
    trap.step([&] {
        // The type is stored after the creation, in the same step: if create throws, the type
        // stays 0.
        Report = std::make_unique<report::Report>(report::Report::create(definitionOfType(type)));
        state.TypeRapportChoisi = type;
    });
}

bool FenImprimer::VerifieClefsTri()
{
    for (int i = 0; i < 3; ++i) {
        const bool ticked = i == 0 || chkClefTri[size_t(i - 1)]->isChecked();
        // A disabled combo is exempt. InitClefsTri disables the first combo for S4 and ticks the
        // first box, so there the second key is the one demanded.
        if (cmbChampTri[size_t(i)]->isEnabled() && cmbChampTri[size_t(i)]->boundText().isEmpty() && ticked) {
            refuseAt(cmbChampTri[size_t(i)], QStringLiteral("Vous devez fournir une clef de tri."));
            return false;
        }
    }
    return true;
}

bool FenImprimer::VerifieRoute()
{
    // R3 prints the withdrawals as the board shows them: it needs no route.
    if (!cmbRoute->isEnabled() || selectedKey() == u"R3")
        return true;
    // Tested before the comparison below, so a missing route gets the request to choose one, not
    // the request to select again.
    if (cmbRoute->boundText().isEmpty()) {
        refuseAt(cmbRoute, QString::fromUtf8("Vous devez sélectionner une route."));
        return false;
    }
    // The displayed text must differ from the bound value: 12 shown with 12 bound is refused.
    if (cmbRoute->text() == cmbRoute->boundText()) {
        refuseAt(cmbRoute, QString::fromUtf8("Resélectionnez la route S.V.P."));
        return false;
    }
    return true;
}

// Holds back route sheets (T keys) that start before the last update. If that was 10 March, a
// start on 9 March is refused and one on 10 March passes.
bool FenImprimer::VerifieDateMAJ()
{
    bool ok = true;
    ErrorTrap trap(LoadResString(str::ErrorInitialisingReportType));
    trap.step([&] {
        db::Recordset& options = data::VelmoranData::instance().rsQueryOptions();
        if (!options.isOpen())
            options.open();
        // This return leaves just the lambda: ok stays true, so other reports and an empty options
        // recordset pass.
        if (options.recordCount() == 0 || !selectedKey().startsWith(u'T'))
            return;
        // Read without moving the shared recordset's row.
        const db::Value last = options.valueAt(0, options.fieldIndex(QStringLiteral("DateDerniereMAJ")));
        if (!last.isNull() && dteDateDebut->date() < last.toDate()) {
            refuse(QString::fromUtf8("Les horaires ne peuvent être sortis pour des dates antérieures à la date de la "
                                     "dernière mise-à-jour."));
            ok = false;
        }
    });
    // An error inside the step leaves ok true, so the trap has to be asked as well.
    return ok && !trap.leaving();
}

// Writes the establishment's name, then the family's own heading, then the filter text, under one
// trap whose failed() gives the result.
bool FenImprimer::ChangeEnteteRapport()
{
    const int type = printState().TypeRapportChoisi;
    ErrorTrap trap(LoadResString(str::ErrorChangingReportHeading));
    QString name;
    trap.step([&] {
        data::VelmoranData& d = data::VelmoranData::instance();
        db::Recordset& etablissements = d.openQuery(QStringLiteral("QueryEtablissements"));
        const int field = etablissements.fieldIndex(QStringLiteral("Etablissement"));
        // No establishment row gives an empty name, not a failure.
        name = etablissements.recordCount() > 0 ? etablissements.valueAt(0, field).toText() : QString();
    });
    // The block of each type: formula 1 is the establishment's name (U4 keeps its design's text).
    const ReportType* row = reportType(type);
    if (row && !row->has(OwnEstablishmentName)) {
        if (row->family == ReportFamily::RecallList)
            trap.step([&] {
                db::Recordset& options = data::VelmoranData::instance().rsQueryOptions();
                if (!options.isOpen())
                    options.open();
            });
        trap.step([&] { Report->setFormulaText(1, report::formulaConstant(name)); });
    }
    if (row)
        ChangeEnteteFamille(*row, trap);
    trap.step([&] {
        const QString filter = FiltreCourant();
        const int formula = filterFormulaOf(type);
        if (!filter.isEmpty() && formula > 0) {
            QString doubled = filter;
            // The filter goes into a quoted formula constant, where a doubled quote stands for
            // one. Ville = "X" becomes "Ville = ""X"""; undoubled, the inner quote would end the
            // constant early.
            doubled.replace(u'"', QStringLiteral("\"\""));
            Report->setFormulaText(formula, u'"' + doubled + u'"');
        }
    });
    return !trap.failed();
}

// The family's data step comes first. If it returns true, rs becomes the source when it was set;
// if false, the catalogue's command is used, either as left open or run with the window's values.
bool FenImprimer::MAJRequeteRapport()
{
    const int type = printState().TypeRapportChoisi;
    ErrorTrap trap(LoadResString(str::ErrorUpdatingReportQuery));
    // Emptied before the family step, so nothing from the previous run stays in it.
    trap.step([&] { TablesJointes = {}; });
    db::Recordset* rs = nullptr;
    const ReportType* row = reportType(type);
    if (row && MAJRequeteFamille(*row, trap, rs)) {
        trap.step([&] {
            if (rs)
                Report->setDataSource(*rs);
        });
        return !trap.failed();
    }
    // An empty command means there is no data to load here, which is no failure in itself. The
    // test reads the first character, so command must point to a string.
    if (!row || !*row->command)
        return !trap.failed();
    const QString command = QString::fromUtf8(row->command);
    trap.step([&] {
        data::VelmoranData& d = data::VelmoranData::instance();
        if (row->asLeft) {
            // The list window's recordset as it stands: opened when closed, its row left alone.
            rs = &d.Recordsets(command);
            if (!rs->isOpen())
                rs->open();
            return;
        }
        // The parameters by name: the dates, hours and route of the window.
        QList<db::Value> values;
        // Values follow the definition's own parameter order: a command declaring TmpDateFin then
        // TmpRoute gets the end date, then the route. A name outside the four tested gets the
        // start date, so a new kind of parameter needs its own branch.
        for (const data::ParamDef& p : d.definition(command).params) {
            if (p.name == u"TmpDateFin")
                values << db::Value(dteDateFin->date());
            else if (p.name == u"TmpRoute")
                values << db::Value(cmbRoute->boundText());
            else if (p.name == u"TmpHeureDebut")
                values << db::Value(dteHeureDebut->time());
            else if (p.name == u"TmpHeureFin")
                values << db::Value(dteHeureFin->time());
            else
                values << db::Value(dteDateDebut->date());
        }
        // rs is assigned after the run, so a run that throws does not hand this command's
        // recordset to the next step.
        d.run(command, values);
        rs = &d.Recordsets(command);
        if (command == u"QueryReservationDate")
            QueryDateModifie = true;   // the board's day recordset now holds another day
    });
    trap.step([&] {
        if (rs)
            Report->setDataSource(*rs);
    });
    return !trap.failed();
}

} // namespace printing
