#pragma once
// The weekday-set editor "Jours de la semaine": a code, a name (the box
// labelled "Description", column NomJour) and the set's seven days, stored in
// the column Description as the weekday pattern (WeekdayPattern.h).

#include "reference_tables/CodeTableEditor.h"

class QCheckBox;
namespace controls { class TextBox; }

namespace reference_tables {

class FenAddJours : public CodeTableEditor {
    Q_OBJECT
public:
    explicit FenAddJours(QWidget* parent = nullptr);

    controls::TextBox* AddJourChampCode;
    controls::TextBox* AddJourChampDescription;
    QList<QCheckBox*> OCreer2Jour;   // 0 Sunday to 6 Saturday
    QPushButton* BAddJourOK;
    QPushButton* BAddJourAnnuler;

protected:
    void loadCreate() override;
    void loadModify(db::Recordset& query) override;
    bool checkFields() override;
    QList<db::Value> typedKey() const override;
    QWidget* keyControl() const override;
    void writeRow(db::Recordset& table, bool adding) override;
};

} // namespace reference_tables
