#pragma once
// Bringing what the open windows show back in step with the database after a
// write. A window that wrote a table calls the routine of that table.
//
// A refresh routine requeries those of its lists whose recordset is open (a
// closed one stays closed and opens with fresh rows on first use). Grids and
// combos bound to a recordset follow its requery by themselves; a routine's
// further window steps call members of loaded windows (reached through
// Forms::findByName and CallOuts), never loading a window. Each routine traps
// its errors with its own title, style 0.
//
// A flag routine marks views of the board as stale (RequeryFlags.h) and has the
// board, when loaded, redisplay its view (FenReservation::AfficheGrilleVisuaRep);
// its errors are ignored.

#include <QString>
#include <QStringList>

namespace services {

void RafraichirAdresses();
void RafraichirDossiersFermes();
void RafraichirJoursSemaine();
void RafraichirTelephones();
void RafraichirJoursFeries();
void RafraichirMotifs();
void RafraichirRoutes();
void RafraichirCodesImpossibilite();
void RafraichirEtablissements();
void RafraichirUsagers();
void RafraichirModiAdmission();
void RafraichirDemenagements();
void RafraichirMunicipalites();
void RafraichirSecteurs();
void RafraichirCourses();
void RafraichirAppareils();
void RafraichirDeficiences();
void RafraichirMoyensTransport();
void RafraichirModesPaiement();
void RafraichirOperateurs();
void RafraichirOptions();

void MarqueModiRegModifiees();
void MarqueRetraitsModifies();
void MarqueTransportsModifies();
void MarqueReservationsRegModifiees();
void MarqueReservationsOccModifiees();

// Runs 25 of the routines above in their fixed order behind the hourglass,
// after one yield to the window system; stops only when the program ends.
void RafraichirTout();

// The lists (command names) a refresh routine requeries, in order; empty for
// a name that is not a refresh routine.
QStringList refreshedLists(const QString& routine);

} // namespace services
