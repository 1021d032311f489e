/*
 * Reads a dBase III or IV table record by record into lists of QVariants, turning its texts into
 * Unicode and fetching memos from the .DBT file beside it. The constructor maps the table into
 * memory, checks its header, field list and size, opens the text converter and, when there are
 * memo fields, maps the memo file. next() relies on those checks: it moves a running index over
 * the mapped records and gives each field to the conversion for its type. Unusable numbers, dates
 * and logicals become null values, while structural faults throw DbfError through fail().
 */
#include "platform/files/DbfReader.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <limits>
#include <iconv.h>

namespace files {

namespace {

// Built byte by byte, low byte first, so neither the machine's byte order nor the alignment of p
// matters: bytes 21 01 (hex) give 0x0121, or 289.
quint16 u16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift; a plain int could not hold a high byte of 0x80 or more
// shifted by 24.
quint32 u32(const uchar* p) { return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24); }

// The bytes of a field without the blanks (and NULs) that pad it on the right.
int trimmedLength(const char* bytes, int length)
{
    while (length > 0 && (bytes[length - 1] == ' ' || bytes[length - 1] == '\0')) --length;
    return length;
}

// Lets decode() skip iconv: bytes below 0x80 are taken as ASCII whatever the code page.
bool allAscii(const char* bytes, int length)
{
    // The cast matters where char is signed, since a high byte would then compare as negative.
    for (int i = 0; i < length; ++i)
        if (uchar(bytes[i]) >= 0x80) return false;
    return true;
}

// Gives a qlonglong for a whole number in a field without decimals, otherwise a double; blank or
// unreadable text gives a null value.
QVariant number(const char* bytes, int length, int decimals)
{
    int start = 0;
    while (start < length && bytes[start] == ' ') ++start;
    const int end = trimmedLength(bytes, length);
    if (start >= end) return {};
    const QByteArray text(bytes + start, end - start);
    if (text.contains('*')) return {};   // a value too wide for its field
    bool ok = false;
    if (decimals == 0) {
        const qlonglong v = text.toLongLong(&ok);
        if (ok) return v;
    }
    // Also reached when a field declared without decimals holds something else: "12.5" fails as an
    // integer and comes out as the double 12.5, as does a whole number too large for 64 bits.
    const double d = text.toDouble(&ok);
    return ok ? QVariant(d) : QVariant();
}

// Returns text, not a QDate: "20240315" gives "2024-03-15". A blank field stops at its first
// non-digit, and an impossible day such as "20230229" fails the calendar check; both give null.
QVariant date(const char* bytes, int length)
{
    if (length < 8) return {};
    int y = 0, m = 0, d = 0;
    for (int i = 0; i < 8; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') return {};
        const int digit = bytes[i] - '0';
        if (i < 4) y = y * 10 + digit;
        else if (i < 6) m = m * 10 + digit;
        else d = d * 10 + digit;
    }
    if (!QDate::isValid(y, m, d)) return {};
    // The stored form of a date: the digits as written, with dashes.
    const char out[10] = {bytes[0], bytes[1], bytes[2], bytes[3], '-', bytes[4], bytes[5], '-', bytes[6], bytes[7]};
    return QString::fromLatin1(out, 10);
}

QVariant logical(char c)
{
    switch (c) {
    case 'T': case 't': case 'Y': case 'y': return true;
    case 'F': case 'f': case 'N': case 'n': return false;
    // Any other mark, such as a blank or "?", means neither true nor false, so it stays null.
    default: return {};
    }
}

} // namespace

QByteArray codePageOfLanguageDriver(quint8 driver)
{
    struct Entry { quint8 id; const char* cp; };
    // The language drivers of dBase and its successors.
    static const Entry table[] = {
        {0x01, "CP437"}, {0x02, "CP850"}, {0x03, "CP1252"}, {0x04, "MACINTOSH"}, {0x08, "CP865"},
        {0x09, "CP437"}, {0x0A, "CP850"}, {0x0B, "CP437"}, {0x0D, "CP437"}, {0x0E, "CP850"},
        {0x0F, "CP437"}, {0x10, "CP850"}, {0x11, "CP437"}, {0x12, "CP850"}, {0x13, "CP932"},
        {0x14, "CP850"}, {0x15, "CP437"}, {0x16, "CP850"}, {0x17, "CP865"}, {0x18, "CP437"},
        {0x19, "CP437"}, {0x1A, "CP850"}, {0x1B, "CP437"}, {0x1C, "CP863"}, {0x1D, "CP850"},
        {0x1F, "CP852"}, {0x22, "CP852"}, {0x23, "CP852"}, {0x24, "CP860"}, {0x25, "CP850"},
        {0x26, "CP866"}, {0x37, "CP850"}, {0x40, "CP852"}, {0x4D, "CP936"}, {0x4E, "CP949"},
        {0x4F, "CP950"}, {0x50, "CP874"}, {0x57, "CP1252"}, {0x58, "CP1252"}, {0x59, "CP1252"},
        {0x64, "CP852"}, {0x65, "CP866"}, {0x66, "CP865"}, {0x67, "CP861"}, {0x6A, "CP737"},
        {0x6B, "CP857"}, {0x6C, "CP863"}, {0x78, "CP950"}, {0x79, "CP949"}, {0x7A, "CP936"},
        {0x7B, "CP932"}, {0x7C, "CP874"}, {0x86, "CP737"}, {0x87, "CP852"}, {0x88, "CP857"},
        {0xC8, "CP1250"}, {0xC9, "CP1251"}, {0xCA, "CP1254"}, {0xCB, "CP1253"}, {0xCC, "CP1257"},
    };
    for (const Entry& e : table)
        if (e.id == driver) return e.cp;
    // An empty result tells the constructor to use the default code page of the options.
    return {};
}

// Needed on file systems that distinguish case, where "CLIENT.DBT" may be stored as "client.dbt".
// An exact match wins; otherwise the first entry that differs only in case is taken, and an empty
// string means none.
QString findFileIgnoringCase(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    if (dir.exists(fileName) && QFileInfo(dir.filePath(fileName)).isFile()) return dir.filePath(fileName);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

DbfReader::DbfReader(const QString& path, const DbfOptions& options) : path_(path), file_(path)
{
    if (!file_.open(QIODevice::ReadOnly)) fail(QStringLiteral("le fichier ne s'ouvre pas (%1)").arg(file_.errorString()));
    size_ = file_.size();
    // 32 bytes of fixed header plus at least the end mark of the field list. This also keeps the
    // fixed header offsets read below inside the mapping.
    if (size_ < 33) fail(QStringLiteral("l'en-tête est incomplet"));
    data_ = file_.map(0, size_);
    if (!data_) fail(QStringLiteral("le fichier ne se lit pas (%1)").arg(file_.errorString()));

    version_ = data_[0];
    // Tested before the general version check so that these tables get their own message.
    if (version_ == 0x04 || (version_ & 0x07) == 0x04)
        fail(QStringLiteral("c'est une table dBase 7, que l'importation ne lit pas"));
    if (version_ != 0x03 && version_ != 0x83 && version_ != 0x8B)
        fail(QStringLiteral("version 0x%1 inconnue").arg(version_, 2, 16, QLatin1Char('0')));
    if (data_[15] != 0) fail(QStringLiteral("la table est chiffrée"));

    recordCount_ = u32(data_ + 4);
    headerLength_ = u16(data_ + 8);
    recordLength_ = u16(data_ + 10);
    if (headerLength_ < 33 || headerLength_ > size_) fail(QStringLiteral("longueur d'en-tête %1 invalide").arg(headerLength_));
    if (recordLength_ < 1) fail(QStringLiteral("longueur d'enregistrement nulle"));

    // Field descriptors: 32 bytes each from offset 32, ended by 0x0D, within the header.
    int offset = 1;
    int pos = 32;
    bool ended = false;
    bool hasMemo = false;
    while (pos < headerLength_) {
        if (data_[pos] == 0x0D) { ended = true; break; }
        // A descriptor cut off by the end of the header leaves `ended` false, so the table is
        // refused after the loop.
        if (pos + 32 > headerLength_) break;
        const uchar* d = data_ + pos;
        DbfField f;
        int nameLength = 0;
        while (nameLength < 11 && d[nameLength] != 0) ++nameLength;
        f.name = QString::fromLatin1(reinterpret_cast<const char*>(d), nameLength).trimmed();
        f.type = char(d[11]);
        f.length = d[16];
        f.decimals = d[17];
        // Counted from the start of the record, whose byte 0 is the deletion mark. Fields of 10
        // and 8 bytes thus lie at 1 and 11, and the running offset ends at 19.
        f.offset = offset;
        if (f.name.isEmpty()) fail(QStringLiteral("un champ n'a pas de nom"));
        if (f.length <= 0) fail(QStringLiteral("le champ %1 a une longueur nulle").arg(f.name));
        // next() has no case for other types, so a new letter here needs one there too.
        if (!QByteArrayView("CNFDLM").contains(f.type))
            fail(QStringLiteral("le champ %1 est d'un type inconnu (%2)").arg(f.name, QString(QLatin1Char(f.type))));
        if (f.type == 'M') hasMemo = true;
        offset += f.length;
        fields_ << f;
        pos += 32;
    }
    if (!ended) fail(QStringLiteral("la liste des champs n'est pas terminée"));
    if (fields_.isEmpty()) fail(QStringLiteral("la table n'a aucun champ"));
    // The offset already counts the deletion mark, so it is the number of bytes used. A longer
    // record is accepted; a shorter one would let next() read past it.
    if (offset > recordLength_)
        fail(QStringLiteral("les champs (%1 octets) dépassent la longueur d'enregistrement (%2)").arg(offset).arg(recordLength_));
    // Computed in 64 bits, as count times length can exceed 32. It guarantees that every record
    // next() visits lies within the mapping; extra bytes after the last record are allowed.
    if (qint64(headerLength_) + qint64(recordCount_) * recordLength_ > size_)
        fail(QStringLiteral("le fichier est tronqué: %1 enregistrements annoncés, la place de %2")
                 .arg(recordCount_).arg((size_ - headerLength_) / recordLength_));

    const quint8 driver = data_[29];
    codePage_ = driver ? codePageOfLanguageDriver(driver) : QByteArray();
    if (codePage_.isEmpty()) codePage_ = options.defaultCodePage;
    iconv_t cd = iconv_open("UTF-8", codePage_.constData());
    if (cd == iconv_t(-1)) fail(QStringLiteral("page de code %1 inconnue").arg(QString::fromLatin1(codePage_)));
    iconv_ = cd;

    if (hasMemo) {
        const QFileInfo info(path_);
        // completeBaseName() removes only the last suffix, so "stock.2.dbf" looks for
        // "stock.2.DBT".
        const QString memoName = info.completeBaseName() + QStringLiteral(".DBT");
        const QString memoPath = findFileIgnoringCase(info.path(), memoName);
        if (memoPath.isEmpty()) fail(QStringLiteral("la table a des champs mémo mais le fichier %1 est introuvable").arg(memoName));
        memoFile_.setFileName(memoPath);
        if (!memoFile_.open(QIODevice::ReadOnly)) fail(QStringLiteral("le fichier %1 ne s'ouvre pas").arg(memoName));
        memoSize_ = memoFile_.size();
        if (memoSize_ < 512) fail(QStringLiteral("le fichier %1 est tronqué").arg(memoName));
        memoData_ = memoFile_.map(0, memoSize_);
        if (!memoData_) fail(QStringLiteral("le fichier %1 ne se lit pas").arg(memoName));
        memoIv_ = version_ == 0x8B;
        if (memoIv_) {
            // Only this version takes its block size from the memo header, with 0 standing for
            // 512; otherwise memo() uses 512 throughout.
            const int block = u16(memoData_ + 20);
            memoBlockSize_ = block ? block : 512;
            if (memoBlockSize_ < 64) fail(QStringLiteral("taille de bloc %1 invalide dans %2").arg(memoBlockSize_).arg(memoName));
        }
    }
}

DbfReader::~DbfReader()
{
    if (iconv_) iconv_close(iconv_t(iconv_));
}

QString DbfReader::fileName() const { return QFileInfo(path_).fileName(); }

int DbfReader::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Never returns, so the checks that call it need no return of their own and the code after them
// may rely on the condition tested.
void DbfReader::fail(const QString& reason) const
{
    throw DbfError(QStringLiteral("Le fichier « %1 » ne se lit pas: %2.").arg(QFileInfo(path_).fileName(), reason));
}

// Converts from the table's code page to UTF-8, then to a QString. Not for concurrent use on one
// reader, since the calls share the state of iconv_.
QString DbfReader::decode(const char* bytes, int length)
{
    if (allAscii(bytes, length)) return QString::fromLatin1(bytes, length);
    // Returns the converter to its initial state, so a text that broke off inside a character
    // cannot affect this one.
    iconv(iconv_t(iconv_), nullptr, nullptr, nullptr, nullptr);
    // Four bytes of output per input byte leave room for a 3-byte replacement mark in place of
    // every one.
    QByteArray out(length * 4 + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes);
    size_t inLeft = size_t(length);
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        // iconv advances both pointers up to the byte it stops at, so the text converted before an
        // error is kept and the loop resumes after the bad byte. EINVAL, a character cut off at
        // the end, is handled the same way.
        if (iconv(iconv_t(iconv_), &in, &inLeft, &o, &outLeft) != size_t(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        // A byte the code page does not define: shown as a replacement mark.
        if (outLeft < 3) break;
        std::memcpy(o, "\xEF\xBF\xBD", 3);
        o += 3;
        outLeft -= 3;
        ++in;
        --inLeft;
    }
    return QString::fromUtf8(out.constData(), qsizetype(o - out.constData()));
}

// The field holds a block number in digits, not the text itself. A blank field or block 0 means no
// memo and gives null; a number that is unreadable or past the file throws.
QVariant DbfReader::memo(const char* bytes, int length)
{
    int start = 0;
    while (start < length && bytes[start] == ' ') ++start;
    const int end = trimmedLength(bytes, length);
    if (start >= end) return {};
    // The number stops growing once it is past the file's blocks, so neither it
    // nor its offset can overflow, however many digits the field holds.
    const qint64 blockSize = memoIv_ ? memoBlockSize_ : 512;
    const qint64 blocks = memoSize_ / blockSize;
    qint64 block = 0;
    for (int i = start; i < end; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') fail(QStringLiteral("un numéro de bloc mémo est illisible"));
        // With 10 blocks, "9999" goes 9, 99 and then stays at 99, which is still enough to be
        // refused below.
        if (block <= blocks) block = block * 10 + (bytes[i] - '0');
    }
    if (block == 0) return {};
    const qint64 at = block * blockSize;
    // Both tests are needed. In a file of 1024 bytes with 512-byte blocks, block 2 passes the
    // first but starts exactly at the end; in one of 1300 bytes it is a valid partial block.
    if (block > blocks || at >= memoSize_)
        fail(QStringLiteral("le bloc mémo %1 est au-delà de la fin du fichier mémo")
                 .arg(QString::fromLatin1(bytes + start, end - start)));
    const uchar* p = memoData_ + at;
    qint64 textLength = 0;
    // The size is tested first so that the 8 header bytes can be read. A block without this
    // signature is read up to its end mark, even in a version 0x8B table.
    if (memoIv_ && at + 8 <= memoSize_ && p[0] == 0xFF && p[1] == 0xFF && p[2] == 0x08 && p[3] == 0x00) {
        const quint32 total = u32(p + 4);
        // The stored length includes the 8 header bytes: 20 means 12 bytes of text. Below 8, the
        // unsigned subtraction would wrap to a huge length.
        if (total < 8 || at + qint64(total) > memoSize_)
            fail(QStringLiteral("le mémo du bloc %1 dépasse la fin du fichier mémo").arg(block));
        p += 8;
        textLength = total - 8;
    } else {
        // dBase III form: the text runs to its end mark.
        const qint64 left = memoSize_ - at;
        const void* mark = std::memchr(p, 0x1A, size_t(left));
        textLength = mark ? static_cast<const uchar*>(mark) - p : left;
    }
    const char* text = reinterpret_cast<const char*>(p);
    // Capped so that the output size in decode(), four times the length plus 4, still fits an int.
    int n = int(qMin<qint64>(textLength, std::numeric_limits<int>::max() / 8));
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0' || text[n - 1] == '\x1A' || text[n - 1] == '\r' || text[n - 1] == '\n')) --n;
    if (n == 0) return {};
    return decode(text, n);
}

// Fills `values` with the next record that is not deleted, in field order, and returns false once
// none is left. The index moves on before any field is read, so after a DbfError a further call
// continues with the following record.
bool DbfReader::next(QVariantList& values)
{
    while (current_ < recordCount_) {
        const char* rec = reinterpret_cast<const char*>(data_ + headerLength_ + qint64(current_) * recordLength_);
        ++current_;
        if (rec[0] == '*') continue;
        // The caller's list may be reused from row to row: every slot is assigned below, so
        // nothing of the previous record remains.
        values.resize(fields_.size());
        for (int i = 0; i < fields_.size(); ++i) {
            const DbfField& f = fields_[i];
            const char* v = rec + f.offset;
            switch (f.type) {
            case 'C': {
                const int n = trimmedLength(v, f.length);
                // Only the padding on the right is removed; leading blanks are kept. An entirely
                // blank field gives null, not an empty text.
                values[i] = n ? QVariant(decode(v, n)) : QVariant();
                break;
            }
            case 'N': case 'F': values[i] = number(v, f.length, f.decimals); break;
            case 'D': values[i] = date(v, f.length); break;
            case 'L': values[i] = logical(v[0]); break;
            case 'M': values[i] = memo(v, f.length); break;
            }
        }
        return true;
    }
    return false;
}

} // namespace files
