#pragma once
// The holiday editor "Définition des jours fériés": a date (the key, always
// filled: today for a new holiday), the holiday's name, and whether the
// service runs that day. It hands back the saved date. Its load errors are
// reported under "Problème lors de la mise à jour." as its save errors are.

#include "reference_tables/CodeTableEditor.h"

class QCheckBox;
namespace controls {
class DatePicker;
class TextBox;
}

namespace reference_tables {

class FenUsagersAddJour : public CodeTableEditor {
    Q_OBJECT
public:
    explicit FenUsagersAddJour(QWidget* parent = nullptr);

    controls::DatePicker* UsagersAddJourChampDate;
    controls::TextBox* UsagersAddJourChampDescription;
    QCheckBox* UsagersAddJourChampOuvert;
    QPushButton* BUsagersAddJourOK;
    QPushButton* BUsagersAddJourAnnuler;

protected:
    void loadCreate() override;
    void loadModify(db::Recordset& query) override;
    bool checkFields() override;
    QList<db::Value> typedKey() const override;
    QWidget* keyControl() const override;
    void writeRow(db::Recordset& table, bool adding) override;
    QVariant savedKey() const override;
};

} // namespace reference_tables
