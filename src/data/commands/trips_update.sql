-- The trips-made update: turn one day's legs into trips made, count the day's
-- cancellations, then fold and purge what the last updated day made obsolete.
-- The update routine (trips/MiseAJourTransports) runs them in this order, one
-- transaction per day, then the purges together.
--
-- The three inserts select exactly the rows of QueryReservationDate's three
-- branches (date_queries.sql): both take their conditions from legs_due.sql. Rows go in by
-- route, run, dispatch time and departure time, so the trip numbers grow in
-- that order.

-- name: AjoutTransportsEffectues_Reg
-- params: TmpDateTransport date
INSERT INTO "TransportsEffectués" (
    "DateTransport", "Matricule", "Etablissement", "HeureDepart", "Motif", "ModePaiement",
    "Montant", "MontantAcc", "Appareil", "Transfert", "Operateur", "TypeAdmission", "TypeAcc",
    "CodeImpossibilite", "AdresseDepart", "AdresseArrivee", "HeureRepartition", "Route", "Course",
    "Embarquement", "Debarquement", "ModePaieAcc", "NombreAcc", "NomVisiteur", "NoReservationReg",
    "TypeTransport", "MunicipaliteUsager", "DateFinAcc", "MunicipaliteDepart", "MunicipaliteArrivee",
    "HorsTerrDepart", "HorsTerrArrivee", "DateMAJ", "NombreUsager")
SELECT
    :TmpDateTransport, r."Matricule", r."Etablissement", r."HeureDepart", r."Motif", r."ModePaiement",
    r."Montant", r."MontantAcc", r."Appareil", r."Transfert", r."Operateur", r."TypeAdmission", r."TypeAcc",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN '' ELSE p."CodeImpossibilite" END,
    CASE WHEN ad."TypeAdresse" = 'D' AND mv."NoDemenagement" IS NOT NULL
         THEN IFNULL(mv."NoRue", '') || ' ' || IFNULL(mv."Rue", '') || ' ' || IFNULL(mv."Appartement", '') || ', ' || IFNULL(mv."Municipalite", '')
         ELSE IFNULL(ad."NoRue", '') || ' ' || IFNULL(ad."Rue", '') || ' ' || IFNULL(ad."Appartement", '') || ', ' || IFNULL(ad."Municipalite", '')
    END,
    CASE WHEN aa."TypeAdresse" = 'D' AND mv."NoDemenagement" IS NOT NULL
         THEN IFNULL(mv."NoRue", '') || ' ' || IFNULL(mv."Rue", '') || ' ' || IFNULL(mv."Appartement", '') || ', ' || IFNULL(mv."Municipalite", '')
         ELSE IFNULL(aa."NoRue", '') || ' ' || IFNULL(aa."Rue", '') || ' ' || IFNULL(aa."Appartement", '') || ', ' || IFNULL(aa."Municipalite", '')
    END,
    CASE WHEN p."NoRepartitionReg" IS NULL THEN r."HeureRepartition" ELSE p."HeureRepartition" END AS "HeureRepartition",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN r."Route" ELSE p."Route" END AS "Route",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN r."Course" ELSE p."Course" END AS "Course",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN r."Embarquement" ELSE p."Embarquement" END,
    CASE WHEN p."NoRepartitionReg" IS NULL THEN r."Debarquement" ELSE p."Debarquement" END,
    r."ModePaiementAccompagnateur", r."#Accompagnteurs",
    CASE WHEN IFNULL(r."NomVisiteur", '') <> '' THEN r."NomVisiteur"
         ELSE IFNULL(u."Nom", '') || ', ' || IFNULL(u."Prenom", '') END,
    r."NoReservationReg",
    u."TypeTransport", u."Municipalite", u."DateFinAcc", ad."Municipalite", aa."Municipalite",
    md."HorsTerritoire?", ma."HorsTerritoire?", date('now', 'localtime'),
    CASE WHEN r."Matricule" = 'ARRET' THEN 0 ELSE 1 END
FROM "ReservationsUsagersRéguliers" AS r
    JOIN "Usagers" AS u ON u."Matricule" = r."Matricule"
    LEFT JOIN "Adresses" AS ad ON ad."NoAdresse" = r."NoAdresseDepart"
    LEFT JOIN "Adresses" AS aa ON aa."NoAdresse" = r."NoAdresseArrivee"
    LEFT JOIN "Municipalités" AS md ON md."CodeMunicipal" = ad."Municipalite"
    LEFT JOIN "Municipalités" AS ma ON ma."CodeMunicipal" = aa."Municipalite"
    LEFT JOIN "RépartitionRéguliers" AS p
        ON p."NoReservationReg" = r."NoReservationReg" AND p."DateTransport" = :TmpDateTransport
    LEFT JOIN "Demenagements" AS mv ON mv."NoDemenagement" =
        (SELECT MIN(m0."NoDemenagement") FROM "Demenagements" AS m0
          WHERE m0."Matricule" = r."Matricule" AND m0."DateEntreeVigueur" <= :TmpDateTransport)
WHERE {{RegularLegDue}}
ORDER BY "Route", "Course", "HeureRepartition", r."HeureDepart";

-- name: AjoutTransportsEffectues_ModiReg
-- params: TmpDateTransport date
INSERT INTO "TransportsEffectués" (
    "DateTransport", "Matricule", "Etablissement", "HeureDepart", "Motif", "ModePaiement",
    "Montant", "MontantAcc", "Appareil", "Transfert", "Operateur", "TypeAdmission", "TypeAcc",
    "CodeImpossibilite", "AdresseDepart", "AdresseArrivee", "HeureRepartition", "Route", "Course",
    "Embarquement", "Debarquement", "ModePaieAcc", "NombreAcc", "NomVisiteur", "NoReservationReg",
    "TypeTransport", "MunicipaliteUsager", "DateFinAcc", "MunicipaliteDepart", "MunicipaliteArrivee",
    "HorsTerrDepart", "HorsTerrArrivee", "DateMAJ", "NombreUsager")
SELECT
    :TmpDateTransport, m."Matricule", m."Etablissement", m."HeureDepart", m."Motif", m."ModePaiement",
    m."Montant", m."MontantAcc", m."Appareil", m."Transfert", m."Operateur", m."TypeAdmission", m."TypeAcc",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN '' ELSE p."CodeImpossibilite" END,
    CASE WHEN ad."TypeAdresse" = 'D' AND mv."NoDemenagement" IS NOT NULL
         THEN IFNULL(mv."NoRue", '') || ' ' || IFNULL(mv."Rue", '') || ' ' || IFNULL(mv."Appartement", '') || ', ' || IFNULL(mv."Municipalite", '')
         ELSE IFNULL(ad."NoRue", '') || ' ' || IFNULL(ad."Rue", '') || ' ' || IFNULL(ad."Appartement", '') || ', ' || IFNULL(ad."Municipalite", '')
    END,
    CASE WHEN aa."TypeAdresse" = 'D' AND mv."NoDemenagement" IS NOT NULL
         THEN IFNULL(mv."NoRue", '') || ' ' || IFNULL(mv."Rue", '') || ' ' || IFNULL(mv."Appartement", '') || ', ' || IFNULL(mv."Municipalite", '')
         ELSE IFNULL(aa."NoRue", '') || ' ' || IFNULL(aa."Rue", '') || ' ' || IFNULL(aa."Appartement", '') || ', ' || IFNULL(aa."Municipalite", '')
    END,
    CASE WHEN p."NoRepartitionReg" IS NULL THEN m."HeureRepartition" ELSE p."HeureRepartition" END AS "HeureRepartition",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN m."Route" ELSE p."Route" END AS "Route",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN m."Course" ELSE p."Course" END AS "Course",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN m."Embarquement" ELSE p."Embarquement" END,
    CASE WHEN p."NoRepartitionReg" IS NULL THEN m."Debarquement" ELSE p."Debarquement" END,
    m."ModePaiementAccompagnateur", m."#Accompagnteurs",
    CASE WHEN IFNULL(m."NomVisiteur", '') <> '' THEN m."NomVisiteur"
         ELSE IFNULL(u."Nom", '') || ', ' || IFNULL(u."Prenom", '') END,
    m."NoReservationReg",
    u."TypeTransport", u."Municipalite", u."DateFinAcc", ad."Municipalite", aa."Municipalite",
    md."HorsTerritoire?", ma."HorsTerritoire?", date('now', 'localtime'),
    CASE WHEN m."Matricule" = 'ARRET' THEN 0 ELSE 1 END
FROM "ModificationsReg" AS m
    JOIN "Adresses" AS aa ON aa."NoAdresse" = m."NoAdresseArrivee"
    LEFT JOIN "Usagers" AS u ON u."Matricule" = m."Matricule"
    LEFT JOIN "Adresses" AS ad ON ad."NoAdresse" = m."NoAdresseDepart"
    LEFT JOIN "Municipalités" AS md ON md."CodeMunicipal" = ad."Municipalite"
    LEFT JOIN "Municipalités" AS ma ON ma."CodeMunicipal" = aa."Municipalite"
    LEFT JOIN "RépartitionRéguliers" AS p
        ON p."NoReservationReg" = m."NoReservationReg" AND p."DateTransport" = :TmpDateTransport
    LEFT JOIN "Demenagements" AS mv ON mv."NoDemenagement" =
        (SELECT MIN(m0."NoDemenagement") FROM "Demenagements" AS m0
          WHERE m0."Matricule" = m."Matricule" AND m0."DateEntreeVigueur" <= :TmpDateTransport)
WHERE {{ChangedLegDue}}
ORDER BY "Route", "Course", "HeureRepartition", m."HeureDepart";

-- name: AjoutTransportsEffectues_Occ
-- params: TmpDateTransport date
INSERT INTO "TransportsEffectués" (
    "DateTransport", "Matricule", "Etablissement", "HeureDepart", "Motif", "ModePaiement",
    "Montant", "MontantAcc", "Appareil", "Transfert", "Operateur", "TypeAdmission", "TypeAcc",
    "CodeImpossibilite", "AdresseDepart", "AdresseArrivee", "HeureRepartition", "Route", "Course",
    "Embarquement", "Debarquement", "ModePaieAcc", "NombreAcc", "NomVisiteur",
    "TypeTransport", "MunicipaliteUsager", "DateFinAcc", "MunicipaliteDepart", "MunicipaliteArrivee",
    "HorsTerrDepart", "HorsTerrArrivee", "DateMAJ", "NombreUsager")
SELECT
    :TmpDateTransport, o."Matricule", o."Etablissement", o."HeureDepart", o."Motif", o."ModePaiement",
    o."Montant", o."MontantAcc", o."Appareil", o."Transfert", o."Operateur", o."TypeAdmission", o."TypeAcc",
    o."CodeImpossibilite",
    CASE WHEN ad."TypeAdresse" = 'D' AND mv."NoDemenagement" IS NOT NULL
         THEN IFNULL(mv."NoRue", '') || ' ' || IFNULL(mv."Rue", '') || ' ' || IFNULL(mv."Appartement", '') || ', ' || IFNULL(mv."Municipalite", '')
         ELSE IFNULL(ad."NoRue", '') || ' ' || IFNULL(ad."Rue", '') || ' ' || IFNULL(ad."Appartement", '') || ', ' || IFNULL(ad."Municipalite", '')
    END,
    CASE WHEN aa."TypeAdresse" = 'D' AND mv."NoDemenagement" IS NOT NULL
         THEN IFNULL(mv."NoRue", '') || ' ' || IFNULL(mv."Rue", '') || ' ' || IFNULL(mv."Appartement", '') || ', ' || IFNULL(mv."Municipalite", '')
         ELSE IFNULL(aa."NoRue", '') || ' ' || IFNULL(aa."Rue", '') || ' ' || IFNULL(aa."Appartement", '') || ', ' || IFNULL(aa."Municipalite", '')
    END,
    o."HeureRepartition", o."Route", o."Course", o."Embarquement", o."Debarquement",
    o."ModePaiementAccompagnateur", o."#Accompagnteurs",
    CASE WHEN IFNULL(o."NomVisiteur", '') <> '' THEN o."NomVisiteur"
         ELSE IFNULL(u."Nom", '') || ', ' || IFNULL(u."Prenom", '') END,
    u."TypeTransport", u."Municipalite", u."DateFinAcc", ad."Municipalite", aa."Municipalite",
    md."HorsTerritoire?", ma."HorsTerritoire?", date('now', 'localtime'),
    CASE WHEN o."Matricule" = 'ARRET' THEN 0 ELSE 1 END
FROM "ReservationsUsagersOccasionnels" AS o
    JOIN "Usagers" AS u ON u."Matricule" = o."Matricule"
    LEFT JOIN "Adresses" AS ad ON ad."NoAdresse" = o."NoAdresseDepart"
    LEFT JOIN "Adresses" AS aa ON aa."NoAdresse" = o."NoAdresseArrivee"
    LEFT JOIN "Municipalités" AS md ON md."CodeMunicipal" = ad."Municipalite"
    LEFT JOIN "Municipalités" AS ma ON ma."CodeMunicipal" = aa."Municipalite"
    LEFT JOIN "Demenagements" AS mv ON mv."NoDemenagement" =
        (SELECT MIN(m0."NoDemenagement") FROM "Demenagements" AS m0
          WHERE m0."Matricule" = o."Matricule" AND m0."DateEntreeVigueur" <= :TmpDateTransport)
WHERE {{OccasionalLegDue}}
ORDER BY o."Route", o."Course", o."HeureRepartition", o."HeureDepart";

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
