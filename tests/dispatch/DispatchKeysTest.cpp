// The keyboard and drag rules of the board's grid.

#include "dispatch/DispatchKeys.h"
#include "dispatch/RcsChange.h"

#include <gtest/gtest.h>

using namespace dispatch;

// Mask bits are 1 for Shift, 2 for Ctrl and 4 for Alt. The states are numbered differently: Ctrl
// gives 4 and Alt 2, so the two must not be mixed up. Alt with another modifier gives 0. A drag
// without keys is mode 2.
TEST(DispatchKeys, ShiftMasksGiveTheKeyboardStateAndTheDragMode)
{
    const int expected[8] = {0, 1, 4, 3, 2, 0, 0, 0};
    for (int mask = 0; mask < 8; ++mask) EXPECT_EQ(etatClavier(mask), expected[mask]) << mask;
    EXPECT_EQ(modeDrag(1), 1);
    EXPECT_EQ(modeDrag(3), 3);
    EXPECT_EQ(modeDrag(4), 4);
    EXPECT_EQ(modeDrag(0), 2);
    EXPECT_EQ(modeDrag(2), 2);   // Alt
}

TEST(DispatchKeys, DropOrdersByDragMode)
{
    struct Case {
        int mode, emb, deb, embAfter, debAfter;
    };
    // Modes 1 to 4 set one order and leave the other to kOrdreZeroSiNull: mode 2 turns 4 and 7
    // into 5 and the marker. When the order to raise is itself the marker, the pair stays as it
    // was. Modes 0 and 5 change nothing.
    const Case cases[] = {
        {1, 4, 7, 4, kOrdreZeroSiNull},  {2, 4, 7, 5, kOrdreZeroSiNull},  {3, 4, 9, kOrdreZeroSiNull, 9},
        {4, 4, 9, kOrdreZeroSiNull, 10}, {2, kOrdreZeroSiNull, 7, kOrdreZeroSiNull, 7},   // Null boarding: no raise
        {4, 3, kOrdreZeroSiNull, 3, kOrdreZeroSiNull}, {0, 4, 7, 4, 7}, {5, 4, 7, 4, 7},
    };
    for (const Case& c : cases) {
        int emb = c.emb, deb = c.deb;
        ajusteOrdres(c.mode, emb, deb);
        EXPECT_EQ(emb, c.embAfter) << c.mode;
        EXPECT_EQ(deb, c.debAfter) << c.mode;
    }
}

TEST(DispatchKeys, TypedOrdersGrowDigitByDigitAndStopAt999)
{
    // -1 means nothing typed yet, so the first digit replaces it and a leading 0 counts as an
    // order. A refused digit leaves the number as it was.
    short n = -1;
    EXPECT_TRUE(ajouteChiffre(n, 0));
    EXPECT_TRUE(ajouteChiffre(n, 5));
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(ajouteChiffre(n, 9));
    EXPECT_TRUE(ajouteChiffre(n, 9));
    EXPECT_EQ(n, 599);
    EXPECT_FALSE(ajouteChiffre(n, 1));   // 5991 would pass the highest order
    EXPECT_EQ(n, 599);
}

TEST(DispatchKeys, KeyTable)
{
    struct Case {
        int key, shift;
        GridKey action;
        bool dropped;
    };
    // An extra modifier can cancel a key: Home works with Ctrl (2) but not with Ctrl and Shift
    // (3). The keypad signs, though, take Alt like no modifier. Digits come from both the keypad
    // (101) and the main row (53).
    const Case cases[] = {
        {36, 2, GridKey::Premier, true},        {35, 2, GridKey::Dernier, true},
        {36, 3, GridKey::None, false},          {72, 2, GridKey::Heure, false},
        {107, 0, GridKey::EmbarquePlus, true},  {107, 4, GridKey::EmbarquePlus, true},
        {109, 0, GridKey::EmbarqueMoins, true}, {107, 2, GridKey::DebarquePlus, true},
        {109, 2, GridKey::DebarqueMoins, true}, {107, 1, GridKey::None, false},
        {101, 4, GridKey::ChiffreEmbarque, true}, {53, 2, GridKey::ChiffreDebarque, true},
        {13, 0, GridKey::Entree, false},        {13, 1, GridKey::None, false},
    };
    for (const Case& c : cases) {
        const KeyAction a = keyAction(c.key, c.shift);
        EXPECT_EQ(int(a.action), int(c.action)) << c.key << " " << c.shift;
        EXPECT_EQ(a.dropped, c.dropped) << c.key << " " << c.shift;
    }
    EXPECT_EQ(keyAction(101, 4).digit, 5);
    EXPECT_TRUE(opensDialog('a'));
    EXPECT_TRUE(opensDialog('7'));
    EXPECT_FALSE(opensDialog(0xE9));   // é
    EXPECT_FALSE(opensDialog('-'));
}
