#pragma once
// The dialog that renames the selected toolbar (caption "Renommer une barre
// d'outils", preset "Personnel"). It is closed only once a name was given:
// after Annuler it stays hidden and keeps what was typed for its next use.

#include "shell/ToolbarNameDialog.h"

namespace shell {

class frmRenameToolbar : public ToolbarNameDialog {
    Q_OBJECT
public:
    frmRenameToolbar();
    // Shows the dialog modally over ownerForm; the caller reads ToolbarName.
    void RenameToolbar(QWidget* ownerForm);
};

} // namespace shell
