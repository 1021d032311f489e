#pragma once
// The keyboard behaviour of code combos and short-number text boxes:
//  - entering a code combo from the keyboard drops its list down;
//  - F2, or the character "?", opens the code table's editor in create mode and
//    selects the code the editor saved (EditorMode.h); the "?" itself is withheld;
//  - Esc makes ComboToucheEnfoncee return false, and the window then runs its
//    cancel button's action; Delete and Backspace reach the combo as Esc;
//  - after codeLength typed characters (2 route, 3 run, -1 never) while the
//    text names an entry, the focus moves on; boarding-number boxes do the same
//    after 3.
// The typed-character counter lives in the control's Tag. Keys go out through
// ui::KeySender. The combo routines report their errors under "Erreur lors de
// l'ajout." (style 0); the text-box routines let errors reach their caller.

#include <QDialog>
#include <functional>

namespace controls {
class CodeComboTarget;
class CodeComboBox;
}
class QLineEdit;

namespace services {

// The editor a combo opens, made (or found) only when the operator asks for it;
// empty when the combo has none. Forms::load<T>() is the usual maker.
using EditorWindow = std::function<QDialog*()>;

void ComboEntreeFocus(controls::CodeComboTarget& combo);
void ComboClic(controls::CodeComboTarget& combo);
// False when the window must cancel. keyCode may be changed (Delete, Backspace: Esc).
bool ComboToucheEnfoncee(controls::CodeComboTarget& combo, int& keyCode, const EditorWindow& editor);
void ComboTouchePressee(controls::CodeComboTarget& combo, int& character, const EditorWindow& editor,
                        long codeLength);

void TexteEntreeFocus(QLineEdit& box);
void TexteTouchePressee(QLineEdit& box, int& character, int length);

// How a window wires a code combo: the four routines, and cancel() when Esc
// asks the window to cancel. beforeKey (may be empty) runs before each key
// routine with true for key-down and false for key-press (the address combos
// set TypeAdresseAjout there).
void wireComboEntry(controls::CodeComboBox& combo, EditorWindow editor, long codeLength,
                    std::function<void()> cancel, std::function<void(bool keyDown)> beforeKey = {});

// How a window wires a boarding or alighting order box: the two text-box
// routines with a length of 3, and a text that is no number put back to "0"
// as it changes and when the focus leaves.
void wireOrderBox(QLineEdit& box);

} // namespace services
