/*
 * Runs named statements in one transaction with the date bound to each, then tells the operator
 * how many rows the first one changed. The two public routines supply only the statement names and
 * the message; applyChanges does the rest. The write and the message are separate steps of one
 * trap, so retrying a failed message does not repeat the write.
 */
#include "services/DatedChanges.h"

#include "data/VelmoranData.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompt.h"
#include "services/ErrorTrap.h"
#include "services/StringTable.h"

#include <QStringList>

namespace services {

namespace {

// Runs the statements in order in one transaction, with the date as their only
// parameter, and tells how many user files the first one changed, after its message.
void applyChanges(const QStringList& statements, const QDate& date, const QString& countMessage)
{
    auto& data = data::VelmoranData::instance();
    ErrorTrap trap(LoadResString(str::ErrorUpdatingDatabase), 0);
    qint64 changed = 0;
    trap.step([&] {
        changed = 0;
        db::Transaction tx(data.VelmoranJet4());
        // -1 means that no statement has run yet: results 0 then 5 keep 0 as the first count, and
        // no message follows.
        qint64 first = -1;
        for (const QString& name : statements) {
            const qint64 n = data.run(name, {db::Value(date)});
            if (first < 0) first = n;
        }
        tx.commit();
        // Set only once the commit has passed, so "Continuer" after a failure finds 0 and shows no
        // count.
        changed = first;
    });
    if (trap.leaving() || changed <= 0) return;
    trap.step([&] {
        ui::Prompt::message(QStringLiteral("Velmoran"), QString::number(changed) + countMessage);
    });
}

} // namespace

void AppliqueModiAdmissions(const QDate& date)
{
    applyChanges({QStringLiteral("MAJModiAdmissions")}, date,
             QStringLiteral(" modification(s) d'admissions sont entrées en vigueur aujourd'hui.  "
                            "Les dossiers des usagers furent modifiés en conséquence."));
}

void AppliqueDemenagements(const QDate& date)
{
    // MAJDemenagements must stay first, since its count is the one announced.
    applyChanges({QStringLiteral("MAJDemenagements"), QStringLiteral("MAJRCSDemenagements"),
              QStringLiteral("MAJAdressesDemenagements"), QStringLiteral("SupprOldDemenagements")},
             date,
             QStringLiteral(" changement(s) d'adresses sont entrées en vigueur aujourd'hui.  "
                            "La répartition des réservations utilisant cette adresse est à réviser."));
}

} // namespace services
