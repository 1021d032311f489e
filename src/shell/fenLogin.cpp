/*
 * Runs the login dialog: it fills the operator list, passes the chosen code and the typed password
 * to checkLogin, and acts on the answer. Leaving the dialog means hiding it, so a caller learns
 * the outcome from SuccesLogin and programmeTermine. The first is true only after an accepted
 * login; the second separates a program ended by an error from a plain cancel.
 */
#include "shell/fenLogin.h"

#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/StringTable.h"
#include "shell/FenetrePrincipale1.h"
#include "shell/LoginCheck.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace shell {

fenLogin::fenLogin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fenLogin"));
    setWindowTitle(QStringLiteral("Identification"));
    setModal(true);

    CNomUsager = new controls::DataCombo(this, false);
    CNomUsager->setObjectName(QStringLiteral("CNomUsager"));
    CNomUsager->setMinimumWidth(220);
    // Without a list no code can be chosen; the check reports what fails.
    services::ignoringFailure([this] {
        CNomUsager->bind(QStringLiteral("QueryOperateurs"), QStringLiteral("ListeOperateur"), QStringLiteral("CodeOp"));
    });

    CPassword = new QLineEdit(this);
    CPassword->setObjectName(QStringLiteral("CPassword"));
    CPassword->setEchoMode(QLineEdit::Password);
    CPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // "*"

    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BOK->setAutoDefault(true);
    BAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    BAnnuler->setObjectName(QStringLiteral("BAnnuler"));
    // Without auto-default, Annuler does not become the default button when it has the focus, so
    // Enter still means OK there.
    BAnnuler->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Nom d'usager:"), this), 0, 0);
    grid->addWidget(CNomUsager, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Mot de passe:"), this), 1, 0);
    grid->addWidget(CPassword, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BOK);
    buttons->addWidget(BAnnuler);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // Taken after the layout is filled, since the size hint depends on what it holds.
    setFixedSize(sizeHint());

    connect(BOK, &QPushButton::clicked, this, &fenLogin::BOK_Click);
    connect(BAnnuler, &QPushButton::clicked, this, &fenLogin::reject);
}

QString fenLogin::codeOperateur() const { return CNomUsager->boundText(); }

void fenLogin::showEvent(QShowEvent* e)
{
    // The centre is worked out on each showing. With an available area of 1920 by 1040 at the
    // origin and a dialog of 300 by 120, the corner goes to (959 - 149, 519 - 59), that is (810,
    // 460).
    QDialog::showEvent(e);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (premiereActivation_) {
        // The first display shows the first operator of the list.
        premiereActivation_ = false;
        // Later showings skip this and keep the operator chosen before. An empty list has no index
        // 0 to select.
        if (CNomUsager->count() > 0) CNomUsager->setCurrentIndex(0);
    }
    CPassword->setFocus();
}

bool fenLogin::event(QEvent* e)
{
    // Coming back to the dialog from another window puts the keyboard on the password again,
    // whichever field had it before.
    if (e->type() == QEvent::WindowActivate) CPassword->setFocus();
    return QDialog::event(e);
}

void fenLogin::reject()
{
    // The base reject is not called, so the rejected signal is not sent; the flag carries the
    // answer.
    SuccesLogin = false;
    hide();
}

void fenLogin::BOK_Click()
{
    // A failure of the check, or of showing the main window once it passed, ends the
    // program (the error's only choice is "Fermer"): nothing leaves this handler as an exception.
    services::ErrorTrap trap(services::LoadResString(str::ErrorCheckingPassword), 1);
    // Filled inside the guarded step. If the step fails, this holds no answer, which is why
    // leaving() is tested before the switch.
    LoginResult result;
    trap.step([&] {
        result = checkLogin(data::VelmoranData::instance().rsQueryOperateurs(), codeOperateur(), CPassword->text());
    });
    if (trap.leaving()) return termine();
    switch (result.issue) {
    case LoginResult::Issue::UnknownCode:
        services::TraiteErreur(services::LoadResString(str::UnknownOperator), 2);
        CNomUsager->setFocus();
        break;
    case LoginResult::Issue::WrongPassword:
        services::TraiteErreur(services::LoadResString(str::WrongPassword), 2);
        // The next typing replaces the wrong password.
        CPassword->setFocus();
        CPassword->selectAll();
        break;
    case LoginResult::Issue::Accepted:
        // The operator is set before the main window is prepared and shown, so that code run by
        // AddActiveForms already finds the current operator.
        services::setCurrentOperator(result.op);
        SuccesLogin = true;
        hide();
        trap.step([] {
            if (auto* main = services::Forms::find<FenetrePrincipale1>()) {
                main->AddActiveForms();
                main->show();
            }
        });
        // The login had passed by then; termine takes SuccesLogin back to false, so a main window
        // that failed to show does not count as a login.
        if (trap.leaving()) termine();
        break;
    }
}

void fenLogin::termine()
{
    programmeTermine_ = true;
    SuccesLogin = false;
    hide();
}

} // namespace shell
