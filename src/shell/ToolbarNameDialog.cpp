/*
 * Asks for a toolbar name and leaves the answer in ToolbarName. showOver runs the dialog modally;
 * OK goes through ok, while Annuler, Esc and the close box go through reject. Both ways end in
 * done, which marks the dialog as answered before it is hidden, so that changeEvent stops copying
 * the typed text.
 */
#include "shell/ToolbarNameDialog.h"

#include "platform/ui/Prompt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    connect(btnCancel, &QPushButton::clicked, this, &ToolbarNameDialog::reject);
}

void ToolbarNameDialog::showOver(QWidget* ownerForm)
{
    // The flags are passed again because setParent without them would turn the dialog into a plain
    // child widget.
    if (ownerForm) setParent(ownerForm, windowFlags());
    // Reset for each showing, or a second one would ignore a change of activation.
    answered_ = false;
    ui::Prompt::runModal(*this);
}

void ToolbarNameDialog::ok()
{
    // Trimming serves the test alone: blanks are refused, but " A " is stored with its spaces.
    if (txtToolbarName->text().trimmed().isEmpty()) {
        ui::Prompt::message(QStringLiteral("Velmoran"), QStringLiteral("Le nom de la barre d'outils ne peut être vide."),
                            ui::Buttons::Ok);
        return;
    }
    ToolbarName = txtToolbarName->text();
    accept();
}

void ToolbarNameDialog::reject()
{
    // Esc and the close box cancel as "Annuler" does: no name, whatever was typed.
    ToolbarName.clear();
    QDialog::reject();
}

void ToolbarNameDialog::done(int result)
{
    // Must come before QDialog::done, which hides the window and can trigger the activation
    // change.
    answered_ = true;
    QDialog::done(result);
}

void ToolbarNameDialog::changeEvent(QEvent* event)
{
    // Leaving the dialog keeps what was typed so far; the window system also
    // reports the dialog inactive while OK or Annuler hides it, which must not
    // undo the answer.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !answered_)
        ToolbarName = txtToolbarName->text();
    QDialog::changeEvent(event);
}

} // namespace shell
