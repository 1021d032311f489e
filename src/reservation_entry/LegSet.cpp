/*
 * Fills legs from board rows, grows the set of legs and applies the small rules of entry.
 * ChargeReservationGrille reads one leg column by column through the LitChamp functions.
 * LegSet::add builds each further leg from the one before it with CopieObjetReservation, so
 * successive legs alternate direction. The set starts at one leg and stops at seven, held at
 * indexes 0 to count_ - 1. The code, date, key and amount functions keep no state and touch no
 * leg.
 */
#include "reservation_entry/LegSet.h"

#include "platform/db/Recordset.h"
#include "platform/ui/VirtualKey.h"
#include "services/DataFonctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace reservation_entry {

using services::LitChampBooleen;
using services::LitChampDate;
using services::LitChampMontant;
using services::LitChampNombreTexte;
using services::LitChampTexte;
using services::LitChampVariant;

bool isNoTime(const db::Value& time) { return time.isNull() || time == services::zeroDate(); }

void CopieObjetReservation(const cReservation& s, cReservation& d)
{
    d.Appareil = s.Appareil;
    d.Commentaire = s.Commentaire;
    d.HeureDepart = s.HeureDepart;
    d.HeureRendezVous = s.HeureRendezVous;
    d.HeureTransfert = s.HeureTransfert;
    d.ModePaiement = s.ModePaiement;
    d.ModePaiementAcc = s.ModePaiementAcc;
    d.Motif = s.Motif;
    // The copy travels back the other way.
    d.NoAdresseDepart = s.NoAdresseArrivee;
    d.NoAdresseArrivee = s.NoAdresseDepart;
    d.NoAdresseTransfert = s.NoAdresseTransfert;
    d.NombreAcc = s.NombreAcc;
    d.Transfert = s.Transfert;
    d.TypeCommentaire = s.TypeCommentaire;
    d.TypeAdmission = s.TypeAdmission;
    d.TypeAcc = s.TypeAcc;
    d.EnfantAcc = s.EnfantAcc;
    d.EnfantAdmission = s.EnfantAdmission;
    d.Etablissement = s.Etablissement;
}

void ChargeReservationGrille(db::Recordset& row, cReservation& leg)
{
    auto f = [&](const char* name) { return row.field(QString::fromUtf8(name)); };
    leg.Etablissement = LitChampVariant(f("Etablissement"));
    leg.EnfantAcc = int(LitChampNombreTexte(f("EnfantAcc")).toInt());
    leg.EnfantAdmission = int(LitChampNombreTexte(f("EnfantAdmission")).toInt());
    leg.TypeAcc = LitChampTexte(f("TypeAcc"));
    leg.TypeAdmission = LitChampTexte(f("TypeAdmission"));
    leg.Motif = LitChampVariant(f("Motif"));
    leg.Appareil = LitChampVariant(f("Appareil"));
    leg.ModePaiement = LitChampVariant(f("ModePaiement"));
    leg.HeureDepart = LitChampDate(f("HeureDepart"));
    leg.NombreAcc = LitChampNombreTexte(f("#Accompagnteurs"));
    leg.Transfert = LitChampBooleen(f("Transfert"));
    leg.NoAdresseDepart = LitChampVariant(f("NoAdresseDepart"));
    leg.NoAdresseArrivee = LitChampVariant(f("NoAdresseArrivee"));
    leg.NoAdresseTransfert = LitChampVariant(f("NoAdresseTransfert"));
    leg.ModePaiementAcc = LitChampVariant(f("ModePaiementAccompagnateur"));
    // A stored amount stays what it is, 0 included: no payment mode replaces it.
    leg.MontantPaiement = LitChampMontant(f("Montant"));
    leg.MontantPaiementAcc = LitChampMontant(f("MontantAcc"));
    leg.AllerRetour = LitChampTexte(f("TypeTransport"));
    leg.HeureRendezVous = LitChampDate(f("HeureRendezVous"));
    leg.HeureTransfert = LitChampDate(f("HeureTransfert"));
    leg.TypeCommentaire = int(LitChampNombreTexte(f("TypeCommentaire")).toInt());
    // With comment type 0 the leg's comment is left empty, even if the column holds text.
    leg.Commentaire = leg.TypeCommentaire >= 1 ? LitChampTexte(f("Commentaire")) : QString();
}

void LegSet::reset()
{
    legs_ = {};
    count_ = 1;
    current_ = 0;
}

// The last leg is the source. From one leg going from address 10 to 20, the second goes 20 to 10
// and a third 10 to 20 again. Their codes then read "A", "A", "R", because the second gives up its
// "R".
bool LegSet::add()
{
    if (!canAdd()) return false;
    const int n = count_;
    // A fresh record comes first because the copy skips the amounts, which must be unset on a new
    // leg.
    legs_[size_t(n)] = cReservation();
    CopieObjetReservation(legs_[size_t(n - 1)], legs_[size_t(n)]);
    legs_[size_t(n - 1)].AllerRetour = QStringLiteral("A");
    legs_[size_t(n)].AllerRetour = QStringLiteral("R");
    count_ = n + 1;
    return true;
}

QString LegSet::caption(int index) const
{
    if (count_ <= 1) return QStringLiteral("Aller");
    if (index == count_ - 1) return QStringLiteral("&Retour");
    return QStringLiteral("Aller &%1").arg(index + 1);
}

bool isCombinedAdmission(const QString& code) { return code.size() > 3 && code != QLatin1String("AP18"); }
bool isCombinedEscort(const QString& code) { return code.size() > 2; }
QString legAdmission(const QString& userCode) { return isCombinedAdmission(userCode) ? QString() : userCode; }
QString legEscort(const QString& userCode) { return isCombinedEscort(userCode) ? QString() : userCode; }

// Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1 = 7.
int weekdayNumber(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

QDate proposedChangeDate(const QDate& proposed, const db::Value& weekday)
{
    bool ok = false;
    const qint64 wanted = weekday.toLong(&ok);
    // A value that does not read as a number is treated like one out of range. From a Wednesday
    // (4) with 2 wanted, the loop below passes 5, 6, 7 and 1 and stops on the Monday five days
    // later.
    if (!ok || wanted < 1 || wanted > 7) return proposed;
    QDate d = proposed;
    // Seven steps at most: any weekday is reached within them.
    for (int i = 0; i < 7 && weekdayNumber(d) != wanted; ++i) d = d.addDays(1);
    return d;
}

std::optional<int> intervalKey(int keyCode, int shift)
{
    if (shift != 0) return std::nullopt;
    const int digit = ui::digitOf(keyCode);
    if (digit >= 1 && digit <= 4) return digit;
    return std::nullopt;
}

std::optional<int> escortCountKey(int keyCode, int shift)
{
    if (shift != 0 || keyCode < ui::vk::Digit0 || keyCode > ui::vk::Digit9) return std::nullopt;
    // Keys 5 to 9 all give 4.
    return std::min(keyCode - ui::vk::Digit0, 4);
}

bool amountAccepted(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return true;
    bool ok = false;
    const double v = db::Value(t).toDouble(&ok);
    if (!ok) return false;
    // In the default rounding mode a half goes to the even neighbour: 2147483647.4 becomes
    // 2147483647 and passes, while 2147483647.5 becomes 2147483648 and is refused.
    const double nearest = std::nearbyint(v);
    return nearest >= double(std::numeric_limits<qint32>::min()) &&
           nearest <= double(std::numeric_limits<qint32>::max());
}

} // namespace reservation_entry
