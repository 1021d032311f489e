#pragma once
// The options window: a modal window of nine tabs under its command bar. This
// class holds the frame (bands, tools, tool click, keys, layout of the client
// area, closing question) and the general tab: the recall gap and the layout
// switches of `Options`, the compaction schedule (setting EcartCompactage),
// the history purge and the minimum-date box. The other tabs are not built yet
// and show empty pages.
//
// OptionsGeneralesModifiees says whether closing asks to save. It is cleared
// once the window has been filled, not at later activations: a change stays
// counted after an editor or the telephone list opened from here has closed.

#include <QDialog>
#include <QList>

class QCheckBox;
class QMainWindow;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace commandbars { class CommandBars; }
namespace controls { class DatePicker; class TimePicker; }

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

    bool OptionsGeneralesModifiees = false;

    commandbars::CommandBars* bars() const { return bars_; }

    // Fills the general tab from Options and the setting EcartCompactage.
    void TransfertOptions();
    // Writes the general tab to Options and the setting; false when a step failed.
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

private:
    QWidget* buildGeneral();
    void marque() { OptionsGeneralesModifiees = true; }
    void EffacerHistorique();
    void SignetsOption_Click(int tab);
    void layoutBox();
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

    QMainWindow* host_;
    commandbars::CommandBars* bars_;
};

} // namespace options
