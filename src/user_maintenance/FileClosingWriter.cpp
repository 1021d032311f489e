/*
 * Closes a batch of user files in one transaction: the reason code is checked once, each Matricule
 * is updated in turn, and the final commit makes them all count. An exception before it rolls
 * everything back.
 */
#include "user_maintenance/FileClosingWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "services/StoredCodes.h"

namespace user_maintenance {

int FileClosingWriter::write(const Fermeture& f)
{
    const bool autre = f.CodeFermeture.compare(QLatin1String("AUTRE"), Qt::CaseInsensitive) == 0;
    db::Transaction t(c_);
    services::verifieCodes(c_, QStringLiteral("Usagers"), {{QStringLiteral("CodeFermeture"), db::Value(f.CodeFermeture)}});
    int fermes = 0;
    for (const QString& matricule : f.matricules) {
        // Adds the number of rows changed, so an unknown Matricule adds 0 and the loop goes on.
        fermes += int(c_.execute(
            QStringLiteral(R"(UPDATE "Usagers" SET "CodeFermeture" = ?, "DateFermeture" = ?, "EtatDossier" = 'F' )"
                           R"(WHERE "Matricule" = ?)"),
            {db::Value(f.CodeFermeture), db::Value(f.Aujourdhui), db::Value(matricule)}));
        // COALESCE matters for a NULL Commentaires: joined to a text, NULL stays NULL and the new
        // comment would be lost.
        if (autre && !f.Commentaire.isEmpty())
            c_.execute(QStringLiteral(R"(UPDATE "Usagers" SET "Commentaires" = )"
                                      R"(CASE WHEN COALESCE("Commentaires", '') = '' THEN ?1 )"
                                      R"(ELSE "Commentaires" || char(13, 10) || ?1 END WHERE "Matricule" = ?2)"),
                       {db::Value(f.Commentaire), db::Value(matricule)});
    }
    t.commit();
    return fermes;
}

} // namespace user_maintenance
