#pragma once
// The rules of an admission modification that depend on its codes alone:
// which admission types need no detail, which need a season, forbidden trips,
// an end of admission or the children, and which decisions a reason refuses.
// Codes compare exactly, with case.

#include <QString>

namespace user_maintenance {

// "NA", "DA", "VIS", "TA": reason, decision, escort, disability, aid and means of transport may stay empty.
bool typeSansDetail(const QString& typeAdmission);
bool typeSaisonnier(const QString& typeAdmission);        // "AS…": season required and written
bool typeDeplacements(const QString& typeAdmission);      // "AD…": forbidden trips
bool typeFinAdmission(const QString& typeAdmission);      // "AP…": end of admission
// "AE…", "AD&E", "AS&E", or the escort "RP" or "F&RP": the children are required and written.
bool regleEnfants(const QString& typeAdmission, const QString& accompagnement);
bool accompagnementTemporaire(const QString& accompagnement);   // "T": end of escort

// The message refusing that decision for that reason; empty when the pair is allowed.
QString refusDecision(const QString& raison, const QString& decision);

} // namespace user_maintenance
