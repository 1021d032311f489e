/*
 * Reads sex and birth date out of a 12-character number, and computes ages. The length is checked
 * first, which keeps the fixed positions read later within the text.
 */
#include "users/DecodeNAM.h"

namespace users {

namespace {

// The two digits at `pos` as a number, or -1.
int twoDigits(const QString& s, int pos)
{
    const QChar a = s.at(pos), b = s.at(pos + 1);
    if (!a.isDigit() || !b.isDigit()) return -1;
    return a.digitValue() * 10 + b.digitValue();
}

} // namespace

NAMDecode decodeNAM(const QString& nam, const QDate& today)
{
    NAMDecode r;
    if (nam.size() != 12) return r;
    const QChar m1 = nam.at(6);
    bool woman;
    if (m1 == u'0' || m1 == u'1') woman = false;
    else if (m1 == u'5' || m1 == u'6') woman = true;
    else {
        r.outcome = NAMDecode::Outcome::BadSexDigit;
        return r;
    }
    const int yy = twoDigits(nam, 4), mm = twoDigits(nam, 6), dd = twoDigits(nam, 8);
    int year = yy < 0 ? -1 : (yy <= 29 ? 2000 + yy : 1900 + yy);
    // For a woman, 62 gives month 12.
    const int month = mm < 0 ? -1 : (woman ? mm - 50 : mm);
    // With today in 2024, "29" gives 2029, then 1929; "24" stays 2024.
    if (year > today.year()) year -= 100;
    const QDate birth(year, month, dd);
    // The negative parts are tested too, because QDate accepts the year -1 as valid.
    if (yy < 0 || mm < 0 || dd < 0 || !birth.isValid()) {
        r.outcome = NAMDecode::Outcome::BadDate;
        return r;
    }
    r.outcome = NAMDecode::Outcome::Valid;
    r.birthDate = birth;
    r.woman = woman;
    return r;
}

int ageOn(const QDate& birth, const QDate& today)
{
    int age = today.year() - birth.year();
    // Born 15 June 2000, on 14 June 2024: 24, less one, is 23.
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day())) --age;
    return age;
}

} // namespace users
