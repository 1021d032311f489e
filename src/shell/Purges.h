#pragma once
// The maintenance commands of the main window that purge. Neither traps its
// errors: a failure passes to the main window's command that called it.

#include <QDate>
#include <functional>

namespace data { class VelmoranData; }

namespace shell {

// The limit the statistics purge proposes (and cannot go past): December 31 of
// the year of the date 730 days before `today`.
QDate statisticsPurgeLimit(const QDate& today);

// Deletes the trips made, cancellation statistics and complementary statistics
// up to a date the operator gives (all three together), stamps the day of the
// purge in the options row, and refreshes the options.
void EpureStatistiques();

// The deletions of that purge, up to `limite`, in one transaction: all or nothing.
// `progress` hears from 0 to 1 how far they have gone, between statements.
void purgeStatistics(data::VelmoranData& data, const QDate& limite, const std::function<void(double)>& progress = {});

// Asks for the date up to which closed user files are purged, selects them in
// `QueryDossiersFermes`, and runs `showPurgeWindow` (the purge window,
// shown modally over the main window).
void EpureDossiersUsagers(const std::function<void()>& showPurgeWindow);

} // namespace shell
