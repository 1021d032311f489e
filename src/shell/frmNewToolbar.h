#pragma once
// The dialog that names a new toolbar (caption "Nouvelle barre d'outils",
// preset "Personnel1"); its whole text is selected when the box gets the focus.
// Closed after each use.

#include "shell/ToolbarNameDialog.h"

namespace commandbars { class CommandBars; }

namespace shell {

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

} // namespace shell
