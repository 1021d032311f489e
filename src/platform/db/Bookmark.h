#pragma once
// Bookmark: the identity of one row of a recordset. Opaque, comparable and
// hashable; shared by the clones of a recordset and kept for the same row
// across filter, sort and requery (a requery finds a row again by the result
// columns that identify it, see WriteTarget::identity). Null means no row.

#include <QMetaType>
#include <QVariant>
#include <QtGlobal>
#include <cstddef>

namespace db {

class Bookmark {
public:
    Bookmark() = default;                             // no row
    explicit Bookmark(quint32 id) : id_(id) {}

    bool isNull() const { return id_ == 0; }
    quint32 id() const { return id_; }                // whole number from 1; 0 for no row

    bool operator==(Bookmark o) const { return id_ == o.id_; }
    bool operator!=(Bookmark o) const { return id_ != o.id_; }
    bool operator<(Bookmark o) const { return id_ < o.id_; }

    QVariant toVariant() const { return isNull() ? QVariant() : QVariant(qulonglong(id_)); }
    static Bookmark fromVariant(const QVariant& v) { return Bookmark(v.isValid() ? quint32(v.toULongLong()) : 0); }

private:
    quint32 id_ = 0;
};

inline size_t qHash(Bookmark b, size_t seed = 0) { return ::qHash(b.id(), seed); }

} // namespace db

Q_DECLARE_METATYPE(db::Bookmark)
