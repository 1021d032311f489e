#pragma once
// The program's values under "SOFTWARE\Velmoran" of the current user
// (`Database`, `EcartCompactage`, `DateDernierCompactage`), kept with QSettings.
// A value that is not there is told apart from a store that cannot be read.

#include <QString>
#include <functional>

namespace settings {

class Registry {
public:
    enum class Status { Ok, Missing, Failed };

    struct Read {
        Status status = Status::Missing;
        QString text;   // the value when status is Ok
        bool ok() const { return status == Status::Ok; }
    };

    // Reads one string value.
    static Read read(const QString& name);
    // Writes one string value; false when the store cannot be written.
    static bool write(const QString& name, const QString& value);
    // Removes one value.
    static bool remove(const QString& name);

    // Keeps the values in this file instead of the user's store (tests); empty resets.
    static void useFile(const QString& path);
    // Replaces the test of whether the store's file can be read (tests: a store that
    // cannot be read even by a user who reads every file); empty restores the file's own.
    static void setReadableCheck(std::function<bool(const QString& storeFile)> check);
};

} // namespace settings
