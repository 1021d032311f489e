/*
 * Packs one file into a fresh zip archive through libzip. An empty archive file is put in place
 * first, the source and comment are then only recorded, and zip_close does the reading,
 * compressing and writing, calling back for progress as it goes. Failures go through fail while
 * there is no archive handle, and through abandon once there is one to discard.
 */
#include "platform/files/ZipFile.h"

#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace files {

bool zipOneFile(const QString& archivePath, const QString& filePath, const QString& comment, QString* error,
                const ZipProgress& progress)
{
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!QFileInfo(filePath).isFile()) return fail(QStringLiteral("Fichier introuvable: ") + filePath);
    QFile::remove(archivePath);
    {
        // Created empty with owner-only rights first, so the archive never exists with wider ones.
        QFile seed(archivePath);
        if (!seed.open(QIODevice::WriteOnly)) return fail(seed.errorString());
        seed.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    int code = 0;
    // ZIP_TRUNCATE without ZIP_CREATE needs the file to exist, which the seed sees to.
    zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return fail(why);
    }
    auto abandon = [&] {
        // The message belongs to the archive, so it is copied before zip_discard frees it.
        const QString why = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        return fail(why);
    };
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(filePath).constData(), 0, -1);
    if (!source) return abandon();
    const QByteArray name = QFileInfo(filePath).fileName().toUtf8();
    if (zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        // zip_file_add takes over the source only when it succeeds; after a failure it is still
        // ours to free.
        zip_source_free(source);
        return abandon();
    }
    const QByteArray text = comment.toUtf8();
    if (zip_set_archive_comment(archive, text.constData(), static_cast<zip_uint16_t>(text.size())) < 0) return abandon();
    bool abandoned = false;
    struct Watch {
        const ZipProgress* progress;
        bool* abandoned;
    } watch{&progress, &abandoned};
    if (progress) {
        zip_register_progress_callback_with_state(
            archive, 0.01,
            [](zip_t*, double done, void* data) {
                auto* w = static_cast<Watch*>(data);
                // This callback cannot stop libzip itself, so it sets a flag that the cancel
                // callback reads.
                if (!(*w->progress)(done)) *w->abandoned = true;
            },
            nullptr, &watch);
        zip_register_cancel_callback_with_state(
            archive, [](zip_t*, void* data) { return *static_cast<Watch*>(data)->abandoned ? 1 : 0; }, nullptr, &watch);
    }
    if (zip_close(archive) < 0) {
        // A failed zip_close leaves the handle open, so it still has to be discarded.
        abandon();
        QFile::remove(archivePath);
        if (abandoned && error) *error = QStringLiteral("Compression annulée.");
        return false;
    }
    QFile::setPermissions(archivePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

}   // namespace files
