#pragma once
// The municipality editor "Ajout d'une municipalité": code, name, postal name,
// whether it lies outside the served territory, and, under "Auto répartition",
// the route automatic dispatch gives to trips leaving from it. The required
// fields are tested code, postal name, then name.

#include "reference_tables/AutoRouteFrame.h"
#include "reference_tables/CodeTableEditor.h"

namespace controls { class TextBox; }

namespace reference_tables {

class FenUsagersAddMuni : public CodeTableEditor {
    Q_OBJECT
public:
    explicit FenUsagersAddMuni(QWidget* parent = nullptr);

    controls::TextBox* UsagersAddMuniChampCode;
    controls::TextBox* UsagersAddMuniChampDescription;
    controls::TextBox* UsagersAddMuniChampNomPostal;
    QCheckBox* UsagersAddMuniChampHorsTerr;
    AutoRouteFrame autoRoute;
    QCheckBox* chkAutoRep;
    QLabel* lblRoute;
    controls::DataCombo* cmbRoute;
    QPushButton* BUsagersAddMuniOK;
    QPushButton* BUsagersAddMuniAnnuler;

protected:
    void loadCreate() override;
    void loadModify(db::Recordset& query) override;
    bool checkFields() override;
    QList<db::Value> typedKey() const override;
    QWidget* keyControl() const override;
    void writeRow(db::Recordset& table, bool adding) override;
};

} // namespace reference_tables
