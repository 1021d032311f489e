#include "services/StringTable.h"

#include <gtest/gtest.h>

using namespace services;

namespace {

struct Entry {
    int id;
    const char* text;
};

// One entry per window group, chosen where a text is easy to get wrong:
// no final full stop, a typo kept as the program shows it, a semicolon.
const Entry kFrench[] = {
    {11040, "Erreur lors de l'opératon demandée."},
    {12010, "Chargement de la fenêtre impossible."},
    {12100, "Information sur le système non disponible."},
    {13020, "Problème lors de la vérification du filtre."},
    {13140, "Erreur lors de l'écriture des clefs de tri."},
    {13230, "Erreur lors de la sélection du champ de recherche."},
    {13330, "Mot de passe invalide; recommencez"},
    {13410, "Mise à jour refusée."},
    {13590, "Erreur lors de l'initialisation du type de rapport choisi."},
    {13720, "Erreur lors de la mise à jour de la répartition."},
    {13820, "Erreur lors de la mise à jour des statistiques."},
    {13920, "Erreur lors de l'initialisation des dates."},
    {14040, "Erreur lors de la mise à jour du menu et de la barre de boutons."},
    {14450, "Impossible de faire la recherche"},
    {14465, "Vous devez entrer un nom d'arrêt."},
    {14520, "Erreur lors de l'initialisation de le réservation."},
    {15060, "Erreur lors l'enregistrement de l'usager."},
    {15090, "Erreur lors de l'ajout d'un déménagement"},
    {15210, "Date d'entrée en vigueur passée: Cette modification doit être gardé pour les statistiques."},
    {16030, "Recherche annulée... Impossible de continuer."},
    {16310, "Impossible de changer l'orientation du papier."},
};

TEST(StringTable, EachWindowGroupLoadsItsTextsAsStored)
{
    for (const Entry& e : kFrench)
        EXPECT_EQ(LoadResString(e.id), QString::fromUtf8(e.text)) << e.id;
}

TEST(StringTable, EnglishVariantOnlyWhereTheTableHasOne)
{
    EXPECT_EQ(LoadResString(12100, StringVariant::English),
              QStringLiteral("System Information Is Unavailable At This Time"));
    EXPECT_EQ(LoadResString(15210, StringVariant::English), LoadResString(15210));
    // Entries the program never loads stay out of the table.
    for (int id : {13600, 14470, 14530, 15070, 16070, 17151, 14400, 16000})
        EXPECT_EQ(LoadResString(id), QString()) << id;
}

} // namespace
