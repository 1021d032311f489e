-- The trips-made update: turn one day's legs into trips made, count the day's
-- cancellations, then fold and purge what the last updated day made obsolete.
-- The update routine (trips/MiseAJourTransports) runs them in this order, one
-- transaction per day, then the purges together.
--
-- The three inserts select exactly the rows of QueryReservationDate's three
-- branches (date_queries.sql): both take their conditions, and what a due leg
-- carries, from legs_due.sql. A regular row and a dated change are written by
-- one body (RegularTrip, RegularTripJoins) and differ by their source and its
-- first joins, as in QueryReservationDate. Rows go in by route, run, dispatch
-- time and departure time, so the trip numbers grow in that order.

-- fragment: TripsMadeInsert
INSERT INTO "TransportsEffectués" (
    "DateTransport", "Matricule", "Etablissement", "HeureDepart", "Motif", "ModePaiement",
    "Montant", "MontantAcc", "Appareil", "Transfert", "Operateur", "TypeAdmission", "TypeAcc",
    "CodeImpossibilite", "AdresseDepart", "AdresseArrivee", "HeureRepartition", "Route", "Course",
    "Embarquement", "Debarquement", "ModePaieAcc", "NombreAcc", "NomVisiteur", "NoReservationReg",
    "TypeTransport", "MunicipaliteUsager", "DateFinAcc", "MunicipaliteDepart", "MunicipaliteArrivee",
    "HorsTerrDepart", "HorsTerrArrivee", "DateMAJ", "NombreUsager")

-- fragment: TripOfTheLeg
    :TmpDateTransport, l."Matricule", l."Etablissement", l."HeureDepart", l."Motif", l."ModePaiement",
    l."Montant", l."MontantAcc", l."Appareil", l."Transfert", l."Operateur", l."TypeAdmission", l."TypeAcc"

-- fragment: TripOfTheUser
    u."TypeTransport", u."Municipalite", u."DateFinAcc", ad."Municipalite", aa."Municipalite",
    md."HorsTerritoire?", ma."HorsTerritoire?", date('now', 'localtime'),
    CASE WHEN l."Matricule" = 'ARRET' THEN 0 ELSE 1 END

-- fragment: RegularTrip
{{TripsMadeInsert}}
SELECT
{{TripOfTheLeg}},
    {{DispatchImpossibility}},
    {{DepartureAddressText}},
    {{ArrivalAddressText}},
    {{DispatchTime}} AS "HeureRepartition",
    {{DispatchRoute}} AS "Route",
    {{DispatchRun}} AS "Course",
    {{DispatchBoarding}},
    {{DispatchDropOff}},
    l."ModePaiementAccompagnateur", l."#Accompagnteurs",
    {{VisitorOrUserName}},
    l."NoReservationReg",
{{TripOfTheUser}}

-- fragment: RegularTripJoins
    {{EndMunicipalities}}
    {{DispatchOfTheDate}}
    {{MoveInForce}}

-- name: AjoutTransportsEffectues_Reg
-- params: TmpDateTransport date
{{RegularTrip}}
FROM "ReservationsUsagersRéguliers" AS l
    {{LegUserAndEnds}}
    {{RegularTripJoins}}
WHERE {{RegularLegDue}}
ORDER BY "Route", "Course", "HeureRepartition", l."HeureDepart";

-- name: AjoutTransportsEffectues_ModiReg
-- params: TmpDateTransport date
{{RegularTrip}}
FROM "ModificationsReg" AS l
    {{ChangeEndsAndUser}}
    {{RegularTripJoins}}
WHERE {{ChangedLegDue}}
ORDER BY "Route", "Course", "HeureRepartition", l."HeureDepart";

-- name: AjoutTransportsEffectues_Occ
-- params: TmpDateTransport date
{{TripsMadeInsert}}
SELECT
{{TripOfTheLeg}},
    l."CodeImpossibilite",
    {{DepartureAddressText}},
    {{ArrivalAddressText}},
    l."HeureRepartition", l."Route", l."Course", l."Embarquement", l."Debarquement",
    l."ModePaiementAccompagnateur", l."#Accompagnteurs",
    {{VisitorOrUserName}},
    NULL,
{{TripOfTheUser}}
FROM "ReservationsUsagersOccasionnels" AS l
    {{LegUserAndEnds}}
    {{EndMunicipalities}}
    {{MoveInForce}}
WHERE {{OccasionalLegDue}}
ORDER BY l."Route", l."Course", l."HeureRepartition", l."HeureDepart";

-- name: MAJMoyenTransport
-- params: TmpDateTransport date
-- Every trip of the date, typed by hand or not, takes its route's vehicle;
-- no route or an unknown route leaves it empty.
UPDATE "TransportsEffectués"
   SET "TypeTransport" = (SELECT ro."Véhicule" FROM "Routes" AS ro
                           WHERE ro."NuméroRoute" = "TransportsEffectués"."Route")
 WHERE "DateTransport" = :TmpDateTransport;

-- name: MAJAnnulations
-- params: DateTransport date
INSERT INTO "StatAnnulations" ("DateAnnulation", "NombreAnnulations")
SELECT :DateTransport,
       (SELECT COUNT(*) FROM "AnnulationsOcc" WHERE "DateAnnulation" = :DateTransport)
     + (SELECT COUNT(*) FROM "RetraitsReg" WHERE "TypeRetrait" = 'A' AND "DateDebut" = :DateTransport);

-- name: MAJAnnulationsUsagersOcc
-- params: DateTransport date
-- One unit per cancellation row: two rows of one user add two. An empty
-- counter counts from zero.
UPDATE "Usagers"
   SET "Annulations" = IFNULL("Annulations", 0)
       + (SELECT COUNT(*) FROM "AnnulationsOcc" AS a
           WHERE a."DateAnnulation" = :DateTransport AND a."Matricule" = "Usagers"."Matricule")
 WHERE "Matricule" IN (SELECT a."Matricule" FROM "AnnulationsOcc" AS a WHERE a."DateAnnulation" = :DateTransport);

-- name: MAJAnnulationsUsagersReg
-- params: DateTransport date
UPDATE "Usagers"
   SET "Annulations" = IFNULL("Annulations", 0)
       + (SELECT COUNT(*) FROM "RetraitsReg" AS w
            JOIN "ReservationsUsagersRéguliers" AS r ON r."NoReservationReg" = w."NoReservation"
           WHERE w."TypeRetrait" = 'A' AND w."DateDebut" = :DateTransport
             AND r."Matricule" = "Usagers"."Matricule")
 WHERE "Matricule" IN (SELECT r."Matricule" FROM "RetraitsReg" AS w
                         JOIN "ReservationsUsagersRéguliers" AS r ON r."NoReservationReg" = w."NoReservation"
                        WHERE w."TypeRetrait" = 'A' AND w."DateDebut" = :DateTransport);

-- name: MAJRetraitsReg
-- params: TmpDate date
-- The withdrawals themselves stay until SupprOldRetraitsReg.
DELETE FROM "ReservationsUsagersRéguliers"
 WHERE "NoReservationReg" IN (SELECT w."NoReservation" FROM "RetraitsReg" AS w
                               WHERE w."TypeRetrait" = 'RP' AND w."DateDebut" <= :TmpDate);

-- name: SupprOldRetraitsReg
-- params: TmpDate date
-- Cancellations ("A") are left for SupprOldAnnulationsReg.
DELETE FROM "RetraitsReg"
 WHERE ("TypeRetrait" = 'RJ' AND "DateDebut" < :TmpDate)
    OR ("TypeRetrait" = 'RT' AND "DateFin" < :TmpDate)
    OR ("TypeRetrait" = 'RP' AND "DateDebut" < :TmpDate);

-- name: MAJModiReg
-- params: TmpDate date
-- Of several permanent changes due for one reservation, the latest dated one
-- (then the last stored) is the one the reservation keeps. Route, run, orders,
-- dispatch time and the reservation's own identity stay as they are.
UPDATE "ReservationsUsagersRéguliers" AS r
   SET "HeureDepart" = m."HeureDepart", "HeureRendezVous" = m."HeureRendezVous",
       "NoAdresseDepart" = m."NoAdresseDepart", "NoAdresseArrivee" = m."NoAdresseArrivee",
       "Motif" = m."Motif", "ModePaiement" = m."ModePaiement",
       "ModePaiementAccompagnateur" = m."ModePaiementAccompagnateur",
       "#Accompagnteurs" = m."#Accompagnteurs", "EnfantAdmission" = m."EnfantAdmission",
       "EnfantAcc" = m."EnfantAcc", "TypeAcc" = m."TypeAcc", "TypeAdmission" = m."TypeAdmission",
       "Appareil" = m."Appareil", "TypeTransport" = m."TypeTransport", "Commentaire" = m."Commentaire",
       "TypeCommentaire" = m."TypeCommentaire", "HeureTransfert" = m."HeureTransfert",
       "Transfert" = m."Transfert", "NoAdresseTransfert" = m."NoAdresseTransfert",
       "DateDebut" = m."DateDebut", "DateFin" = m."DateFin", "Intervalle" = m."Intervalle"
  FROM "ModificationsReg" AS m
 WHERE m."Indicateur" = 'MP' AND m."DateModification" <= :TmpDate
   AND r."NoReservationReg" = m."NoReservationReg"
   AND m."NoModificationReg" =
       (SELECT m1."NoModificationReg" FROM "ModificationsReg" AS m1
         WHERE m1."NoReservationReg" = m."NoReservationReg"
           AND m1."Indicateur" = 'MP' AND m1."DateModification" <= :TmpDate
         ORDER BY m1."DateModification" DESC, m1."NoModificationReg" DESC LIMIT 1);

-- name: SupprOldModificationsReg
-- params: TmpDate date
DELETE FROM "ModificationsReg" WHERE "DateModification" < :TmpDate;

-- name: SupprOldOccasionnel
-- params: TmpDate date
DELETE FROM "ReservationsUsagersOccasionnels" WHERE "DateTransport" < :TmpDate;

-- name: SupprOldRepartition
-- params: TmpDate date
DELETE FROM "RépartitionRéguliers" WHERE "DateTransport" < :TmpDate;

-- name: SupprOldAnnulationsOcc
-- params: TmpDate date
DELETE FROM "AnnulationsOcc" WHERE "DateAnnulation" < :TmpDate;

-- name: SupprOldAnnulationsReg
-- params: TmpDate date
DELETE FROM "RetraitsReg" WHERE "TypeRetrait" = 'A' AND "DateDebut" < :TmpDate;

-- name: SupprRegFermés
-- Whatever their dates: a closed file keeps no regular reservation.
DELETE FROM "ReservationsUsagersRéguliers"
 WHERE "Matricule" IN (SELECT u."Matricule" FROM "Usagers" AS u WHERE u."EtatDossier" = 'F');

-- name: QueryAnnulations
-- params: TmpDateDebut date, TmpDateFin date
SELECT "DateAnnulation", "NombreAnnulations"
  FROM "StatAnnulations"
 WHERE "DateAnnulation" >= :TmpDateDebut AND "DateAnnulation" <= :TmpDateFin;
