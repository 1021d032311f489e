#pragma once
// The login: the operator chooses an operator code and types that operator's
// password. Tries are unlimited; the dialog stays open until a password is
// accepted or the operator cancels. An accepted login makes that operator the
// current operator (code and rights read once from the row), shows the main
// window, and leaves `rsQueryOperateurs` on the operator's row.
//
// The check itself is checkLogin (LoginCheck.h).

#include <QDialog>

class QLineEdit;
class QPushButton;
namespace controls { class DataCombo; }

namespace shell {

class fenLogin : public QDialog {
    Q_OBJECT
public:
    explicit fenLogin(QWidget* parent = nullptr);

    bool SuccesLogin = false;
    // True when a failure of the check ended the program ("Fermer").
    bool programmeTermine() const { return programmeTermine_; }
    // The operator code bound in the code combo ("" when none is chosen).
    QString codeOperateur() const;

    controls::DataCombo* CNomUsager;
    QLineEdit* CPassword;
    QPushButton* BOK;
    QPushButton* BAnnuler;

public slots:
    void reject() override;   // Annuler, Esc and the close box

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void BOK_Click();
    void termine();   // the program ended from the check's error dialog
    bool premiereActivation_ = true;
    bool programmeTermine_ = false;
};

} // namespace shell
