#pragma once
// Makes a zip archive holding one file, under its base name, with an archive
// comment. An archive of that name is replaced; the new one is readable by its
// owner only, as it holds what the file holds.

#include <QString>

namespace files {

// True once the archive is complete on disk; otherwise false with the reason in `error`.
bool zipOneFile(const QString& archivePath, const QString& filePath, const QString& comment, QString* error = nullptr);

}   // namespace files
