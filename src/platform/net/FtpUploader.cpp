#include "platform/net/FtpUploader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QUrl>
#include <curl/curl.h>

#include <cstdio>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace net {

namespace {

constexpr long kCleanUpSeconds = 5;   // the removal of a cancelled transfer's part waits no longer

struct Transfer {
    std::atomic<bool>* cancel;
    std::function<void()> connected;
    std::function<void(curl_off_t sent)> sending;   // bytes of the file sent so far
    curl_socket_t data = CURL_SOCKET_BAD;            // the last connection opened: the file's
};

int onSocket(void* data, curl_socket_t socket, curlsocktype)
{
    static_cast<Transfer*>(data)->data = socket;
    return CURL_SOCKOPT_OK;
}

int onClose(void* data, curl_socket_t socket)
{
    auto* t = static_cast<Transfer*>(data);
    if (t->data == socket) t->data = CURL_SOCKET_BAD;
    return close(socket);
}

// What the library handed to the connection, less what the server has not acknowledged yet.
curl_off_t acknowledged(const Transfer& t, curl_off_t handed)
{
    int waiting = 0;
    if (t.data != CURL_SOCKET_BAD && ioctl(t.data, SIOCOUTQ, &waiting) == 0) handed -= waiting;
    return handed < 0 ? 0 : handed;
}

int onPrerequest(void* data, char*, char*, int, int)
{
    static_cast<Transfer*>(data)->connected();
    return CURL_PREREQFUNC_OK;
}

// Called by the library all along, also inside one long step of the transfer (a slow server
// takes the file a piece at a time while the step goes on): the bytes sent are read here.
int onProgress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent)
{
    auto* t = static_cast<Transfer*>(data);
    if (t->cancel->load()) return 1;
    if (t->sending) t->sending(acknowledged(*t, sent));
    return 0;
}

// The URL of the folder, without user information: credentials go through their own options.
QByteArray folderUrl(const QString& typed, bool* ok)
{
    QString text = typed.trimmed();
    if (!text.contains(QLatin1String("://"))) text = QStringLiteral("ftp://") + text;
    QUrl url(text, QUrl::StrictMode);
    *ok = url.isValid() && !url.host().isEmpty()
          && (url.scheme() == QLatin1String("ftp") || url.scheme() == QLatin1String("ftps"));
    url.setUserInfo({});
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    url.setPath(path);
    return url.toEncoded();
}

// What the operator is told, from the library's result and whether the server
// was reached at all.
FtpUploader::Failure failureOf(CURLcode rc, long reply, bool reached)
{
    switch (rc) {
    case CURLE_LOGIN_DENIED: return FtpUploader::LoginRefused;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: return FtpUploader::Unreachable;
    case CURLE_USE_SSL_FAILED: return FtpUploader::NoEncryption;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return FtpUploader::UntrustedCertificate;
    case CURLE_SSL_CACERT_BADFILE: return FtpUploader::CertificateFileUnreadable;
    case CURLE_OPERATION_TIMEDOUT: return reached ? FtpUploader::NoAnswer : FtpUploader::Unreachable;
    case CURLE_ABORTED_BY_CALLBACK: return FtpUploader::Cancelled;
    default: return reply == 530 ? FtpUploader::LoginRefused : FtpUploader::OtherFailure;
    }
}

}   // namespace

FtpUploader::FtpUploader(QObject* parent) : QObject(parent)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

FtpUploader::~FtpUploader()
{
    ending_ = true;
    cancel();
    if (worker_.joinable()) worker_.join();
}

bool FtpUploader::send(FtpRequest request)
{
    bool expected = false;
    if (!busy_.compare_exchange_strong(expected, true)) return false;
    if (worker_.joinable()) worker_.join();
    cancel_ = false;
    worker_ = std::thread([this, r = std::move(request)]() mutable { run(std::move(r)); });
    return true;
}

void FtpUploader::cancel()
{
    cancel_ = true;
    std::lock_guard lock(wakeMutex_);
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void FtpUploader::post(int state, int code, const QString& info)
{
    QMetaObject::invokeMethod(this, [this, state, code, info] { emit stateChanged(state, code, info); },
                              Qt::QueuedConnection);
}

void FtpUploader::run(FtpRequest request)
{
    bool completed = false;
    post(Connecting);
    bool urlOk = false;
    const QByteArray folder = folderUrl(request.url, &urlOk);
    const QByteArray finalName = request.remoteName.toUtf8();
    const QByteArray partName = finalName + ".part";
    const QByteArray user = request.userName.toUtf8();
    QByteArray password = request.password.toUtf8();
    request.password.fill(QLatin1Char('\0'));
    request.password.clear();
    auto fail = [this](int code, const QString& info, Failure failure) {
        post(Error, code, info);
        QMetaObject::invokeMethod(this, [this, failure] { emit failed(failure); }, Qt::QueuedConnection);
    };

    FILE* file = urlOk ? std::fopen(QFile::encodeName(request.localPath).constData(), "rb") : nullptr;
    if (!urlOk) {
        fail(0, QStringLiteral("Adresse du serveur invalide."), Unreachable);
    } else if (!file) {
        fail(0, QStringLiteral("Fichier introuvable: ") + request.localPath, OtherFailure);
    } else {
        CURL* curl = curl_easy_init();
        char errorText[CURL_ERROR_SIZE] = {};
        Transfer transfer{&cancel_, {}, {}};
        bool connectedSent = false;
        transfer.connected = [&] {
            if (!connectedSent) post(Connected);
            connectedSent = true;
        };
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        std::rewind(file);
        // Shown every tenth of a second at most, and once the file is all sent.
        curl_off_t shown = -1;
        QElapsedTimer sinceShown;
        sinceShown.start();
        transfer.sending = [&](curl_off_t sent) {
            if (sent == shown || (sinceShown.elapsed() < 100 && sent != size)) return;
            shown = sent;
            sinceShown.restart();
            QMetaObject::invokeMethod(this, [this, sent, size] { emit progress(sent, size); }, Qt::QueuedConnection);
        };
        const QByteArray url = folder + QUrl::toPercentEncoding(QString::fromUtf8(partName));
        curl_slist* after = nullptr;
        after = curl_slist_append(after, ("RNFR " + partName).constData());
        after = curl_slist_append(after, ("RNTO " + finalName).constData());

        const auto reach = [&](const QByteArray& target, Transfer& watch, long waitSeconds) {
            curl_easy_setopt(curl, CURLOPT_URL, target.constData());
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
            curl_easy_setopt(curl, CURLOPT_USE_SSL, request.allowPlainFtp ? CURLUSESSL_NONE : CURLUSESSL_ALL);
            if (!request.caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(request.caFile).constData());
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, waitSeconds);
            curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, waitSeconds);
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            // Closed at the end of the transfer, where a cancel still reaches it, not in a later clean-up.
            curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &watch);
        };
        reach(url, transfer, request.connectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READDATA, file);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, after);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, request.lowSpeedTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, onPrerequest);
        curl_easy_setopt(curl, CURLOPT_PREREQDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, onSocket);
        curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, onClose);
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &transfer);

        // The transfer is driven here rather than in one blocking call, so that a
        // cancel wakes it whatever it waits on (the greeting of a server that never answers).
        CURLM* multi = curl_multi_init();
        curl_multi_add_handle(multi, curl);
        {
            std::lock_guard lock(wakeMutex_);
            multi_ = multi;
        }
        CURLcode rc = CURLE_OK;
        bool done = false;
        while (!done) {
            if (cancel_) {
                rc = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                rc = CURLE_FAILED_INIT;
                break;
            }
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left))
                if (m->msg == CURLMSG_DONE) {
                    rc = m->data.result;
                    done = true;
                }
            if (!done && running == 0) done = true;   // nothing left to do without a result: treat as ended
            if (!done) curl_multi_poll(multi, nullptr, 0, 500, nullptr);
        }
        {
            std::lock_guard lock(wakeMutex_);
            multi_ = nullptr;
        }
        long reply = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
        curl_off_t sent = 0;
        curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &sent);
        curl_off_t connectTime = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
        // The last reply is the rename's (250) once the stored file was accepted.
        completed = rc == CURLE_OK && sent == size && reply >= 200 && reply < 300;
        if (completed) {
            if (shown != sent) QMetaObject::invokeMethod(this, [this, sent, size] { emit progress(sent, size); }, Qt::QueuedConnection);
            post(Completed);
        } else {
            const bool cancelled = rc == CURLE_ABORTED_BY_CALLBACK;
            QString info = cancelled ? QStringLiteral("Transfert annulé.")
                                     : QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
            if (!password.isEmpty()) info.replace(QString::fromUtf8(password), QStringLiteral("***"));
            fail(static_cast<int>(reply), info, failureOf(rc, reply, connectTime > 0));
        }
        post(Disconnecting);
        // Removed before its end, the connection is dropped without a farewell to the server.
        curl_multi_remove_handle(multi, curl);
        // A cancel once the file was being stored leaves its part on the server: removed,
        // when the server lets this user delete, on a connection of its own. Not at the
        // uploader's end, which waits on no server.
        if (rc == CURLE_ABORTED_BY_CALLBACK && connectedSent && !ending_) {
            curl_easy_reset(curl);
            curl_slist* remove = curl_slist_append(nullptr, ("DELE " + partName).constData());
            Transfer cleanUp{&ending_, {}, {}};   // the uploader's end stops it too
            reach(folder, cleanUp, kCleanUpSeconds);
            curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
            curl_easy_setopt(curl, CURLOPT_QUOTE, remove);
            curl_easy_setopt(curl, CURLOPT_TIMEOUT, kCleanUpSeconds);
            curl_easy_perform(curl);   // refused or unanswered: the part stays, as the server wants
            curl_slist_free_all(remove);
        }
        curl_easy_setopt(curl, CURLOPT_PASSWORD, "");
        curl_easy_cleanup(curl);
        curl_multi_cleanup(multi);
        curl_slist_free_all(after);
        std::fclose(file);
        post(Disconnected);
    }
    password.fill('\0');
    busy_ = false;
    QMetaObject::invokeMethod(this, [this, completed] { emit finished(completed); }, Qt::QueuedConnection);
}

}   // namespace net
