/*
 * Sends files with FtpUploader to small servers on the loopback address and checks the states
 * reported, the kind of failure and what is left in the server's folder. A test starts its server,
 * puts spies on the uploader, calls send and then lets runToEnd process events until the transfer
 * finishes. State 12 marks a file that arrived and 11 a failure or a cancel; 9 and 10 close both
 * kinds of run. The file is stored under a name ending in .part and has its final name only once
 * it is complete.
 */
#include "platform/net/FtpUploader.h"
#include "support/LoopbackFtp.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>

using net::FtpRequest;
using net::FtpUploader;
using testsupport::LoopbackFtp;
using testsupport::SilentServer;

namespace {

// The states received until the transfer finishes (bounded wait).
QList<QList<QVariant>> runToEnd(FtpUploader& uploader, QSignalSpy& states)
{
    // The states spy is made by the caller before send, so that it misses nothing. This one is
    // made here, so the call must come before the finish is delivered; otherwise the loop waits
    // its full 30 seconds.
    QSignalSpy finished(&uploader, &FtpUploader::finished);
    QElapsedTimer timer;
    timer.start();
    while (finished.isEmpty() && timer.elapsed() < 30000) finished.wait(200);
    // Delivers what is still queued when the finish arrives, so the closing states are in the
    // list.
    QCoreApplication::processEvents();
    QList<QList<QVariant>> out;
    for (const auto& s : states) out << s;
    return out;
}

// Keeps the first argument of each state, its number; the text that can go with it is the third.
QList<int> numbers(const QList<QList<QVariant>>& states)
{
    QList<int> out;
    for (const auto& s : states) out << s.at(0).toInt();
    return out;
}

// A missing or unreadable file gives empty bytes, which cannot equal the filled file a test sent.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test a folder to send from and another for the server to store in, so no test sees
// another's files.
struct FtpUploaderTest : ::testing::Test {
    testsupport::TempDir local, remote;
    // Members are initialised in the order of their declaration, so local has to stay above this
    // line.
    QString file = local.file(QStringLiteral("my archive.zip"));
    void SetUp() override
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(200000, 'x'));
    }
    // A request that works against the plain server. A test changes the one field it is about, and
    // the failure can then be put down to that field.
    FtpRequest request(int port, const QString& password = QStringLiteral("s3cret")) const
    {
        FtpRequest r;
        r.url = QStringLiteral("ftp://127.0.0.1:%1/").arg(port);
        r.userName = QStringLiteral("op");
        r.password = password;
        r.localPath = file;
        r.remoteName = QStringLiteral("Velmoran.zip");
        r.allowPlainFtp = true;
        r.connectTimeoutSeconds = 5;
        return r;
    }
};

}   // namespace

TEST_F(FtpUploaderTest, SendsUnderTheFinalNameAndReportsTheStatesInOrder)
{
    LoopbackFtp server(remote.path());
    ASSERT_GT(server.port(), 0);
    FtpUploader uploader;
    QSignalSpy states(&uploader, &FtpUploader::stateChanged);
    QSignalSpy progress(&uploader, &FtpUploader::progress);
    ASSERT_TRUE(uploader.send(request(server.port())));
    // The refused call must not disturb the transfer under way: the states below are those of a
    // single run.
    EXPECT_FALSE(uploader.send(request(server.port()))) << "a second send while busy is refused";
    const auto got = runToEnd(uploader, states);
    EXPECT_EQ(numbers(got), (QList<int>{3, 4, 12, 9, 10}));
    ASSERT_FALSE(progress.isEmpty());
    // The last figures must reach the full 200000 bytes, both as sent and as total.
    EXPECT_EQ(progress.last().at(0).toLongLong(), 200000);
    EXPECT_EQ(progress.last().at(1).toLongLong(), 200000);
    EXPECT_EQ(readAll(remote.file(QStringLiteral("Velmoran.zip"))), readAll(file));
    // The temporary name must be gone once the file has its final one.
    EXPECT_FALSE(QFile::exists(remote.file(QStringLiteral("Velmoran.zip.part"))));
    EXPECT_FALSE(uploader.isBusy());
}

TEST_F(FtpUploaderTest, AWrongPasswordIsAnErrorThatNamesNoPasswordAndKeepsTheRemoteFile)
{
    LoopbackFtp server(remote.path());
    ASSERT_GT(server.port(), 0);
    // An earlier back-up under the same final name, to show that a failed login does not overwrite
    // or empty it.
    QFile previous(remote.file(QStringLiteral("Velmoran.zip")));
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("previous");
    previous.close();
    FtpUploader uploader;
    QSignalSpy states(&uploader, &FtpUploader::stateChanged);
    ASSERT_TRUE(uploader.send(request(server.port(), QStringLiteral("wrong-pass"))));
    const auto got = runToEnd(uploader, states);
    ASSERT_TRUE(numbers(got).contains(11));
    EXPECT_FALSE(numbers(got).contains(12));
    // A failed run closes with the same two states as a good one, so a caller can wait for them in
    // either case.
    EXPECT_EQ(numbers(got).mid(numbers(got).size() - 2), (QList<int>{9, 10}));
    // The text of each state is checked, as a server's reply or an address put into it could carry
    // the password.
    for (const auto& s : got) EXPECT_FALSE(s.at(2).toString().contains(QLatin1String("wrong-pass")));
    EXPECT_EQ(readAll(remote.file(QStringLiteral("Velmoran.zip"))), QByteArray("previous"));
}

TEST_F(FtpUploaderTest, AnUnreachableServerEndsInAnErrorWithinTheTimeOut)
{
    FtpUploader uploader;
    QSignalSpy states(&uploader, &FtpUploader::stateChanged);
    FtpRequest r = request(1);   // nothing listens on port 1
    ASSERT_TRUE(uploader.send(r));
    const auto got = runToEnd(uploader, states);
    // The run goes from 3 straight to 11: a server that was never reached gives neither 4 nor 12.
    EXPECT_EQ(numbers(got), (QList<int>{3, 11, 9, 10}));
}

TEST_F(FtpUploaderTest, PlainFtpIsRefusedUnlessAllowed)
{
    LoopbackFtp server(remote.path());
    ASSERT_GT(server.port(), 0);
    FtpUploader uploader;
    QSignalSpy states(&uploader, &FtpUploader::stateChanged);
    FtpRequest r = request(server.port());
    r.allowPlainFtp = false;   // the server offers no TLS
    ASSERT_TRUE(uploader.send(r));
    const auto got = runToEnd(uploader, states);
    EXPECT_TRUE(numbers(got).contains(11));
    // The login and the file would have been accepted, so the missing file shows that the refusal
    // came from the uploader.
    EXPECT_FALSE(QFile::exists(remote.file(QStringLiteral("Velmoran.zip"))));
}

// What went wrong, as the operator is to be told it, for each way a back-up server fails.
TEST_F(FtpUploaderTest, EachFailureIsToldForWhatItIs)
{
    // Three servers cover the cases: one without encryption, one with a self-signed certificate,
    // and one that accepts a connection and then says nothing.
    LoopbackFtp plain(remote.path());
    LoopbackFtp::Tls tls;
    ASSERT_TRUE(testsupport::selfSignedCertificate(local.path(), &tls));
    LoopbackFtp secure(remote.path(), tls);
    SilentServer hung;
    ASSERT_GT(plain.port(), 0);
    ASSERT_GT(secure.port(), 0);
    ASSERT_GT(hung.port(), 0);
    struct Case { const char* what; FtpRequest r; FtpUploader::Failure failure; };
    // The request is taken by value, so the change applies to a copy and each case stays a single
    // expression that shows only its difference.
    auto with = [](FtpRequest r, auto change) {
        change(r);
        return r;
    };
    const QList<Case> cases = {
        {"wrong password", request(plain.port(), QStringLiteral("wrong")), FtpUploader::LoginRefused},
        {"nothing listens", request(1), FtpUploader::Unreachable},
        {"address that does not read", with(request(1), [](FtpRequest& r) { r.url = QStringLiteral("http://x/"); }),
         FtpUploader::Unreachable},
        {"server without encryption", with(request(plain.port()), [](FtpRequest& r) { r.allowPlainFtp = false; }),
         FtpUploader::NoEncryption},
        {"hung server", with(request(hung.port()), [](FtpRequest& r) { r.connectTimeoutSeconds = 2; }),
         FtpUploader::NoAnswer},
        {"certificate of an unknown authority",
         with(request(secure.port()), [](FtpRequest& r) { r.allowPlainFtp = false; }), FtpUploader::UntrustedCertificate},
        {"certificate file that does not read", with(request(secure.port()), [&](FtpRequest& r) {
             // No such file was created in the folder, so the request names a certificate file
             // that cannot be opened.
             r.allowPlainFtp = false;
             r.caFile = local.file(QStringLiteral("none.pem"));
         }),
         FtpUploader::CertificateFileUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new uploader and new spies for each case, so the single failure counted below belongs
        // to this case alone.
        FtpUploader uploader;
        QSignalSpy states(&uploader, &FtpUploader::stateChanged);
        QSignalSpy failures(&uploader, &FtpUploader::failed);
        ASSERT_TRUE(uploader.send(c.r));
        const auto got = runToEnd(uploader, states);
        // A failure is signalled exactly once, alongside state 11, and its kind is what sets the
        // cases apart.
        ASSERT_EQ(failures.size(), 1);
        EXPECT_EQ(failures.at(0).at(0).value<FtpUploader::Failure>(), c.failure);
        EXPECT_TRUE(numbers(got).contains(11));
    }
    // The servers share one folder, so this one check covers all the cases: none of them left a
    // file under the final name.
    EXPECT_FALSE(QFile::exists(remote.file(QStringLiteral("Velmoran.zip"))));
}

// The service's own certificate authority, named, is trusted: the back-up goes over FTPS.
TEST_F(FtpUploaderTest, ANamedCertificateAuthorityIsTrusted)
{
    LoopbackFtp::Tls tls;
    ASSERT_TRUE(testsupport::selfSignedCertificate(local.path(), &tls));
    LoopbackFtp secure(remote.path(), tls);
    ASSERT_GT(secure.port(), 0);
    FtpUploader uploader;
    QSignalSpy states(&uploader, &FtpUploader::stateChanged);
    FtpRequest r = request(secure.port());
    r.allowPlainFtp = false;
    // A self-signed certificate is its own authority, so naming the server's certificate is enough
    // to verify it. The previous test shows the same kind of server refused when no file is named.
    r.caFile = tls.certificate;
    ASSERT_TRUE(uploader.send(r));
    const auto got = runToEnd(uploader, states);
    // If the list differs, the text of the third state is printed: in a run that fails after 4
    // this is the failure, as in 3, 4, 11. The size check keeps a shorter list from being read
    // past its end.
    EXPECT_EQ(numbers(got), (QList<int>{3, 4, 12, 9, 10})) << (got.size() > 2 ? got.at(2).at(2).toString().toStdString() : "");
    EXPECT_EQ(readAll(remote.file(QStringLiteral("Velmoran.zip"))), readAll(file));
}

// A server that never answers holds neither a cancel nor the program's end: with a wait for
// its greeting far longer than the test's, a cancel ends the transfer as cancelled, and the
// uploader's end returns without the server going down.
TEST_F(FtpUploaderTest, ACancelOrTheUploadersEndStopsAWaitAtOnce)
{
    SilentServer hung;
    ASSERT_GT(hung.port(), 0);
    FtpRequest r = request(hung.port());
    // An hour, far beyond the 30 seconds of runToEnd and the 60 of the watchdog, so the time-out
    // cannot be what ends the wait.
    r.connectTimeoutSeconds = 3600;
    {
        FtpUploader uploader;
        QSignalSpy states(&uploader, &FtpUploader::stateChanged);
        QSignalSpy failures(&uploader, &FtpUploader::failed);
        ASSERT_TRUE(uploader.send(r));
        // Waits until the server has taken the connection, so the cancel meets a worker already
        // waiting and not one that has yet to connect.
        ASSERT_EQ(hung.nextLine(), "accepted") << "the worker now waits for the server's greeting";
        uploader.cancel();
        const auto got = runToEnd(uploader, states);
        EXPECT_EQ(numbers(got), (QList<int>{3, 11, 9, 10}));
        ASSERT_EQ(failures.size(), 1);
        EXPECT_EQ(failures.at(0).at(0).value<FtpUploader::Failure>(), FtpUploader::Cancelled);
    }
    // Held by pointer so that its destruction happens at a chosen line, while the watchdog is
    // running.
    auto uploader = std::make_unique<FtpUploader>();
    ASSERT_TRUE(uploader->send(r));
    ASSERT_EQ(hung.nextLine(), "accepted");
    std::mutex m;
    std::condition_variable ended;
    bool done = false, serverStopped = false;
    std::thread watchdog([&] {   // a generous bound, then the server goes down
        std::unique_lock lock(m);
        // The condition is checked before waiting and after each wake-up, so a notice sent before
        // the thread gets here is not lost. The result is false only if done is still unset after
        // 60 seconds; the server is then killed, which breaks the connection and lets a stuck
        // destructor return, so the test fails and does not hang.
        if (!ended.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) {
            serverStopped = true;
            ::kill(pid_t(hung.processId()), SIGKILL);
        }
    });
    uploader.reset();
    {
        // The flag is set under the lock the watchdog reads it with, and the notice follows once
        // the lock is released.
        std::lock_guard lock(m);
        done = true;
    }
    ended.notify_one();
    watchdog.join();
    // Read after the join, so the watchdog can no longer write it and no lock is needed.
    EXPECT_FALSE(serverStopped) << "the uploader's end waited on the server";
}

// A server that takes the file slowly: the bytes sent are shown as they go, a cancel shows
// no more, and the part the server stored is deleted from it.
TEST_F(FtpUploaderTest, ASlowTransferShowsItsBytesAsTheyGoAndACancelLeavesNoPart)
{
    // Larger than what loopback's socket buffers can take in while the server reads
    // slowly, so that what is shown as sent cannot be the whole file yet.
    const qint64 size = 32 * 1024 * 1024;
    {
        // Opening for writing empties the 200000 byte file made by SetUp; the request then sends
        // this larger one from the same path.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    }
    LoopbackFtp slow(remote.path(), {}, 256 * 1024);
    ASSERT_GT(slow.port(), 0);
    FtpUploader uploader;
    QList<qint64> shown;
    QObject::connect(&uploader, &FtpUploader::progress, [&](qint64 sent, qint64 total) {
        // The total is the whole file's size from the first figure on, not a sum that grows with
        // the transfer.
        EXPECT_EQ(total, size);
        shown << sent;
    });
    QSignalSpy states(&uploader, &FtpUploader::stateChanged);
    QSignalSpy failures(&uploader, &FtpUploader::failed);
    ASSERT_TRUE(uploader.send(request(slow.port())));
    const QString part = remote.file(QStringLiteral("Velmoran.zip.part"));
    // The server has stored a good part of the file, and the bytes shown have moved with it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Half a mebibyte is a sixty-fourth of the file: enough to show that a part is stored, and
        // early enough for the cancel to come in the middle.
        return QFileInfo(part).size() >= 512 * 1024 && !shown.isEmpty() && shown.last() > 0;
    }, 60000)) << QFileInfo(part).size() << " bytes stored, " << shown.size() << " figures shown";
    EXPECT_LT(shown.last(), size) << "not all of it is sent yet";
    uploader.cancel();
    // Marks where the figures stood at the cancel. A few may still arrive after it, and the loop
    // below checks that none of them claims the whole file.
    const qsizetype atCancel = shown.size();
    const auto got = runToEnd(uploader, states);
    // State 4 comes before 11 here because the transfer had begun; a cancel during the wait for
    // the greeting gives 3, 11, 9, 10.
    EXPECT_EQ(numbers(got), (QList<int>{3, 4, 11, 9, 10}));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.at(0).at(0).value<FtpUploader::Failure>(), FtpUploader::Cancelled);
    for (qsizetype i = atCancel; i < shown.size(); ++i) EXPECT_LT(shown[i], size) << "shown after the cancel";
    // The wait above saw this part with at least 512 KiB in it, so its absence means that it was
    // removed and not that it never existed.
    EXPECT_FALSE(QFile::exists(part)) << "the part stored before the cancel is deleted";
    EXPECT_FALSE(QFile::exists(remote.file(QStringLiteral("Velmoran.zip"))));
}
