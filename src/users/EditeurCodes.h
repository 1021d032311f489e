#pragma once
// The code-table editor that F2 or "?" opens from a code combo of the user
// file windows, by the table's name ("Municipalités", "Établissements",
// "Secteurs", "Déficiences", "Appareils", "ModesPaiement", "MoyensTransport").
// Empty while the code-table editors are not reachable: the key then opens nothing.

#include "services/ComboEntry.h"

#include <QString>

namespace users {

inline services::EditorWindow editeurDe(const QString& table)
{
    Q_UNUSED(table);
    return {};
}

} // namespace users
