-- Legs due on one date and trips made on one date.
--
-- The legs due, and what each carries (dispatch row, address in force after a
-- move), are the fragments of legs_due.sql, which the trips-made inserts
-- (trips_update.sql) share. A regular row and a dated change read the same
-- columns (RegularLegColumns, RegularLegJoins) and differ by their source and
-- its first joins: a change needs its arrival address, a regular row its user.

-- fragment: RegularLegColumns
    {{ArrivalAddressText}} AS "AdresseArrivee",
    {{DepartureAddressText}} AS "AdresseDepart",
    md."Municipalité" AS "NomMunicipaliteDepart",
    ma."Municipalité" AS "NomMunicipaliteArrivee",
    sd."NomSecteur" AS "NomSecteurDepart",
    sa."NomSecteur" AS "NomSecteurArrivee",
    {{DispatchTime}} AS "HeureRepartition",
    strftime('%H:%M', {{DispatchTime}}) AS "HeureAffichee",
    {{DispatchRoute}} AS "Route",
    {{DispatchRun}} AS "Course",
    {{DispatchBoarding}} AS "Embarque",
    {{DispatchDropOff}} AS "Debarque",
    l."Commentaire", l."TypeTransport", u."EtatDossier",
    l."Motif", l."HeureDepart", l."HeureRendezVous", l."EnfantAdmission", l."EnfantAcc",
    l."TypeAdmission", l."Etablissement", et."Etablissement" AS "NomEtablissement",
    l."#Accompagnteurs", l."TypeAcc", l."Appareil", l."ModePaiement", l."ModePaiementAccompagnateur",
    l."Montant", l."MontantAcc", l."HeureTransfert", l."Transfert", l."Operateur", l."DateMAJ",
    l."Matricule", u."NoTel1", u."PosteTel1", u."Nom", u."Prenom",
    {{VisitorOrUserName}} AS "NomPrenom",
    {{DispatchImpossibility}} AS "CodeImpossibilite",
    CASE WHEN p."NoRepartitionReg" IS NULL THEN '' ELSE ci."Description" END AS "NomImpossibilite",
    p."RefusAcc" AS "RefusAcc",
    {{DayName}} AS "NomJournee",
    :TmpDateTransport AS "DateTransport",
    l."DateDebut", l."DateFin", l."NoReservationReg",
    l."NoAdresseDepart", l."NoAdresseArrivee", l."NoAdresseTransfert", l."TypeCommentaire",
    l."JourneeDeLaSemaine", u."Defiscience",
    ad."Municipalite" AS "MunicipaliteDepart", aa."Municipalite" AS "MunicipaliteArrivee",
    ad."Secteur" AS "SecteurDepart", aa."Secteur" AS "SecteurArrivee"

-- fragment: DayName
CASE CAST(strftime('%w', :TmpDateTransport) AS INTEGER)
         WHEN 0 THEN 'dimanche' WHEN 1 THEN 'lundi' WHEN 2 THEN 'mardi' WHEN 3 THEN 'mercredi'
         WHEN 4 THEN 'jeudi' WHEN 5 THEN 'vendredi' WHEN 6 THEN 'samedi' END

-- fragment: EndPlaces
{{EndMunicipalities}}
    LEFT JOIN "Secteurs" AS sd ON sd."CodeSecteur" = ad."Secteur"
    LEFT JOIN "Secteurs" AS sa ON sa."CodeSecteur" = aa."Secteur"
    LEFT JOIN "Etablissements" AS et ON et."CodeEtablissement" = l."Etablissement"

-- fragment: RegularLegJoins
    {{EndPlaces}}
    {{DispatchOfTheDate}}
    LEFT JOIN "CodesImpossibilite" AS ci ON ci."Code" = p."CodeImpossibilite"
    {{MoveInForce}}

-- name: QueryReservationDate
-- params: TmpDateTransport date
-- identity: NoReservationReg, TypeUsager
SELECT
    'Rég.' AS "TypeUsager",
{{RegularLegColumns}}
FROM "ReservationsUsagersRéguliers" AS l
    {{LegUserAndEnds}}
    {{RegularLegJoins}}
WHERE {{RegularLegDue}}
UNION ALL
SELECT
    'Occ',
    {{ArrivalAddressText}},
    {{DepartureAddressText}},
    md."Municipalité", ma."Municipalité", sd."NomSecteur", sa."NomSecteur",
    l."HeureRepartition",
    CASE WHEN l."HeureRepartition" IS NULL THEN NULL ELSE '<' || strftime('%H:%M', l."HeureRepartition") || '>' END,
    l."Route", l."Course", l."Embarquement", l."Debarquement",
    l."Commentaire", l."TypeTransport", u."EtatDossier",
    l."Motif", l."HeureDepart", l."HeureRendezVous", l."EnfantAdmission", l."EnfantAcc",
    l."TypeAdmission", l."Etablissement", et."Etablissement",
    l."#Accompagnteurs", l."TypeAcc", l."Appareil", l."ModePaiement", l."ModePaiementAccompagnateur",
    l."Montant", l."MontantAcc", l."HeureTransfert", l."Transfert", l."Operateur", l."DateMAJ",
    l."Matricule", u."NoTel1", u."PosteTel1", u."Nom", u."Prenom",
    {{VisitorOrUserName}},
    l."CodeImpossibilite", ci."Description", l."RefusAcc",
    {{DayName}},
    l."DateTransport",
    l."DateTransport", '', l."NoReservationOcc",
    l."NoAdresseDepart", l."NoAdresseArrivee", l."NoAdresseTransfert", l."TypeCommentaire",
    CAST(strftime('%w', l."DateTransport") AS INTEGER) + 1, u."Defiscience",
    ad."Municipalite", aa."Municipalite", ad."Secteur", aa."Secteur"
FROM "ReservationsUsagersOccasionnels" AS l
    {{LegUserAndEnds}}
    {{EndPlaces}}
    LEFT JOIN "CodesImpossibilite" AS ci ON ci."Code" = l."CodeImpossibilite"
    {{MoveInForce}}
WHERE {{OccasionalLegDue}}
UNION ALL
SELECT
    'Reg-M',
{{RegularLegColumns}}
FROM "ModificationsReg" AS l
    {{ChangeEndsAndUser}}
    {{RegularLegJoins}}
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
