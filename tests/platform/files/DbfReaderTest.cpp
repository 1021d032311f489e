/*
 * Small dBase tables are built in a temporary folder, then read back to check field descriptions,
 * values, code pages, memos and error messages. DbfWriter takes the columns and rows and produces
 * the table and, if needed, its memo file; DbfReader opens the table and next() fills one list per
 * record until it returns false. Damaged files are made by changing bytes of a good one, and each
 * must raise a DbfError that names the file. The last test compares the reader with a separate
 * Python library, so that an error shared by the writer and the reader here would not go
 * unnoticed.
 */
#include "platform/files/DbfReader.h"
#include "support/DbfWriter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using files::DbfError;
using files::DbfReader;
using testsupport::DbfColumn;
using testsupport::DbfWriter;
using testsupport::TempDir;

namespace {

// Each entry gives name, type, width and, for some numbers, decimals. The tests refer to fields by
// position and to their offsets, so the order and widths must not change without them.
const QList<DbfColumn> kColumns = {
    {"US_MAT", 'C', 8}, {"US_NOM", 'C', 20}, {"US_TRTOT", 'N', 6}, {"MP_ARGENT", 'N', 8, 2},
    {"US_NAIS", 'D', 8}, {"US_ACTIF", 'L', 1}, {"RE_HRDEP", 'C', 5},
};

QList<QVariantList> readAll(DbfReader& r)
{
    QList<QVariantList> rows;
    QVariantList v;
    while (r.next(v)) rows << v;
    return rows;
}

// Opening alone is not enough: the records are read to the end as well, so that a fault met only
// while reading a record or its memo is also reported. An empty result means that the whole file
// was read without a DbfError.
QString errorOf(const QString& path)
{
    try {
        DbfReader r(path);
        QVariantList v;
        while (r.next(v)) {}
    } catch (const DbfError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(DbfReader, HeaderFieldsAndValuesOfEachType)
{
    TempDir dir;
    DbfWriter w(kColumns);
    w.add({"00123", "Gagnon", 42, 3.5, "1950-03-07", true, "08:15"});
    // This record holds the blank form of each type: spaces, an empty number, a date of zeros and
    // '?' for a logical. They must come back as null, not as 0, false or an empty text.
    w.add({"", "   ", "", "", "00000000", "?", "  :  "});
    // The second argument marks the record as deleted.
    w.add({"99", "Supprimé", 1, 1, "2000-01-01", false, "09:00"}, true);
    w.add({"7", "Roy", 0, 12.25, "20011301", false, "10:30"});
    w.save(dir.path(), QStringLiteral("DV_USAG"));

    DbfReader r(dir.file(QStringLiteral("DV_USAG.DBF")));
    EXPECT_EQ(r.version(), 0x03);
    // The count comes from the header and includes the deleted record, so it is 4 although reading
    // gives 3 rows.
    EXPECT_EQ(r.recordCount(), 4u);
    ASSERT_EQ(r.fields().size(), kColumns.size());
    EXPECT_EQ(r.fields()[3].name, QStringLiteral("MP_ARGENT"));
    EXPECT_EQ(r.fields()[3].type, 'N');
    EXPECT_EQ(r.fields()[3].decimals, 2);
    // A record starts with one byte for its deletion mark, followed by the 8 of US_MAT, so the
    // second field begins at 1 + 8 = 9.
    EXPECT_EQ(r.fields()[1].offset, 9);
    EXPECT_EQ(r.fieldIndex(QStringLiteral("us_nom")), 1);
    EXPECT_EQ(r.codePage(), QByteArray("CP850"));

    const auto rows = readAll(r);
    ASSERT_EQ(rows.size(), 3) << "the deleted record is skipped";
    EXPECT_EQ(rows[0], (QVariantList{"00123", "Gagnon", qlonglong(42), 3.5, "1950-03-07", true, "08:15"}));
    // The loop stops before the last field: the time contains a colon, so it is not blank.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(rows[1][i].isNull()) << "blank field " << i;
    EXPECT_EQ(rows[1][6], QVariant(QStringLiteral("  :"))) << "trailing blanks cut, the colon kept";
    EXPECT_EQ(rows[2][0], QVariant(QStringLiteral("7")));
    EXPECT_TRUE(rows[2][4].isNull()) << "no 13th month";
    EXPECT_EQ(rows[2][3].toDouble(), 12.25);
}

TEST(DbfReader, CodePagesFromTheLanguageDriverOrTheSetting)
{
    TempDir dir;
    // The accents make a wrong code page visible: é, for instance, is byte 0x82 in CP850 and 0xE9
    // in CP1252.
    const QString name = QStringLiteral("Hélène Bérubé-Çà Élise");
    struct Case { quint8 driver; QByteArray writtenAs; QByteArray expected; };
    // Each case gives the driver byte of the header, the encoding of the text and the code page
    // expected. Driver 0 names no code page, and without a setting CP850 is used.
    const Case cases[] = {{0x02, "CP850", "CP850"}, {0x57, "CP1252", "CP1252"}, {0x03, "CP1252", "CP1252"},
                          {0x1C, "CP863", "CP863"}, {0x00, "CP850", "CP850"}};
    int n = 0;
    for (const Case& c : cases) {
        DbfWriter w({{"NOM", 'C', 40}}, 0x03, c.driver, c.writtenAs);
        w.add({name});
        const QString base = QStringLiteral("T%1").arg(n++);
        w.save(dir.path(), base);
        DbfReader r(dir.file(base + QStringLiteral(".DBF")));
        EXPECT_EQ(r.codePage(), c.expected) << int(c.driver);
        QVariantList v;
        ASSERT_TRUE(r.next(v));
        EXPECT_EQ(v[0].toString(), name) << int(c.driver);
    }
    // Driver 0 follows the setting.
    DbfWriter w({{"NOM", 'C', 40}}, 0x03, 0x00, "CP1252");
    w.add({name});
    w.save(dir.path(), QStringLiteral("ANSI"));
    // The same driver byte 0 gave CP850 in the table above. With the option the file is read as
    // CP1252, and the accents come out right only if the option is followed.
    DbfReader r(dir.file(QStringLiteral("ANSI.DBF")), files::DbfOptions{"CP1252"});
    QVariantList v;
    ASSERT_TRUE(r.next(v));
    EXPECT_EQ(v[0].toString(), name);
}

TEST(DbfReader, MemosInBothFormsAndAMissingMemoFile)
{
    TempDir dir;
    // At 23 characters repeated 40 times, the text is 920 characters long and does not fit in one
    // block of 512 bytes, so the reader has to go on past the first.
    const QString longText = QString(QStringLiteral("Très long commentaire. ")).repeated(40);
    for (quint8 version : {quint8(0x83), quint8(0x8B)}) {
        DbfWriter w({{"US_MAT", 'C', 6}, {"US_COMM", 'M', 10}}, version);
        w.add({"1", "Court à lire"});
        w.add({"2", QVariant()});
        w.add({"3", longText});
        // The version is written in hexadecimal, giving each of the two forms its own file name.
        const QString base = QStringLiteral("M%1").arg(version, 0, 16);
        w.save(dir.path(), base);
        DbfReader r(dir.file(base + QStringLiteral(".DBF")));
        const auto rows = readAll(r);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0][1].toString(), QStringLiteral("Court à lire")) << int(version);
        EXPECT_TRUE(rows[1][1].isNull());
        // The repeated text ends with a space, which the reader cuts, so the expected text is
        // trimmed too.
        EXPECT_EQ(rows[2][1].toString(), longText.trimmed()) << int(version);
    }
    // Lower-case names, as files copied from another system often are.
    DbfWriter w({{"US_COMM", 'M', 10}}, 0x8B);
    w.add({"x"});
    // The files are written directly instead of with save(), so that the test chooses the case of
    // both names.
    DbfWriter::write(dir.file(QStringLiteral("dv_low.dbf")), w.dbf());
    DbfWriter::write(dir.file(QStringLiteral("dv_low.dbt")), w.dbt());
    EXPECT_EQ(files::findFileIgnoringCase(dir.path(), QStringLiteral("DV_LOW.DBF")), dir.file(QStringLiteral("dv_low.dbf")));
    // No error here means that the memo file was also found under its lower-case extension.
    EXPECT_EQ(errorOf(dir.file(QStringLiteral("dv_low.dbf"))), QString());
    QFile::remove(dir.file(QStringLiteral("dv_low.dbt")));
    const QString e = errorOf(dir.file(QStringLiteral("dv_low.dbf")));
    EXPECT_TRUE(e.contains(QStringLiteral("dv_low.dbf")) && e.contains(QStringLiteral("DBT"))) << e.toStdString();
    EXPECT_TRUE(files::findFileIgnoringCase(dir.path(), QStringLiteral("DV_AUTRE.DBF")).isEmpty());
}

TEST(DbfReader, MalformedFilesFailNamingTheFile)
{
    TempDir dir;
    DbfWriter w({{"A", 'C', 4}, {"B", 'N', 3}});
    w.add({"x", 1});
    w.add({"y", 2});
    // The layout explains the offsets used below: a header of 32 bytes, two field descriptions at
    // 32 and 64, then the end mark at 96. Inside the header, the record count is at 4, the header
    // length at 8 and the record length at 10.
    const QByteArray good = w.dbf();
    DbfWriter memo({{"A", 'C', 4}, {"M", 'M', 10}}, 0x8B);
    memo.add({"x", "texte"});

    struct Case { const char* what; std::function<void(QByteArray&, QByteArray&)> spoil; const char* mustMention; };
    // A record takes 1 + 4 + 3 = 8 bytes, so a stated length of 3 cannot hold the fields. The huge
    // count multiplied by 8 exceeds 32 bits, so a size computed in 32 bits would wrap and might
    // seem to fit.
    const Case cases[] = {
        {"empty file", [](QByteArray& d, QByteArray&) { d.clear(); }, "en-tête"},
        {"version 0x04", [](QByteArray& d, QByteArray&) { d[0] = 0x04; }, "dBase 7"},
        {"unknown version", [](QByteArray& d, QByteArray&) { d[0] = 0x30; }, "version"},
        {"encrypted", [](QByteArray& d, QByteArray&) { d[15] = 1; }, "chiffrée"},
        {"record count past the end", [](QByteArray& d, QByteArray&) { DbfWriter::put32(d, 4, 1000); }, "tronqué"},
        {"huge record count", [](QByteArray& d, QByteArray&) { DbfWriter::put32(d, 4, 0xFFFFFFFF); }, "tronqué"},
        {"truncated records", [](QByteArray& d, QByteArray&) { d.chop(6); }, "tronqué"},
        {"header longer than the file", [](QByteArray& d, QByteArray&) { DbfWriter::put16(d, 8, 60000); }, "en-tête"},
        {"record shorter than its fields", [](QByteArray& d, QByteArray&) { DbfWriter::put16(d, 10, 3); }, "longueur d'enregistrement"},
        {"zero field length", [](QByteArray& d, QByteArray&) { d[32 + 16] = 0; }, "longueur nulle"},
        {"no end of the field list", [](QByteArray& d, QByteArray&) { d[32 + 64] = 'Z'; }, "champs"},
        {"unknown field type", [](QByteArray& d, QByteArray&) { d[32 + 11] = 'Q'; }, "type"},
        {"memo block past the end", [](QByteArray& d, QByteArray&) {
             // The memo field holds its block number as ten characters aligned to the right. The
             // replacement has the same width, so nothing but the number is wrong.
             const int at = d.indexOf("         1");
             d.replace(at, 10, "      9999");
         }, "bloc mémo"},
        {"memo length past the end", [](QByteArray&, QByteArray& m) { DbfWriter::put32(m, 512 + 4, 100000); }, "mémo"},
        {"memo block not a number", [](QByteArray& d, QByteArray&) {
             const int at = d.indexOf("         1");
             d.replace(at, 10, "      12ab");
         }, "bloc mémo"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The case's description decides which table is used and whether a DBT is written. A new
        // case about memos must therefore have "memo" in its text.
        const bool withMemo = QByteArray(c.what).contains("memo");
        QByteArray dbf = withMemo ? memo.dbf() : good;
        QByteArray dbt = memo.dbt();
        // The change is made on copies, so one case does not spoil the next.
        c.spoil(dbf, dbt);
        const QString base = QStringLiteral("BAD%1").arg(n++);
        DbfWriter::write(dir.file(base + QStringLiteral(".DBF")), dbf);
        if (withMemo) DbfWriter::write(dir.file(base + QStringLiteral(".DBT")), dbt);
        const QString e = errorOf(dir.file(base + QStringLiteral(".DBF")));
        EXPECT_TRUE(e.contains(base + QStringLiteral(".DBF"))) << c.what << ": " << e.toStdString();
        EXPECT_TRUE(e.contains(QString::fromUtf8(c.mustMention))) << c.what << ": " << e.toStdString();
    }
    EXPECT_TRUE(errorOf(dir.file(QStringLiteral("ABSENT.DBF"))).contains(QStringLiteral("ABSENT.DBF")));

    // A wide memo field holds block numbers whose offset no longer fits in 64 bits.
    for (quint8 version : {quint8(0x83), quint8(0x8B)}) {
        DbfWriter wide({{"A", 'C', 4}, {"M", 'M', 20}}, version);
        wide.add({"x", "texte"});
        // With blocks of 512 bytes, the first number is 2^54 + 1 and gives 2^63 + 512, too large
        // for a signed 64-bit offset. The third is 2^55 and gives 2^64, which would wrap to 0 and
        // seem valid. The second does not fit in 64 bits even before it is multiplied.
        for (const char* block : {"   18014398509481985", "99999999999999999999", "   36028797018963968"}) {
            QByteArray dbf = wide.dbf();
            dbf.replace(dbf.indexOf("                   1"), 20, block);
            // The counter goes on from the cases above, so no earlier file is reused.
            const QString base = QStringLiteral("BAD%1").arg(n++);
            DbfWriter::write(dir.file(base + QStringLiteral(".DBF")), dbf);
            DbfWriter::write(dir.file(base + QStringLiteral(".DBT")), wide.dbt());
            const QString e = errorOf(dir.file(base + QStringLiteral(".DBF")));
            EXPECT_TRUE(e.contains(base + QStringLiteral(".DBF")) && e.contains(QStringLiteral("au-delà de la fin")))
                << int(version) << " " << block << ": " << e.toStdString();
        }
    }
}

TEST(DbfReader, AgreesWithAnIndependentReader)
{
    // Debian's python3-dbfread, installed for the system's own interpreter.
    QString python;
    // Being found is not enough: a candidate is kept only if it can import dbfread. A failed start
    // or import gives a result other than 0, and the next one is tried.
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))})
        if (!candidate.isEmpty() && QProcess::execute(candidate, {QStringLiteral("-c"), QStringLiteral("import dbfread")}) == 0) {
            python = candidate;
            break;
        }
    if (python.isEmpty()) GTEST_SKIP() << "python3-dbfread is not installed (scripts/install-deps)";
    TempDir dir;
    DbfWriter w({{"US_MAT", 'C', 8}, {"US_NOM", 'C', 30}, {"US_TRTOT", 'N', 6}, {"MP_ARGENT", 'N', 8, 2},
                 {"US_NAIS", 'D', 8}, {"US_COMM", 'M', 10}},
                0x8B, 0x57, "CP1252");
    // The accents in both the name and the memo check the decoding of the table and of the memo
    // file.
    w.add({"00123", "Hélène Côté", 42, 3.5, "1950-03-07", "Mémo à lire"});
    w.add({"2", "Zoé", 0, 1.25, "2001-12-31", QVariant()});
    w.add({"3", "Effacé", 0, 0, "2001-12-31", QVariant()}, true);
    w.save(dir.path(), QStringLiteral("DV_X"));

    // dbfread reads a dBase IV memo's length as that of the text alone, so its
    // texts end with the 8 bytes that follow: those NULs are cut.
    QProcess p;
    // The script prints one line per record with its values separated by bars, and nothing for a
    // missing value. The loop over our reader below must build exactly the same form.
    p.start(python, {QStringLiteral("-c"), QStringLiteral(
        "import sys, dbfread\n"
        "for r in dbfread.DBF(sys.argv[1], char_decode_errors='strict'):\n"
        "    print('|'.join('' if v is None else str(v).rstrip('\\0') for v in r.values()))\n"), dir.file(QStringLiteral("DV_X.DBF"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The output ends with a line break, which would otherwise add an empty last record.
    const QStringList expected = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);

    DbfReader r(dir.file(QStringLiteral("DV_X.DBF")));
    QStringList ours;
    QVariantList v;
    while (r.next(v)) {
        QStringList cells;
        for (int i = 0; i < v.size(); ++i) {
            // Nulls become empty cells, as in the script. Numbers with decimals are formatted so
            // that 3.5 gives "3.5", as Python prints it, and not "3.50".
            if (v[i].isNull()) cells << QString();
            else if (r.fields()[i].type == 'N' && r.fields()[i].decimals) cells << QString::number(v[i].toDouble(), 'g', 15);
            else cells << v[i].toString();
        }
        ours << cells.join(u'|');
    }
    // Comparing the joined text checks the number and order of the records along with their
    // values, and so also that both readers skip the deleted one.
    EXPECT_EQ(ours.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}
