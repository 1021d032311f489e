-- Legs of one date for the boarding and drop-off lists, in their earlier,
-- stored forms. The boarding and drop-off list that the print window runs is
-- made at run time from QueryReservationDate (each leg once as "Emb", then
-- once as "Déb"): the stored QueryRapportEmbDeb is replaced before every use.
-- The others are kept with the family and opened by no window.

-- name: QueryRapportEmbDeb
-- params: TmpDateTransport date, TmpRoute text, TmpHeureDebut date, TmpHeureFin date
SELECT 'Rég.' AS "TypeUsager", r."NoReservationReg", NULL AS "NoReservationOcc", r."Matricule",
    p."Route", p."Course", p."HeureRepartition", 'Emb' AS "Sens", 1 AS "Ordre", p."Embarquement" AS "Sequence"
FROM "RépartitionRéguliers" AS p
    INNER JOIN "ReservationsUsagersRéguliers" AS r ON r."NoReservationReg" = p."NoReservationReg"
WHERE p."DateTransport" = :TmpDateTransport AND p."Route" = :TmpRoute
  AND p."HeureRepartition" BETWEEN :TmpHeureDebut AND :TmpHeureFin
UNION ALL
SELECT 'Occ', NULL, o."NoReservationOcc", o."Matricule",
    o."Route", o."Course", o."HeureRepartition", 'Emb', 1, o."Embarquement"
FROM "ReservationsUsagersOccasionnels" AS o
WHERE o."DateTransport" = :TmpDateTransport AND o."Route" = :TmpRoute
  AND o."HeureRepartition" BETWEEN :TmpHeureDebut AND :TmpHeureFin;

-- name: RapportHoraireDeb
-- params: TmpDateTransport date, TmpRoute text, TmpHeureDebut date, TmpHeureFin date
SELECT 'Rég.' AS "TypeUsager", r."NoReservationReg", NULL AS "NoReservationOcc", r."Matricule",
    p."Route", p."Course", p."HeureRepartition", 'Déb' AS "Sens", 2 AS "Ordre", p."Debarquement" AS "Sequence"
FROM "RépartitionRéguliers" AS p
    INNER JOIN "ReservationsUsagersRéguliers" AS r ON r."NoReservationReg" = p."NoReservationReg"
WHERE p."DateTransport" = :TmpDateTransport AND p."Route" = :TmpRoute
  AND p."HeureRepartition" BETWEEN :TmpHeureDebut AND :TmpHeureFin
UNION ALL
SELECT 'Occ', NULL, o."NoReservationOcc", o."Matricule",
    o."Route", o."Course", o."HeureRepartition", 'Déb', 2, o."Debarquement"
FROM "ReservationsUsagersOccasionnels" AS o
WHERE o."DateTransport" = :TmpDateTransport AND o."Route" = :TmpRoute
  AND o."HeureRepartition" BETWEEN :TmpHeureDebut AND :TmpHeureFin;

-- name: QueryRapportHoraire_Grouping
-- params: TmpDateTransport date, TmpRoute text, TmpHeureDebut date, TmpHeureFin date
SELECT l."Course", COUNT(*) AS "NombreTrajets", MIN(l."HeureRepartition") AS "PremiereHeure"
FROM (
    SELECT p."Course", p."HeureRepartition" FROM "RépartitionRéguliers" AS p
    WHERE p."DateTransport" = :TmpDateTransport AND p."Route" = :TmpRoute
      AND p."HeureRepartition" BETWEEN :TmpHeureDebut AND :TmpHeureFin
    UNION ALL
    SELECT o."Course", o."HeureRepartition" FROM "ReservationsUsagersOccasionnels" AS o
    WHERE o."DateTransport" = :TmpDateTransport AND o."Route" = :TmpRoute
      AND o."HeureRepartition" BETWEEN :TmpHeureDebut AND :TmpHeureFin) AS l
GROUP BY l."Course"
ORDER BY l."Course";

-- name: QueryListeRappel
-- params: TmpDateTransport date
-- Legs whose dispatch time lies further from the requested time than the
-- options' recall gap, or that carry an impossibility or an escort refusal.
SELECT 'Rég.' AS "TypeUsager", r."NoReservationReg", r."Matricule", r."HeureDepart", p."HeureRepartition",
    p."CodeImpossibilite", p."RefusAcc"
FROM "RépartitionRéguliers" AS p
    INNER JOIN "ReservationsUsagersRéguliers" AS r ON r."NoReservationReg" = p."NoReservationReg"
    CROSS JOIN (SELECT "EcartRappel" FROM "Options" LIMIT 1) AS op
WHERE p."DateTransport" = :TmpDateTransport
  AND (IFNULL(p."CodeImpossibilite", '') <> '' OR IFNULL(p."RefusAcc", 0) <> 0
       OR abs(strftime('%s', '2000-01-01 ' || p."HeureRepartition") - strftime('%s', '2000-01-01 ' || r."HeureDepart"))
          > strftime('%s', '2000-01-01 ' || op."EcartRappel") - strftime('%s', '2000-01-01 00:00:00'))
ORDER BY p."HeureRepartition";

-- name: QueryTest
SELECT "NoReservationReg", NULL AS "NoReservationOcc", "Route" FROM "ReservationsUsagersRéguliers"
UNION
SELECT NULL, "NoReservationOcc", "Route" FROM "ReservationsUsagersOccasionnels";
