#pragma once
// The six editors of the code tables that hold a code, a name and at most one
// more column (a type chosen in a type combo, or a payment mode's amount): one
// class driven by a description of each window, and one named class per
// window so that each is its own window in the registry.
//
// Required fields: the code, then the name ("Petit oublie..."). The type combo
// takes its preset in both modes (a Null type in modify mode clears it). The
// amount box starts at "0" for a new payment mode; any typed change that is not
// a number whose whole part fits 32 bits is refused at once (12060) and the
// box goes back to "0". An emptied name, type or amount stores Null; an amount
// is stored as a number, read with French figures.

#include "reference_tables/CodeTableEditor.h"

class QLabel;
namespace controls {
class AmountBox;
class DataCombo;
class TextBox;
}

namespace reference_tables {

struct SimpleEditorDesign {
    const char* window;
    const char* caption;
    const char* table;
    const char* tableCommand;
    const char* queryCommand;
    void (*refresh)();
    const char* codeColumn;
    const char* nameColumn;
    const char* prefix;          // control names: <prefix>ChampCode, <prefix>ChampDescription...
    int codeLength;
    const char* duplicateMessage;
    enum class Third { None, Type, Amount } third = Third::None;
    const char* thirdColumn = nullptr;
    const char* typeCommand = nullptr;   // the type combo's list
    const char* preset = nullptr;        // the type combo's code at load
};

class SimpleCodeEditor : public CodeTableEditor {
    Q_OBJECT
public:
    const SimpleEditorDesign& design() const { return design_; }

    controls::TextBox* ChampCode;
    controls::TextBox* ChampDescription;
    controls::DataCombo* ChampType = nullptr;        // typed tables
    controls::AmountBox* ChampMontant = nullptr;     // payment modes
    QPushButton* BOK;
    QPushButton* BAnnuler;

protected:
    SimpleCodeEditor(const SimpleEditorDesign& design, QWidget* parent);

    void loadCreate() override;
    void loadModify(db::Recordset& query) override;
    bool checkFields() override;
    QList<db::Value> typedKey() const override;
    QWidget* keyControl() const override;
    void writeRow(db::Recordset& table, bool adding) override;

private:
    void testAmount();
    const SimpleEditorDesign& design_;
};

// The description of each window.
extern const SimpleEditorDesign kImposs, kAppareils, kDeficiences, kMotifs, kModesPaiement, kMoyensTransport;

class FenAddImposs : public SimpleCodeEditor {
    Q_OBJECT
public:
    explicit FenAddImposs(QWidget* parent = nullptr) : SimpleCodeEditor(kImposs, parent) {}
};
class FenUsagersAddApp : public SimpleCodeEditor {
    Q_OBJECT
public:
    explicit FenUsagersAddApp(QWidget* parent = nullptr) : SimpleCodeEditor(kAppareils, parent) {}
};
class FenUsagersAddDefi : public SimpleCodeEditor {
    Q_OBJECT
public:
    explicit FenUsagersAddDefi(QWidget* parent = nullptr) : SimpleCodeEditor(kDeficiences, parent) {}
};
class FenUsagersAddMotif : public SimpleCodeEditor {
    Q_OBJECT
public:
    explicit FenUsagersAddMotif(QWidget* parent = nullptr) : SimpleCodeEditor(kMotifs, parent) {}
};
class FenUsagersAddPaie : public SimpleCodeEditor {
    Q_OBJECT
public:
    explicit FenUsagersAddPaie(QWidget* parent = nullptr) : SimpleCodeEditor(kModesPaiement, parent) {}
};
class FenUsagersAddTransport : public SimpleCodeEditor {
    Q_OBJECT
public:
    explicit FenUsagersAddTransport(QWidget* parent = nullptr) : SimpleCodeEditor(kMoyensTransport, parent) {}
};

} // namespace reference_tables
