/*
 * Holds a fixed table of the list views and looks rows up by number or by catalogue command. The
 * pointers returned lead into that constant table, so they stay valid for the whole run and are
 * not to be deleted.
 */
#include "search/SearchViews.h"

#include "services/ListViews.h"

namespace search {

namespace {

// Rows must stay in number order without gaps, because searchView takes view n from index n - 1:
// view 4 is kViews[3].
constexpr SearchView kViews[] = {
    {1, services::fieldCatalogueOfView(1), "Clefs de tri des Usagers", "Filtres des Usagers"},
    {2, services::fieldCatalogueOfView(2), "Clefs de tri des Modifications d'admission",
     "Filtres des Modifications d'admission"},
    {3, services::fieldCatalogueOfView(3), "Clefs de tri des Déménagements", "Filtres des Déménagements"},
    {4, services::fieldCatalogueOfView(4), "Clefs de tri des Réservations de réguliers",
     "Filtres des Réservations de réguliers"},
    {5, services::fieldCatalogueOfView(5), "Clefs de tri des Modifications de réguliers",
     "Filtres des Modifications de réguliers"},
    {6, services::fieldCatalogueOfView(6), "Clefs de tri des Retraits de réguliers", "Filtres des Retraits de réguliers"},
    {7, services::fieldCatalogueOfView(7), "Clefs de tri des Réservations d'occasionnels",
     "Filtres des Réservations d'occasionnels"},
    {8, services::fieldCatalogueOfView(8), "Clefs de tri de la Répartition", "Filtres de la Répartition"},
    {9, services::fieldCatalogueOfView(9), "Clefs de tri des Statistiques", "Filtres des Statistiques"},
};

} // namespace

const SearchView* searchView(int number)
{
    return number >= 1 && number <= 9 ? &kViews[number - 1] : nullptr;
}

const SearchView* searchViewOfCatalogue(const QString& catalogue)
{
    // The first match wins, so a catalogue shared by two views would give the lower number. An
    // empty name matches no row unless a row's catalogue is empty.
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
