#pragma once
// The customization window: stays open beside the main window while the
// operator rearranges the command bars (bands, their tools, a few settings).
// Created on first use and hidden, not closed, by "Fermer"; bound to the bars
// anew by each EnterCustomizeMode.

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace commandbars {
class BandsList;
class CategoriesList;
class CommandBars;
class ToolsList;
} // namespace commandbars

namespace shell {

class frmCustomize : public QDialog {
    Q_OBJECT
public:
    frmCustomize();

    // Binds the lists to the bars and shows the window modeless over ownerForm.
    void EnterCustomizeMode(commandbars::CommandBars* ActiveBar, QWidget* ownerForm);
    // The tool selected in the bars ("" for none): the buttons that act on one follow it.
    void setActiveCustomizeTool(const QString& tool);

    QTabWidget* tabStrip;
    commandbars::BandsList* custListBands;
    commandbars::CategoriesList* custListCategories;
    commandbars::ToolsList* custListTools;
    QPushButton* btnNew;
    QPushButton* btnRename;
    QPushButton* btnDelete;
    QPushButton* btnReset;
    QPushButton* btnDescription;
    QPushButton* btnModify;
    QCheckBox* chkLargeIcons;
    QCheckBox* chkTipsOnToolbars;
    QCheckBox* chkKeysInTips;
    QComboBox* cboAnimations;
    QPushButton* btnClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void bindLists();
    void nouveau();
    void renommer();
    void fermer();

    QPointer<commandbars::CommandBars> bars_;
    bool loading_ = false;
};

} // namespace shell
