#include "options/FTPModule.h"

#include "options/FenOptions.h"
#include "data/VelmoranData.h"
#include "platform/controls/FormControls.h"
#include "platform/settings/Registry.h"
#include "services/ErrorTrap.h"
#include "services/Forms.h"
#include "services/FtpTransfer.h"
#include "services/RuntimeError.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <optional>

#include "platform/files/ZipFile.h"

namespace options {

namespace {

void ajouteLigne(const QString& line)
{
    services::JournalFTP() += line + QStringLiteral("\r\n");
    AfficheJournalFTP();
}

struct CurseurSablier {
    CurseurSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CurseurSablier() { QApplication::restoreOverrideCursor(); }
};

} // namespace

BackupPaths backupPaths(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = info.dir().filePath(info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName());
    return {stem + QStringLiteral("-backup") + suffix, stem + QStringLiteral("-backup.zip")};
}

QString serveurFTPParDefaut()
{
    const auto read = settings::Registry::read(QStringLiteral("ServeurFTP"));
    return read.ok() ? read.text : QStringLiteral("ftp://sauvegarde.velmoran.local/");
}

bool ftpNonChiffreAutorise()
{
    return settings::Registry::read(QStringLiteral("FTPNonChiffre")).text == QLatin1String("1");
}

bool TransfereBaseFTP(net::FtpRequest request)
{
    net::FtpUploader* uploader = services::ftpConnection();
    if (!uploader || uploader->isBusy()) return false;
    std::optional<CurseurSablier> sablier(std::in_place);
    services::JournalFTP().clear();
    ajouteLigne(QStringLiteral("Copie de la base de donnee..."));

    services::ErrorTrap trap(QStringLiteral("Erreur lors du transfert des donnees."), 0);
    // Whatever the operator answers, a failed step is reported once and ends the upload there.
    auto step = [&](const std::function<void()>& body) {
        try {
            body();
            return true;
        } catch (...) {
            services::notePendingException();
        }
        sablier.reset();
        trap.report();
        return false;
    };
    auto& connection = data::VelmoranData::instance().VelmoranJet4();
    const BackupPaths paths = backupPaths(connection.dataSource());
    // The engine's own copy of the open database: consistent, committed data only.
    if (!step([&] {
            if (QFile::exists(paths.copy) && !QFile::remove(paths.copy))
                throw services::AppError(75, QStringLiteral("Impossible de remplacer ") + paths.copy);
            connection.execute(QStringLiteral("VACUUM INTO ?"), {db::Value(paths.copy)});
        }))
        return false;
    ajouteLigne(QStringLiteral("Compression de la base de donnee..."));
    if (!step([&] {
            QString error;
            if (!files::zipOneFile(paths.archive, paths.copy, QStringLiteral("Base de donnees de Velmoran"), &error))
                throw services::AppError(75, error);
        }))
        return false;
    if (!step([&] {
            if (!QFile::remove(paths.copy)) throw services::AppError(75, QStringLiteral("Impossible d'effacer ") + paths.copy);
        }))
        return false;
    ajouteLigne(QStringLiteral("Transfert de la base de donnee..."));
    request.localPath = paths.archive;
    request.remoteName = QStringLiteral("Velmoran.zip");
    request.allowPlainFtp = ftpNonChiffreAutorise();
    return step([&] {
        if (!uploader->send(std::move(request)))
            throw services::AppError(75, QStringLiteral("Un transfert est déjà en cours."));
    });
}

void AfficheJournalFTP()
{
    FenOptions* w = services::Forms::find<FenOptions>();
    if (!w || !w->txtFTPanswer) return;
    w->txtFTPanswer->setPlainText(services::JournalFTP());
    w->txtFTPanswer->verticalScrollBar()->setValue(w->txtFTPanswer->verticalScrollBar()->maximum());
    w->txtFTPanswer->repaint();
}

} // namespace options

namespace options {

QWidget* FenOptions::buildFTP()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    using controls::named;
    txtFTPServeur = named(new QLineEdit(serveurFTPParDefaut()), "txtFTPServeur");
    txtFTPusername = named(new QLineEdit, "txtFTPusername");
    txtFTPpassword = named(new QLineEdit, "txtFTPpassword");
    txtFTPpassword->setEchoMode(QLineEdit::Password);
    btnTransfererFTP = named(new QPushButton(QStringLiteral("Transférer")), "btnTransfererFTP");
    QFont bold = btnTransfererFTP->font();
    bold.setBold(true);
    btnTransfererFTP->setFont(bold);
    txtFTPanswer = named(new QPlainTextEdit, "txtFTPanswer");
    txtFTPanswer->setReadOnly(true);
    txtFTPanswer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtFTPanswer->setBackgroundRole(QPalette::Button);
    QPalette face = txtFTPanswer->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    txtFTPanswer->setPalette(face);
    auto* resultats = new QLabel(QStringLiteral("<u>Résultats</u>"));

    form->addRow(QStringLiteral("Serveur FTP"), txtFTPServeur);
    form->addRow(QStringLiteral("Nom de l'usager"), txtFTPusername);
    form->addRow(QStringLiteral("Mot de passe"), txtFTPpassword);
    form->addRow(QString(), btnTransfererFTP);
    form->addRow(resultats);
    form->addRow(txtFTPanswer);
    connect(btnTransfererFTP, &QPushButton::clicked, this, &FenOptions::btnTransfererFTP_Click);
    return page;
}

void FenOptions::btnTransfererFTP_Click()
{
    net::FtpRequest request;
    request.url = txtFTPServeur->text();
    request.userName = txtFTPusername->text();
    request.password = txtFTPpassword->text();
    TransfereBaseFTP(std::move(request));
    QCoreApplication::processEvents();
    txtFTPanswer->setPlainText(services::JournalFTP());
}

} // namespace options
