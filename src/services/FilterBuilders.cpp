#include "services/FilterBuilders.h"

#include "platform/db/Criterion.h"
#include "services/ErrorTrap.h"
#include "services/StringTable.h"

namespace services {

namespace {

constexpr int kSortKeysError = 16060;

// Places in F where ") Or" starts outside quoted texts, bracketed names and #dates#.
QList<int> orSeparators(const QString& f)
{
    static const QString sep = QStringLiteral(") Or");
    QList<int> at;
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
        else if (f.mid(i, sep.size()) == sep) at << i;
    }
    return at;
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
    const QList<int> ors = orSeparators(F);
    if (ors.isEmpty()) return u'(' + base + QStringLiteral(") And (") + F + u')';
    // Each term but the last ends just before its ") Or"; the last ends with F's final parenthesis.
    QString out;
    int from = 0;
    for (int at : ors) {
        out += F.mid(from, at - from) + QStringLiteral(" And ") + base + QStringLiteral(" ) Or");
        from = at + 4;
    }
    out += F.mid(from);
    out.chop(1);
    return out + QStringLiteral(" And ") + base + QStringLiteral(" )");
}

QString FiltreReservationsReg(bool InclureRoute) { return filtreAvecBase(strFiltreReservationReg, InclureRoute); }
QString FiltreModiReg(bool InclureRoute) { return filtreAvecBase(strFiltreModiReg, InclureRoute); }
QString FiltreRetraitsReg(bool InclureRoute) { return filtreAvecBase(strFiltreRetraitsReg, InclureRoute); }
QString FiltreReservationsOcc(bool InclureRoute) { return filtreAvecBase(strFiltreReservationOcc, InclureRoute); }
QString FiltreReservationsDate(bool InclureRoute) { return filtreAvecBase(strFiltreReservationDate, InclureRoute); }
QString FiltreStatistiques(bool InclureRoute) { return filtreAvecBase(strFiltreTranspEff, InclureRoute); }

} // namespace services
