#include "services/FilterBuilders.h"
#include "services/ListViews.h"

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

// The ") Or" among F's tokens, and F's last character when it is such a ")":
// the ends of F's Or terms. None when F is no criterion the parser can read.
QList<TermEnd> orTermEnds(const QString& f)
{
    QList<db::CriterionToken> tokens;
    try {
        tokens = db::criterionTokens(f);
    } catch (const db::CriterionError&) {
        return {};
    }
    using Kind = db::CriterionToken::Kind;
    QList<TermEnd> at;
    QList<int> opens;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const db::CriterionToken& t = tokens[k];
        if (t.kind == Kind::LParen) opens << t.position;
        if (t.kind != Kind::RParen) continue;
        const int open = opens.isEmpty() ? -1 : opens.takeLast();
        // ") Or" as written, one space between: the separator the search bar writes.
        const bool separator = k + 1 < tokens.size() && tokens[k + 1].kind == Kind::Name && !tokens[k + 1].bracketed
            && tokens[k + 1].text == QLatin1String("Or") && tokens[k + 1].position == t.position + 2
            && f[t.position + 1] == u' ';
        if (separator || t.position == f.size() - 1) at << TermEnd{t.position, open};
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

QString baseFilter(const QString& FiltreUsagerCourant, const QString& FiltreRoutesAide, bool InclureRoute)
{
    if (InclureRoute && !FiltreRoutesAide.isEmpty()) {
        if (!FiltreUsagerCourant.isEmpty())
            return u'(' + FiltreRoutesAide + QStringLiteral(") And (") + FiltreUsagerCourant + u')';
        return FiltreRoutesAide;
    }
    return FiltreUsagerCourant;
}

QString boardFilter(const QString& F, const ListState& state, bool InclureRoute)
{
    return filterWithBase(F, state.FiltreUsagerCourant, state.FiltreRoutesAide, InclureRoute);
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

QString OrdreTriUsagers(const ListState& state) { return ConstruitOrdreTri(state.ClefsTriUsagers); }
QString OrdreTriModiAdmission(const ListState& state) { return ConstruitOrdreTri(state.ClefsTriModiAdmission); }
QString OrdreTriDemenagements(const ListState& state) { return ConstruitOrdreTri(state.ClefsTriDemenagements); }
QString OrdreTriReservationsReg(const ListState& state) { return ConstruitOrdreTri(state.ClefsTriReservationReg); }
QString OrdreTriModiReg(const ListState& state) { return ConstruitOrdreTri(state.ClefsTriModiReg); }
QString OrdreTriRetraitsReg(const ListState& state) { return ConstruitOrdreTri(state.ClefsTriRetraitsReg); }
QString OrdreTriReservationsOcc(const ListState& state) { return ConstruitOrdreTri(state.ClefsTriReservationOcc); }
QString OrdreTriRepartition(const ListState& state) { return ConstruitOrdreTri(state.ClefsTriReservationDate); }
QString OrdreTriStatistiques(const ListState& state) { return ConstruitOrdreTri(state.ClefsTriTranspEff); }

QString userFilter(const QString& matricule) { return QStringLiteral("Matricule = ") + db::quoteCriterionText(matricule); }
QString undispatchedFilter() { return QStringLiteral("Route = Null"); }
QString routeFilter(const QString& route) { return QStringLiteral("Route = ") + db::quoteCriterionText(route); }

QString runFilter(const QString& route, const QString& course)
{
    return QStringLiteral("(Course = ") + db::quoteCriterionText(course) + QStringLiteral(") And (Route = ")
        + db::quoteCriterionText(route) + u')';
}

QString filterWithBase(const QString& F, const QString& FiltreUsagerCourant, const QString& FiltreRoutesAide,
                       bool InclureRoute)
{
    const QString base = baseFilter(FiltreUsagerCourant, FiltreRoutesAide, InclureRoute);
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

QString FiltreReservationsReg(const ListState& s, bool InclureRoute) { return boardFilter(s.strFiltreReservationReg, s, InclureRoute); }
QString FiltreModiReg(const ListState& s, bool InclureRoute) { return boardFilter(s.strFiltreModiReg, s, InclureRoute); }
QString FiltreRetraitsReg(const ListState& s, bool InclureRoute) { return boardFilter(s.strFiltreRetraitsReg, s, InclureRoute); }
QString FiltreReservationsOcc(const ListState& s, bool InclureRoute) { return boardFilter(s.strFiltreReservationOcc, s, InclureRoute); }
QString FiltreReservationsDate(const ListState& s, bool InclureRoute) { return boardFilter(s.strFiltreReservationDate, s, InclureRoute); }
QString FiltreStatistiques(const ListState& s, bool InclureRoute) { return boardFilter(s.strFiltreTranspEff, s, InclureRoute); }

QString filtreDeVue(int mode, const QString& filtre, bool afficherDossiersFermes)
{
    if (mode != views::Usagers || afficherDossiersFermes) return filtre;
    const QString ouverts = QStringLiteral("EtatDossier = 'A'");
    return filtre.isEmpty() ? ouverts : ouverts + QStringLiteral(" And (") + filtre + QStringLiteral(")");
}

} // namespace services
