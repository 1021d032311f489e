-- Report queries of the user files: admissions that end, files closed in a
-- period, and each user's trip counters.
--
-- No placeholders: the print window only binds the dates. Dates are compared
-- through date() so that a value stored with a time still counts on its day.

-- name: QueryFinsAdmission
-- params: TmpDate date
-- Users whose admission ends on or before the date; "Nom, Prenom" is empty
-- when either part is.
SELECT
    CASE WHEN IFNULL(u."Nom", '') = '' OR IFNULL(u."Prenom", '') = '' THEN NULL
         ELSE u."Nom" || ', ' || u."Prenom" END AS "NomPrenom",
    u."Matricule",
    u."DateFinAdmission",
    u."TypeAdmission" || ', ' || IFNULL(ca."TypeAdmission", '') AS "TypeAdmission"
FROM "Usagers" AS u
    LEFT JOIN "CodesAdmission" AS ca ON ca."CodeAdmission" = u."TypeAdmission"
WHERE date(u."DateFinAdmission") <= :TmpDate
ORDER BY 1, u."Matricule";

-- name: QueryFermetures
-- params: TmpDateDebut date, TmpDateFin date
-- Closed files whose closing date lies in the period, both ends included.
-- NombreFermeture repeats the closing code for the report's count.
SELECT
    u."Nom",
    u."Prenom",
    u."Matricule",
    u."CodeFermeture" AS "NombreFermeture",
    u."CodeFermeture",
    u."DateFermeture"
FROM "Usagers" AS u
WHERE u."EtatDossier" = 'F'
  AND date(u."DateFermeture") BETWEEN :TmpDateDebut AND :TmpDateFin;

-- name: QueryStatUsagers
-- Every user with a first name, with the trip counters of the file.
SELECT
    u."Nom",
    u."Nom" || ', ' || u."Prenom" AS "NomPrenom",
    u."Matricule",
    u."TotalTransport",
    u."Annulations",
    u."VoyageBlanc",
    u."DateMiseAZeroStat"
FROM "Usagers" AS u
WHERE IFNULL(u."Prenom", '') <> ''
ORDER BY u."Nom" COLLATE FRANCAIS, u."Prenom" COLLATE FRANCAIS;
