#pragma once
// The small dialog that asks for a toolbar's name: frmNewToolbar makes a new
// bar with it, frmRenameToolbar renames the selected one. ToolbarName is the
// name chosen, empty when the operator cancelled.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace commandbars { class CommandBars; }

namespace shell {

class ToolbarNameDialog : public QDialog {
    Q_OBJECT
public:
    ToolbarNameDialog(const QString& objectName, const QString& caption, const QString& preset);

    QString ToolbarName;

    QLabel* lblName;
    QLineEdit* txtToolbarName;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    void reject() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void ok();
    void cancel();
};

class frmNewToolbar : public ToolbarNameDialog {
    Q_OBJECT
public:
    frmNewToolbar();
    // Shows the dialog modally over ownerForm; the caller reads ToolbarName.
    void ShowNewToolbar(commandbars::CommandBars* targetActiveBar, QWidget* ownerForm);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    commandbars::CommandBars* bars_ = nullptr;
};

class frmRenameToolbar : public ToolbarNameDialog {
    Q_OBJECT
public:
    frmRenameToolbar();
    // Shows the dialog modally over ownerForm; the caller reads ToolbarName.
    void RenameToolbar(QWidget* ownerForm);
};

} // namespace shell
