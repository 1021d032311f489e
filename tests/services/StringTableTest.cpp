// The string table's invariants: what the files hold is well formed, and every
// id the program uses is there. The texts themselves are data, not restated here.
#include "services/StringTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace services;

namespace {

struct Table {
    QMap<int, QString> texts;   // id → text as stored
    QStringList faults;         // lines that are no entry, repeated ids, empty texts
};

// Reads a table file of the resources: "# comment", blank, or "id<TAB>text".
Table readTable(const QString& name)
{
    Table t;
    QFile f(QStringLiteral(":/strings/") + name);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        t.faults << QStringLiteral("cannot open ") + name;
        return t;
    }
    int lineNumber = 0;
    while (!f.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(f.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QString where = name + QLatin1Char(':') + QString::number(lineNumber) + QStringLiteral(": ");
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        bool ok = false;
        const int id = tab > 0 ? line.left(tab).toInt(&ok) : 0;
        if (!ok) {
            t.faults << where + QStringLiteral("not an entry: ") + line;
            continue;
        }
        const QString text = line.mid(tab + 1);
        if (text.trimmed().isEmpty()) t.faults << where + QStringLiteral("empty text");
        if (t.texts.contains(id)) t.faults << where + QStringLiteral("id again: ") + QString::number(id);
        t.texts.insert(id, text);
    }
    return t;
}

// The program's sources, found from this file's place in the tree.
QString sourceFolder()
{
    return QStringLiteral(VELMORAN_SOURCE_DIR);
}

} // namespace

TEST(StringTable, EveryLineIsOneEntryWithItsOwnId)
{
    for (const char* name : {"fr.tsv", "en.tsv"}) {
        const Table t = readTable(QString::fromLatin1(name));
        EXPECT_FALSE(t.texts.isEmpty()) << name;
        EXPECT_TRUE(t.faults.isEmpty()) << t.faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(StringTable, EnglishOnlyBesideAFrenchEntry)
{
    const Table french = readTable(QStringLiteral("fr.tsv"));
    const Table english = readTable(QStringLiteral("en.tsv"));
    for (auto it = english.texts.cbegin(); it != english.texts.cend(); ++it)
        EXPECT_TRUE(french.texts.contains(it.key())) << it.key();
}

TEST(StringTable, EveryIdTheProgramUsesIsInTheTable)
{
    // The table's ids run from 11000 to 17999; any such number in the sources is
    // an id (an error title or a message), loaded directly or through a table of ids.
    const Table french = readTable(QStringLiteral("fr.tsv"));
    const QDir src(sourceFolder());
    ASSERT_TRUE(src.exists(QStringLiteral("services/StringTable.cpp"))) << src.path().toStdString();
    static const QRegularExpression id(QStringLiteral("\\b1[1-7]\\d{3}\\b"));
    QSet<int> used;
    QDirIterator files(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (const auto& m : id.globalMatch(text)) {
            const int n = m.captured().toInt();
            used.insert(n);
            EXPECT_TRUE(french.texts.contains(n)) << n << " in " << src.relativeFilePath(f.fileName()).toStdString();
        }
    }
    EXPECT_TRUE(used.contains(11040) && used.contains(16100)) << "the scan found the program's ids";
}

TEST(StringTable, LoadsByIdWithTheEnglishVariantWhereThereIsOne)
{
    const Table french = readTable(QStringLiteral("fr.tsv"));
    const Table english = readTable(QStringLiteral("en.tsv"));
    ASSERT_FALSE(english.texts.isEmpty());
    const int both = english.texts.firstKey();
    EXPECT_EQ(LoadResString(both), french.texts.value(both));
    EXPECT_EQ(LoadResString(both, StringVariant::English), english.texts.value(both));
    for (auto it = french.texts.cbegin(); it != french.texts.cend(); ++it)
        if (!english.texts.contains(it.key())) {
            EXPECT_EQ(LoadResString(it.key(), StringVariant::English), it.value()) << "falls back to French";
            break;
        }
    // An id the table does not hold gives the empty text.
    for (int missing : {french.texts.lastKey() + 1, 0, -1}) EXPECT_EQ(LoadResString(missing), QString()) << missing;
}
