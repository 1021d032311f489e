#pragma once
// The legs of the reservation being entered, without any widget: the leg
// record cReservation (22 fields), the set of one to seven legs with their
// codes and tab captions, the loading of a leg from a board row, and the small
// rules of the reservation window that need no control (combined codes, the
// proposed date of a change, the keys of the interval and escort boxes, the
// amount check). The window shows and reads legs; the save reads them here.

#include "platform/db/Value.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace db { class Recordset; }

namespace reservation_entry {

// One leg. Codes and address numbers are Null when empty; a time that is the
// zero date (or Null) means no time.
struct cReservation {
    db::Value Appareil;
    db::Value Motif;
    db::Value ModePaiement;
    db::Value ModePaiementAcc;         // column ModePaiementAccompagnateur
    QString NombreAcc = QStringLiteral("0");   // column #Accompagnteurs
    int TypeCommentaire = 0;           // 0 not set, 1 "Aff. Réservation", 2 "Aff. Horaire"
    QString Commentaire;
    bool Transfert = false;
    db::Value HeureDepart;
    db::Value HeureRendezVous;
    db::Value HeureTransfert;
    db::Value NoAdresseTransfert;
    db::Value NoAdresseDepart;
    db::Value NoAdresseArrivee;
    db::Value Etablissement;
    // Column Montant. Unset on a new leg: its payment mode brings its amount when
    // it is shown. A stored amount, 0 included, is kept as it is.
    std::optional<double> MontantPaiement;
    std::optional<double> MontantPaiementAcc;   // column MontantAcc
    QString AllerRetour;               // "AS", "RS", "A" or "R"; column TypeTransport
    QString TypeAcc;
    QString TypeAdmission;             // always a single code
    int EnfantAdmission = 0;           // 0 none, else 1 to 3
    int EnfantAcc = 0;
};

// True for a time field that holds no time (Null or the zero date).
bool isNoTime(const db::Value& time);

// Copies a leg into another as the add-leg command does: departure and
// destination crossed; amounts and leg code not copied.
void CopieObjetReservation(const cReservation& source, cReservation& destination);

// Fills a leg from the current row of a board view (the 22 columns).
// Throws the recordset's error for a missing column.
void ChargeReservationGrille(db::Recordset& row, cReservation& leg);

// One to seven legs, the shown one, and the tabs that stand for them.
class LegSet {
public:
    static constexpr int kMaxLegs = 7;

    LegSet() { reset(); }
    // One new leg, shown.
    void reset();
    // Another leg can be added (fewer than seven).
    bool canAdd() const { return count_ < kMaxLegs; }
    // Appends a copy of the last leg (CopieObjetReservation): the last becomes
    // "A", the new one "R". False, with nothing changed, when there are seven.
    bool add();

    int count() const { return count_; }
    cReservation& leg(int index) { return legs_.at(size_t(index)); }
    const cReservation& leg(int index) const { return legs_.at(size_t(index)); }
    int current() const { return current_; }
    void setCurrent(int index) { current_ = index; }

    // Caption of tab `index` (0-based): "Aller" alone, else "Aller &k" and "&Retour" last.
    QString caption(int index) const;
    static QString key(int index) { return QStringLiteral("Aller%1").arg(index + 1); }

private:
    std::array<cReservation, kMaxLegs> legs_;
    int count_ = 1;
    int current_ = 0;
};

// ---- rules of the window that need no widget

// A user's admission code stands for a choice of two: longer than three
// characters and not "AP18". An escort code: longer than two characters.
bool isCombinedAdmission(const QString& code);
bool isCombinedEscort(const QString& code);
// The code a new leg takes from the user file: the code itself when single,
// empty when combined (the operator then chooses one of its parts).
QString legAdmission(const QString& userCode);
QString legEscort(const QString& userCode);

// Weekday number 1 Sunday to 7 Saturday.
int weekdayNumber(const QDate& date);
// The first date on or after `proposed` that falls on `weekday` (1 to 7), at
// most six days later; a weekday outside 1 to 7 leaves the proposed date.
QDate proposedChangeDate(const QDate& proposed, const db::Value& weekday);

// The interval set by a key with its shift state (Windows codes): "1" to "4"
// of the main keyboard or the keypad without Shift, Ctrl or Alt; else nothing.
std::optional<int> intervalKey(int keyCode, int shift);
// The escort count set by a key: the digit keys 0 to 9 of the main keyboard
// without Shift, Ctrl or Alt, held to the count's maximum of 4.
std::optional<int> escortCountKey(int keyCode, int shift);

// An amount box's text passes: empty, or a number whose nearest whole number
// fits 32 bits (French figures, comma or point).
bool amountAccepted(const QString& text);

} // namespace reservation_entry
