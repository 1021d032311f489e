// The designed bars against the tables of bands and commands.
#include "ShellFixture.h"

#include "shell/VelmoranBars.h"

#include <QMenu>
#include <QMenuBar>

using namespace commandbars;
using namespace shelltest;

namespace {

struct BandRow { const char* name; const char* caption; BandKind kind; BandPlace place; };

const BandRow kBands[] = {
    {"Menu", "Menu", BandKind::MenuBar, BandPlace::Top},
    {"barPrincipale", "Barre d'outils principale", BandKind::Toolbar, BandPlace::Top},
    {"barTitre", "Titre de la sélection", BandKind::Toolbar, BandPlace::Top},
    {"barRepartition", "Répartition", BandKind::Toolbar, BandPlace::Top},
    {"barGrille", "Grille", BandKind::Toolbar, BandPlace::Top},
    {"barNavigateur", "Navigateur", BandKind::Toolbar, BandPlace::Left},
    {"barRaccourcis", "Raccourcis", BandKind::Toolbar, BandPlace::Left},
    {"barAssistant", "Assistant", BandKind::Toolbar, BandPlace::Left},
    {"barRecherche", "Rechercher avec tri", BandKind::Toolbar, BandPlace::Floating},
    {"StatusBar", "Barre d'état", BandKind::StatusBand, BandPlace::Bottom},
    {"mnuFichiers", "&Fichiers", BandKind::Popup, BandPlace::None},
    {"mnuEdition", "Édition", BandKind::Popup, BandPlace::None},
    {"mnuAffichage", "Affichage", BandKind::Popup, BandPlace::None},
    {"mnuRepartition", "Répartition", BandKind::Popup, BandPlace::None},
    {"mnuOutils", "Outils", BandKind::Popup, BandPlace::None},
    {"mnuFenetres", "Fenêtres", BandKind::Popup, BandPlace::None},
    {"mnuAide", "Aide", BandKind::Popup, BandPlace::None},
    {"mnuImporter", "Importer", BandKind::Popup, BandPlace::None},
    {"mnuEpuration", "Épuration", BandKind::Popup, BandPlace::None},
    {"mnuUsagers", "Menu Usagers", BandKind::Popup, BandPlace::None},
    {"mnuReservations", "Menu Réservations", BandKind::Popup, BandPlace::None},
    {"mnuModifier", "Band13", BandKind::Popup, BandPlace::None},
    {"mnuCreerReservation", "Nouvelle réservation", BandKind::Popup, BandPlace::None},
    {"popUsagers", "Usagers", BandKind::Popup, BandPlace::None},
    {"popReservations", "Réservations", BandKind::Popup, BandPlace::None},
};

struct ToolRow { const char* name; const char* description; const char* category; const char* keys; };

// Every command with a description, a category or a key.
const ToolRow kCommands[] = {
    {"btnCreer", "Créer", "Fichiers", "F2"},
    {"btnModifier", "Modifier", "Fichiers", "F3"},
    {"btnModifierAdmission", "", "Fichiers", ""},
    {"btnRetirer", "Retirer", "Fichiers", "F4"},
    {"btnConsulter", "Consulter", "Fichiers", "F5"},
    {"btnImprimer", "Imprimer...", "Fichiers", "Ctrl+I"},
    {"btnCouper", "Couper", "Edition", ""},
    {"btnCopier", "Copier", "Edition", "Ctrl+Ins"},
    {"btnColler", "Coller", "Edition", "Shift+Ins"},
    {"btnRechercher", "Rechercher", "Edition", "Ctrl+R"},
    {"btnRechercherSuivant", "", "", "Ctrl+K"},
    {"btnTrier", "Définir le mode de tri", "Edition", "Ctrl+T"},
    {"btnFiltrer", "Définir un filtre", "Edition", "Ctrl+F"},
    {"btnAnnulerFiltre", "Annuler le filtre", "Edition", "Ctrl+N"},
    {"btnSwap", "", "Affichage", "Ctrl+Z"},
    {"btnRefresh", "Rafraîchir les données", "Affichage", "F8"},
    {"btnDossiers", "Dossiers des usagers", "", "Ctrl+U"},
    {"btnAdmissions", "Modifications des admissions", "", "Ctrl+A"},
    {"btnDéménagements", "Changements d'adresses", "", "Ctrl+D"},
    {"btnReguliers", "Réservations régulières", "", "Ctrl+G"},
    {"btnModiReg", "Modifications des réguliers", "", "Ctrl+M"},
    {"btnRetraitsReg", "Retraits des réguliers", "", "Ctrl+X"},
    {"btnOccasionnels", "Réservations occasionnelles", "", "Ctrl+O"},
    {"btnRepartition", "Répartition d'une journée", "", "Ctrl+P, F11"},
    {"btnStatistiques", "Statistiques des transports", "", "Ctrl+S"},
    {"btnHeureRepartition", "", "", "F12"},
    {"btnAutoRep", "Auto-répartition Routes & Courses", "", ""},
    {"btnAutoRepRoutes", "Auto-Répartition Routes", "", ""},
    {"btnAutoRepCourses", "Auto-Répartition Courses", "", ""},
    {"btnMAJStatistiques", "Mise-à-jour des statistiques", "Outils", "Ctrl+J"},
    {"btnStatsComplementaires", "Statistiques complémentaires", "", "F6"},
    {"btnTelephones", "", "", "Ctrl+E"},
    {"btnOptions", "Afficher les options", "", "F10"},
    {"btnOuvrirDB", "", "Fichiers", "Ctrl+B"},
    {"btnDorvik3", "", "Fichiers", ""},
    {"btnEpurationUsagers", "", "Outils", ""},
    {"btnEpurationStats", "", "Outils", ""},
    {"btnEpurationAdressesUsagers", "", "Outils", ""},
    {"btnEpurationArrets", "", "Outils", ""},
    {"btnAssistant", "Affiche/Cache l'assistant à la répartition", "", "Ctrl+W"},
    {"btnCouleurs", "", "", "Ctrl+C"},
    {"btnMerge", "Groupe les valeurs semblables d'une colonne", "Grille", "Ctrl+Y"},
    {"btnHorizontal", "", "Fenetres", ""},
    {"btnVertical", "", "Fenetres", ""},
    {"btnCascade", "", "Fenetres", ""},
    {"btnContenuAide", "Contenu de l'aide", "Aide", "F1"},
    {"btnRechercheAide", "Recherche dans l'aide", "Aide", "Ctrl+F1"},
    {"btnApropos", "À propos de Velmoran", "Aide", ""},
    {"btnQuitter", "Quitter Velmoran", "", "Alt+F4"},
    {"mnuUsagers", "", "Affichage", ""},
    {"mnuReservations", "", "Affichage", ""},
    {"mnuAffichage", "", "Affichage", ""},
    {"mnuImporter", "", "Fichiers", ""},
    {"mnuEdition", "", "Menus", ""},
};

QString u(const char* s) { return QString::fromUtf8(s); }

QStringList captionsOf(const Definition& d, const char* band)
{
    QStringList list;
    for (const PlaceDef& p : d.band(u(band))->places)
        list << (p.kind == ToolKind::Separator ? QStringLiteral("-") + p.caption : p.tool + QLatin1Char('=') + p.caption);
    return list;
}

} // namespace

TEST(VelmoranBars, TheTwentyFiveBands)
{
    const Definition d = shell::velmoranBars();
    QStringList topLevel;
    for (const BandDef& b : d.bands)
        if (b.parent.isEmpty()) topLevel << b.name;
    ASSERT_EQ(topLevel.size(), 25);
    for (const BandRow& row : kBands) {
        SCOPED_TRACE(row.name);
        const BandDef* b = d.band(u(row.name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->caption, u(row.caption));
        EXPECT_EQ(b->kind, row.kind);
        if (row.kind != BandKind::Popup) {
            EXPECT_EQ(b->place, row.place);
        }
    }
    // The navigator's two child bands.
    EXPECT_EQ(d.band("barUsagers")->parent, QStringLiteral("barNavigateur"));
    EXPECT_EQ(d.band("barReservation")->parent, QStringLiteral("barNavigateur"));
    EXPECT_EQ(d.band("barReservation")->caption, QStringLiteral("Réservations"));
}

TEST(VelmoranBars, DescriptionsCategoriesAndKeys)
{
    const Definition d = shell::velmoranBars();
    for (const ToolRow& row : kCommands) {
        SCOPED_TRACE(row.name);
        const ToolDef* t = d.tool(u(row.name));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->description, u(row.description));
        EXPECT_EQ(t->category, u(row.category));
        QStringList keys;
        for (const QKeySequence& k : t->keys) keys << k.toString(QKeySequence::PortableText);
        EXPECT_EQ(keys.join(QStringLiteral(", ")), u(row.keys));
    }
    // Ctrl+C, Ctrl+X and Ctrl+Z belong to commands, not to the clipboard.
    EXPECT_EQ(d.tool("btnCouleurs")->keys.first(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(d.tool("btnRetraitsReg")->keys.first(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(d.tool("btnSwap")->keys.first(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(d.tool("btnCopier")->keys.first(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
}

TEST(VelmoranBars, ContentsWithTheirCaptions)
{
    const Definition d = shell::velmoranBars();
    EXPECT_EQ(captionsOf(d, "Menu"),
              QStringList({"mnuFichiers=Fichier", "mnuEdition=&Édition", "mnuAffichage=&Affichage",
                           "mnuRepartition=&Répartition", "mnuOutils=&Outils", "mnuFenetres=Fenêtres",
                           "mnuAide=Ai&de"}));
    EXPECT_EQ(captionsOf(d, "mnuFenetres"),
              QStringList({"btnHorizontal=&Horizontallement", "btnVertical=&Verticallement", "btnCascade=&Cascade",
                           "btnWindowList="}));
    EXPECT_EQ(captionsOf(d, "mnuAffichage"),
              QStringList({"mnuUsagers=&Usagers", "mnuReservations=&Résevations", "-Navigation",
                           "btnBarrePrincipale=Barre Principale", "btnNavigateur=Navigateur",
                           "btnRaccourcis=Raccourcis", "-Colonnes", "btnCouleurs=&Colorer les semblables",
                           "btnMerge=&Grouper les semblables", "-Répartition",
                           "btnBarreRepartition=Barre Répartition", "btnAssistant=Assistant Répartition",
                           "-Données", "btnSwap=&Interchange", "btnRefresh=Ra&fraîchir"}));
    EXPECT_EQ(captionsOf(d, "mnuEpuration"),
              QStringList({"btnEpurationUsagers=Dossiers &fermés", "btnEpurationStats=&Statistiques",
                           "btnEpurationAdressesUsagers=A&dresses Usagers",
                           "btnEpurationArrets=&Arrets sans usagers"}));
    // The same tool with a caption per band.
    EXPECT_EQ(captionsOf(d, "barUsagers").first(), QStringLiteral("btnDossiers=Dossiers"));
    EXPECT_EQ(captionsOf(d, "barRaccourcis").first(), QStringLiteral("btnDossiers=Dossiers des &usagers"));
    // The two context menus list find and find-next in opposite orders.
    EXPECT_TRUE(captionsOf(d, "popUsagers").indexOf("btnRechercher=&Rechercher")
                < captionsOf(d, "popUsagers").indexOf("btnRechercherSuivant=Rechercher suivant"));
    EXPECT_TRUE(captionsOf(d, "popReservations").indexOf("btnRechercher=&Rechercher")
                > captionsOf(d, "popReservations").indexOf("btnRechercherSuivant=Rechercher suivant"));
    EXPECT_EQ(captionsOf(d, "popReservations").last(), QStringLiteral("btnRépartition=Répartition"));
}

class BuiltBars : public MainWindowTest {};

TEST_F(BuiltBars, MenuBarShowsTheSevenTitlesAndTheirMenus)
{
    auto* mb = qobject_cast<QMenuBar*>(bars().bandWidget("Menu"));
    ASSERT_NE(mb, nullptr);
    QStringList titles;
    for (QAction* a : mb->actions()) titles << a->text();
    EXPECT_EQ(titles, QStringList({"Fichier", "&Édition", "&Affichage", "&Répartition", "&Outils", "Fenêtres", "Ai&de"}));
    EXPECT_EQ(mb->actions().first()->menu(), bars().bandWidget("mnuFichiers"));
    // Menus show the key beside the caption.
    EXPECT_EQ(bars().placeAction("mnuFichiers", "btnImprimer")->text(), QStringLiteral("&Imprimer...\tCtrl+I"));
}
