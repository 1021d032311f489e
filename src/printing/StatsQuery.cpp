/*
 * Turns the report commands' stored texts into statements that can be run, each with its list of
 * bound values. The builders collect pairs of placeholder and SQL, then put them into the
 * catalogue's text with one call to replaceOnePass. joinOfKey supplies the join and the column of
 * a sort key; periodCondition and filterCondition supply the condition on the rows. Parameters are
 * numbered: ?1 and ?2 are the period's first and last days and a filter's values start at ?3, so
 * the dates must come first in the values. The last two functions stand apart: one doubles a day's
 * list, the other formats a figure.
 */
#include "printing/StatsQuery.h"

#include <QRegularExpression>

#include "printing/CommandRewrite.h"
#include "platform/db/Criterion.h"

#include <QHash>

#include <cmath>

namespace printing {

namespace {

QString str(const char16_t* s) { return QString::fromUtf16(s); }

// Accented letters count too, so a name such as NuméroRoute is one identifier.
bool isIdentifierChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// `table.`, `"table".` and `[table].` read through `alias.` instead.
QString throughAlias(const QString& expression, const QString& table, const QString& alias)
{
    // Scans once from left to right. With table T and alias Clef1, `T.Nom`, `"T".Nom` and
    // `[T].Nom` all become `Clef1.Nom`; the field after the dot is copied as it stands.
    QString out;
    const QStringList forms{u'"' + table + QStringLiteral("\"."), u'[' + table + QStringLiteral("]."), table + u'.'};
    for (qsizetype i = 0; i < expression.size();) {
        bool replaced = false;
        // A form may start only where no identifier is under way, otherwise the table Routes would
        // also match the end of `AutresRoutes.`.
        if (i == 0 || !isIdentifierChar(expression[i - 1])) {
            for (const QString& f : forms) {
                if (expression.mid(i, f.size()).compare(f, Qt::CaseInsensitive) == 0) {
                    out += alias + u'.';
                    i += f.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += expression[i++];
    }
    return out;
}

// Each `?` of a compiled filter numbered from `first`, so that one set of
// values serves every place the condition stands.
QString numbered(const QString& condition, int first)
{
    // A null `quote` means outside quotes. From 3, `a = ? AND b = '?'` becomes `a = ?3 AND b =
    // '?'`: the mark inside the literal is text, and numbering it would change the value compared.
    QString out;
    QChar quote;
    int n = first;
    for (const QChar c : condition) {
        if (!quote.isNull()) {
            // A doubled quote inside a literal closes it here and opens it again on the next
            // character, so the state is still right after it.
            if (c == quote)
                quote = QChar();
            out += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            out += c;
        } else if (c == u'?') {
            out += u'?' + QString::number(n++);
        } else {
            out += c;
        }
    }
    return out;
}

// The columns the trips-made view (QueryTranspEff) shows under names of its
// own, as expressions over the trips table, so a filter written on the view
// selects the same trips in a statement: renamed and copied columns, the
// kind of reservation, and the user's name read from the user's file. Keep
// them with that command's select list.
QString tripsViewColumn(const QString& field)
{
    // Built once, on the first call. The keys must be written in lower case, because the lookup
    // lowers the field's name.
    static const QHash<QString, QString> columns = [] {
        const QString t = QString::fromUtf8("\"TransportsEffectués\".");
        // A subquery tied to the trip's Matricule, so the name can be read without adding a join
        // to the statement the filter goes into. %1 stays open for the column wanted.
        const QString user = QStringLiteral("(SELECT fu.\"%1\" FROM \"Usagers\" AS fu WHERE fu.\"Matricule\" = ") + t
                             + QStringLiteral("\"Matricule\")");
        QHash<QString, QString> c;
        const std::pair<const char*, const char*> renamed[] = {
            {"embarque", "Embarquement"},       {"debarque", "Debarquement"},
            {"nommotif", "Motif"},              {"nomaccompagnement", "TypeAcc"},
            {"nometablissement", "Etablissement"}, {"nomappareil", "Appareil"},
            {"nommodepaiement", "ModePaiement"}, {"nommodepaiementaccompagnateur", "ModePaieAcc"},
            {"nomtypetransport", "TypeTransport"}, {"nommoyentransport", "TypeTransport"},
            {"nomimpossibilite", "CodeImpossibilite"},
        };
        for (const auto& [name, column] : renamed)
            c.insert(QString::fromLatin1(name), t + u'"' + QString::fromLatin1(column) + u'"');
        // A missing reservation number counts as 0, and so gives 'Occ.'.
        c.insert(QStringLiteral("typeusager"), QStringLiteral("(CASE WHEN IFNULL(%1\"NoReservationReg\", 0) <> 0 "
                                                              "THEN 'Rég.' ELSE 'Occ.' END)").arg(t));
        c.insert(QStringLiteral("nom"), user.arg(QStringLiteral("Nom")));
        c.insert(QStringLiteral("prenom"), user.arg(QStringLiteral("Prenom")));
        // A visitor's name comes before the user's. The IFNULLs are needed because `||` gives NULL
        // as soon as one side is NULL: without a first name the result is still `Nom, `.
        c.insert(QStringLiteral("nomprenom"),
                 QStringLiteral("(CASE WHEN IFNULL(%1\"NomVisiteur\", '') <> '' THEN %1\"NomVisiteur\" "
                                "ELSE IFNULL(%2, '') || ', ' || IFNULL(%3, '') END)")
                     .arg(t, user.arg(QStringLiteral("Nom")), user.arg(QStringLiteral("Prenom"))));
        return c;
    }();
    // An empty string for a field that is not in the table; periodCondition then uses the field
    // under its own name.
    return columns.value(field.toLower());
}

// The placeholder key `i` (from 0) replaces in the command with `type` keys. The last key takes
// kMotif in each row: with two keys, key 0 takes kEtablissement and key 1 kMotif. Needs `type`
// from 1 to 3 and `i` below `type`.
QString keyPlaceholder(int type, int i)
{
    static const char16_t* const byType[3][3] = {
        {placeholder::kMotif, nullptr, nullptr},
        {placeholder::kEtablissement, placeholder::kMotif, nullptr},
        {placeholder::kAppareil, placeholder::kEtablissement, placeholder::kMotif},
    };
    return str(byType[type - 1][i]);
}

} // namespace

// Gives the join a sort key needs and the column to read through it. For a key on table T with
// join column J and code column C, key 0 of the trips gives `LEFT JOIN "T" AS Clef1 ON
// "TransportsEffectués"."J" = Clef1."C")`.
KeyJoin joinOfKey(int i, const std::optional<KeyRow>& key, JoinContext context, const QString& tableAlreadyJoined)
{
    if (!key)
        throw StatsQueryError("Erreur lors de la lecture des clefs de tri.");
    // Outside admissions the closing parenthesis is due even when nothing is joined:
    // statsTransports opens one per key before it knows which keys need a join.
    const QString noJoin = context == JoinContext::Admissions ? QString() : QStringLiteral(")");
    const bool needsJoin = !key->table.isEmpty() && !key->joinColumn.isEmpty()
                           && key->table.compare(tableAlreadyJoined, Qt::CaseInsensitive) != 0;
    // The key's column is in the main table or in one already joined, so its expression is used
    // unchanged, without an alias.
    if (!needsJoin)
        return {noJoin, key->column};
    // An alias per key position lets two keys read the same table without a clash.
    const QString alias = QStringLiteral("Clef") + QString::number(i + 1);
    const QString main = context == JoinContext::Admissions ? QStringLiteral("ModificationsAdmissions")
                                                            : QString::fromUtf8("TransportsEffectués");
    // A complete join column is an expression that may name the key's own table, which is now
    // known only by its alias. Otherwise it is a bare column name of the main table.
    const QString on = key->joinComplete ? throughAlias(key->joinColumn, key->table, alias)
                                         : u'"' + main + QStringLiteral("\".\"") + key->joinColumn + u'"';
    QString join = QStringLiteral("LEFT JOIN \"%1\" AS %2 ON %3 = %2.\"%4\"").arg(key->table, alias, on, key->codeColumn);
    if (context != JoinContext::Admissions)
        join += u')';
    return {join, throughAlias(key->column, key->table, alias)};
}

// Builds the condition on the period and the filter together. Without the period, `values` holds
// the filter's values alone, and the caller must put the two dates before them, as withFilterOnly
// does.
StatsStatement periodCondition(const QString& dateColumn, const QString& mainTable, const QDate& from, const QDate& to,
                               const QString& filter, bool withPeriod)
{
    StatsStatement out;
    int first = 1;
    if (withPeriod) {
        // Both days are included. The dates' places in `values` must match ?1 and ?2.
        out.sql = QStringLiteral("(%1 >= ?1) AND (%1 <= ?2)").arg(dateColumn);
        out.values = {db::Value(from), db::Value(to)};
        first = 3;
    } else {
        first = 3;   // ?1 and ?2 are the command's own period
    }
    // A blank filter adds nothing; without the period the statement returned is then empty, which
    // the caller must test.
    if (filter.trimmed().isEmpty())
        return out;
    const db::Criterion criterion = db::Criterion::parse(filter);
    const bool trips = mainTable == QString::fromUtf8("TransportsEffectués");
    const db::Criterion::Sql sql = criterion.toSql([&](const QString& table, const QString& field) {
        // Only fields of the trips, named with their table or without one, go through the view's
        // names; another table's field keeps its own.
        if (trips && (table.isEmpty() || table.compare(mainTable, Qt::CaseInsensitive) == 0)) {
            const QString viewColumn = tripsViewColumn(field);
            if (!viewColumn.isEmpty())
                return viewColumn;
        }
        return u'"' + (table.isEmpty() ? mainTable : table) + QStringLiteral("\".\"") + field + u'"';
    });
    // The parentheses keep an OR in the filter from escaping the AND with the period, which would
    // let in trips of other dates.
    const QString condition = u'(' + numbered(sql.condition, first) + u')';
    out.sql = out.sql.isEmpty() ? condition : out.sql + QStringLiteral(" AND ") + condition;
    out.values += sql.values;
    return out;
}

// Makes the statement for one to three sort keys: `type` is also the number of keys, and it
// chooses the placeholders and the FROM clause.
StatsStatement statsTransports(int type, const QString& catalogueText, const QList<std::optional<KeyRow>>& keys,
                               const QDate& from, const QDate& to, const QString& filter)
{
    Q_ASSERT(type >= 1 && type <= 3 && keys.size() == type);
    // With one or two keys the FROM clause already joins Appareils, so a key on that table reads
    // it there. With three it is not joined, and such a key brings its own join.
    const QString alreadyJoined = type < 3 ? QStringLiteral("Appareils") : QString();
    QList<QPair<QString, QString>> replacements;
    // Opens `type` parentheses, which the keys' joins close one by one. For two keys: `FROM ((`
    // trips with Appareils, first join `)`, second join `)`. The space after the bare table name
    // keeps it apart from a LEFT JOIN that follows.
    QString from_ = type < 3 ? QStringLiteral("FROM ") + QString(type, u'(')
                                   + QString::fromUtf8("(TransportsEffectués LEFT JOIN Appareils ON "
                                                       "TransportsEffectués.Appareil = Appareils.[CodesAppareils])")
                             : QStringLiteral("FROM ") + QString(type, u'(') + QString::fromUtf8("TransportsEffectués ");
    for (int i = 0; i < type; ++i) {
        const KeyJoin j = joinOfKey(i, keys[i], JoinContext::Trips, alreadyJoined);
        from_ += j.join;
        replacements.append({keyPlaceholder(type, i), j.column});
    }
    replacements.append({str(type < 3 ? placeholder::kFromAppareils : placeholder::kFromTrips), from_});
    const StatsStatement period = periodCondition(QString::fromUtf8("\"TransportsEffectués\".\"DateTransport\""),
                                                  QString::fromUtf8("TransportsEffectués"), from, to, filter);
    replacements.append({str(placeholder::kTrueLower), period.sql});
    return {replaceOnePass(catalogueText, replacements), period.values};
}

// Groups by the second key when there is one, otherwise by payment mode.
StatsStatement cumulTransport(const QString& catalogueText, const std::optional<KeyRow>& key2, const QDate& from,
                              const QDate& to, const QString& filter)
{
    QList<QPair<QString, QString>> replacements;
    if (key2) {
        // Index 1 gives the alias Clef2. ModesPaiement is passed as already joined, so a key on it
        // adds only the closing parenthesis.
        const KeyJoin j = joinOfKey(1, key2, JoinContext::TripsPayment, QStringLiteral("ModesPaiement"));
        // The replacement starts with the text `CodeModePaiement)` so that the payment join stays
        // whole, and the key's join follows it.
        replacements.append({str(placeholder::kPaymentJoinEnd), QStringLiteral("CodeModePaiement)") + j.join});
        replacements.append({str(placeholder::kMotifEscorts), u'(' + j.column + u')'});
        replacements.append({str(placeholder::kMotif), j.column});
    } else {
        // Two joins of the payment modes are read here: ModesPaiement_1 for the escorts'
        // placeholder, ModesPaiement for the other.
        replacements.append({str(placeholder::kMotifEscorts), QStringLiteral("ModesPaiement_1.ModePaiement")});
        replacements.append({str(placeholder::kMotif), QStringLiteral("ModesPaiement.ModePaiement")});
    }
    const StatsStatement period = periodCondition(QString::fromUtf8("\"TransportsEffectués\".\"DateTransport\""),
                                                  QString::fromUtf8("TransportsEffectués"), from, to, filter);
    replacements.append({str(placeholder::kTrueUpper), period.sql});
    return {replaceOnePass(catalogueText, replacements), period.values};
}

StatsStatement withFilterOnly(const QString& catalogueText, const QDate& from, const QDate& to, const QString& filter)
{
    // The command carries its own period. Its named parameters become ?1 and ?2, which can then
    // share one numbering with the filter's values from ?3.
    QList<QPair<QString, QString>> replacements{{QStringLiteral(":TmpDateDebut"), QStringLiteral("?1")},
                                                {QStringLiteral(":TmpDateFin"), QStringLiteral("?2")}};
    const StatsStatement cond = periodCondition({}, QString::fromUtf8("TransportsEffectués"), from, to, filter, false);
    // Without a filter the placeholder stays in the text as the command has it.
    if (!cond.sql.isEmpty())
        replacements.append({str(placeholder::kTrueUpper), cond.sql});
    QList<db::Value> values{db::Value(from), db::Value(to)};
    values += cond.values;
    return {replaceOnePass(catalogueText, replacements), values};
}

// Like the filter part of periodCondition, but the caller says how a field is written and which
// number comes first. A blank filter gives an empty statement.
StatsStatement filterCondition(const QString& filter, int first,
                               const std::function<QString(const QString& table, const QString& field)>& column)
{
    if (filter.trimmed().isEmpty())
        return {};
    const db::Criterion::Sql sql = db::Criterion::parse(filter).toSql(column);
    return {u'(' + numbered(sql.condition, first) + u')', sql.values};
}

// Takes up to two keys. The list view's own text is put in as the subquery Vue wherever a key or
// the filter needs a column that the list works out.
StatsStatement statAdmission(const QString& catalogueText, const QList<std::optional<KeyRow>>& keys, const QDate& from,
                             const QDate& to, const QString& filter, const QString& listViewText)
{
    Q_ASSERT(keys.size() <= 2);
    QString view = listViewText.trimmed();
    // A semicolon would end the statement in the middle of the subquery.
    if (view.endsWith(u';'))
        view.chop(1);
    auto ofView = [](const QString& field) { return QStringLiteral("Vue.\"") + field + u'"'; };
    // A column that names no table ("Age", "[RestreintTransport?]") is the list's column of the change.
    static const QRegularExpression bare(QStringLiteral("^\\[?([^\\[\\].\"'() ]+)\\]?$"));
    bool viewJoined = false;
    QList<QPair<QString, QString>> replacements{{QStringLiteral(":TmpDateDebut"), QStringLiteral("?1")},
                                                {QStringLiteral(":TmpDateFin"), QStringLiteral("?2")}};
    QStringList joins;
    const char16_t* const columns[2] = {placeholder::kTypeAdmission, placeholder::kTypeDecision};
    for (int i = 0; i < keys.size(); ++i) {
        KeyJoin j = joinOfKey(i, keys[i], JoinContext::Admissions, QStringLiteral("Usagers"));
        // joinOfKey wrote the left side of ON as a column of ModificationsAdmissions; it is read
        // from the list's row instead, and Vue must then be joined.
        if (!j.join.isEmpty() && !keys[i]->joinComplete) {
            j.join.replace(QStringLiteral("\"ModificationsAdmissions\".\"") + keys[i]->joinColumn + u'"',
                           ofView(keys[i]->joinColumn));
            viewJoined = true;
        }
        // `Age` becomes `Vue."Age"`. A column read through an alias, such as `Clef1.Nom`, has a
        // dot, does not match and is left alone.
        if (const QRegularExpressionMatch m = bare.match(j.column.trimmed()); m.hasMatch()) {
            j.column = ofView(m.captured(1));
            viewJoined = true;
        }
        joins << j.join;
        replacements.append({str(columns[i]), j.column});
    }
    const QString viewJoin = viewJoined ? QStringLiteral("LEFT JOIN (") + view
                                              + QStringLiteral(") AS Vue ON Vue.\"NoModi\" = \"ModificationsAdmissions\".\"NoModi\" ")
                                        : QString();
    // Vue must come before the keys' joins, since their ON may read it. joinOfKey adds no
    // parenthesis for admissions, so the one between two joins is written here.
    if (keys.size() == 1)
        replacements.append({str(placeholder::kAdmissionJoinEnd), QStringLiteral("[DateReception])) ") + viewJoin + joins[0]});
    else if (keys.size() == 2)
        replacements.append({str(placeholder::kAdmissionJoinsEnd),
                             QStringLiteral("[Matricule])) ") + viewJoin + joins[0] + QStringLiteral(") ") + joins[1]});
    // The filter selects the changes the list selects with it.
    const StatsStatement cond = filterCondition(filter, 3, [&](const QString&, const QString& field) { return ofView(field); });
    // The subquery has its own Vue, so the filter works whether or not a key joined the list.
    // Choosing by NoModi also keeps the filter from adding rows to the count.
    if (!cond.sql.isEmpty())
        replacements.append({str(placeholder::kTrueLower),
                             QStringLiteral("(\"ModificationsAdmissions\".\"NoModi\" IN (SELECT Vue.\"NoModi\" FROM (") + view
                                 + QStringLiteral(") AS Vue WHERE ") + cond.sql + QStringLiteral("))")});
    QList<db::Value> values{db::Value(from), db::Value(to)};
    values += cond.values;
    return {replaceOnePass(catalogueText, replacements), values};
}

// Order 1 is by route and 2 by establishment; any other value leaves the label and order
// placeholders as the command has them.
StatsStatement statsCompl(int order, const QString& catalogueText, const QDate& from, const QDate& to)
{
    const StatsStatement period = periodCondition(QStringLiteral("\"StatsComplementaires\".\"DateStats\""), {}, from, to, {});
    QList<QPair<QString, QString>> replacements{{str(placeholder::kTrueLower), period.sql}};
    // Day-first text, for display only. The ORDER BY clauses use DateStats itself, because as text
    // 02-03-2024 would sort before 15-01-2024.
    const QString date = QStringLiteral("strftime('%d-%m-%Y', StatsComplementaires.DateStats)");
    if (order == 1) {
        replacements.append({str(placeholder::kComplLabel1),
                             QString::fromUtf8("Routes.NuméroRoute || ', ' || Routes.NomRoute AS NomChamp1")});
        replacements.append({str(placeholder::kComplLabel2), date + QStringLiteral(" AS NomChamp2")});
        replacements.append({str(placeholder::kComplOrder),
                             QStringLiteral("ORDER BY StatsComplementaires.Route, StatsComplementaires.DateStats")});
    } else if (order == 2) {
        replacements.append({str(placeholder::kComplLabel1),
                             QStringLiteral("Etablissements.CodeEtablissement || ', ' || Etablissements.Etablissement "
                                            "AS NomChamp1")});
        replacements.append({str(placeholder::kComplLabel2), date + QStringLiteral(" AS NomChamp2")});
        replacements.append({str(placeholder::kComplOrder),
                             QStringLiteral("ORDER BY StatsComplementaires.Etablissement, StatsComplementaires.DateStats")});
    }
    return {replaceOnePass(catalogueText, replacements), period.values};
}

// Doubles the day's list: one copy marked 'Emb', the other 'Déb', so that a row of the list comes
// out twice. The mark is a column Sens added just after the placeholder's column, at the same
// position in both copies as the union requires.
QString boardingListText(const QString& reservationDateText)
{
    QString text = reservationDateText.trimmed();
    // A semicolon left here would cut the statement before UNION ALL.
    if (text.endsWith(u';'))
        text.chop(1);
    const QString column = QString::fromUtf16(placeholder::kDefiscience);
    auto copy = [&](const QString& sens) {
        return replaceOnePass(text, {{column, column + QStringLiteral(", '") + sens + QStringLiteral("' AS \"Sens\"")}});
    };
    // ALL keeps identical rows, which a plain UNION would merge.
    return copy(QStringLiteral("Emb")) + QStringLiteral(" UNION ALL ") + copy(QString::fromUtf8("Déb"));
}

// Two decimals, a comma, and thousands set apart by a space: -1234567.891 gives `-1 234 567,89`.
// The digits are made from the absolute value so that the sign does not count in the groups of
// three.
QString formatHundredths(double value)
{
    QString digits = QString::number(std::abs(value), 'f', 2);
    const qsizetype point = digits.indexOf(u'.');
    QString whole = digits.left(point);
    // Goes from right to left so that an insertion does not shift the places still to come: for
    // 1234567, at 4 then at 1. Stopping above 0 keeps 123 from getting a leading space.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u' ');
    return (value < 0 ? QStringLiteral("-") : QString()) + whole + u',' + digits.mid(point + 1);
}

} // namespace printing
