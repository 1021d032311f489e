/*
 * Builds a fixed-width dialog out of labels and two buttons, and on request starts the first
 * system-information program it can find. The list of programs is one static shared by the whole
 * class, so replacing it affects later clicks in an instance that is already open. The constructor
 * does the layout and the wiring.
 */
#include "shell/fenAbout.h"

#include "platform/ui/DialogFlags.h"
#include "services/ErrorRoutine.h"
#include "services/StringTable.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>

namespace shell {

namespace {
// Returned by reference because the setter assigns through it. The list is built on the first call
// and lives until the program ends, so it can be replaced before a dialog exists.
QStringList& candidates()
{
    // Desktop system-information programs, most specific first.
    static QStringList list = {QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"),
                               QStringLiteral("gnome-system-monitor"), QStringLiteral("plasma-systemmonitor"),
                               QStringLiteral("ksysguard")};
    return list;
}
} // namespace

void fenAbout::setSysInfoCandidates(const QStringList& programs) { candidates() = programs; }

fenAbout::fenAbout(QWidget* parent)
    : QDialog(parent, ui::fixedDialogFlags(Qt::Tool))
{
    setObjectName(QStringLiteral("fenAbout"));
    setWindowTitle(QStringLiteral("À propos de Velmoran"));

    // The dialog is the parent and deletes the labels. The object name lets findChild reach the
    // notice and maker labels, which no member holds.
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        return l;
    };
    picIcon = label("picIcon", {});
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    lblTitle = label("lblTitle", QStringLiteral("Velmoran"));
    QFont big = lblTitle->font();
    big.setBold(true);
    // Scaled from the label's own font: 10 points give a 14-point title.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblTitle->setFont(big);
    lblVersion = label("lblVersion", QStringLiteral("Version ") + QCoreApplication::applicationVersion());
    lblDescription = label("lblDescription",
        QStringLiteral("Logiciel d'aide à la répartition pour les organismes de transports adaptés."));
    lblDisclaimer = label("lblDisclaimer", QStringLiteral("Avertissement: "));
    auto* notice = label("lblNotice", QStringLiteral(
        "Ce logiciel est protégé par les lois sur le droit d'auteur. Toute reproduction ou distribution "
        "non autorisée est interdite."));
    auto* maker = label("lblMaker", QStringLiteral("Velmoran, logiciel de répartition du transport adapté."));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&Info Système"), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));

    auto* g = new QGridLayout(this);
    g->addWidget(picIcon, 0, 0, 2, 1, Qt::AlignTop);
    g->addWidget(lblTitle, 0, 1);
    g->addWidget(lblVersion, 1, 1);
    g->addWidget(lblDescription, 2, 1);
    g->addWidget(lblDisclaimer, 3, 0, 1, 2);
    g->addWidget(notice, 4, 0, 1, 2);
    g->addWidget(maker, 5, 0, 1, 2);
    g->addWidget(cmdOK, 0, 2);
    g->addWidget(cmdSysInfo, 1, 2);
    setFixedWidth(460);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &fenAbout::StartSysInfo);
}

void fenAbout::StartSysInfo()
{
    // findExecutable gives an empty path for a name it cannot find, and a program that fails to
    // start also passes the turn to the next one. The message below therefore comes only when the
    // whole list has failed or is empty.
    for (const QString& program : candidates()) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
    }
    services::TraiteErreur(services::LoadResString(str::SystemInfoUnavailable), 2);
}

} // namespace shell
