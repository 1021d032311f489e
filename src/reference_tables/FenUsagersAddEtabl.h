#pragma once
// The establishment editor "Établissements": code, name, address (civic
// number, street, apartment, municipality, post-office box, postal code) and
// the weekdays it is open. The municipality combo opens the municipality
// editor with F2 or "?". A postal code counts as given only when every place
// of its mask is typed. Empty optional boxes store Null.

#include "reference_tables/CodeTableEditor.h"

class QCheckBox;
namespace controls {
class DataCombo;
class MaskEdit;
class TextBox;
}

namespace reference_tables {

class FenUsagersAddEtabl : public CodeTableEditor {
    Q_OBJECT
public:
    explicit FenUsagersAddEtabl(QWidget* parent = nullptr);

    controls::TextBox* UsagersAddEtablChampCode;
    controls::TextBox* UsagersAddEtablChampDescription;
    controls::TextBox* UsagersAddEtablChampNoRue;
    controls::TextBox* UsagersAddEtablChampRue;
    controls::TextBox* UsagersAddEtablChampApp;
    controls::DataCombo* UsagersAddEtablChampMuni;
    controls::TextBox* UsagersAddEtablChampCasier;
    controls::MaskEdit* UsagersAddEtablChampCodePostal;
    QList<QCheckBox*> OCreer2Jour;   // 0 Sunday to 6 Saturday
    QPushButton* BUsagersAddEtablOK;
    QPushButton* BUsagersAddEtablAnnuler;

protected:
    void loadCreate() override;
    void loadModify(db::Recordset& query) override;
    bool checkFields() override;
    QList<db::Value> typedKey() const override;
    QWidget* keyControl() const override;
    void writeRow(db::Recordset& table, bool adding) override;
};

} // namespace reference_tables
