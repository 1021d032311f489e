// The string table's invariants: what the files hold is well formed, and every
// id the program uses is there. The texts themselves are data, not restated here.
#include "services/StringTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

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
    // The program names the ids it loads in services/StringIds.h: each there is in the table, under one name.
    const Table french = readTable(QStringLiteral("fr.tsv"));
    const QDir src(sourceFolder());
    const QString idsHeader = src.filePath(QStringLiteral("services/StringIds.h"));
    QFile header(idsHeader);
    ASSERT_TRUE(header.open(QIODevice::ReadOnly)) << idsHeader.toStdString();
    static const QRegularExpression constant(QStringLiteral("^inline constexpr int (\\w+) = (\\d+);$"),
                                             QRegularExpression::MultilineOption);
    const QString declarations = QString::fromUtf8(header.readAll());
    QMap<int, QString> named;
    for (const auto& m : constant.globalMatch(declarations)) {
        const int n = m.captured(2).toInt();
        EXPECT_TRUE(french.texts.contains(n)) << "str::" << m.captured(1).toStdString() << " = " << n;
        EXPECT_FALSE(named.contains(n)) << n << " named " << named.value(n).toStdString() << " and "
                                        << m.captured(1).toStdString();
        named.insert(n, m.captured(1));
    }
    EXPECT_EQ(named.size(), declarations.count(QStringLiteral("constexpr"))) << "every constant is read";
    EXPECT_EQ(named.value(11040), u"ErrorInCommand");
    EXPECT_EQ(named.value(16100), u"ErrorRefreshingAddresses");

    // The table's ids run from 11000 to 17999: such a number in the code elsewhere (comments aside)
    // is an id the check above does not see.
    static const QRegularExpression id(QStringLiteral("\\b1[1-7]\\d{3}\\b"));
    QDirIterator files(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (QFileInfo(path) == QFileInfo(idsHeader)) continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString code = lines[i].left(lines[i].indexOf(QStringLiteral("//")));
            for (const auto& m : id.globalMatch(code))
                ADD_FAILURE() << src.relativeFilePath(path).toStdString() << ':' << i + 1 << ": "
                              << m.captured().toStdString() << " is named in services/StringIds.h";
        }
    }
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
