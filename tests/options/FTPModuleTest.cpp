#include "options/FTPModule.h"
#include "options/FenOptions.h"
#include "options/Install.h"
#include "platform/settings/Registry.h"
#include "services/FenErreur.h"
#include "services/Forms.h"
#include "services/FtpTransfer.h"
#include "shell/FenetrePrincipale1.h"
#include "support/LoopbackFtp.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>
#include <QMap>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

using options::FenOptions;
using settings::Registry;
using testsupport::LoopbackFtp;
using testsupport::SilentServer;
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
        waitForTheEnd();
    }
    // Opens the window and presses "Transférer" for this server, nobody's name typed.
    static FenOptions& pressTransfer(const QString& url)
    {
        FenOptions& w = services::Forms::load<FenOptions>();
        w.txtFTPServeur->setText(url);
        QTest::mouseClick(w.btnTransfererFTP, Qt::LeftButton);
        return w;
    }
    static void waitForTheEnd(int ms = 30000)
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return !options::sauvegardeFTPEnCours(); }, ms))
            << "the back-up still runs after " << ms << " ms";
    }
    // The line of the log that follows the one beginning with `start`.
    static QString lineAfter(const QString& start)
    {
        const QStringList lines = services::JournalFTP().split(QStringLiteral("\r\n"));
        for (int i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].startsWith(start)) return lines[i + 1];
        return {};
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
    EXPECT_TRUE(w.btnTransfererFTP->isEnabled());
    EXPECT_EQ(w.barFTPProgression->value(), 100);
    EXPECT_TRUE(w.barFTPProgression->text().startsWith(QStringLiteral("Transfert: "))) << w.barFTPProgression->text().toStdString();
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
    EXPECT_EQ(lineAfter(QStringLiteral("Erreur:530:")), options::conseilEchecFTP(net::FtpUploader::LoginRefused));
    EXPECT_FALSE(log.contains(QStringLiteral("Transfert complété.")));
    EXPECT_FALSE(log.contains(QStringLiteral("not-the-password")));
    EXPECT_TRUE(log.endsWith(QStringLiteral("Déconnection...\r\nDéconnecté.\r\n")));
}

TEST_F(FtpUpload, ASecondUploadWhileBusyIsRefusedAndTheLogGoesOnAfterTheWindowCloses)
{
    // A server that never answers keeps the first transfer busy until its time-out.
    SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    FenOptions& w = pressTransfer(silent.url());
    ASSERT_TRUE(options::sauvegardeFTPEnCours());
    EXPECT_FALSE(w.btnTransfererFTP->isEnabled());
    EXPECT_TRUE(w.btnAnnulerFTP->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([] { return services::ftpConnection()->isBusy(); }, 20000));
    const QString during = services::JournalFTP();
    EXPECT_FALSE(options::TransfereBaseFTP({}));
    EXPECT_EQ(services::JournalFTP(), during);
    services::Forms::unload<FenOptions>();
    silent.stop();
    waitForTheEnd(40000);
    EXPECT_TRUE(services::JournalFTP().endsWith(QStringLiteral("Déconnecté.\r\n"))) << services::JournalFTP().toStdString();
}

// "Annuler" ends a transfer held by a server that never answers at once, and says so: left
// to itself the transfer would end later, by its wait for the greeting, as unanswered.
// From the keyboard: Space on "Transférer" leaves the keyboard in "Annuler", and back.
TEST_F(FtpUpload, CancelEndsTheBackUpAtOnce)
{
    SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    FenOptions& w = services::Forms::load<FenOptions>();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.SignetsOption->setCurrentWidget(w.btnTransfererFTP->parentWidget());
    w.txtFTPServeur->setText(silent.url());
    w.btnTransfererFTP->setFocus();
    QTest::keyClick(w.btnTransfererFTP, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([] { return services::JournalFTP().contains(QStringLiteral("Connection...")); }, 20000));
    ASSERT_TRUE(w.btnAnnulerFTP->hasFocus());
    QTest::keyClick(w.btnAnnulerFTP, Qt::Key_Space);
    waitForTheEnd();
    EXPECT_TRUE(w.btnTransfererFTP->hasFocus());
    const QString log = services::JournalFTP();
    EXPECT_TRUE(log.endsWith(QStringLiteral("Déconnection...\r\nDéconnecté.\r\n"))) << log.toStdString();
    EXPECT_EQ(lineAfter(QStringLiteral("Erreur:0:Transfert annulé.")), options::conseilEchecFTP(net::FtpUploader::Cancelled));
    EXPECT_TRUE(w.btnTransfererFTP->isEnabled());
    EXPECT_FALSE(w.btnAnnulerFTP->isEnabled());
}

// The copy and the archive of a large database are made while the window goes on
// answering, their progress shown: the window's event loop turns all along.
TEST_F(FtpUpload, TheWindowAnswersWhileTheCopyAndTheArchiveAreMade)
{
    LoopbackFtp server(remote.path());
    ASSERT_GT(server.port(), 0);
    db.exec(QStringLiteral("CREATE TABLE Lest (x BLOB)"));
    for (int i = 0; i < 12; ++i) db.exec(QStringLiteral("INSERT INTO Lest VALUES (randomblob(2000000))"));
    FenOptions& w = services::Forms::load<FenOptions>();
    w.txtFTPServeur->setText(server.url());
    w.txtFTPusername->setText(QStringLiteral("op"));
    w.txtFTPpassword->setText(QStringLiteral("s3cret"));
    QStringList shown;
    QMap<QString, int> turns;   // the loop's turns seen in each step
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const QString text = !w.barFTPProgression->isHidden() ? w.barFTPProgression->text().section(u':', 0, 0) : QString();
        if (text.isEmpty()) return;
        if (!shown.contains(text)) shown << text;
        ++turns[text];
    });
    tick.start();
    QTest::mouseClick(w.btnTransfererFTP, Qt::LeftButton);
    waitForTheEnd(60000);
    tick.stop();
    EXPECT_TRUE(services::JournalFTP().contains(QStringLiteral("Transfert complété."))) << services::JournalFTP().toStdString();
    EXPECT_EQ(shown.join(u' ').toStdString(), "Copie Compression Transfert");
    // Made on the window's thread, each step would leave the loop a turn or two; made
    // beside it, the loop turns many times, fewer on a fast disk (ten seen for the copy).
    EXPECT_GT(turns.value(QStringLiteral("Copie")), 3);
    EXPECT_GT(turns.value(QStringLiteral("Compression")), 3);
}

// A server that takes the archive slowly: the bar shows the bytes it has as they go; after
// "Annuler" it says the transfer was cancelled and how much the server had, and the part
// the server stored is gone from it.
TEST_F(FtpUpload, ACancelledTransferSaysSoAndLeavesNoPartOnTheServer)
{
    LoopbackFtp slow(remote.path(), {}, 256 * 1024);
    ASSERT_GT(slow.port(), 0);
    db.exec(QStringLiteral("CREATE TABLE Lest (x BLOB)"));
    for (int i = 0; i < 2; ++i) db.exec(QStringLiteral("INSERT INTO Lest VALUES (randomblob(2000000))"));
    FenOptions& w = services::Forms::load<FenOptions>();
    w.txtFTPServeur->setText(slow.url());
    w.txtFTPusername->setText(QStringLiteral("op"));
    w.txtFTPpassword->setText(QStringLiteral("s3cret"));
    QTest::mouseClick(w.btnTransfererFTP, Qt::LeftButton);
    const QString part = remote.file(QStringLiteral("Velmoran.zip.part"));
    QProgressBar& bar = *w.barFTPProgression;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return QFileInfo(part).size() >= 512 * 1024 && bar.text().startsWith(QStringLiteral("Transfert: ")) && bar.value() > 0;
    }, 60000)) << bar.text().toStdString();
    EXPECT_LT(bar.value(), 100) << bar.text().toStdString();
    EXPECT_TRUE(bar.text().contains(QStringLiteral(" sur "))) << bar.text().toStdString();
    QTest::mouseClick(w.btnAnnulerFTP, Qt::LeftButton);
    waitForTheEnd();
    EXPECT_TRUE(bar.text().startsWith(QStringLiteral("Transfert annulé: "))) << bar.text().toStdString();
    EXPECT_TRUE(bar.text().endsWith(QStringLiteral(" envoyés"))) << bar.text().toStdString();
    EXPECT_LT(bar.value(), 100);
    EXPECT_TRUE(services::JournalFTP().contains(options::conseilEchecFTP(net::FtpUploader::Cancelled))) << services::JournalFTP().toStdString();
    EXPECT_FALSE(QFile::exists(part));
}

// A small archive goes at once into the connection, while a slow server stores it a piece at
// a time: the bar says 100 % only once the server has the file.
TEST_F(FtpUpload, TheBarSaysAHundredOnlyOnceTheServerHasTheFile)
{
    LoopbackFtp slow(remote.path(), {}, 32 * 1024);
    ASSERT_GT(slow.port(), 0);
    db.exec(QStringLiteral("CREATE TABLE Lest (x BLOB)"));
    db.exec(QStringLiteral("INSERT INTO Lest VALUES (randomblob(96000))"));
    FenOptions& w = services::Forms::load<FenOptions>();
    QProgressBar& bar = *w.barFTPProgression;
    const QString stored = remote.file(QStringLiteral("Velmoran.zip"));
    QStringList early;   // what the bar said at 100 % before the server had the file
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (bar.value() == 100 && bar.text().startsWith(QStringLiteral("Transfert")) && !QFile::exists(stored)
            && early.size() < 3)
            early << bar.text();
    });
    tick.start();
    upload(w, slow.port(), QStringLiteral("s3cret"));
    tick.stop();
    ASSERT_TRUE(services::JournalFTP().contains(QStringLiteral("Transfert complété."))) << services::JournalFTP().toStdString();
    EXPECT_TRUE(early.isEmpty()) << early.join(u'|').toStdString();
    EXPECT_EQ(bar.value(), 100);
    EXPECT_TRUE(bar.text().endsWith(QStringLiteral("(100 %)"))) << bar.text().toStdString();
}

// Stopped while the copy or the archive is being made, by "Annuler" or by the program's
// end, the back-up leaves neither the copy nor a part of the archive beside the database.
TEST_F(FtpUpload, StoppedDuringItsPreparationTheBackUpLeavesNoFile)
{
    db.exec(QStringLiteral("CREATE TABLE Lest (x BLOB)"));
    for (int i = 0; i < 12; ++i) db.exec(QStringLiteral("INSERT INTO Lest VALUES (randomblob(2000000))"));
    const QString copy = QDir(db.folder()).filePath(QStringLiteral("Velmoran-backup.mdb"));
    for (const char* stop : {"Annuler", "program's end"}) {
        SCOPED_TRACE(stop);
        FenOptions& w = pressTransfer(QStringLiteral("ftp://127.0.0.1:1/"));
        ASSERT_TRUE(options::sauvegardeFTPEnCours());
        if (QString::fromUtf8(stop) == QLatin1String("Annuler")) {
            QTest::mouseClick(w.btnAnnulerFTP, Qt::LeftButton);
            waitForTheEnd();
            EXPECT_TRUE(services::JournalFTP().endsWith(options::conseilEchecFTP(net::FtpUploader::Cancelled) + "\r\n"))
                << services::JournalFTP().toStdString();
        } else {
            services::Forms::unloadAll();
        }
        EXPECT_FALSE(services::JournalFTP().contains(QStringLiteral("Transfert de la base")));
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_FALSE(QFile::exists(archivePath()));
    }
}

// A back-up whose copy cannot be made is reported once: "Réessayer" cannot make the same
// stored failure go, so it ends the back-up like the other answers.
TEST_F(FtpUpload, AFailedPreparationIsReportedOnceWhateverTheAnswer)
{
    ASSERT_TRUE(QDir(db.folder()).mkdir(QStringLiteral("Velmoran-backup.mdb")));   // the copy's place is taken
    int reports = 0;
    prompts().dialog(QStringLiteral("FenErreur"), [&reports](QDialog& d) {
        ++reports;
        static_cast<services::FenErreur&>(d).btnRetry->click();
    });
    pressTransfer(QStringLiteral("ftp://127.0.0.1:1/"));
    waitForTheEnd();
    EXPECT_FALSE(options::sauvegardeFTPEnCours());
    EXPECT_EQ(reports, 1);
}

// A service with its own certificate authority names its certificate in the settings: FTPS then goes.
TEST_F(FtpUpload, TheCertificateNamedInTheSettingsIsTrusted)
{
    LoopbackFtp::Tls tls;
    ASSERT_TRUE(testsupport::selfSignedCertificate(store.path(), &tls));
    LoopbackFtp server(remote.path(), tls);
    ASSERT_GT(server.port(), 0);
    Registry::write(QStringLiteral("FTPNonChiffre"), QStringLiteral("0"));
    FenOptions& w = services::Forms::load<FenOptions>();
    upload(w, server.port(), QStringLiteral("s3cret"));
    EXPECT_EQ(lineAfter(QStringLiteral("Erreur:")), options::conseilEchecFTP(net::FtpUploader::UntrustedCertificate))
        << services::JournalFTP().toStdString();
    Registry::write(QStringLiteral("FTPCertificat"), tls.certificate);
    upload(w, server.port(), QStringLiteral("s3cret"));
    EXPECT_TRUE(services::JournalFTP().contains(QStringLiteral("Transfert complété."))) << services::JournalFTP().toStdString();
    EXPECT_TRUE(QFile::exists(remote.file(QStringLiteral("Velmoran.zip"))));
}
