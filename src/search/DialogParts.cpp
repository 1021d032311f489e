/*
 * Builds the pieces the search dialogs have in common and titles their messages, with a fixed name
 * to fall back on when the application has none set.
 */
#include "search/DialogParts.h"

#include "services/RequiredMark.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>

namespace search {

QString applicationTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Velmoran") : name;
}

void missingSortKey(QWidget* control)
{
    services::refuseField(control, applicationTitle(), QStringLiteral("Vous devez fournir une clef de tri."));
}

OkCancel addOkCancel(QDialog& dialog, QBoxLayout& into)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("BOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), &dialog);
    cancel->setObjectName(QStringLiteral("BAnnuler"));
    row->addWidget(ok);
    row->addWidget(cancel);
    into.addLayout(row);
    // Annuler is wired here, but OK is left unconnected: the caller must connect it and decide
    // when to accept, as FenFiltres does with BOK_Click.
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return {ok, cancel};
}

} // namespace search
