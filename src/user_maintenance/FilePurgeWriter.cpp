/*
 * Deletes user files with their dependent rows, all or none: a single file still named by a
 * reservation stops the whole batch, and the caller gets the list of holds instead. write drops
 * duplicates, asks retenu about every file, then runs effaceDossier on each and collects the
 * addresses that may have become free, which effaceAdresses treats last. Checks and deletions
 * share one transaction, and a return before the commit rolls it back. descriptionRefus turns the
 * holds into the text of the refusal.
 */
#include "user_maintenance/FilePurgeWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "services/EffacerEnregistrement.h"

#include <QSet>

namespace user_maintenance {

namespace {

// What keeps a file: rows of live reservations that name it, with the words
// of one and of several.
struct Retenue {
    const char* table;
    const char* un;
    const char* plusieurs;
};
// retenu loops over this table, so another table that must hold files back needs only a row here,
// provided it has a Matricule column.
constexpr Retenue kRetenues[] = {
    {"ReservationsUsagersRéguliers", "réservation régulière", "réservations régulières"},
    {"ReservationsUsagersOccasionnels", "réservation occasionnelle", "réservations occasionnelles"},
    {"ModificationsReg", "modification de réservation régulière", "modifications de réservations régulières"},
};

// The rows that are the file's own and go with it (the address links are taken apart).
constexpr const char* kDependantes[] = {"Demenagements", "NoTelephone", "ModificationsAdmissions"};

QList<db::Value> un(const QString& matricule) { return {db::Value(matricule)}; }

} // namespace

QString DossierRetenu::ligne() const
{
    // For matricule 1204 with two regular reservations the line reads "1204 Nom, Prénom: 2
    // réservations régulières."; without a name, the number stands alone before the colon.
    const QString qui = nom.isEmpty() ? matricule : matricule + QLatin1Char(' ') + nom;
    return qui + QStringLiteral(": ") + raisons.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString FilePurgeWriter::descriptionRefus(const QList<DossierRetenu>& retenus)
{
    QStringList lignes;
    lignes << (retenus.size() == 1 ? QStringLiteral("Ce dossier d'usager est utilisé par une autre table.")
                                   : QStringLiteral("Ces dossiers d'usagers sont utilisés par une autre table."));
    // A long selection names its first files and counts the others, so the dialog stays readable.
    constexpr qsizetype kNommes = 10;
    // With 13 holds, ten are named and the next line counts the other 3; with exactly ten, that
    // line is left out.
    for (qsizetype i = 0; i < retenus.size() && i < kNommes; ++i) lignes << retenus[i].ligne();
    if (retenus.size() > kNommes)
        lignes << QStringLiteral("… et %1 autres dossiers retenus.").arg(retenus.size() - kNommes);
    lignes << QStringLiteral("Aucun dossier n'a été effacé.");
    return lignes.join(QLatin1Char('\n'));
}

DossierRetenu FilePurgeWriter::retenu(const QString& matricule)
{
    DossierRetenu r;
    r.matricule = matricule;
    for (const Retenue& t : kRetenues) {
        const qint64 n = c_.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"Matricule\" = ?")
                                      .arg(db::quoteIdentifier(QString::fromUtf8(t.table))),
                                  un(matricule))
                             ->value(0)
                             .toLong();
        if (n > 0) r.raisons << QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? t.un : t.plusieurs));
    }
    // An empty raisons means that nothing holds the file. The name serves only the refusal text,
    // so it is not looked up for a file that is free to go.
    if (!r.raisons.isEmpty()) r.nom = nomDe(matricule);
    return r;
}

QString FilePurgeWriter::nomDe(const QString& matricule)
{
    auto rs = c_.query(QStringLiteral(R"(SELECT "Nom", "Prenom" FROM "Usagers" WHERE "Matricule" = ?)"), un(matricule));
    // Empty parts are left out, so a lone name gets no comma, and a file that is not found gives
    // an empty text.
    QStringList parts;
    if (!rs->eof())
        for (int i = 0; i < 2; ++i)
            if (const QString s = rs->value(i).toText(); !s.isEmpty()) parts << s;
    return parts.join(QStringLiteral(", "));
}

QList<qint64> FilePurgeWriter::effaceDossier(const QString& matricule)
{
    // Dependent rows go before the Usagers row: where the database enforces the reference,
    // deleting the file first would be refused.
    for (const char* table : kDependantes)
        c_.execute(QStringLiteral("DELETE FROM %1 WHERE \"Matricule\" = ?").arg(db::quoteIdentifier(QString::fromUtf8(table))),
                   un(matricule));
    // The home and complementary addresses are the file's own once no one else uses them;
    // public, transfer and temporary addresses are shared and stay.
    QList<qint64> propres;
    {
        // Must run before the links are deleted, since they are the only path from the file to its
        // addresses. The block ends the query's life before the deletes that follow.
        auto rs = c_.query(QStringLiteral(R"(SELECT au."NoAdresse" FROM "AdressesUsagers" AS au )"
                                          R"(JOIN "Adresses" AS a ON a."NoAdresse" = au."NoAdresse" )"
                                          R"(WHERE au."Matricule" = ? AND upper(a."TypeAdresse") IN ('D', 'C'))"),
                           un(matricule));
        for (; !rs->eof(); rs->moveNext()) propres << rs->value(0).toLong();
    }
    c_.execute(QStringLiteral(R"(DELETE FROM "AdressesUsagers" WHERE "Matricule" = ?)"), un(matricule));
    c_.execute(QStringLiteral(R"(DELETE FROM "Usagers" WHERE "Matricule" = ?)"), un(matricule));
    // Only candidates: an address may still be used elsewhere, which effaceAdresses checks once
    // the whole batch has lost its links.
    return propres;
}

void FilePurgeWriter::effaceAdresses(const QList<qint64>& adresses)
{
    QList<db::Value> nos;
    for (qint64 no : adresses) nos << db::Value(no);
    // Asked once for the whole list. An address shared by two deleted files is listed twice, and
    // its second delete matches no row.
    const QSet<QString> enUsage = services::keysInUse(c_, QStringLiteral("Adresses"), QStringLiteral("NoAdresse"), nos);
    for (const db::Value& no : nos)
        if (!enUsage.contains(no.toText()))
            c_.execute(QStringLiteral(R"(DELETE FROM "Adresses" WHERE "NoAdresse" = ?)"), {no});
}

ResultatEpuration FilePurgeWriter::write(const QStringList& matricules)
{
    ResultatEpuration r;
    QStringList dossiers;
    QSet<QString> vus;
    // Names differing only in case count as one file: of "ab12" and "AB12" the first spelling is
    // kept. Otherwise a held file could be listed twice in the refusal.
    for (const QString& m : matricules)
        if (!vus.contains(m.toCaseFolded())) {
            vus.insert(m.toCaseFolded());
            dossiers << m;
        }

    db::Transaction t(c_);
    // Every file is checked before the first delete, so the refusal names all the held files and
    // not just the first.
    for (const QString& m : dossiers)
        if (DossierRetenu d = retenu(m); !d.raisons.isEmpty()) r.retenus << d;
    if (!r.retenus.isEmpty()) return r;   // rolled back: nothing was written

    QList<qint64> adresses;
    for (const QString& m : dossiers) {
        const qint64 existe = c_.query(QStringLiteral(R"(SELECT COUNT(*) FROM "Usagers" WHERE "Matricule" = ?)"), un(m))
                                  ->value(0)
                                  .toLong();
        // A file that is already gone is no error and is not counted in effaces.
        if (existe == 0) continue;
        try {
            adresses << effaceDossier(m);
        } catch (const db::DbException& e) {
            // A rule of the database itself: told as a hold, like the ones above.
            if (!e.isForeignKeyRefusal()) throw;
            // The refusal is handled here, so its trace is cleared from the connection before
            // nomDe queries it again.
            c_.errors().clear();
            DossierRetenu d;
            d.matricule = m;
            d.nom = nomDe(m);
            d.raisons << QStringLiteral("une autre table y fait référence");
            // The count is 0 even if earlier files of the batch had been deleted, because the
            // rollback brings them back.
            return {0, {d}};   // rolled back
        }
        ++r.effaces;
    }
    // Placed after the last file, when all the batch's links are gone, and before the commit, so a
    // failure here also undoes the deletion of the files.
    effaceAdresses(adresses);
    t.commit();
    return r;
}

} // namespace user_maintenance
