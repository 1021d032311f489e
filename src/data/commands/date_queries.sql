-- Legs due on one date and trips made on one date.
--
-- A regular row is due on :TmpDateTransport when its weekday matches, the date
-- lies in its period, the weeks since its start are a multiple of its interval
-- (weeks start on Sunday), no withdrawal or dated change takes it away, and its
-- user may travel that day: the fragments of legs_due.sql, which the
-- trips-made inserts (trips_update.sql) share.
--
-- Shared rules, as each branch writes them:
--   dispatch row of the date: overrides time, route, run, orders, impossibility
--     and escort refusal, empty values included;
--   address text: a home address ("D") of a user with a move in force shows the
--     first stored move in force; the code columns keep the stored address.

-- name: QueryReservationDate
-- params: TmpDateTransport date
-- identity: NoReservationReg, TypeUsager
SELECT
    'Rég.' AS "TypeUsager",
    CASE WHEN aa."TypeAdresse" = 'D' AND mv."NoDemenagement" IS NOT NULL
         THEN IFNULL(mv."NoRue", '') || ' ' || IFNULL(mv."Rue", '') || ' ' || IFNULL(mv."Appartement", '') || ', ' || IFNULL(mv."Municipalite", '')
         ELSE IFNULL(aa."NoRue", '') || ' ' || IFNULL(aa."Rue", '') || ' ' || IFNULL(aa."Appartement", '') || ', ' || IFNULL(aa."Municipalite", '')
    END AS "AdresseArrivee",
    CASE WHEN ad."TypeAdresse" = 'D' AND mv."NoDemenagement" IS NOT NULL
         THEN IFNULL(mv."NoRue", '') || ' ' || IFNULL(mv."Rue", '') || ' ' || IFNULL(mv."Appartement", '') || ', ' || IFNULL(mv."Municipalite", '')
         ELSE IFNULL(ad."NoRue", '') || ' ' || IFNULL(ad."Rue", '') || ' ' || IFNULL(ad."Appartement", '') || ', ' || IFNULL(ad."Municipalite", '')
    END AS "AdresseDepart",
    md."Municipalité" AS "NomMunicipaliteDepart",
    ma."Municipalité" AS "NomMunicipaliteArrivee",
    sd."NomSecteur" AS "NomSecteurDepart",
    sa."NomSecteur" AS "NomSecteurArrivee",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN r."HeureRepartition" ELSE p."HeureRepartition" END AS "HeureRepartition",
    strftime('%H:%M', CASE WHEN p."NoRepartitionReg" IS NULL THEN r."HeureRepartition" ELSE p."HeureRepartition" END) AS "HeureAffichee",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN r."Route" ELSE p."Route" END AS "Route",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN r."Course" ELSE p."Course" END AS "Course",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN r."Embarquement" ELSE p."Embarquement" END AS "Embarque",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN r."Debarquement" ELSE p."Debarquement" END AS "Debarque",
    r."Commentaire", r."TypeTransport", u."EtatDossier",
    r."Motif", r."HeureDepart", r."HeureRendezVous", r."EnfantAdmission", r."EnfantAcc",
    r."TypeAdmission", r."Etablissement", et."Etablissement" AS "NomEtablissement",
    r."#Accompagnteurs", r."TypeAcc", r."Appareil", r."ModePaiement", r."ModePaiementAccompagnateur",
    r."Montant", r."MontantAcc", r."HeureTransfert", r."Transfert", r."Operateur", r."DateMAJ",
    r."Matricule", u."NoTel1", u."PosteTel1", u."Nom", u."Prenom",
    CASE WHEN IFNULL(r."NomVisiteur", '') <> '' THEN r."NomVisiteur"
         ELSE IFNULL(u."Nom", '') || ', ' || IFNULL(u."Prenom", '') END AS "NomPrenom",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN '' ELSE p."CodeImpossibilite" END AS "CodeImpossibilite",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN '' ELSE ci."Description" END AS "NomImpossibilite",
    p."RefusAcc" AS "RefusAcc",
    CASE CAST(strftime('%w', :TmpDateTransport) AS INTEGER)
         WHEN 0 THEN 'dimanche' WHEN 1 THEN 'lundi' WHEN 2 THEN 'mardi' WHEN 3 THEN 'mercredi'
         WHEN 4 THEN 'jeudi' WHEN 5 THEN 'vendredi' WHEN 6 THEN 'samedi' END AS "NomJournee",
    :TmpDateTransport AS "DateTransport",
    r."DateDebut", r."DateFin", r."NoReservationReg",
    r."NoAdresseDepart", r."NoAdresseArrivee", r."NoAdresseTransfert", r."TypeCommentaire",
    r."JourneeDeLaSemaine", u."Defiscience",
    ad."Municipalite" AS "MunicipaliteDepart", aa."Municipalite" AS "MunicipaliteArrivee",
    ad."Secteur" AS "SecteurDepart", aa."Secteur" AS "SecteurArrivee"
FROM "ReservationsUsagersRéguliers" AS r
    JOIN "Usagers" AS u ON u."Matricule" = r."Matricule"
    LEFT JOIN "Adresses" AS ad ON ad."NoAdresse" = r."NoAdresseDepart"
    LEFT JOIN "Adresses" AS aa ON aa."NoAdresse" = r."NoAdresseArrivee"
    LEFT JOIN "Municipalités" AS md ON md."CodeMunicipal" = ad."Municipalite"
    LEFT JOIN "Municipalités" AS ma ON ma."CodeMunicipal" = aa."Municipalite"
    LEFT JOIN "Secteurs" AS sd ON sd."CodeSecteur" = ad."Secteur"
    LEFT JOIN "Secteurs" AS sa ON sa."CodeSecteur" = aa."Secteur"
    LEFT JOIN "Etablissements" AS et ON et."CodeEtablissement" = r."Etablissement"
    LEFT JOIN "RépartitionRéguliers" AS p
        ON p."NoReservationReg" = r."NoReservationReg" AND p."DateTransport" = :TmpDateTransport
    LEFT JOIN "CodesImpossibilite" AS ci ON ci."Code" = p."CodeImpossibilite"
    LEFT JOIN "Demenagements" AS mv ON mv."NoDemenagement" =
        (SELECT MIN(m0."NoDemenagement") FROM "Demenagements" AS m0
          WHERE m0."Matricule" = r."Matricule" AND m0."DateEntreeVigueur" <= :TmpDateTransport)
WHERE {{RegularLegDue}}
UNION ALL
SELECT
    'Occ',
    CASE WHEN aa."TypeAdresse" = 'D' AND mv."NoDemenagement" IS NOT NULL
         THEN IFNULL(mv."NoRue", '') || ' ' || IFNULL(mv."Rue", '') || ' ' || IFNULL(mv."Appartement", '') || ', ' || IFNULL(mv."Municipalite", '')
         ELSE IFNULL(aa."NoRue", '') || ' ' || IFNULL(aa."Rue", '') || ' ' || IFNULL(aa."Appartement", '') || ', ' || IFNULL(aa."Municipalite", '')
    END,
    CASE WHEN ad."TypeAdresse" = 'D' AND mv."NoDemenagement" IS NOT NULL
         THEN IFNULL(mv."NoRue", '') || ' ' || IFNULL(mv."Rue", '') || ' ' || IFNULL(mv."Appartement", '') || ', ' || IFNULL(mv."Municipalite", '')
         ELSE IFNULL(ad."NoRue", '') || ' ' || IFNULL(ad."Rue", '') || ' ' || IFNULL(ad."Appartement", '') || ', ' || IFNULL(ad."Municipalite", '')
    END,
    md."Municipalité", ma."Municipalité", sd."NomSecteur", sa."NomSecteur",
    o."HeureRepartition",
    CASE WHEN o."HeureRepartition" IS NULL THEN NULL ELSE '<' || strftime('%H:%M', o."HeureRepartition") || '>' END,
    o."Route", o."Course", o."Embarquement", o."Debarquement",
    o."Commentaire", o."TypeTransport", u."EtatDossier",
    o."Motif", o."HeureDepart", o."HeureRendezVous", o."EnfantAdmission", o."EnfantAcc",
    o."TypeAdmission", o."Etablissement", et."Etablissement",
    o."#Accompagnteurs", o."TypeAcc", o."Appareil", o."ModePaiement", o."ModePaiementAccompagnateur",
    o."Montant", o."MontantAcc", o."HeureTransfert", o."Transfert", o."Operateur", o."DateMAJ",
    o."Matricule", u."NoTel1", u."PosteTel1", u."Nom", u."Prenom",
    CASE WHEN IFNULL(o."NomVisiteur", '') <> '' THEN o."NomVisiteur"
         ELSE IFNULL(u."Nom", '') || ', ' || IFNULL(u."Prenom", '') END,
    o."CodeImpossibilite", ci."Description", o."RefusAcc",
    CASE CAST(strftime('%w', o."DateTransport") AS INTEGER)
         WHEN 0 THEN 'dimanche' WHEN 1 THEN 'lundi' WHEN 2 THEN 'mardi' WHEN 3 THEN 'mercredi'
         WHEN 4 THEN 'jeudi' WHEN 5 THEN 'vendredi' WHEN 6 THEN 'samedi' END,
    o."DateTransport",
    o."DateTransport", '', o."NoReservationOcc",
    o."NoAdresseDepart", o."NoAdresseArrivee", o."NoAdresseTransfert", o."TypeCommentaire",
    CAST(strftime('%w', o."DateTransport") AS INTEGER) + 1, u."Defiscience",
    ad."Municipalite", aa."Municipalite", ad."Secteur", aa."Secteur"
FROM "ReservationsUsagersOccasionnels" AS o
    JOIN "Usagers" AS u ON u."Matricule" = o."Matricule"
    LEFT JOIN "Adresses" AS ad ON ad."NoAdresse" = o."NoAdresseDepart"
    LEFT JOIN "Adresses" AS aa ON aa."NoAdresse" = o."NoAdresseArrivee"
    LEFT JOIN "Municipalités" AS md ON md."CodeMunicipal" = ad."Municipalite"
    LEFT JOIN "Municipalités" AS ma ON ma."CodeMunicipal" = aa."Municipalite"
    LEFT JOIN "Secteurs" AS sd ON sd."CodeSecteur" = ad."Secteur"
    LEFT JOIN "Secteurs" AS sa ON sa."CodeSecteur" = aa."Secteur"
    LEFT JOIN "Etablissements" AS et ON et."CodeEtablissement" = o."Etablissement"
    LEFT JOIN "CodesImpossibilite" AS ci ON ci."Code" = o."CodeImpossibilite"
    LEFT JOIN "Demenagements" AS mv ON mv."NoDemenagement" =
        (SELECT MIN(m0."NoDemenagement") FROM "Demenagements" AS m0
          WHERE m0."Matricule" = o."Matricule" AND m0."DateEntreeVigueur" <= :TmpDateTransport)
WHERE {{OccasionalLegDue}}
UNION ALL
SELECT
    'Reg-M',
    CASE WHEN aa."TypeAdresse" = 'D' AND mv."NoDemenagement" IS NOT NULL
         THEN IFNULL(mv."NoRue", '') || ' ' || IFNULL(mv."Rue", '') || ' ' || IFNULL(mv."Appartement", '') || ', ' || IFNULL(mv."Municipalite", '')
         ELSE IFNULL(aa."NoRue", '') || ' ' || IFNULL(aa."Rue", '') || ' ' || IFNULL(aa."Appartement", '') || ', ' || IFNULL(aa."Municipalite", '')
    END,
    CASE WHEN ad."TypeAdresse" = 'D' AND mv."NoDemenagement" IS NOT NULL
         THEN IFNULL(mv."NoRue", '') || ' ' || IFNULL(mv."Rue", '') || ' ' || IFNULL(mv."Appartement", '') || ', ' || IFNULL(mv."Municipalite", '')
         ELSE IFNULL(ad."NoRue", '') || ' ' || IFNULL(ad."Rue", '') || ' ' || IFNULL(ad."Appartement", '') || ', ' || IFNULL(ad."Municipalite", '')
    END,
    md."Municipalité", ma."Municipalité", sd."NomSecteur", sa."NomSecteur",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN m."HeureRepartition" ELSE p."HeureRepartition" END,
    strftime('%H:%M', CASE WHEN p."NoRepartitionReg" IS NULL THEN m."HeureRepartition" ELSE p."HeureRepartition" END),
    CASE WHEN p."NoRepartitionReg" IS NULL THEN m."Route" ELSE p."Route" END,
    CASE WHEN p."NoRepartitionReg" IS NULL THEN m."Course" ELSE p."Course" END,
    CASE WHEN p."NoRepartitionReg" IS NULL THEN m."Embarquement" ELSE p."Embarquement" END,
    CASE WHEN p."NoRepartitionReg" IS NULL THEN m."Debarquement" ELSE p."Debarquement" END,
    m."Commentaire", m."TypeTransport", u."EtatDossier",
    m."Motif", m."HeureDepart", m."HeureRendezVous", m."EnfantAdmission", m."EnfantAcc",
    m."TypeAdmission", m."Etablissement", et."Etablissement",
    m."#Accompagnteurs", m."TypeAcc", m."Appareil", m."ModePaiement", m."ModePaiementAccompagnateur",
    m."Montant", m."MontantAcc", m."HeureTransfert", m."Transfert", m."Operateur", m."DateMAJ",
    m."Matricule", u."NoTel1", u."PosteTel1", u."Nom", u."Prenom",
    CASE WHEN IFNULL(m."NomVisiteur", '') <> '' THEN m."NomVisiteur"
         ELSE IFNULL(u."Nom", '') || ', ' || IFNULL(u."Prenom", '') END,
    CASE WHEN p."NoRepartitionReg" IS NULL THEN '' ELSE p."CodeImpossibilite" END,
    CASE WHEN p."NoRepartitionReg" IS NULL THEN '' ELSE ci."Description" END,
    p."RefusAcc",
    CASE CAST(strftime('%w', :TmpDateTransport) AS INTEGER)
         WHEN 0 THEN 'dimanche' WHEN 1 THEN 'lundi' WHEN 2 THEN 'mardi' WHEN 3 THEN 'mercredi'
         WHEN 4 THEN 'jeudi' WHEN 5 THEN 'vendredi' WHEN 6 THEN 'samedi' END,
    :TmpDateTransport,
    m."DateDebut", m."DateFin", m."NoReservationReg",
    m."NoAdresseDepart", m."NoAdresseArrivee", m."NoAdresseTransfert", m."TypeCommentaire",
    m."JourneeDeLaSemaine", u."Defiscience",
    ad."Municipalite", aa."Municipalite", ad."Secteur", aa."Secteur"
FROM "ModificationsReg" AS m
    JOIN "Adresses" AS aa ON aa."NoAdresse" = m."NoAdresseArrivee"
    LEFT JOIN "Usagers" AS u ON u."Matricule" = m."Matricule"
    LEFT JOIN "Adresses" AS ad ON ad."NoAdresse" = m."NoAdresseDepart"
    LEFT JOIN "Municipalités" AS md ON md."CodeMunicipal" = ad."Municipalite"
    LEFT JOIN "Municipalités" AS ma ON ma."CodeMunicipal" = aa."Municipalite"
    LEFT JOIN "Secteurs" AS sd ON sd."CodeSecteur" = ad."Secteur"
    LEFT JOIN "Secteurs" AS sa ON sa."CodeSecteur" = aa."Secteur"
    LEFT JOIN "Etablissements" AS et ON et."CodeEtablissement" = m."Etablissement"
    LEFT JOIN "RépartitionRéguliers" AS p
        ON p."NoReservationReg" = m."NoReservationReg" AND p."DateTransport" = :TmpDateTransport
    LEFT JOIN "CodesImpossibilite" AS ci ON ci."Code" = p."CodeImpossibilite"
    LEFT JOIN "Demenagements" AS mv ON mv."NoDemenagement" =
        (SELECT MIN(m0."NoDemenagement") FROM "Demenagements" AS m0
          WHERE m0."Matricule" = m."Matricule" AND m0."DateEntreeVigueur" <= :TmpDateTransport)
WHERE {{ChangedLegDue}};

-- name: QueryTranspEff
-- params: TmpDateTransport date
-- base: TransportsEffectués
-- key: Notransport
-- map: AdresseDepart=AdresseDepart, AdresseArrivee=AdresseArrivee, AdresseTransfert=AdresseTransfert, Matricule=Matricule, DateTransport=DateTransport, HeureDepart=HeureDepart, HeureRepartition=HeureRepartition, HeureDebarque=HeureDebarque, MunicipaliteDepart=MunicipaliteDepart, HorsTerrDepart=HorsTerrDepart, MunicipaliteArrivee=MunicipaliteArrivee, HorsTerrArrivee=HorsTerrArrivee, MunicipaliteUsager=MunicipaliteUsager, Motif=Motif, TypeAcc=TypeAcc, DateFinAcc=DateFinAcc, NombreAcc=NombreAcc, NombreUsager=NombreUsager, Etablissement=Etablissement, TypeAdmission=TypeAdmission, Appareil=Appareil, Route=Route, Course=Course, Embarque=Embarquement, Debarque=Debarquement, ModePaiement=ModePaiement, ModePaieAcc=ModePaieAcc, Montant=Montant, MontantAcc=MontantAcc, TypeTransport=TypeTransport, Transfert=Transfert, CodeImpossibilite=CodeImpossibilite, Operateur=Operateur, DateMAJ=DateMAJ, VoyageBlanc=VoyageBlanc, NoReservationReg=NoReservationReg, SecteurDepart=SecteurDepart, SecteurArrivee=SecteurArrivee
SELECT
    CASE WHEN IFNULL(t."NoReservationReg", 0) <> 0 THEN 'Rég.' ELSE 'Occ.' END AS "TypeUsager",
    t."AdresseDepart", t."AdresseArrivee", t."AdresseTransfert", t."Matricule", t."DateTransport",
    t."HeureDepart", t."HeureRepartition",
    CASE WHEN t."HeureRepartition" IS NULL THEN NULL
         WHEN IFNULL(t."NoReservationReg", 0) <> 0 THEN strftime('%H:%M', t."HeureRepartition")
         ELSE '<' || strftime('%H:%M', t."HeureRepartition") || '>' END AS "HeureAffichee",
    t."HeureDebarque", t."MunicipaliteDepart", t."HorsTerrDepart", t."MunicipaliteArrivee", t."HorsTerrArrivee",
    t."MunicipaliteUsager", t."Motif", t."Motif" AS "NomMotif", t."TypeAcc", t."TypeAcc" AS "NomAccompagnement",
    t."DateFinAcc", t."NombreAcc", t."NombreUsager", t."Etablissement", t."Etablissement" AS "NomEtablissement",
    t."TypeAdmission", t."Appareil", t."Appareil" AS "NomAppareil", t."Route", t."Course",
    t."Embarquement" AS "Embarque", t."Debarquement" AS "Debarque",
    t."ModePaiement", t."ModePaiement" AS "NomModePaiement",
    t."ModePaieAcc", t."ModePaieAcc" AS "NomModePaiementAccompagnateur",
    t."Montant", t."MontantAcc", t."TypeTransport", t."TypeTransport" AS "NomTypeTransport",
    t."TypeTransport" AS "NomMoyenTransport", t."Transfert",
    t."CodeImpossibilite", t."CodeImpossibilite" AS "NomImpossibilite",
    t."Operateur", t."DateMAJ", t."VoyageBlanc", u."Nom", u."Prenom",
    CASE WHEN IFNULL(t."NomVisiteur", '') <> '' THEN t."NomVisiteur"
         ELSE IFNULL(u."Nom", '') || ', ' || IFNULL(u."Prenom", '') END AS "NomPrenom",
    t."NoReservationReg", t."Notransport", t."SecteurDepart", t."SecteurArrivee"
FROM "TransportsEffectués" AS t
    LEFT JOIN "Usagers" AS u ON u."Matricule" = t."Matricule"
WHERE t."DateTransport" = :TmpDateTransport;
