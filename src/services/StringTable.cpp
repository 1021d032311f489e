/*
 * Parses the two embedded tables into hashes on the first lookup, then answers from memory. A
 * table that cannot be opened is simply empty, so its lookups find nothing.
 */
#include "services/StringTable.h"

#include <QFile>
#include <QHash>

namespace services {

namespace {

// Each line is "id<TAB>text"; "\n" in a text stands for a line break, "\t" for a tab.
QHash<int, QString> readTable(const QString& path)
{
    QHash<int, QString> table;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return table;
    while (!f.atEnd()) {
        QString line = QString::fromUtf8(f.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Skips comments, lines without a tab and lines whose id is empty (tab at 0).
        if (tab <= 0 || line.startsWith(QLatin1Char('#'))) continue;
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        if (!ok) continue;
        QString text = line.mid(tab + 1);
        text.replace(QLatin1String("\\n"), QLatin1String("\n")).replace(QLatin1String("\\t"), QLatin1String("\t"));
        // An id that appears twice keeps its last text.
        table.insert(id, text);
    }
    return table;
}

} // namespace

QString LoadResString(int id, StringVariant variant)
{
    // Static, so both files are read once, whichever variant is asked for first.
    static const QHash<int, QString> french = readTable(QStringLiteral(":/strings/fr.tsv"));
    static const QHash<int, QString> english = readTable(QStringLiteral(":/strings/en.tsv"));
    if (variant == StringVariant::English) {
        auto it = english.constFind(id);
        if (it != english.constEnd()) return *it;
    }
    // Also reached when English lacks the id.
    return french.value(id);
}

} // namespace services
