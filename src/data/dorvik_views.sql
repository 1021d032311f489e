-- Views over the staged tables of the earlier program (schema "dorvik"), shared
-- by the import statements of commands/import.sql. Made as temporary views on
-- the program's connection when the staging schema is attached.

-- The old codes of the four code tables that the import translates, one row per
-- old code; an old code given to two rows fails the statement that reads it.
CREATE TEMP VIEW IF NOT EXISTS dv_code_admission AS
SELECT "AncienCodeAdmission" AS ancien,
       CASE WHEN count(*) > 1 THEN dv_error('Un code d''admission de Dorvik est donné à plusieurs codes d''admission.')
            ELSE max("CodeAdmission") END AS code
  FROM main."CodesAdmission" WHERE "AncienCodeAdmission" IS NOT NULL GROUP BY "AncienCodeAdmission";

CREATE TEMP VIEW IF NOT EXISTS dv_code_accompagnement AS
SELECT "AncienCode" AS ancien,
       CASE WHEN count(*) > 1 THEN dv_error('Un code d''accompagnement de Dorvik est donné à plusieurs codes d''accompagnement.')
            ELSE max("CodesAccompagnements") END AS code
  FROM main."CodesAccompagnements" WHERE "AncienCode" IS NOT NULL GROUP BY "AncienCode";

CREATE TEMP VIEW IF NOT EXISTS dv_code_raison AS
SELECT "AncienCode" AS ancien,
       CASE WHEN count(*) > 1 THEN dv_error('Une raison de modification de Dorvik est donnée à plusieurs codes.')
            ELSE max("Code") END AS code
  FROM main."CodesModiAdmission" WHERE "AncienCode" IS NOT NULL GROUP BY "AncienCode";

CREATE TEMP VIEW IF NOT EXISTS dv_code_decision AS
SELECT "AncienCode" AS ancien,
       CASE WHEN count(*) > 1 THEN dv_error('Une décision de Dorvik est donnée à plusieurs codes de décision.')
            ELSE max("Code") END AS code
  FROM main."CodesDecision" WHERE "AncienCode" IS NOT NULL GROUP BY "AncienCode";

-- The user files with the admission row that goes with each: for a user with a
-- matricule the row of his latest request (US_LIDTE), for one without the
-- latest row of his file number. Columns named as those of "Usagers".
CREATE TEMP VIEW IF NOT EXISTS dv_usagers AS
SELECT u.US_MAT, u.US_NODOS, u.US_COMITE,
       u.US_NOM AS "Nom", u.US_PREN AS "Prenom", u.US_NAM AS "NAM", dv_date(u.US_NAIS) AS "DateNaissance",
       u.US_NOPAS AS "NoLaisserPasser", u.US_MPAIE AS "ModePaiement", u.US_COMM AS "Commentaires",
       u.US_COUR IS 'O' AS "Courrier", u.US_BLANC AS "VoyageBlanc", u.US_TRTOT AS "TotalTransport",
       u.US_TRANN AS "Annulations", dv_date(u.US_DTMOD) AS "DateMAJ", dv_date(u.US_DTDERN) AS "DateDernierTransport",
       u.US_OPER AS "Operateur", u.US_ETDOS AS "EtatDossier", u.US_MOFERM AS "CodeFermeture",
       dv_date(u.US_DTFERM) AS "DateFermeture", dv_date(u.US_ZERO) AS "DateMiseAZeroStat",
       u.US_NOCIV AS "NoRue", u.US_RUE AS "Rue", u.US_APPART AS "Appartement", u.US_LIEU AS "NomResidence",
       u.US_MUNI AS "Municipalite", u.US_CP AS "CodePostal", u.US_CASIER AS "CasierPostal",
       substr(u.US_TELNO1, 1, 5) || ' ' || substr(u.US_TELNO1, -8, 8) AS "NoTel1", u.US_TELPO1 AS "PosteTel1",
       u.US_TELDE1 AS "DescriptionTel1", u.US_TELRE1 AS "ResponsableTel1",
       substr(u.US_TELNO2, 1, 5) || ' ' || substr(u.US_TELNO2, -8, 8) AS "NoTel2", u.US_TELPO2 AS "PosteTel2",
       u.US_TELRE2 AS "ResponsableTel2", u.US_TELDE2 AS "DescriptionTel2",
       (SELECT code FROM dv_code_admission WHERE ancien = a.DA_DETYPE) AS "TypeAdmission",
       (SELECT code FROM dv_code_accompagnement WHERE ancien = a.DA_DETACC) AS "Accompagnement",
       dv_date(a.DA_DEACCD) AS "DateFinAcc", dv_date(a.DA_DEDATE) AS "DateDécision", dv_date(a.DA_DATE) AS "DateReception",
       a.DA_DEMOIS AS "MoisSaison", a.DA_APP AS "Appareil",
       a.DA_ENF1 AS "NomEnfant1", dv_date(a.DA_ENF1DT) AS "DateNaissEnfant1", a.DA_ENF2 AS "NomEnfant2",
       dv_date(a.DA_ENF2DT) AS "DateNaissEnfant2", a.DA_ENF3 AS "NomEnfant3", dv_date(a.DA_ENF3DT) AS "DateNaissEnfant3",
       a.DA_DEF AS "Defiscience", dv_date(a.DA_DEENV) AS "DateEntreeEnVigueur", dv_date(a.DA_DEDTFI) AS "DateFinAdmission",
       a.DA_INPAU AS "ProthèseAuditive", a.DA_INPEL AS "ProblèmeElocution", a.DA_INCOM AS "Communication",
       a.DA_INCOM1 AS "Autre", a.DA_REAIDE IS NOT NULL AS "AideChauffeur?", a.DA_DEP1 AS "DeplacementsNonAutorises",
       a.DA_REVEH AS "TypeTransport", dv_date(u.US_DTADM) AS "DateAdmission"
  FROM dorvik.DV_USAG u
  LEFT JOIN dorvik.DV_DADM a ON a.rowid = CASE
        WHEN u.US_MAT IS NOT NULL THEN (SELECT d.rowid FROM dorvik.DV_DADM d
                                         WHERE d.DA_NO = u.US_NODOS AND d.DA_DATE = u.US_LIDTE ORDER BY d.rowid LIMIT 1)
        ELSE (SELECT d.rowid FROM dorvik.DV_DADM d WHERE d.DA_NO = u.US_NODOS ORDER BY d.DA_DATE DESC, d.rowid DESC LIMIT 1) END;

-- The admission rows with their user's matricule and file number. Columns
-- named as those of "ModificationsAdmissions"; joined texts are missing as soon
-- as one of their parts is.
CREATE TEMP VIEW IF NOT EXISTS dv_modifications_admissions AS
SELECT u.US_MAT, u.US_NODOS,
       dv_date(a.DA_DATE) AS "DateReception", (SELECT code FROM dv_code_raison WHERE ancien = a.DA_TYPE) AS "RaisonModification",
       dv_date(a.DA_DEDATE) AS "DateDécision", dv_date(a.DA_DEENV) AS "DateEntreeEnVigueur", a.DA_DEOFF AS "Officier",
       (SELECT code FROM dv_code_decision WHERE ancien = a.DA_DECIS) AS "TypeDécision",
       (SELECT code FROM dv_code_admission WHERE ancien = a.DA_DETYPE) AS "TypeAdmission",
       dv_date(a.DA_DEDTFI) AS "DateFinAdmission", a.DA_DEMOIS AS "MoisSaison",
       (SELECT code FROM dv_code_accompagnement WHERE ancien = a.DA_DETACC) AS "Accompagnement",
       dv_date(a.DA_DEACCD) AS "DateFinAcc", a.DA_APP AS "Appareils", a.DA_RESTRI IS 'O' AS "RestreintTransport?",
       a.DA_INPAU AS "ProthèseAuditive", a.DA_INPEL AS "ProblèmeElocution", a.DA_INCOM AS "Communication",
       a.DA_INCOM1 || ' ' || a.DA_INCOM2 AS "Autre", a.DA_REVEH AS "TypeTransport", a.DA_REAIDE IS NOT NULL AS "AideChauffeur?",
       a.DA_DEP1 || ' ' || a.DA_DEP2 || ' ' || a.DA_DEP3 || ' ' || a.DA_DEP4 || ' ' || a.DA_DEP5 || ' ' || a.DA_DEP6
           AS "DeplacementsNonAutorises",
       a.DA_DEF AS "Defiscience", a.DA_REAIDE || ' ' || a.DA_REAID1 || ' ' || a.DA_REAUT || ' ' || a.DA_REAU1 AS "Recommandations",
       a.DA_ENF1 AS "NomEnfant1", dv_date(a.DA_ENF1DT) AS "DateNaissEnfant1", a.DA_ENF2 AS "NomEnfant2",
       dv_date(a.DA_ENF2DT) AS "DateNaissEnfant2", a.DA_ENF3 AS "NomEnfant3", dv_date(a.DA_ENF3DT) AS "DateNaissEnfant3",
       dv_date(a.DA_DTEMO) AS "DateMAJ", a.DA_OPER AS "Operateur",
       a.DA_JUSTI1 || ' ' || a.DA_JUSTI2 || ' ' || a.DA_JUSTI3 AS "Justification"
  FROM dorvik.DV_DADM a
  JOIN dorvik.DV_USAG u ON u.US_NODOS = a.DA_NO;
