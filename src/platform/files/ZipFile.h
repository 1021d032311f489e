#pragma once
// Makes a zip archive holding one file, under its base name, with an archive
// comment. An archive of that name is replaced; the new one is readable by its
// owner only, as it holds what the file holds.

#include <QString>
#include <functional>

namespace files {

// Told how far the archive is (0 to 1) while it is written; returning false
// abandons it (no archive is left).
using ZipProgress = std::function<bool(double done)>;

// True once the archive is complete on disk; otherwise false with the reason in `error`.
bool zipOneFile(const QString& archivePath, const QString& filePath, const QString& comment, QString* error = nullptr,
                const ZipProgress& progress = {});

}   // namespace files
