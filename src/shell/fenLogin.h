#pragma once
// The login: the operator chooses an operator code and types that operator's
// password. Tries are unlimited; the dialog stays open until a password is
// accepted or the operator cancels. An accepted login makes that operator the
// current operator (code and rights read once from the row), shows the main
// window, and leaves `rsQueryOperateurs` on the operator's row.
//
// Passwords are stored as hashes of their upper-cased text, so case is ignored.
// A Null password never logs in; one stored as empty text logs in with an
// empty password only.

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
    bool premiereActivation_ = true;
    bool programmeTermine_ = false;
};

// True when the typed password matches the stored one (Null never matches;
// empty text matches an empty entry only; a hash is checked without regard to case).
bool motDePasseValide(const QVariant& stored, const QString& typed);

} // namespace shell
