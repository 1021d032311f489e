#include "MiseAJourTransports.h"

#include "data/VelmoranData.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/db/Clock.h"

namespace trips {

MiseAJourTransports::MiseAJourTransports(data::VelmoranData& data) : data_(data) {}

namespace {

std::optional<QDate> optionDate(data::VelmoranData& data, int column)
{
    const auto rs = data.read(QStringLiteral("LastTripsUpdate"));
    if (rs->eof()) return std::nullopt;
    const QDate d = QDate::fromString(rs->value(column).toText().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

std::optional<QDate> MiseAJourTransports::dateDerniereMAJ() const { return optionDate(data_, 0); }
std::optional<QDate> MiseAJourTransports::dateDerniereGeneration() const { return optionDate(data_, 1); }

MiseAJourTransports::Refusal MiseAJourTransports::check(QDate day) const
{
    if (data_.read(QStringLiteral("LastTripsUpdate"))->eof()) return Refusal::NoOptions;
    if (day > db::Clock::today()) return Refusal::FutureDate;
    const auto last = dateDerniereMAJ();
    if (last && day <= *last) return Refusal::AlreadyDone;
    return Refusal::None;
}

Summary MiseAJourTransports::execute(QDate last, const std::function<void(const Progress&)>& progress,
                                     const std::function<bool()>& stop)
{
    // Without the settings row the last updated day could not be recorded.
    if (data_.read(QStringLiteral("LastTripsUpdate"))->eof())
        data_.VelmoranJet4().raise(3021, QStringLiteral("Options: aucun enregistrement"), QStringLiteral("Velmoran"));
    const auto done = dateDerniereMAJ();
    const QDate first = done ? done->addDays(1) : last;
    const int total = first <= last ? int(first.daysTo(last)) + 1 : 0;

    Summary summary;
    int handled = 0;
    bool lastDayDone = false;   // here, with the moves and purges
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        if (oneDay(d, d == last ? &summary.moves : nullptr)) {
            ++summary.days;
            lastDayDone = d == last;
        }
        if (progress) progress({d, ++handled, total});
        if (stop && d < last && stop()) {
            summary.stopped = true;
            return summary;
        }
    }
    // No day left to do (another update did the last one): the moves and purges
    // alone, which find nothing more to do once they have run for that day.
    if (!lastDayDone) summary.moves = purges(last);
    if (progress) progress({QDate(), total, total});
    return summary;
}

bool MiseAJourTransports::oneDay(QDate day, int* moves)
{
    const db::Value d(day);
    db::Transaction t(data_.VelmoranJet4());
    // The write lock is held from here: what another update committed before
    // it is seen, and nothing can commit beside this day until it ends.
    const auto done = dateDerniereMAJ();
    if (done && day <= *done) return false;
    data_.run(QStringLiteral("AjoutTransportsEffectues_Reg"), {d});
    data_.run(QStringLiteral("AjoutTransportsEffectues_ModiReg"), {d});
    data_.run(QStringLiteral("AjoutTransportsEffectues_Occ"), {d});
    data_.run(QStringLiteral("MAJMoyenTransport"), {d});
    if (data_.read(QStringLiteral("QueryAnnulations"), {d, d})->eof()) data_.run(QStringLiteral("MAJAnnulations"), {d});
    data_.run(QStringLiteral("MAJAnnulationsUsagersOcc"), {d});
    data_.run(QStringLiteral("MAJAnnulationsUsagersReg"), {d});
    if (moves) *moves = purges(day);
    data_.run(QStringLiteral("RecordTripsUpdateDay"), {d, db::Value(day.addDays(1))});
    t.commit();
    return true;
}

int MiseAJourTransports::purges(QDate last)
{
    const db::Value d(last);
    const db::Value next(last.addDays(1));
    // Inside the last day's transaction when there is one.
    db::Transaction t(data_.VelmoranJet4());
    const int moves = int(data_.run(QStringLiteral("MAJDemenagements"), {d}));
    data_.run(QStringLiteral("MAJRCSDemenagements"), {d});
    data_.run(QStringLiteral("MAJAdressesDemenagements"), {d});
    data_.run(QStringLiteral("SupprOldDemenagements"), {d});
    data_.run(QStringLiteral("MAJRetraitsReg"), {d});
    data_.run(QStringLiteral("SupprOldRetraitsReg"), {next});
    data_.run(QStringLiteral("MAJModiReg"), {d});
    for (const char* name : {"SupprOldModificationsReg", "SupprOldOccasionnel", "SupprOldRepartition",
                             "SupprOldAnnulationsOcc", "SupprOldAnnulationsReg"})
        data_.run(QString::fromLatin1(name), {next});
    data_.run(QStringLiteral("SupprRegFermés"));
    t.commit();
    return moves;
}

} // namespace trips
