/*
 * Seeds a test database with user 00001 and the rows that user's trips refer to, then adds
 * reservation rows on demand. The methods that add legs and changes build a whole row whose
 * defaults point at the seeded user, addresses 1 and 2 and route 01, so a test states only the
 * values its rule turns on. dueOn reads the outcome back through a named query. A seeded key
 * changed in the constructor has to change in those defaults too.
 */
#include "support/FamilyWorld.h"

namespace families {

World::World()
{
    insert("Municipalités", {{"CodeMunicipal", "MTL"}, {"Municipalité", "Montréal"}, {"HorsTerritoire?", 0}});
    insert("Municipalités", {{"CodeMunicipal", "LAV"}, {"Municipalité", "Laval"}, {"HorsTerritoire?", 1}});
    insert("Secteurs", {{"CodeSecteur", "S1"}, {"NomSecteur", "Centre"}});
    insert("Secteurs", {{"CodeSecteur", "S2"}, {"NomSecteur", "Nord"}});
    insert("Routes", {{"NuméroRoute", "01"}, {"Véhicule", "MB"}});
    insert("CodesImpossibilite", {{"Code", "ABS"}, {"Description", "Absent"}});
    insert("Adresses", {{"NoAdresse", 1}, {"TypeAdresse", "D"}, {"NoRue", "12"}, {"Rue", "Rue des Pins"},
                        {"Appartement", "3"}, {"Municipalite", "MTL"}, {"Secteur", "S1"}});
    // Address 2 lies in LAV, flagged outside the territory, and address 1 in MTL, so a default leg
    // from 1 to 2 crosses that border.
    insert("Adresses", {{"NoAdresse", 2}, {"TypeAdresse", "P"}, {"CodeAdresse", "HOP"}, {"NoRue", "500"},
                        {"Rue", "Boul. Nord"}, {"Municipalite", "LAV"}, {"Secteur", "S2"}});
    insert("Usagers", {{"Matricule", "00001"}, {"Nom", "Tremblay"}, {"Prenom", "Marie"}, {"EtatDossier", "A"},
                       {"TypeAdmission", "AA"}, {"TypeTransport", "T"}, {"Municipalite", "MTL"},
                       {"DateFinAcc", "2003-06-30"}, {"Annulations", 0}});
    insert("AdressesUsagers", {{"Matricule", "00001"}, {"NoAdresse", 1}, {"RangAdresse", 0}});
}

void World::addRegular(int no, int weekday, const QString& debut, const QVariantMap& more)
{
    QVariantMap row{{"NoReservationReg", no}, {"Matricule", "00001"}, {"JourneeDeLaSemaine", weekday},
                    {"DateDebut", debut}, {"Intervalle", 1}, {"NoAdresseDepart", 1}, {"NoAdresseArrivee", 2},
                    {"Route", "01"}, {"Course", "A01"}, {"Embarquement", 1}, {"Debarquement", 2},
                    {"HeureRepartition", "08:00:00"}, {"HeureDepart", "07:45:00"}, {"TypeAdmission", "AA"},
                    {"Operateur", "OPR"}, {"Montant", 3.25}, {"TypeTransport", "A"}};
    // A value in `more` replaces the default of the same name: {{"Intervalle", 2}} turns 1 into 2
    // and leaves the rest.
    row.insert(more);
    insert("ReservationsUsagersRéguliers", row);
}

void World::addOccasional(int no, const QString& date, const QVariantMap& more)
{
    QVariantMap row{{"NoReservationOcc", no}, {"Matricule", "00001"}, {"DateTransport", date},
                    {"NoAdresseDepart", 1}, {"NoAdresseArrivee", 2}, {"HeureRepartition", "09:10:00"},
                    {"HeureDepart", "09:00:00"}, {"Route", "01"}, {"Course", "A02"}};
    row.insert(more);
    insert("ReservationsUsagersOccasionnels", row);
}

void World::addChange(int reservation, const QString& indicator, const QString& date, const QVariantMap& more)
{
    // Run B01 at 10:00 differs from the regular leg's A01 at 08:00, so a result shows which row it
    // came from.
    QVariantMap row{{"NoReservationReg", reservation}, {"Matricule", "00001"}, {"Indicateur", indicator},
                    {"DateModification", date}, {"NoAdresseDepart", 1}, {"NoAdresseArrivee", 2},
                    {"Route", "01"}, {"Course", "B01"}, {"HeureRepartition", "10:00:00"}};
    row.insert(more);
    insert("ModificationsReg", row);
}

void World::addWithdrawal(int reservation, const QString& type, const QString& debut, const QVariant& fin)
{
    // This table names the leg by NoReservation, not NoReservationReg. Without `fin`, DateFin gets
    // an invalid QVariant.
    insert("RetraitsReg", {{"NoReservation", reservation}, {"TypeRetrait", type}, {"DateDebut", debut},
                           {"DateFin", fin}});
}

void World::setUser(const QVariantMap& values, const QString& matricule)
{
    // One UPDATE runs per column. A column name can't be bound, so it is quoted into the text,
    // while the value and the matricule are bound.
    for (auto it = values.begin(); it != values.end(); ++it)
        exec(QString("UPDATE \"Usagers\" SET %1 = ? WHERE \"Matricule\" = ?").arg(db::quoteIdentifier(it.key())),
             {db::Value::fromVariant(it.value()), matricule});
}

QStringList World::dueOn(const QString& date)
{
    // The legs keep the query's order, so a test that compares lists depends on it.
    const Rows rows = query("QueryReservationDate", {{"TmpDateTransport", date}});
    QStringList out;
    for (int r = 0; r < rows.count(); ++r)
        out << rows.at(r, "TypeUsager").toString() + " " + rows.at(r, "NoReservationReg").toString();
    return out;
}

} // namespace families
