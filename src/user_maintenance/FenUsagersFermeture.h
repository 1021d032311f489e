#pragma once
// "Fermeture de dossier": closes the users list's current file, or every file
// selected in its grid, with a reason (and a comment for "AUTRE"). Shown
// modally by FenUsagersFermeture.Show, which the users list's FermerUsager
// calls; the write is FileClosingWriter'.

#include "platform/db/Bookmark.h"

#include <QDialog>
#include <QList>
#include <functional>

class QPushButton;
namespace controls {
class DataCombo;
class TextBox;
}

namespace user_maintenance {

class FenUsagersFermeture : public QDialog {
    Q_OBJECT
public:
    explicit FenUsagersFermeture(QWidget* parent = nullptr);

    // The rows selected in the users grid, in the order of their selection
    // (bookmarks of rsQueryUsagersPlus); set once by the program, since the users
    // list's module is not one this window's module can include.
    using Selection = std::function<QList<db::Bookmark>()>;
    static void setSelectionUsagers(Selection selection);

    // Shows the window modally, owned by the main window, with an empty reason.
    void Show();

    controls::DataCombo* ChampFermetureRaison;
    controls::TextBox* ChampFermetureCommentaire;
    QPushButton* BFermetureOK;
    QPushButton* BFermetureAnnuler;

private:
    void ChampFermetureRaison_Change();
    void BFermetureOK_Click();
    void dismiss();
};

} // namespace user_maintenance
