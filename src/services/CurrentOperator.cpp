#include "services/CurrentOperator.h"

namespace services {

namespace {

const char* const kColumns[kRightCount] = {
    "AccesUsagers", "AccesUsagersCreer", "AccesUsagersModifier", "AccesUsagersRetirer",
    "AccesReservation", "AccesReservationCreer", "AccesReservationModifier", "AccesReservationRetirer",
    "AccesOptions", "AccesOptionsCreer", "AccesOptionsModifier", "AccesOptionsRetirer",
    "AccesImprimer", "AccesMAJ", "AccesImporter", "AccesModifierOperateur",
};

CurrentOperator& current()
{
    static CurrentOperator op;
    return op;
}

} // namespace

QString rightColumn(Right right) { return QString::fromLatin1(kColumns[static_cast<int>(right)]); }

std::optional<Right> rightOfColumn(const QString& column)
{
    for (int i = 0; i < kRightCount; ++i)
        if (column == QLatin1String(kColumns[i])) return static_cast<Right>(i);
    return std::nullopt;
}

const CurrentOperator& currentOperator() { return current(); }
void setCurrentOperator(const CurrentOperator& op) { current() = op; }
void clearCurrentOperator() { current() = CurrentOperator{}; }

} // namespace services
