#include "data/VelmoranData.h"

#include "data/DatabaseFile.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <algorithm>

namespace data {

namespace {

std::unique_ptr<VelmoranData>& theInstance()
{
    static std::unique_ptr<VelmoranData> instance;
    return instance;
}

db::ParamType paramType(ParamType t)
{
    switch (t) {
    case ParamType::Long: return db::ParamType::Long;
    case ParamType::Date: return db::ParamType::Date;
    case ParamType::Text: return db::ParamType::Text;
    }
    return db::ParamType::Text;
}

// A command whose statement is not written yet: running it fails in the engine
// with a message that names it.
QString notWrittenText(const QString& name)
{
    QString quoted = QStringLiteral("commande non écrite: ") + name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral("SELECT * FROM \"") + quoted + QStringLiteral("\"");
}

} // namespace

db::LockType lockOf(const CommandDef& def)
{
    switch (def.lock) {
    case LockKind::ReadOnly: return db::LockType::ReadOnly;
    case LockKind::Optimistic: return db::LockType::Optimistic;
    case LockKind::Batch: return db::LockType::BatchOptimistic;
    }
    return db::LockType::ReadOnly;
}

db::WriteTarget writeTargetOf(const CommandDef& def)
{
    db::WriteTarget t;
    t.table = def.base.isEmpty() ? def.table : def.base;
    t.key = def.key;
    t.map = def.map;
    t.identity = def.identity;
    return t;
}

VelmoranData::VelmoranData(const Catalogue& catalogue, const Catalogue& program) : catalogue_(catalogue)
{
    entries_.reserve(size_t(catalogue.count() + program.count()));
    for (const CommandDef& def : catalogue.commands()) add(def, true);
    for (const CommandDef& def : program.commands()) {
        if (byName_.contains(def.name))
            throw CatalogueError(QStringLiteral("%1 is both a catalogue command and one of the program's own").arg(def.name));
        add(def, false);
    }
}

void VelmoranData::add(const CommandDef& def, bool shared)
{
    QList<db::Parameter> params;
    for (const ParamDef& p : def.params) params.append({p.name, paramType(p.type), {}});
    const QString text = def.written ? def.text : notWrittenText(def.name);
    const auto kind = def.kind == CommandKind::Table && def.written ? db::Command::Kind::Table : db::Command::Kind::Text;
    auto command = std::make_unique<db::Command>(connection_, def.name, kind, text, params);
    command->setPartsColumn(def.parts);
    std::unique_ptr<db::Recordset> rs;
    if (def.returnsRows && shared) {
        rs = std::make_unique<db::Recordset>(*command, lockOf(def), writeTargetOf(def));
        recordsets_.push_back(int(entries_.size()));
    }
    byName_.insert(def.name, int(entries_.size()));
    entries_.push_back({&def, std::move(command), std::move(rs)});
}

VelmoranData::~VelmoranData()
{
    // Recordsets go before the commands and the connection they read from.
    for (Entry& e : entries_) e.recordset.reset();
    entries_.clear();
}

VelmoranData& VelmoranData::instance()
{
    auto& p = theInstance();
    if (!p) p = std::make_unique<VelmoranData>();
    return *p;
}

bool VelmoranData::hasInstance() { return theInstance() != nullptr; }
void VelmoranData::resetInstance() { theInstance().reset(); }

void VelmoranData::unknown(const QString& name) const
{
    const_cast<db::Connection&>(connection_)
        .raise(db::errc::NoSuchItem, QStringLiteral("Commande inconnue du catalogue: %1").arg(name),
               QStringLiteral("VelmoranData"));
}

VelmoranData::Entry& VelmoranData::entry(const QString& name)
{
    const auto it = byName_.constFind(name);
    if (it == byName_.constEnd()) unknown(name);
    return entries_[size_t(*it)];
}

const VelmoranData::Entry& VelmoranData::entry(const QString& name) const
{
    return const_cast<VelmoranData*>(this)->entry(name);
}

db::Command& VelmoranData::Commands(const QString& name) { return *entry(name).command; }
const CommandDef& VelmoranData::definition(const QString& name) const { return *entry(name).def; }

bool VelmoranData::isRecordset(const QString& name) const
{
    const auto it = byName_.constFind(name);
    return it != byName_.constEnd() && entries_[size_t(*it)].recordset;
}

db::Recordset& VelmoranData::Recordsets(const QString& name)
{
    Entry& e = entry(name);
    if (!e.recordset)
        connection_.raise(db::errc::NoSuchItem,
                          QStringLiteral("La commande %1 ne retourne pas d'enregistrements.").arg(name),
                          QStringLiteral("VelmoranData"));
    return *e.recordset;
}

db::Recordset& VelmoranData::recordsetAt(int index)
{
    if (index < 0 || index >= recordsetCount())
        connection_.raise(db::errc::BadArgument, QStringLiteral("Position de recordset hors des limites: %1").arg(index),
                          QStringLiteral("VelmoranData"));
    return *entries_[size_t(recordsets_[size_t(index)])].recordset;
}

QString VelmoranData::recordsetName(int index) const
{
    if (index < 0 || index >= recordsetCount()) return {};
    return entries_[size_t(recordsets_[size_t(index)])].def->name;
}

db::Recordset& VelmoranData::openQuery(const QString& name)
{
    db::Recordset& rs = Recordsets(name);
    if (rs.isOpen()) rs.requery();
    else rs.open();
    return rs;
}

std::unique_ptr<db::Recordset> VelmoranData::read(const QString& name, const QList<db::Value>& values)
{
    Entry& e = entry(name);
    if (!e.def->returnsRows)
        connection_.raise(db::errc::NoSuchItem,
                          QStringLiteral("La commande %1 ne retourne pas d'enregistrements.").arg(name),
                          QStringLiteral("VelmoranData"));
    // The shared recordset's parameters are the caller's to set: they are put back.
    QList<db::Value> kept;
    for (int i = 0; i < e.command->parameterCount(); ++i) kept << e.command->parameterValue(i);
    e.command->setParameters(values);
    auto rs = std::make_unique<db::Recordset>(*e.command);
    try {
        rs->open();
    } catch (...) {
        e.command->setParameters(kept);
        throw;
    }
    e.command->setParameters(kept);
    return rs;
}

qint64 VelmoranData::run(const QString& name, const QList<db::Value>& values)
{
    Entry& e = entry(name);
    e.command->setParameters(values);
    if (!e.recordset) return e.command->execute();
    return openQuery(name).recordCount();
}

db::Recordset& VelmoranData::openCreationRes(const QString& definitionOf)
{
    const Entry& source = entry(definitionOf);
    if (source.def->kind != CommandKind::Table && !source.recordset)
        unknown(definitionOf);
    db::Recordset& rs = Recordsets(QStringLiteral("DataCreationRes"));
    rs.close();
    rs.setSource(*source.command, lockOf(*source.def) == db::LockType::ReadOnly ? db::LockType::Optimistic
                                                                             : lockOf(*source.def),
                 writeTargetOf(*source.def));
    rs.open();
    return rs;
}

qint64 VelmoranData::deleteTripsMade(const QList<qint64>& numbers)
{
    db::Transaction tx(connection_);
    qint64 deleted = 0;
    for (qint64 n : numbers) deleted += run(QStringLiteral("DeleteTripMade"), {db::Value(n)});
    tx.commit();
    return deleted;
}

std::vector<bool> VelmoranData::closeRecordsets()
{
    std::vector<bool> wereOpen(recordsets_.size(), false);
    for (size_t i = 0; i < recordsets_.size(); ++i) {
        db::Recordset& rs = *entries_[size_t(recordsets_[i])].recordset;
        wereOpen[i] = rs.isOpen();
        if (rs.isOpen()) rs.close();
    }
    return wereOpen;
}

namespace {

// The first version whose text indexes are in the order of the engine's own NOCASE.
constexpr int kEngineTextOrderVersion = 2;
// The engine runs about 440 steps per page of the file to rebuild the text indexes
// (the ten-year file: 115,000 pages, 50 million steps); a step counts every thousand.
constexpr int kStepsPerTick = 1000;
constexpr double kTicksPerPage = 0.44;

} // namespace

void VelmoranData::upgradeSchema(const std::function<void(double)>& progress)
{
    // The trips-made indexes that led with the user or the reservation made each
    // day's inserts land all over the table; one index leads with the date now.
    const bool oldTripsIndexes = !read(QStringLiteral("OldTripsIndexes"))->eof();
    // Without it, the period statistics read and sort every trip of the period.
    const bool missingTripsStatsIndex = !read(QStringLiteral("MissingTripsStatsIndex"))->eof();
    // Without these, the regular list and the purge's checks read whole tables.
    const bool missingLookupIndexes = !read(QStringLiteral("MissingLookupIndexes"))->eof();
    // The motive types of the earlier seed class health trips under service and lack the medical type.
    const bool earlierMotiveTypes = !read(QStringLiteral("EarlierMotiveTypes"))->eof();
    // Files made before the mark (the check at opening recognised them by their tables) get it here.
    auto pragma = [&](const char* name) {
        return connection_.query(QStringLiteral("PRAGMA ") + QLatin1String(name))->value(0).toLong();
    };
    const bool ours = pragma("application_id") == applicationId();
    const qint64 version = pragma("user_version");
    const bool marked = ours && version == schemaVersion();
    // Text indexes in the order of the program's comparison: the standard shell's
    // integrity check found them corrupt, and a row another tool wrote was out of place.
    const bool frenchTextOrder = !ours || version < kEngineTextOrderVersion;
    if (!oldTripsIndexes && !missingTripsStatsIndex && !missingLookupIndexes && !earlierMotiveTypes && !frenchTextOrder
        && marked)
        return;
    db::Transaction t(connection_);
    if (frenchTextOrder) {
        const double ticks = std::max(1.0, double(pragma("page_count")) * kTicksPerPage);
        int done = 0;
        auto tick = [&] {
            if (progress) progress(std::min(0.99, ++done / ticks));
        };
        connection_.watchSteps(kStepsPerTick, tick, [&] { run(QStringLiteral("ReorderTextIndexes")); });
    }
    if (oldTripsIndexes)
        for (const char* name : {"DropTripsIndexMatricule", "DropTripsIndexReservation", "DropTripsIndexDate",
                                 "AddTripsIndexDateMatricule"})
            run(QString::fromLatin1(name));
    // In a file analyzed before an index came, the engine prefers the older indexes
    // it has figures for: a new index gets its own figures there.
    const bool analyzed = (missingTripsStatsIndex || missingLookupIndexes) && !read(QStringLiteral("PlannerStatistics"))->eof();
    if (missingTripsStatsIndex) {
        run(QStringLiteral("AddTripsIndexDateRoute"));
        if (analyzed) run(QStringLiteral("AnalyzeTripsStatsIndex"));
    }
    if (missingLookupIndexes) {
        run(QStringLiteral("AddLookupIndexes"));
        if (analyzed) run(QStringLiteral("AnalyzeLookupIndexes"));
    }
    if (earlierMotiveTypes) run(QStringLiteral("MendMotiveTypes"));
    markDatabase(connection_);
    t.commit();
    if (progress) progress(1.0);
}

} // namespace data
