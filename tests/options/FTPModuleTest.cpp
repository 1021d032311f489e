#include "options/FTPModule.h"
#include "options/FenOptions.h"
#include "options/Install.h"
#include "platform/settings/Registry.h"
#include "services/Forms.h"
#include "services/FtpTransfer.h"
#include "shell/FenetrePrincipale1.h"
#include "support/LoopbackFtp.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

using options::FenOptions;
using settings::Registry;
using testsupport::LoopbackFtp;
using testsupport::prompts;
using testsupport::TempDir;
using testsupport::TestDatabase;

namespace {

const QString kPrepared = QStringLiteral(
    "Copie de la base de donnee...\r\nCompression de la base de donnee...\r\nTransfert de la base de donnee...\r\n");

class FtpUpload : public ::testing::Test {
protected:
    void SetUp() override
    {
        Registry::useFile(store.file("registry.ini"));
        Registry::write(QStringLiteral("FTPNonChiffre"), QStringLiteral("1"));   // the loopback server has no TLS
        services::Forms::load<shell::FenetrePrincipale1>();
        options::installOptions([](const auto&) {});   // registers AfficheJournalFTP
    }
    void TearDown() override
    {
        services::Forms::unloadAll();
        Registry::useFile({});
    }
    // Types the three boxes and presses "Transférer", then waits (bounded) for the transfer to end.
    void upload(FenOptions& w, int port, const QString& password)
    {
        w.txtFTPServeur->setText(QStringLiteral("ftp://127.0.0.1:%1/").arg(port));
        w.txtFTPusername->setText(QStringLiteral("op"));
        w.txtFTPpassword->setText(password);
        QTest::mouseClick(w.btnTransfererFTP, Qt::LeftButton);
        QElapsedTimer timer;
        timer.start();
        while (!services::JournalFTP().endsWith(QStringLiteral("Déconnecté.\r\n")) && timer.elapsed() < 30000)
            QTest::qWait(50);
    }
    QString archivePath() const { return QDir(db.folder()).filePath(QStringLiteral("Velmoran-backup.zip")); }

    TestDatabase db;
    TempDir store, remote;
};

} // namespace

TEST(FtpBackupPaths, FromTheRealSuffix)
{
    struct Case { const char* database; const char* copy; const char* archive; } cases[] = {
        {"/d/D.mdb", "/d/D-backup.mdb", "/d/D-backup.zip"},
        {"/d/Velmoran.db", "/d/Velmoran-backup.db", "/d/Velmoran-backup.zip"},
        {"/d/a.b/base", "/d/a.b/base-backup", "/d/a.b/base-backup.zip"},
    };
    for (const Case& c : cases) {
        const auto paths = options::backupPaths(QString::fromUtf8(c.database));
        EXPECT_EQ(paths.copy, QString::fromUtf8(c.copy)) << c.database;
        EXPECT_EQ(paths.archive, QString::fromUtf8(c.archive)) << c.database;
    }
}

TEST_F(FtpUpload, SendsTheZippedCopyAndLogsEachStep)
{
    LoopbackFtp server(remote.path());
    ASSERT_GT(server.port(), 0);
    db.exec(QStringLiteral("UPDATE Options SET NbColonnesColorees = 3"));
    FenOptions& w = services::Forms::load<FenOptions>();
    services::JournalFTP() = QStringLiteral("an earlier transfer\r\n");
    upload(w, server.port(), QStringLiteral("s3cret"));

    EXPECT_EQ(services::JournalFTP(),
              kPrepared + QStringLiteral("Connection...\r\nConnecté.\r\nTransfert complété.\r\nDéconnection...\r\nDéconnecté.\r\n"));
    EXPECT_EQ(w.txtFTPanswer->toPlainText().toStdString(),
              QString(services::JournalFTP()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString());
    // The archive stays beside the database, the copy is gone.
    EXPECT_TRUE(QFile::exists(archivePath()));
    EXPECT_FALSE(QFile::exists(QDir(db.folder()).filePath(QStringLiteral("Velmoran-backup.mdb"))));

    // The received archive: the comment and a database that opens with the committed change.
    const QString received = remote.file(QStringLiteral("Velmoran.zip"));
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(received).constData(), ZIP_RDONLY, &code);
    ASSERT_NE(archive, nullptr);
    int length = 0;
    const char* comment = zip_get_archive_comment(archive, &length, 0);
    EXPECT_EQ(QByteArray(comment, length), QByteArray("Base de donnees de Velmoran"));
    ASSERT_EQ(zip_get_num_entries(archive, 0), 1);
    EXPECT_STREQ(zip_get_name(archive, 0, 0), "Velmoran-backup.mdb");
    zip_stat_t st;
    zip_stat_index(archive, 0, 0, &st);
    QByteArray bytes(static_cast<int>(st.size), '\0');
    zip_file_t* entry = zip_fopen_index(archive, 0, 0);
    zip_fread(entry, bytes.data(), bytes.size());
    zip_fclose(entry);
    zip_close(archive);
    const QString unpacked = store.file(QStringLiteral("unpacked.mdb"));
    QFile out(unpacked);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    sqlite3* copy = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(unpacked).constData(), &copy, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(copy, "SELECT NbColonnesColorees FROM Options", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 3);
    sqlite3_finalize(stmt);
    sqlite3_close(copy);
}

TEST_F(FtpUpload, AWrongPasswordIsOneErrorLineWithoutMessageBoxNorPassword)
{
    LoopbackFtp server(remote.path());
    ASSERT_GT(server.port(), 0);
    FenOptions& w = services::Forms::load<FenOptions>();
    upload(w, server.port(), QStringLiteral("not-the-password"));   // no prompt is scripted: a box would fail
    const QString log = services::JournalFTP();
    EXPECT_TRUE(log.startsWith(kPrepared + QStringLiteral("Connection...\r\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\r\nErreur:530:"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Transfert complété.")));
    EXPECT_FALSE(log.contains(QStringLiteral("not-the-password")));
    EXPECT_TRUE(log.endsWith(QStringLiteral("Déconnection...\r\nDéconnecté.\r\n")));
}

TEST_F(FtpUpload, ASecondUploadWhileBusyIsRefusedAndTheLogGoesOnAfterTheWindowCloses)
{
    // A server that never answers keeps the first transfer busy until its connect time-out.
    QProcess silent;
    silent.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import socket,time\ns=socket.socket();s.bind(('127.0.0.1',0));"
                                                        "s.listen();print(s.getsockname()[1],flush=True);time.sleep(60)")});
    ASSERT_TRUE(silent.waitForReadyRead(10000));
    const int port = silent.readLine().trimmed().toInt();
    FenOptions& w = services::Forms::load<FenOptions>();
    w.txtFTPServeur->setText(QStringLiteral("ftp://127.0.0.1:%1/").arg(port));
    QTest::mouseClick(w.btnTransfererFTP, Qt::LeftButton);
    ASSERT_TRUE(services::ftpConnection()->isBusy());
    const QString during = services::JournalFTP();
    EXPECT_FALSE(options::TransfereBaseFTP({}));
    EXPECT_EQ(services::JournalFTP(), during);
    services::Forms::unload<FenOptions>();
    silent.kill();
    silent.waitForFinished(5000);
    QElapsedTimer timer;
    timer.start();
    while (services::ftpConnection()->isBusy() && timer.elapsed() < 40000) QTest::qWait(50);
    QTest::qWait(100);
    EXPECT_TRUE(services::JournalFTP().endsWith(QStringLiteral("Déconnecté.\r\n"))) << services::JournalFTP().toStdString();
}
