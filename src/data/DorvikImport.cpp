/*
 * Runs an import into the open database: source tables are staged beside it, catalogue commands
 * copy from them, and temporary triggers record the keys of rows inserted meanwhile. Constructing
 * the object prepares the connection and starts the recording; destroying it drops the triggers
 * and empties the staged tables. readEtablissement has to come before a step whose commands take a
 * parameter, since runStep passes them the code it stored. Failures travel as exceptions, also out
 * of the worker thread.
 */
#include "data/DorvikImport.h"

#include "data/VelmoranData.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <chrono>
#include <future>

namespace data {

namespace {

// The tables whose inserted rows the run notes, with the key it notes.
struct Noted {
    const char* table;
    const char* key;
};
// An entry's position gives its trigger the name, so the constructor and the destructor must walk
// the same list: entry 0 is dv_note_0, entry 4 is dv_note_4.
const Noted kNoted[] = {
    {"ReservationsUsagersRéguliers", "NoReservationReg"},
    {"ReservationsUsagersOccasionnels", "NoReservationOcc"},
    {"TransportsEffectués", "Notransport"},
    {"ModificationsAdmissions", "NoModi"},
    {"Operateurs", "CodeOp"},
};

QString triggerName(int i) { return QStringLiteral("dv_note_%1").arg(i); }

} // namespace

DorvikImport::DorvikImport(VelmoranData& data, const QString& folder, files::DbfOptions options)
    : data_(data), staging_(data.VelmoranJet4(), std::move(options))
{
    staging_.setFolder(folder);
    db::Connection& c = data_.VelmoranJet4();
    // The table of noted keys lives as long as the connection, not this object, so keys left by an
    // earlier run are cleared here. staging_, built in the initialiser list, has already created
    // it.
    c.execute(QStringLiteral("DELETE FROM temp.dv_nouveaux"));
    for (int i = 0; i < int(std::size(kNoted)); ++i) {
        const QString table = QString::fromUtf8(kNoted[i].table);
        const QString key = QString::fromUtf8(kNoted[i].key);
        c.execute(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 AFTER INSERT ON main.%2 BEGIN "
                                 "INSERT OR IGNORE INTO dv_nouveaux (quoi, cle) VALUES ('%3', NEW.%4); END")
                      .arg(triggerName(i), db::quoteIdentifier(table), table, db::quoteIdentifier(key)));
    }
}

DorvikImport::~DorvikImport()
{
    db::Connection& c = data_.VelmoranJet4();
    if (!c.isOpen()) return;
    try {
        for (int i = 0; i < int(std::size(kNoted)); ++i)
            c.execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(triggerName(i)));
        staging_.setFolder(QString());
    } catch (const std::exception&) {
        // The connection may be gone with its temporary objects; nothing is left to undo.
    }
}

void DorvikImport::setKeepAlive(std::function<void()> keepAlive, int intervalMs)
{
    keepAlive_ = std::move(keepAlive);
    intervalMs_ = intervalMs;
}

void DorvikImport::stage(const QStringList& commands)
{
    for (const QString& name : commands) staging_.stageFor(data_.definition(name).text);
}

void DorvikImport::whileKeptAlive(const std::function<void()>& work)
{
    if (!keepAlive_) {
        work();
        return;
    }
    // The engine spends long stretches (large inserts, commits, compaction) where
    // it calls nothing back: the work runs on a thread of its own while this one
    // keeps the window alive. Nothing else uses the connection meanwhile.
    auto task = std::async(std::launch::async, work);
    while (task.wait_for(std::chrono::milliseconds(intervalMs_)) != std::future_status::ready) keepAlive_();
    // get() rethrows what the work threw on its own thread, so callers see the same failures with
    // or without a keep-alive.
    task.get();
}

void DorvikImport::runStep(const QStringList& commands)
{
    whileKeptAlive([&] {
        db::Connection& c = data_.VelmoranJet4();
        // Staging comes before the step's transaction because it opens one per table; a missing
        // source file thus fails before the step has written anything.
        stage(commands);
        db::Transaction tx(c);
        for (const QString& name : commands)
            data_.run(name, data_.definition(name).params.isEmpty() ? QList<db::Value>{} : QList<db::Value>{etablissement_});
        tx.commit();
    });
}

void DorvikImport::readEtablissement()
{
    stage({QStringLiteral("AjoutÉtablissement")});
    const auto rows = data_.read(QStringLiteral("DorvikEstablishment"));
    if (rows->eof()) throw DataError(QStringLiteral("Aucun établissement n'est enregistré."));
    etablissement_ = rows->value(0).toText();
}

void DorvikImport::copyOptions()
{
    stage({QStringLiteral("QueryOptionsDorvik")});
    const auto rows = data_.read(QStringLiteral("QueryOptionsDorvik"));
    if (rows->eof()) throw DataError(QStringLiteral("Les tables DV_GENER, DV_RAPP et DV_ORG ne donnent aucun réglage."));
    QList<db::Value> values;
    // The first five columns become parameters in the order they are selected, so both commands
    // must agree on it.
    for (int i = 0; i < 5; ++i) values << rows->value(i);
    db::Transaction tx(data_.VelmoranJet4());
    if (data_.run(QStringLiteral("RecordDorvikOptions"), values) == 0)
        throw DataError(QStringLiteral("La table Options n'a aucune ligne: les réglages de Dorvik ne sont pas enregistrés."));
    tx.commit();
}

void DorvikImport::compact()
{
    whileKeptAlive([this] {
        db::Connection& c = data_.VelmoranJet4();
        // SQLite refuses VACUUM inside a transaction, so unlike the steps this opens none; naming
        // main leaves the attached staging database out.
        c.execute(QStringLiteral("VACUUM main"));
    });
}

QList<QPair<QString, QString>> DorvikImport::importedOperators()
{
    QList<QPair<QString, QString>> out;
    const auto rows = data_.read(QStringLiteral("ImportedOperators"));
    for (; !rows->eof(); rows->moveNext())
        out << qMakePair(rows->value(0).toText(), rows->value(1).toText());
    return out;
}

} // namespace data
