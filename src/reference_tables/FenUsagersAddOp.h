#pragma once
// The operator editor "Définition des opérateurs": code, name, password and the
// 16 access rights.
//  - The password boxes open empty; in modify mode an empty password keeps the
//    stored one. A typed password must be typed again in the confirmation box
//    (compared without regard to letter case) and is stored as its hash
//    (data::hashPassword), never as typed.
//  - Only an operator holding AccesModifierOperateur creates operators, changes
//    another operator's row or changes rights; without it the save keeps the
//    stored rights whatever the boxes show, and only one's own row is saved.
//  - The last operator holding AccesModifierOperateur cannot lose it.
//  - Saving the logged-in operator's own row reads the current operator again
//    from it (a new code or new rights count at once).

#include "reference_tables/CodeTableEditor.h"

class QCheckBox;
class QGroupBox;
namespace controls { class TextBox; }

namespace reference_tables {

class FenUsagersAddOp : public CodeTableEditor {
    Q_OBJECT
public:
    explicit FenUsagersAddOp(QWidget* parent = nullptr);

    controls::TextBox* CAddOpCode;
    controls::TextBox* CAddOpNom;
    controls::TextBox* CAddOpPassword;
    controls::TextBox* CAddOpPassword2;
    QGroupBox* FrameOpAcces;
    QList<QCheckBox*> rights;   // in the order of services::Right (the order OK writes them)
    QCheckBox* CAccesUsagers;
    QCheckBox* CAccesUsagersCreer;
    QCheckBox* CAccesUsagersModifier;
    QCheckBox* CAccesUsagersRetirer;
    QCheckBox* CAccesReservation;
    QCheckBox* CAccesReservationCreer;
    QCheckBox* CAccesReservationModifier;
    QCheckBox* CAccesReservationRetirer;
    QCheckBox* CAccesOptions;
    QCheckBox* CAccesOptionsCreer;
    QCheckBox* CAccesOptionsModifier;
    QCheckBox* CAccesOptionsRetirer;
    QCheckBox* CAccesImprimer;
    QCheckBox* CAccesMAJ;
    QCheckBox* CAccesImporter;
    QCheckBox* CAccesOperateur;
    QPushButton* BAddOpOK;
    QPushButton* BAddOpAnnuler;

protected:
    void loadCreate() override;
    void loadModify(db::Recordset& query) override;
    bool checkFields() override;
    QList<db::Value> typedKey() const override;
    QWidget* keyControl() const override;
    bool allowed(db::Recordset& table, bool adding, QString& title, QString& text) override;
    void writeRow(db::Recordset& table, bool adding) override;
    void afterSave() override;
};

} // namespace reference_tables
