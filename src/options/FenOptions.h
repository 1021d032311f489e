#pragma once
// The options window: a modal window of nine tabs under its command bar. This
// class holds the frame (bands, tools, tool click, keys, layout of the client
// area, closing question) and the general tab: the recall gap and the layout
// switches of `Options`, the compaction schedule (setting EcartCompactage),
// the history purge and the minimum-date box. The FTP tab is built in FTPModule.cpp.
//
// OptionsGeneralesModifiees says whether closing asks to save. It is cleared
// once the window has been filled, not at later activations: a change stays
// counted after an editor or the telephone list opened from here has closed.

#include <QDialog>
#include <QList>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMainWindow;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace commandbars { class CommandBars; }
namespace controls { class DatePicker; class TimePicker; }
namespace grid { class DataGrid; }

namespace options {

class FenOptions : public QDialog {
    Q_OBJECT
public:
    explicit FenOptions(QWidget* parent = nullptr);

    QTabWidget* SignetsOption;
    QWidget* box;   // the command bar's client area, holding the tabs

    // Général
    controls::TimePicker* dtpDelaiRappel;
    QCheckBox* chkLayoutToolbar;
    QCheckBox* chkLayoutGrid;
    QList<QRadioButton*> optCompactage;   // 0 mois, 1 semaines, 2 ouvertures, 3 jamais
    QCheckBox* chkHistorique;
    QPushButton* btnEffacerHistorique;
    QCheckBox* chkMinDateMAJ;
    controls::DatePicker* dtpMinDateMAJ;

    // Lists (FenOptionsListes.cpp)
    grid::DataGrid* GrilleOrganismes;
    grid::DataGrid* GrilleOptions;
    grid::DataGrid* GrilleOptionFeries;   // objectName "GrilleOptionFériés"
    grid::DataGrid* GrilleOptionMuni;
    grid::DataGrid* GrilleAdresses;
    grid::DataGrid* GrilleRoutes;
    grid::DataGrid* GrilleCourses;
    grid::DataGrid* GrilleOperateurs;
    QList<QPushButton*> OptionListe;        // by index 0 to 9
    QList<QRadioButton*> OptionAdresses;    // by index 0 to 5
    QGroupBox* FrameOpAcces;
    QList<QCheckBox*> accesBoxes;           // CAccesUsagers … CAccesOperateur, in the rights' order

    // Couleurs (FenOptionsCouleurs.cpp): the swatches by level 1 to 4 (index 0 to 3)
    QList<QLabel*> lblCouleurTexteA, lblCouleurBackgroundA, lblCouleurTexteB, lblCouleurBackgroundB;
    QList<QCheckBox*> chkCouleur;   // levels 2 to 4
    QCheckBox* chkRepeterCouleur;

    // FTP (FTPModule.cpp): what is typed here is sent with one upload and stored nowhere.
    QLineEdit* txtFTPServeur = nullptr;
    QLineEdit* txtFTPusername = nullptr;
    QLineEdit* txtFTPpassword = nullptr;
    QPushButton* btnTransfererFTP = nullptr;   // disabled while a back-up is made or sent
    QProgressBar* barFTPProgression = nullptr;   // the copy, the compression, then the bytes sent
    QPushButton* btnAnnulerFTP = nullptr;        // ends the back-up at once; enabled while one runs
    QPlainTextEdit* txtFTPanswer = nullptr;
    void btnTransfererFTP_Click();

    bool OptionsGeneralesModifiees = false;

    // The colour tab's swatches, by their Options columns, as stored.
    QList<QPair<QString, qint64>> couleursSaisies() const;
    // Once the colours are stored: the board's settings, and its grid shows them at once.
    void appliqueCouleurs();
    // The number of coloured levels the boxes give: one plus the leading ticked boxes.
    int nombreNiveaux() const;
    // Opens the colour chooser on a swatch; a new colour marks a change.
    void choisitCouleur(QLabel& swatch);

    // Shows the code list of an OptionListe button (0 to 9).
    void AfficheListe(int index);
    // Shows the address list of the OptionAdresses button that is down.
    void AfficheAdresses();
    void AfficheAdresses(int index);
    int boutonAdresses() const;   // the first OptionAdresses button down among 0 to 4, else 5
    // Shows the rights of the operators' current row.
    void VoirGrilleOperateurs();
    // Sets Affiche of the selected (or current) routes, runs.
    void ChangeAffichageRoute(bool Afficher);
    void ChangeAffichageCourse(bool Afficher);
    // The create, modify and delete commands of the list on screen.
    void CreerOption();
    void ModifierOption();
    void EffacerOption();

    commandbars::CommandBars* bars() const { return bars_; }

    // Fills the general tab from Options and the setting EcartCompactage.
    void TransfertOptions();
    // Saves the general tab and the colours through OptionsWriter; false when any of it failed.
    bool EnregistreOptions();
    // The tool click of the command bar, by tool name.
    void ActiveBar_ToolClick(const QString& tool);
    // Asks, when something changed, whether to save; true when the window may close.
    bool QueryUnload();

    // The setting's text for a compaction button, and the button of a text (1 for any unknown text).
    static QString ecartCompactage(int button);
    static int boutonCompactage(const QString& text);

    void reject() override;   // Esc, the close box and "Fermer" all pass the closing question

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;   // activation: the rights and the address filter shown again

private:
    QWidget* buildGeneral();
    void buildListes();
    QWidget* buildCouleurs();
    QWidget* buildFTP();
    void remplitCouleurs();
    QLabel& swatch(int niveau, bool a, bool back) const;   // of level 1 to 4: its text or background colour
    void changeAffichage(grid::DataGrid& grille, bool afficher);
    void sortAdresses();
    void popup(grid::DataGrid& grille, int button);
    void marque() { OptionsGeneralesModifiees = true; }
    void EffacerHistorique();
    void SignetsOption_Click(int tab);
    void layoutBox();
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    // The keys of a list and of a tool that has the keyboard; true when taken.
    bool listKey(QObject* watched, const QKeyEvent& key);
    void toolsInTabOrder();

    void laisseAdresses();   // at closing: the shared address lists without this window's filter and sort

    QMainWindow* host_;
    commandbars::CommandBars* bars_;
};

} // namespace options
