#include "shell/fenLogin.h"

#include "data/NewDatabase.h"
#include "data/VelmoranData.h"
#include "platform/controls/DataCombo.h"
#include "services/CurrentOperator.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/StringTable.h"
#include "shell/FenetrePrincipale1.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVariant>

namespace shell {

bool motDePasseValide(const QVariant& stored, const QString& typed)
{
    if (stored.isNull()) return false;
    const QString text = stored.toString();
    if (text.isEmpty()) return typed.isEmpty();
    return data::verifyPassword(text, typed);
}

fenLogin::fenLogin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fenLogin"));
    setWindowTitle(QStringLiteral("Identification"));
    setModal(true);

    CNomUsager = new controls::DataCombo(this, false);
    CNomUsager->setObjectName(QStringLiteral("CNomUsager"));
    CNomUsager->setMinimumWidth(220);
    try {
        CNomUsager->bind(QStringLiteral("QueryOperateurs"), QStringLiteral("ListeOperateur"), QStringLiteral("CodeOp"));
    } catch (...) {
        // Without a list no code can be chosen; the check reports what fails.
        services::forgetPendingErrors();
    }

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
    setFixedSize(sizeHint());

    connect(BOK, &QPushButton::clicked, this, &fenLogin::BOK_Click);
    connect(BAnnuler, &QPushButton::clicked, this, &fenLogin::reject);
}

QString fenLogin::codeOperateur() const { return CNomUsager->boundText(); }

void fenLogin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (premiereActivation_) {
        // The first display shows the first operator of the list.
        premiereActivation_ = false;
        if (CNomUsager->count() > 0) CNomUsager->setCurrentIndex(0);
    }
    CPassword->setFocus();
}

bool fenLogin::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) CPassword->setFocus();
    return QDialog::event(e);
}

void fenLogin::reject()
{
    SuccesLogin = false;
    hide();
}

void fenLogin::BOK_Click()
{
    enum class Issue { Inconnu, Invalide, Accepte };
    Issue issue = Issue::Inconnu;
    services::CurrentOperator op;
    // A failure of the check, or of showing the main window once it passed, ends the
    // program: nothing may leave this handler as an exception.
    const auto echec = [this] {
        services::notePendingException();
        if (services::TraiteErreur(services::LoadResString(13310), 1) == services::ResultEnd) {
            programmeTermine_ = true;
            SuccesLogin = false;
            hide();
        }
    };
    try {
        const QString code = codeOperateur();
        db::Recordset& rs = data::VelmoranData::instance().rsQueryOperateurs();
        if (!rs.isOpen()) rs.open();
        // The code is compared as a value: any character it holds matches exactly.
        bool found = false;
        if (!code.isEmpty() && rs.recordCount() > 0) {
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                if (rs.value(QStringLiteral("CodeOp")).toText() == code) {
                    found = true;
                    break;
                }
        }
        if (found) {
            issue = motDePasseValide(rs.value(QStringLiteral("Password")).toVariant(), CPassword->text())
                        ? Issue::Accepte : Issue::Invalide;
            if (issue == Issue::Accepte) {
                op.CodeOp = rs.value(QStringLiteral("CodeOp")).toText();
                for (int i = 0; i < services::kRightCount; ++i) {
                    const auto right = static_cast<services::Right>(i);
                    const db::Value v = rs.value(services::rightColumn(right));
                    op.setRight(right, v.isNull() ? std::nullopt : std::optional<bool>(v.toBool()));
                }
            }
        }
    } catch (...) {
        echec();
        return;
    }

    switch (issue) {
    case Issue::Inconnu:
        services::TraiteErreur(services::LoadResString(13320), 2);
        CNomUsager->setFocus();
        break;
    case Issue::Invalide:
        services::TraiteErreur(services::LoadResString(13330), 2);
        // The next typing replaces the wrong password.
        CPassword->setFocus();
        CPassword->selectAll();
        break;
    case Issue::Accepte:
        services::setCurrentOperator(op);
        SuccesLogin = true;
        hide();
        try {
            if (auto* main = services::Forms::find<FenetrePrincipale1>()) {
                main->AddActiveForms();
                main->show();
            }
        } catch (...) {
            echec();
        }
        break;
    }
}

} // namespace shell
