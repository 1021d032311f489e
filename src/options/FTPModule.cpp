/*
 * Runs one back-up at a time as a chain of steps spread over two threads, and builds the options
 * window's tab that starts, shows and cancels it. TransfereBaseFTP finds or makes the Sauvegarde
 * tied to the current uploader; demarre then starts a worker that copies and zips, and envoie
 * hands the archive to the uploader. The worker never touches a widget or the step: it posts each
 * change to the window's thread, where etape_, the bar text and the log are written. The state
 * lives in Sauvegarde and the log in services, so the options window can be closed and reopened
 * during a back-up.
 */
#include "options/FTPModule.h"

#include "options/FenOptions.h"
#include "data/VelmoranData.h"
#include "platform/controls/FormControls.h"
#include "platform/db/Connection.h"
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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/files/ZipFile.h"

namespace options {

namespace {

// The whole log is kept outside the window, so a line added while the options window is closed is
// shown when the log is next displayed.
void ajouteLigne(const QString& line)
{
    services::JournalFTP() += line + QStringLiteral("\r\n");
    AfficheJournalFTP();
}

void AfficheEtatFTP();

// One back-up at a time, from its copy to the end of its transfer. A child of
// the main window's uploader, so that both end with that window, at once.
class Sauvegarde : public QObject {
public:
    // A successful back-up goes through these in order and returns to Aucune. The step changes
    // only on the window's thread, so the handlers can test it without a lock.
    enum Etape { Aucune, Copie, Compression, Transfert };

    explicit Sauvegarde(net::FtpUploader* uploader) : QObject(uploader), uploader_(uploader)
    {
        // Progress outside Transfert is dropped, so it cannot overwrite the text of another step.
        // The percentage is cut to a whole number: 50 bytes of 200 give 25. A total of 0 goes
        // straight to 100, which avoids the division.
        connect(uploader, &net::FtpUploader::progress, this, [this](qint64 sent, qint64 total) {
            if (etape_ != Transfert) return;
            envoye_ = sent;
            total_ = total;
            // All sent is not all stored: a slow server may still be taking what its side
            // of the connection holds. 100 % waits for the server's word.
            if (total > 0 && sent >= total)
                montre(99, QStringLiteral("Transfert: %1, en attente du serveur").arg(octetsEnvoyes()));
            else
                montre(total > 0 ? int(sent * 100 / total) : 100, QStringLiteral("Transfert: %1 (%p %)").arg(octetsEnvoyes()));
        });
        // This handler leaves etape_ as it is: the return to Aucune belongs to the finished
        // handler. The stop text therefore depends on failed being handled while the step is still
        // Transfert.
        connect(uploader, &net::FtpUploader::failed, this, [this](net::FtpUploader::Failure failure) {
            // The bar keeps the bytes the server had, and says the transfer stopped there.
            if (etape_ == Transfert)
                montre(pourcent_, (failure == net::FtpUploader::Cancelled ? QStringLiteral("Transfert annulé: %1")
                                                                          : QStringLiteral("Transfert interrompu: %1"))
                                      .arg(octetsEnvoyes()) + QStringLiteral(" envoyés"));
            ajouteLigne(conseilEchecFTP(failure));
        });
        // On success the sent count is set to the total, so the text shows the full size even if
        // the last progress signal fell short. After a failure the bar keeps what the failed
        // handler wrote. The second refresh is needed because montre ran while the step was still
        // Transfert, with "Annuler" enabled.
        connect(uploader, &net::FtpUploader::finished, this, [this](bool completed) {
            if (etape_ != Transfert) return;
            if (completed) {
                envoye_ = total_;
                montre(100, QStringLiteral("Transfert: %1 (%p %)").arg(octetsEnvoyes()));
            }
            etape_ = Aucune;
            AfficheEtatFTP();
        });
        // The copy is one SQL statement that reports nothing here, so its progress is read from
        // the size of the growing file five times a second. With a 120 MB database and 30 MB
        // written the bar shows 25. It stops at 99, since only the worker knows when the statement
        // has ended, and an empty or missing database is skipped to avoid dividing by zero.
        copie_.setInterval(200);
        connect(&copie_, &QTimer::timeout, this, [this] {
            if (etape_ != Copie || taille_ <= 0) return;
            montre(int(qMin<qint64>(99, QFileInfo(paths_.copy).size() * 100 / taille_)), QStringLiteral("Copie: %p %"));
        });
    }
    // The worker uses this object's members, so it must have ended before they go. Interrupting
    // first keeps the join from waiting for a whole copy, and a std::thread destroyed while
    // joinable would terminate the program.
    ~Sauvegarde() override
    {
        // The uploader, being destroyed, has ended its own transfer already.
        arreteCopie();
        if (worker_.joinable()) worker_.join();
    }

    Etape etape() const { return etape_; }
    int pourcent() const { return pourcent_; }
    QString texte() const { return texte_; }

    // Both refusals come before anything is changed, so a running back-up keeps its log, paths and
    // request. Everything the worker reads is set before the thread is created, and the database
    // path is passed to it by value.
    bool demarre(net::FtpRequest request)
    {
        if (etape_ != Aucune || uploader_->isBusy()) return false;
        // With the step at Aucune the previous worker has already posted its last call, so this
        // join is short. It cannot be left out: assigning a new thread to a joinable one
        // terminates the program.
        if (worker_.joinable()) worker_.join();
        services::JournalFTP().clear();
        request_ = std::move(request);
        annule_ = false;
        const QString database = data::VelmoranData::instance().VelmoranJet4().dataSource();
        paths_ = backupPaths(database);
        taille_ = QFileInfo(database).size();
        etape_ = Copie;
        montre(0, QStringLiteral("Copie: %p %"));
        ajouteLigne(QStringLiteral("Copie de la base de donnee..."));
        copie_.start();
        worker_ = std::thread([this, database] { prepare(database); });
        return true;
    }

    // During the copy or the compression this only asks: the step stays as it is until the worker
    // notices and posts annulee. During the transfer the uploader is told, and its signals bring
    // the step back to Aucune.
    void annule()
    {
        arreteCopie();
        if (etape_ == Transfert) uploader_->cancel();
    }

private:
    void arreteCopie()
    {
        // The flag is raised before the lock is taken. If the worker has not published its
        // connection yet, it will see the flag in its test before VACUUM. If it has, the lock
        // keeps the connection alive during interrupt(), because the worker needs the same lock to
        // withdraw the pointer.
        annule_ = true;
        std::lock_guard lock(mutex_);
        if (connexion_) connexion_->interrupt();
    }

    QString octetsEnvoyes() const
    {
        const QLocale fr(QLocale::French, QLocale::Canada);
        return QStringLiteral("%1 sur %2").arg(fr.formattedDataSize(envoye_), fr.formattedDataSize(total_));
    }

    void montre(int pourcent, const QString& texte)
    {
        // Kept as well as shown, so that a tab built later can start from the current percentage
        // and text.
        pourcent_ = pourcent;
        texte_ = texte;
        AfficheEtatFTP();
    }

    // Off the window's thread: the copy on a connection of its own (committed
    // data only, the program's writes go on meanwhile), then the archive.
    void prepare(const QString& database)
    {
        // Queued calls run on the thread this object lives in, in the order they were posted: the
        // switch to Compression comes before its percentages, and those before envoie. Qt drops
        // the calls still waiting when the object is destroyed.
        auto ensuite = [this](auto work) { QMetaObject::invokeMethod(this, work, Qt::QueuedConnection); };
        // Stopped, also by the program's end (when nothing more reaches the window): no copy is left.
        auto arretee = [&] {
            QFile::remove(paths_.copy);
            ensuite([this] { annulee(); });
        };
        try {
            // VACUUM INTO refuses a target file that already has content, so the copy of an
            // earlier back-up has to go first.
            if (QFile::exists(paths_.copy) && !QFile::remove(paths_.copy))
                throw services::AppError(75, QStringLiteral("Impossible de remplacer ") + paths_.copy);
            db::Connection connexion;
            connexion.setDataSource(database);
            connexion.open();
            {
                std::lock_guard lock(mutex_);
                connexion_ = &connexion;
            }
            // Declared after connexion and so destroyed before it: the pointer is cleared under
            // the lock before the connection closes, also when the statement throws. Without it
            // arreteCopie could interrupt a connection that no longer exists.
            struct Oublie {
                Sauvegarde* s;
                ~Oublie()
                {
                    std::lock_guard lock(s->mutex_);
                    s->connexion_ = nullptr;
                }
            } oublie{this};
            // The path is bound as a parameter, so an apostrophe in a folder name needs no
            // quoting.
            if (!annule_) connexion.execute(QStringLiteral("VACUUM INTO ?"), {db::Value(paths_.copy)});
        } catch (...) {
            // An interrupted statement also arrives here as an exception. Testing the flag first
            // makes it a cancellation and not an error report.
            if (annule_) return arretee();
            return ensuite([this, e = std::current_exception()] { echec(e); });
        }
        if (annule_) return arretee();
        // The timer is stopped from this posted call because a QTimer may only be stopped on its
        // own thread.
        ensuite([this] {
            copie_.stop();
            etape_ = Compression;
            montre(0, QStringLiteral("Compression: %p %"));
            ajouteLigne(QStringLiteral("Compression de la base de donnee..."));
        });
        QString error;
        // Starts at -1 so that 0 % is posted too. Only a change of the whole percentage is posted:
        // 0.421 and 0.428 both give 42 and cause one call, which keeps the window's event queue
        // short.
        int dernier = -1;
        const bool zipped = files::zipOneFile(paths_.archive, paths_.copy, QStringLiteral("Base de donnees de Velmoran"), &error,
                                              [&](double done) {
                                                  if (const int p = int(done * 100); p != dernier) {
                                                      dernier = p;
                                                      ensuite([this, p] {
                                                          if (etape_ == Compression) montre(p, QStringLiteral("Compression: %p %"));
                                                      });
                                                  }
                                                  return !annule_;
                                              });
        // Tested before the result, so that an archive abandoned on request is not reported as a
        // failed one.
        if (annule_) return arretee();
        if (!zipped)
            return ensuite([this, e = std::make_exception_ptr(services::AppError(75, error))] { echec(e); });
        // The copy must be gone before anything is sent: if it cannot be deleted, the back-up ends
        // here with an error and no transfer.
        if (!QFile::remove(paths_.copy)) {
            const QString why = QStringLiteral("Impossible d'effacer ") + paths_.copy;
            return ensuite([this, e = std::make_exception_ptr(services::AppError(75, why))] { echec(e); });
        }
        ensuite([this] { envoie(); });
    }

    void oublieDemande()
    {
        // The request carries the login, so it is emptied as soon as the uploader has taken it or
        // the back-up has ended before that.
        request_.password.fill(QLatin1Char('\0'));
        request_ = {};
    }

    void termine()
    {
        // Common end for a failure or a cancellation outside the uploader's own signals. Stopping
        // a timer that is already stopped does no harm, so it can be called from any step.
        copie_.stop();
        oublieDemande();
        etape_ = Aucune;
        AfficheEtatFTP();
    }

    // Whatever the operator answers, a failed step is reported once and ends the upload there.
    void echec(std::exception_ptr e)
    {
        // Done before the report, so the tab is already idle and "Transférer" usable while the
        // error is being dealt with.
        termine();
        // Reported, not stepped: "Réessayer" would only throw the same stored failure again.
        services::ErrorTrap trap(QStringLiteral("Erreur lors du transfert des donnees."), 0);
        // The exception was caught on the worker's thread and carried here as a pointer. Throwing
        // it again makes it the current exception, which notePendingException needs in order to
        // read it.
        try {
            std::rethrow_exception(e);
        } catch (...) {
            services::notePendingException();
            trap.report();
        }
    }

    // Reached only from the worker's stop. A cancelled transfer gets the same line through the
    // failed signal instead.
    void annulee()
    {
        termine();
        ajouteLigne(conseilEchecFTP(net::FtpUploader::Cancelled));
    }

    // Runs on the window's thread, posted by the worker once the archive is ready. The encryption
    // and certificate settings are read here, so a change made during the copy still counts.
    void envoie()
    {
        ajouteLigne(QStringLiteral("Transfert de la base de donnee..."));
        request_.localPath = paths_.archive;
        request_.remoteName = QStringLiteral("Velmoran.zip");
        request_.allowPlainFtp = ftpNonChiffreAutorise();
        request_.caFile = certificatFTP();
        // Set before send(), because the signal handlers ignore progress and the end of a transfer
        // in any other step. The total comes from the archive's size, so the bytes can be shown
        // before the first progress signal.
        etape_ = Transfert;
        envoye_ = 0;
        total_ = QFileInfo(paths_.archive).size();
        montre(0, QStringLiteral("Transfert: %p %"));
        const bool sent = uploader_->send(std::move(request_));
        oublieDemande();
        // demarre found the uploader free, but another transfer may have begun during the copy and
        // the compression.
        if (!sent) echec(std::make_exception_ptr(services::AppError(75, QStringLiteral("Un transfert est déjà en cours."))));
    }

    net::FtpUploader* uploader_;
    net::FtpRequest request_;
    // Written before the worker starts and left alone until the next start, so both threads can
    // read it without the lock.
    BackupPaths paths_;
    qint64 taille_ = 0;
    qint64 envoye_ = 0, total_ = 0;   // the archive's bytes the server has, of all of them
    Etape etape_ = Aucune;
    int pourcent_ = 0;
    QString texte_;
    QTimer copie_;   // follows the copy's size while it is written
    std::thread worker_;
    // Raised on the window's thread and polled by the worker between its stages and during the
    // compression.
    std::atomic<bool> annule_{false};
    // Guards connexion_ and nothing else.
    std::mutex mutex_;
    db::Connection* connexion_ = nullptr;   // the copy's connection while it is open
};

// The back-up of the main window's uploader (made with the first one), nullptr without one.
Sauvegarde* sauvegarde(bool create)
{
    // The uploader owns the Sauvegarde and deletes it as its child; the QPointer then turns null
    // by itself. The parent test keeps a back-up of a replaced uploader from being taken for the
    // current one.
    static QPointer<Sauvegarde> current;
    net::FtpUploader* uploader = services::ftpConnection();
    if (!uploader) return nullptr;
    if (current && current->parent() == uploader) return current;
    if (create) current = new Sauvegarde(uploader);
    return create ? current.data() : nullptr;
}

// The FTP tab follows the back-up: "Transférer" waits for its end, "Annuler" ends it.
void montreEtat(FenOptions& w)
{
    const Sauvegarde* s = sauvegarde(false);
    const bool enCours = s && s->etape() != Sauvegarde::Aucune;
    // The button that becomes usable first, so that the keyboard in the other goes to it.
    QPushButton* usable = enCours ? w.btnAnnulerFTP : w.btnTransfererFTP;
    QPushButton* done = enCours ? w.btnTransfererFTP : w.btnAnnulerFTP;
    // The order matters: a disabled button cannot take the focus, and disabling the one that has
    // it would make Qt pass it on along the tab order. The bar stays hidden until a first back-up
    // has set a text, then keeps its last result.
    usable->setEnabled(true);
    if (done->hasFocus()) usable->setFocus(Qt::OtherFocusReason);
    done->setEnabled(false);
    w.barFTPProgression->setVisible(s && !s->texte().isEmpty());
    if (s) {
        w.barFTPProgression->setValue(s->pourcent());
        w.barFTPProgression->setFormat(s->texte());
    }
}

void AfficheEtatFTP()
{
    FenOptions* w = services::Forms::find<FenOptions>();
    if (w && w->btnTransfererFTP) montreEtat(*w);
}

} // namespace

BackupPaths backupPaths(const QString& databasePath)
{
    // Only the last suffix is split off: "v1.2.mdb" gives "v1.2-backup.mdb" and "v1.2-backup.zip".
    // A name that is all suffix, such as ".mdb", has an empty base name, so the whole file name is
    // used as the stem.
    const QFileInfo info(databasePath);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = info.dir().filePath(info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName());
    return {stem + QStringLiteral("-backup") + suffix, stem + QStringLiteral("-backup.zip")};
}

QString serveurFTPParDefaut()
{
    const auto read = settings::Registry::read(QStringLiteral("ServeurFTP"));
    // A setting that reads correctly but is empty is kept, and the box then starts empty; the
    // built-in address serves only when the read fails.
    return read.ok() ? read.text : QStringLiteral("ftp://sauvegarde.velmoran.local/");
}

bool ftpNonChiffreAutorise()
{
    // Exactly "1" is required: "true" or " 1" leaves encryption compulsory.
    return settings::Registry::read(QStringLiteral("FTPNonChiffre")).text == QLatin1String("1");
}

QString certificatFTP()
{
    return settings::Registry::read(QStringLiteral("FTPCertificat")).text.trimmed();
}

bool TransfereBaseFTP(net::FtpRequest request)
{
    Sauvegarde* s = sauvegarde(true);
    return s && s->demarre(std::move(request));
}

bool sauvegardeFTPEnCours()
{
    const Sauvegarde* s = sauvegarde(false);
    return s && s->etape() != Sauvegarde::Aucune;
}

void AnnuleSauvegardeFTP()
{
    // Without a Sauvegarde there is nothing to do. On an idle one it only raises the stop flag,
    // which the next demarre lowers again.
    if (Sauvegarde* s = sauvegarde(false)) s->annule();
}

QString conseilEchecFTP(net::FtpUploader::Failure failure)
{
    using F = net::FtpUploader;
    // OtherFailure leaves the switch and shares the last sentence with any value not listed.
    switch (failure) {
    case F::NoFailure: return {};
    case F::LoginRefused:
        return QStringLiteral("Le serveur a refusé le nom d'usager ou le mot de passe: vérifiez-les et recommencez.");
    case F::Unreachable:
        return QStringLiteral("Le serveur est injoignable: vérifiez l'adresse du serveur (ftp://serveur/dossier/) "
                              "et la connexion au réseau.");
    case F::NoEncryption:
        return QStringLiteral("Le serveur refuse le chiffrement (FTPS). Demandez à son responsable de l'activer; "
                              "pour envoyer quand même en clair, voir le réglage FTPNonChiffre dans le README.");
    case F::UntrustedCertificate:
        return QStringLiteral("Le certificat du serveur n'est pas reconnu. Si le service a sa propre autorité de "
                              "certification, nommez son certificat dans le réglage FTPCertificat (voir le README).");
    case F::CertificateFileUnreadable:
        return QStringLiteral("Le fichier de certificat nommé par le réglage FTPCertificat est illisible: "
                              "vérifiez son chemin (voir le README).");
    case F::NoAnswer:
        return QStringLiteral("Le serveur ne répond plus: réessayez plus tard ou avisez son responsable.");
    case F::Cancelled:
        return QStringLiteral("Sauvegarde annulée: la sauvegarde précédente, s'il y en a une, reste sur le serveur.");
    case F::OtherFailure: break;
    }
    return QStringLiteral("Le transfert n'a pas abouti: la sauvegarde précédente, s'il y en a une, reste sur le serveur.");
}

void AfficheJournalFTP()
{
    FenOptions* w = services::Forms::find<FenOptions>();
    if (!w || !w->txtFTPanswer) return;
    // Replacing the text puts the view back at the top, hence the scroll to the newest line.
    // repaint() draws at once, without waiting for the event loop.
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
    btnAnnulerFTP = named(new QPushButton(QStringLiteral("Annuler")), "btnAnnulerFTP");
    barFTPProgression = named(new QProgressBar, "barFTPProgression");
    barFTPProgression->setRange(0, 100);
    txtFTPanswer = named(new QPlainTextEdit, "txtFTPanswer");
    txtFTPanswer->setReadOnly(true);
    txtFTPanswer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtFTPanswer->setBackgroundRole(QPalette::Button);
    QPalette face = txtFTPanswer->palette();
    // A text box paints its background with the Base colour, so giving it the button colour makes
    // the read-only log look like part of the page.
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    txtFTPanswer->setPalette(face);
    auto* resultats = new QLabel(QStringLiteral("<u>Résultats</u>"));

    form->addRow(QStringLiteral("Serveur FTP"), txtFTPServeur);
    form->addRow(QStringLiteral("Nom de l'usager"), txtFTPusername);
    form->addRow(QStringLiteral("Mot de passe"), txtFTPpassword);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnTransfererFTP);
    buttons->addWidget(btnAnnulerFTP);
    buttons->addWidget(barFTPProgression, 1);
    form->addRow(QString(), buttons);
    form->addRow(resultats);
    form->addRow(txtFTPanswer);
    connect(btnTransfererFTP, &QPushButton::clicked, this, &FenOptions::btnTransfererFTP_Click);
    connect(btnAnnulerFTP, &QPushButton::clicked, this, [] { AnnuleSauvegardeFTP(); });
    montreEtat(*this);   // a back-up started before the window opened goes on showing
    return page;
}

void FenOptions::btnTransfererFTP_Click()
{
    net::FtpRequest request;
    request.url = txtFTPServeur->text();
    request.userName = txtFTPusername->text();
    request.password = txtFTPpassword->text();
    // The result is not used: after a refused start the log is unchanged, and the same text is
    // simply shown again below.
    TransfereBaseFTP(std::move(request));
    QCoreApplication::processEvents();
    txtFTPanswer->setPlainText(services::JournalFTP());
}

} // namespace options
