#pragma once
// The run editor "Définition des courses": a run of a route (key: route and
// run code, the code unique within its route), its description, whether the
// dispatch assistant shows it and, under "Répartition automatique", the hours
// in which automatic dispatch gives it reservations. The hours are Null unless
// that box is ticked. The route combo opens the route editor with F2 or "?"
// and moves on after two typed characters. After a save the run list stands
// on the saved run.

#include "reference_tables/CodeTableEditor.h"

class QCheckBox;
class QGroupBox;
class QLabel;
namespace controls {
class DataCombo;
class TextBox;
class TimePicker;
}

namespace reference_tables {

class FenAddCourse : public CodeTableEditor {
    Q_OBJECT
public:
    explicit FenAddCourse(QWidget* parent = nullptr);

    // Enables the two hours and their labels.
    void EnableAutoRep(bool IsEnabled);

    controls::DataCombo* cmbRoute;
    controls::TextBox* txtCode;
    controls::TextBox* txtDescription;
    QCheckBox* chkAfficher;
    QGroupBox* frmPreRepartition;
    QCheckBox* chkAutoRep;
    QLabel* lblHeureDebut;
    controls::TimePicker* dtpHeureDebut;
    QLabel* lblHeureFin;
    controls::TimePicker* dtpHeureFin;
    QPushButton* cmdOK;
    QPushButton* cmdAnnuler;

protected:
    void loadCreate() override;
    void loadModify(db::Recordset& query) override;
    bool checkFields() override;
    QList<db::Value> typedKey() const override;
    QWidget* keyControl() const override;
    void writeRow(db::Recordset& table, bool adding) override;
    void afterSave() override;
};

} // namespace reference_tables
