#pragma once
// The nine list views, by name and number. The numbers are the ones the main
// window's ModeAffichage, the list windows' ModeAffichageUsager and
// ModeAffichageReservations and the saved layouts hold: views 1 to 3 are the
// users window's, 4 to 9 the reservation board's. Each view shows the rows of
// one catalogue command.

#include <QString>

namespace services {

namespace views {
// Plain numbers with names, so a view held as an int compares with them directly.
enum View : int {
    None = 0,
    Usagers = 1,           // user files
    ModiAdmission = 2,     // admission modifications
    Demenagements = 3,     // address moves
    ReservationReg = 4,    // regular reservations
    ModiReg = 5,           // modifications of regular reservations
    RetraitsReg = 6,       // withdrawals of regular reservations
    ReservationOcc = 7,    // occasional reservations
    ReservationDate = 8,   // dispatch of one day
    TranspEff = 9,         // trips made on one day
};
} // namespace views
using views::View;

constexpr bool isUsersView(int view) { return view >= views::Usagers && view <= views::Demenagements; }
constexpr bool isBoardView(int view) { return view >= views::ReservationReg && view <= views::TranspEff; }
// One of the nine views (the users window's or the board's).
constexpr bool isListView(int view) { return isUsersView(view) || isBoardView(view); }

// The catalogue command whose rows the view shows ("QueryUsagersPlus" … "QueryTranspEff");
// nullptr outside 1 to 9.
const char* commandOfView(int view);
// The view that shows a command's rows, 1 to 9; 0 for any other command.
int viewOfCommand(const QString& command);

// The field catalogue command of a view ("QueryChampFiltreUsager" …): the fields its
// sort keys and filters name, with their names; nullptr outside 1 to 9.
constexpr const char* fieldCatalogueOfView(int view)
{
    constexpr const char* kCatalogues[] = {
        "QueryChampFiltreUsager",         "QueryChampFiltreAdmission",      "QueryChampFiltreDemenagements",
        "QueryChampFiltreReservationReg", "QueryChampFiltreModiReg",        "QueryChampFiltreRetraitReg",
        "QueryChampFiltreReservationOcc", "QueryChampFiltreReservationDate", "QueryChampFiltreStatistiques"};
    return isListView(view) ? kCatalogues[view - views::Usagers] : nullptr;
}

} // namespace services
