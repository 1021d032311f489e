-- The queries behind list views 1 to 7: every row of the view's table, with
-- the user's and the codes' names looked up (outer joins: a missing user,
-- address or code leaves its columns empty), a few derived columns, no
-- condition and no order (the windows filter and sort the open recordset).
--
-- Derived columns:
--   NomPrenom: views 1 to 3 "Nom, Prenom", empty when either part is empty;
--     views 4, 5 and 7 the visitor's name when there is one, else the user's
--     name with an empty part as empty text; view 6 always the latter.
--   Age: whole calendar years from the birth date to today, the birthday
--     itself counting (empty without a birth date).
--   Sexe: from the stored "F"/other value, or from the 7th character of NAM
--     ("0" or "1" a man) when none is stored. Views 1 and 3 show this text
--     as "Sexe" and the stored code beside it as "Usagers.Sexe".
--   Addresses of views 4 to 7: civic number, street and municipality code of
--     the stored address (no apartment, no pending move).
--   Weekday names are French, whatever the machine's language.
--
-- Views 4 to 7 write route, run, orders and dispatch time back to their base
-- row through the declared map. View 6 lists one row per withdrawal, so a
-- reservation with several shows several rows: the withdrawal tells them apart.

-- name: QueryUsagersPlus
SELECT
    u."Matricule", u."NoModiActive", u."Etablissement", u."Nom", u."Prenom", u."NAM", u."DateNaissance",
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
    u."Recommandations", u."Justification", u."ComiteDesigne",
    u."Nom" || ', ' || u."Prenom" AS "NomPrenom",
    CASE WHEN u."EtatDossier" = 'A' THEN u."Matricule" ELSE '[' || u."Matricule" || ']' END AS "MatriculeAffiche",
    CAST(strftime('%Y', 'now', 'localtime') AS INTEGER) - CAST(strftime('%Y', u."DateNaissance") AS INTEGER)
        - (strftime('%m-%d', 'now', 'localtime') < strftime('%m-%d', u."DateNaissance")) AS "Age",
    u."Sexe" AS "Usagers.Sexe",
    CASE WHEN IFNULL(u."Sexe", '') = ''
         THEN CASE WHEN substr(u."NAM", 7, 1) IN ('0', '1') THEN 'Homme' ELSE 'Femme' END
         WHEN u."Sexe" = 'F' THEN 'Femme' ELSE 'Homme' END AS "Sexe",
    mp."ModePaiement" AS "NomModePaiement",
    mu."Municipalité" AS "NomMunicipalité",
    et."Etablissement" AS "NomEtablissement",
    de."Defisciences" AS "NomDefiscience",
    ca."TypeAdmission" AS "NomAdmission",
    ac."Accompagnements" AS "NomAccompagnement",
    mt."MoyenTransport" AS "NomMoyenTransport",
    ap."Appareils" AS "NomAppareil",
    ed."Description" AS "NomEtatDossier",
    cf."Description" AS "NomCodeFermeture",
    se."NomSecteur" AS "NomSecteur"
FROM "Usagers" AS u
    LEFT JOIN "ModesPaiement" AS mp ON mp."CodeModePaiement" = u."ModePaiement"
    LEFT JOIN "Municipalités" AS mu ON mu."CodeMunicipal" = u."Municipalite"
    LEFT JOIN "Etablissements" AS et ON et."CodeEtablissement" = u."Etablissement"
    LEFT JOIN "Defisciences" AS de ON de."CodesDefisciences" = u."Defiscience"
    LEFT JOIN "CodesAdmission" AS ca ON ca."CodeAdmission" = u."TypeAdmission"
    LEFT JOIN "CodesAccompagnements" AS ac ON ac."CodesAccompagnements" = u."Accompagnement"
    LEFT JOIN "MoyenTransports" AS mt ON mt."CodesMoyenTransport" = u."TypeTransport"
    LEFT JOIN "Appareils" AS ap ON ap."CodesAppareils" = u."Appareil"
    LEFT JOIN "CodesEtatDossier" AS ed ON ed."Code" = u."EtatDossier"
    LEFT JOIN "CodeFermeture" AS cf ON cf."CodeFermeture" = u."CodeFermeture"
    LEFT JOIN "Secteurs" AS se ON se."CodeSecteur" = u."Secteur";

-- name: QueryModiAdmission
SELECT
    CAST(strftime('%Y', 'now', 'localtime') AS INTEGER) - CAST(strftime('%Y', u."DateNaissance") AS INTEGER)
        - (strftime('%m-%d', 'now', 'localtime') < strftime('%m-%d', u."DateNaissance")) AS "Age",
    CASE WHEN substr(u."NAM", 7, 1) IN ('0', '1') THEN 'Homme' ELSE 'Femme' END AS "Sexe",
    c."NoModi", c."Matricule", u."Nom", u."Prenom", u."Nom" || ', ' || u."Prenom" AS "NomPrenom",
    et."Etablissement" AS "NomEtablissement", c."Etablissement",
    ca."TypeAdmission" AS "NomAdmission", c."TypeAdmission",
    rm."Description" AS "NomRaisonModification", c."RaisonModification",
    dc."Description" AS "NomDecision", c."TypeDécision",
    c."Officier", c."RestreintTransport?", c."DateFinAdmission", c."DateDécision", c."DateEntreeEnVigueur",
    c."DateReception", c."Saison", c."MoisSaison", c."DeplacementsNonAutorises",
    ac."Accompagnements" AS "NomAccompagnement", c."Accompagnement", c."DateFinAcc",
    c."NomEnfant1", c."DateNaissEnfant1", c."NomEnfant2", c."DateNaissEnfant2", c."NomEnfant3", c."DateNaissEnfant3",
    de."Defisciences" AS "NomDefiscience", c."Defiscience",
    ap."Appareils" AS "NomAppareil", c."Appareils" AS "Appareil",
    c."ProthèseAuditive", c."ProblèmeElocution", c."Communication", c."Autre",
    mt."MoyenTransport" AS "NomMoyenTransport", c."TypeTransport",
    c."AideChauffeur?", c."Recommandations", c."DateMAJ", c."Operateur",
    u."NoRue", u."Rue", u."DateDernierTransport", u."Appartement", u."TotalTransport", u."Annulations",
    u."VoyageBlanc", u."Municipalite", u."Commentaires", mu."Municipalité" AS "NomMunicipalité",
    u."NoTel1", u."PosteTel1", u."ResponsableTel1", u."ModePaiement", mp."ModePaiement" AS "NomModePaiement",
    u."EtatDossier", ed."Description" AS "NomEtatDossier", u."DateNaissance", u."DateFermeture",
    u."NoLaisserPasser", u."CodeFermeture", cf."Description" AS "NomCodeFermeture",
    se."NomSecteur" AS "NomSecteur",
    c."Justification", c."ComiteDesigne"
FROM "ModificationsAdmissions" AS c
    LEFT JOIN "Usagers" AS u ON u."Matricule" = c."Matricule"
    LEFT JOIN "Etablissements" AS et ON et."CodeEtablissement" = c."Etablissement"
    LEFT JOIN "CodesAdmission" AS ca ON ca."CodeAdmission" = c."TypeAdmission"
    LEFT JOIN "CodesModiAdmission" AS rm ON rm."Code" = c."RaisonModification"
    LEFT JOIN "CodesDecision" AS dc ON dc."Code" = c."TypeDécision"
    LEFT JOIN "CodesAccompagnements" AS ac ON ac."CodesAccompagnements" = c."Accompagnement"
    LEFT JOIN "Defisciences" AS de ON de."CodesDefisciences" = c."Defiscience"
    LEFT JOIN "Appareils" AS ap ON ap."CodesAppareils" = c."Appareils"
    LEFT JOIN "MoyenTransports" AS mt ON mt."CodesMoyenTransport" = c."TypeTransport"
    LEFT JOIN "Municipalités" AS mu ON mu."CodeMunicipal" = u."Municipalite"
    LEFT JOIN "ModesPaiement" AS mp ON mp."CodeModePaiement" = u."ModePaiement"
    LEFT JOIN "CodesEtatDossier" AS ed ON ed."Code" = u."EtatDossier"
    LEFT JOIN "CodeFermeture" AS cf ON cf."CodeFermeture" = u."CodeFermeture"
    LEFT JOIN "Secteurs" AS se ON se."CodeSecteur" = u."Secteur";

-- name: QueryDemenagements
SELECT
    u."Matricule", u."NoModiActive", u."Etablissement", u."Nom", u."Prenom", u."NAM", u."DateNaissance",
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
    u."Recommandations", u."Justification", u."ComiteDesigne",
    u."Nom" || ', ' || u."Prenom" AS "NomPrenom",
    CAST(strftime('%Y', 'now', 'localtime') AS INTEGER) - CAST(strftime('%Y', u."DateNaissance") AS INTEGER)
        - (strftime('%m-%d', 'now', 'localtime') < strftime('%m-%d', u."DateNaissance")) AS "Age",
    u."Sexe" AS "Usagers.Sexe",
    CASE WHEN IFNULL(u."Sexe", '') = ''
         THEN CASE WHEN substr(u."NAM", 7, 1) IN ('0', '1') THEN 'Homme' ELSE 'Femme' END
         WHEN u."Sexe" = 'F' THEN 'Femme' ELSE 'Homme' END AS "Sexe",
    mp."ModePaiement" AS "NomModePaiement",
    mu."Municipalité" AS "NomMunicipalité",
    et."Etablissement" AS "NomEtablissement",
    de."Defisciences" AS "NomDefiscience",
    ca."TypeAdmission" AS "NomAdmission",
    ac."Accompagnements" AS "NomAccompagnement",
    mt."MoyenTransport" AS "NomMoyenTransport",
    ap."Appareils" AS "NomAppareil",
    ed."Description" AS "NomEtatDossier",
    cf."Description" AS "NomCodeFermeture",
    d."NoDemenagement",
    d."NoRue" AS "NouveauNoRue", d."Rue" AS "NouveauRue", d."Appartement" AS "NouveauAppartement",
    d."Residence" AS "NouveauResidence", d."Municipalite" AS "NouveauMunicipalite",
    nm."Municipalité" AS "NouveauNomMunicipalité", d."CodePostal" AS "NouveauCodePostal",
    d."CasierPostal" AS "NouveauCasierPostal", d."DateEntreeVigueur" AS "NouveauDateEntreeVigueur",
    se."NomSecteur" AS "NomSecteur",
    d."NoTel1" AS "NouveauTel1", d."PosteTel1" AS "NouveauPoste1",
    d."ResponsableTel1" AS "NouveauRespTel1", d."DescriptionTel1" AS "NouveauDescrTel1"
FROM "Demenagements" AS d
    LEFT JOIN "Usagers" AS u ON u."Matricule" = d."Matricule"
    LEFT JOIN "ModesPaiement" AS mp ON mp."CodeModePaiement" = u."ModePaiement"
    LEFT JOIN "Municipalités" AS mu ON mu."CodeMunicipal" = u."Municipalite"
    LEFT JOIN "Etablissements" AS et ON et."CodeEtablissement" = u."Etablissement"
    LEFT JOIN "Defisciences" AS de ON de."CodesDefisciences" = u."Defiscience"
    LEFT JOIN "CodesAdmission" AS ca ON ca."CodeAdmission" = u."TypeAdmission"
    LEFT JOIN "CodesAccompagnements" AS ac ON ac."CodesAccompagnements" = u."Accompagnement"
    LEFT JOIN "MoyenTransports" AS mt ON mt."CodesMoyenTransport" = u."TypeTransport"
    LEFT JOIN "Appareils" AS ap ON ap."CodesAppareils" = u."Appareil"
    LEFT JOIN "CodesEtatDossier" AS ed ON ed."Code" = u."EtatDossier"
    LEFT JOIN "CodeFermeture" AS cf ON cf."CodeFermeture" = u."CodeFermeture"
    LEFT JOIN "Secteurs" AS se ON se."CodeSecteur" = u."Secteur"
    LEFT JOIN "Municipalités" AS nm ON nm."CodeMunicipal" = d."Municipalite";

-- name: QueryReservationReg
-- base: ReservationsUsagersRéguliers
-- key: NoReservationReg
-- parts: NoReservationReg
-- map: Route=Route, Course=Course, Embarque=Embarquement, Debarque=Debarquement, HeureRepartition=HeureRepartition
SELECT
    'Rég.' AS "TypeUsager",
    IFNULL((SELECT IFNULL(w."TypeRetrait", '') || ' ' FROM "RetraitsReg" AS w
             WHERE w."NoReservation" = r."NoReservationReg" ORDER BY w."NoRetrait" LIMIT 1), '')
    || IFNULL((SELECT IFNULL(g."Indicateur", '') FROM "ModificationsReg" AS g
                WHERE g."NoReservationReg" = r."NoReservationReg" ORDER BY g."NoModificationReg" LIMIT 1), '')
        AS "Indicateur",
    r."JourneeDeLaSemaine",
    IFNULL(aa."NoRue", '') || ' ' || IFNULL(aa."Rue", '') || ', ' || IFNULL(aa."Municipalite", '') AS "AdresseArrivee",
    IFNULL(ad."NoRue", '') || ' ' || IFNULL(ad."Rue", '') || ', ' || IFNULL(ad."Municipalite", '') AS "AdresseDepart",
    r."HeureRepartition", r."HeureRepartition" AS "HeureAffichee",
    r."Route", r."Course", r."Embarquement" AS "Embarque", r."Debarquement" AS "Debarque",
    CASE WHEN IFNULL(r."NomVisiteur", '') <> '' THEN r."NomVisiteur"
         ELSE IFNULL(u."Nom", '') || ', ' || IFNULL(u."Prenom", '') END AS "NomPrenom",
    CASE r."JourneeDeLaSemaine" WHEN 1 THEN 'dimanche' WHEN 2 THEN 'lundi' WHEN 3 THEN 'mardi'
         WHEN 4 THEN 'mercredi' WHEN 5 THEN 'jeudi' WHEN 6 THEN 'vendredi' WHEN 7 THEN 'samedi' END AS "NomJournee",
    r."DateDebut", r."DateFin", r."NoReservationReg", r."Intervalle", u."TypeTransport" AS "MoyenTransport",
    r."Commentaire", r."TypeTransport", r."Motif", r."HeureDepart", r."HeureRendezVous",
    r."EnfantAdmission", r."EnfantAcc", r."TypeAdmission", r."Etablissement", r."#Accompagnteurs",
    r."TypeAcc", r."Appareil", r."ModePaiement", r."ModePaiementAccompagnateur", r."Montant", r."MontantAcc",
    r."HeureTransfert", r."Transfert", r."Matricule", r."DateMAJ", r."Operateur",
    u."EtatDossier", u."NoTel1", u."Nom", u."Prenom",
    r."NoAdresseDepart", r."NoAdresseArrivee", r."NoAdresseTransfert", r."TypeCommentaire",
    ad."Municipalite" AS "MunicipaliteDepart", aa."Municipalite" AS "MunicipaliteArrivee",
    ad."Secteur" AS "SecteurDepart", aa."Secteur" AS "SecteurArrivee"
FROM "ReservationsUsagersRéguliers" AS r
    LEFT JOIN "Usagers" AS u ON u."Matricule" = r."Matricule"
    LEFT JOIN "Adresses" AS ad ON ad."NoAdresse" = r."NoAdresseDepart"
    LEFT JOIN "Adresses" AS aa ON aa."NoAdresse" = r."NoAdresseArrivee";

-- name: QueryModiReg
-- base: ModificationsReg
-- key: NoModificationReg
-- map: Route=Route, Course=Course, Embarque=Embarquement, Debarque=Debarquement, HeureRepartition=HeureRepartition
SELECT
    'Rég-M' AS "TypeUsager", m."Indicateur", m."JourneeDeLaSemaine",
    IFNULL(aa."NoRue", '') || ' ' || IFNULL(aa."Rue", '') || ', ' || IFNULL(aa."Municipalite", '') AS "AdresseArrivee",
    IFNULL(ad."NoRue", '') || ' ' || IFNULL(ad."Rue", '') || ', ' || IFNULL(ad."Municipalite", '') AS "AdresseDepart",
    m."HeureRepartition", m."HeureRepartition" AS "HeureAffichee",
    m."Route", m."Course", m."Embarquement" AS "Embarque", m."Debarquement" AS "Debarque",
    CASE WHEN IFNULL(m."NomVisiteur", '') <> '' THEN m."NomVisiteur"
         ELSE IFNULL(u."Nom", '') || ', ' || IFNULL(u."Prenom", '') END AS "NomPrenom",
    CASE m."JourneeDeLaSemaine" WHEN 1 THEN 'dimanche' WHEN 2 THEN 'lundi' WHEN 3 THEN 'mardi'
         WHEN 4 THEN 'mercredi' WHEN 5 THEN 'jeudi' WHEN 6 THEN 'vendredi' WHEN 7 THEN 'samedi' END AS "NomJournee",
    m."DateDebut", m."DateFin", m."NoReservationReg", m."DateModification", m."NoModificationReg",
    m."Intervalle", u."TypeTransport" AS "MoyenTransport",
    m."Commentaire", m."TypeTransport", m."Motif", m."HeureDepart", m."HeureRendezVous",
    m."EnfantAdmission", m."EnfantAcc", m."TypeAdmission", m."Etablissement", m."#Accompagnteurs",
    m."TypeAcc", m."Appareil", m."ModePaiement", m."ModePaiementAccompagnateur", m."Montant", m."MontantAcc",
    m."HeureTransfert", m."Transfert", m."Matricule", m."DateMAJ", m."Operateur",
    u."EtatDossier", u."NoTel1", u."Nom", u."Prenom", u."PosteTel1",
    m."NoAdresseDepart", m."NoAdresseArrivee", m."NoAdresseTransfert", m."TypeCommentaire",
    ad."Municipalite" AS "MunicipaliteDepart", aa."Municipalite" AS "MunicipaliteArrivee",
    ad."Secteur" AS "SecteurDepart", aa."Secteur" AS "SecteurArrivee"
FROM "ModificationsReg" AS m
    LEFT JOIN "Usagers" AS u ON u."Matricule" = m."Matricule"
    LEFT JOIN "Adresses" AS ad ON ad."NoAdresse" = m."NoAdresseDepart"
    LEFT JOIN "Adresses" AS aa ON aa."NoAdresse" = m."NoAdresseArrivee";

-- name: QueryRetraitsReg
-- base: ReservationsUsagersRéguliers
-- key: NoReservationReg
-- identity: NoRetrait
-- map: Route=Route, Course=Course, Embarque=Embarquement, Debarque=Debarquement, HeureRepartition=HeureRepartition
SELECT
    'Rég.' AS "TypeUsager", w."TypeRetrait" AS "Indicateur", r."JourneeDeLaSemaine",
    IFNULL(aa."NoRue", '') || ' ' || IFNULL(aa."Rue", '') || ', ' || IFNULL(aa."Municipalite", '') AS "AdresseArrivee",
    IFNULL(ad."NoRue", '') || ' ' || IFNULL(ad."Rue", '') || ', ' || IFNULL(ad."Municipalite", '') AS "AdresseDepart",
    r."HeureRepartition", strftime('%H:%M', r."HeureRepartition") AS "HeureAffichee",
    r."Route", r."Course", r."Embarquement" AS "Embarque", r."Debarquement" AS "Debarque",
    IFNULL(u."Nom", '') || ', ' || IFNULL(u."Prenom", '') AS "NomPrenom",
    CASE r."JourneeDeLaSemaine" WHEN 1 THEN 'dimanche' WHEN 2 THEN 'lundi' WHEN 3 THEN 'mardi'
         WHEN 4 THEN 'mercredi' WHEN 5 THEN 'jeudi' WHEN 6 THEN 'vendredi' WHEN 7 THEN 'samedi' END AS "NomJournee",
    w."DateDebut", w."DateFin", w."NoRetrait", r."NoReservationReg", u."TypeTransport" AS "MoyenTransport",
    r."Commentaire", r."TypeTransport", r."Motif", r."HeureDepart", r."HeureRendezVous",
    r."EnfantAdmission", r."EnfantAcc", r."TypeAdmission", r."Etablissement", r."#Accompagnteurs",
    r."TypeAcc", r."Appareil", r."ModePaiement", r."ModePaiementAccompagnateur", r."Montant", r."MontantAcc",
    r."HeureTransfert", r."Transfert", r."Matricule", r."DateMAJ", r."Operateur",
    u."EtatDossier", u."NoTel1", u."Nom", u."Prenom", u."PosteTel1",
    ad."Municipalite" AS "MunicipaliteDepart", aa."Municipalite" AS "MunicipaliteArrivee",
    ad."Secteur" AS "SecteurDepart", aa."Secteur" AS "SecteurArrivee"
FROM "RetraitsReg" AS w
    LEFT JOIN "ReservationsUsagersRéguliers" AS r ON r."NoReservationReg" = w."NoReservation"
    LEFT JOIN "Usagers" AS u ON u."Matricule" = r."Matricule"
    LEFT JOIN "Adresses" AS ad ON ad."NoAdresse" = r."NoAdresseDepart"
    LEFT JOIN "Adresses" AS aa ON aa."NoAdresse" = r."NoAdresseArrivee";

-- name: QueryReservationOcc
-- base: ReservationsUsagersOccasionnels
-- key: NoReservationOcc
-- map: Route=Route, Course=Course, Embarque=Embarquement, Debarque=Debarquement, HeureRepartition=HeureRepartition, CodeImpossibilite=CodeImpossibilite
SELECT
    'Occ.' AS "TypeUsager",
    CAST(strftime('%w', o."DateTransport") AS INTEGER) + 1 AS "JourneeDeLaSemaine",
    IFNULL(aa."NoRue", '') || ' ' || IFNULL(aa."Rue", '') || ', ' || IFNULL(aa."Municipalite", '') AS "AdresseArrivee",
    IFNULL(ad."NoRue", '') || ' ' || IFNULL(ad."Rue", '') || ', ' || IFNULL(ad."Municipalite", '') AS "AdresseDepart",
    o."HeureRepartition",
    CASE WHEN o."HeureRepartition" IS NULL THEN NULL
         ELSE '<' || strftime('%H:%M', o."HeureRepartition") || '>' END AS "HeureAffichee",
    o."Route", o."Course", o."Embarquement" AS "Embarque", o."Debarquement" AS "Debarque",
    o."CodeImpossibilite",
    CASE WHEN IFNULL(o."NomVisiteur", '') <> '' THEN o."NomVisiteur"
         ELSE IFNULL(u."Nom", '') || ', ' || IFNULL(u."Prenom", '') END AS "NomPrenom",
    CASE CAST(strftime('%w', o."DateTransport") AS INTEGER)
         WHEN 0 THEN 'dimanche' WHEN 1 THEN 'lundi' WHEN 2 THEN 'mardi' WHEN 3 THEN 'mercredi'
         WHEN 4 THEN 'jeudi' WHEN 5 THEN 'vendredi' WHEN 6 THEN 'samedi' END AS "NomJournee",
    o."DateTransport" AS "DateDebut", o."DateTransport" AS "DateFin",
    o."NoReservationOcc", o."DateTransport", u."TypeTransport" AS "MoyenTransport",
    o."Commentaire", o."TypeTransport", o."Motif", o."HeureDepart", o."HeureRendezVous",
    o."EnfantAdmission", o."EnfantAcc", o."TypeAdmission", o."Etablissement", o."#Accompagnteurs",
    o."TypeAcc", o."Appareil", o."ModePaiement", o."ModePaiementAccompagnateur", o."Montant", o."MontantAcc",
    o."HeureTransfert", o."Transfert", o."Matricule", o."DateMAJ", o."Operateur",
    u."EtatDossier", u."NoTel1", u."Nom", u."Prenom", u."PosteTel1",
    o."NoAdresseDepart", o."NoAdresseArrivee", o."NoAdresseTransfert", o."TypeCommentaire",
    ad."Municipalite" AS "MunicipaliteDepart", aa."Municipalite" AS "MunicipaliteArrivee",
    ad."Secteur" AS "SecteurDepart", aa."Secteur" AS "SecteurArrivee"
FROM "ReservationsUsagersOccasionnels" AS o
    LEFT JOIN "Usagers" AS u ON u."Matricule" = o."Matricule"
    LEFT JOIN "Adresses" AS ad ON ad."NoAdresse" = o."NoAdresseDepart"
    LEFT JOIN "Adresses" AS aa ON aa."NoAdresse" = o."NoAdresseArrivee";
