/*
 * Compares, keys and pattern-matches UTF-8 text ignoring case. Ordering looks at base letters
 * first and at accents only to break a tie. Every code point passes through a Fold: the Latin ones
 * come from tables built on first use, the others are folded on the spot. compare and
 * appendSortKey rest on the same two levels, while like uses the case-folded form alone, so
 * accents count there.
 */
#include "platform/db/Collation.h"

#include <QChar>
#include <QList>
#include <array>
#include <vector>

namespace db::collation {

namespace {

// How one code point folds: `sec` is its case-folded form (equality), `prim`
// the letters it sorts with (accents removed; æ, œ and ß expanded).
struct Fold {
    // É has sec é and prim {e}; Æ has sec æ and prim {a, e}, with np counting the letters in use.
    char32_t sec = 0;
    std::array<char32_t, 3> prim {};
    unsigned char np = 0;
};

bool isMark(char32_t c)
{
    const auto cat = QChar::category(c);
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing;
}

// Adds the base letters of c to f.prim by decomposing it step by step and leaving out the marks.
// Each piece goes through the switch again: ǽ gives æ and an acute, then a and e.
void appendBase(char32_t c, Fold& f, int depth)
{
    c = QChar::toCaseFolded(c);
    switch (c) {   // letters that have no decomposition but sort with a base letter
    case U'\u00E6': appendBase(U'a', f, depth); appendBase(U'e', f, depth); return;   // æ
    case U'\u0153': appendBase(U'o', f, depth); appendBase(U'e', f, depth); return;   // œ
    case U'\u00DF': appendBase(U's', f, depth); appendBase(U's', f, depth); return;   // ß
    case U'\u00F8': c = U'o'; break;   // ø
    case U'\u0111': case U'\u00F0': c = U'd'; break;   // đ ð
    case U'\u0142': case U'\u0140': c = U'l'; break;   // ł ŀ
    case U'\u0127': c = U'h'; break;   // ħ
    case U'\u0131': c = U'i'; break;   // ı
    case U'\u0167': c = U't'; break;   // ŧ
    default: break;
    }
    // The depth limit bounds the recursion; beyond it the character is kept as it stands.
    const QString dec = depth < 4 ? QChar::decomposition(c) : QString();
    if (!dec.isEmpty()) {
        const QList<uint> parts = dec.toUcs4();
        for (uint p : parts)
            if (!isMark(p)) appendBase(p, f, depth + 1);
        return;
    }
    if (f.np < f.prim.size()) f.prim[f.np++] = c;
}

Fold computeFold(char32_t cp)
{
    Fold f;
    f.sec = QChar::toCaseFolded(cp);
    // These ranges must agree with those of Tables and foldOf.
    const bool latin = cp < 0x250 || (cp >= 0x1E00 && cp < 0x1F00);
    if (latin && cp >= 0x80) appendBase(cp, f, 0);
    // ASCII arrives here with no letter yet. Every Fold needs at least one, because
    // PrimaryIter::next reads prim[0] without looking at np.
    if (f.np == 0) {
        f.prim[0] = f.sec;
        f.np = 1;
    }
    return f;
}

struct Tables {
    std::vector<Fold> low;      // U+0000 to U+024F
    std::vector<Fold> ext;      // U+1E00 to U+1EFF
    Tables()
    {
        low.reserve(0x250);
        for (char32_t c = 0; c < 0x250; ++c) low.push_back(computeFold(c));
        ext.reserve(0x100);
        for (char32_t c = 0x1E00; c < 0x1F00; ++c) ext.push_back(computeFold(c));
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

inline Fold foldOf(char32_t cp)
{
    const Tables& t = tables();
    if (cp < 0x250) return t.low[cp];
    if (cp >= 0x1E00 && cp < 0x1F00) return t.ext[cp - 0x1E00];
    Fold f;
    f.sec = QChar::toCaseFolded(cp);
    f.prim[0] = f.sec;
    f.np = 1;
    return f;
}

inline unsigned char asciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Decodes one code point; invalid bytes give U+FFFD one byte at a time.
inline char32_t decode(std::string_view s, size_t& i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { ++i; return c; }
    // n is the number of continuation bytes the lead byte announces, or -1 for a byte that cannot
    // start a sequence.
    const int n = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : -1;
    if (n < 0 || i + size_t(n) >= s.size()) { ++i; return 0xFFFD; }
    // The mask keeps the lead byte's payload, 0x1F, 0x0F or 0x07 for n of 1, 2 or 3. For é, C3 A9
    // gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t cp = c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh.
        if ((cc & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += n + 1;
    return cp;
}

void encode(char32_t cp, std::string& out)
{
    if (cp < 0x80) out.push_back(char(cp));
    else if (cp < 0x800) { out.push_back(char(0xC0 | (cp >> 6))); out.push_back(char(0x80 | (cp & 0x3F))); }
    else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Walks the sort letters of a text.
struct PrimaryIter {
    std::string_view s;
    size_t i = 0;
    Fold pending{};
    unsigned char k = 0;
    bool next(char32_t& out)
    {
        // Letters left from an expanded character come first: æ yields a on one call and e on the
        // next.
        if (k < pending.np) { out = pending.prim[k++]; return true; }
        if (i >= s.size()) return false;
        pending = foldOf(decode(s, i));
        k = 1;
        out = pending.prim[0];
        return true;
    }
};

// The first pass compares base letters over the whole text, the second the case-folded forms. So
// "côte" comes before "cotes", being shorter in base letters, but after "cote", where only ô
// against o decides.
int compareFrom(std::string_view a, std::string_view b)
{
    PrimaryIter pa{a}, pb{b};
    for (;;) {
        char32_t ca = 0, cb = 0;
        const bool ha = pa.next(ca), hb = pb.next(cb);
        if (!ha || !hb) {
            if (ha != hb) return ha ? 1 : -1;
            break;
        }
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    size_t ia = 0, ib = 0;
    while (ia < a.size() && ib < b.size()) {
        const char32_t ca = foldOf(decode(a, ia)).sec, cb = foldOf(decode(b, ib)).sec;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (ia < a.size()) return 1;
    if (ib < b.size()) return -1;
    return 0;
}

} // namespace

int compare(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    for (; i < n; ++i) {
        const unsigned char ua = static_cast<unsigned char>(a[i]), ub = static_cast<unsigned char>(b[i]);
        // Everything before i is ASCII and equal but for case, so i is a code point boundary in
        // both texts and the prefix can be left out of the full comparison.
        if ((ua | ub) & 0x80) break;
        const unsigned char la = asciiLower(ua), lb = asciiLower(ub);
        if (la != lb) return la < lb ? -1 : 1;
    }
    if (i == n) {
        if (a.size() == b.size()) return 0;
        return a.size() < b.size() ? -1 : 1;
    }
    return compareFrom(a.substr(i), b.substr(i));
}

int compare(QStringView a, QStringView b)
{
    // The byte arrays are named locals because the views point into them.
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return compare(std::string_view(ua.constData(), size_t(ua.size())), std::string_view(ub.constData(), size_t(ub.size())));
}

// The lengths are in bytes; the texts need no terminating NUL.
int compareSql(void*, int n1, const void* s1, int n2, const void* s2)
{
    return compare(std::string_view(static_cast<const char*>(s1), size_t(n1)),
                   std::string_view(static_cast<const char*>(s2), size_t(n2)));
}

// Appends the base letters, a NUL and the case-folded text: "Été" gives "ete", NUL, "été".
// Compared as unsigned bytes, the NUL puts a shorter text before its extensions, and the last part
// settles ties between accents.
void appendSortKey(std::string_view s, std::string& out)
{
    bool ascii = true;
    for (char c : s)
        if (static_cast<unsigned char>(c) & 0x80) { ascii = false; break; }
    if (ascii) {
        const size_t start = out.size();
        for (char c : s) out.push_back(char(asciiLower(static_cast<unsigned char>(c))));
        out.push_back('\0');
        // For ASCII the folded text equals the base letters, so the part just written is copied.
        out.append(out, start, s.size());
        return;
    }
    PrimaryIter p{s};
    char32_t c;
    while (p.next(c)) encode(c, out);
    out.push_back('\0');
    for (size_t i = 0; i < s.size();) encode(foldOf(decode(s, i)).sec, out);
}

bool like(std::string_view pattern, std::string_view text, char32_t escape)
{
    enum Kind : unsigned char { Lit, Any, One };
    struct Tok { Kind kind; char32_t cp; };
    std::vector<Tok> p;
    p.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size();) {
        char32_t c = decode(pattern, i);
        // An escaped character is literal, even % or _. An escape of 0 means there is none, and an
        // escape ending the pattern stands for itself.
        if (escape && c == escape && i < pattern.size()) p.push_back({Lit, foldOf(decode(pattern, i)).sec});
        else if (c == U'%') { if (p.empty() || p.back().kind != Any) p.push_back({Any, 0}); }
        else if (c == U'_') p.push_back({One, 0});
        else p.push_back({Lit, foldOf(c).sec});
    }
    std::vector<char32_t> t;
    t.reserve(text.size());
    for (size_t i = 0; i < text.size();) t.push_back(foldOf(decode(text, i)).sec);

    // starP is the last % met and starT the text position where its match currently ends. On a
    // mismatch that % takes one more character and matching resumes after it: "%ab" on "aab" fails
    // at the second a, restarts there and succeeds. Earlier % need no retry.
    size_t pi = 0, ti = 0, starP = size_t(-1), starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi].kind == One || (p[pi].kind == Lit && p[pi].cp == t[ti]))) { ++pi; ++ti; }
        else if (pi < p.size() && p[pi].kind == Any) { starP = pi++; starT = ti; }
        else if (starP != size_t(-1)) { pi = starP + 1; ti = ++starT; }
        else return false;
    }
    while (pi < p.size() && p[pi].kind == Any) ++pi;
    // Pattern left over after the text has run out means no match.
    return pi == p.size();
}

QString upper(const QString& s) { return s.toUpper(); }
QString lower(const QString& s) { return s.toLower(); }
QString foldCase(const QString& s) { return s.toCaseFolded(); }

} // namespace db::collation
