#pragma once
// The FTP back-up of the open database (FTPModule): a consistent copy beside the
// database, a zip of the copy beside it, the copy deleted, the archive handed
// to the main window's uploader as "Velmoran.zip". The log is services::JournalFTP().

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

// The server box's starting address (setting "ServeurFTP", else the service's own)
// and whether plain FTP is allowed (setting "FTPNonChiffre" = "1"; FTPS otherwise).
QString serveurFTPParDefaut();
bool ftpNonChiffreAutorise();

// Makes the copy and the archive, deletes the copy and starts the transfer with the
// server, user and password of `request`; returns once the uploader accepted it.
// A failure is reported through TraiteErreur and ends the upload at its step.
// Refused (false, log untouched) while a transfer runs or without an uploader.
bool TransfereBaseFTP(net::FtpRequest request);

// Shows JournalFTP in the options window's results box while that window is open.
void AfficheJournalFTP();

} // namespace options
