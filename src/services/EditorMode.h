#pragma once
// The editor mode convention: an opener tells a code-table editor (or the
// address editor) to create or to modify a row, and the editor hands back the
// code it saved.
//  - ModeCreation: true create, false modify the row the opener made current;
//    read by the editor when it loads and again at OK. Only a new session of
//    the program (resetEditorMode) resets it.
//  - ValeurAjoutCombo: the code (the new NoAdresse for the address editor) of
//    the row the editor just saved; empty text when none. The opener empties it
//    before showing the editor and again after using it; a cancelled editor
//    leaves it as it found it.
//  - TypeAdresseAjout: the address type ("P", "T" or "A") that the address
//    editor presets and locks in create mode; keeps the last letter set.

#include <QString>
#include <QVariant>

namespace services {

inline bool ModeCreation = false;
inline QVariant ValeurAjoutCombo = QString();
inline QString TypeAdresseAjout;

// The three as the program starts.
inline void resetEditorMode()
{
    ModeCreation = false;
    ValeurAjoutCombo = QString();
    TypeAdresseAjout.clear();
}

} // namespace services
