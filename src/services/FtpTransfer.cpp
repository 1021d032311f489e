/*
 * Holds one log text and one uploader pointer for the whole program; the pointer is borrowed,
 * never deleted here.
 */
#include "services/FtpTransfer.h"

namespace services {

namespace {
net::FtpUploader* g_uploader = nullptr;
}

QString& JournalFTP()
{
    static QString journal;
    return journal;
}

net::FtpUploader* ftpConnection() { return g_uploader; }
void setFtpConnection(net::FtpUploader* uploader) { g_uploader = uploader; }

} // namespace services
