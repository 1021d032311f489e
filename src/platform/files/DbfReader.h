#pragma once
// DbfReader: reads one dBase III or IV table (.DBF) and its memo file (.DBT),
// record by record, as plain values. It holds no rule of what the tables mean.
//
// The file is outside input: every length, offset and memo block is checked
// against the file before it is used, and a file that is malformed, truncated,
// encrypted or of another version fails with DbfError naming the file.
//
// Values, one per field, in field order (a missing value is a null QVariant):
//   C  text decoded from the table's code page, trailing blanks cut; all blanks → missing
//   N, F  qlonglong when the field has no decimals, else double; blank or "***" → missing
//   D  "YYYY-MM-DD"; blank, zeros or no such day → missing
//   L  bool (T/Y true, F/N false); "?" or blank → missing
//   M  the memo's text, decoded like C; block 0 or blank → missing
// Deleted records are skipped.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>

namespace files {

class DbfError : public std::runtime_error {
public:
    explicit DbfError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct DbfField {
    QString name;          // as the header spells it (upper case in practice)
    char type = 'C';       // C, N, F, D, L or M
    int length = 0;
    int decimals = 0;
    int offset = 0;        // within the record, after the deletion flag
};

struct DbfOptions {
    // The code page of a table whose language-driver byte is 0 (an iconv name).
    QByteArray defaultCodePage = "CP850";
};

class DbfReader {
public:
    // Opens and checks the table; the memo file is looked for beside it, without
    // regard to case. Throws DbfError.
    explicit DbfReader(const QString& path, const DbfOptions& options = {});
    ~DbfReader();
    DbfReader(const DbfReader&) = delete;
    DbfReader& operator=(const DbfReader&) = delete;

    QString fileName() const;                        // "DV_USAG.DBF"
    quint8 version() const { return version_; }      // 0x03, 0x83 or 0x8B
    const QList<DbfField>& fields() const { return fields_; }
    int fieldIndex(const QString& name) const;       // case ignored; -1 when absent
    quint32 recordCount() const { return recordCount_; }   // as the header counts them, deleted ones included
    QByteArray codePage() const { return codePage_; }      // the iconv name used to decode

    // The next live record into `values` (resized to the field count); false after the last.
    bool next(QVariantList& values);

private:
    QString decode(const char* bytes, int length);
    QVariant memo(const char* bytes, int length);
    [[noreturn]] void fail(const QString& reason) const;

    QString path_;
    QFile file_;
    const uchar* data_ = nullptr;
    qint64 size_ = 0;
    QFile memoFile_;
    const uchar* memoData_ = nullptr;
    qint64 memoSize_ = 0;
    int memoBlockSize_ = 512;
    bool memoIv_ = false;
    quint8 version_ = 0;
    quint32 recordCount_ = 0;
    int headerLength_ = 0;
    int recordLength_ = 0;
    QList<DbfField> fields_;
    QByteArray codePage_;
    void* iconv_ = nullptr;
    quint32 current_ = 0;
};

// The path of `fileName` in `folder`, the name matched without regard to case;
// empty when the folder holds no such file.
QString findFileIgnoringCase(const QString& folder, const QString& fileName);

// The iconv name of a language-driver byte; empty for 0 or an unknown byte.
QByteArray codePageOfLanguageDriver(quint8 driver);

} // namespace files
