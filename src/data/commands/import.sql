-- The import of the earlier program's tables. Each statement reads the tables
-- that the import staged from the chosen folder into the schema "dorvik"
-- (data/DorvikStaging.h), one table per file, named and with fields as the
-- files name them. The folder never reaches these texts: it is a value of the
-- loader. The functions dv_* are registered on the program's connection:
--   dv_val(x)               the value of the leading digits (none: 0), as the numbers are compared
--   dv_time(x)              "HH:MM" → "HH:MM:SS"; an empty time ("  :  ") → Null
--   dv_hhmm(x)              "HHMM" digits → "HH:MM:SS", hours 24 → 00
--   dv_minutes_to_time(n)   a number of minutes → "HH:MM:SS"
--   dv_date(x)              a date in the stored form "YYYY-MM-DD" (Null when it is no date)
--   dv_password(x)          the stored form of a password (a hash of its upper-cased text)
--   dv_error(x)             fails the statement with that message
-- Each insert keeps the source rows for which the target holds no matching row,
-- so a run over the same folder adds only what is missing. Matching rows are
-- compared with IS, so a row whose key holds a missing value is found too.
-- Old codes are translated through the views of data/dorvik_views.sql, which
-- also gather the user files and admission rows: an old code given to two rows
-- of its code table fails the command that translates it. Rows inserted by
-- the run are noted in temp.dv_nouveaux, and the fix-ups touch only those.

-- name: AjoutAppareils
INSERT INTO "Appareils" ("CodesAppareils", "Appareils", "TypeAppareil")
SELECT s.AP_CDAPP, s.AP_APPA, s.AP_TYPAPP
  FROM dorvik.DV_APPA s
 WHERE s.AP_CDAPP IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "Appareils" t WHERE t."CodesAppareils" = s.AP_CDAPP);

-- name: AjoutUsagers
-- params: TmpEtablissement text
-- The users with a matricule, each with the admission row of his latest request.
INSERT INTO "Usagers" ("Matricule", "Etablissement", "ComiteDesigne", "Nom", "Prenom", "NAM", "DateNaissance", "NoLaisserPasser",
    "ModePaiement", "Commentaires", "Courrier", "VoyageBlanc", "TotalTransport", "Annulations", "DateMAJ",
    "DateDernierTransport", "Operateur", "EtatDossier", "CodeFermeture", "DateFermeture", "DateMiseAZeroStat",
    "NoRue", "Rue", "Appartement", "NomResidence", "Municipalite", "CodePostal", "CasierPostal",
    "NoTel1", "PosteTel1", "DescriptionTel1", "ResponsableTel1", "NoTel2", "PosteTel2", "ResponsableTel2", "DescriptionTel2",
    "TypeAdmission", "Accompagnement", "DateFinAcc", "DateDécision", "DateReception", "MoisSaison", "Appareil",
    "NomEnfant1", "DateNaissEnfant1", "NomEnfant2", "DateNaissEnfant2", "NomEnfant3", "DateNaissEnfant3",
    "Defiscience", "DateEntreeEnVigueur", "DateFinAdmission", "ProthèseAuditive", "ProblèmeElocution",
    "Communication", "Autre", "AideChauffeur?", "DeplacementsNonAutorises", "TypeTransport", "DateAdmission")
SELECT v.US_MAT, :TmpEtablissement, v.US_COMITE IS 'O', "Nom", "Prenom", "NAM", "DateNaissance", "NoLaisserPasser",
       "ModePaiement", "Commentaires", "Courrier", "VoyageBlanc", "TotalTransport", "Annulations", "DateMAJ",
       "DateDernierTransport", "Operateur", "EtatDossier", "CodeFermeture", "DateFermeture", "DateMiseAZeroStat",
       "NoRue", "Rue", "Appartement", "NomResidence", "Municipalite", "CodePostal", "CasierPostal",
       "NoTel1", "PosteTel1", "DescriptionTel1", "ResponsableTel1", "NoTel2", "PosteTel2", "ResponsableTel2", "DescriptionTel2",
       "TypeAdmission", "Accompagnement", "DateFinAcc", "DateDécision", "DateReception", "MoisSaison", "Appareil",
       "NomEnfant1", "DateNaissEnfant1", "NomEnfant2", "DateNaissEnfant2", "NomEnfant3", "DateNaissEnfant3",
       "Defiscience", "DateEntreeEnVigueur", "DateFinAdmission", "ProthèseAuditive", "ProblèmeElocution",
       "Communication", "Autre", "AideChauffeur?", "DeplacementsNonAutorises", "TypeTransport", "DateAdmission"
  FROM temp.dv_usagers v
 WHERE v.US_MAT IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "Usagers" t WHERE t."Matricule" = v.US_MAT);

-- name: AjoutAdresses
INSERT INTO "Adresses" ("NoAdresse", "CodeAdresse", "TypeAdresse", "NoRue", "Rue", "Appartement", "Municipalite",
    "CodePostal", "CasierPostal", "Description", "DateMAJ")
SELECT s.AD_NOADR, s.AD_PUBC, s.AD_TYPE, s.AD_NOCIV, s.AD_RUE, s.AD_APPART, s.AD_MUNI,
       s.AD_CP, s.AD_CASIER, s.AD_DESC, dv_date(s.AD_MAJ)
  FROM dorvik.DV_ADR s
 WHERE s.AD_NOADR IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "Adresses" t WHERE t."NoAdresse" = s.AD_NOADR);

-- name: AjoutAdresseUsagers
INSERT INTO "AdressesUsagers" ("Matricule", "NoAdresse", "RangAdresse", "NbSelection")
SELECT s.AU_MAT, s.AU_NOADR, s.AU_RANG, s.AU_COMPT
  FROM dorvik.DV_AUSA s
 WHERE EXISTS (SELECT 1 FROM dorvik.DV_USAG u WHERE u.US_MAT = s.AU_MAT)
   AND NOT EXISTS (SELECT 1 FROM "AdressesUsagers" t WHERE t."Matricule" = s.AU_MAT AND t."NoAdresse" IS s.AU_NOADR);

-- name: AjoutCodesImpossibilité
INSERT INTO "CodesImpossibilite" ("Code", "Description")
SELECT s.IM_CDIMP, s.IM_IMPOS
  FROM dorvik.DV_IMPO s
 WHERE s.IM_CDIMP IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "CodesImpossibilite" t WHERE t."Code" = s.IM_CDIMP);

-- name: AjoutDeficiences
INSERT INTO "Defisciences" ("CodesDefisciences", "Defisciences", "TypeDefiscience")
SELECT s.DE_CDDEF, s.DE_DEFI, s.DE_TYPDEF
  FROM dorvik.DV_DEFI s
 WHERE s.DE_CDDEF IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "Defisciences" t WHERE t."CodesDefisciences" = s.DE_CDDEF);

-- name: AjoutDéménagements
INSERT INTO "Demenagements" ("Matricule", "NoAdresse", "NoRue", "Rue", "Appartement", "Municipalite", "CodePostal",
    "CasierPostal", "Residence", "Operateur", "DateMAJ", "DateEntreeVigueur")
SELECT s.PA_MAT, s.PA_NOADR, s.PA_NOCIV, s.PA_RUE, s.PA_APPART, s.PA_MUNI, s.PA_CP,
       s.PA_CASIER, s.PA_LIEU, s.PA_OPER, dv_date(s.PA_MAJ), dv_date(s.PA_DTE)
  FROM dorvik.DV_PADR s
 WHERE dv_val(s.PA_MAT) > 0
   AND NOT EXISTS (SELECT 1 FROM "Demenagements" t
                    WHERE dv_val(t."Matricule") = dv_val(s.PA_MAT) AND t."NoAdresse" IS s.PA_NOADR);

-- name: AjoutÉtablissement
-- The organisation with its working days: the first pairing of their rows.
INSERT INTO "Etablissements" ("CodeEtablissement", "Etablissement", "NoCivile", "Rue", "Appartement", "Municipalité",
    "CodePostal", "CasierPostal", "JoursOuvrables")
SELECT s.code, s.OR_NOM, s.OR_NOCIV, s.OR_RUE, s.OR_APP, s.OR_MUNI, s.OR_CP, s.OR_CASIER, s.OU_VECJR
  FROM (SELECT substr(o.OR_ABREGE, 1, 3) AS code, o.*, w.OU_VECJR
          FROM dorvik.DV_ORG o, dorvik.DV_OUVR w
         ORDER BY o.rowid, w.rowid LIMIT 1) s
 WHERE s.code IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "Etablissements" t WHERE t."CodeEtablissement" = s.code);

-- name: AjoutJoursFériés
INSERT INTO "JoursFériés" ("JournéeFériée", "NomJournéeFériée", "TransportOuvert?")
SELECT dv_date(s.FE_DATE), s.FE_FERIE, s.FE_PART IS 'O'
  FROM dorvik.DV_FERI s
 WHERE dv_date(s.FE_DATE) IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "JoursFériés" t WHERE t."JournéeFériée" = dv_date(s.FE_DATE));

-- name: AjoutModesPaiement
INSERT INTO "ModesPaiement" ("CodeModePaiement", "ModePaiement", "Montant")
SELECT s.MP_CDMOD, coalesce(s.MP_DESC, s.MP_CDMOD), round(s.MP_ARGENT, 4)
  FROM dorvik.DV_MPAIE s
 WHERE s.MP_CDMOD IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "ModesPaiement" t WHERE t."CodeModePaiement" = s.MP_CDMOD);

-- name: AjoutModiAdmission
-- params: TmpEtablissement text
-- The admission rows of users with a matricule (rows of no user, or of a user
-- without matricule, would have none).
INSERT INTO "ModificationsAdmissions" ("Matricule", "Etablissement", "DateReception", "RaisonModification", "DateDécision",
    "DateEntreeEnVigueur", "Officier", "TypeDécision", "TypeAdmission", "DateFinAdmission", "MoisSaison", "Accompagnement",
    "DateFinAcc", "Appareils", "RestreintTransport?", "ProthèseAuditive", "ProblèmeElocution", "Communication", "Autre",
    "TypeTransport", "AideChauffeur?", "DeplacementsNonAutorises", "Defiscience", "Recommandations",
    "NomEnfant1", "DateNaissEnfant1", "NomEnfant2", "DateNaissEnfant2", "NomEnfant3", "DateNaissEnfant3",
    "DateMAJ", "Operateur", "Justification")
SELECT v.US_MAT, :TmpEtablissement, "DateReception", "RaisonModification", "DateDécision",
       "DateEntreeEnVigueur", "Officier", "TypeDécision", "TypeAdmission", "DateFinAdmission", "MoisSaison", "Accompagnement",
       "DateFinAcc", "Appareils", "RestreintTransport?", "ProthèseAuditive", "ProblèmeElocution", "Communication", "Autre",
       "TypeTransport", "AideChauffeur?", "DeplacementsNonAutorises", "Defiscience", "Recommandations",
       "NomEnfant1", "DateNaissEnfant1", "NomEnfant2", "DateNaissEnfant2", "NomEnfant3", "DateNaissEnfant3",
       "DateMAJ", "Operateur", "Justification"
  FROM temp.dv_modifications_admissions v
 WHERE v.US_MAT IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "ModificationsAdmissions" t
                    WHERE t."Matricule" = v.US_MAT AND t."DateReception" IS v."DateReception");

-- name: AjoutModiReg
-- params: TmpEtablissement text
-- A reservation that already has a modification receives no further one.
INSERT INTO "ModificationsReg" ("NoReservationReg", "JourneeDeLaSemaine", "Matricule", "Etablissement", "HeureDepart",
    "HeureRendezVous", "HeureRepartition", "NoAdresseDepart", "NoAdresseArrivee", "Motif", "#Accompagnteurs",
    "EnfantAdmission", "EnfantAcc", "Appareil", "Route", "Course", "Embarquement", "Debarquement", "TypeTransport",
    "Commentaire", "ModePaiement", "ModePaiementAccompagnateur", "Transfert", "DateDebut", "DateFin", "DateMAJ",
    "Operateur", "TypeAcc", "TypeAdmission", "Indicateur", "DateModification")
SELECT dv_val(s.RE_NOTR), s.RE_JR, s.RE_MAT, :TmpEtablissement, dv_time(s.RE_HRDEP),
       dv_time(s.RE_HRVOUS), dv_time(s.RE_HRREP), s.RE_ADRDEP, s.RE_ADRDES, s.RE_MOTIF, s.RE_INDACC,
       s.RE_ENFTYP, s.RE_ENFACC, s.RE_APP, substr(s.RE_RCS, 1, 2), substr(s.RE_RCS, 3, 3),
       CASE WHEN length(s.RE_RCS) >= 6 THEN substr(s.RE_RCS, 6, 3) END,
       CASE WHEN length(s.RE_RCS) >= 9 THEN substr(s.RE_RCS, 9, 3) END, s.RE_TYPET,
       s.RE_COMM, s.RE_MPAIE, s.RE_MPAIEA, s.RE_TRANS IS 'O', dv_date(s.RE_DEB), dv_date(s.RE_FIN), dv_date(s.RE_MAJ),
       s.RE_OPER, (SELECT code FROM dv_code_accompagnement WHERE ancien = s.RE_DETACC), (SELECT code FROM dv_code_admission WHERE ancien = s.RE_DETYPE),
       CASE WHEN s.RE_TYMO IS 'O' THEN 'MT' ELSE 'MP' END, dv_date(s.RE_DTEMO)
  FROM dorvik.DV_RMOD s
 WHERE NOT EXISTS (SELECT 1 FROM "ModificationsReg" t WHERE t."NoReservationReg" = dv_val(s.RE_NOTR));

-- name: AjoutMotifs
INSERT INTO "Motifs" ("CodeMotif", "Motif", "TypeMotif")
SELECT s.MO_CDMOT, s.MO_MOTIF, s.MO_TYPMO
  FROM dorvik.DV_MOTI s
 WHERE s.MO_CDMOT IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "Motifs" t WHERE t."CodeMotif" = s.MO_CDMOT);

-- name: AjoutMunicipalités
INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité", "NomPostal", "HorsTerritoire?")
SELECT s.MU_CDMUN, s.MU_MUNI, s.MU_NMPOST, s.MU_HRSTER IS 'O'
  FROM dorvik.DV_MUNI s
 WHERE s.MU_CDMUN IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "Municipalités" t WHERE t."CodeMunicipal" = s.MU_CDMUN);

-- name: AjoutOccasionnels
-- params: TmpEtablissement text
-- Occasional reservations (rows without a regular reservation number) of known
-- users; a reservation without escort or admission code of its own takes those
-- of its user's latest admission row.
INSERT INTO "ReservationsUsagersOccasionnels" ("NoReservationOcc", "Matricule", "Etablissement", "NomVisiteur",
    "DateTransport", "HeureDepart", "HeureRendezVous", "HeureRepartition", "NoAdresseDepart", "NoAdresseArrivee",
    "Motif", "#Accompagnteurs", "EnfantAdmission", "EnfantAcc", "Appareil", "Route", "Course", "Embarquement",
    "Debarquement", "ModePaiement", "ModePaiementAccompagnateur", "Commentaire", "DateMAJ", "Operateur",
    "CodeImpossibilite", "VoyageBlanc", "Transfert", "TypeTransport", "TypeAcc", "TypeAdmission")
SELECT dv_val(s.OC_NOTR), s.OC_MAT, :TmpEtablissement, s.OC_VISIT,
       dv_date(s.OC_DATE), dv_time(s.OC_HRDEP), dv_time(s.OC_HRVOUS), dv_time(s.OC_HRREP), s.OC_ADRDEP, s.OC_ADRDES,
       s.OC_MOTIF, s.OC_INDACC, s.OC_ENFTYP, s.OC_ENFACC, s.OC_APP, substr(s.OC_RCS, 1, 2), substr(s.OC_RCS, 3, 3),
       CASE WHEN length(s.OC_RCS) >= 6 THEN substr(s.OC_RCS, 6, 3) END,
       CASE WHEN length(s.OC_RCS) >= 9 THEN substr(s.OC_RCS, 9, 3) END, s.OC_MPAIE, s.OC_MPAIEA, s.OC_COMM,
       dv_date(s.OC_MAJ), s.OC_OPER, s.OC_CIMP, s.OC_VBLANC IS 'O', s.OC_TRANS IS 'O', s.OC_TYPET,
       coalesce((SELECT code FROM dv_code_accompagnement WHERE ancien = s.OC_DETACC), (SELECT code FROM dv_code_accompagnement WHERE ancien = a.DA_DETACC)),
       coalesce((SELECT code FROM dv_code_admission WHERE ancien = s.OC_DETYPE), (SELECT code FROM dv_code_admission WHERE ancien = a.DA_DETYPE))
  FROM dorvik.DV_OCC s
  JOIN dorvik.DV_USAG u ON u.US_MAT = s.OC_MAT
  LEFT JOIN dorvik.DV_DADM a ON a.DA_NO = u.US_NODOS AND a.DA_DATE = u.US_LIDTE
 WHERE s.OC_NOREG IS NULL
   AND NOT EXISTS (SELECT 1 FROM "ReservationsUsagersOccasionnels" t WHERE t."NoReservationOcc" = dv_val(s.OC_NOTR));

-- name: AjoutRéguliers
-- params: TmpEtablissement text
-- Regular reservations with a number, of known users; codes fall back on the
-- user's latest admission row as for occasional ones.
INSERT INTO "ReservationsUsagersRéguliers" ("NoReservationReg", "JourneeDeLaSemaine", "Matricule", "Etablissement",
    "HeureDepart", "HeureRendezVous", "HeureRepartition", "NoAdresseDepart", "NoAdresseArrivee", "Motif",
    "#Accompagnteurs", "EnfantAdmission", "EnfantAcc", "Appareil", "Route", "Course", "Embarquement", "Debarquement",
    "TypeTransport", "Commentaire", "ModePaiement", "ModePaiementAccompagnateur", "Transfert", "DateDebut", "DateFin",
    "DateMAJ", "Operateur", "TypeAcc", "TypeAdmission")
SELECT dv_val(s.RE_NOTR), s.RE_JR, s.RE_MAT, :TmpEtablissement,
       dv_time(s.RE_HRDEP), dv_time(s.RE_HRVOUS), dv_time(s.RE_HRREP), s.RE_ADRDEP, s.RE_ADRDES, s.RE_MOTIF,
       s.RE_INDACC, s.RE_ENFTYP, s.RE_ENFACC, s.RE_APP, substr(s.RE_RCS, 1, 2), substr(s.RE_RCS, 3, 3),
       CASE WHEN length(s.RE_RCS) >= 6 THEN substr(s.RE_RCS, 6, 3) END,
       CASE WHEN length(s.RE_RCS) >= 9 THEN substr(s.RE_RCS, 9, 3) END,
       s.RE_TYPET, s.RE_COMM, s.RE_MPAIE, s.RE_MPAIEA, s.RE_TRANS IS 'O', dv_date(s.RE_DEB), dv_date(s.RE_FIN),
       dv_date(s.RE_MAJ), s.RE_OPER,
       coalesce((SELECT code FROM dv_code_accompagnement WHERE ancien = s.RE_DETACC), (SELECT code FROM dv_code_accompagnement WHERE ancien = a.DA_DETACC)),
       coalesce((SELECT code FROM dv_code_admission WHERE ancien = s.RE_DETYPE), (SELECT code FROM dv_code_admission WHERE ancien = a.DA_DETYPE))
  FROM dorvik.DV_REG s
  JOIN dorvik.DV_USAG u ON u.US_MAT = s.RE_MAT
  LEFT JOIN dorvik.DV_DADM a ON a.DA_NO = u.US_NODOS AND a.DA_DATE = u.US_LIDTE
 WHERE s.RE_NOTR IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "ReservationsUsagersRéguliers" t WHERE t."NoReservationReg" = dv_val(s.RE_NOTR));

-- name: AjoutRépartitionReg
-- params: TmpEtablissement text
-- The one-day dispatch rows of regular reservations.
INSERT INTO "RépartitionRéguliers" ("NoReservationReg", "DateTransport", "HeureRepartition", "CodeImpossibilite",
    "Route", "Course", "Embarquement", "Debarquement", "Etablissement")
SELECT dv_val(s.OC_NOREG), dv_date(s.OC_DATE), dv_time(s.OC_HRREP), s.OC_CIMP,
       substr(s.OC_RCS, 1, 2), substr(s.OC_RCS, 3, 3),
       CASE WHEN length(s.OC_RCS) >= 6 THEN substr(s.OC_RCS, 6, 3) END,
       CASE WHEN length(s.OC_RCS) >= 9 THEN substr(s.OC_RCS, 9, 3) END, :TmpEtablissement
  FROM dorvik.DV_OCC s
 WHERE s.OC_NOREG IS NOT NULL
   AND EXISTS (SELECT 1 FROM dorvik.DV_REG r WHERE r.RE_NOTR = s.OC_NOREG)
   AND NOT EXISTS (SELECT 1 FROM "RépartitionRéguliers" t
                    WHERE t."NoReservationReg" = dv_val(s.OC_NOREG) AND t."DateTransport" IS dv_date(s.OC_DATE));

-- name: AjoutRetraitsReg
INSERT INTO "RetraitsReg" ("DateDebut", "DateFin", "NoReservation", "TypeRetrait")
SELECT dv_date(s.RR_DATED), dv_date(s.RR_DATEF), dv_val(s.RR_NOTR), CASE WHEN s.RR_TYRE IS 'T' THEN 'RT' ELSE 'RP' END
  FROM dorvik.DV_RRET s
 WHERE NOT EXISTS (SELECT 1 FROM "RetraitsReg" t
                    WHERE t."NoReservation" = dv_val(s.RR_NOTR)
                      AND t."DateDebut" IS dv_date(s.RR_DATED) AND t."DateFin" IS dv_date(s.RR_DATEF));

-- name: AjoutRoutes
INSERT INTO "Routes" ("NuméroRoute", "Véhicule", "NomRoute", "DescriptionRoute", "Colonne1", "Colonne2", "Colonne3",
    "Colonne4", "Colonne5", "Colonne6", "Colonne7", "Affiche")
SELECT s.RO_NO, s.RO_VEH, s.RO_NOMRO, s.RO_DESC, s.RO_COL1, s.RO_COL2, s.RO_COL3,
       s.RO_COL4, s.RO_COL5, s.RO_COL6, s.RO_COL7, 1
  FROM dorvik.DV_ROUTE s
 WHERE s.RO_NO IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "Routes" t WHERE t."NuméroRoute" = s.RO_NO);

-- name: AjoutAnnulations
-- One-day cancellations of regular reservations, stored as one-day withdrawals.
INSERT INTO "RetraitsReg" ("DateDebut", "NoReservation", "TypeRetrait")
SELECT dv_date(s.RA_DATE), dv_val(s.RA_NOTR), 'RJ'
  FROM dorvik.DV_RANN s
 WHERE NOT EXISTS (SELECT 1 FROM "RetraitsReg" t
                    WHERE t."NoReservation" = dv_val(s.RA_NOTR) AND t."DateDebut" IS dv_date(s.RA_DATE));

-- name: AjoutStatistiques
-- params: TmpEtablissement text
-- The trips made, under the earlier program's trip numbers.
INSERT INTO "TransportsEffectués" ("Notransport", "NoReservationReg", "Matricule", "Etablissement", "NomVisiteur",
    "DateTransport", "HeureRepartition", "HeureDebarque", "AdresseDepart", "MunicipaliteDepart", "HorsTerrDepart",
    "AdresseArrivee", "MunicipaliteArrivee", "HorsTerrArrivee", "MunicipaliteUsager", "Motif", "TypeAcc", "DateFinAcc",
    "NombreAcc", "TypeAdmission", "Appareil", "Route", "Course", "Embarquement", "Debarquement", "ModePaiement",
    "ModePaieAcc", "Transfert", "CodeImpossibilite", "VoyageBlanc")
SELECT dv_val(s.ST_NOTR), dv_val(s.ST_NOREG), s.ST_MAT, :TmpEtablissement, s.ST_VISIT,
       dv_date(s.ST_DATE), dv_time(s.ST_HRREP), dv_time(s.ST_HRDEB), s.ST_ADDEP, s.ST_MUNDEP, s.ST_TERDEP IS 'O',
       s.ST_ADDES, s.ST_MUNDES, s.ST_TERDES IS 'O', s.ST_MUNMAN, s.ST_MOTIF, (SELECT code FROM dv_code_accompagnement WHERE ancien = s.ST_DETACC),
       dv_date(s.ST_DTEACC), s.ST_INDACC, (SELECT code FROM dv_code_admission WHERE ancien = s.ST_DETYPE), s.ST_APP,
       substr(s.ST_RCS, 1, 2), substr(s.ST_RCS, 3, 3),
       CASE WHEN length(s.ST_RCS) >= 6 THEN substr(s.ST_RCS, 6, 3) END,
       CASE WHEN length(s.ST_RCS) >= 9 THEN substr(s.ST_RCS, 9, 3) END, s.ST_MPAIE,
       s.ST_MPAIEA, s.ST_TRANS IS 'O', s.ST_CIMP, s.ST_VBLANC IS 'O'
  FROM dorvik.DV_STAT s
 WHERE NOT EXISTS (SELECT 1 FROM "TransportsEffectués" t WHERE t."Notransport" = dv_val(s.ST_NOTR));

-- name: AjoutAnnulationsOcc
-- Cancellations of occasional trips; one of the same user on the same day is
-- already there.
INSERT INTO "AnnulationsOcc" ("DateAnnulation", "Matricule")
SELECT dv_date(s.AN_DATE), s.AN_MAT
  FROM dorvik.DV_ANN s
 WHERE NOT EXISTS (SELECT 1 FROM "AnnulationsOcc" t
                    WHERE t."DateAnnulation" IS dv_date(s.AN_DATE) AND t."Matricule" IS s.AN_MAT);

-- name: AjoutStatAnnulations
INSERT INTO "StatAnnulations" ("DateAnnulation", "NombreAnnulations")
SELECT dv_date(s.SA_DATE), s.SA_NB
  FROM dorvik.DV_SANN s
 WHERE NOT EXISTS (SELECT 1 FROM "StatAnnulations" t WHERE t."DateAnnulation" IS dv_date(s.SA_DATE));

-- name: AjoutOperateurs
-- Every imported operator holds every right; the password is kept hashed.
INSERT INTO "Operateurs" ("CodeOp", "NomOp", "Password",
    "AccesUsagers", "AccesUsagersCreer", "AccesUsagersModifier", "AccesUsagersRetirer",
    "AccesReservation", "AccesReservationCreer", "AccesReservationModifier", "AccesReservationRetirer",
    "AccesOptions", "AccesOptionsCreer", "AccesOptionsModifier", "AccesOptionsRetirer",
    "AccesImprimer", "AccesMAJ", "AccesModifierOperateur", "AccesImporter")
SELECT s.OP_OPER, s.OP_NOM, dv_password(s.OP_PASSE), 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
  FROM dorvik.DV_OPER s
 WHERE s.OP_OPER IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "Operateurs" t WHERE t."CodeOp" = s.OP_OPER);

-- name: AjoutOptions
-- Not run: the import writes the settings into the one Options row.
INSERT INTO "Options" ("DateDerniereGeneration", "DateDerniereMAJ", "DateDerniereEpurationStat", "EcartRappel", "ModePaiement")
SELECT dv_date(g.GE_DATE), dv_date(g.GE_STAT), dv_date(g.GE_MSTAT), dv_minutes_to_time(r.RA_TDR), o.OR_MPAIE IS 'O'
  FROM dorvik.DV_GENER g, dorvik.DV_RAPP r, dorvik.DV_ORG o;

-- name: RetraitOptions
-- Not run.
DELETE FROM "Options";

-- name: AjoutStatsComplementaires
-- params: TmpEtablissement text
INSERT INTO "StatsComplementaires" ("DateStats", "Route", "NbKilo", "NbKiloHorsTerr", "TotalHeureService", "HeureDebut",
    "HeureFin", "NomChauffeur", "NoVehicule", "Etablissement")
SELECT dv_date(s.SC_DATE), s.SC_ROUTE, s.SC_KILO, s.SC_KILOH, dv_hhmm(s.SC_HEURE), dv_hhmm(s.SC_HDEB),
       dv_hhmm(s.SC_HFIN), s.SC_NOM, s.SC_NOVEH, :TmpEtablissement
  FROM dorvik.DV_SCOM s
 WHERE NOT EXISTS (SELECT 1 FROM "StatsComplementaires" t
                    WHERE t."DateStats" IS dv_date(s.SC_DATE) AND t."Route" IS s.SC_ROUTE);

-- name: MAJDatesModiAdmission
-- An imported admission change that would take effect after its user's
-- admission in force takes the user's date.
UPDATE "ModificationsAdmissions" AS m
   SET "DateEntreeEnVigueur" = (SELECT u."DateEntreeEnVigueur" FROM "Usagers" u WHERE u."Matricule" = m."Matricule")
 WHERE m."NoModi" IN (SELECT cle FROM temp.dv_nouveaux WHERE quoi = 'ModificationsAdmissions')
   AND m."DateEntreeEnVigueur" > (SELECT u."DateEntreeEnVigueur" FROM "Usagers" u WHERE u."Matricule" = m."Matricule");

-- name: MAJMontantStats
-- The imported trips made take the fares of their payment modes and the
-- vehicle of their route.
UPDATE "TransportsEffectués" AS e
   SET "Montant" = (SELECT p."Montant" FROM "ModesPaiement" p WHERE p."CodeModePaiement" = e."ModePaiement"),
       "MontantAcc" = (SELECT p."Montant" FROM "ModesPaiement" p WHERE p."CodeModePaiement" = e."ModePaieAcc"),
       "TypeTransport" = (SELECT r."Véhicule" FROM "Routes" r WHERE r."NuméroRoute" = e."Route")
 WHERE e."Notransport" IN (SELECT cle FROM temp.dv_nouveaux WHERE quoi = 'TransportsEffectués');

-- name: MAJMontantOcc
UPDATE "ReservationsUsagersOccasionnels" AS o
   SET "Montant" = (SELECT p."Montant" FROM "ModesPaiement" p WHERE p."CodeModePaiement" = o."ModePaiement"),
       "MontantAcc" = (SELECT p."Montant" FROM "ModesPaiement" p WHERE p."CodeModePaiement" = o."ModePaiementAccompagnateur")
 WHERE o."NoReservationOcc" IN (SELECT cle FROM temp.dv_nouveaux WHERE quoi = 'ReservationsUsagersOccasionnels');

-- name: MAJMontantReg
UPDATE "ReservationsUsagersRéguliers" AS r
   SET "Montant" = (SELECT p."Montant" FROM "ModesPaiement" p WHERE p."CodeModePaiement" = r."ModePaiement"),
       "MontantAcc" = (SELECT p."Montant" FROM "ModesPaiement" p WHERE p."CodeModePaiement" = r."ModePaiementAccompagnateur")
 WHERE r."NoReservationReg" IN (SELECT cle FROM temp.dv_nouveaux WHERE quoi = 'ReservationsUsagersRéguliers');

-- name: AjoutCodesBudgetaires
INSERT INTO "CodesBudgetaires" ("Code", "Description")
SELECT s.CB_CODE, s.CB_DESC
  FROM dorvik.DV_CBUD s
 WHERE s.CB_CODE IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "CodesBudgetaires" t WHERE t."Code" = s.CB_CODE);

-- name: AjoutDonneesFinancieres
INSERT INTO "DonneesFinancieres" ("CodeBudgetaire", "Date", "Montant", "Description")
SELECT s.DF_CDBUD, dv_date(s.DF_DATE), round(s.DF_MONT, 4), s.DF_DESC
  FROM dorvik.DV_DFIN s
 WHERE NOT EXISTS (SELECT 1 FROM "DonneesFinancieres" t
                    WHERE t."CodeBudgetaire" IS s.DF_CDBUD AND t."Date" IS dv_date(s.DF_DATE) AND t."Montant" IS round(s.DF_MONT, 4));

-- name: AjoutInvBureau
INSERT INTO "InvBureau" ("DateAchat", "Description", "Cout")
SELECT dv_date(s.IB_DATE), s.IB_DESC, round(s.IB_COUT, 4)
  FROM dorvik.DV_IBUR s
 WHERE NOT EXISTS (SELECT 1 FROM "InvBureau" t WHERE t."DateAchat" IS dv_date(s.IB_DATE) AND t."Cout" IS round(s.IB_COUT, 4));

-- name: AjoutInvCommunication
INSERT INTO "InvCommunication" ("DateAchat", "Description", "Cout", "Marque", "Versements", "Duree")
SELECT dv_date(s.IC_DATE), s.IC_DESC, round(s.IC_COUT, 4), s.IC_MARQ, round(s.IC_VERS, 4), s.IC_DUREE
  FROM dorvik.DV_ICOM s
 WHERE NOT EXISTS (SELECT 1 FROM "InvCommunication" t
                    WHERE t."DateAchat" IS dv_date(s.IC_DATE) AND t."Cout" IS round(s.IC_COUT, 4)
                      AND t."Versements" IS round(s.IC_VERS, 4) AND t."Duree" IS s.IC_DUREE);

-- name: AjoutEquipementsVehicule
INSERT INTO "EquipementsVehicule" ("NoVehicule", "NoSerie", "Marque", "Modele", "DateAchat", "Cout", "Description")
SELECT s.IE_NOADM, s.IE_NOSERIE, s.IE_MARQ, s.IE_MODEL, dv_date(s.IE_DTACQ), round(s.IE_COUT, 4), s.IE_DESC
  FROM dorvik.DV_IEQV s
 WHERE NOT EXISTS (SELECT 1 FROM "EquipementsVehicule" t
                    WHERE t."NoVehicule" IS s.IE_NOADM AND t."DateAchat" IS dv_date(s.IE_DTACQ) AND t."Cout" IS round(s.IE_COUT, 4));

-- name: AjoutKiloVehicule
INSERT INTO "KiloVehicule" ("NoVehicule", "Annee", "Versement", "KiloPrevu", "KiloFait")
SELECT s.KI_NOADM, s.KI_ANNEE, round(s.KI_VERS, 4), s.KI_PREVU, s.KI_FAIT
  FROM dorvik.DV_KILO s
 WHERE NOT EXISTS (SELECT 1 FROM "KiloVehicule" t
                    WHERE t."NoVehicule" IS s.KI_NOADM AND t."Annee" IS s.KI_ANNEE AND t."KiloPrevu" IS s.KI_PREVU
                      AND t."KiloFait" IS s.KI_FAIT AND t."Versement" IS round(s.KI_VERS, 4));

-- name: AjoutNoTelephone
INSERT INTO "NoTelephone" ("Matricule", "Numero", "Type", "Poste", "Description", "Responsable")
SELECT s.TE_MAT, s.TE_TEL, s.TE_TYPE, s.TE_POSTE, s.TE_DESC, s.TE_RESP
  FROM dorvik.DV_TEL s
 WHERE NOT EXISTS (SELECT 1 FROM "NoTelephone" t WHERE t."Matricule" IS s.TE_MAT AND t."Type" IS s.TE_TYPE);

-- name: AjoutVehicules
INSERT INTO "Vehicules" ("NoVehicule", "Immatriculation", "Modele", "Poids", "NbRoues", "NbCylindres", "Carburant",
    "AnneeFabrication", "NbFauteuils", "NbAmbulants", "DateAchat", "Cout", "MontantEmprunt", "Duree", "TauxInteret",
    "DatePremierVersement")
SELECT s.VE_NOADM, s.VE_IMMAT, s.VE_MODEL, s.VE_POIDS, s.VE_ROUES, s.VE_CYLIND, s.VE_CARBUR,
       s.VE_ANFABR, s.VE_FROUL, s.VE_AMBUL, dv_date(s.VE_DTACQ), round(s.VE_COUT, 4), round(s.VE_MTEMPR, 4), s.VE_DUREE,
       s.VE_TXINT, dv_date(s.VE_DTVERS)
  FROM dorvik.DV_VEHI s
 WHERE s.VE_NOADM IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "Vehicules" t WHERE t."NoVehicule" = s.VE_NOADM);

-- name: AjoutCoursesReg
-- One run per route and run code of the regular reservations, with the
-- earliest and latest dispatch times of its rows.
INSERT INTO "Courses" ("CodeRoute", "CodeCourse", "DescriptionCourse", "HeureDebut", "HeureFin", "Affiche")
SELECT route, course, course, min(heure), max(heure), 1
  FROM (SELECT substr(s.RE_RCS, 1, 2) AS route, substr(s.RE_RCS, 3, 3) AS course, dv_time(s.RE_HRREP) AS heure
          FROM dorvik.DV_REG s WHERE s.RE_RCS IS NOT NULL) c
 WHERE NOT EXISTS (SELECT 1 FROM "Courses" t WHERE t."CodeRoute" = c.route AND t."CodeCourse" = c.course)
 GROUP BY route, course;

-- name: AjoutCoursesStats
-- Runs known only from the trips made are added hidden and without hours.
INSERT INTO "Courses" ("CodeRoute", "CodeCourse", "DescriptionCourse", "Affiche")
SELECT DISTINCT route, course, course, 0
  FROM (SELECT substr(s.ST_RCS, 1, 2) AS route, substr(s.ST_RCS, 3, 3) AS course
          FROM dorvik.DV_STAT s WHERE s.ST_RCS IS NOT NULL) c
 WHERE NOT EXISTS (SELECT 1 FROM "Courses" t WHERE t."CodeRoute" = c.route AND t."CodeCourse" = c.course);

-- name: AjoutCoursesOcc
INSERT INTO "Courses" ("CodeRoute", "CodeCourse", "DescriptionCourse", "HeureDebut", "HeureFin", "Affiche")
SELECT route, course, course, min(heure), max(heure), 1
  FROM (SELECT substr(s.OC_RCS, 1, 2) AS route, substr(s.OC_RCS, 3, 3) AS course, dv_time(s.OC_HRREP) AS heure
          FROM dorvik.DV_OCC s WHERE s.OC_RCS IS NOT NULL) c
 WHERE NOT EXISTS (SELECT 1 FROM "Courses" t WHERE t."CodeRoute" = c.route AND t."CodeCourse" = c.course)
 GROUP BY route, course;

-- name: AjoutCoursesModiReg
INSERT INTO "Courses" ("CodeRoute", "CodeCourse", "DescriptionCourse", "HeureDebut", "HeureFin", "Affiche")
SELECT route, course, course, min(heure), max(heure), 1
  FROM (SELECT substr(s.RE_RCS, 1, 2) AS route, substr(s.RE_RCS, 3, 3) AS course, dv_time(s.RE_HRREP) AS heure
          FROM dorvik.DV_RMOD s WHERE s.RE_RCS IS NOT NULL) c
 WHERE NOT EXISTS (SELECT 1 FROM "Courses" t WHERE t."CodeRoute" = c.route AND t."CodeCourse" = c.course)
 GROUP BY route, course;

-- name: QueryOptionsDorvik
-- The earlier program's settings: the dates, the recall gap (minutes) as a
-- time, and whether the payment mode is asked. The import reads the first row.
SELECT dv_date(g.GE_DATE) AS GE_DATE, dv_date(g.GE_STAT) AS GE_STAT, dv_date(g.GE_MSTAT) AS GE_MSTAT,
       dv_minutes_to_time(r.RA_TDR) AS EcartRappel, o.OR_MPAIE IS 'O' AS ModePaiement
  FROM dorvik.DV_GENER g, dorvik.DV_RAPP r, dorvik.DV_ORG o
 ORDER BY g.rowid, r.rowid, o.rowid;

-- name: AjoutUsagersSansMatricule
-- params: TmpEtablissement text
-- The users without matricule, stored under their file number, each with the
-- latest admission row of his file number.
INSERT INTO "Usagers" ("Matricule", "Etablissement", "Nom", "Prenom", "NAM", "DateNaissance", "NoLaisserPasser",
    "ModePaiement", "Commentaires", "Courrier", "VoyageBlanc", "TotalTransport", "Annulations", "DateMAJ",
    "DateDernierTransport", "Operateur", "EtatDossier", "CodeFermeture", "DateFermeture", "DateMiseAZeroStat",
    "NoRue", "Rue", "Appartement", "NomResidence", "Municipalite", "CodePostal", "CasierPostal",
    "NoTel1", "PosteTel1", "DescriptionTel1", "ResponsableTel1", "NoTel2", "PosteTel2", "ResponsableTel2", "DescriptionTel2",
    "TypeAdmission", "Accompagnement", "DateFinAcc", "DateDécision", "DateReception", "MoisSaison", "Appareil",
    "NomEnfant1", "DateNaissEnfant1", "NomEnfant2", "DateNaissEnfant2", "NomEnfant3", "DateNaissEnfant3",
    "Defiscience", "DateEntreeEnVigueur", "DateFinAdmission", "ProthèseAuditive", "ProblèmeElocution",
    "Communication", "Autre", "AideChauffeur?", "DeplacementsNonAutorises", "TypeTransport", "DateAdmission")
SELECT v.US_NODOS, :TmpEtablissement, "Nom", "Prenom", "NAM", "DateNaissance", "NoLaisserPasser",
       "ModePaiement", "Commentaires", "Courrier", "VoyageBlanc", "TotalTransport", "Annulations", "DateMAJ",
       "DateDernierTransport", "Operateur", "EtatDossier", "CodeFermeture", "DateFermeture", "DateMiseAZeroStat",
       "NoRue", "Rue", "Appartement", "NomResidence", "Municipalite", "CodePostal", "CasierPostal",
       "NoTel1", "PosteTel1", "DescriptionTel1", "ResponsableTel1", "NoTel2", "PosteTel2", "ResponsableTel2", "DescriptionTel2",
       "TypeAdmission", "Accompagnement", "DateFinAcc", "DateDécision", "DateReception", "MoisSaison", "Appareil",
       "NomEnfant1", "DateNaissEnfant1", "NomEnfant2", "DateNaissEnfant2", "NomEnfant3", "DateNaissEnfant3",
       "Defiscience", "DateEntreeEnVigueur", "DateFinAdmission", "ProthèseAuditive", "ProblèmeElocution",
       "Communication", "Autre", "AideChauffeur?", "DeplacementsNonAutorises", "TypeTransport", "DateAdmission"
  FROM temp.dv_usagers v
 WHERE v.US_MAT IS NULL AND v.US_NODOS IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM "Usagers" t WHERE t."Matricule" = v.US_NODOS);
-- name: AjoutModiAdmissionSansMatricule
-- params: TmpEtablissement text
-- The admission rows of users without matricule, under their file number.
INSERT INTO "ModificationsAdmissions" ("Matricule", "Etablissement", "DateReception", "RaisonModification", "DateDécision",
    "DateEntreeEnVigueur", "Officier", "TypeDécision", "TypeAdmission", "DateFinAdmission", "MoisSaison", "Accompagnement",
    "DateFinAcc", "Appareils", "RestreintTransport?", "ProthèseAuditive", "ProblèmeElocution", "Communication", "Autre",
    "TypeTransport", "AideChauffeur?", "DeplacementsNonAutorises", "Defiscience", "Recommandations",
    "NomEnfant1", "DateNaissEnfant1", "NomEnfant2", "DateNaissEnfant2", "NomEnfant3", "DateNaissEnfant3",
    "DateMAJ", "Operateur", "Justification")
SELECT v.US_NODOS, :TmpEtablissement, "DateReception", "RaisonModification", "DateDécision",
       "DateEntreeEnVigueur", "Officier", "TypeDécision", "TypeAdmission", "DateFinAdmission", "MoisSaison", "Accompagnement",
       "DateFinAcc", "Appareils", "RestreintTransport?", "ProthèseAuditive", "ProblèmeElocution", "Communication", "Autre",
       "TypeTransport", "AideChauffeur?", "DeplacementsNonAutorises", "Defiscience", "Recommandations",
       "NomEnfant1", "DateNaissEnfant1", "NomEnfant2", "DateNaissEnfant2", "NomEnfant3", "DateNaissEnfant3",
       "DateMAJ", "Operateur", "Justification"
  FROM temp.dv_modifications_admissions v
 WHERE v.US_MAT IS NULL
   AND NOT EXISTS (SELECT 1 FROM "ModificationsAdmissions" t
                    WHERE t."Matricule" = v.US_NODOS AND t."DateReception" IS v."DateReception");
