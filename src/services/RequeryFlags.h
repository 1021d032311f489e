#pragma once
// The requery flags of the board's six views (4 to 9): true means the board
// must reload that view's rows before it next shows them. The flag routines
// of RefreshFonctions set them; the board clears a view's flag when it
// reloads that view. False when the program starts.

namespace services {

inline bool RequeryReservationReg = false;   // view 4, QueryReservationReg
inline bool RequeryModiReg = false;          // view 5, QueryModiReg
inline bool RequeryRetraitsReg = false;      // view 6, QueryRetraitsReg
inline bool RequeryReservationOcc = false;   // view 7, QueryReservationOcc
inline bool RequeryReservationDate = false;  // view 8, QueryReservationDate
inline bool RequeryTranspEff = false;        // view 9, QueryTranspEff

// Every flag back to false (a new run; tests).
inline void clearRequeryFlags()
{
    RequeryReservationReg = RequeryModiReg = RequeryRetraitsReg = false;
    RequeryReservationOcc = RequeryReservationDate = RequeryTranspEff = false;
}

} // namespace services
