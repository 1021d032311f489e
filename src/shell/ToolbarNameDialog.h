#pragma once
// What the two dialogs asking for a toolbar's name share (frmNewToolbar and
// frmRenameToolbar): the label, the text box, OK and Annuler, and ToolbarName,
// the name chosen, empty when the operator cancelled. While the dialog is open
// and stops being the active window, ToolbarName takes what is typed so far.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

class ToolbarNameDialog : public QDialog {
    Q_OBJECT
public:
    QString ToolbarName;

    QLabel* lblName;
    QLineEdit* txtToolbarName;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    void done(int result) override;
    void reject() override;

protected:
    ToolbarNameDialog(const QString& objectName, const QString& caption, const QString& preset);
    // Shows the dialog modally over ownerForm.
    void showOver(QWidget* ownerForm);
    void changeEvent(QEvent* event) override;

private:
    void ok();
    bool answered_ = false;   // OK or Annuler pressed: the dialog is going, whatever the window system says
};

} // namespace shell
