/*
 * Saves the general options in two steps meant to run in order. write() changes the first Options
 * row inside a database transaction, then writeSetting() stores the compaction frequency in the
 * settings. Both take the same OptionsGenerales values and report failure by an exception.
 */
#include "options/OptionsWriter.h"

#include "data/VelmoranData.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/settings/Registry.h"
#include "services/ErrorTrap.h"
#include "services/RuntimeError.h"

#include <QTime>

namespace options {

namespace {

// Closes the shared row when the write ends, however it ends: a failed write is not left pending.
struct Fermeture {
    db::Recordset& rs;
    ~Fermeture()
    {
        services::ignoringFailure([this] { if (rs.isOpen()) rs.close(); });
    }
};

} // namespace

void OptionsWriter::write(const OptionsGenerales& o)
{
    db::Transaction t(data_.VelmoranJet4());
    db::Recordset& rs = data_.rsDataOptions();
    // Declared after the transaction, so it is destroyed first: when a step throws, the row is
    // closed before the uncommitted transaction ends.
    Fermeture fermeture{rs};
    if (rs.isOpen()) rs.requery();
    else rs.open();
    if (rs.recordCount() == 0) throw services::AppError(3021, QStringLiteral("Aucun enregistrement en cours."));
    rs.moveFirst();
    // Only the minutes are shown: the stored hour is kept.
    const db::Value stored = rs.value(QStringLiteral("EcartRappel"));
    // With 02:15 stored and 30 minutes chosen, 02:30 is written; a null gap gives 00:30.
    const int hour = stored.isNull() ? 0 : stored.toTime().hour();
    rs.setValue(QStringLiteral("EcartRappel"), db::Value(QTime(hour, o.minutesRappel)));
    rs.setValue(QStringLiteral("LayoutGrid"), db::Value(o.layoutGrid));
    rs.setValue(QStringLiteral("LayoutToolbar"), db::Value(o.layoutToolbar));
    for (const auto& [column, colour] : o.couleurs) rs.setValue(column, db::Value(colour));
    rs.setValue(QStringLiteral("NbColonnesColorees"), db::Value(qint64(o.nombreNiveaux)));
    rs.setValue(QStringLiteral("RepeterCouleurs"), db::Value(o.repeterCouleurs));
    rs.update();
    t.commit();
}

void OptionsWriter::writeSetting(const OptionsGenerales& o)
{
    if (!settings::Registry::write(kEcartCompactage, o.ecartCompactage))
        throw services::AppError(75, QStringLiteral("Le registre ne peut pas être écrit."));
}

} // namespace options
