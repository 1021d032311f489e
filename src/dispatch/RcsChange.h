#pragma once
// One dispatch change: the arguments every dispatch write takes (route, run,
// boarding and drop-off order, dispatch time, impossibility code, escort
// refusal, move on) with their reserved codes. Plain values, no window.
//
//   route, run, impossibility code: "" unchanged, "-3" Null, any other text set
//   orders: -1 unchanged, -2 zero when Null, -3 Null, -10 plus one (Null stays),
//           -11 minus one when above 0, 0 or more set
//   time: unchanged, a time, Null, or the departure time when none is set
//   escort refusal: written only when given (the dialog's own box); every other
//           caller leaves the stored refusal alone
// An empty route or run text is stored as Null.

#include <QString>
#include <QTime>
#include <optional>

namespace dispatch {

inline constexpr int kOrdreInchange = -1;
inline constexpr int kOrdreZeroSiNull = -2;
inline constexpr int kOrdreNull = -3;
inline constexpr int kOrdrePlusUn = -10;
inline constexpr int kOrdreMoinsUn = -11;
inline constexpr int kOrdreMax = 999;     // the highest order an operator can give
inline const QString kCodeNull = QStringLiteral("-3");

struct HeureRep {
    enum Kind { Inchangee, Heure, Nulle, DepartSiVide } kind = Inchangee;
    QTime time;
    static HeureRep heure(QTime t) { return {Heure, t}; }
    static HeureRep nulle() { return {Nulle, {}}; }          // the code -3
    static HeureRep departSiVide() { return {DepartSiVide, {}}; }   // the code -2
};

struct RcsChange {
    QString strRoute;
    QString strCourse;
    int intEmbarque = kOrdreInchange;
    int intDebarque = kOrdreInchange;
    HeureRep heureRep;
    QString codeImposs;
    std::optional<bool> refusAcc;   // nullopt: the stored refusal is kept
    bool allerSuivant = false;

    // The opening test of every write: no route, no run and both orders unchanged writes nothing.
    bool writesNothing() const
    {
        return strRoute.isEmpty() && strCourse.isEmpty() && intEmbarque == kOrdreInchange &&
               intDebarque == kOrdreInchange;
    }
};

} // namespace dispatch
