/*
 * Collects rows in memory and turns them into dBase bytes. add() appends one fixed-width record
 * and, for an 'M' column, puts the text in the memo buffer and keeps its block number in the
 * record. dbf() sets a header before the gathered records, dbt() stamps the memo buffer, and
 * save() writes the results to disk. Both builders leave the members unchanged, so rows may still
 * be added after a save.
 */
#pragma once
// A small dBase III/IV table writer for the tests and the benchmark: the
// fixture folders of the import are written with it. Text is encoded to the
// code page given (an iconv name); memo fields go to a .DBT beside the table,
// in dBase III form for version 0x83 and dBase IV form for 0x8B.

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>
#include <iconv.h>
#include <algorithm>
#include <stdexcept>

namespace testsupport {

struct DbfColumn {
    QByteArray name;
    char type = 'C';
    int length = 10;
    int decimals = 0;
};

class DbfWriter {
public:
    explicit DbfWriter(QList<DbfColumn> columns, quint8 version = 0x03, quint8 languageDriver = 0x02,
                       QByteArray codePage = "CP850")
        : columns_(std::move(columns)), version_(version), driver_(languageDriver), codePage_(std::move(codePage))
    {
        // The record starts with the deletion mark, so two columns of 6 and 8 bytes give 1 + 6 + 8
        // = 15.
        recordLength_ = 1;
        for (const auto& c : columns_) recordLength_ += c.length;
        // Block 0 is the memo header, which makes 1 the first number that addMemo() can hand out.
        memo_ = QByteArray(512, '\0');
        if (version_ == 0x8B) {
            // The block size 512 (0x0200) goes low byte first: 0x00, then 0x02.
            memo_[20] = char(512 & 0xFF);
            memo_[21] = char(512 >> 8);
        }
    }

    // One record; values in column order (QString, numbers, QDate or "YYYY-MM-DD", bool; null = blank).
    void add(const QVariantList& values, bool deleted = false)
    {
        QByteArray rec(recordLength_, ' ');
        rec[0] = deleted ? '*' : ' ';
        int at = 1;
        for (int i = 0; i < columns_.size(); ++i) {
            const DbfColumn& c = columns_[i];
            // QVariantList::value() returns an invalid QVariant past the end, so a short list
            // leaves the last columns blank.
            const QVariant v = values.value(i);
            QByteArray bytes;
            // An empty string is tested apart because it isn't a null QVariant; it must stay blank
            // and, in a memo column, take no block.
            if (!v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
                switch (c.type) {
                // The cut comes after encoding since the width counts bytes of the code page, not
                // characters.
                case 'C': bytes = encode(v.toString()).left(c.length); break;
                case 'N': case 'F':
                    bytes = (c.decimals ? QByteArray::number(v.toDouble(), 'f', c.decimals) : QByteArray::number(v.toLongLong()));
                    // Numbers are right-aligned: 1200.5 with 2 decimals in width 10 is three
                    // blanks and 1200.50. One too wide becomes all asterisks rather than losing
                    // digits.
                    bytes = bytes.size() > c.length ? QByteArray(c.length, '*') : QByteArray(c.length - bytes.size(), ' ') + bytes;
                    break;
                case 'D': {
                    const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString(), Qt::ISODate);
                    bytes = d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : v.toString().toLatin1();
                    break;
                }
                case 'L': bytes = v.typeId() == QMetaType::Bool ? QByteArray(v.toBool() ? "T" : "F") : v.toString().toLatin1(); break;
                case 'M': {
                    const qint64 block = addMemo(encode(v.toString()));
                    bytes = QByteArray::number(block).rightJustified(c.length, ' ');
                    break;
                }
                }
            }
            rec.replace(at, bytes.size(), bytes);
            at += c.length;
        }
        records_ += rec;
        ++count_;
    }

    QByteArray dbf() const
    {
        // For two columns this is 32 + 64 + 1 = 97 bytes; the last one is the 0x0D that ends the
        // field list.
        const int headerLength = 32 + 32 * int(columns_.size()) + 1;
        QByteArray h(headerLength, '\0');
        h[0] = char(version_);
        h[1] = char(126); h[2] = 12; h[3] = 26;
        put32(h, 4, quint32(count_));
        put16(h, 8, quint16(headerLength));
        put16(h, 10, quint16(recordLength_));
        h[29] = char(driver_);
        for (int i = 0; i < columns_.size(); ++i) {
            const DbfColumn& c = columns_[i];
            const int p = 32 + 32 * i;
            h.replace(p, qMin<int>(11, int(c.name.size())), c.name.left(11));
            h[p + 11] = c.type;
            h[p + 16] = char(c.length);
            h[p + 17] = char(c.decimals);
        }
        h[headerLength - 1] = 0x0D;
        return h + records_ + QByteArray(1, '\x1A');
    }

    bool hasMemo() const
    {
        for (const auto& c : columns_) if (c.type == 'M') return true;
        return false;
    }
    QByteArray dbt() const
    {
        QByteArray m = memo_;
        // The first four bytes hold the next free block: with one short memo the buffer is 1024
        // bytes, giving 2.
        put32(m, 0, quint32(m.size() / 512));
        return m;
    }

    // Writes <folder>/<baseName>.DBF (and .DBT when the table has memo fields).
    void save(const QString& folder, const QString& baseName, const QString& dbfExtension = QStringLiteral(".DBF")) const
    {
        write(folder + u'/' + baseName + dbfExtension, dbf());
        // Depends on the columns, not the rows, so a table whose memos are all blank still gets
        // its .DBT.
        if (hasMemo()) write(folder + u'/' + baseName + QStringLiteral(".DBT"), dbt());
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write " + path.toStdString());
    }
    static void put16(QByteArray& b, int at, quint16 v) { b[at] = char(v & 0xFF); b[at + 1] = char(v >> 8); }
    static void put32(QByteArray& b, int at, quint32 v)
    {
        for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
    }

private:
    QByteArray encode(const QString& text) const
    {
        const QByteArray utf8 = text.toUtf8();
        // ASCII text skips iconv, so an unknown code page name throws only at the first non-ASCII
        // value.
        if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return uchar(c) < 0x80; })) return utf8;
        iconv_t cd = iconv_open(codePage_.constData(), "UTF-8");
        if (cd == iconv_t(-1)) throw std::runtime_error("unknown code page");
        QByteArray out(utf8.size() * 2 + 4, '\0');
        char* in = const_cast<char*>(utf8.constData());
        size_t inLeft = size_t(utf8.size());
        char* o = out.data();
        size_t outLeft = size_t(out.size());
        iconv(cd, &in, &inLeft, &o, &outLeft);
        iconv_close(cd);
        out.truncate(qsizetype(o - out.constData()));
        return out;
    }

    qint64 addMemo(const QByteArray& text)
    {
        const qint64 block = memo_.size() / 512;
        QByteArray body;
        if (version_ == 0x8B) {
            body = QByteArray("\xFF\xFF\x08\x00", 4) + QByteArray(4, '\0') + text;
            // The stored length counts the 8-byte prefix: 10 bytes of text give 18.
            put32(body, 4, quint32(text.size() + 8));
        } else {
            body = text + QByteArray("\x1A\x1A", 2);
        }
        // Pads to a whole block so the next memo starts on a boundary: 18 bytes get 494 zeros,
        // exactly 512 get none.
        body.append(QByteArray((512 - body.size() % 512) % 512, '\0'));
        memo_ += body;
        return block;
    }

    QList<DbfColumn> columns_;
    quint8 version_;
    quint8 driver_;
    QByteArray codePage_;
    int recordLength_ = 1;
    int count_ = 0;
    QByteArray records_;
    QByteArray memo_;
};

} // namespace testsupport
