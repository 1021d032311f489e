#pragma once
// The purge of closed user files, with no window. A file goes together with the
// rows that are only its own: its address links, its home and complementary
// addresses that no other user or reservation uses, its complementary
// telephones, its admission modifications and its pending moves. Its trips made
// and cancellation rows stay: the statistics count them, and the statistics
// purge removes them by date.
//
// A file that reservations or changes of reservations still name is held: it is
// not purged, and neither is any other file of the same purge, so a selection
// goes whole or not at all (the operator is told which files are held and by
// what). Everything runs in one transaction (BEGIN IMMEDIATE).

#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace user_maintenance {

// A file that cannot go, and what holds it.
struct DossierRetenu {
    QString matricule;
    QString nom;              // "Nom, Prénom" as the file has them
    QStringList raisons;      // "2 réservations régulières", …
    QString ligne() const;    // "00012 Roy, Luc: 2 réservations régulières."
};

struct ResultatEpuration {
    int effaces = 0;                  // user files deleted
    QList<DossierRetenu> retenus;     // when not empty, nothing was deleted
};

class FilePurgeWriter {
public:
    explicit FilePurgeWriter(db::Connection& connection) : c_(connection) {}

    // Deletes the files (in the order given; repeated or vanished ones are passed
    // over) or, when one is held, none of them. A database failure rolls back
    // and throws db::DbException; a foreign key the database itself enforces
    // counts as a hold.
    ResultatEpuration write(const QStringList& matricules);

    // The description of a refusal, for the error dialog: the files held (the
    // first ten, then how many more) and what holds each, and that nothing was deleted.
    static QString descriptionRefus(const QList<DossierRetenu>& retenus);

private:
    DossierRetenu retenu(const QString& matricule);   // no reasons: free to go
    QString nomDe(const QString& matricule);
    QList<qint64> effaceDossier(const QString& matricule);   // returns its own addresses, now unlinked
    void effaceAdresses(const QList<qint64>& adresses);       // those that nothing else uses
    db::Connection& c_;
};

} // namespace user_maintenance
