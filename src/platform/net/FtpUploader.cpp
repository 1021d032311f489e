#include "platform/net/FtpUploader.h"

#include <QFile>
#include <QMetaObject>
#include <QUrl>
#include <curl/curl.h>

#include <cstdio>

namespace net {

namespace {

struct Transfer {
    FtpUploader* uploader;
    std::atomic<bool>* cancel;
    std::function<void(int)> connected;
};

int onPrerequest(void* data, char*, char*, int, int)
{
    static_cast<Transfer*>(data)->connected(FtpUploader::Connected);
    return CURL_PREREQFUNC_OK;
}

int onProgress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(data)->cancel->load() ? 1 : 0;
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

}   // namespace

FtpUploader::FtpUploader(QObject* parent) : QObject(parent)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

FtpUploader::~FtpUploader()
{
    cancel_ = true;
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

    FILE* file = urlOk ? std::fopen(QFile::encodeName(request.localPath).constData(), "rb") : nullptr;
    if (!urlOk) {
        post(Error, 0, QStringLiteral("Adresse du serveur invalide."));
    } else if (!file) {
        post(Error, 0, QStringLiteral("Fichier introuvable: ") + request.localPath);
    } else {
        CURL* curl = curl_easy_init();
        char errorText[CURL_ERROR_SIZE] = {};
        Transfer transfer{this, &cancel_, {}};
        bool connectedSent = false;
        transfer.connected = [&](int) {
            if (!connectedSent) post(Connected);
            connectedSent = true;
        };
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        std::rewind(file);
        const QByteArray url = folder + QUrl::toPercentEncoding(QString::fromUtf8(partName));
        curl_slist* after = nullptr;
        after = curl_slist_append(after, ("RNFR " + partName).constData());
        after = curl_slist_append(after, ("RNTO " + finalName).constData());

        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READDATA, file);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, after);
        curl_easy_setopt(curl, CURLOPT_USE_SSL, request.allowPlainFtp ? CURLUSESSL_NONE : CURLUSESSL_ALL);
        if (!request.caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(request.caFile).constData());
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, request.connectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, request.lowSpeedTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, onPrerequest);
        curl_easy_setopt(curl, CURLOPT_PREREQDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

        const CURLcode rc = curl_easy_perform(curl);
        long reply = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
        curl_off_t sent = 0;
        curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &sent);
        // The last reply is the rename's (250) once the stored file was accepted.
        completed = rc == CURLE_OK && sent == size && reply >= 200 && reply < 300;
        if (completed) {
            post(Completed);
        } else {
            QString info = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
            if (!password.isEmpty()) info.replace(QString::fromUtf8(password), QStringLiteral("***"));
            post(Error, static_cast<int>(reply), info);
        }
        post(Disconnecting);
        curl_easy_setopt(curl, CURLOPT_PASSWORD, "");
        curl_easy_cleanup(curl);
        curl_slist_free_all(after);
        std::fclose(file);
        post(Disconnected);
    }
    password.fill('\0');
    busy_ = false;
    QMetaObject::invokeMethod(this, [this, completed] { emit finished(completed); }, Qt::QueuedConnection);
}

}   // namespace net
