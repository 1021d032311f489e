#pragma once
// The keyboard and drag rules of the board's grid, as plain functions:
// the modifier state a Shift mask gives, the drag mode it selects, how a drop
// adjusts the orders copied from its target, the key table and the typed
// order numbers (which stop at 999, so no value can reach the write's codes).

namespace dispatch {

// EtatClavier from a key event's Shift mask (1 Shift, 2 Ctrl, 4 Alt):
// 1 → 1 Shift, 3 → 3 Shift and Ctrl, 2 → 4 Ctrl, 4 → 2 Alt, anything else → 0.
int etatClavier(int shiftMask);

// ModeDragGrille for a drag on the grid from EtatClavier: 1 Shift, 3 Shift and
// Ctrl, 4 Ctrl, any other 2 (no modifier, Alt...).
int modeDrag(int EtatClavier);

// The orders of a drop by the drag mode (1 to 4; 0 and 5 change nothing).
void ajusteOrdres(int ModeDragGrille, int& intEmbarque, int& intDebarque);

// One digit typed with Alt or Ctrl held into a typed order (-1 none); false (and the
// order unchanged) when the digit would take it past 999.
bool ajouteChiffre(short& saisi, int digit);

// What a key going down on the grid does (key code and Shift mask as the grid gives them).
enum class GridKey { None, Premier, Dernier, Heure, EmbarquePlus, EmbarqueMoins, DebarquePlus, DebarqueMoins,
                     ChiffreEmbarque, ChiffreDebarque, Entree };
struct KeyAction {
    GridKey action = GridKey::None;
    int digit = -1;        // for the typed digits
    bool dropped = false;  // the grid must not act on the key
};
KeyAction keyAction(int keyCode, int shift);

// The characters typed in the grid that open the route, run and sequence dialog.
bool opensDialog(int character);

} // namespace dispatch
