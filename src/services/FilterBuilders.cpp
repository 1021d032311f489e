#include "services/FilterBuilders.h"

#include "platform/db/Criterion.h"
#include "services/ErrorTrap.h"
#include "services/StringTable.h"

namespace services {

namespace {

constexpr int kSortKeysError = 16060;

// One ")" that closes an Or term of F, and the "(" that opened it (-1 when none did).
struct TermEnd {
    int close;
    int open;
};

// The ") Or" of F outside quoted texts, bracketed names and #dates#, and F's last
// character when it is such a ")": the ends of F's Or terms.
QList<TermEnd> orTermEnds(const QString& f)
{
    static const QString sep = QStringLiteral(") Or");
    QList<TermEnd> at;
    QList<int> opens;
    QChar closing;   // non-null while inside a quoted part
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (!closing.isNull()) {
            if (c == closing) {
                if (closing == u'\'' && i + 1 < f.size() && f[i + 1] == u'\'') ++i;   // doubled apostrophe
                else closing = QChar();
            }
            continue;
        }
        if (c == u'\'') closing = u'\'';
        else if (c == u'[') closing = u']';
        else if (c == u'#') closing = u'#';
        else if (c == u'(') opens << i;
        else if (c == u')') {
            const int open = opens.isEmpty() ? -1 : opens.takeLast();
            if (f.mid(i, sep.size()) == sep || i == f.size() - 1) at << TermEnd{i, open};
        }
    }
    return at;
}

// True when the text is a criterion whose top level is an Or: a dialog clause
// such as "C <> 'x' Or C Is Null", which the base must follow as a whole.
bool topLevelOr(const QString& text)
{
    try {
        const db::Criterion c = db::Criterion::parse(text);
        return c.root() && c.root()->kind == db::Criterion::Kind::Or;
    } catch (const db::CriterionError&) {
        return false;
    }
}

QString baseFilter(bool InclureRoute)
{
    if (InclureRoute && !FiltreRoutesAide.isEmpty()) {
        if (!FiltreUsagerCourant.isEmpty())
            return u'(' + FiltreRoutesAide + QStringLiteral(") And (") + FiltreUsagerCourant + u')';
        return FiltreRoutesAide;
    }
    return FiltreUsagerCourant;
}

} // namespace

void CopieClefsTri(const ClefsTri& Source, ClefsTri& Cible) { Cible = Source; }

void EffaceClefsTri(ClefsTri& Clefs) { Clefs.fill(QString()); }

QString ConstruitOrdreTri(const ClefsTri& Clefs)
{
    ErrorTrap trap(LoadResString(kSortKeysError));
    QString text;
    trap.step([&] { text = Clefs[0].isEmpty() ? QStringLiteral("Matricule") : Clefs[0]; });
    for (size_t i = 1; i < Clefs.size(); ++i)
        trap.step([&] {
            if (!Clefs[i].isEmpty()) text += QStringLiteral(", ") + Clefs[i];
        });
    return trap.leaving() ? QString() : text;
}

QString OrdreTriUsagers() { return ConstruitOrdreTri(ClefsTriUsagers); }
QString OrdreTriModiAdmission() { return ConstruitOrdreTri(ClefsTriModiAdmission); }
QString OrdreTriDemenagements() { return ConstruitOrdreTri(ClefsTriDemenagements); }
QString OrdreTriReservationsReg() { return ConstruitOrdreTri(ClefsTriReservationReg); }
QString OrdreTriModiReg() { return ConstruitOrdreTri(ClefsTriModiReg); }
QString OrdreTriRetraitsReg() { return ConstruitOrdreTri(ClefsTriRetraitsReg); }
QString OrdreTriReservationsOcc() { return ConstruitOrdreTri(ClefsTriReservationOcc); }
QString OrdreTriRepartition() { return ConstruitOrdreTri(ClefsTriReservationDate); }
QString OrdreTriStatistiques() { return ConstruitOrdreTri(ClefsTriTranspEff); }

QString filtreUsager(const QString& matricule) { return QStringLiteral("Matricule = ") + db::quoteCriterionText(matricule); }
QString filtreNonRepartis() { return QStringLiteral("Route = Null"); }
QString filtreRoute(const QString& route) { return QStringLiteral("Route = ") + db::quoteCriterionText(route); }

QString filtreCourse(const QString& route, const QString& course)
{
    return QStringLiteral("(Course = ") + db::quoteCriterionText(course) + QStringLiteral(") And (Route = ")
        + db::quoteCriterionText(route) + u')';
}

QString filtreAvecBase(const QString& F, bool InclureRoute)
{
    const QString base = baseFilter(InclureRoute);
    if (base.isEmpty()) return F.isEmpty() ? QString() : u'(' + F + u')';
    if (F.isEmpty()) return base;
    QList<TermEnd> ends = orTermEnds(F);
    const bool lastIsTerm = !ends.isEmpty() && ends.last().close == F.size() - 1;
    if (ends.size() < (lastIsTerm ? 2 : 1)) return u'(' + base + QStringLiteral(") And (") + F + u')';
    if (!lastIsTerm) ends << TermEnd{int(F.size()) - 1, -1};
    // Each term but the last ends just before its ") Or"; the last ends with F's final parenthesis
    // (whatever character ends F). A term whose own condition is an Or is put in parentheses first,
    // so that the base holds for all of it.
    QString out;
    int from = 0;
    for (qsizetype k = 0; k < ends.size(); ++k) {
        const TermEnd& e = ends[k];
        QString term = F.mid(from, e.close - from);
        if (e.open >= from && topLevelOr(F.mid(e.open + 1, e.close - e.open - 1))) {
            term.insert(e.open + 1 - from, u'(');
            term += u')';
        }
        const bool last = k == ends.size() - 1;
        out += term + QStringLiteral(" And ") + base + (last ? QStringLiteral(" )") : QStringLiteral(" ) Or"));
        from = e.close + 4;
    }
    return out;
}

QString FiltreReservationsReg(bool InclureRoute) { return filtreAvecBase(strFiltreReservationReg, InclureRoute); }
QString FiltreModiReg(bool InclureRoute) { return filtreAvecBase(strFiltreModiReg, InclureRoute); }
QString FiltreRetraitsReg(bool InclureRoute) { return filtreAvecBase(strFiltreRetraitsReg, InclureRoute); }
QString FiltreReservationsOcc(bool InclureRoute) { return filtreAvecBase(strFiltreReservationOcc, InclureRoute); }
QString FiltreReservationsDate(bool InclureRoute) { return filtreAvecBase(strFiltreReservationDate, InclureRoute); }
QString FiltreStatistiques(bool InclureRoute) { return filtreAvecBase(strFiltreTranspEff, InclureRoute); }

} // namespace services
