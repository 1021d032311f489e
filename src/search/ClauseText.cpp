/*
 * Turns the value chosen for one field into a comparison such as Age >= 18, and links such
 * comparisons into a longer filter. buildClause takes the column from ClauseHost, writes the
 * literal by field type and passes the text through the criterion parser before returning it. A
 * missing or unusable value comes back as a ClauseRefusal for the caller to show, while an
 * unreadable clause leaves as a db::CriterionError. FilterJoin checks nothing itself; filterError
 * tests the joined text and turns that exception into a message.
 */
#include "search/ClauseText.h"

#include "platform/db/Criterion.h"
#include "platform/ui/Locale.h"
#include "services/DataFonctions.h"

#include <cmath>

namespace search {

FieldType fieldTypeOf(const QString& t)
{
    // The comparison is case-sensitive: "Text" matches, but "text" falls through to Other, for
    // which buildClause writes no clause.
    static const std::pair<const char*, FieldType> kTypes[] = {
        {"Text", FieldType::Text}, {"Int", FieldType::Int},   {"List", FieldType::List},  {"Date", FieldType::Date},
        {"Time", FieldType::Time}, {"Mask", FieldType::Mask}, {"Check", FieldType::Check},
    };
    for (const auto& [name, type] : kTypes)
        if (t == QLatin1String(name)) return type;
    return FieldType::Other;
}

QString ClauseHost::column(const QString& code) const
{
    if (!dialog) return code;
    if (code != QLatin1String("Etablissement") && code != QLatin1String("Motif") && code != QLatin1String("ModePaiement"))
        return code;
    if (catalogue == QLatin1String("QueryChampFiltreAdmission")) return QStringLiteral("ModificationsAdmissions.") + code;
    if (catalogue == QLatin1String("QueryChampFiltreStatistiques")) return QStringLiteral("TransportsEffectués.") + code;
    return code;
}

QString ClauseHost::checkCaption(bool pressed) const
{
    if (dialog) return pressed ? QStringLiteral("OUI") : QStringLiteral("NON");
    return pressed ? QStringLiteral("OUI \\ Vrai") : QStringLiteral("NON \\ Faux");
}

QString refusalMessage(ClauseRefusal refusal)
{
    switch (refusal) {
    case ClauseRefusal::NoField: return QStringLiteral("Aucun Champ de recherche spécifié.");
    case ClauseRefusal::NoOperator: return QStringLiteral("Aucun Opérateur de comparaison spécifié.");
    case ClauseRefusal::NoText: return QStringLiteral("Aucun texte de recherche spécifié.");
    case ClauseRefusal::NotNumber: return QStringLiteral("Nombre non valide.");
    case ClauseRefusal::NoChoice: return QStringLiteral("Aucun choix de recherche sélectionné.");
    case ClauseRefusal::None: break;
    }
    return {};
}

std::optional<QString> criterionNumber(const QString& typed)
{
    if (!services::EstNumerique(typed)) return std::nullopt;
    bool ok = false;
    const double v = ui::frenchLocale().toDouble(typed.trimmed(), &ok);
    if (!ok) return std::nullopt;
    // Whole values are written through qint64, and the 1e15 bound keeps that cast in range. "1,50"
    // is not whole, so it takes the last line and gives 1.5.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

ClauseResult buildClause(const ClauseInput& in, const ClauseHost& host)
{
    // One comparison of the criterion language, whatever an OpFiltre row holds.
    static const QStringList kOperators = {"=", "<>", "<", ">", "<=", ">=", "Like"};
    // This runs before the value is looked at, so an unknown operator throws even when the value
    // is missing too. Check and Other are let through because neither writes the operator into its
    // text.
    if (in.type != FieldType::Check && in.type != FieldType::Other && !kOperators.contains(in.op, Qt::CaseInsensitive))
        throw db::CriterionError(1, QStringLiteral("Opérateur de comparaison inconnu: ") + in.op);
    const QString column = host.column(in.code);
    const QString head = column + u' ' + in.op + u' ';
    auto refused = [](ClauseRefusal r) { return ClauseResult{{}, r}; };
    QString clause;
    switch (in.type) {
    case FieldType::Text:
        if (in.text.isEmpty()) return refused(ClauseRefusal::NoText);
        clause = head + db::quoteCriterionText(in.text);
        break;
    case FieldType::Int: {
        if (in.text.isEmpty()) return refused(ClauseRefusal::NoText);
        const std::optional<QString> number = criterionNumber(in.text);
        if (!number) return refused(ClauseRefusal::NotNumber);
        clause = head + *number;
        break;
    }
    case FieldType::List:
        if (in.listCode.isEmpty()) return refused(ClauseRefusal::NoChoice);
        clause = head + db::quoteCriterionText(in.listCode);
        break;
    case FieldType::Date: clause = head + u'#' + in.date.toString(QStringLiteral("dd-MM-yyyy")) + u'#'; break;
    case FieldType::Time:
        clause = head + QStringLiteral("#12/30/1899 ") + in.time.toString(QStringLiteral("HH:mm")) + u'#';
        break;
    case FieldType::Mask:
        // The masked text includes the mask's literals, so it can be non-empty with nothing typed;
        // maskTyped is what tells the two apart.
        if (!in.maskTyped) return refused(ClauseRefusal::NoText);
        clause = head + db::quoteCriterionText(in.maskedText);
        break;
    case FieldType::Check: {
        // "<>" in the dialog: the rows that are not of the toggle's value, those without one included.
        const bool notEqual = host.dialog && in.op == QLatin1String("<>");
        // In the dialog, "<>" with the toggle not pressed makes value true: the clause starts as C
        // = True, and the Null test after the switch is added to it.
        const bool value = notEqual ? !in.checked : in.checked;
        if (host.dialog) clause = column + (value ? QStringLiteral(" = True") : QStringLiteral(" = False"));
        else clause = column + (value ? QStringLiteral(" = true") : QStringLiteral(" = false"));
        break;
    }
    // The text is empty but the refusal is None, so a caller must test the text as well as the
    // refusal.
    case FieldType::Other: return {};
    }
    if (host.dialog && in.op == QLatin1String("<>")) clause += QStringLiteral(" Or ") + column + QStringLiteral(" Is Null");
    db::Criterion::parse(clause);   // throws on a clause that does not read as one criterion
    return {clause, ClauseRefusal::None};
}

void FilterJoin::add(const QString& part, bool orLink)
{
    // The link goes in front of the new part: add("A = 1") then add("B = 2", true) gives ( A = 1 )
    // Or ( B = 2 ). The parentheses hold together a part that contains its own Or, such as the
    // dialog's Is Null form.
    if (!text_.isEmpty()) text_ += orLink ? QStringLiteral(" Or ") : QStringLiteral(" And ");
    text_ += QStringLiteral("( ") + part + QStringLiteral(" )");
}

std::optional<QString> filterError(const QString& filter)
{
    // Exceptions other than CriterionError pass through to the caller.
    try {
        db::Criterion::parse(filter);
        return std::nullopt;
    } catch (const db::CriterionError& e) {
        return e.message();
    }
}

} // namespace search
