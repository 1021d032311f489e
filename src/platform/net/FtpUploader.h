#pragma once
// Sends one local file to an FTP server on a worker thread and reports the
// transfer's state numbers (3 connecting, 4 connected, 9 disconnecting,
// 10 disconnected, 11 error, 12 completed) as queued signals on the thread
// that owns the uploader. The file goes to a temporary name and is renamed to
// its final name only once complete, so a cut transfer leaves the earlier
// remote file as it was. FTPS with explicit TLS and certificate checks unless
// the request allows plain FTP. The password is used only by the worker and
// forgotten when the transfer ends; it never reaches a state's text.
// cancel() and the destructor end a transfer at once, whatever it waits on; after a
// cancel the part already stored is deleted from the server when it allows it.

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace net {

struct FtpRequest {
    QString url;            // "ftp://host[:port]/[folder/]"; a bare host is taken as ftp://host/
    QString userName;
    QString password;
    QString localPath;
    QString remoteName;     // the final name in the URL's folder
    bool allowPlainFtp = false;
    QString caFile;         // certificates to trust besides the system's; empty: the system's only
    long connectTimeoutSeconds = 20;
    long lowSpeedTimeoutSeconds = 60;   // a transfer slower than 1 byte/s for this long is abandoned
};

class FtpUploader : public QObject {
    Q_OBJECT
public:
    enum State { Connecting = 3, Connected = 4, Disconnecting = 9, Disconnected = 10, Error = 11, Completed = 12 };
    // What an Error state means for the operator.
    enum Failure {
        NoFailure,
        LoginRefused,           // user name or password refused
        Unreachable,            // no server at that address (or an address that does not read)
        NoEncryption,           // the server does not speak FTPS
        UntrustedCertificate,   // the server's certificate is signed by no authority trusted here
        CertificateFileUnreadable,   // the certificate file to trust cannot be read
        NoAnswer,               // connected, but the server stopped answering
        Cancelled,              // cancel() or the uploader's end
        OtherFailure,
    };
    Q_ENUM(Failure)

    explicit FtpUploader(QObject* parent = nullptr);
    ~FtpUploader() override;   // cancels a running transfer and waits for its worker

    // Starts the transfer and returns at once; false (nothing started) while one runs.
    bool send(FtpRequest request);
    bool isBusy() const { return busy_; }
    // Ends the running transfer without waiting on the server (an Error state,
    // failure Cancelled); nothing when none runs.
    void cancel();

signals:
    void stateChanged(int state, int responseCode, const QString& responseInfo);
    void failed(net::FtpUploader::Failure failure);   // right after the Error state
    void progress(qint64 sent, qint64 total);         // bytes of the file sent so far
    void finished(bool completed);

private:
    void run(FtpRequest request);
    void post(int state, int code = 0, const QString& info = {});

    std::thread worker_;
    std::atomic<bool> busy_{false};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> ending_{false};   // the uploader's end: nothing more is asked of the server
    std::mutex wakeMutex_;
    void* multi_ = nullptr;   // the worker's transfer loop while it runs, to wake it on cancel
};

}   // namespace net
