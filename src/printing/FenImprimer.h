#pragma once
// FenImprimer ("Imprimer"): the one window where the operator chooses one of
// the 43 reports in its tree, gives its parameters (dates, hours, route, blank
// lines, sort keys, filter) and previews or prints it. Modal; created anew at
// each opening (Show() below); TypeRapportChoisi and AncienneKeyNode outlive it
// (PrintState.h), and so do the kept sort keys (services::listState()).
//
// The run: InitTypeRapport, the three checks, the header step (formula 1 and
// the filter formula), the data step (the report's recordset handed to the
// report), then the preview (FenPreview) or the print dialog. A header or data
// step that failed prints nothing. The per-family blocks of both steps are
// added by the report families; until then a report lists its data as a
// plain list, and a report whose statement is not written fails its data step
// with the catalogue's error naming the statement.
//
// Split along its parts: FenImprimer.cpp (controls, tree, keys), FenImprimerRun.cpp
// (run sequence), FenImprimerTri.cpp (sort and filter frames), FenImprimerOutput.cpp
// (preview and print).

#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "printing/StatsQuery.h"
#include "platform/db/Recordset.h"
#include "services/ListState.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace services { class ErrorTrap; }
namespace controls { class DataCombo; class DatePicker; class TimePicker; class UpDown; }

namespace printing {

struct ReportType;

class FenImprimer : public QDialog {
    Q_OBJECT
    // Read by the filter dialog through Forms::findByName("FenImprimer").
    Q_PROPERTY(QString SourceDataFiltre READ sourceDataFiltre)
public:
    explicit FenImprimer(QWidget* parent = nullptr);
    ~FenImprimer() override;

    // Opens the window anew, modally, and destroys it when it closes.
    static void Show();

    // ---- controls (objectName = member name; arrays as "cmbChampTri(0)")
    QTreeWidget* TreePrint;
    QGroupBox* FrameDateHeure;
    std::array<QLabel*, 2> lblDate;
    controls::DatePicker *dteDateDebut, *dteDateFin;
    QLabel* lblRoute;
    controls::DataCombo* cmbRoute;
    QLabel* lblLignes;
    QLineEdit* txtLignes;
    controls::UpDown* UpdLignes;
    std::array<QLabel*, 2> lblHeure;
    controls::TimePicker *dteHeureDebut, *dteHeureFin;
    QGroupBox* frmTri;
    QLabel* txtTri;
    std::array<controls::DataCombo*, 3> cmbChampTri;
    std::array<QCheckBox*, 2> chkClefTri;
    QLineEdit* txtModePaiement;
    QGroupBox* frmFiltre;
    QCheckBox* chkFiltre;
    QLineEdit* txtFiltre;
    QPushButton* btnFiltre;
    QPushButton *BImprimer, *BOK, *BAnnuler;

    // ---- public state
    QString SourceDataFiltre;
    bool QueryDateModifie = false;
    std::unique_ptr<report::Report> Report;
    QString sourceDataFiltre() const { return SourceDataFiltre; }

    // ---- the tree
    QTreeWidgetItem* node(const QString& key) const;
    QString selectedKey() const;          // "" with no node selected
    void TreePrint_NodeClick(QTreeWidgetItem* node);
    void jumpTo(const QString& key);      // selects that report, shown in its open folder, as a click on it does
    // A character typed in the tree; true when the tree's rule consumed it.
    bool TreePrint_KeyPress(QChar character);
    void TreePrint_DblClick();

    // ---- the run and its output
    void LanceApercu();
    void LanceImpression();
    void BAnnuler_Click();
    void InitTypeRapport();
    bool VerifieClefsTri();
    bool VerifieRoute();
    bool VerifieDateMAJ();
    bool ChangeEnteteRapport();           // false when a step failed
    bool MAJRequeteRapport();             // false when a step failed
    void AfficheApercu();
    void ImprimeRapport();
    // The pages of the last report laid out for output (tests, the preview).
    const report::PageModel& pages() const { return pages_; }

    // ---- sort keys and filter
    void InitClefsTri(const QString& key);
    void InitFiltre(const QString& key);
    void EcritClefsTriRapport(const services::ClefsTri& keys);
    void GetTableTri(services::ClefsTri& table) const;
    void DesactiveTri();
    void AfficheFiltre(const QString& filter);
    QString FiltreCourant() const;
    QString ChampRapportDeClef(int index);
    QString CodeChampDeClefTri(int index);
    // The field-catalogue row of sort combo `index` (nullopt, reported under 13550, when unreadable).
    std::optional<KeyRow> LigneDeClef(int index);
    void ActiveHeures(bool enabled);
    void ActiveRoute(bool enabled);
    void ActiveLignes(bool enabled);
    void chkClefTri_Click(int index);
    void chkFiltre_Click();
    void btnFiltre_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void Form_Load();
    void fitEntries();
    void Form_Unload();
    void focusFirstDate();
    bool runSequence();                   // steps 1 to 9; true when the output may run
    void saveKeysOf(const QString& key);  // the saving rule for the report being left
    bool printModel(const report::PageModel& model);   // the print dialog, then the pages
    void output(const QString& action, const std::function<void()>& show);
    void outputStep(const std::function<void()>& step);
    // The header and data steps by the type's row and family (FenImprimerFamilles.cpp);
    // the data step is false when the type's is the common one.
    void ChangeEnteteFamille(const ReportType& row, services::ErrorTrap& trap);
    bool MAJRequeteFamille(const ReportType& row, services::ErrorTrap& trap, db::Recordset*& rs);
    void ChangeEnteteFeuille(const ReportType& row, services::ErrorTrap& trap);
    void ChangeEnteteExploitation(services::ErrorTrap& trap);
    bool GroupeS4();                      // S4 groups by a second key (not a payment mode)
    // The data steps of A1 and A2 (FenImprimerAdmissions.cpp), and of the user
    // file reports and the code-table lists that have their own (FenImprimerListes.cpp).
    bool MAJRequeteAdmission(const ReportType& row, services::ErrorTrap& trap, db::Recordset*& rs);
    bool MAJRequeteListes(const ReportType& row, services::ErrorTrap& trap, db::Recordset*& rs);
    std::unique_ptr<db::Recordset> runData_;   // the rows of a rewritten statement, for one run
    db::Recordset* openRunData(const StatsStatement& statement);   // opens runData_ on it

    report::PageModel pages_;
    bool firstSetUp_ = true;              // the opening's first node set-up saves nothing
    bool unloaded_ = false;
    std::array<QString, 3> TablesJointes;
};

} // namespace printing
