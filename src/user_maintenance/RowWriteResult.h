#pragma once
// What a writer of one row of the maintenance windows reports when it does not
// throw: written, the row to modify is gone, or another workstation changed it
// since the window loaded it (nothing written in either case).

namespace user_maintenance {

enum class RowWriteResult { Enregistre, Introuvable, ModifieAilleurs };

} // namespace user_maintenance
