#pragma once
// The FTP back-up of the open database (FTPModule): a consistent copy beside the
// database, a zip of the copy beside it, the copy deleted, the archive handed
// to the main window's uploader as "Velmoran.zip". The log is services::JournalFTP().
// The copy and the compression run off the window's thread; the options
// window's FTP tab shows their progress, then the bytes sent, and can cancel.

#include "platform/net/FtpUploader.h"

#include <QString>

namespace options {

// The back-up copy and the archive beside a database file, from its real suffix:
// "D.mdb" gives "D-backup.mdb" and "D-backup.zip"; "D.db" gives "D-backup.db".
struct BackupPaths {
    QString copy;
    QString archive;
};
BackupPaths backupPaths(const QString& databasePath);

// The server box's starting address (setting "ServeurFTP", else the service's own),
// whether plain FTP is allowed (setting "FTPNonChiffre" = "1"; FTPS otherwise) and
// the certificate file of the service's own authority to trust besides the
// system's (setting "FTPCertificat"; empty: the system's only).
QString serveurFTPParDefaut();
bool ftpNonChiffreAutorise();
QString certificatFTP();

// Starts the back-up with the server, user and password of `request` and returns
// at once: the copy and the archive are made, the copy deleted and the archive
// sent while the program stays usable. A failed step is reported through
// TraiteErreur when it happens and ends the upload there.
// Refused (false, log untouched) while a back-up runs or without an uploader.
bool TransfereBaseFTP(net::FtpRequest request);

// True from the start of a back-up until its transfer has ended.
bool sauvegardeFTPEnCours();
// Ends the running back-up at once, whatever its step; the log says so.
void AnnuleSauvegardeFTP();

// The operator's line after a failed transfer: what happened and what to do.
QString conseilEchecFTP(net::FtpUploader::Failure failure);

// Shows JournalFTP in the options window's results box while that window is open.
void AfficheJournalFTP();

} // namespace options
