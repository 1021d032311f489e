/*
 * Answers questions about an admission modification from its codes alone, with no database and no
 * state. Some tests want the whole code and others only its first letters, so one code can meet
 * several rules: "AS&E" is both seasonal and subject to the children's rule.
 */
#include "user_maintenance/ReglesModiAdmission.h"

#include <QStringList>

namespace user_maintenance {

bool typeSansDetail(const QString& t)
{
    return t == QLatin1String("NA") || t == QLatin1String("DA") || t == QLatin1String("VIS") || t == QLatin1String("TA");
}
bool typeSaisonnier(const QString& t) { return t.startsWith(QLatin1String("AS")); }
bool typeDeplacements(const QString& t) { return t.startsWith(QLatin1String("AD")); }
bool typeFinAdmission(const QString& t) { return t.startsWith(QLatin1String("AP")); }
bool accompagnementTemporaire(const QString& a) { return a == QLatin1String("T"); }

bool regleEnfants(const QString& t, const QString& a)
{
    return t.startsWith(QLatin1String("AE")) || t == QLatin1String("AD&E") || t == QLatin1String("AS&E")
           || a == QLatin1String("RP") || a == QLatin1String("F&RP");
}

QString refusDecision(const QString& raison, const QString& decision)
{
    struct Regle {
        QStringList raisons;
        QString refusees;   // one letter per refused decision
        const char* message;
    };
    // A decision is refused when its letter is in the second column: reason "COM" with "E" gives
    // the last message, "COM" with "A" gives none.
    static const Regle regles[] = {
        {{"DA"}, "BCDFGH",
         "La décision d'une demande d'admission se doit d'être une Admission ou une Non-Admission."},
        {{"PA"}, "BCDEFGH", "La décision d'une préadmission se doit d'être une Admission."},
        {{"STA", "BUR"}, "AE", "La décision d'une révision statuaire ne peut être une Admission ou une Non-admission."},
        {{"COM", "DEM", "USA"}, "E", "La décision d'une reconsidération de dossier ne peut être une Non-admission."},
    };
    // The search below is for a substring: an empty decision would be found in every list, and
    // "BC" in "BCDFGH".
    if (decision.size() != 1) return {};
    for (const Regle& r : regles)
        if (r.raisons.contains(raison) && r.refusees.contains(decision)) return QString::fromUtf8(r.message);
    return {};
}

} // namespace user_maintenance
