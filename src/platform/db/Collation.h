#pragma once
// The one text comparison of the program, as Jet compared text:
// without regard to case (all Latin letters), and in sorted order accented
// letters sort with their base letter ("École" with "Ecole", before "Zoé").
// Accents still count for equality: "école" = "ÉCOLE", "école" ≠ "ecole".
//
// Order: first the texts with accents removed and case folded, then, when those
// tie, the case-folded texts. The recordset uses it for sort, find and filter; the
// connection registers it under a name of its own (sqlName), for the statements
// that sort or compare free text, and uses it in like(), upper() and lower().
// SQLite's own NOCASE is left as the engine defines it: the file's indexes are
// in its order, so that every tool reading or writing the file agrees with them.

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace db::collation {

// The collation's name in SQL: "ORDER BY \"Nom\" COLLATE FRANCAIS". A tool that
// lacks it refuses the statement ("no such collation sequence").
inline constexpr const char* sqlName = "FRANCAIS";

// <0, 0, >0 on UTF-8 text.
int compare(std::string_view a, std::string_view b);
int compare(QStringView a, QStringView b);
// compare() in the form sqlite3_create_collation() takes.
int compareSql(void*, int n1, const void* s1, int n2, const void* s2);

// A byte key whose memcmp order is compare()'s order (appended to `out`).
void appendSortKey(std::string_view utf8, std::string& out);

// SQL LIKE over code points: '%' any run, '_' one character, optional escape
// character (0: none); letters compared as compare() does for equality.
bool like(std::string_view pattern, std::string_view text, char32_t escape = 0);

// Case mapping of the upper() and lower() functions.
QString upper(const QString& s);
QString lower(const QString& s);

// The case-folded form used to match field names (case ignored, accents kept).
QString foldCase(const QString& s);

} // namespace db::collation
