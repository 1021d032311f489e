/*
 * Supplies the shared name dialog with the captions and preset for renaming, and shows it over its
 * owner.
 */
#include "shell/frmRenameToolbar.h"

namespace shell {

frmRenameToolbar::frmRenameToolbar()
    : ToolbarNameDialog(QStringLiteral("frmRenameToolbar"), QStringLiteral("Renommer une barre d'outils"),
                        QStringLiteral("Personnel"))
{
}

void frmRenameToolbar::RenameToolbar(QWidget* ownerForm) { showOver(ownerForm); }

} // namespace shell
