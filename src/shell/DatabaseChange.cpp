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

namespace shell {

namespace {
data::VelmoranData& donnees() { return data::VelmoranData::instance(); }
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
    services::ErrorTrap trap(services::LoadResString(str::ErrorUpdatingDatabase), 0);
    db::Connection& c = donnees().VelmoranJet4();
    bool reouvert = true;
    bool quitte = false;
    // A file the program cannot use is reported with its name and reason, under the same title.
    const auto ouvre = [&] {
        for (;;) {
            const QString refus = openForWriting(c, path);
            if (refus.isEmpty()) return;
            const int result =
                services::ErrorTrap(services::LoadResString(str::ErrorUpdatingDatabase), 0, refus).report();
            if (result == services::ResultRetry) continue;
            quitte = result != services::ResultContinue;
            return;
        }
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
