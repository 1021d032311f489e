/*
 * Builds the complete description of the main window's commands, bars and menus as plain data and
 * returns it by value; no widget is created here. A table lists the commands once, and
 * velmoranBars turns its rows into tools. Bands, meaning menu bar, toolbars, status bar and
 * popups, then hold places that refer to those tools by name, each with its own caption. Menus are
 * linked by name too, so a place may open a popup that is added further down. Names must therefore
 * agree exactly between the table, the places and the bands.
 */
#include "shell/VelmoranBars.h"

namespace shell {

using namespace commandbars;

namespace {

// One row of the table, kept as plain literals so that it can be constexpr. An empty string means
// that the tool has no description, category or shortcut.
struct ToolRow {
    // The key by which places refer to the tool; it must be unique. Accents count: btnRepartition
    // and btnRépartition are two tools.
    const char* name;
    const char* description;
    const char* category;
    const char* keys;       // ", " between two keys
    // True makes the tool's own name its picture name, so a row set to true needs a drawing under
    // the same name in ToolPictures.cpp.
    bool picture;
    // For commands that show an on or off state, such as a displayed view or bar.
    bool checkable;
};

// Every command of the main window: description, category, shortcut keys.
constexpr ToolRow kTools[] = {
    {"btnCreer", "Créer", "Fichiers", "F2", true, false},
    {"btnCreerReservationReg", "", "", "", true, false},
    {"btnCreerReservationOcc", "", "", "", true, false},
    {"btnModifier", "Modifier", "Fichiers", "F3", true, false},
    {"btnModifierUsagers", "", "", "", true, false},
    {"btnModifierAdmission", "", "Fichiers", "", true, false},
    {"btnModifierAdresse", "", "", "", true, false},
    {"btnRetirer", "Retirer", "Fichiers", "F4", true, false},
    {"btnConsulter", "Consulter", "Fichiers", "F5", true, false},
    {"btnReactiver", "", "", "", true, false},
    {"btnImprimer", "Imprimer...", "Fichiers", "Ctrl+I", true, false},
    {"btnCouper", "Couper", "Edition", "", true, false},
    {"btnCopier", "Copier", "Edition", "Ctrl+Ins", true, false},
    {"btnColler", "Coller", "Edition", "Shift+Ins", true, false},
    {"btnRechercher", "Rechercher", "Edition", "Ctrl+R", true, false},
    {"btnRechercherSuivant", "", "", "Ctrl+K", true, false},
    {"btnTrier", "Définir le mode de tri", "Edition", "Ctrl+T", true, false},
    {"btnFiltrer", "Définir un filtre", "Edition", "Ctrl+F", true, false},
    {"btnAnnulerFiltre", "Annuler le filtre", "Edition", "Ctrl+N", true, false},
    {"btnSwap", "", "Affichage", "Ctrl+Z", true, false},
    {"btnRefresh", "Rafraîchir les données", "Affichage", "F8", true, false},
    {"btnUsagers", "", "", "", true, false},
    {"btnReservations", "", "", "", true, false},
    {"btnDossiers", "Dossiers des usagers", "", "Ctrl+U", true, true},
    {"btnAdmissions", "Modifications des admissions", "", "Ctrl+A", true, true},
    {"btnDéménagements", "Changements d'adresses", "", "Ctrl+D", true, true},
    {"btnReguliers", "Réservations régulières", "", "Ctrl+G", true, true},
    {"btnModiReg", "Modifications des réguliers", "", "Ctrl+M", true, true},
    {"btnRetraitsReg", "Retraits des réguliers", "", "Ctrl+X", true, true},
    {"btnOccasionnels", "Réservations occasionnelles", "", "Ctrl+O", true, true},
    {"btnRepartition", "Répartition d'une journée", "", "Ctrl+P, F11", true, true},
    {"btnStatistiques", "Statistiques des transports", "", "Ctrl+S", true, true},
    {"btnRépartition", "", "", "", true, false},
    {"btnHeureRepartition", "", "", "F12", true, false},
    {"btnAutoRep", "Auto-répartition Routes & Courses", "", "", true, false},
    {"btnAutoRepRoutes", "Auto-Répartition Routes", "", "", true, false},
    {"btnAutoRepCourses", "Auto-Répartition Courses", "", "", true, false},
    {"btnMAJStatistiques", "Mise-à-jour des statistiques", "Outils", "Ctrl+J", true, false},
    {"btnStatsComplementaires", "Statistiques complémentaires", "", "F6", true, false},
    {"btnTelephones", "", "", "Ctrl+E", true, false},
    {"btnOptions", "Afficher les options", "", "F10", true, false},
    {"btnOuvrirDB", "", "Fichiers", "Ctrl+B", true, false},
    {"btnDorvik3", "", "Fichiers", "", true, false},
    {"btnEpurationUsagers", "", "Outils", "", true, false},
    {"btnEpurationStats", "", "Outils", "", true, false},
    {"btnEpurationAdressesUsagers", "", "Outils", "", true, false},
    {"btnEpurationArrets", "", "Outils", "", true, false},
    {"btnBarrePrincipale", "", "", "", false, true},
    {"btnNavigateur", "", "", "", false, true},
    {"btnRaccourcis", "", "", "", false, true},
    {"btnBarreRepartition", "", "", "", false, true},
    {"btnAssistant", "Affiche/Cache l'assistant à la répartition", "", "Ctrl+W", true, true},
    {"btnCouleurs", "", "", "Ctrl+C", true, true},
    {"btnMerge", "Groupe les valeurs semblables d'une colonne", "Grille", "Ctrl+Y", true, true},
    {"btnHorizontal", "", "Fenetres", "", true, false},
    {"btnVertical", "", "Fenetres", "", true, false},
    {"btnCascade", "", "Fenetres", "", true, false},
    {"btnContenuAide", "Contenu de l'aide", "Aide", "F1", true, false},
    {"btnRechercheAide", "Recherche dans l'aide", "Aide", "Ctrl+F1", true, false},
    {"btnApropos", "À propos de Velmoran", "Aide", "", true, false},
    {"btnQuitter", "Quitter Velmoran", "", "Alt+F4", true, false},
    // Openers of the sub-menus, the title label, the form hosts, the window list.
    {"mnuFichiers", "", "", "", false, false},
    {"mnuEdition", "", "Menus", "", false, false},
    {"mnuAffichage", "", "Affichage", "", false, false},
    {"mnuRepartition", "", "", "", false, false},
    {"mnuOutils", "", "", "", false, false},
    {"mnuFenetres", "", "", "", false, false},
    {"mnuAide", "", "", "", false, false},
    {"mnuImporter", "", "Fichiers", "", false, false},
    {"mnuEpuration", "", "", "", false, false},
    {"mnuUsagers", "", "Affichage", "", false, false},
    {"mnuReservations", "", "Affichage", "", false, false},
    {"lblTitreSection", "", "", "", false, false},
    {"FenAssistant", "", "", "", false, false},
    {"FenRecherche", "", "", "", false, false},
    {"btnWindowList", "", "", "", false, false},
};

// The caption belongs to the place, not to the tool, so one tool can read "Dossiers" on one bar
// and "Dossiers des &usagers" on another. Like the helpers below it decodes UTF-8, which the
// accents in names and captions need.
PlaceDef b(const char* tool, const char* caption) { return {QString::fromUtf8(tool), QString::fromUtf8(caption), ToolKind::Button, {}}; }
// A button that also names the band it drops down. The band is given by name, so it need not exist
// yet when the place is made.
PlaceDef dropDown(const char* tool, const char* caption, const char* band)
{
    return {QString::fromUtf8(tool), QString::fromUtf8(caption), ToolKind::DropDownButton, QString::fromUtf8(band)};
}
// The name given here stands both for a row of kTools and for a popup band; a new sub-menu needs
// the two.
PlaceDef sub(const char* band, const char* caption) { return subMenu(QString::fromUtf8(band), QString::fromUtf8(caption)); }
// Without a title it is a plain dividing line; a title such as "Colonnes" heads the group that
// follows.
PlaceDef sep(const char* title = "") { return separator(QString::fromUtf8(title)); }
PlaceDef label(const char* tool, const char* caption) { return {QString::fromUtf8(tool), QString::fromUtf8(caption), ToolKind::Label, {}}; }
// A place for an embedded form instead of a button. The tool name identifies the form's slot, so
// it needs its row in kTools like a button.
PlaceDef host(const char* tool, const char* caption) { return {QString::fromUtf8(tool), QString::fromUtf8(caption), ToolKind::FormHost, {}}; }

// Fills the fields that the bands have in common. Parent, picture and breakBefore keep their
// defaults, and a caller that needs them sets them on the result.
BandDef band(const char* name, const char* caption, BandKind kind, BandPlace place, QList<PlaceDef> places,
             bool visible = true)
{
    BandDef d;
    d.name = QString::fromUtf8(name);
    d.caption = QString::fromUtf8(caption);
    d.kind = kind;
    d.place = place;
    // The list was taken by value, so it can be moved into the band without another copy.
    d.places = std::move(places);
    d.visible = visible;
    return d;
}

BandDef popup(const char* name, const char* caption, QList<PlaceDef> places)
{
    // A popup is docked nowhere, hence BandPlace::None; it stays reachable through its name.
    return band(name, caption, BandKind::Popup, BandPlace::None, std::move(places));
}

// The places shared by the two context menus, captions as in the menus.
QList<PlaceDef> contextMenu(bool reservations)
{
    // Both menus begin with these seven places and share the filter, column and data groups
    // further down. The result has 18 places for usagers and 20 for reservations.
    QList<PlaceDef> p = {b("btnCreer", "&Créer"), b("btnModifier", "&Modifier"), b("btnRetirer", "&Retirer"),
                         b("btnConsulter", "Co&nsulter"), sep(), b("btnImprimer", "&Imprimer..."), sep()};
    // The two menus list the search pair in opposite order, so it cannot be part of the shared
    // list.
    if (reservations) p << b("btnRechercherSuivant", "Rechercher suivant") << b("btnRechercher", "&Rechercher");
    else p << b("btnRechercher", "&Rechercher") << b("btnRechercherSuivant", "Rechercher suivant");
    p << sep() << b("btnFiltrer", "&Filtrer") << b("btnAnnulerFiltre", "&Annuler filtre") << sep("Colonnes")
      << b("btnCouleurs", "&Colorer les semblables") << b("btnMerge", "&Grouper les semblables") << sep("Données")
      << b("btnSwap", "&Interchange") << b("btnRefresh", "Ra&fraîchir");
    // Only the reservations menu ends with this command, set off by its own separator.
    if (reservations) p << sep() << b("btnRépartition", "Répartition");
    return p;
}

} // namespace

// Each call builds a new Definition from constant data, so a caller may change its copy without
// affecting others. Within a band the order of the places is the order listed.
Definition velmoranBars()
{
    Definition d;
    d.texts.objectName = QStringLiteral("ActiveBar");
    // The %1 is a slot for QString::arg and has to stay in the text for the names to differ.
    d.texts.operatorBandName = QStringLiteral("barPersonnel%1");
    d.texts.customizeEntry = QStringLiteral("Personnaliser...");
    d.texts.layoutFormat = QStringLiteral("Velmoran command bars");
    for (const ToolRow& r : kTools) {
        ToolDef t;
        t.name = QString::fromUtf8(r.name);
        t.description = QString::fromUtf8(r.description);
        t.category = QString::fromUtf8(r.category);
        // "Ctrl+P, F11" becomes two key sequences. SkipEmptyParts matters for tools without a
        // shortcut: splitting "" would otherwise give one empty part and so an empty key sequence.
        for (const QString& k : QString::fromUtf8(r.keys).split(QStringLiteral(", "), Qt::SkipEmptyParts))
            t.keys << QKeySequence(k, QKeySequence::PortableText);
        // Tools without a picture keep the field's default, so no drawing is looked up under their
        // name.
        if (r.picture) t.picture = t.name;
        t.checkable = r.checkable;
        d.tools << t;
    }

    const auto Top = BandPlace::Top;
    const auto Left = BandPlace::Left;
    const auto TB = BandKind::Toolbar;

    // The menu bar holds only openers; the seven popups they name are added further down under the
    // same names.
    d.bands << band("Menu", "Menu", BandKind::MenuBar, Top,
                    {sub("mnuFichiers", "Fichier"), sub("mnuEdition", "&Édition"), sub("mnuAffichage", "&Affichage"),
                     sub("mnuRepartition", "&Répartition"), sub("mnuOutils", "&Outils"), sub("mnuFenetres", "Fenêtres"),
                     sub("mnuAide", "Ai&de")});

    // The two drop-down buttons open the same popups, mnuUsagers and mnuReservations, that the
    // Affichage menu lists as sub-menus, so a change to either popup shows in both places.
    d.bands << band("barPrincipale", "Barre d'outils principale", TB, Top,
                    {dropDown("btnUsagers", "Usagers", "mnuUsagers"),
                     dropDown("btnReservations", "Réservations", "mnuReservations"), sep(),
                     b("btnSwap", "&Interchange"), sep(), b("btnCreer", "&Créer"), b("btnModifier", "&Modifier"),
                     b("btnRetirer", "&Retirer"), b("btnConsulter", "Co&nsulter"), sep(), b("btnCouper", "Co&uper"),
                     b("btnCopier", "C&opier"), b("btnColler", "&Coller"), sep(), b("btnRechercher", "&Rechercher"),
                     b("btnRechercherSuivant", "Rechercher suivant"), b("btnTrier", "&Trier"),
                     b("btnFiltrer", "&Filtrer"), b("btnAnnulerFiltre", "&Annuler filtre"), sep(),
                     b("btnImprimer", "&Imprimer..."), b("btnOptions", "&Options..."), sep(),
                     b("btnMAJStatistiques", "&Mise-à-jour des statistiques"),
                     b("btnStatsComplementaires", "&Stats complémentaires"), b("btnRefresh", "Ra&fraîchir"), sep(),
                     b("btnQuitter", "&Quitter"), sep(), label("lblTitreSection", "  Aucune sélection  ")});

    // This bar places lblTitreSection a second time, with the caption it has on the main bar. Both
    // places name one tool, so the two captions should be changed together.
    BandDef titre = band("barTitre", "Titre de la sélection", TB, Top, {label("lblTitreSection", "  Aucune sélection  ")});
    // Set before the band is appended, because the list stores a copy and later changes to the
    // local would be lost.
    titre.breakBefore = true;
    d.bands << titre;
    d.bands << band("barRepartition", "Répartition", TB, Top,
                    {b("btnAutoRep", "Auto-répartition"), b("btnAutoRepRoutes", "Auto-Répartition Routes"),
                     b("btnAutoRepCourses", "Auto-Répartition Courses")});
    d.bands << band("barGrille", "Grille", TB, Top, {b("btnMerge", "&Grouper les semblables")});

    // The navigator has no places of its own. Its content is the two bands below, which name it as
    // their parent, so it is created before them.
    BandDef navigateur = band("barNavigateur", "Navigateur", TB, Left, {});
    navigateur.picture = QStringLiteral("barNavigateur");
    d.bands << navigateur;
    BandDef usagers = band("barUsagers", "Usagers", TB, Left,
                           {b("btnDossiers", "Dossiers"), b("btnAdmissions", "&Admissions"),
                            b("btnDéménagements", "&Déménagements")});
    // Taking the name from the variable keeps parent and child in step if the navigator is
    // renamed.
    usagers.parent = navigateur.name;
    // The picture name equals the band's own name and has its drawing in ToolPictures.cpp; tools
    // get theirs from the table instead.
    usagers.picture = QStringLiteral("barUsagers");
    d.bands << usagers;
    BandDef reservation = band("barReservation", "Réservations", TB, Left,
                               {b("btnReguliers", "Ré&guliers"), b("btnModiReg", "&Modifications"),
                                b("btnRetraitsReg", "Re&traits"), b("btnOccasionnels", "&Occasionnels"),
                                b("btnRepartition", "&Répartition"), b("btnStatistiques", "&Statistiques")});
    reservation.parent = navigateur.name;
    reservation.picture = QStringLiteral("barReservation");
    d.bands << reservation;

    // Repeats on one bar the nine commands that the navigator splits over two bands. Some captions
    // differ so that the letters after & stay distinct: "Ré&partition" here, where the navigator
    // has "&Répartition".
    BandDef raccourcis = band("barRaccourcis", "Raccourcis", TB, Left,
                    {b("btnDossiers", "Dossiers des &usagers"), b("btnAdmissions", "&Admissions"),
                     b("btnDéménagements", "&Déménagements"), sep(), b("btnReguliers", "Ré&guliers"),
                     b("btnModiReg", "&Modifications"), b("btnRetraitsReg", "Re&traits"),
                     b("btnOccasionnels", "&Occasionnels"), b("btnRepartition", "Ré&partition"),
                     b("btnStatistiques", "&Statistiques")});
    raccourcis.breakBefore = true;   // a column of its own beside the navigator
    d.bands << raccourcis;
    // The last argument makes this band and the next one start hidden. Each holds a single form
    // host.
    d.bands << band("barAssistant", "Assistant", TB, Left, {host("FenAssistant", "Assistant")}, false);
    d.bands << band("barRecherche", "Rechercher avec tri", TB, BandPlace::Floating,
                    {host("FenRecherche", "Recherche")}, false);
    // The status band is declared without places, so it contributes just its name, caption and
    // position.
    d.bands << band("StatusBar", "Barre d'état", BandKind::StatusBand, BandPlace::Bottom, {});

    // From here on come the popups. Their first argument is what sub and dropDown refer to, so
    // renaming one means changing its openers and its row in kTools as well.
    d.bands << popup("mnuFichiers", "&Fichiers",
                     {b("btnCreer", "&Créer"), b("btnModifier", "&Modifier"), b("btnRetirer", "&Retirer"),
                      b("btnConsulter", "Co&nsulter"), b("btnReactiver", "Ré&activer"), sep(),
                      b("btnOuvrirDB", "Lier la base de données..."), sep(), sub("mnuImporter", "Importer"), sep(),
                      b("btnImprimer", "&Imprimer..."), sep(), b("btnQuitter", "&Quitter")});
    d.bands << popup("mnuEdition", "Édition",
                     {b("btnCouper", "Co&uper"), b("btnCopier", "C&opier"), b("btnColler", "&Coller"), sep(),
                      b("btnTrier", "&Trier"), sep(), b("btnRechercher", "&Rechercher"),
                      b("btnRechercherSuivant", "Rechercher suivant"), sep(), b("btnFiltrer", "&Filtrer"),
                      b("btnAnnulerFiltre", "&Annuler filtre")});
    // The toggles for bars and assistant are ordinary places here; that they can be checked comes
    // from their rows in kTools.
    d.bands << popup("mnuAffichage", "Affichage",
                     {sub("mnuUsagers", "&Usagers"), sub("mnuReservations", "&Résevations"), sep("Navigation"),
                      b("btnBarrePrincipale", "Barre Principale"), b("btnNavigateur", "Navigateur"),
                      b("btnRaccourcis", "Raccourcis"), sep("Colonnes"), b("btnCouleurs", "&Colorer les semblables"),
                      b("btnMerge", "&Grouper les semblables"), sep("Répartition"),
                      b("btnBarreRepartition", "Barre Répartition"), b("btnAssistant", "Assistant Répartition"),
                      sep("Données"), b("btnSwap", "&Interchange"), b("btnRefresh", "Ra&fraîchir")});
    // The first place is the accented btnRépartition, which has no shortcut and is not checkable.
    d.bands << popup("mnuRepartition", "Répartition",
                     {b("btnRépartition", "Répartition"), b("btnHeureRepartition", "Heure de répartition"), sep(),
                      b("btnAutoRep", "Auto-répartition"), b("btnAutoRepRoutes", "Auto-Répartition Routes"),
                      b("btnAutoRepCourses", "Auto-Répartition Courses")});
    // The sub-menu mnuEpuration makes this a two-level menu; its commands are in a popup of their
    // own below.
    d.bands << popup("mnuOutils", "Outils",
                     {b("btnStatsComplementaires", "&Stats complémentaires"),
                      b("btnMAJStatistiques", "&Mise-à-jour des statistiques"), sub("mnuEpuration", "&Épuration"),
                      sep(), b("btnTelephones", "No Téléphone"), sep(), b("btnOptions", "&Options...")});
    // The last place is written out field by field because no helper above produces a WindowList.
    // Its caption and band are empty.
    d.bands << popup("mnuFenetres", "Fenêtres",
                     {b("btnHorizontal", "&Horizontallement"), b("btnVertical", "&Verticallement"),
                      b("btnCascade", "&Cascade"), {QStringLiteral("btnWindowList"), {}, ToolKind::WindowList, {}}});
    d.bands << popup("mnuAide", "Aide",
                     {b("btnContenuAide", "&Contenu"), b("btnRechercheAide", "&Recherche"), sep(),
                      b("btnApropos", "&À propos...")});
    d.bands << popup("mnuImporter", "Importer", {b("btnDorvik3", "Dorvik 3")});
    d.bands << popup("mnuEpuration", "Épuration",
                     {b("btnEpurationUsagers", "Dossiers &fermés"), b("btnEpurationStats", "&Statistiques"),
                      b("btnEpurationAdressesUsagers", "A&dresses Usagers"),
                      b("btnEpurationArrets", "&Arrets sans usagers")});
    d.bands << popup("mnuUsagers", "Menu Usagers",
                     {b("btnDossiers", "Dossiers des &usagers"), b("btnAdmissions", "&Admissions"),
                      b("btnDéménagements", "&Déménagements")});
    // Here the entry is btnRepartition without an accent, the checkable command with the keys
    // Ctrl+P and F11.
    d.bands << popup("mnuReservations", "Menu Réservations",
                     {b("btnReguliers", "Ré&guliers"), b("btnModiReg", "&Modifications"),
                      b("btnRetraitsReg", "Re&traits"), b("btnOccasionnels", "&Occasionnels"),
                      b("btnRepartition", "Ré&partition"), b("btnStatistiques", "&Statistiques")});
    // No place in this definition opens this popup or the three after it, so their band names are
    // the only way to reach them.
    d.bands << popup("mnuModifier", "Band13",
                     {b("btnModifierUsagers", "Dossier de l'usager"),
                      b("btnModifierAdmission", "Changement d'admission"), b("btnModifierAdresse", "Déménagement")});
    d.bands << popup("mnuCreerReservation", "Nouvelle réservation",
                     {b("btnCreerReservationReg", "Créer Réservation régulière"),
                      b("btnCreerReservationOcc", "Créer Réservation occasionnelle")});
    // The two context menus come from one function, so an edit to the shared part of contextMenu
    // reaches both.
    d.bands << popup("popUsagers", "Usagers", contextMenu(false));
    d.bands << popup("popReservations", "Réservations", contextMenu(true));
    return d;
}

} // namespace shell
