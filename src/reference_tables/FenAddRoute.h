#pragma once
// The route editor "Définition des routes": number (the key, 2 characters),
// name, description, the means of transport that serves the route (its combo
// opens the means-of-transport editor with F2 or "?"), the seven titles of the
// columns of its timetable (several lines each, 30 characters) and whether the
// dispatch assistant shows it. A vehicle text that is no row of the list counts
// as no vehicle. An emptied description stores Null; an empty title an empty text.

#include "reference_tables/CodeTableEditor.h"

class QCheckBox;
class QTextEdit;
namespace controls {
class DataCombo;
class TextBox;
}

namespace reference_tables {

class FenAddRoute : public CodeTableEditor {
    Q_OBJECT
public:
    explicit FenAddRoute(QWidget* parent = nullptr);

    controls::TextBox* AddRouteChampCode;
    controls::TextBox* AddRouteChampNom;
    controls::TextBox* AddRouteChampDescription;
    controls::DataCombo* AddRouteChampType;
    QCheckBox* chkAfficher;
    QList<QTextEdit*> AddRouteChampColonne;   // 0 to 6
    QPushButton* BAddRouteOK;
    QPushButton* BAddRouteAnnuler;

protected:
    void loadCreate() override;
    void loadModify(db::Recordset& query) override;
    bool checkFields() override;
    QList<db::Value> typedKey() const override;
    QWidget* keyControl() const override;
    void writeRow(db::Recordset& table, bool adding) override;
};

} // namespace reference_tables
