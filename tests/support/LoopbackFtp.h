#pragma once
// A plain FTP server on the loopback address for the tests (Debian's
// python3-pyftpdlib), port chosen by the system, with one user "op" /
// "s3cret" writing into `root`; stopped when destroyed.

#include <QProcess>
#include <QString>

namespace testsupport {

class LoopbackFtp {
public:
    explicit LoopbackFtp(const QString& root)
    {
        const QString script = QStringLiteral(
            "import sys\n"
            "from pyftpdlib.authorizers import DummyAuthorizer\n"
            "from pyftpdlib.handlers import FTPHandler\n"
            "from pyftpdlib.servers import FTPServer\n"
            "a = DummyAuthorizer(); a.add_user('op', 's3cret', sys.argv[1], perm='elradfmw')\n"
            "h = FTPHandler; h.authorizer = a\n"
            "s = FTPServer(('127.0.0.1', 0), h)\n"
            "print(s.address[1], flush=True)\n"
            "s.serve_forever()\n");
        // Debian's python3, where python3-pyftpdlib installs.
        server_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, root});
        if (server_.waitForReadyRead(10000)) port_ = server_.readLine().trimmed().toInt();
    }
    ~LoopbackFtp()
    {
        server_.kill();
        server_.waitForFinished(5000);
    }
    int port() const { return port_; }

private:
    QProcess server_;
    int port_ = 0;
};

} // namespace testsupport
