#pragma once
// The sector editor "Définition des secteurs": code, name and, under
// "Auto répartition", the route automatic dispatch gives to trips leaving from
// the sector (Null when the box is not ticked).

#include "reference_tables/AutoRouteFrame.h"
#include "reference_tables/CodeTableEditor.h"

namespace controls { class TextBox; }

namespace reference_tables {

class FenAddSecteur : public CodeTableEditor {
    Q_OBJECT
public:
    explicit FenAddSecteur(QWidget* parent = nullptr);

    controls::TextBox* txtCode;
    controls::TextBox* txtDescription;
    AutoRouteFrame autoRoute;
    QCheckBox* chkAutoRep;
    QLabel* lblRoute;
    controls::DataCombo* cmbRoute;
    QPushButton* cmdOK;
    QPushButton* cmdAnnuler;

protected:
    void loadCreate() override;
    void loadModify(db::Recordset& query) override;
    bool checkFields() override;
    QList<db::Value> typedKey() const override;
    QWidget* keyControl() const override;
    void writeRow(db::Recordset& table, bool adding) override;
};

} // namespace reference_tables
