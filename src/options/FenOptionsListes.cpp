// The lists of the options window (tabs 1 to 6) and their create, modify and delete commands.
#include "options/FenOptions.h"

#include "options/AccesOptions.h"

#include "data/VelmoranData.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/db/Recordset.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"
#include "platform/ui/Prompt.h"
#include "services/CallOuts.h"
#include "services/CurrentOperator.h"
#include "services/DataFonctions.h"
#include "services/EditorMode.h"
#include "services/EditorRegistry.h"
#include "services/EffacerEnregistrement.h"
#include "services/ErrorTrap.h"
#include "services/RefreshFonctions.h"
#include "services/RouteDisplayWriter.h"
#include "services/StringTable.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace options {

namespace {

// An entry written as {} leaves caption and field null, and AfficheListe reads a null field as
// "hide this column". The format defaults to an empty string rather than null, so makeGrid can
// convert it without a test.
struct Col { const char* caption; const char* field; int width; const char* format = ""; };

// Columns are added in the order of the list, and that order gives the numbers AfficheListe uses
// later, so inserting a column in GrilleOptions shifts them. The parent widget owns the grid.
grid::DataGrid* makeGrid(QWidget* parent, const char* name, const char* member, std::initializer_list<Col> cols)
{
    auto* g = new grid::DataGrid(parent);
    g->setObjectName(QString::fromUtf8(name));
    for (const Col& c : cols) {
        grid::GridColumn& col = g->addColumn(QString::fromUtf8(c.caption), QString::fromUtf8(c.field));
        col.setWidth(c.width);
        col.setNumberFormat(QString::fromUtf8(c.format));
    }
    g->setDataMember(QString::fromUtf8(member));
    return g;
}

QLabel* heading(const char* text, QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    QFont f = l->font();
    f.setPointSize(12);
    f.setBold(true);
    l->setFont(f);
    return l;
}

// One code list of tab 2: its data member and the field and caption of columns 0 to 4
// (an empty field hides the column; column 4 is kept as designed when shown).
struct Liste {
    const char* member;
    Col cols[4];
    bool col4;
};
// Returns null for an index outside 0 to 9. Entries 0 and 3 carry no columns because holidays and
// municipalities have grids of their own; only their member name is used, by the modify and delete
// commands. The widths of 0 are not applied: AfficheListe leaves the widths set in buildListes.
const Liste* liste(int index)
{
    static const Liste listes[10] = {
        {"QueryJoursFeries", {}, false},
        {"QueryAppareils", {{"Code", "CodesAppareils", 0}, {"Nom Appareil", "Appareils", 0}, {"Type", "NomTypeAppareil", 0}, {}}, false},
        {"QueryDeficiences", {{"Code", "CodesDefisciences", 0}, {"Nom Déficience", "Defisciences", 0}, {"Type", "NomTypeDeficiences", 0}, {}}, false},
        {"QueryMunicipalité", {}, false},
        {"QueryModesPaiement", {{"Code", "CodeModePaiement", 0}, {"Nom Mode Paiement", "ModePaiement", 0}, {}, {"Valeur", "Montant", 0}}, false},
        {"QueryMotifs", {{"Code", "CodeMotif", 0}, {"Motif transport", "Motif", 0}, {"Type", "NomTypeMotif", 0}, {}}, false},
        {"QueryMoyenTransport", {{"Code", "CodesMoyenTransport", 0}, {"Moyen Transport", "MoyenTransport", 0}, {"Type", "TypeMoyenTransport", 0}, {}}, false},
        {"QueryCodesImpossibilite", {{"Code", "Code", 0}, {"Description", "Description", 0}, {}, {}}, false},
        {"QueryJourSemaine", {{"Code", "CodeJour", 0}, {"Description", "NomJour", 0}, {"Jours", "Description", 0}, {}}, false},
        {"QuerySecteurs", {{"Code", "CodeSecteur", 0}, {"Nom du secteur", "NomSecteur", 0}, {}, {}}, true},
    };
    return index >= 0 && index < 10 ? &listes[index] : nullptr;
}

// The list on screen for the commands: grid, command, table, key, key kind, second key, editor's table, refresh.
struct Cible {
    // A null grid means that nothing is targeted, and EffacerOption then stops. A case that sets
    // the grid must also set refresh, which is called without a null test after the delete. An
    // empty key2 stands for a table with a single key field.
    grid::DataGrid* grille = nullptr;
    QString command, table, key;
    int kind = services::ClefTexte;
    QString key2;
    void (*refresh)() = nullptr;
};

using services::EditorTable;
// These ten entries, kKeys, kRefresh, the table in liste() and the button captions share one
// index, so a list must be added or moved in all of them together. Index 4, for example, ties
// QueryModesPaiement to EditorTable::ModesPaiement, the key CodeModePaiement and
// RafraichirModesPaiement. Addresses are stored, not copies, so the strings are read only when a
// command runs, whatever the order in which static objects are initialised.
const QString* const kTables[10] = {&EditorTable::JoursFeries, &EditorTable::Appareils, &EditorTable::Deficiences,
                                    &EditorTable::Municipalites, &EditorTable::ModesPaiement, &EditorTable::Motifs,
                                    &EditorTable::MoyensTransport, &EditorTable::CodesImpossibilite,
                                    &EditorTable::JoursSemaine, &EditorTable::Secteurs};
const char* const kKeys[10] = {"JournéeFériée", "CodesAppareils", "CodesDefisciences", "CodeMunicipal",
                               "CodeModePaiement", "CodeMotif", "CodesMoyenTransport", "Code", "CodeJour", "CodeSecteur"};
void (*const kRefresh[10])() = {services::RafraichirJoursFeries, services::RafraichirAppareils,
                                services::RafraichirDeficiences, services::RafraichirMunicipalites,
                                services::RafraichirModesPaiement, services::RafraichirMotifs,
                                services::RafraichirMoyensTransport, services::RafraichirCodesImpossibilite,
                                services::RafraichirJoursSemaine, services::RafraichirSecteurs};

} // namespace

// Shows the refusal itself, so a caller has only to return on false. It stands outside the unnamed
// namespaces and therefore has external linkage, unlike the helpers around it.
bool accesPermis(services::Right right)
{
    if (services::currentOperator().allows(right)) return true;
    ui::Prompt::message(QStringLiteral("Accès de l'opérateur"), QStringLiteral("Accès refusé: Vous n'avez pas la permission!"),
                        ui::Buttons::Ok, ui::Icon::Warning);
    return false;
}

namespace {

void avis(const char* text) { ui::Prompt::message(QStringLiteral("Velmoran"), QString::fromUtf8(text)); }

// Someone must still be able to log in and manage the operators after a delete.
QString operatorDeleteRefusal(db::Connection& connection, const QList<QList<db::Value>>& keys)
{
    const QString me = services::currentOperator().CodeOp;
    QStringList codes;
    for (const QList<db::Value>& key : keys) {
        codes << key.value(0).toText();
        // The comparison ignores case, so "abc" signed in protects the row "ABC". An empty current
        // code is left out, or it would match a row whose key is empty. One match refuses the
        // whole selection, not just that row.
        if (!me.isEmpty() && codes.last().compare(me, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Vous ne pouvez pas effacer l'opérateur avec lequel vous êtes connecté.");
    }
    // The codes go in together rather than one at a time: if two operators hold the right and both
    // are selected, a check on each alone would find the other still there.
    if (services::holdLastOperatorManager(connection, codes))
        return QStringLiteral("Cet opérateur est le dernier à détenir la gestion des opérateurs: "
                              "il ne peut pas être effacé.");
    // An empty text means there is no objection to the delete.
    return {};
}

// The type given to the address editor for a new address, by OptionAdresses button.
QString typeAjout(int bouton)
{
    // Indexed like OptionAdresses, so button 4, which lists all types, proposes "P". A number
    // outside 0 to 5 falls back to the last entry, "C".
    static const char* const types[6] = {"A", "P", "T", "C", "P", "C"};
    return QString::fromLatin1(types[bouton >= 0 && bouton < 6 ? bouton : 5]);
}

// The tests run in this order so that a null or closed recordset is never asked for its position.
// Positions count from 1, so anything lower means there is no current row to act on.
bool aUneLigne(db::Recordset* rs) { return rs && rs->isOpen() && rs->absolutePosition() >= 1; }

// ModeCreation is shared state, so it is set before the factory runs: the editor is then built and
// shown with the right mode in place. A table with no registered editor, or a factory that returns
// null, opens nothing. The call returns once the modal editor is closed, which lets the callers
// reload their list straight after it.
void ouvreEditeur(const QString& table, bool creation)
{
    services::EditorWindow make = services::editorOf(table);
    if (!make) return;
    services::ModeCreation = creation;
    QPointer<QDialog> d = make();
    if (d) ui::Prompt::runModal(*d);
}

} // namespace

// addTab appends, and the commands switch on the tab number with establishments as 1, so
// SignetsOption must already hold one page when this runs. Changing the order of the addTab calls
// would send the commands to the wrong list.
void FenOptions::buildListes()
{
    // Tab 1
    auto* p1 = new QWidget;
    auto* l1 = new QVBoxLayout(p1);
    GrilleOrganismes = makeGrid(p1, "GrilleOrganismes", "QueryEtablissements",
                                {{"Code", "CodeEtablissement", 1244}, {"Établissement", "Etablissement", 3254},
                                 {"No Civil", "NoCivile", 1244}, {"Rue", "Rue", 2937}, {"App.", "Appartement", 979},
                                 {"Municipalité", "Municipalité", 2408}, {"Code Postal", "CodePostal", 1640},
                                 {"Casier Postal", "CasierPostal", 1799}, {"Jours ouvrables", "JoursOuvrables", 2143}});
    l1->addWidget(GrilleOrganismes);
    SignetsOption->addTab(p1, QStringLiteral(" Établiss&ements "));

    // Tab 2: the buttons, then the three grids on one another
    auto* p2 = new QWidget;
    auto* l2 = new QHBoxLayout(p2);
    auto* boutons = new QVBoxLayout;
    // Listed by list index, not by place on screen; the layout loop further down decides the
    // places.
    const char* const captions[10] = {"Jours &Fériés", "&Appareils", "&Déficiences", "M&unicipalités",
                                      "Modes de &paiement", "&Motifs de transport", "Moyen de &transports",
                                      "Codes d'&impossibilité", "&Jours de réservation", "&Secteurs"};
    for (int i = 0; i < 10; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(captions[i]), p2);
        // The ten buttons share one object name; the index property is what tells them apart from
        // outside.
        b->setObjectName(QStringLiteral("OptionListe"));
        b->setProperty("index", i);
        b->setCheckable(true);
        // Exclusive among the children of p2, so at most one list button is checked at a time. The
        // loops over OptionListe in the commands count on this to act on a single list.
        b->setAutoExclusive(true);
        // In a QDialog a push button is auto-default unless told otherwise, and Enter pressed
        // elsewhere could click it. Enter has its own meaning in the lists, see listKey.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { AfficheListe(i); });
        OptionListe << b;
    }
    // Picking by index gives Appareils, Codes d'impossibilité, Déficiences, Jours Fériés and so
    // on, in alphabetical order, while the indexes shared with the tables above stay as they are.
    for (int i : {1, 7, 2, 0, 8, 4, 5, 6, 3, 9}) boutons->addWidget(OptionListe[i]);   // their places from the top
    boutons->addStretch(1);
    l2->addLayout(boutons);
    // One grid serves eight of the ten lists. AfficheListe gives columns 0 to 3 new fields and
    // captions but leaves their formats, so the column holding amounts must stay at place 3 to
    // keep "Currency". Column 4 keeps NoRoute and is only shown or hidden.
    GrilleOptions = makeGrid(p2, "GrilleOptions", "QueryAppareils",
                             {{"Code", "CodesAppareils", 1588}, {"Appareil", "Appareils", 3757},
                              {"Type", "NomTypeAppareil", 2725}, {"Montant", "", 2725, "Currency"},
                              {"NoRoute", "NoRoute", 2725}});
    GrilleOptionFeries = makeGrid(p2, "GrilleOptionFériés", "QueryJoursFeries",
                                  {{"Date", "JournéeFériée", 2090, "Short Date"},
                                   {"Nom de la journée fériée", "NomJournéeFériée", 3995},
                                   {"Transport ouvert?", "TransportOuvert?", 2408, "Yes/No"}});
    GrilleOptionMuni = makeGrid(p2, "GrilleOptionMuni", "QueryMunicipalité",
                                {{"Code", "CodeMunicipal", 1349}, {"Municipalité", "Municipalité", 3307},
                                 {"No Route", "NoRoute", 3254}, {"Nom postal", "NomPostal", 2752},
                                 {"Hors territoire?", "HorsTerritoire?", 2037, "Yes/No"}});
    auto* pile = new QGridLayout;
    // The three grids share cell (0, 0), and AfficheListe makes one of them visible at a time.
    for (grid::DataGrid* g : {GrilleOptions, GrilleOptionFeries, GrilleOptionMuni}) pile->addWidget(g, 0, 0);
    l2->addLayout(pile, 1);
    SignetsOption->addTab(p2, QStringLiteral(" &Listes "));
    // setChecked does not emit clicked, so the list has to be shown by an explicit call. That call
    // touches the three grids and must come after they are created.
    OptionListe[1]->setChecked(true);
    AfficheListe(1);

    // Tab 3
    auto* p3 = new QWidget;
    auto* l3 = new QVBoxLayout(p3);
    auto* types = new QGroupBox(QStringLiteral("Type des adresses affichées"), p3);
    auto* lt = new QGridLayout(types);   // two rows of three: six captions do not fit on one row
    // The position in this array is the number AfficheAdresses, boutonAdresses and typeAjout work
    // with; it must not follow the places on screen.
    const char* const adr[6] = {"&Temporaires", "&Publiques", "T&ransfert", "&Complémentaires", "&Tous les types",
                                "Par &usagers"};
    for (int i = 0; i < 6; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(adr[i]), types);
        o->setObjectName(QStringLiteral("OptionAdresses"));
        o->setProperty("index", i);
        connect(o, &QRadioButton::clicked, this, [this, i] { AfficheAdresses(i); });
        OptionAdresses << o;
    }
    // Button number by place: the first row reads 4, 1, 3 and the second 0, 2, 5. Place p = 3, for
    // instance, puts button 0 at row 3 / 3 = 1, column 3 % 3 = 0.
    const int places[6] = {4, 1, 3, 0, 2, 5};
    for (int p = 0; p < 6; ++p) lt->addWidget(OptionAdresses[places[p]], p / 3, p % 3);
    // Checking from code does not emit clicked, so AfficheAdresses is not run here, before
    // GrilleAdresses has been created.
    OptionAdresses[4]->setChecked(true);
    l3->addWidget(types);
    GrilleAdresses = makeGrid(p3, "GrilleAdresses", "QueryAdresses",
                              {{"Matricule", "Matricule", 1323}, {"Nom", "Nom", 2064}, {"Prénom", "Prenom", 1931},
                               {"Rang", "RangAdresse", 1270}, {"Type", "NomTypeAdresse", 1799},
                               {"Code", "CodeAdresse", 1270}, {"No civil", "NoRue", 1402}, {"Rue", "Rue", 2461},
                               {"Appartement", "Appartement", 1799}, {"Municipalité", "NomMunicipalite", 2725},
                               {"Secteur", "NomSecteur", 2725}, {"Code postal", "CodePostal", 1799},
                               {"Casier postal", "CasierPostal", 1931}, {"Date MAJ", "DateMAJ", 1508},
                               {"No Adresse", "NoAdresse", 1667}});
    GrilleAdresses->setGroupingAreaVisible(true);
    // The handler ignores the signal's arguments, because sortAdresses reads the whole set of
    // grouped columns again.
    connect(GrilleAdresses, &grid::DataGrid::groupingChange, this, [this](int, int, int&) { sortAdresses(); });
    l3->addWidget(GrilleAdresses, 1);
    SignetsOption->addTab(p3, QStringLiteral(" &Adresses "));

    // Tabs 4 and 5
    auto* p4 = new QWidget;
    auto* l4 = new QVBoxLayout(p4);
    l4->addWidget(heading("Routes", p4));
    GrilleRoutes = makeGrid(p4, "GrilleRoutes", "QueryRoutes",
                            {{"No", "NuméroRoute", 1164}, {"Nom de la route", "NomRoute", 3545},
                             {"Description", "DescriptionRoute", 3228}, {"Véhicule", "NomVehicule", 2249},
                             {"Afficher", "Affiche", 1244, "Yes/No"}, {"Colonne 1", "Colonne1", 2170},
                             {"Colonne 2", "Colonne2", 2064}, {"Colonne 3", "Colonne3", 2117},
                             {"Colonne 4", "Colonne4", 1984}, {"Colonne 5", "Colonne5", 2143},
                             {"Colonne 6", "Colonne6", 2011}, {"Colonne 7", "Colonne7", 2064}});
    l4->addWidget(GrilleRoutes, 1);
    SignetsOption->addTab(p4, QStringLiteral(" &Routes"));
    auto* p5 = new QWidget;
    auto* l5 = new QVBoxLayout(p5);
    l5->addWidget(heading("Courses", p5));
    GrilleCourses = makeGrid(p5, "GrilleCourses", "QueryCourses",
                             {{"No Route", "CodeRoute", 1640}, {"Code", "CodeCourse", 1746},
                              {"Heure Début", "HeureDebut", 2117}, {"Heure Fin", "HeureFin", 1879},
                              {"Description", "DescriptionCourse", 2725}, {"Afficher", "Affiche", 1376, "Yes/No"}});
    l5->addWidget(GrilleCourses, 1);
    SignetsOption->addTab(p5, QStringLiteral(" &Courses"));

    // Tab 6
    auto* p6 = new QWidget;
    auto* l6 = new QHBoxLayout(p6);
    GrilleOperateurs = makeGrid(p6, "GrilleOperateurs", "QueryOptionsOperateurs",
                                {{"Code", "CodeOp", 1244}, {"Opérateur", "NomOp", 2725}});
    l6->addWidget(GrilleOperateurs, 1);
    FrameOpAcces = new QGroupBox(QStringLiteral("Accès"), p6);
    FrameOpAcces->setObjectName(QStringLiteral("FrameOpAcces"));
    auto* la = new QGridLayout(FrameOpAcces);
    // The order must match the numbers of services::Right: VoirGrilleOperateurs casts the place of
    // a box to a Right to find its column. Moving a line here would show one right under the
    // caption of another.
    const char* const boxes[16][2] = {
        {"CAccesUsagers", "Dossier des usagers"}, {"CAccesUsagersCreer", "Créer"}, {"CAccesUsagersModifier", "Modifier"},
        {"CAccesUsagersRetirer", "Retirer"}, {"CAccesReservation", "Réservation et répartition"},
        {"CAccesReservationCreer", "Créer"}, {"CAccesReservationModifier", "Modifier"},
        {"CAccesReservationRetirer", "Retirer"}, {"CAccesOptions", "Options"}, {"CAccesOptionsCreer", "Créer"},
        {"CAccesOptionsModifier", "Modifier"}, {"CAccesOptionsRetirer", "Retirer"}, {"CAccesImprimer", "Imprimer"},
        {"CAccesMAJ", "Mise à jour"}, {"CAccesImporter", "Importer"}, {"CAccesOperateur", "Gestion Opérateurs"}};
    for (int i = 0; i < 16; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(boxes[i][1]), FrameOpAcces);
        c->setObjectName(QString::fromUtf8(boxes[i][0]));
        // The first twelve form three blocks of four in column 0: a main right at i = 0, 4 and 8,
        // then its three details, indented. The last four go to the top of column 2, so i = 13,
        // "Mise à jour", lands on row 1.
        if (i < 12) {
            if (i % 4) c->setStyleSheet(QStringLiteral("QCheckBox { margin-left: 20px; }"));
            la->addWidget(c, i, 0);
        } else {
            la->addWidget(c, i - 12, 2);
        }
        accesBoxes << c;
    }
    auto* ligne = new QFrame(FrameOpAcces);   // the line between the two columns of rights
    ligne->setFrameShape(QFrame::VLine);
    ligne->setFrameShadow(QFrame::Sunken);
    la->addWidget(ligne, 0, 1, 12, 1);
    l6->addWidget(FrameOpAcces);
    // The boxes follow the current row, so a move in the list reads the rights again.
    connect(GrilleOperateurs, &grid::DataGrid::rowColChange, this, [this](const QVariant&, int) { VoirGrilleOperateurs(); });
    SignetsOption->addTab(p6, QStringLiteral(" &Opérateurs"));

    // One wiring for the eight grids. ModifierOption does not ask which grid was double-clicked:
    // it works from the current tab and, on tab 2, from the checked button.
    for (grid::DataGrid* g : {GrilleOrganismes, GrilleOptions, GrilleOptionFeries, GrilleOptionMuni, GrilleAdresses,
                              GrilleRoutes, GrilleCourses, GrilleOperateurs}) {
        connect(g, &grid::DataGrid::dblClick, this, &FenOptions::ModifierOption);
        connect(g, &grid::DataGrid::mouseUp, this, [this, g](int button, int, double, double) { popup(*g, button); });
    }
    // Fills the boxes for the row the list starts on, without waiting for a first move.
    VoirGrilleOperateurs();
}

// A list answers the keys a dispatcher expects of it: Insert creates, Enter modifies and
// Delete deletes, with the rights and questions of the tools.
bool FenOptions::listKey(QObject* watched, const QKeyEvent& key)
{
    // True means the key was used here, false leaves it to its normal handling. Combinations with
    // Ctrl or Alt are passed on, while Shift makes no difference.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // A tool that has the focus is dealt with first and takes only Enter. Insert or Delete pressed
    // there returns false and does not reach the list commands.
    if (auto* tool = qobject_cast<QToolButton*>(watched); tool && tool->hasFocus()) {
        if (!enter) return false;
        tool->click();   // as Space does
        return true;
    }
    bool inList = false;
    // The key may arrive at a child widget inside the grid, so the parents are climbed until a
    // DataGrid is found or this window is reached.
    for (QObject* o = watched; o && o != this && !inList; o = o->parent()) inList = qobject_cast<grid::DataGrid*>(o);
    if (!inList) return false;
    // No right is checked here, since each of the three commands begins with its own accesPermis.
    if (key.key() == Qt::Key_Insert) CreerOption();
    else if (enter) ModifierOption();
    else if (key.key() == Qt::Key_Delete) EffacerOption();
    else return false;
    return true;
}

// The tools of the bars take the keyboard too: made before the tabs, they come first in
// the Tab order (Tab from the last control of a tab reaches them), while the window still
// opens with the keyboard on the tabs.
void FenOptions::toolsInTabOrder()
{
    for (const char* band : {"barOutils", "barRouteCourse"}) {
        auto* bar = qobject_cast<QToolBar*>(bars_->bandWidget(QString::fromLatin1(band)));
        // The cast gives null for a missing band or one that is not a QToolBar, and that band is
        // passed over.
        if (!bar) continue;
        // Separators and other widgets fail the cast and keep their policy. TabFocus lets Tab
        // reach a tool while a mouse click on it leaves the focus in the list.
        for (QAction* a : bar->actions())
            if (auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(a))) tool->setFocusPolicy(Qt::TabFocus);
    }
    SignetsOption->setFocus();
}

void FenOptions::popup(grid::DataGrid& grille, int button)
{
    if (button != 2) return;
    // Routes and courses have a menu of their own; the other six grids share popOutils.
    const bool routes = &grille == GrilleRoutes || &grille == GrilleCourses;
    bars_->popupMenu(routes ? QStringLiteral("popRoutesCourses") : QStringLiteral("popOutils"));
}

// Shows the grid that holds the list, then reshapes GrilleOptions when that grid is the one. For
// index 4 the columns become CodeModePaiement, ModePaiement, hidden, and Montant under the caption
// "Valeur"; column 4 is shown only for index 9. The pieces run as separate trap steps, and
// leaving() is tested between them to stop early after an error.
void FenOptions::AfficheListe(int index)
{
    const Liste* l = liste(index);
    if (!l) return;
    services::ErrorTrap trap(services::LoadResString(str::ErrorShowingOption));
    trap.step([&] { GrilleOptionFeries->setVisible(index == 0); });
    trap.step([&] { GrilleOptionMuni->setVisible(index == 3); });
    trap.step([&] { GrilleOptions->setVisible(index != 0 && index != 3); });
    // Lists 0 and 3 are complete once visible, as their grids keep the columns and member given in
    // buildListes.
    if (trap.leaving() || index == 0 || index == 3) return;
    for (int c = 0; c < 4 && !trap.leaving(); ++c) {
        const Col& col = l->cols[c];
        trap.step([&] {
            grid::GridColumn& gc = GrilleOptions->column(c);
            // A hidden column keeps the field and caption of the list before it until a later list
            // uses that column again.
            gc.setVisible(col.field != nullptr);
            if (col.field) {
                gc.setDataField(QString::fromUtf8(col.field));
                gc.setCaption(QString::fromUtf8(col.caption));
            }
        });
    }
    trap.step([&] { GrilleOptions->column(4).setVisible(l->col4); });
    // The member comes last, so the grid turns to the new rows when its columns already name the
    // new fields.
    trap.step([&] { GrilleOptions->setDataMember(QString::fromUtf8(l->member)); });
}

// Only buttons 0 to 4 are tested: 5 is the answer for "Par usagers" and also when no button is
// checked.
int FenOptions::boutonAdresses() const
{
    for (int i = 0; i < 5; ++i)
        if (OptionAdresses[i]->isChecked()) return i;
    return 5;
}

void FenOptions::AfficheAdresses() { AfficheAdresses(boutonAdresses()); }

// Index 5 switches the grid to the per-user query and shows the four user columns. The lower
// indexes keep QueryAdresses and narrow it with a filter: 3, for example, takes types C and D. The
// index must not exceed 5, as only the negative side is tested before filtres is read.
void FenOptions::AfficheAdresses(int index)
{
    static const char* const filtres[5] = {
        "TypeAdresse = 'A' ", "TypeAdresse = 'P'", "TypeAdresse = 'T'", "TypeAdresse = 'C' Or TypeAdresse = 'D'",
        "TypeAdresse = 'A' Or TypeAdresse = 'C' Or TypeAdresse = 'D' Or TypeAdresse = 'P' Or TypeAdresse = 'T'"};
    services::ErrorTrap trap(services::LoadResString(str::ErrorFilteringAddresses));
    const bool parUsagers = index == 5;
    for (const char* caption : {"Matricule", "Nom", "Prénom", "Rang"})
        trap.step([&] {
            // Columns are found by caption, so these four texts must stay identical to those given
            // to GrilleAdresses in buildListes.
            if (grid::GridColumn* c = GrilleAdresses->column(QString::fromUtf8(caption))) c->setVisible(parUsagers);
        });
    trap.step([&] {
        GrilleAdresses->setDataMember(parUsagers ? QStringLiteral("QueryAdressesParUsagers") : QStringLiteral("QueryAdresses"));
    });
    if (!parUsagers && index >= 0)
        trap.step([&] {
            // The filter is set on the recordset held by VelmoranData, not on the grid, so it
            // stays there until another type is chosen. The per-user view leaves it untouched.
            data::VelmoranData::instance().Recordsets(QStringLiteral("QueryAdresses")).setFilter(QString::fromUtf8(filtres[index]));
        });
    // The grid is bound again only after the member and the filter are in place, so that it reads
    // the rows they select.
    trap.step([&] { GrilleAdresses->ReBind(); });
    trap.step([&] { GrilleAdresses->Refresh(); });
}

// Sorts the rows on the grouped columns, so that rows of the same group lie together. A grid
// without a recordset is left alone.
void FenOptions::sortAdresses()
{
    const QString tri = GrilleAdresses->groupColumns().sortText();
    services::ErrorTrap trap(services::LoadResString(str::ErrorFilteringAddresses));
    trap.step([&] {
        if (db::Recordset* rs = GrilleAdresses->recordset()) rs->setSort(tri);
    });
}

// Reads the current row of the shared recordset rather than the grid, so it can also be called
// from outside the window, as the call-out in Install.cpp does. With no current row the boxes keep
// their last state.
void FenOptions::VoirGrilleOperateurs()
{
    services::ErrorTrap trap(services::LoadResString(str::ErrorShowingOperatorRights));
    db::Recordset& rs = data::VelmoranData::instance().Recordsets(QStringLiteral("QueryOptionsOperateurs"));
    if (!aUneLigne(&rs)) return;   // an empty list shows nothing to read
    for (int i = 0; i < 16 && !trap.leaving(); ++i)
        trap.step([&] {
            services::TransfertChampCheckBox(*accesBoxes[i],
                                             rs.field(services::rightColumn(static_cast<services::Right>(i))));
        });
}

void FenOptions::ChangeAffichageRoute(bool Afficher) { changeAffichage(*GrilleRoutes, Afficher); }
void FenOptions::ChangeAffichageCourse(bool Afficher) { changeAffichage(*GrilleCourses, Afficher); }

// Shows or hides the selected rows or, when nothing is selected, the current one. Needs the modify
// right on options and a current row, even when there is a selection.
void FenOptions::changeAffichage(grid::DataGrid& grille, bool afficher)
{
    if (!accesPermis(services::Right::AccesOptionsModifier)) return;
    db::Recordset* rs = grille.recordset();
    if (!aUneLigne(rs)) return;
    services::ErrorTrap trap(services::LoadResString(str::ErrorChangingRecord));
    // Kept because the writer is given the recordset together with a list of rows and may leave it
    // on another one. The last step puts it back, once the distribution window's routes and
    // courses have been refreshed.
    const db::Bookmark position = rs->bookmark();
    QList<db::Bookmark> rows = grille.selBookmarks().items();
    if (rows.isEmpty()) rows << position;
    trap.step([&] {
        services::RouteDisplayWriter(data::VelmoranData::instance().VelmoranJet4()).write(*rs, rows, afficher);
    });
    trap.step([] { services::CallOuts::call(services::members::FenAideRepartition::RefreshRoutesCourses); });
    trap.step([&] { rs->setBookmark(position); });
}

// ---- create, modify, delete

void FenOptions::CreerOption()
{
    // The general create right comes first for all tabs; operators need a second right on top of
    // it, tested in their own case.
    if (!accesPermis(services::Right::AccesOptionsCreer)) return;
    services::ErrorTrap trap(services::LoadResString(str::ErrorAddingRecord));
    const int tab = SignetsOption->currentIndex();
    trap.step([&] {
        switch (tab) {
        case 1: ouvreEditeur(EditorTable::Etablissements, true); break;
        case 2:
            for (int i = 0; i < 10; ++i)
                if (OptionListe[i]->isChecked()) ouvreEditeur(*kTables[i], true);
            break;
        case 4: ouvreEditeur(EditorTable::Routes, true); break;
        case 5: ouvreEditeur(EditorTable::Courses, true); break;
        case 6:
            if (!services::currentOperator().allows(services::Right::AccesModifierOperateur))
                avis("Vous n'avez pas la permission d'ajouter des opérateurs.");
            else
                ouvreEditeur(EditorTable::Operateurs, true);
            break;
        case 3: {
            // The type of a new address follows the list on screen.
            const QString member = GrilleAdresses->dataMember();
            // TypeAdresseAjout is shared state and must be set before the editor opens. With the
            // complementary button checked a new address starts as "C"; the per-user list also
            // gives "C". With another data member the command ends without opening anything.
            if (member == QLatin1String("QueryAdresses")) services::TypeAdresseAjout = typeAjout(boutonAdresses());
            else if (member == QLatin1String("QueryAdressesParUsagers")) services::TypeAdresseAjout = QStringLiteral("C");
            else break;
            ouvreEditeur(EditorTable::Adresses, true);
            // Runs after the modal editor closes: filter and binding are applied again, so the
            // list is read with the new address under the type still checked.
            AfficheAdresses();
            break;
        }
        default: break;
        }
    });
}

void FenOptions::ModifierOption()
{
    if (!accesPermis(services::Right::AccesOptionsModifier)) return;
    services::ErrorTrap trap(services::LoadResString(str::ErrorChangingRecord));
    const int tab = SignetsOption->currentIndex();
    auto& data = data::VelmoranData::instance();
    // Opens the editor only when the list has a current row, and returns whether it had one, not
    // whether the user saved. The address case relies on this to skip the reload when there was
    // nothing to modify.
    auto modifie = [&](const char* command, const QString& table) {
        if (!aUneLigne(&data.Recordsets(QString::fromUtf8(command)))) return false;
        ouvreEditeur(table, false);
        return true;
    };
    trap.step([&] {
        switch (tab) {
        case 1: modifie("QueryEtablissements", EditorTable::Etablissements); break;
        case 2:
            for (int i = 0; i < 10; ++i)
                if (OptionListe[i]->isChecked()) modifie(liste(i)->member, *kTables[i]);
            break;
        case 3:
            // The per-user list has no modify: its rows are links to addresses.
            if (GrilleAdresses->dataMember() == QLatin1String("QueryAdresses") &&
                modifie("QueryAdresses", EditorTable::Adresses))
                AfficheAdresses();
            break;
        case 4: modifie("QueryRoutes", EditorTable::Routes); break;
        case 5: modifie("QueryCourses", EditorTable::Courses); break;
        case 6: {
            db::Recordset& rs = data.Recordsets(QStringLiteral("QueryOptionsOperateurs"));
            // Tested before CodeOp is read below, which needs a current row.
            if (!aUneLigne(&rs)) break;
            const auto& op = services::currentOperator();
            // Without the operator right a user can still open one row, their own. Codes are
            // compared without regard to case, as in operatorDeleteRefusal.
            if (!op.allows(services::Right::AccesModifierOperateur) &&
                rs.value(QStringLiteral("CodeOp")).toText().compare(op.CodeOp, Qt::CaseInsensitive) != 0) {
                avis("Vous n'avez pas la permission de modifier les autres opérateurs.");
                break;
            }
            ouvreEditeur(EditorTable::Operateurs, false);
            break;
        }
        default: break;
        }
    });
}

// Each case only describes its target in a Cible, and a single call at the end does the deleting.
// That keeps the differences between lists (grid, key fields, key kind, refresh) in data. The
// check stays empty except for operators.
void FenOptions::EffacerOption()
{
    if (!accesPermis(services::Right::AccesOptionsRetirer)) return;
    const int tab = SignetsOption->currentIndex();
    Cible c;
    services::DeleteCheck check;
    switch (tab) {
    case 1:
        c = {GrilleOrganismes, QStringLiteral("QueryEtablissements"), QStringLiteral("Etablissements"),
             QStringLiteral("CodeEtablissement"), services::ClefTexte, {}, services::RafraichirEtablissements};
        break;
    case 2:
        // Holidays are the one list here with a date as key; the other nine use text. Indexes 0
        // and 3 name their own grids, the rest GrilleOptions, in step with AfficheListe.
        for (int i = 0; i < 10; ++i)
            if (OptionListe[i]->isChecked())
                c = {i == 0 ? GrilleOptionFeries : i == 3 ? GrilleOptionMuni : GrilleOptions,
                     QString::fromUtf8(liste(i)->member), *kTables[i], QString::fromUtf8(kKeys[i]),
                     i == 0 ? services::ClefDate : services::ClefTexte, {}, kRefresh[i]};
        break;
    case 3:
        if (GrilleAdresses->dataMember() == QLatin1String("QueryAdresses")) {
            c = {GrilleAdresses, QStringLiteral("QueryAdresses"), QStringLiteral("Adresses"), QStringLiteral("NoAdresse"),
                 services::ClefNombre, {}, services::RafraichirAdresses};
        } else {
            db::Recordset* rs = GrilleAdresses->recordset();
            if (!aUneLigne(rs)) return;
            // A home address (rank 0) is never unlinked from here, in the selection either.
            QList<db::Bookmark> rows = GrilleAdresses->selBookmarks().items();
            bool domicile = false;
            // The loop moves the recordset from row to row to read each rank, so the current row
            // is noted first and restored before any message or delete.
            const db::Bookmark position = rs->bookmark();
            QList<db::Bookmark> gardes;
            // With no selection the current row alone is examined.
            for (const db::Bookmark& b : rows.isEmpty() ? QList<db::Bookmark>{position} : rows) {
                rs->setBookmark(b);
                if (rs->value(QStringLiteral("RangAdresse")).toLong() == 0) domicile = true;
                else gardes << b;
            }
            rs->setBookmark(position);
            if (domicile) {
                avis("Impossible d'effacer l'adresse domiciliaire d'un usager.");
                // Stops when only home addresses were chosen. Otherwise the rest goes on: with
                // ranks 0, 1 and 2 selected, the message appears and ranks 1 and 2 remain to be
                // deleted.
                if (gardes.isEmpty() || rows.isEmpty()) return;
                // The selection itself is rewritten because EffacerEnregistrement receives the
                // grid, not the list of kept rows.
                GrilleAdresses->selBookmarks().clear();
                for (const db::Bookmark& b : gardes) GrilleAdresses->selBookmarks().add(b);
            }
            // The target is the link table, keyed by address number and Matricule together, so
            // removing a link leaves the row in Adresses and the links of other users to it.
            c = {GrilleAdresses, QStringLiteral("QueryAdressesParUsagers"), QStringLiteral("AdressesUsagers"),
                 QStringLiteral("NoAdresse"), services::ClefNombre, QStringLiteral("Matricule"), services::RafraichirAdresses};
        }
        break;
    case 4:
        c = {GrilleRoutes, QStringLiteral("QueryRoutes"), QStringLiteral("Routes"), QStringLiteral("NuméroRoute"),
             services::ClefTexte, {}, services::RafraichirRoutes};
        break;
    case 5:
        // A course is identified by its route and its own code together; the route code alone
        // would cover all the courses of that route.
        c = {GrilleCourses, QStringLiteral("QueryCourses"), QStringLiteral("Courses"), QStringLiteral("CodeRoute"),
             services::ClefTexte, QStringLiteral("CodeCourse"), services::RafraichirCourses};
        break;
    case 6:
        if (!services::currentOperator().allows(services::Right::AccesModifierOperateur)) {
            avis("Vous n'avez pas la permission de retirer un opérateur.");
            return;
        }
        c = {GrilleOperateurs, QStringLiteral("QueryOptionsOperateurs"), QStringLiteral("Operateurs"),
             QStringLiteral("CodeOp"), services::ClefTexte, {}, services::RafraichirOperateurs};
        // Adds the refusals special to operators: one's own account and the last holder of
        // operator management.
        check = operatorDeleteRefusal;
        break;
    default: return;
    }
    // Reached with no target when tab 2 has no button checked.
    if (!c.grille) return;
    // A false result ends the command with no refresh.
    if (!services::EffacerEnregistrement(*c.grille, c.command, c.table, c.key, c.kind, c.key2, check)) return;
    services::ErrorTrap trap(services::LoadResString(str::ErrorDeletingRecord));
    trap.step([&] { c.refresh(); });
    // The address list needs its filter and binding applied again after the general refresh, hence
    // the second step and its place after the first.
    if (tab == 3) trap.step([&] { AfficheAdresses(); });
}

} // namespace options
