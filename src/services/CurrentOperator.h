#pragma once
// The operator logged in for this run: the code and the 16 access rights read
// once from the operators row at login. Rights are checked against this value,
// never against the row a shared recordset happens to stand on, so a requery
// or a change of database does not change who is logged in.
//
// A right that was Null in the row stays Null here and counts as refused.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace db { class Connection; }

namespace services {

enum class Right {
    AccesUsagers, AccesUsagersCreer, AccesUsagersModifier, AccesUsagersRetirer,
    AccesReservation, AccesReservationCreer, AccesReservationModifier, AccesReservationRetirer,
    AccesOptions, AccesOptionsCreer, AccesOptionsModifier, AccesOptionsRetirer,
    AccesImprimer, AccesMAJ, AccesImporter, AccesModifierOperateur,
};
constexpr int kRightCount = 16;

// The column of the operators table that holds a right ("AccesUsagers"...).
QString rightColumn(Right right);

struct CurrentOperator {
    QString CodeOp;                                       // empty: nobody logged in
    std::array<std::optional<bool>, kRightCount> rights;  // Null when unset

    std::optional<bool> right(Right r) const { return rights[static_cast<int>(r)]; }
    void setRight(Right r, std::optional<bool> value) { rights[static_cast<int>(r)] = value; }
    // True only for a right stored as True.
    bool allows(Right r) const { return right(r).value_or(false); }
};

// The code and rights of the operators row with this code, read as the login
// reads them; nullopt when no row holds the code.
std::optional<CurrentOperator> readOperator(db::Connection& connection, const QString& code);

// True when the operator with this code holds AccesModifierOperateur and no
// other operator does: the one whom nobody could give the right back, who must
// neither lose it nor be deleted.
bool isLastOperatorManager(db::Connection& connection, const QString& code);
// The same for several operators at once: true when one of them holds
// AccesModifierOperateur and no operator outside them does.
bool holdLastOperatorManager(db::Connection& connection, const QStringList& codes);

// The logged-in operator (nobody, every right Null, until the login sets it).
const CurrentOperator& currentOperator();
void setCurrentOperator(const CurrentOperator& op);
void clearCurrentOperator();

} // namespace services
