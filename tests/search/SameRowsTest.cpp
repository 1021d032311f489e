// A filter built by the search windows selects the same user files when the list
// applies it to its rows and when it is compiled into a statement.
#include "SearchFixture.h"

#include "platform/db/Criterion.h"
#include "search/ClauseText.h"

using namespace searchtest;
using search::ClauseHost;
using search::ClauseInput;
using search::FieldType;

namespace {

// Makes one clause as a search window would hand it over. The text also serves as the list code,
// and the date is fixed at 3 March 1950, the birth date of user 00003, so a date case needs only
// its operator.
ClauseInput clause(FieldType type, const char* code, const char* op, const char* text = "", bool checked = false)
{
    ClauseInput in;
    in.type = type;
    in.code = QString::fromUtf8(code);
    in.op = QString::fromUtf8(op);
    in.text = in.listCode = QString::fromUtf8(text);
    in.checked = checked;
    in.date = QDate(1950, 3, 3);
    return in;
}

} // namespace

TEST_F(SearchTest, TheSameFilterSelectsTheSameRowsInTheListAndInAStatement)
{
    // A file without first name or birth date, to check that both paths treat missing values
    // alike: it is absent from the "<" date case but present for Prenom <> 'Marie'.
    database->insert("Usagers", {{"Matricule", "00005"}, {"Nom", "Sans date"}, {"EtatDossier", "A"}});
    const ClauseHost bar = ClauseHost::bar();
    const ClauseHost dialog = ClauseHost::filterDialog("QueryChampFiltreUsager");
    struct Case {
        QList<std::pair<ClauseInput, bool>> clauses;   // each with its link (true: Or)
        const ClauseHost* host;
        QStringList expected;
    };
    // Links apply from left to right. In the case with three clauses, ">= 3" and "Marie" leave
    // 00003, then Or adds the checked 00001 and 00004. Grouping the last two clauses first would
    // lose 00001, who has 0 cancellations. The first case also shows that "o'neil" matches O'Neil
    // whatever the capitals.
    const Case cases[] = {
        {{{clause(FieldType::Text, "Nom", "=", "o'neil"), false}}, &bar, {"00002"}},
        {{{clause(FieldType::Text, "Nom", "Like", "*a*"), false}}, &bar, {"00001", "00003", "00005"}},
        {{{clause(FieldType::Text, "Nom", "Like", "%"), false}}, &bar, {}},              // % and _ are no wildcards
        {{{clause(FieldType::Text, "Nom", "Like", "G_gnon"), false}}, &dialog, {}},
        {{{clause(FieldType::Text, "Nom", "Like", "G?gnon"), false}}, &dialog, {"00003"}},
        {{{clause(FieldType::Int, "Annulations", ">=", "4,5"), false},
          {clause(FieldType::Text, "Prenom", "=", "Marie"), true}},
         &bar, {"00001", "00003", "00004"}},
        {{{clause(FieldType::Int, "Annulations", ">=", "3"), false},
          {clause(FieldType::Text, "Prenom", "=", "Marie"), false},
          {clause(FieldType::Check, "[AideChauffeur?]", "=", "", true), true}},
         &bar, {"00001", "00003", "00004"}},
        {{{clause(FieldType::Date, "DateNaissance", "<", ""), false}}, &bar, {"00001", "00002"}},
        {{{clause(FieldType::Check, "[AideChauffeur?]", "<>", "", true), false}}, &dialog, {"00002", "00003", "00005"}},
        {{{clause(FieldType::Text, "Prenom", "<>", "Marie"), false}}, &dialog, {"00002", "00004", "00005"}},
        {{{clause(FieldType::Date, "DateNaissance", ">=", ""), false},
          {clause(FieldType::Text, "Nom", "=", "Sans date"), true}},
         &dialog, {"00003", "00004", "00005"}},
    };
    const QString listText = database->data().definition(QStringLiteral("QueryUsagersPlus")).text.trimmed();
    for (const Case& c : cases) {
        search::FilterJoin join;
        // The text is built for the case's own host, since the bar and the filter dialog each have
        // their own ClauseHost.
        for (const auto& [in, orLink] : c.clauses) join.add(search::buildClause(in, *c.host).text, orLink);
        // The pseudo-users of the seed rows stay out, as the users list keeps only its open files.
        const QString filter = QStringLiteral("Matricule <> 'ARRET' And Matricule <> 'VISIT' And (") + join.text() + ")";
        SCOPED_TRACE(filter.toStdString());
        users().setFilter(filter);
        QStringList inList = shownUsers();
        // The list keeps its own row order while the statement sorts by Matricule. The codes all
        // have five characters, so a plain text sort gives the same order.
        inList.sort();
        // The very string given to the list is parsed here, so any difference in rows comes from
        // how it is evaluated. Its values travel apart from the condition and are passed to
        // select.
        const db::Criterion::Sql sql = db::Criterion::parse(filter).toSql();
        // The list's query becomes a subquery, so its closing semicolon has to go: it would end
        // the statement inside the parentheses.
        QString statement = QStringLiteral("SELECT \"Matricule\" FROM (") + QString(listText).remove(QRegularExpression(";\\s*$"))
                            + QStringLiteral(") WHERE ") + sql.condition + QStringLiteral(" ORDER BY \"Matricule\"");
        const testsupport::Rows rows = database->select(statement, sql.values);
        QStringList inSql;
        for (const QVariant& m : rows.column("Matricule")) inSql << m.toString();
        // Each result is compared with the expected rows, not with the other, so the same mistake
        // on both paths still fails.
        EXPECT_EQ(inList, c.expected);
        EXPECT_EQ(inSql, c.expected);
    }
}
