/*
 * Runs files::zipOneFile on real files in a temporary folder and judges it by what is left on
 * disk. The first case reads the archive back through libzip directly: entry name, comment and
 * bytes. The others follow a missing source and a progress callback that stops the work.
 */
#include "platform/files/ZipFile.h"
#include "support/TestSupport.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// ASSERT_TRUE returns from this helper only, so after a failed open the calling test still goes
// on. The QFile closes at the end of the scope, which puts the bytes on disk before zipOneFile
// reads them.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}   // namespace

TEST(ZipFile, HoldsTheFileUnderItsNameWithTheCommentAndOwnerOnlyRights)
{
    testsupport::TempDir dir;
    const QString source = dir.file(QStringLiteral("Velmoran-backup.db"));
    const QString archivePath = dir.file(QStringLiteral("Velmoran-backup.zip"));
    write(archivePath, "an earlier archive");
    const QByteArray content = QByteArray("SQLite format 3") + QByteArray(50000, '\1');
    write(source, content);

    QString error;
    ASSERT_TRUE(files::zipOneFile(archivePath, source, QStringLiteral("Base de donnees de Velmoran"), &error))
        << error.toStdString();
    // Group and others get nothing (the low three digits of the mode are 600).
    EXPECT_EQ(QFile::permissions(archivePath) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);

    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(zip_get_num_entries(archive, 0), 1);
    EXPECT_STREQ(zip_get_name(archive, 0, 0), "Velmoran-backup.db");
    int length = 0;
    const char* comment = zip_get_archive_comment(archive, &length, 0);
    EXPECT_EQ(QByteArray(comment, length), QByteArray("Base de donnees de Velmoran"));
    zip_file_t* entry = zip_fopen_index(archive, 0, 0);
    ASSERT_NE(entry, nullptr);
    // Ten bytes more than the 50015 expected, so an entry that is too long shows up as a
    // difference instead of being cut to match.
    QByteArray read(content.size() + 10, '\0');
    read.resize(zip_fread(entry, read.data(), read.size()));
    zip_fclose(entry);
    zip_close(archive);
    EXPECT_EQ(read, content);
}

TEST(ZipFile, AMissingFileFailsWithItsName)
{
    testsupport::TempDir dir;
    QString error;
    EXPECT_FALSE(files::zipOneFile(dir.file(QStringLiteral("a.zip")), dir.file(QStringLiteral("none.db")), {}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("none.db")));
}

// The progress runs up to the end; refused half-way, it leaves no archive.
TEST(ZipFile, ReportsItsProgressAndStopsWhenTold)
{
    testsupport::TempDir dir;
    const QString source = dir.file(QStringLiteral("base.db"));
    QByteArray content(8000000, '\0');
    quint32 x = 12345;
    // The high byte of a generator that wraps at 32 bits (the first is 211): bytes that hardly
    // compress, yet are the same on each run.
    for (char& c : content) c = char((x = x * 1103515245u + 12345u) >> 24);
    write(source, content);
    QList<double> seen;
    const QString archivePath = dir.file(QStringLiteral("a.zip"));
    ASSERT_TRUE(files::zipOneFile(archivePath, source, {}, nullptr, [&](double done) {
        seen << done;
        return true;
    }));
    ASSERT_GT(seen.size(), 2);
    EXPECT_GT(seen.last(), 0.98);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

    QString error;
    // The archive of the first call is still at this path, so the refused run must not leave that
    // one behind either.
    EXPECT_FALSE(files::zipOneFile(archivePath, source, {}, &error, [](double done) { return done < 0.3; }));
    EXPECT_FALSE(QFile::exists(archivePath));
    EXPECT_EQ(error, QStringLiteral("Compression annulée."));
}
