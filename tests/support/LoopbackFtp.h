#pragma once
// FTP servers on the loopback address for the tests (Debian's python3-pyftpdlib
// and python3-openssl), port chosen by the system, stopped when destroyed:
//  - LoopbackFtp: one user "op" / "s3cret" writing into `root`; plain FTP, or
//    FTPS (explicit TLS required) with a certificate and its key;
//  - SilentServer: takes connections and never says a word (a hung server),
//    printing "accepted" when a client connects; stop() ends it early, as a
//    server going down.
// selfSignedCertificate() makes a certificate for 127.0.0.1 that is its own
// authority, as a service's own certificate authority would be.

#include <QDir>
#include <QProcess>
#include <QString>

namespace testsupport {

// A Python server started with its script and arguments, which prints its port first.
class LoopbackServer {
public:
    ~LoopbackServer() { stop(); }
    void stop()
    {
        server_.kill();
        server_.waitForFinished(5000);
    }
    int port() const { return port_; }
    QString url() const { return QStringLiteral("ftp://127.0.0.1:%1/").arg(port_); }
    qint64 processId() const { return server_.processId(); }
    // The next line the server prints, trimmed; empty when none comes within `ms`.
    QByteArray nextLine(int ms = 30000)
    {
        // A line may come in pieces (Python writes a line's end on its own).
        while (!server_.canReadLine())
            if (!server_.waitForReadyRead(ms)) return {};
        return server_.readLine().trimmed();
    }

protected:
    void start(const QString& script, const QStringList& args = {})
    {
        // Debian's python3, where python3-pyftpdlib installs.
        server_.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
        port_ = nextLine(10000).toInt();
    }

private:
    QProcess server_;
    int port_ = 0;
};

class LoopbackFtp : public LoopbackServer {
public:
    struct Tls {
        QString certificate;   // PEM files
        QString key;
    };

    // `readBytesPerSecond` > 0: the server takes the uploaded data that slowly, as over a poor line.
    explicit LoopbackFtp(const QString& root, const Tls& tls = {}, int readBytesPerSecond = 0)
    {
        QString script = QStringLiteral(
            "import sys\n"
            "from pyftpdlib.authorizers import DummyAuthorizer\n"
            "from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler, TLS_DTPHandler, ThrottledDTPHandler\n"
            "from pyftpdlib.servers import FTPServer\n"
            // libcurl secures the data connection before it sends STOR, where this
            // server's data channel would close for data it did not wait for yet.
            "class D(TLS_DTPHandler):\n"
            "    def readable(self): return self._ssl_accepting or super().readable()\n"
            "a = DummyAuthorizer(); a.add_user('op', 's3cret', sys.argv[1], perm='elradfmw')\n"
            "if len(sys.argv) > 3:\n"
            "    h = TLS_FTPHandler; h.certfile = sys.argv[3]; h.keyfile = sys.argv[4]; h.dtp_handler = D\n"
            "    h.tls_control_required = True; h.tls_data_required = True\n"
            "else:\n"
            "    h = FTPHandler\n"
            "if int(sys.argv[2]) > 0:\n"
            "    ThrottledDTPHandler.read_limit = int(sys.argv[2]); h.dtp_handler = ThrottledDTPHandler\n"
            "h.authorizer = a\n"
            "s = FTPServer(('127.0.0.1', 0), h)\n"
            "print(s.address[1], flush=True)\n"
            "s.serve_forever()\n");
        QStringList args{root, QString::number(readBytesPerSecond)};
        if (!tls.certificate.isEmpty()) args << tls.certificate << tls.key;
        start(script, args);
    }
};

class SilentServer : public LoopbackServer {
public:
    SilentServer()
    {
        start(QStringLiteral("import socket\ns=socket.socket();s.bind(('127.0.0.1',0));"
                             "s.listen();print(s.getsockname()[1],flush=True)\n"
                             "c=[]\nwhile True:\n c.append(s.accept()); print('accepted', flush=True)"));
    }
};

// Writes cert.pem and key.pem into `folder`; false when openssl fails.
inline bool selfSignedCertificate(const QString& folder, LoopbackFtp::Tls* tls)
{
    tls->certificate = QDir(folder).filePath(QStringLiteral("cert.pem"));
    tls->key = QDir(folder).filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), tls->key, QStringLiteral("-out"), tls->certificate});
    return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
}

} // namespace testsupport
