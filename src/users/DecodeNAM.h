#pragma once
// What a health-insurance number (NAM) tells of its holder: characters 5-6 the
// year of birth, 7-8 the month (plus 50 for a woman), 9-10 the day. No window
// here: the user file window reads the number, calls decodeNAM and shows the
// outcome.

#include <QDate>
#include <QString>

namespace users {

struct NAMDecode {
    enum class Outcome {
        Incomplete,    // not 12 characters: nothing is said
        BadSexDigit,   // the month's first digit is none of 0, 1, 5, 6: "NAM Non valide..."
        BadDate,       // no such day: "Le numéro d'assurance maladie comporte une date de naissance erronée!."
        Valid,
    };
    Outcome outcome = Outcome::Incomplete;
    QDate birthDate;       // Valid only
    bool woman = false;    // Valid only
};

// Decodes the 12 characters typed (without the mask's blanks). The two-digit
// year follows the 00-29 / 30-99 window; a year then later than today's is
// taken a century back.
NAMDecode decodeNAM(const QString& nam, const QDate& today);

// Whole calendar years elapsed from birth to today: the birthday reached
// counts; a birth date in the future gives a negative age.
int ageOn(const QDate& birth, const QDate& today);

} // namespace users
