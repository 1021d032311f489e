#pragma once
// The procedures over the shared list state (ListState.h): sort-key arrays and
// their sort texts, the filters the board and the dispatch assistant write, and
// the filter of each reservation view with the board's two filters added.
//
// A reservation view's filter: the base is the route filter and the one-user
// filter ("(route) And (user)"), or the one-user filter alone when InclureRoute
// is false or there is no route filter. With a base, a view filter of Or terms
// gets the base inside each term, before the term's closing parenthesis, so no
// term can reach rows outside the user or route (a term whose condition is itself
// an Or, like "( C <> 'x' Or C Is Null )", is put in parentheses before the base
// joins it); any other view filter is
// "(base) And (filter)". Without a base, the view filter in parentheses.
// Only a ") Or" outside quoted texts, [names] and #dates# separates terms: a
// typed value never moves the base.

#include "services/ListState.h"

#include <QString>

namespace services {

void CopieClefsTri(const ClefsTri& Source, ClefsTri& Cible);
void EffaceClefsTri(ClefsTri& Clefs);

// "Matricule" when key 0 is empty, then each non-empty key after ", ". Errors are
// reported under "Erreur lors de la lecture des clefs de tri." (style 0); leaving gives "".
QString ConstruitOrdreTri(const ClefsTri& Clefs);
QString OrdreTriUsagers();
QString OrdreTriModiAdmission();
QString OrdreTriDemenagements();
QString OrdreTriReservationsReg();
QString OrdreTriModiReg();
QString OrdreTriRetraitsReg();
QString OrdreTriReservationsOcc();
QString OrdreTriRepartition();
QString OrdreTriStatistiques();

// The filters written into FiltreUsagerCourant and FiltreRoutesAide, text values quoted.
QString filtreUsager(const QString& matricule);                      // Matricule = '…'
QString filtreNonRepartis();                                        // Route = Null
QString filtreRoute(const QString& route);                          // Route = '…'
QString filtreCourse(const QString& route, const QString& course);  // (Course = '…') And (Route = '…')

// The filter of a view filter F with the board's filters (see above).
QString filtreAvecBase(const QString& F, bool InclureRoute);
QString FiltreReservationsReg(bool InclureRoute);   // view 4
QString FiltreModiReg(bool InclureRoute);           // view 5
QString FiltreRetraitsReg(bool InclureRoute);       // view 6
QString FiltreReservationsOcc(bool InclureRoute);   // view 7
QString FiltreReservationsDate(bool InclureRoute);  // view 8
QString FiltreStatistiques(bool InclureRoute);      // view 9

} // namespace services
