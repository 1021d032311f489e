-- Admission statistics, the summary of admissions and the annual admission
-- report.
--
-- A change is a row of ModificationsAdmissions; it counts in a period when
-- its DateEntreeEnVigueur lies from :TmpDateDebut to :TmpDateFin, both
-- included. A count adds one for each row whose condition holds: a null code
-- decides nothing, so a code required to differ from a value counts only the
-- rows where that code is present.
--
-- Placeholders of the statistics by key (QueryStatAdmission, QueryStatAdmission2)
-- and of the summary: the print window replaces, for one opening, the bracketed
-- key columns ModificationsAdmissions.[TypeAdmission] and .[TypeDécision], the
-- ends of the FROM clauses ("[DateReception]))", "[Matricule])))") where the
-- keys' joins go, and the condition written "true" (lower case, once per
-- statement and nowhere else). Every other reference is written with double
-- quotes so that the placeholders stand only where they are placeholders.
--
-- Ages (annual report): the whole part of the days from the birth date to the
-- day the report runs, divided by 365.25. Classes: 0 below 6, 6 from 6 to 21,
-- 65 above 65, 22 for any other age (65 included). The details put a missing
-- birth date in class 22 and one after today in class 0; the summary puts them
-- in classes -1 and -2.

-- name: QueryStatAdmission
-- params: TmpDateDebut date, TmpDateFin date
SELECT
    CASE WHEN NULLIF(ModificationsAdmissions.[TypeAdmission], '') IS NULL THEN '** Auncun/NIL **'
         ELSE ModificationsAdmissions.[TypeAdmission] END AS "Champ1",
    COUNT("ModificationsAdmissions"."NoModi") AS "NombreChamp1"
FROM (Usagers LEFT JOIN ModificationsAdmissions ON (ModificationsAdmissions.Matricule = Usagers.[Matricule]) AND (Usagers.DateReception = ModificationsAdmissions.[DateReception]))
WHERE "ModificationsAdmissions"."NoModi" IS NOT NULL
  AND "ModificationsAdmissions"."DateEntreeEnVigueur" >= :TmpDateDebut
  AND "ModificationsAdmissions"."DateEntreeEnVigueur" <= :TmpDateFin
  AND true
GROUP BY NULLIF(ModificationsAdmissions.[TypeAdmission], '')
ORDER BY 1;

-- name: QueryStatAdmission2
-- params: TmpDateDebut date, TmpDateFin date
SELECT
    CASE WHEN NULLIF(ModificationsAdmissions.[TypeDécision], '') IS NULL THEN '** Auncun/NIL **'
         ELSE ModificationsAdmissions.[TypeDécision] END AS "Champ2",
    CASE WHEN NULLIF(ModificationsAdmissions.[TypeAdmission], '') IS NULL THEN '** Auncun/NIL **'
         ELSE ModificationsAdmissions.[TypeAdmission] END AS "Champ1",
    COUNT("ModificationsAdmissions"."NoModi") AS "NombreChamp1"
FROM ((Usagers LEFT JOIN ModificationsAdmissions ON (Usagers.DateReception = ModificationsAdmissions.[DateReception]) AND (ModificationsAdmissions.Matricule = Usagers.[Matricule])))
WHERE "ModificationsAdmissions"."NoModi" IS NOT NULL
  AND "ModificationsAdmissions"."DateEntreeEnVigueur" >= :TmpDateDebut
  AND "ModificationsAdmissions"."DateEntreeEnVigueur" <= :TmpDateFin
  AND true
GROUP BY NULLIF(ModificationsAdmissions.[TypeDécision], ''), NULLIF(ModificationsAdmissions.[TypeAdmission], '')
ORDER BY 1, 2;

-- name: QuerySommaireAdmissions
-- params: TmpDateDebut date, TmpDateFin date
-- The shares are the sum over the total beside it, "12,50 %"; empty when the
-- total is 0.
SELECT
    s."SommeHomme", s."SommeFemme",
    CASE WHEN s."TotalSexe" > 0 THEN replace(printf('%.2f', 100.0 * s."SommeHomme" / s."TotalSexe"), '.', ',') || ' %' END AS "PercentHomme",
    CASE WHEN s."TotalSexe" > 0 THEN replace(printf('%.2f', 100.0 * s."SommeFemme" / s."TotalSexe"), '.', ',') || ' %' END AS "PercentFemme",
    s."TotalSexe",
    s."SommeDefiMotrice", s."SommeDefiIntellectuelle", s."SommeDefiPsychisme", s."SommeDefiVisuelle", s."SommeDefiAutre",
    CASE WHEN s."TotalDefisciences" > 0 THEN replace(printf('%.2f', 100.0 * s."SommeDefiMotrice" / s."TotalDefisciences"), '.', ',') || ' %' END AS "PercentDefiMotrice",
    CASE WHEN s."TotalDefisciences" > 0 THEN replace(printf('%.2f', 100.0 * s."SommeDefiIntellectuelle" / s."TotalDefisciences"), '.', ',') || ' %' END AS "PercentDefiIntellectuelle",
    CASE WHEN s."TotalDefisciences" > 0 THEN replace(printf('%.2f', 100.0 * s."SommeDefiPsychisme" / s."TotalDefisciences"), '.', ',') || ' %' END AS "PercentDefiPsychisme",
    CASE WHEN s."TotalDefisciences" > 0 THEN replace(printf('%.2f', 100.0 * s."SommeDefiVisuelle" / s."TotalDefisciences"), '.', ',') || ' %' END AS "PercentDefiVisuelle",
    CASE WHEN s."TotalDefisciences" > 0 THEN replace(printf('%.2f', 100.0 * s."SommeDefiAutre" / s."TotalDefisciences"), '.', ',') || ' %' END AS "PercentDefiAutre",
    s."TotalDefisciences",
    s."SommeVehiculeMinibus", s."SommeVehiculeTaxi", s."SommeVehiculeAutre",
    CASE WHEN s."TotalMoyenTranport" > 0 THEN replace(printf('%.2f', 100.0 * s."SommeVehiculeMinibus" / s."TotalMoyenTranport"), '.', ',') || ' %' END AS "PercentVehiculeMinibus",
    CASE WHEN s."TotalMoyenTranport" > 0 THEN replace(printf('%.2f', 100.0 * s."SommeVehiculeTaxi" / s."TotalMoyenTranport"), '.', ',') || ' %' END AS "PercentVehiculeTaxi",
    CASE WHEN s."TotalMoyenTranport" > 0 THEN replace(printf('%.2f', 100.0 * s."SommeVehiculeAutre" / s."TotalMoyenTranport"), '.', ',') || ' %' END AS "PercentVehiculeAutre",
    s."TotalMoyenTranport",
    s."SommeAppareilFauteuil", s."SommeAppareilAmbulant",
    CASE WHEN s."TotalAppareils" > 0 THEN replace(printf('%.2f', 100.0 * s."SommeAppareilFauteuil" / s."TotalAppareils"), '.', ',') || ' %' END AS "PercentAppareilFauteuil",
    CASE WHEN s."TotalAppareils" > 0 THEN replace(printf('%.2f', 100.0 * s."SommeAppareilAmbulant" / s."TotalAppareils"), '.', ',') || ' %' END AS "PercentAppareilAmbulant",
    s."TotalAppareils"
FROM (
    SELECT
        SUM(CASE WHEN substr("Usagers"."NAM", 7, 1) IN ('1', '0') THEN 1 ELSE 0 END) AS "SommeHomme",
        SUM(CASE WHEN substr("Usagers"."NAM", 7, 1) IN ('5', '6') THEN 1 ELSE 0 END) AS "SommeFemme",
        COUNT("Usagers"."NAM") AS "TotalSexe",
        SUM(CASE WHEN "Defisciences"."TypeDefiscience" = 'M' THEN 1 ELSE 0 END) AS "SommeDefiMotrice",
        SUM(CASE WHEN "Defisciences"."TypeDefiscience" = 'I' THEN 1 ELSE 0 END) AS "SommeDefiIntellectuelle",
        SUM(CASE WHEN "Defisciences"."TypeDefiscience" = 'P' THEN 1 ELSE 0 END) AS "SommeDefiPsychisme",
        SUM(CASE WHEN "Defisciences"."TypeDefiscience" = 'V' THEN 1 ELSE 0 END) AS "SommeDefiVisuelle",
        SUM(CASE WHEN "Defisciences"."TypeDefiscience" = 'A' THEN 1 ELSE 0 END) AS "SommeDefiAutre",
        COUNT("Defisciences"."TypeDefiscience") AS "TotalDefisciences",
        SUM(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'M' THEN 1 ELSE 0 END) AS "SommeVehiculeMinibus",
        SUM(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'T' THEN 1 ELSE 0 END) AS "SommeVehiculeTaxi",
        SUM(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'A' THEN 1 ELSE 0 END) AS "SommeVehiculeAutre",
        COUNT("MoyenTransports"."TypeMoyenTransport") AS "TotalMoyenTranport",
        SUM(CASE WHEN "Appareils"."TypeAppareil" = 'F' THEN 1 ELSE 0 END) AS "SommeAppareilFauteuil",
        SUM(CASE WHEN "Appareils"."TypeAppareil" = 'A' THEN 1 ELSE 0 END) AS "SommeAppareilAmbulant",
        COUNT("Appareils"."TypeAppareil") AS "TotalAppareils"
    FROM "ModificationsAdmissions"
        INNER JOIN "Usagers" ON "Usagers"."DateReception" = "ModificationsAdmissions"."DateReception"
                            AND "Usagers"."Matricule" = "ModificationsAdmissions"."Matricule"
        LEFT JOIN "Defisciences" ON "ModificationsAdmissions"."Defiscience" = "Defisciences"."CodesDefisciences"
        LEFT JOIN "Appareils" ON "ModificationsAdmissions"."Appareils" = "Appareils"."CodesAppareils"
        LEFT JOIN "MoyenTransports" ON "ModificationsAdmissions"."TypeTransport" = "MoyenTransports"."CodesMoyenTransport"
    WHERE ("ModificationsAdmissions"."DateEntreeEnVigueur" >= :TmpDateDebut
           AND "ModificationsAdmissions"."DateEntreeEnVigueur" <= :TmpDateFin AND true)
) AS s;

-- name: QueryRapportAnnuel
-- params: TmpDateDebut date, TmpDateFin date
-- Sections 4.1 to 4.5 of the annual report: one row of counts. The counts of
-- requests, reconsiderations and revisions read the changes of the period;
-- NbDemandes, NbDemandeRecues and the provisional admissions are counted each
-- on its own, so they come out even when no change is in force.
WITH "Periode" AS (
    SELECT "Matricule", "DateReception", "DateEntreeEnVigueur", "RaisonModification", "TypeDécision",
           "TypeAdmission", "RestreintTransport?"
    FROM "ModificationsAdmissions"
    WHERE "DateEntreeEnVigueur" >= :TmpDateDebut AND "DateEntreeEnVigueur" <= :TmpDateFin
)
SELECT
    (SELECT COUNT(*) FROM "Usagers" WHERE "DateAdmission" < :TmpDateDebut) AS "NbDemandes",
    (SELECT COUNT(*) FROM "ModificationsAdmissions"
      WHERE "RaisonModification" = 'DA' AND "DateReception" >= :TmpDateDebut AND "DateReception" <= :TmpDateFin) AS "NbDemandeRecues",
    SUM(CASE WHEN p."RaisonModification" = 'PA' THEN 1 ELSE 0 END) AS "NbPreAdmission",
    SUM(CASE WHEN p."RaisonModification" = 'USA' THEN 1 ELSE 0 END) AS "NbReconsiderationUsager",
    SUM(CASE WHEN p."RaisonModification" = 'COM' THEN 1 ELSE 0 END) AS "NbReconsiderationComite",
    SUM(CASE WHEN p."RaisonModification" = 'DEM' THEN 1 ELSE 0 END) AS "NbReconsiderationDemenagement",
    SUM(CASE WHEN p."RaisonModification" = 'STA' THEN 1 ELSE 0 END) AS "NbRevisionStatutaire",
    SUM(CASE WHEN p."RaisonModification" <> 'BUR' AND p."TypeAdmission" NOT IN ('TA', 'VIS', 'DA', 'NA') THEN 1 ELSE 0 END) AS "NbComiteAdmission",
    SUM(CASE WHEN p."RaisonModification" = 'BUR' THEN 1 ELSE 0 END) AS "NbBureauRevision",
    SUM(CASE WHEN p."RaisonModification" = 'DA' AND p."TypeDécision" = 'A' THEN 1 ELSE 0 END) AS "NbDemandes_Admis",
    SUM(CASE WHEN p."RaisonModification" = 'DA' AND p."TypeDécision" = 'E' THEN 1 ELSE 0 END) AS "NbDemandes_NonAdmis",
    SUM(CASE WHEN p."RaisonModification" = 'DA' AND p."TypeDécision" IN ('A', 'E') THEN 1 ELSE 0 END) AS "TotalDecisionDemandes",
    SUM(CASE WHEN p."RaisonModification" IN ('USA', 'COM', 'DEM') AND IFNULL(p."TypeDécision", '') IN ('G', '') THEN 1 ELSE 0 END) AS "NbReconsiderationMaintenu",
    SUM(CASE WHEN p."RaisonModification" IN ('USA', 'COM', 'DEM') AND p."TypeDécision" = 'D' AND p."RestreintTransport?" = 0 THEN 1 ELSE 0 END) AS "NbReconsiderationModiAccAdm",
    SUM(CASE WHEN p."RaisonModification" IN ('USA', 'COM', 'DEM') AND p."TypeDécision" = 'D' AND p."RestreintTransport?" <> 0 THEN 1 ELSE 0 END) AS "NbReconsiderationModiAccAdmRestreint",
    SUM(CASE WHEN p."RaisonModification" IN ('USA', 'COM', 'DEM') AND p."TypeDécision" = 'B' AND p."RestreintTransport?" = 0 THEN 1 ELSE 0 END) AS "NbReconsiderationModiAdm",
    SUM(CASE WHEN p."RaisonModification" IN ('USA', 'COM', 'DEM') AND p."TypeDécision" = 'B' AND p."RestreintTransport?" <> 0 THEN 1 ELSE 0 END) AS "NbReconsiderationModiAdmRestreint",
    SUM(CASE WHEN p."RaisonModification" IN ('USA', 'COM', 'DEM') AND p."TypeDécision" = 'C' THEN 1 ELSE 0 END) AS "NbReconsiderationModiAcc",
    SUM(CASE WHEN p."RaisonModification" IN ('USA', 'COM', 'DEM') AND p."TypeDécision" IN ('E', 'F') THEN 1 ELSE 0 END) AS "NbReconsiderationRevocation",
    SUM(CASE WHEN p."RaisonModification" IN ('USA', 'COM', 'DEM') AND p."TypeDécision" = 'A' THEN 1 ELSE 0 END) AS "NbReconsiderationAdmission",
    SUM(CASE WHEN p."RaisonModification" IN ('USA', 'COM', 'DEM') THEN 1 ELSE 0 END) AS "NbReconsiderationTotal",
    SUM(CASE WHEN p."RaisonModification" = 'STA' AND IFNULL(p."TypeDécision", '') IN ('A', 'G', '') THEN 1 ELSE 0 END) AS "NbRevisionMaintenu",
    SUM(CASE WHEN p."RaisonModification" = 'STA' AND p."TypeDécision" = 'D' AND p."RestreintTransport?" = 0 THEN 1 ELSE 0 END) AS "NbRevisionModiAccAdm",
    SUM(CASE WHEN p."RaisonModification" = 'STA' AND p."TypeDécision" = 'D' AND p."RestreintTransport?" <> 0 THEN 1 ELSE 0 END) AS "NbRevisionModiAccAdmRestreint",
    SUM(CASE WHEN p."RaisonModification" = 'STA' AND p."TypeDécision" = 'B' AND p."RestreintTransport?" = 0 THEN 1 ELSE 0 END) AS "NbRevisionModiAdm",
    SUM(CASE WHEN p."RaisonModification" = 'STA' AND p."TypeDécision" = 'B' AND p."RestreintTransport?" <> 0 THEN 1 ELSE 0 END) AS "NbRevisionModiAdmRestreint",
    SUM(CASE WHEN p."RaisonModification" = 'STA' AND p."TypeDécision" = 'C' THEN 1 ELSE 0 END) AS "NbRevisionModiAcc",
    SUM(CASE WHEN p."RaisonModification" = 'STA' AND p."TypeDécision" IN ('E', 'F') THEN 1 ELSE 0 END) AS "NbRevisionRevocation",
    SUM(CASE WHEN p."RaisonModification" = 'STA' THEN 1 ELSE 0 END) AS "NbRevisionTotal",
    -- After a 6-month admission only the effective dates are compared and any
    -- decision but "E" counts as admitted; after an 18-month admission the
    -- reception dates are compared too and only "A" counts.
    (SELECT COUNT(DISTINCT m."Matricule") FROM "Periode" AS m
      WHERE m."TypeAdmission" NOT IN ('AP6', 'AP18') AND IFNULL(m."TypeDécision", '') <> 'E'
        AND EXISTS (SELECT 1 FROM "Periode" AS a WHERE a."Matricule" = m."Matricule" AND a."TypeAdmission" = 'AP6'
                      AND a."DateEntreeEnVigueur" <= m."DateEntreeEnVigueur")) AS "Nb6moisAdmis",
    (SELECT COUNT(DISTINCT m."Matricule") FROM "Periode" AS m
      WHERE m."TypeDécision" = 'E'
        AND EXISTS (SELECT 1 FROM "Periode" AS a WHERE a."Matricule" = m."Matricule" AND a."TypeAdmission" = 'AP6'
                      AND a."DateEntreeEnVigueur" <= m."DateEntreeEnVigueur")) AS "Nb6moisNonAdmis",
    (SELECT COUNT(DISTINCT a."Matricule") FROM "Periode" AS a WHERE a."TypeAdmission" = 'AP6') AS "TotalNb6Mois",
    (SELECT COUNT(DISTINCT a."Matricule") FROM "Periode" AS a
      WHERE a."TypeAdmission" = 'AP6'
        AND EXISTS (SELECT 1 FROM "Periode" AS b WHERE b."Matricule" = a."Matricule" AND b."TypeAdmission" = 'AP18'
                      AND b."DateReception" > a."DateReception" AND b."DateEntreeEnVigueur" > a."DateEntreeEnVigueur")) AS "Nb6Mois18Mois",
    (SELECT COUNT(DISTINCT m."Matricule") FROM "Periode" AS m
      WHERE m."TypeAdmission" NOT IN ('AP6', 'AP18') AND m."TypeDécision" = 'A'
        AND EXISTS (SELECT 1 FROM "Periode" AS b WHERE b."Matricule" = m."Matricule" AND b."TypeAdmission" = 'AP18'
                      AND b."DateReception" <= m."DateReception" AND b."DateEntreeEnVigueur" <= m."DateEntreeEnVigueur")) AS "Nb18moisAdmis",
    (SELECT COUNT(DISTINCT m."Matricule") FROM "Periode" AS m
      WHERE m."TypeDécision" = 'E'
        AND EXISTS (SELECT 1 FROM "Periode" AS b WHERE b."Matricule" = m."Matricule" AND b."TypeAdmission" = 'AP18'
                      AND b."DateReception" <= m."DateReception" AND b."DateEntreeEnVigueur" <= m."DateEntreeEnVigueur")) AS "Nb18moisNonAdmis",
    (SELECT COUNT(DISTINCT b."Matricule") FROM "Periode" AS b WHERE b."TypeAdmission" = 'AP18') AS "TotalNb18Mois"
FROM "Periode" AS p;

-- name: QueryRapportAnnuelDetails
-- params: TmpDateDebut date, TmpDateFin date
-- Section 4.6 of the annual report: the admissions of the period (admission type given and counted by
-- the committee, reason given and not an office revision) by age class and
-- type of deficiency. A change whose user is unknown has no class.
WITH "AgesUsagers" AS (
    SELECT "Matricule",
           CASE WHEN "Age" < 6 THEN 0 WHEN "Age" <= 21 THEN 6 WHEN "Age" > 65 THEN 65 ELSE 22 END AS "Age"
    FROM (SELECT "Matricule",
                 CAST((julianday(date('now', 'localtime')) - julianday("DateNaissance")) / 365.25 AS INTEGER) AS "Age"
          FROM "Usagers")
)
SELECT
    "AgesUsagers"."Age" AS "Age",
    CASE "AgesUsagers"."Age" WHEN 0 THEN '0 à 5 ans' WHEN 6 THEN '6 à 21 ans' WHEN 65 THEN 'Plus de 65 ans'
                             WHEN 22 THEN '22 à 65 ans' END AS "NomTypeAge",
    "TypeDeficiences"."Description" AS "TypeDeficience",
    SUM(CASE WHEN "Appareils"."TypeAppareil" = 'F' THEN 1 ELSE 0 END) AS "NbFauteuil",
    SUM(CASE WHEN "Appareils"."TypeAppareil" = 'A' THEN 1 ELSE 0 END) AS "NbAmbulant",
    SUM(CASE WHEN "Appareils"."TypeAppareil" IN ('F', 'A') THEN 1 ELSE 0 END) AS "NbFauteuilAmbulant",
    SUM(CASE WHEN m."TypeAdmission" = 'AP6' THEN 1 ELSE 0 END) AS "NbProv6mois",
    SUM(CASE WHEN m."TypeAdmission" = 'AP18' THEN 1 ELSE 0 END) AS "NbProv18mois",
    SUM(CASE WHEN m."TypeAdmission" IN ('AG', 'PA') THEN 1 ELSE 0 END) AS "NbGenerale",
    SUM(CASE WHEN m."TypeAdmission" LIKE 'AS%' THEN 1 ELSE 0 END) AS "NbSaison",
    SUM(CASE WHEN m."TypeAdmission" LIKE 'AN%' THEN 1 ELSE 0 END) AS "NbSoiree",
    SUM(CASE WHEN m."TypeAdmission" LIKE 'AD%' THEN 1 ELSE 0 END) AS "NbDeplacements",
    SUM(CASE WHEN m."TypeAdmission" LIKE 'AE%' THEN 1 ELSE 0 END) AS "NbEnfant",
    SUM(CASE WHEN m."TypeAdmission" IN ('AG', 'PA') OR m."TypeAdmission" LIKE 'AS%' OR m."TypeAdmission" LIKE 'AN%'
              OR m."TypeAdmission" LIKE 'AD%' OR m."TypeAdmission" LIKE 'AE%' THEN 1 ELSE 0 END) AS "NbAdmission",
    SUM(CASE WHEN m."Accompagnement" = 'O' THEN 1 ELSE 0 END) AS "NbObligatoire",
    SUM(CASE WHEN m."Accompagnement" LIKE 'F%' THEN 1 ELSE 0 END) AS "NbFacultatif",
    SUM(CASE WHEN m."Accompagnement" = 'AD' THEN 1 ELSE 0 END) AS "NbAssistance",
    SUM(CASE WHEN m."Accompagnement" = 'NA' THEN 1 ELSE 0 END) AS "NbNonAutorisé",
    SUM(CASE WHEN m."Accompagnement" = 'RP' THEN 1 ELSE 0 END) AS "NbParental",
    SUM(CASE WHEN m."Accompagnement" = 'T' THEN 1 ELSE 0 END) AS "NbTemporaire",
    SUM(CASE WHEN m."Accompagnement" IN ('O', 'AD', 'NA', 'RP', 'T') OR m."Accompagnement" LIKE 'F%' THEN 1 ELSE 0 END) AS "NbAccompagnement"
FROM "ModificationsAdmissions" AS m
    LEFT JOIN "AgesUsagers" ON "AgesUsagers"."Matricule" = m."Matricule"
    LEFT JOIN "Defisciences" ON m."Defiscience" = "Defisciences"."CodesDefisciences"
    LEFT JOIN "TypeDeficiences" ON "TypeDeficiences"."Type" = "Defisciences"."TypeDefiscience"
    LEFT JOIN "Appareils" ON m."Appareils" = "Appareils"."CodesAppareils"
WHERE m."DateEntreeEnVigueur" >= :TmpDateDebut AND m."DateEntreeEnVigueur" <= :TmpDateFin
  AND m."TypeAdmission" <> '' AND m."TypeAdmission" NOT IN ('TA', 'VIS', 'DA', 'NA')
  AND m."RaisonModification" <> 'BUR'
GROUP BY "AgesUsagers"."Age", "TypeDeficiences"."Description" COLLATE FRANCAIS
ORDER BY "AgesUsagers"."Age", "TypeDeficiences"."Description" COLLATE FRANCAIS;

-- name: QueryRapportAnnuelResume
-- params: TmpDateFin date
-- Section 4.7 of the annual report: the users admitted on or before the end date (closed files
-- included) whose deficiency has a described type, by that type.
SELECT
    "TypeDeficiences"."Description" AS "TypeDeficience",
    SUM(CASE WHEN "Appareils"."TypeAppareil" = 'F' THEN 1 ELSE 0 END) AS "NbFauteuil",
    SUM(CASE WHEN "Appareils"."TypeAppareil" = 'A' THEN 1 ELSE 0 END) AS "NbAmbulant",
    SUM(CASE WHEN "Appareils"."TypeAppareil" IN ('F', 'A') THEN 1 ELSE 0 END) AS "NbFauteuilAmbulant",
    SUM(CASE WHEN a."Classe" = 0 THEN 1 ELSE 0 END) AS "Nb0a5",
    SUM(CASE WHEN a."Classe" = 6 THEN 1 ELSE 0 END) AS "Nb6a21",
    SUM(CASE WHEN a."Classe" = 22 THEN 1 ELSE 0 END) AS "Nb22a65",
    SUM(CASE WHEN a."Classe" = 65 THEN 1 ELSE 0 END) AS "Nb65EtPlus",
    SUM(CASE WHEN a."Classe" = -1 THEN 1 ELSE 0 END) AS "NbDateNull",
    SUM(CASE WHEN a."Classe" = -2 THEN 1 ELSE 0 END) AS "NbDateTropGrande",
    SUM(CASE WHEN a."Classe" IN (-1, -2) THEN 1 ELSE 0 END) AS "NbInvalide",
    COUNT(*) AS "NbTotal"
FROM (
    SELECT u."Defiscience", u."Appareil",
           CASE WHEN u."DateNaissance" IS NULL THEN -1
                WHEN u."DateNaissance" > date('now', 'localtime') THEN -2
                ELSE CASE WHEN "Age" < 6 THEN 0 WHEN "Age" <= 21 THEN 6 WHEN "Age" > 65 THEN 65 ELSE 22 END
           END AS "Classe"
    FROM (SELECT *, CAST((julianday(date('now', 'localtime')) - julianday("DateNaissance")) / 365.25 AS INTEGER) AS "Age"
          FROM "Usagers" WHERE "DateAdmission" <= :TmpDateFin) AS u
) AS a
    INNER JOIN "Defisciences" ON a."Defiscience" = "Defisciences"."CodesDefisciences"
    INNER JOIN "TypeDeficiences" ON "TypeDeficiences"."Type" = "Defisciences"."TypeDefiscience"
    LEFT JOIN "Appareils" ON a."Appareil" = "Appareils"."CodesAppareils"
WHERE "TypeDeficiences"."Description" IS NOT NULL
GROUP BY "TypeDeficiences"."Description" COLLATE FRANCAIS
ORDER BY "TypeDeficiences"."Description" COLLATE FRANCAIS;

-- name: QueryRapportAnnuelFermes
-- params: TmpDateDebut date, TmpDateFin date
-- Section 4.8 of the annual report: the files closed in the period by closing reason; a code that
-- names no reason forms the group without a description, counted 0.
SELECT
    "CodeFermeture"."Description" AS "Description",
    COUNT("CodeFermeture"."Description") AS "NbDossiersFermes"
FROM "Usagers"
    LEFT JOIN "CodeFermeture" ON "CodeFermeture"."CodeFermeture" = "Usagers"."CodeFermeture"
WHERE "Usagers"."DateFermeture" >= :TmpDateDebut AND "Usagers"."DateFermeture" <= :TmpDateFin
GROUP BY "CodeFermeture"."Description" COLLATE FRANCAIS
ORDER BY "CodeFermeture"."Description" COLLATE FRANCAIS;
