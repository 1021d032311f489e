-- Lookup queries: the lists behind code combos, pick lists and address lists.
-- Display texts joined with || give Null when a part is Null; those joined
-- with IFNULL(part, '') treat a Null part as empty text.

-- name: QueryAdresseUsager
-- params: TmpMatricule text
-- The addresses a leg may use: the user's own (A), the public ones (B), one row
-- per distinct home or complementary address (C) and per temporary address (D).
-- With no user chosen the list stays empty. The groups cannot share a row
-- (each carries its own letter), so they are joined without a search for repeats.
-- Codes and texts sort as text compares, without regard to case.
SELECT 'A' AS "ChampTri",
       CAST(au."RangAdresse" AS TEXT) AS "CodeAdresse",
       IFNULL(au."RangAdresse", '') || ' - ' || IFNULL(a."NoRue", '') || ' ' || IFNULL(a."Rue", '') || ', ' || IFNULL(a."Municipalite", '') AS "ListeAdresses",
       a."NoAdresse" AS "NoAdresse"
  FROM "AdressesUsagers" AS au
  JOIN "Adresses" AS a ON a."NoAdresse" = au."NoAdresse"
 WHERE au."Matricule" = :TmpMatricule
UNION ALL
SELECT 'B', a."CodeAdresse",
       IFNULL(a."CodeAdresse", '') || ' - ' || IFNULL(a."NoRue", '') || ' ' || IFNULL(a."Rue", '') || ', ' || IFNULL(a."Municipalite", ''),
       a."NoAdresse"
  FROM "Adresses" AS a
 WHERE a."TypeAdresse" = 'P' AND IFNULL(:TmpMatricule, '') <> ''
UNION ALL
SELECT 'C', upper(a."TypeAdresse") || 'adr',
       upper(a."TypeAdresse") || 'adr' || ' - ' || IFNULL(a."NoRue", '') || ' ' || IFNULL(a."Rue", '') || ', ' || IFNULL(a."Municipalite", ''),
       MIN(a."NoAdresse")
  FROM "Adresses" AS a
 WHERE a."TypeAdresse" IN ('D', 'C') AND IFNULL(:TmpMatricule, '') <> ''
 GROUP BY a."TypeAdresse", a."NoRue", a."Rue", a."Municipalite"
UNION ALL
SELECT 'D', 'tmp',
       'tmp' || ' - ' || IFNULL(a."NoRue", '') || ' ' || IFNULL(a."Rue", '') || ', ' || IFNULL(a."Municipalite", ''),
       MIN(a."NoAdresse")
  FROM "Adresses" AS a
 WHERE a."TypeAdresse" = 'A' AND IFNULL(:TmpMatricule, '') <> ''
 GROUP BY a."NoRue", a."Rue", a."Municipalite"
 ORDER BY 1, 2 COLLATE FRANCAIS, 3 COLLATE FRANCAIS;

-- name: QueryAdrTransfert
SELECT a."CodeAdresse",
       IFNULL(a."CodeAdresse", '') || ' - ' || IFNULL(a."NoRue", '') || ' ' || IFNULL(a."Rue", '') || ', ' || IFNULL(a."Municipalite", '') AS "ListeAdresses",
       a."NoAdresse"
  FROM "Adresses" AS a
 WHERE a."TypeAdresse" = 'T'
 ORDER BY a."CodeAdresse";

-- name: QueryMunicipalité
SELECT m."CodeMunicipal", m."Municipalité",
       m."CodeMunicipal" || ' - ' || m."Municipalité" AS "ListeMunicipalité",
       m."HorsTerritoire?", m."NomPostal", m."NoRoute"
  FROM "Municipalités" AS m
 ORDER BY m."CodeMunicipal";

-- name: QueryMoyenTransport
SELECT m."CodesMoyenTransport", m."MoyenTransport",
       m."CodesMoyenTransport" || ' - ' || m."MoyenTransport" AS "ListeMoyenTransport",
       m."TypeMoyenTransport",
       m."TypeMoyenTransport" || ', ' || t."Description" AS "NomTypeMoyenTransport"
  FROM "MoyenTransports" AS m
  LEFT JOIN "TypeMoyenTransport" AS t ON t."Type" = m."TypeMoyenTransport"
 ORDER BY m."CodesMoyenTransport";

-- name: QueryAppareils
SELECT a."CodesAppareils", a."Appareils",
       a."CodesAppareils" || ' - ' || a."Appareils" AS "ListeAppareils",
       a."TypeAppareil",
       a."TypeAppareil" || ', ' || t."Description" AS "NomTypeAppareil"
  FROM "Appareils" AS a
  LEFT JOIN "TypeAppareils" AS t ON t."Type" = a."TypeAppareil"
 ORDER BY a."CodesAppareils";

-- name: QueryModesPaiement
SELECT p."CodeModePaiement", p."ModePaiement",
       p."CodeModePaiement" || ' - ' || p."ModePaiement" AS "ListeModesPaiement",
       p."Montant"
  FROM "ModesPaiement" AS p
 ORDER BY p."CodeModePaiement";

-- name: QueryMotifs
SELECT m."CodeMotif", m."Motif",
       m."CodeMotif" || ' - ' || m."Motif" AS "ListeMotifs",
       m."TypeMotif",
       m."TypeMotif" || ', ' || t."Description" AS "NomTypeMotif"
  FROM "Motifs" AS m
  LEFT JOIN "TypeMotifs" AS t ON t."Type" = m."TypeMotif"
 ORDER BY m."CodeMotif";

-- name: QueryRoutes
-- base: Routes
-- key: NuméroRoute
-- map: NuméroRoute=NuméroRoute, NomRoute=NomRoute, DescriptionRoute=DescriptionRoute, Véhicule=Véhicule, Colonne1=Colonne1, Colonne2=Colonne2, Colonne3=Colonne3, Colonne4=Colonne4, Colonne5=Colonne5, Colonne6=Colonne6, Colonne7=Colonne7, Affiche=Affiche
SELECT r."NuméroRoute", r."NomRoute", r."DescriptionRoute",
       r."NuméroRoute" || '-' || r."NomRoute" AS "NoEtNomRoute",
       r."Véhicule", m."MoyenTransport" AS "NomVehicule",
       r."Colonne1", r."Colonne2", r."Colonne3", r."Colonne4", r."Colonne5", r."Colonne6", r."Colonne7",
       r."Affiche"
  FROM "Routes" AS r
  LEFT JOIN "MoyenTransports" AS m ON m."CodesMoyenTransport" = r."Véhicule"
 ORDER BY r."NuméroRoute";

-- name: QueryCodesAdmission
SELECT c."CodeAdmission", c."TypeAdmission",
       c."CodeAdmission" || ' - ' || c."TypeAdmission" AS "ListeCodesAdmission"
  FROM "CodesAdmission" AS c
 ORDER BY c."CodeAdmission";

-- name: QueryEtablissements
SELECT e."CodeEtablissement" || ' - ' || e."Etablissement" AS "ListeEtablissement",
       e."CodeEtablissement", e."Etablissement", e."NoCivile", e."Rue", e."Appartement",
       e."Municipalité", e."CodePostal", e."CasierPostal", e."JoursOuvrables"
  FROM "Etablissements" AS e
 ORDER BY e."CodeEtablissement";

-- name: QueryAccompagnements
SELECT c."CodesAccompagnements", c."Accompagnements",
       c."CodesAccompagnements" || ' - ' || c."Accompagnements" AS "ListeAccompagnements"
  FROM "CodesAccompagnements" AS c;

-- name: QuerySaisons
SELECT s."Code", s."Nom", s."Code" || ' - ' || s."Nom" AS "ListeSaisons", s."Description"
  FROM "Saisons" AS s
 ORDER BY s."Code";

-- name: QueryDeficiences
SELECT d."CodesDefisciences", d."Defisciences",
       d."CodesDefisciences" || ' - ' || d."Defisciences" AS "ListeDefisciences",
       d."TypeDefiscience",
       d."TypeDefiscience" || ', ' || t."Description" AS "NomTypeDeficiences"
  FROM "Defisciences" AS d
  LEFT JOIN "TypeDeficiences" AS t ON t."Type" = d."TypeDefiscience"
 ORDER BY d."CodesDefisciences";

-- name: QueryUsagersMatricules
-- File numbers whose leading digits make a number above 0, in text order.
SELECT u."Matricule"
  FROM "Usagers" AS u
 WHERE CAST(u."Matricule" AS INTEGER) > 0
 ORDER BY u."Matricule";

-- name: QueryCodesFermeture
SELECT c."CodeFermeture", c."Description",
       c."CodeFermeture" || ' - ' || c."Description" AS "ListeCodesFermeture"
  FROM "CodeFermeture" AS c
 ORDER BY c."CodeFermeture";

-- name: QueryCodesModiAdmisssion
SELECT c."Code", c."Description", c."Code" || ' - ' || c."Description" AS "ListeCodeModiAdm"
  FROM "CodesModiAdmission" AS c;

-- name: QueryCodesDecision
SELECT c."Code", c."Description", c."Code" || ' - ' || c."Description" AS "ListeCodesDecision"
  FROM "CodesDecision" AS c
 ORDER BY c."Code";

-- name: QueryCodesImpossibilite
SELECT c."Code", c."Description", c."Code" || ' - ' || c."Description" AS "ListeCodeImpossibilite"
  FROM "CodesImpossibilite" AS c
 ORDER BY c."Code";

-- name: QueryAdresses
SELECT a."NoAdresse", a."TypeAdresse", t."Description" AS "NomTypeAdresse", a."CodeAdresse",
       a."NoRue", a."Rue", a."Appartement", a."Municipalite",
       m."Municipalité" AS "NomMunicipalite",
       a."CodePostal", a."CasierPostal", a."Secteur", s."NomSecteur", a."DateMAJ"
  FROM "Adresses" AS a
  LEFT JOIN "TypeAdresses" AS t ON t."Type" = a."TypeAdresse"
  LEFT JOIN "Municipalités" AS m ON m."CodeMunicipal" = a."Municipalite"
  LEFT JOIN "Secteurs" AS s ON s."CodeSecteur" = a."Secteur";

-- name: QueryAdressesPubliques
SELECT a."CodeAdresse", a."NoRue", a."Rue", m."Municipalité", a."Appartement", a."CodePostal", a."CasierPostal"
  FROM "Adresses" AS a
  LEFT JOIN "Municipalités" AS m ON m."CodeMunicipal" = a."Municipalite"
 ORDER BY a."CodeAdresse";

-- name: DataTranspEff
-- params: TmpNoTransport long
-- base: TransportsEffectués
-- key: Notransport
SELECT * FROM "TransportsEffectués" WHERE "NoTransport" = :TmpNoTransport;

-- name: QueryOperateurs
SELECT o.*, o."CodeOp" || ' - ' || o."NomOp" AS "ListeOperateur"
  FROM "Operateurs" AS o
 ORDER BY o."CodeOp";

-- name: QueryUsagers
-- Open files only, without the stop and visitor pseudo-users. The derived sex
-- comes first; the stored one follows as "Usagers.Sexe".
SELECT CASE
         WHEN IFNULL(u."Sexe", '') = '' THEN
           CASE WHEN substr(u."NAM", 7, 1) IN ('0', '1') THEN 'Homme' ELSE 'Femme' END
         WHEN u."Sexe" = 'F' THEN 'Femme'
         ELSE 'Homme'
       END AS "Sexe",
       u."Matricule", u."NoModiActive", u."Etablissement", u."Nom", u."Prenom", u."NAM", u."DateNaissance",
       u."Sexe" AS "Usagers.Sexe",
       u."NoRue", u."Rue", u."Appartement", u."NomResidence", u."Municipalite", u."Secteur", u."CodePostal",
       u."CasierPostal", u."Courrier", u."NoLaisserPasser", u."ModePaiement", u."Commentaires", u."ChoixComm",
       u."VoyageBlanc", u."Annulations", u."TotalTransport", u."DateDernierTransport", u."DateMiseAZeroStat",
       u."DateMAJ", u."Operateur", u."NoTel1", u."PosteTel1", u."ResponsableTel1", u."DescriptionTel1",
       u."NoTel2", u."PosteTel2", u."ResponsableTel2", u."DescriptionTel2", u."TypeAdmission", u."DateAdmission",
       u."DateDécision", u."DateEntreeEnVigueur", u."DateReception", u."Saison", u."MoisSaison",
       u."DeplacementsNonAutorises", u."Accompagnement", u."DateFinAcc", u."NomEnfant1", u."DateNaissEnfant1",
       u."NomEnfant2", u."DateNaissEnfant2", u."NomEnfant3", u."DateNaissEnfant3", u."Defiscience", u."Appareil",
       u."ProthèseAuditive", u."ProblèmeElocution", u."Communication", u."Autre", u."TypeTransport",
       u."AideChauffeur?", u."Comite?", u."DateFinAdmission", u."EtatDossier", u."CodeFermeture",
       u."DateFermeture", u."Officier", u."RestreintTransport?", u."RaisonModification", u."TypeDécision",
       u."Recommandations", u."Justification", u."ComiteDesigne"
  FROM "Usagers" AS u
 WHERE u."CodeFermeture" IS NULL
   AND u."Matricule" NOT IN ('VISIT', 'ARRET');

-- name: QuerySecteurs
SELECT s."CodeSecteur", s."NomSecteur", s."CodeSecteur" || '-' || s."NomSecteur" AS "ListeSecteur", s."NoRoute"
  FROM "Secteurs" AS s;

-- name: QueryJoursFeries
SELECT * FROM "JoursFériés";

-- name: QueryAdressesParUsagers
SELECT au."Matricule", au."RangAdresse",
       a."NoAdresse", a."CodeAdresse", a."TypeAdresse", a."NoRue", a."Rue", a."Appartement",
       a."Municipalite", a."CodePostal", a."CasierPostal", a."Description", a."DateMAJ", a."Secteur",
       t."Description" AS "NomTypeAdresse",
       m."Municipalité" AS "NomMunicipalite",
       s."NomSecteur",
       u."Nom", u."Prenom"
  FROM "AdressesUsagers" AS au
  LEFT JOIN "Usagers" AS u ON u."Matricule" = au."Matricule"
  LEFT JOIN "Adresses" AS a ON a."NoAdresse" = au."NoAdresse"
  LEFT JOIN "Municipalités" AS m ON m."CodeMunicipal" = a."Municipalite"
  LEFT JOIN "Secteurs" AS s ON s."CodeSecteur" = a."Secteur"
  LEFT JOIN "TypeAdresses" AS t ON t."Type" = a."TypeAdresse";

-- name: QueryDossiersFermes
-- params: TmpDate date
-- Closed files up to the chosen date, and never one closed less than a year ago.
SELECT u.*, e."Description" AS "NomEtatDossier"
  FROM "Usagers" AS u
  LEFT JOIN "CodesEtatDossier" AS e ON e."Code" = u."EtatDossier"
 WHERE u."CodeFermeture" IS NOT NULL
   AND date(u."DateFermeture") <= date(:TmpDate)
   AND date(u."DateFermeture") <= date('now', 'localtime', '-365 days');

-- name: QueryChoixAccompagnement
-- params: tmpAccompagnement text
-- A code of one or two characters offers itself; a longer one offers "F" and its
-- last two characters.
SELECT c."CodesAccompagnements",
       c."CodesAccompagnements" || ' - ' || c."Accompagnements" AS "ListeAccompagnement"
  FROM "CodesAccompagnements" AS c
 WHERE (length(:tmpAccompagnement) <= 2 AND c."CodesAccompagnements" = :tmpAccompagnement)
    OR (length(:tmpAccompagnement) > 2 AND c."CodesAccompagnements" IN ('F', substr(:tmpAccompagnement, -2)))
 ORDER BY c."CodesAccompagnements";

-- name: QueryChoixTypeAdmission
-- params: tmpTypeAdmission text
-- The codes sharing the type's first two characters, the type itself when it is
-- AP6, AP18 or VIS, and "A" with the type's last character when it starts with A.
SELECT c."CodeAdmission",
       c."CodeAdmission" || ' - ' || c."TypeAdmission" AS "ListeAdmission"
  FROM "CodesAdmission" AS c
 WHERE c."CodeAdmission" = substr(:tmpTypeAdmission, 1, 2)
    OR (upper(:tmpTypeAdmission) IN ('AP6', 'AP18', 'VIS') AND c."CodeAdmission" = :tmpTypeAdmission)
    OR (upper(substr(:tmpTypeAdmission, 1, 1)) = 'A' AND c."CodeAdmission" = 'A' || substr(:tmpTypeAdmission, -1))
 ORDER BY c."CodeAdmission";

-- name: QueryEnfants
-- params: tmpMatricule text
-- A child travels under the child admission until 5 and as an escort until 14.
-- A child without a birth date still has a list line, with "-" for its limit.
SELECT 1 AS "NoEnfant",
       IFNULL(strftime('%d-%m', u."DateNaissEnfant1"), '') || '-' || IFNULL(CAST(strftime('%Y', u."DateNaissEnfant1") AS INTEGER) + 5, '') AS "DateLimiteAdmission",
       u."NomEnfant1" || ' (Date limite: ' || IFNULL(strftime('%d-%m', u."DateNaissEnfant1"), '') || '-' || IFNULL(CAST(strftime('%Y', u."DateNaissEnfant1") AS INTEGER) + 5, '') || ')' AS "ListeEnfantAdmission",
       IFNULL(strftime('%d-%m', u."DateNaissEnfant1"), '') || '-' || IFNULL(CAST(strftime('%Y', u."DateNaissEnfant1") AS INTEGER) + 14, '') AS "DateLimiteAcc",
       u."NomEnfant1" || ' (Date limite: ' || IFNULL(strftime('%d-%m', u."DateNaissEnfant1"), '') || '-' || IFNULL(CAST(strftime('%Y', u."DateNaissEnfant1") AS INTEGER) + 14, '') || ')' AS "ListeEnfantAcc"
  FROM "Usagers" AS u
 WHERE u."Matricule" = :tmpMatricule AND u."NomEnfant1" IS NOT NULL
UNION ALL
SELECT 2,
       IFNULL(strftime('%d-%m', u."DateNaissEnfant2"), '') || '-' || IFNULL(CAST(strftime('%Y', u."DateNaissEnfant2") AS INTEGER) + 5, ''),
       u."NomEnfant2" || ' (Date limite: ' || IFNULL(strftime('%d-%m', u."DateNaissEnfant2"), '') || '-' || IFNULL(CAST(strftime('%Y', u."DateNaissEnfant2") AS INTEGER) + 5, '') || ')',
       IFNULL(strftime('%d-%m', u."DateNaissEnfant2"), '') || '-' || IFNULL(CAST(strftime('%Y', u."DateNaissEnfant2") AS INTEGER) + 14, ''),
       u."NomEnfant2" || ' (Date limite: ' || IFNULL(strftime('%d-%m', u."DateNaissEnfant2"), '') || '-' || IFNULL(CAST(strftime('%Y', u."DateNaissEnfant2") AS INTEGER) + 14, '') || ')'
  FROM "Usagers" AS u
 WHERE u."Matricule" = :tmpMatricule AND u."NomEnfant2" IS NOT NULL
UNION ALL
SELECT 3,
       IFNULL(strftime('%d-%m', u."DateNaissEnfant3"), '') || '-' || IFNULL(CAST(strftime('%Y', u."DateNaissEnfant3") AS INTEGER) + 5, ''),
       u."NomEnfant3" || ' (Date limite: ' || IFNULL(strftime('%d-%m', u."DateNaissEnfant3"), '') || '-' || IFNULL(CAST(strftime('%Y', u."DateNaissEnfant3") AS INTEGER) + 5, '') || ')',
       IFNULL(strftime('%d-%m', u."DateNaissEnfant3"), '') || '-' || IFNULL(CAST(strftime('%Y', u."DateNaissEnfant3") AS INTEGER) + 14, ''),
       u."NomEnfant3" || ' (Date limite: ' || IFNULL(strftime('%d-%m', u."DateNaissEnfant3"), '') || '-' || IFNULL(CAST(strftime('%Y', u."DateNaissEnfant3") AS INTEGER) + 14, '') || ')'
  FROM "Usagers" AS u
 WHERE u."Matricule" = :tmpMatricule AND u."NomEnfant3" IS NOT NULL
 ORDER BY 1;

-- name: QueryCourses
-- base: Courses
-- key: CodeRoute, CodeCourse
-- map: CodeRoute=CodeRoute, CodeCourse=CodeCourse, DescriptionCourse=DescriptionCourse, HeureDebut=HeureDebut, HeureFin=HeureFin, Affiche=Affiche
SELECT c."CodeRoute", c."CodeCourse", c."DescriptionCourse",
       c."CodeCourse" || ', ' || c."DescriptionCourse" AS "ListeCourse",
       c."HeureDebut", c."HeureFin", c."Affiche"
  FROM "Courses" AS c
 ORDER BY c."CodeRoute", c."CodeCourse";

-- name: QueryCoursesCombo
-- params: TmpRoute text
-- The runs of one route; the route is bound, never written into the text.
SELECT c."CodeRoute", c."CodeCourse", c."DescriptionCourse",
       c."CodeCourse" || ', ' || c."DescriptionCourse" AS "ListeCourse",
       c."HeureDebut", c."HeureFin"
  FROM "Courses" AS c
 WHERE c."CodeRoute" = :TmpRoute
 ORDER BY c."CodeRoute", c."CodeCourse";

-- name: QueryTelephones
-- Every telephone of every user: the stored complementary ones (type C), and
-- telephones 1 (A) and 2 (B) of the user files, which carry NoTel -1.
SELECT t."Matricule", u."Nom", u."Prenom", t."Type", t."Numero", t."Poste", t."Responsable", t."Description", t."NoTel"
  FROM "NoTelephone" AS t
  LEFT JOIN "Usagers" AS u ON u."Matricule" = t."Matricule"
 WHERE t."Type" = 'C'
UNION
SELECT u."Matricule", u."Nom", u."Prenom", 'A', u."NoTel1", u."PosteTel1", u."ResponsableTel1", u."DescriptionTel1", -1
  FROM "Usagers" AS u
 WHERE u."NoTel1" IS NOT NULL
UNION
SELECT u."Matricule", u."Nom", u."Prenom", 'B', u."NoTel2", u."PosteTel2", u."ResponsableTel2", u."DescriptionTel2", -1
  FROM "Usagers" AS u
 WHERE u."NoTel2" IS NOT NULL
 ORDER BY 2, 3, 4;

-- name: DataTranspEffDate
-- params: TmpDate date
-- base: TransportsEffectués
-- key: Notransport
SELECT * FROM "TransportsEffectués" WHERE "DateTransport" = :TmpDate;
