#pragma once
// The FTP back-up's shared state: the log `JournalFTP` (lines ended by CR LF,
// kept for the life of the program; the upload rewrites it, the main window's
// state handler appends to it) and the main window's transfer control, which
// the options window hands the archive to.

#include <QString>

namespace net { class FtpUploader; }

namespace services {

QString& JournalFTP();

// The main window's uploader while it exists, else nullptr.
net::FtpUploader* ftpConnection();
void setFtpConnection(net::FtpUploader* uploader);

} // namespace services
