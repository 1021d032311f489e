/*
 * Turns resource texts into checked command definitions and stops at the first fault with a
 * CatalogueError. parse() registers the listed commands first, then gathers the fragments of all
 * the SQL files, and only then expands the blocks and checks them against their registered
 * commands. Combo bindings and references are read last. builtIn() and program() feed parse() from
 * resources and keep the result for the rest of the run, while textColumnLength() works from the
 * schema text alone.
 */
#include "data/Catalogue.h"

#include "platform/db/PartRead.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace data {

namespace {

// The program's own statements, kept out of the public catalogue.
const QString kProgramFile = QStringLiteral("program.sql");

[[noreturn]] void fail(const QString& where, const QString& what)
{
    throw CatalogueError(where + QStringLiteral(": ") + what);
}

QString place(const QString& file, int line)
{
    return QStringLiteral("%1:%2").arg(file).arg(line);
}

// Reads "TmpDate date, Nom text" into two ParamDefs and keeps their order, which counts when lists
// are compared. Blank text gives an empty list, but a stray comma leaves an empty item that fails
// the two-word test.
QList<ParamDef> parseParams(const QString& text, const QString& where)
{
    QList<ParamDef> params;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return params;
    QSet<QString> seen;
    for (const QString& item : trimmed.split(QLatin1Char(','))) {
        const QStringList parts = item.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 2)
            fail(where, QStringLiteral("parameter \"%1\" is not \"Name type\"").arg(item.trimmed()));
        ParamDef p;
        p.name = parts[0];
        if (parts[1] == QLatin1String("long")) p.type = ParamType::Long;
        else if (parts[1] == QLatin1String("date")) p.type = ParamType::Date;
        else if (parts[1] == QLatin1String("text")) p.type = ParamType::Text;
        else fail(where, QStringLiteral("parameter %1 has unknown type \"%2\"").arg(p.name, parts[1]));
        if (seen.contains(p.name))
            fail(where, QStringLiteral("parameter %1 is listed twice").arg(p.name));
        seen.insert(p.name);
        params.append(p);
    }
    return params;
}

// Writes a list back in the notation parseParams() reads, so that a message can show two differing
// lists side by side.
QString paramsText(const QList<ParamDef>& params)
{
    QStringList items;
    for (const ParamDef& p : params)
        items << p.name + QLatin1Char(' ') + paramTypeName(p.type);
    return items.join(QStringLiteral(", "));
}

// Empty items are dropped before trimming: "a,,b" gives two entries, while "a, ,b" gives three
// with an empty one in the middle.
QStringList splitList(const QString& text)
{
    QStringList out;
    for (const QString& s : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << s.trimmed();
    return out;
}

// Tab-separated data lines of a list file, with their line numbers.
QList<QPair<int, QStringList>> dataLines(const QString& text)
{
    QList<QPair<int, QStringList>> out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Skipped lines still advance i, so i + 1 stays the line number an editor shows.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Empty fields are kept, so two tabs in a row hold the place of a blank column.
        out.append({i + 1, line.split(QLatin1Char('\t'))});
    }
    return out;
}

// One named piece of a .sql file as parseBlocks() cuts it, before it is checked against the
// catalogue. The line is that of its name, for messages, and the headers are keyed by the word
// before the colon.
struct Block {
    QString name;
    int line = 0;
    QHash<QString, QString> headers;
    QString body;
    bool fragment = false;   // "-- fragment:": a piece of statement that statements name as {{Name}}
};

// `body` with each {{Name}} replaced by the fragment of that name, fragments within
// fragments too; an unknown name, or a fragment that names itself, fails.
QString expandFragments(const QString& where, const QString& owner, QString body, const QHash<QString, QString>& fragments,
                        int depth = 0)
{
    // Spaces inside the braces are allowed, so {{ Name }} and {{Name}} are the same use.
    static const QRegularExpression use(QStringLiteral("\\{\\{\\s*(\\w+)\\s*\\}\\}"));
    if (!body.contains(QStringLiteral("{{"))) return body;
    // The block's own body is depth 0, and a body without "{{" has already returned. A chain of
    // nine fragments therefore passes if the ninth uses none, while a fragment that reaches itself
    // gets to depth 9 with a use still in it and fails here instead of recursing for ever.
    if (depth > 8) fail(where, QStringLiteral("%1: fragments name one another without end").arg(owner));
    QString out;
    qsizetype from = 0;
    for (auto it = use.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        const auto f = fragments.constFind(m.captured(1));
        if (f == fragments.constEnd())
            fail(where, QStringLiteral("%1 uses the fragment {{%2}}, which no file defines").arg(owner, m.captured(1)));
        // Adds the text between the previous use and this one, then the fragment fully expanded.
        // The inserted text is not scanned again, because the matches run over the original body.
        out += body.mid(from, m.capturedStart() - from) + expandFragments(where, owner, *f, fragments, depth + 1);
        from = m.capturedEnd();
    }
    return out + body.mid(from);
}

// Walks the lines once, and a name or fragment line closes the block before it and opens the next.
// Header lines count only while they follow the name line without a break: the first other line,
// even a blank one or a plain comment, starts the body, and a "-- key:" below it is then just part
// of the SQL text.
QList<Block> parseBlocks(const QString& file, const QString& text)
{
    static const QRegularExpression nameLine(QStringLiteral("^-- (name|fragment):\\s*(\\S.*?)\\s*$"));
    static const QRegularExpression headerLine(QStringLiteral("^-- (params|returns|table|base|key|map|identity|parts):\\s*(.*?)\\s*$"));
    QList<Block> blocks;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool inHeader = false;
    QStringList body;
    // Stores the gathered lines in the block being left. At the first name line there is no such
    // block, hence the test.
    auto close = [&] {
        if (!blocks.isEmpty())
            blocks.last().body = body.join(QLatin1Char('\n')).trimmed();
        body.clear();
    };
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (const auto m = nameLine.match(line); m.hasMatch()) {
            close();
            blocks.append({m.captured(2), i + 1, {}, {}, m.captured(1) == QLatin1String("fragment")});
            inHeader = true;
            continue;
        }
        if (blocks.isEmpty())
            continue; // the file's own heading comments
        if (inHeader) {
            if (const auto m = headerLine.match(line); m.hasMatch()) {
                if (blocks.last().headers.contains(m.captured(1)))
                    fail(place(file, i + 1), QStringLiteral("%1 has two \"%2\" lines").arg(blocks.last().name, m.captured(1)));
                blocks.last().headers.insert(m.captured(1), m.captured(2));
                continue;
            }
            inHeader = false;
        }
        body << line;
    }
    // The last block has no name line after it to close it.
    close();
    return blocks;
}

} // namespace

// These are the words parseParams() accepts, so the two must change together when a type is added.
QString paramTypeName(ParamType type)
{
    switch (type) {
    case ParamType::Long: return QStringLiteral("long");
    case ParamType::Date: return QStringLiteral("date");
    case ParamType::Text: return QStringLiteral("text");
    }
    return {};
}

// Steps over quoted text and comments so that the colon in '12:30' is not taken for a parameter.
// For "a = :Id AND b = ':x' OR c = :Id" the result is Id, once.
QStringList placeholders(const QString& sql)
{
    QStringList names;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            // A bracket closes with its partner, the other marks with themselves. A doubled quote,
            // as in 'l''an', ends one literal and opens the next at once, so its text stays
            // skipped.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n && sql[i] != close)
                ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            // Leaves i on the closing slash, which the loop's own ++i then passes. A comment that
            // is not closed runs to the end of the text.
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char(':') && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            // The name must begin with a letter or underscore but may go on with digits, so :Date2
            // is a placeholder and :2 is not.
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!names.contains(name))
                names << name;
            // Steps back one, as the loop's ++i moves on to the first character after the name.
            i = j - 1;
        }
    }
    return names;
}

// A fault throws before anything is returned, so the caller gets a complete catalogue or none. A
// listed command without a block is not a fault: it keeps written at false and its text empty.
Catalogue Catalogue::parse(const QString& catalogueTsv, const QList<QPair<QString, QString>>& sqlFiles,
                           const QString& combosTsv, const QString& referencesTsv)
{
    const QString listFile = QStringLiteral("catalogue.tsv");
    Catalogue cat;
    // Holds positions and not pointers, because appending to the command list can move its
    // elements.
    QHash<QString, qsizetype> byName;
    for (const auto& [line, f] : dataLines(catalogueTsv)) {
        const QString where = place(listFile, line);
        // Only the params column may be left off; a line of four fields is a command without
        // parameters.
        if (f.size() < 4 || f.size() > 5)
            fail(where, QStringLiteral("expected name, kind, lock, returns and params separated by tabs"));
        CommandDef d;
        d.name = f[0].trimmed();
        if (d.name.isEmpty())
            fail(where, QStringLiteral("empty command name"));
        if (byName.contains(d.name))
            fail(where, QStringLiteral("%1 is listed twice").arg(d.name));
        d.index = int(cat.commands_.size());
        // The name is trimmed, but kind, lock and returns are compared as they stand, so a space
        // beside the tab makes them unknown.
        if (f[1] == QLatin1String("text")) d.kind = CommandKind::Text;
        else if (f[1] == QLatin1String("table")) d.kind = CommandKind::Table;
        else fail(where, QStringLiteral("%1: unknown kind \"%2\"").arg(d.name, f[1]));
        if (f[2] == QLatin1String("readonly")) d.lock = LockKind::ReadOnly;
        else if (f[2] == QLatin1String("optimistic")) d.lock = LockKind::Optimistic;
        else if (f[2] == QLatin1String("batch")) d.lock = LockKind::Batch;
        else fail(where, QStringLiteral("%1: unknown lock \"%2\"").arg(d.name, f[2]));
        if (f[3] == QLatin1String("rows")) d.returnsRows = true;
        else if (f[3] == QLatin1String("none")) d.returnsRows = false;
        else fail(where, QStringLiteral("%1: returns must be rows or none, not \"%2\"").arg(d.name, f[3]));
        if (!d.returnsRows && d.lock != LockKind::ReadOnly)
            fail(where, QStringLiteral("%1 returns no rows and cannot be writable").arg(d.name));
        if (d.kind == CommandKind::Table && !d.returnsRows)
            fail(where, QStringLiteral("%1 is a table command and must return rows").arg(d.name));
        d.params = parseParams(f.size() > 4 ? f[4] : QString(), where + QLatin1Char(' ') + d.name);
        byName.insert(d.name, cat.commands_.size());
        cat.commands_.append(d);
    }

    // First pass over the files: blocks are kept with their file name, and fragments go into one
    // set of names shared by all files. Expanding here already would fail on a fragment that a
    // later file defines.
    QList<QPair<QString, QList<Block>>> parsed;
    QHash<QString, QString> fragments, fragmentSource;
    for (const auto& [file, text] : sqlFiles) {
        parsed.append({file, parseBlocks(file, text)});
        for (const Block& b : parsed.last().second) {
            if (!b.fragment) continue;
            if (fragments.contains(b.name))
                fail(place(file, b.line), QStringLiteral("fragment %1 is already written in %2").arg(b.name, fragmentSource.value(b.name)));
            fragments.insert(b.name, b.body);
            fragmentSource.insert(b.name, file);
        }
    }
    for (auto& [file, blocks] : parsed) {
        for (Block& b : blocks) {
            if (b.fragment) continue;
            const QString where = place(file, b.line);
            // Expansion comes before the checks below so that they see the statement as it will be
            // stored, including placeholders that a fragment brings in.
            b.body = expandFragments(where, b.name, b.body, fragments);
            const auto it = byName.constFind(b.name);
            if (it == byName.constEnd())
                fail(where, QStringLiteral("block %1 is not in the catalogue").arg(b.name));
            // The command list no longer grows at this point, so the reference stays valid while
            // the block is checked and filled in.
            CommandDef& d = cat.commands_[*it];
            if (d.written)
                fail(where, QStringLiteral("%1 is already written in %2").arg(b.name, d.source));
            // The comparison covers names, types and order. A blank "-- params:" line declares an
            // empty list and so fails for a command that has parameters, whereas leaving the line
            // out accepts the catalogue's list.
            if (b.headers.contains(QStringLiteral("params"))) {
                const QList<ParamDef> declared = parseParams(b.headers.value(QStringLiteral("params")), where);
                if (declared != d.params)
                    fail(where, QStringLiteral("%1 declares params \"%2\" but the catalogue has \"%3\"")
                                    .arg(b.name, paramsText(declared), paramsText(d.params)));
            }
            if (b.headers.contains(QStringLiteral("returns"))
                && b.headers.value(QStringLiteral("returns")) != (d.returnsRows ? QLatin1String("rows") : QLatin1String("none")))
                fail(where, QStringLiteral("%1 declares returns \"%2\" but the catalogue has \"%3\"")
                                .arg(b.name, b.headers.value(QStringLiteral("returns")),
                                     d.returnsRows ? QStringLiteral("rows") : QStringLiteral("none")));
            if (b.body.isEmpty())
                fail(where, QStringLiteral("%1 has no statement").arg(b.name));
            // Checked one way only: a placeholder must be a declared parameter, but a declared
            // parameter need not appear in the statement.
            for (const QString& p : placeholders(b.body)) {
                const bool known = std::any_of(d.params.begin(), d.params.end(),
                                               [&](const ParamDef& q) { return q.name == p; });
                if (!known)
                    fail(where, QStringLiteral("%1 uses :%2, which is not one of its params").arg(b.name, p));
            }
            // A header that is absent gives an empty string, so from here on a missing line and a
            // blank one mean the same.
            d.table = b.headers.value(QStringLiteral("table"));
            if (d.kind == CommandKind::Table && d.table.isEmpty())
                fail(where, QStringLiteral("%1 is a table command and needs a \"-- table:\" line").arg(b.name));
            if (d.kind == CommandKind::Text && !d.table.isEmpty())
                fail(where, QStringLiteral("%1 is a text command and cannot name a table").arg(b.name));
            d.base = b.headers.value(QStringLiteral("base"));
            d.key = splitList(b.headers.value(QStringLiteral("key")));
            d.identity = splitList(b.headers.value(QStringLiteral("identity")));
            d.parts = b.headers.value(QStringLiteral("parts"));
            if (!d.parts.isEmpty() && (d.kind != CommandKind::Text || !d.returnsRows))
                fail(where, QStringLiteral("%1 can only be read in parts if it is a text command that returns rows").arg(b.name));
            // Ranges of row ids read one after the other give their rows in row id order, so they
            // can stand for the whole statement only if it gives that order too.
            if (!d.parts.isEmpty() && !db::readsInRowIdOrder(b.body))
                fail(where, QStringLiteral("%1 cannot be read in parts: it sorts, groups, removes duplicates, limits "
                                           "or joins selects, so its rows do not come in row id order").arg(b.name));
            for (const QString& pair : splitList(b.headers.value(QStringLiteral("map")))) {
                // "Embarque=Embarquement" is cut at the first "=" into the result column and the
                // base column. The bounds refuse "=x" and "x=", where one side would be empty.
                const qsizetype eq = pair.indexOf(QLatin1Char('='));
                if (eq <= 0 || eq == pair.size() - 1)
                    fail(where, QStringLiteral("%1: map entry \"%2\" is not column=column").arg(b.name, pair));
                d.map.append({pair.left(eq).trimmed(), pair.mid(eq + 1).trimmed()});
            }
            // A table command already names its table, while a text command needs the base line to
            // say which table the key and map columns belong to.
            if ((!d.map.isEmpty() || !d.key.isEmpty()) && d.kind == CommandKind::Text && d.base.isEmpty())
                fail(where, QStringLiteral("%1 has a key or map but no base table").arg(b.name));
            if (!d.base.isEmpty() && d.lock == LockKind::ReadOnly)
                fail(where, QStringLiteral("%1 is read-only and cannot have a base table").arg(b.name));
            // Setting written makes the test above refuse a second block of this name, and source
            // lets that message name the first file.
            d.text = b.body;
            d.source = file;
            d.written = true;
        }
    }

    for (const auto& [line, f] : dataLines(combosTsv)) {
        const QString where = place(QStringLiteral("combos.tsv"), line);
        // The fourth column may be left off and is then empty. The fields are not trimmed, so the
        // command must match its catalogue name exactly.
        if (f.size() < 3)
            fail(where, QStringLiteral("expected command, list and bound columns"));
        if (!byName.contains(f[0]))
            fail(where, QStringLiteral("%1 is not in the catalogue").arg(f[0]));
        cat.combos_.append({f[0], f[1], f[2], f.size() > 3 ? f[3] : QString()});
    }
    for (const auto& [line, f] : dataLines(referencesTsv)) {
        const QString where = place(QStringLiteral("references.tsv"), line);
        if (f.size() != 4)
            fail(where, QStringLiteral("expected table, columns, referenced table and columns"));
        Reference r{f[0], splitList(f[1]), f[2], splitList(f[3])};
        // Columns pair up by position, the first with the first referenced one, so both lists need
        // the same length and at least one entry. The names are not compared with the schema here.
        if (r.columns.isEmpty() || r.columns.size() != r.referencedColumns.size())
            fail(where, QStringLiteral("%1 and %2 do not name as many columns").arg(f[1], f[3]));
        cat.references_.append(r);
    }
    return cat;
}

// The pointer leads into this catalogue's own list, so it must not outlive the catalogue; for
// builtIn() and program() that is the rest of the run.
const CommandDef* Catalogue::find(const QString& name) const
{
    for (const CommandDef& d : commands_)
        if (d.name == name)
            return &d;
    return nullptr;
}

// Turns find()'s nullptr into an exception, so callers need no test of their own. The reference
// has the same lifetime as find()'s pointer.
const CommandDef& Catalogue::command(const QString& name) const
{
    if (const CommandDef* d = find(name))
        return *d;
    throw CatalogueError(QStringLiteral("La commande « %1 » n'existe pas dans le catalogue.").arg(name));
}

// Returns copies in the order of the combo list. An unknown command gives an empty list, just like
// one without combos.
QList<ComboBinding> Catalogue::combosOf(const QString& command) const
{
    QList<ComboBinding> out;
    for (const ComboBinding& c : combos_)
        if (c.command == command)
            out.append(c);
    return out;
}

// The bytes are decoded as UTF-8, which the accented table and column names depend on.
QString resourceText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw CatalogueError(QStringLiteral("%1 is missing from the program's resources").arg(path));
    return QString::fromUtf8(f.readAll());
}

QString schemaSql() { return resourceText(QStringLiteral(":/data/schema.sql")); }
QString seedSql() { return resourceText(QStringLiteral(":/data/seed.sql")); }
QString demoSql() { return resourceText(QStringLiteral(":/data/demo.sql")); }

// The lookup key is "Table.Column" in the schema's exact spelling. An unknown name throws instead
// of giving 0, because 0 already stands for a column that is not TEXT(n).
int textColumnLength(const QString& table, const QString& column)
{
    // Read once from the schema itself: every "Table.Column" with its length (0: not TEXT(n)).
    static const QHash<QString, int> lengths = [] {
        QHash<QString, int> out;
        // The closing bracket counts only when a semicolon follows it, so the one in TEXT(50) does
        // not end the table. In return, a table's definition must hold no semicolon before its
        // end.
        static const QRegularExpression tables(QStringLiteral("CREATE TABLE \"([^\"]+)\"\\s*\\(([^;]*)\\);"));
        // With the multiline option ^ matches at the start of each line, so columns are expected
        // one to a line. Lines that do not begin with a quoted name, such as table constraints,
        // are passed over.
        static const QRegularExpression columns(QStringLiteral("^\\s*\"([^\"]+)\"\\s+([A-Z]+(?:\\(\\d+\\))?)"),
                                                QRegularExpression::MultilineOption);
        static const QRegularExpression sized(QStringLiteral("^TEXT\\((\\d+)\\)$"));
        for (auto t = tables.globalMatch(schemaSql()); t.hasNext();) {
            const auto table = t.next();
            for (auto c = columns.globalMatch(table.captured(2)); c.hasNext();) {
                const auto col = c.next();
                const auto size = sized.match(col.captured(2));
                // "Nom" TEXT(50) is stored as 50, and a plain TEXT or INTEGER column as 0.
                out.insert(table.captured(1) + u'.' + col.captured(1), size.hasMatch() ? size.captured(1).toInt() : 0);
            }
        }
        return out;
    }();
    const auto it = lengths.constFind(table + u'.' + column);
    if (it == lengths.constEnd())
        throw CatalogueError(QStringLiteral("the schema declares no column %1 in %2").arg(column, table));
    return *it;
}

Catalogue Catalogue::parseProgram(const QString& file, const QString& text)
{
    // Each block is its own list line: a read-only text command with the
    // parameters and returns its header declares.
    QStringList list;
    for (const Block& b : parseBlocks(file, text)) {
        // A block without a returns line counts as "none", so a statement that reads rows has to
        // say so.
        const QString returns = b.headers.value(QStringLiteral("returns"), QStringLiteral("none"));
        list << QStringList{b.name, QStringLiteral("text"), QStringLiteral("readonly"), returns,
                            b.headers.value(QStringLiteral("params"))}
                    .join(QLatin1Char('\t'));
    }
    // The text is parsed a second time here, now against the list just built from it. The list and
    // headers agree by construction, but the checks on duplicates, placeholders and empty
    // statements still apply.
    return parse(list.join(QLatin1Char('\n')), {{file, text}});
}

const Catalogue& Catalogue::program()
{
    // A static local is built on the first call. If parsing throws, nothing is kept and the next
    // call tries again; the same holds for builtIn().
    static const Catalogue statements =
        parseProgram(kProgramFile, resourceText(QStringLiteral(":/data/commands/") + kProgramFile));
    return statements;
}

const Catalogue& Catalogue::builtIn()
{
    static const Catalogue catalogue = [] {
        QList<QPair<QString, QString>> files;
        const QDir dir(QStringLiteral(":/data/commands"));
        // Sorting by name fixes the order in which files are read, and so which one a duplicate
        // message names as the first. The program's own file is left out because its blocks are
        // not in catalogue.tsv and parse() would refuse them.
        for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            if (name != kProgramFile) files.append({name, resourceText(dir.filePath(name))});
        return parse(resourceText(QStringLiteral(":/data/commands/catalogue.tsv")), files,
                     resourceText(QStringLiteral(":/data/commands/combos.tsv")),
                     resourceText(QStringLiteral(":/data/references.tsv")));
    }();
    return catalogue;
}

} // namespace data
