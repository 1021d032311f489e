/*
 * Shows a small modal window whose one button runs the stored update updateBugRouteCourses and
 * reports the outcome. AfficheSpecial tests the operator's right, then creates the window, runs it
 * and deletes it; the click handler closes it only when the update raised no error.
 */
#include "options/DataFixWindow.h"

#include "options/AccesOptions.h"

#include "data/VelmoranData.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace options {

FenSpecial::FenSpecial(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FenSpecial"));
    setWindowTitle(QStringLiteral("Special!!!"));
    setWindowFlags(ui::fixedDialogFlags(Qt::Tool));
    setFixedSize(ui::twipsToPixels(2670), ui::twipsToPixels(945));
    cmdUpdateDatabase = new QPushButton(QStringLiteral("Update"), this);
    cmdUpdateDatabase->setObjectName(QStringLiteral("cmdUpdateDatabase"));
    cmdUpdateDatabase->setDefault(true);
    auto* l = new QHBoxLayout(this);
    l->addWidget(cmdUpdateDatabase);
    connect(cmdUpdateDatabase, &QPushButton::clicked, this, &FenSpecial::cmdUpdateDatabase_Click);
}

void FenSpecial::cmdUpdateDatabase_Click()
{
    qint64 changed = -1;
    services::ErrorTrap trap(QStringLiteral("Erreur lors de la mise à jour de la base de données."));
    // A failure inside the step leaves changed at -1, and the test below returns before that value
    // is read.
    trap.step([&] { changed = data::VelmoranData::instance().run(QStringLiteral("updateBugRouteCourses")); });
    if (trap.failed()) return;   // reported; the window stays for another try
    ui::Prompt::message(QStringLiteral("Velmoran"),
                        changed == 1 ? QStringLiteral("La mise-a-jour s'est effectuee sans problemes. Redemarrez "
                                                      "l'application pour voir les changements.")
                                     : QStringLiteral("Aucun changement n'a été fait à la base de données."));
    accept();
}

void AfficheSpecial(QWidget* parent)
{
    // accesPermis shows the refusal itself, so nothing more is said here.
    if (!accesPermis(services::Right::AccesOptionsModifier)) return;
    auto* w = new FenSpecial(parent);
    ui::Prompt::runModal(*w);
    // The modal run has ended by now; without this, a window with a parent would live on until the
    // parent is destroyed.
    delete w;
}

} // namespace options
