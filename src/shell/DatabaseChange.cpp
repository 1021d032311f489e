#include "shell/DatabaseChange.h"

#include "data/VelmoranData.h"
#include "platform/settings/Registry.h"
#include "services/ErrorRoutine.h"
#include "services/ErrorTrap.h"
#include "services/ListState.h"
#include "services/RefreshFonctions.h"
#include "services/RuntimeError.h"
#include "services/StringTable.h"
#include "shell/Startup.h"

#include <optional>

namespace shell {

namespace {
data::VelmoranData& donnees() { return data::VelmoranData::instance(); }

// Opens `c` on `path`. A file the program cannot use is reported with its name and
// reason under the change's title, "Réessayer" trying it again: nothing when it
// opened, else the answer that gave up.
std::optional<int> ouvreOuSignale(db::Connection& c, const QString& path)
{
    for (;;) {
        const QString refus = openForWriting(c, path);
        if (refus.isEmpty()) return std::nullopt;
        const int result = services::ErrorTrap(services::LoadResString(str::ErrorUpdatingDatabase), 0, refus).report();
        if (result != services::ResultRetry) return result;
    }
}
} // namespace

void FermeRecordsets() { services::listState().EtatsRecordsets = donnees().closeRecordsets(); }

bool RouvreRecordsets()
{
    services::ErrorTrap trap(QStringLiteral("Erreur lors de la réouverture de la nouvelle base de données."), 0);
    auto& data = donnees();
    const std::vector<bool>& etats = services::listState().EtatsRecordsets;
    for (int i = 0; i < data.recordsetCount() && i < int(etats.size()); ++i) {
        if (!etats[size_t(i)]) continue;
        trap.step([&] {
            db::Recordset& rs = data.recordsetAt(i);
            if (!rs.isOpen()) rs.open();
        });
        if (trap.leaving()) return trap.lastResult() != services::ResultEnd;
    }
    return true;
}

void ChangeBaseDonnees()
{
    const QString path = choisitBaseDonnees();
    if (path.isEmpty()) {
        QString title = services::LoadResString(str::SearchCancelled);
        QString description = services::LoadResString(str::DataSourceNotFound);
        services::TraiteErreur(title, description, 2);
        return;
    }
    db::Connection& c = donnees().VelmoranJet4();
    // The chosen file is tried on a connection of its own first: one the program
    // cannot use is refused while the program still works on the file it had,
    // its recordsets open and the settings unchanged.
    {
        db::Connection essai;
        if (ouvreOuSignale(essai, path)) return;
    }
    services::ErrorTrap trap(services::LoadResString(str::ErrorUpdatingDatabase), 0);
    bool reouvert = true;
    bool quitte = false;
    // A file that changed since it was tried is reported in the same way.
    const auto ouvre = [&] {
        if (const auto result = ouvreOuSignale(c, path)) quitte = *result != services::ResultContinue;
    };
    const std::function<void()> steps[] = {
        [&] {
            if (!settings::Registry::write(QStringLiteral("Database"), path))
                throw services::AppError(75, QStringLiteral("Le registre ne peut être écrit."));
        },
        [] { FermeRecordsets(); },
        [&] { c.close(); },
        [&] { c.setProperty(QStringLiteral("Data Source"), path); },
        ouvre,
        [&] { reouvert = RouvreRecordsets(); },
        [&] { if (reouvert) services::RafraichirTout(); },
    };
    for (const auto& step : steps) {
        trap.step(step);
        if (trap.leaving() || quitte) return;
    }
}

} // namespace shell
