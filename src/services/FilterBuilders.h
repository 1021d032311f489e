#pragma once
// The procedures over the list state (ListState.h): sort-key arrays and their
// sort texts, the filters the board and the dispatch assistant write, and the
// filter of each reservation view with the board's two filters added. Each one
// takes the state it reads as an argument (the program passes listState()).
//
// A reservation view's filter: the base is the route filter and the one-user
// filter ("(route) And (user)"), or the one-user filter alone when InclureRoute
// is false or there is no route filter. With a base, a view filter of Or terms
// gets the base inside each term, before the term's closing parenthesis, so no
// term can reach rows outside the user or route (a term whose condition is itself
// an Or, like "( C <> 'x' Or C Is Null )", is put in parentheses before the base
// joins it); any other view filter is
// "(base) And (filter)". Without a base, the view filter in parentheses.
// Only a ") Or" of the criterion's own tokens (db::criterionTokens) separates
// terms, never one inside a quoted text, a [name] or a #date#: a typed value
// never moves the base. A view filter the criterion layer cannot read is joined
// whole: "(base) And (filter)".

#include "services/ListState.h"

#include <QString>

namespace services {

void CopieClefsTri(const ClefsTri& Source, ClefsTri& Cible);
void EffaceClefsTri(ClefsTri& Clefs);

// "Matricule" when key 0 is empty, then each non-empty key after ", ". Errors are
// reported under "Erreur lors de la lecture des clefs de tri." (style 0); leaving gives "".
QString ConstruitOrdreTri(const ClefsTri& Clefs);
QString OrdreTriUsagers(const ListState& state);
QString OrdreTriModiAdmission(const ListState& state);
QString OrdreTriDemenagements(const ListState& state);
QString OrdreTriReservationsReg(const ListState& state);
QString OrdreTriModiReg(const ListState& state);
QString OrdreTriRetraitsReg(const ListState& state);
QString OrdreTriReservationsOcc(const ListState& state);
QString OrdreTriRepartition(const ListState& state);
QString OrdreTriStatistiques(const ListState& state);

// The filters written into FiltreUsagerCourant and FiltreRoutesAide, text values quoted.
QString userFilter(const QString& matricule);                     // Matricule = '…'
QString undispatchedFilter();                                     // Route = Null
QString routeFilter(const QString& route);                        // Route = '…'
QString runFilter(const QString& route, const QString& course);   // (Course = '…') And (Route = '…')

// The recordset filter of the users list's views 1 to 3: view 1 keeps only
// open files unless the closed files are shown, around the whole view filter
// so that an Or in it cannot bring them back; views 2 and 3 use their filter alone.
QString filtreDeVue(int mode, const QString& filtre, bool afficherDossiersFermes);

// The filter of a view filter F with the board's filters (see above).
QString filterWithBase(const QString& F, const QString& FiltreUsagerCourant, const QString& FiltreRoutesAide,
                       bool InclureRoute);
QString FiltreReservationsReg(const ListState& state, bool InclureRoute);   // view 4
QString FiltreModiReg(const ListState& state, bool InclureRoute);           // view 5
QString FiltreRetraitsReg(const ListState& state, bool InclureRoute);       // view 6
QString FiltreReservationsOcc(const ListState& state, bool InclureRoute);   // view 7
QString FiltreReservationsDate(const ListState& state, bool InclureRoute);  // view 8
QString FiltreStatistiques(const ListState& state, bool InclureRoute);      // view 9

} // namespace services
