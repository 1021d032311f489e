#include "shell/ToolbarNameDialog.h"

#include "platform/ui/Prompt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

ToolbarNameDialog::ToolbarNameDialog(const QString& objectName, const QString& caption, const QString& preset)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblName = new QLabel(QStringLiteral("&Nom de la barre d'outils:"), this);
    txtToolbarName = new QLineEdit(preset, this);
    txtToolbarName->setObjectName(QStringLiteral("txtToolbarName"));
    lblName->setBuddy(txtToolbarName);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Annuler"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblName);
    layout->addWidget(txtToolbarName);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    connect(btnOk, &QPushButton::clicked, this, &ToolbarNameDialog::ok);
    connect(btnCancel, &QPushButton::clicked, this, &ToolbarNameDialog::cancel);
}

void ToolbarNameDialog::ok()
{
    if (txtToolbarName->text().trimmed().isEmpty()) {
        ui::Prompt::message(QStringLiteral("Velmoran"), QStringLiteral("Le nom de la barre d'outils ne peut être vide."),
                            ui::Buttons::Ok);
        return;
    }
    ToolbarName = txtToolbarName->text();
    accept();
}

void ToolbarNameDialog::cancel() { reject(); }

void ToolbarNameDialog::reject()
{
    // Esc and the close box cancel as "Annuler" does: no name, whatever was typed.
    ToolbarName.clear();
    QDialog::reject();
}

void ToolbarNameDialog::changeEvent(QEvent* event)
{
    // Leaving the dialog keeps what was typed so far.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        ToolbarName = txtToolbarName->text();
    QDialog::changeEvent(event);
}

frmNewToolbar::frmNewToolbar()
    : ToolbarNameDialog(QStringLiteral("frmNewToolbar"), QStringLiteral("Nouvelle barre d'outils"),
                        QStringLiteral("Personnel1"))
{
    txtToolbarName->installEventFilter(this);
}

bool frmNewToolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtToolbarName && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtToolbarName, &QLineEdit::selectAll);
    return ToolbarNameDialog::eventFilter(watched, event);
}

void frmNewToolbar::ShowNewToolbar(commandbars::CommandBars* targetActiveBar, QWidget* ownerForm)
{
    bars_ = targetActiveBar;
    if (ownerForm) setParent(ownerForm, windowFlags());
    ui::Prompt::runModal(*this);
}

frmRenameToolbar::frmRenameToolbar()
    : ToolbarNameDialog(QStringLiteral("frmRenameToolbar"), QStringLiteral("Renommer une barre d'outils"),
                        QStringLiteral("Personnel"))
{
}

void frmRenameToolbar::RenameToolbar(QWidget* ownerForm)
{
    if (ownerForm) setParent(ownerForm, windowFlags());
    ui::Prompt::runModal(*this);
}

} // namespace shell
