#include "search/SearchViews.h"

namespace search {

namespace {

constexpr SearchView kViews[] = {
    {1, "QueryChampFiltreUsager", "Clefs de tri des Usagers", "Filtres des Usagers"},
    {2, "QueryChampFiltreAdmission", "Clefs de tri des Modifications d'admission",
     "Filtres des Modifications d'admission"},
    {3, "QueryChampFiltreDemenagements", "Clefs de tri des Déménagements", "Filtres des Déménagements"},
    {4, "QueryChampFiltreReservationReg", "Clefs de tri des Réservations de réguliers",
     "Filtres des Réservations de réguliers"},
    {5, "QueryChampFiltreModiReg", "Clefs de tri des Modifications de réguliers",
     "Filtres des Modifications de réguliers"},
    {6, "QueryChampFiltreRetraitReg", "Clefs de tri des Retraits de réguliers", "Filtres des Retraits de réguliers"},
    {7, "QueryChampFiltreReservationOcc", "Clefs de tri des Réservations d'occasionnels",
     "Filtres des Réservations d'occasionnels"},
    {8, "QueryChampFiltreReservationDate", "Clefs de tri de la Répartition", "Filtres de la Répartition"},
    {9, "QueryChampFiltreStatistiques", "Clefs de tri des Statistiques", "Filtres des Statistiques"},
};

} // namespace

const SearchView* searchView(int number)
{
    return number >= 1 && number <= 9 ? &kViews[number - 1] : nullptr;
}

const SearchView* searchViewOfCatalogue(const QString& catalogue)
{
    for (const SearchView& v : kViews)
        if (catalogue == QLatin1String(v.catalogue)) return &v;
    return nullptr;
}

QString catalogueOfView(int number)
{
    const SearchView* v = searchView(number);
    return v ? QString::fromUtf8(v->catalogue) : QString();
}

} // namespace search
