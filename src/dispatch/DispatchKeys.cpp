/*
 * Translates key codes and modifier masks into states, orders and actions, without keeping any
 * state. On a drag the mask passes through etatClavier, its result through modeDrag, and that mode
 * steers ajusteOrdres at the drop. On a key press keyAction names the action, and ajouteChiffre
 * builds up the typed number.
 */
#include "dispatch/DispatchKeys.h"

#include "dispatch/RcsChange.h"

namespace dispatch {

// State and mask are not the same number: Ctrl, mask 2, gives 4 and Alt, mask 4, gives 2. Other
// combinations, such as Ctrl with Alt (6), count as none.
int etatClavier(int shiftMask)
{
    switch (shiftMask) {
    case 1: return 1;
    case 3: return 3;
    case 2: return 4;
    case 4: return 2;
    default: return 0;
    }
}

int modeDrag(int EtatClavier)
{
    switch (EtatClavier) {
    case 3: return 3;
    case 4: return 4;
    case 1: return 1;
    default: return 2;
    }
}

// A negative order is a marker, not a position, and is left alone. Mode 4 with Debarque 3 gives 4
// and sets Embarque to kOrdreZeroSiNull; mode 0 changes nothing.
void ajusteOrdres(int ModeDragGrille, int& intEmbarque, int& intDebarque)
{
    switch (ModeDragGrille) {
    case 1:
        if (intEmbarque >= 0) intDebarque = kOrdreZeroSiNull;
        break;
    case 2:
        if (intEmbarque >= 0) {
            intEmbarque += 1;
            intDebarque = kOrdreZeroSiNull;
        }
        break;
    case 3:
        if (intDebarque >= 0) intEmbarque = kOrdreZeroSiNull;
        break;
    case 4:
        if (intDebarque >= 0) {
            intDebarque += 1;
            intEmbarque = kOrdreZeroSiNull;
        }
        break;
    default: break;
    }
}

// From -1, the digits 1 and 2 give 1, then 12. A refused digit leaves the number as it was.
bool ajouteChiffre(short& saisi, int digit)
{
    const int next = saisi < 0 ? digit : saisi * 10 + digit;
    if (next > kOrdreMax) return false;
    saisi = short(next);
    return true;
}

KeyAction keyAction(int keyCode, int shift)
{
    // Compared for equality, so adding Shift to Ctrl or Alt disables these shortcuts.
    const bool ctrl = shift == 2, alt = shift == 4, none = shift == 0;
    int digit = -1;
    // Keypad and top-row digits count alike: 98 and 50 both give 2.
    if (keyCode >= 96 && keyCode <= 105) digit = keyCode - 96;
    else if (keyCode >= 48 && keyCode <= 57) digit = keyCode - 48;
    if (ctrl && keyCode == 36) return {GridKey::Premier, -1, true};
    if (ctrl && keyCode == 35) return {GridKey::Dernier, -1, true};
    if (ctrl && keyCode == 72) return {GridKey::Heure, -1, false};
    if ((none || alt) && keyCode == 107) return {GridKey::EmbarquePlus, -1, true};
    if ((none || alt) && keyCode == 109) return {GridKey::EmbarqueMoins, -1, true};
    if (ctrl && keyCode == 107) return {GridKey::DebarquePlus, -1, true};
    if (ctrl && keyCode == 109) return {GridKey::DebarqueMoins, -1, true};
    if (alt && digit >= 0) return {GridKey::ChiffreEmbarque, digit, true};
    if (ctrl && digit >= 0) return {GridKey::ChiffreDebarque, digit, true};
    if (none && keyCode == 13) return {GridKey::Entree, -1, false};
    return {};
}

// Plain ASCII only; an accented letter opens nothing.
bool opensDialog(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace dispatch
