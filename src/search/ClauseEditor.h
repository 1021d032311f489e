#pragma once
// The editor of one criterion clause, used three times by the search bar and
// three times by the filter dialog: a field combo over the host's field
// catalogue, an operator combo over OpFiltre, and one value control shown at a
// time, the one of the chosen field's type. Values typed into the hidden
// controls stay there.
//
// The host gives its ClauseHost (how clauses are written), the catalogue
// command it reads (`SourceDataFiltre`), and what Esc in a combo does.
// clause() gathers the controls and asks ClauseText for the text; a refused
// clause shows its message (OK, no title of its own) and focuses the control
// to complete. Failures go to the error routine under the host's titles.

#include "search/ClauseText.h"

#include <QPushButton>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QLineEdit;

namespace controls {
class DataCombo;
class DatePicker;
class MaskEdit;
class TextBox;
class TimePicker;
}

namespace search {

class ClauseEditor : public QWidget {
    Q_OBJECT
public:
    // The error titles (string ids) the host reports under.
    struct Titles {
        int fieldChange;    // a failure while the field changes
        int clause;         // a failure while the clause is built
    };
    ClauseEditor(int index, ClauseHost host, Titles titles, Qt::Orientation orientation, QWidget* parent = nullptr);

    int index() const { return index_; }
    ClauseHost& host() { return host_; }

    // The catalogue command the field combo lists and the lookups read.
    QString catalogue() const { return catalogue_; }
    void setCatalogue(const QString& command);   // binds the field combo, or unbinds it for ""
    // Esc in one of the combos: the host's cancel.
    void setCancel(std::function<void()> cancel) { cancel_ = std::move(cancel); }

    // Field change: the value control of the chosen field, and the first operator when none is chosen.
    void CChampFiltre_Change();
    // Operator change: the combo's tip becomes the operator's words.
    void cmbOpFiltre_Change();
    // The clause text, or "" after telling the operator why (CreeCritereRecherche).
    // `onField` receives the field's CodeChampFiltre once a clause is produced
    // (or for a field of no known type): the search bar's sort key.
    QString CreeCritereRecherche(const std::function<void(const QString& code)>& onField = {});
    // The CodeChampFiltre of the chosen field; "" when its row is not found.
    QString CodeChampDeClef();
    // Whether a field is chosen (the field combo has a bound value).
    bool hasField() const;

    // Every control of the clause enabled or disabled (EnableControles).
    void setControlsEnabled(bool enabled);
    // Every control of the clause given this width in pixels (ResizeControles).
    void setControlsWidth(int width);

    controls::DataCombo* CChampFiltre;
    controls::DataCombo* cmbOpFiltre;
    controls::TextBox* txtFiltre;
    controls::DataCombo* cmbFiltre;
    controls::DatePicker* dteFiltre;
    controls::TimePicker* dteFiltreHeure;   // the picker in its time format
    controls::MaskEdit* mskFiltre;
    QPushButton* chkFiltre;

private:
    // The catalogue's recordset on the chosen field's row; false when not found.
    bool findFieldRow();
    void showValue(QWidget* shown);
    void refuse(ClauseRefusal refusal, QWidget* focus);

    int index_;
    ClauseHost host_;
    Titles titles_;
    QString catalogue_;
    std::function<void()> cancel_;
};

} // namespace search
