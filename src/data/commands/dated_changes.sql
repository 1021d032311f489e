-- Dated admission changes and address moves put into the user files when
-- their date comes, the copies of a reservation leg, the count of one
-- cancelled trip, the purge of statistics, and fixes of the field catalogue.
--
-- Where several dated rows of one user are due together, the latest effective
-- date (then the last stored row) is the one the user file keeps, as if they
-- had been applied one after the other in date order.

-- name: MAJModiAdmissions
-- params: TmpDate date
-- A change applies when it is due and later than the admission in force (a
-- user without an effective date receives none). DateAdmission is set once:
-- the first due change that admits (decision "A", or "B"/"D" not of type "PA")
-- gives it, as applying the changes in date order would.
UPDATE "Usagers" AS u
   SET "TypeAdmission" = c."TypeAdmission", "Etablissement" = c."Etablissement",
       "DateDécision" = c."DateDécision", "DateEntreeEnVigueur" = c."DateEntreeEnVigueur",
       "DateReception" = c."DateReception", "Saison" = c."Saison", "MoisSaison" = c."MoisSaison",
       "DeplacementsNonAutorises" = c."DeplacementsNonAutorises", "Accompagnement" = c."Accompagnement",
       "DateFinAcc" = c."DateFinAcc", "NomEnfant1" = c."NomEnfant1", "DateNaissEnfant1" = c."DateNaissEnfant1",
       "NomEnfant2" = c."NomEnfant2", "DateNaissEnfant2" = c."DateNaissEnfant2",
       "NomEnfant3" = c."NomEnfant3", "DateNaissEnfant3" = c."DateNaissEnfant3",
       "Defiscience" = c."Defiscience", "Appareil" = c."Appareils",
       "ProthèseAuditive" = c."ProthèseAuditive", "ProblèmeElocution" = c."ProblèmeElocution",
       "Communication" = c."Communication", "Autre" = c."Autre", "TypeTransport" = c."TypeTransport",
       "AideChauffeur?" = c."AideChauffeur?", "DateFinAdmission" = c."DateFinAdmission",
       "DateAdmission" = CASE WHEN u."DateAdmission" IS NOT NULL THEN u."DateAdmission" ELSE
           (SELECT MIN(c2."DateEntreeEnVigueur") FROM "ModificationsAdmissions" AS c2
             WHERE c2."Matricule" = u."Matricule"
               AND c2."DateEntreeEnVigueur" <= :TmpDate
               AND c2."DateEntreeEnVigueur" > u."DateEntreeEnVigueur"
               AND (c2."TypeDécision" = 'A'
                    OR (c2."TypeDécision" IN ('B', 'D') AND c2."TypeAdmission" <> 'PA'))) END
  FROM "ModificationsAdmissions" AS c
 WHERE c."Matricule" = u."Matricule"
   AND c."DateEntreeEnVigueur" <= :TmpDate
   AND c."DateEntreeEnVigueur" > u."DateEntreeEnVigueur"
   AND c."NoModi" =
       (SELECT c1."NoModi" FROM "ModificationsAdmissions" AS c1
         WHERE c1."Matricule" = c."Matricule" AND c1."DateEntreeEnVigueur" <= :TmpDate
         ORDER BY c1."DateEntreeEnVigueur" DESC, c1."NoModi" DESC LIMIT 1);

-- name: MAJDemenagements
-- params: TmpDate date
UPDATE "Usagers" AS u
   SET "NoRue" = d."NoRue", "Rue" = d."Rue", "Appartement" = d."Appartement",
       "NomResidence" = d."Residence", "Municipalite" = d."Municipalite",
       "CodePostal" = d."CodePostal", "CasierPostal" = d."CasierPostal",
       "NoTel1" = d."NoTel1", "PosteTel1" = d."PosteTel1", "ResponsableTel1" = d."ResponsableTel1"
  FROM "Demenagements" AS d
 WHERE d."Matricule" = u."Matricule" AND d."DateEntreeVigueur" <= :TmpDate
   AND d."NoDemenagement" =
       (SELECT d1."NoDemenagement" FROM "Demenagements" AS d1
         WHERE d1."Matricule" = d."Matricule" AND d1."DateEntreeVigueur" <= :TmpDate
         ORDER BY d1."DateEntreeVigueur" DESC, d1."NoDemenagement" DESC LIMIT 1);

-- name: MAJRCSDemenagements
-- params: TmpDate date
-- Legs that leave from or go to a replaced address lose their dispatch.
UPDATE "ReservationsUsagersRéguliers"
   SET "Route" = NULL, "Course" = NULL, "Embarquement" = NULL, "Debarquement" = NULL
 WHERE "Matricule" IN (SELECT d."Matricule" FROM "Demenagements" AS d WHERE d."DateEntreeVigueur" <= :TmpDate)
   AND EXISTS (SELECT 1 FROM "Demenagements" AS d
                WHERE d."Matricule" = "ReservationsUsagersRéguliers"."Matricule"
                  AND d."DateEntreeVigueur" <= :TmpDate
                  AND (d."NoAdresse" = "ReservationsUsagersRéguliers"."NoAdresseDepart"
                       OR d."NoAdresse" = "ReservationsUsagersRéguliers"."NoAdresseArrivee"));

-- name: MAJAdressesDemenagements
-- params: TmpDate date
-- The home address (rank 0) takes the new address; its sector and type stay.
UPDATE "Adresses" AS a
   SET "NoRue" = d."NoRue", "Rue" = d."Rue", "Appartement" = d."Appartement",
       "Municipalite" = d."Municipalite", "CodePostal" = d."CodePostal", "CasierPostal" = d."CasierPostal"
  FROM "AdressesUsagers" AS au
  JOIN "Demenagements" AS d ON d."Matricule" = au."Matricule"
 WHERE au."NoAdresse" = a."NoAdresse" AND au."RangAdresse" = 0
   AND d."DateEntreeVigueur" <= :TmpDate
   AND d."NoDemenagement" =
       (SELECT d1."NoDemenagement" FROM "Demenagements" AS d1
         WHERE d1."Matricule" = d."Matricule" AND d1."DateEntreeVigueur" <= :TmpDate
         ORDER BY d1."DateEntreeVigueur" DESC, d1."NoDemenagement" DESC LIMIT 1);

-- name: SupprOldDemenagements
-- params: TmpDate date
DELETE FROM "Demenagements" WHERE "DateEntreeVigueur" <= :TmpDate;

-- name: CopieReservationReg
-- params: TmpNoReservationCopie long, TmpJourneeDeLaSemaine long, TmpNoReservationAncien long
INSERT INTO "ReservationsUsagersRéguliers" (
    "NoReservationReg", "JourneeDeLaSemaine", "Matricule", "HeureDepart", "HeureRendezVous",
    "HeureRepartition", "NoAdresseDepart", "NoAdresseArrivee", "Motif", "ModePaiement",
    "ModePaiementAccompagnateur", "#Accompagnteurs", "EnfantAcc", "EnfantAdmission", "TypeAcc",
    "TypeAdmission", "Appareil", "Route", "Course", "Embarquement", "Debarquement", "TypeTransport",
    "Commentaire", "TypeCommentaire", "HeureTransfert", "Transfert", "NoAdresseTransfert",
    "DateDebut", "DateFin", "Intervalle", "Operateur", "DateMAJ", "Etablissement", "Montant",
    "MontantAcc", "NomVisiteur")
SELECT
    :TmpNoReservationCopie, :TmpJourneeDeLaSemaine, "Matricule", "HeureDepart", "HeureRendezVous",
    "HeureRepartition", "NoAdresseDepart", "NoAdresseArrivee", "Motif", "ModePaiement",
    "ModePaiementAccompagnateur", "#Accompagnteurs", "EnfantAcc", "EnfantAdmission", "TypeAcc",
    "TypeAdmission", "Appareil", "Route", "Course", "Embarquement", "Debarquement", "TypeTransport",
    "Commentaire", "TypeCommentaire", "HeureTransfert", "Transfert", "NoAdresseTransfert",
    "DateDebut", "DateFin", "Intervalle", "Operateur", "DateMAJ", "Etablissement", "Montant",
    "MontantAcc", "NomVisiteur"
  FROM "ReservationsUsagersRéguliers" WHERE "NoReservationReg" = :TmpNoReservationAncien;

-- name: CopieReservationOcc
-- params: NoReservationDestination long, TmpDateTransport date, NoReservationSource long
-- The escort refusal belongs to the date it was given for and is not copied.
INSERT INTO "ReservationsUsagersOccasionnels" (
    "NoReservationOcc", "DateTransport", "Matricule", "HeureDepart", "HeureRendezVous",
    "HeureRepartition", "NoAdresseDepart", "NoAdresseArrivee", "Motif", "ModePaiement",
    "ModePaiementAccompagnateur", "#Accompagnteurs", "EnfantAdmission", "EnfantAcc", "TypeAcc",
    "TypeAdmission", "Appareil", "Route", "Course", "Embarquement", "Debarquement", "TypeTransport",
    "Commentaire", "TypeCommentaire", "HeureTransfert", "Transfert", "NoAdresseTransfert",
    "Operateur", "DateMAJ", "Indice", "NomVisiteur", "CodeImpossibilite", "VoyageBlanc",
    "Etablissement", "Montant", "MontantAcc")
SELECT
    :NoReservationDestination, :TmpDateTransport, "Matricule", "HeureDepart", "HeureRendezVous",
    "HeureRepartition", "NoAdresseDepart", "NoAdresseArrivee", "Motif", "ModePaiement",
    "ModePaiementAccompagnateur", "#Accompagnteurs", "EnfantAdmission", "EnfantAcc", "TypeAcc",
    "TypeAdmission", "Appareil", "Route", "Course", "Embarquement", "Debarquement", "TypeTransport",
    "Commentaire", "TypeCommentaire", "HeureTransfert", "Transfert", "NoAdresseTransfert",
    "Operateur", "DateMAJ", "Indice", "NomVisiteur", "CodeImpossibilite", "VoyageBlanc",
    "Etablissement", "Montant", "MontantAcc"
  FROM "ReservationsUsagersOccasionnels" WHERE "NoReservationOcc" = :NoReservationSource;

-- name: MAJUneAnnulationUsager
-- params: TmpMatricule text
UPDATE "Usagers" SET "Annulations" = IFNULL("Annulations", 0) + 1 WHERE "Matricule" = :TmpMatricule;

-- name: QueryEpurationAnnulation
-- params: TmpDate date
DELETE FROM "StatAnnulations" WHERE "DateAnnulation" <= :TmpDate;

-- name: QueryEpurationStats
-- params: TmpDate date
DELETE FROM "TransportsEffectués" WHERE "DateTransport" <= :TmpDate;

-- name: QueryEpurationStatsCompl
-- params: TmpDate date
DELETE FROM "StatsComplementaires" WHERE "DateStats" <= :TmpDate;

-- name: updateBugRouteCourses
-- The run of a trip made joins its Courses row by route and run together.
UPDATE "ChampFiltre"
   SET "ChampJointListe" = 'TransportsEffectués.Route=Courses.CodeRoute AND TransportsEffectués.Course',
       "TableChampRapport" = 'Courses',
       "ChampRapport" = 'Courses.CodeRoute || ''-'' || Courses.DescriptionCourse',
       "InfoTypeChampFiltre" = 'QueryCourses', "InfoCodeList" = 'CodeCourse', "InfoChampList" = 'ListeCourse',
       "ChampJointComplet" = 1, "IsStatistiques" = 1
 WHERE "NoChampFiltre" = 221;

-- name: updateBugCourses
UPDATE "ChampFiltre"
   SET "ChampJointListe" = 'Course', "TableChampRapport" = 'Courses', "ChampRapport" = 'Courses.DescriptionCourse',
       "InfoTypeChampFiltre" = 'QueryCourses', "InfoCodeList" = 'CodeCourse', "InfoChampList" = 'ListeCourse'
 WHERE "NoChampFiltre" = 224;

-- name: updateBugCodeImpossibilite
UPDATE "ChampFiltre" SET "InfoTypeChampFiltre" = 'QueryCodesImpossibilite' WHERE "NoChampFiltre" = 230;

-- name: updateBugJourneeSemaine
-- Row 229, the weekday of a trip made (name printed, number compared), with
-- the label, type and list of row 200. A database that already has the row
-- gets it rewritten rather than a key violation.
INSERT INTO "ChampFiltre" (
    "NoChampFiltre", "IsStatistiques", "ChampJointComplet", "ChampRapport", "CodeChampFiltre",
    "NomChampFiltre", "TypeChampFiltre", "TypeOpFiltre", "InfoTypeChampFiltre", "InfoCodeList", "InfoChampList")
SELECT 229, 1, 1,
       'CASE strftime(''%w'', TransportsEffectués.DateTransport) WHEN ''0'' THEN ''dimanche'' WHEN ''1'' THEN ''lundi'' WHEN ''2'' THEN ''mardi'' WHEN ''3'' THEN ''mercredi'' WHEN ''4'' THEN ''jeudi'' WHEN ''5'' THEN ''vendredi'' WHEN ''6'' THEN ''samedi'' END',
       'Format(TransportsEffectués.DateTransport,''w'')',
       "NomChampFiltre", "TypeChampFiltre", "TypeOpFiltre", "InfoTypeChampFiltre", "InfoCodeList", "InfoChampList"
  FROM "ChampFiltre" WHERE "NoChampFiltre" = 200
ON CONFLICT ("NoChampFiltre") DO UPDATE
   SET "IsStatistiques" = excluded."IsStatistiques", "ChampJointComplet" = excluded."ChampJointComplet",
       "ChampRapport" = excluded."ChampRapport", "CodeChampFiltre" = excluded."CodeChampFiltre",
       "NomChampFiltre" = excluded."NomChampFiltre", "TypeChampFiltre" = excluded."TypeChampFiltre",
       "TypeOpFiltre" = excluded."TypeOpFiltre", "InfoTypeChampFiltre" = excluded."InfoTypeChampFiltre",
       "InfoCodeList" = excluded."InfoCodeList", "InfoChampList" = excluded."InfoChampList";

-- name: AjoutUneModification
-- A copy of one regular reservation as a change with neither indicator nor
-- date. No window runs it; the second catalogue parameter has no column to go to.
INSERT INTO "ModificationsReg" (
    "NoReservationReg", "JourneeDeLaSemaine", "Matricule", "Etablissement", "HeureDepart",
    "HeureRendezVous", "HeureRepartition", "NoAdresseDepart", "NoAdresseArrivee", "Motif",
    "#Accompagnteurs", "EnfantAcc", "EnfantAdmission", "TypeAcc", "TypeAdmission", "Appareil",
    "Route", "Course", "Embarquement", "Debarquement", "TypeTransport", "Commentaire", "TypeCommentaire",
    "ModePaiement", "ModePaiementAccompagnateur", "Montant", "MontantAcc", "HeureTransfert", "Transfert",
    "NoAdresseTransfert", "NomVisiteur", "DateMAJ", "Operateur", "DateDebut", "DateFin", "Intervalle")
SELECT
    "NoReservationReg", "JourneeDeLaSemaine", "Matricule", "Etablissement", "HeureDepart",
    "HeureRendezVous", "HeureRepartition", "NoAdresseDepart", "NoAdresseArrivee", "Motif",
    "#Accompagnteurs", "EnfantAcc", "EnfantAdmission", "TypeAcc", "TypeAdmission", "Appareil",
    "Route", "Course", "Embarquement", "Debarquement", "TypeTransport", "Commentaire", "TypeCommentaire",
    "ModePaiement", "ModePaiementAccompagnateur", "Montant", "MontantAcc", "HeureTransfert", "Transfert",
    "NoAdresseTransfert", "NomVisiteur", "DateMAJ", "Operateur", "DateDebut", "DateFin", "Intervalle"
  FROM "ReservationsUsagersRéguliers" WHERE "NoReservationReg" = :TmpNoReservationReg;

-- name: MAJRCSModiReg
-- params: TmpDate date
UPDATE "ReservationsUsagersRéguliers"
   SET "Route" = NULL, "Course" = NULL, "Embarquement" = NULL, "Debarquement" = NULL
 WHERE "NoReservationReg" IN (SELECT m."NoReservationReg" FROM "ModificationsReg" AS m
                               WHERE m."Indicateur" = 'MP' AND m."DateModification" <= :TmpDate);
