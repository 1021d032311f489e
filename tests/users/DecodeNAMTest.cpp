/*
 * Checks how a twelve-character NAM yields a birth date and a sex, and how an age is counted. Both
 * functions take today as an argument, so the results do not change with the day of the run. A
 * refused NAM says why through its outcome.
 */
#include "users/DecodeNAM.h"

#include <gtest/gtest.h>

using users::NAMDecode;
using Outcome = users::NAMDecode::Outcome;

TEST(DecodeNAM, BirthDateSexAndCenturyFromTheTwelveCharacters)
{
    const QDate today(2026, 3, 10);
    // After four letters come year, month and day, with 50 added to the month for a woman: 62 is
    // 62 - 50 = 12, December. A month starting with 2, 4 or 9 is a bad sex digit, while 13 or 63
    // is a bad date.
    const struct {
        const char* nam;
        Outcome outcome;
        QDate birth;
        bool woman;
    } cases[] = {
        {"TREM50031512", Outcome::Valid, {1950, 3, 15}, false},
        {"TREM50531512", Outcome::Valid, {1950, 3, 15}, true},
        {"TREM50621512", Outcome::Valid, {1950, 12, 15}, true},
        {"TREM28010101", Outcome::Valid, {1928, 1, 1}, false},     // later than this year: a century back
        {"TREM26010101", Outcome::Valid, {2026, 1, 1}, false},
        {"TREM30010101", Outcome::Valid, {1930, 1, 1}, false},
        {"TREM00022901", Outcome::Valid, {2000, 2, 29}, false},    // 2000 is a leap year
        {"TREM50231512", Outcome::BadSexDigit, {}, false},
        {"TREM50451512", Outcome::BadSexDigit, {}, false},
        {"TREM50991512", Outcome::BadSexDigit, {}, false},
        {"TREM50001512", Outcome::BadDate, {}, false},             // month 00
        {"TREM50131512", Outcome::BadDate, {}, false},
        {"TREM50501512", Outcome::BadDate, {}, false},             // woman, month 00
        {"TREM50631512", Outcome::BadDate, {}, false},             // woman, month 13
        {"TREM50043112", Outcome::BadDate, {}, false},             // 31 April
        {"TREM51022912", Outcome::BadDate, {}, false},             // 29 February 1951
        {"TREM5003151", Outcome::Incomplete, {}, false},
        {"", Outcome::Incomplete, {}, false},
    };
    for (const auto& c : cases) {
        const NAMDecode r = users::decodeNAM(QString::fromLatin1(c.nam), today);
        EXPECT_EQ(r.outcome, c.outcome) << c.nam;
        // Birth date and sex are compared for a valid NAM alone.
        if (c.outcome != Outcome::Valid) continue;
        EXPECT_EQ(r.birthDate, c.birth) << c.nam;
        EXPECT_EQ(r.woman, c.woman) << c.nam;
    }
}

TEST(DecodeNAM, AgeIsWholeCalendarYearsElapsed)
{
    const QDate today(2026, 3, 10);
    EXPECT_EQ(users::ageOn({1986, 3, 15}, today), 39);   // 40 years less 5 days
    EXPECT_EQ(users::ageOn({1986, 3, 10}, today), 40);   // the birthday reached counts
    EXPECT_EQ(users::ageOn({2026, 3, 11}, today), -1);   // born tomorrow
    // 29 February is not reached on the 28th: 26 years less a day.
    EXPECT_EQ(users::ageOn({2000, 2, 29}, QDate(2026, 2, 28)), 25);
}
