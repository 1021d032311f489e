#pragma once
// What the search windows share around their clauses: the title of their
// message boxes, the message of a missing sort key, and the OK / Annuler row
// of the two dialogs.

#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

namespace search {

// The application's title, under which the messages of these windows appear.
QString applicationTitle();
// Focuses `control` and tells the operator "Vous devez fournir une clef de tri.".
void missingSortKey(QWidget* control);

struct OkCancel {
    QPushButton* ok;
    QPushButton* cancel;
};
// Adds "OK" (the default button, `BOK`) and "Annuler" (`BAnnuler`, which rejects) at the right of `into`.
OkCancel addOkCancel(QDialog& dialog, QBoxLayout& into);

} // namespace search
