-- Statistics of trips made, complementary statistics and cancellations.
--
-- A counted trip is neither a blank trip nor a transfer. Users carried come
-- from NombreUsager, escorts from NombreAcc; an empty key reads
-- "** Auncun/NIL **".
--
-- Placeholders: the print window replaces, for one opening, the bracketed key
-- columns (TransportsEffectués.[Motif], .[Etablissement], .[Appareil]), the
-- FROM clauses of the key statements, the ends of the payment-mode joins
-- ("CodeModePaiement))"), the label and order fragments of QueryStatsCompl,
-- and the conditions written "true" or "TRUE" (case matters: each stands once
-- per select and nowhere else, and the bracketed forms stand only where they
-- are placeholders). Every other reference is written with double quotes.

-- name: StatsTransports1
SELECT
    IFNULL(NULLIF(TransportsEffectués.[Motif], ''), '** Auncun/NIL **') AS "Champ1",
    SUM(CASE WHEN "Appareils"."TypeAppareil" = 'F' THEN IFNULL("TransportsEffectués"."NombreUsager", 0) ELSE 0 END) AS "NombreFauteuilChamp1",
    SUM(CASE WHEN "Appareils"."TypeAppareil" = 'A' THEN IFNULL("TransportsEffectués"."NombreUsager", 0) ELSE 0 END) AS "NombreAmbulantChamp1",
    SUM(IFNULL("TransportsEffectués"."NombreUsager", 0)) AS "NombreChamp1",
    SUM(IFNULL("TransportsEffectués"."NombreAcc", 0)) AS "NombreAccChamp1",
    SUM(IFNULL("TransportsEffectués"."NombreUsager", 0) + IFNULL("TransportsEffectués"."NombreAcc", 0)) AS "TotalChamp1"
FROM TransportsEffectués LEFT JOIN Appareils ON TransportsEffectués.Appareil = Appareils.[CodesAppareils]
WHERE IFNULL("TransportsEffectués"."VoyageBlanc", 0) = 0 AND IFNULL("TransportsEffectués"."Transfert", 0) = 0 AND true
GROUP BY IFNULL(NULLIF(TransportsEffectués.[Motif], ''), '** Auncun/NIL **')
ORDER BY 1;

-- name: StatsTransports2
SELECT
    IFNULL(NULLIF(TransportsEffectués.[Etablissement], ''), '** Auncun/NIL **') AS "Champ2",
    IFNULL(NULLIF(TransportsEffectués.[Motif], ''), '** Auncun/NIL **') AS "Champ1",
    SUM(CASE WHEN "Appareils"."TypeAppareil" = 'F' THEN IFNULL("TransportsEffectués"."NombreUsager", 0) ELSE 0 END) AS "NombreFauteuilChamp1",
    SUM(CASE WHEN "Appareils"."TypeAppareil" = 'A' THEN IFNULL("TransportsEffectués"."NombreUsager", 0) ELSE 0 END) AS "NombreAmbulantChamp1",
    SUM(IFNULL("TransportsEffectués"."NombreUsager", 0)) AS "NombreChamp1",
    SUM(IFNULL("TransportsEffectués"."NombreAcc", 0)) AS "NombreAccChamp1",
    SUM(IFNULL("TransportsEffectués"."NombreUsager", 0) + IFNULL("TransportsEffectués"."NombreAcc", 0)) AS "TotalChamp1"
FROM TransportsEffectués LEFT JOIN Appareils ON TransportsEffectués.Appareil = Appareils.[CodesAppareils]
WHERE IFNULL("TransportsEffectués"."VoyageBlanc", 0) = 0 AND IFNULL("TransportsEffectués"."Transfert", 0) = 0 AND true
GROUP BY IFNULL(NULLIF(TransportsEffectués.[Etablissement], ''), '** Auncun/NIL **'),
         IFNULL(NULLIF(TransportsEffectués.[Motif], ''), '** Auncun/NIL **')
ORDER BY 1, 2;

-- name: StatsTransports3
SELECT
    IFNULL(NULLIF(TransportsEffectués.[Appareil], ''), '** Auncun/NIL **') AS "Champ3",
    IFNULL(NULLIF(TransportsEffectués.[Etablissement], ''), '** Auncun/NIL **') AS "Champ2",
    IFNULL(NULLIF(TransportsEffectués.[Motif], ''), '** Auncun/NIL **') AS "Champ1",
    SUM(IFNULL("TransportsEffectués"."NombreUsager", 0)) AS "NombreChamp1",
    SUM(IFNULL("TransportsEffectués"."NombreAcc", 0)) AS "NombreAccChamp1",
    SUM(IFNULL("TransportsEffectués"."NombreUsager", 0) + IFNULL("TransportsEffectués"."NombreAcc", 0)) AS "TotalChamp1"
FROM TransportsEffectués
WHERE IFNULL("TransportsEffectués"."VoyageBlanc", 0) = 0 AND IFNULL("TransportsEffectués"."Transfert", 0) = 0 AND true
GROUP BY IFNULL(NULLIF(TransportsEffectués.[Appareil], ''), '** Auncun/NIL **'),
         IFNULL(NULLIF(TransportsEffectués.[Etablissement], ''), '** Auncun/NIL **'),
         IFNULL(NULLIF(TransportsEffectués.[Motif], ''), '** Auncun/NIL **')
ORDER BY 1, 2, 3;

-- name: QueryRptCumulTransport
SELECT
    IFNULL(NULLIF(TransportsEffectués.[Motif], ''), '** Auncun/NIL **') AS "Champ1",
    'Usager' AS "Expr1001",
    "ModesPaiement"."ModePaiement" AS "ModePaiement",
    "TransportsEffectués"."Montant" AS "Montant",
    SUM(CASE WHEN IFNULL("TransportsEffectués"."VoyageBlanc", 0) = 0 THEN IFNULL("TransportsEffectués"."NombreUsager", 0) ELSE 0 END) AS "NombreChamp1",
    SUM(CASE WHEN IFNULL("TransportsEffectués"."VoyageBlanc", 0) = 0 THEN IFNULL("TransportsEffectués"."Montant", 0) * IFNULL("TransportsEffectués"."NombreUsager", 0) ELSE 0 END) AS "Total",
    SUM(CASE WHEN IFNULL("TransportsEffectués"."VoyageBlanc", 0) <> 0 THEN 1 ELSE 0 END) AS "NBVoyagesBlancs"
FROM ((TransportsEffectués INNER JOIN ModesPaiement ON TransportsEffectués.ModePaiement = ModesPaiement.CodeModePaiement))
WHERE IFNULL("TransportsEffectués"."Transfert", 0) = 0 AND TRUE
GROUP BY 1, 3, 4
UNION
SELECT
    IFNULL(NULLIF((TransportsEffectués.[Motif]), ''), '** Auncun/NIL **'),
    'Accompagnateur',
    "ModesPaiement_1"."ModePaiement",
    "TransportsEffectués"."MontantAcc",
    SUM(CASE WHEN IFNULL("TransportsEffectués"."VoyageBlanc", 0) = 0 THEN IFNULL("TransportsEffectués"."NombreAcc", 0) ELSE 0 END),
    SUM(CASE WHEN IFNULL("TransportsEffectués"."VoyageBlanc", 0) = 0 THEN IFNULL("TransportsEffectués"."MontantAcc", 0) * IFNULL("TransportsEffectués"."NombreAcc", 0) ELSE 0 END),
    -- A blank trip is one trip: it counts on its users' line, and here only when it has none.
    SUM(CASE WHEN IFNULL("TransportsEffectués"."VoyageBlanc", 0) <> 0
              AND NOT EXISTS (SELECT 1 FROM "ModesPaiement" AS "ModesPaiementUsager"
                              WHERE "ModesPaiementUsager"."CodeModePaiement" = "TransportsEffectués"."ModePaiement")
             THEN 1 ELSE 0 END)
FROM ((TransportsEffectués INNER JOIN ModesPaiement AS ModesPaiement_1 ON TransportsEffectués.ModePaieAcc = ModesPaiement_1.CodeModePaiement))
WHERE IFNULL("TransportsEffectués"."Transfert", 0) = 0 AND IFNULL("TransportsEffectués"."NombreAcc", 0) > 0 AND TRUE
GROUP BY 1, 3, 4
ORDER BY 1, 2 DESC, 3, 4;

-- name: QueryStatExploitation
-- params: TmpDateDebut date, TmpDateFin date
SELECT
    g."Route" || ' - ' || IFNULL("Routes"."NomRoute", '') AS "NomRouteCourse",
    SUM(g."U") AS "NombreTransport",
    SUM(g."A") AS "NombreAcc",
    SUM(g."U" + g."A") AS "TotalTranport",
    SUM(g."AccObligatoire") AS "NombreAccObligatoire",
    SUM(g."AccPayant") AS "NombreAccPayant",
    SUM(CASE WHEN "Appareils"."TypeAppareil" = 'A' THEN g."U" ELSE 0 END
        + g."A") AS "NombreTransportAmbulant",
    SUM(CASE WHEN "Appareils"."TypeAppareil" = 'F' THEN g."U" ELSE 0 END) AS "NombreTransportFauteuil",
    SUM(g."UReg") AS "NombreTransportReg",
    SUM(g."AReg") AS "NombreAccReg",
    SUM(g."UReg" + g."AReg") AS "TotalTransportReg",
    SUM(g."U" - g."UReg") AS "NombreTransportOcc",
    SUM(g."A" - g."AReg") AS "NombreAccOcc",
    SUM(g."U" - g."UReg" + g."A" - g."AReg") AS "TotalTransportOcc",
    SUM(g."UHors") AS "NombreTransportHors",
    SUM(g."AHors") AS "NombreAccHors",
    SUM(g."UHors" + g."AHors") AS "TotalTransportHors",
    SUM(g."U" - g."UHors") AS "NombreTransportLocal",
    SUM(g."A" - g."AHors") AS "NombreAccLocal",
    SUM(g."U" - g."UHors" + g."A" - g."AHors") AS "TotalTransportLocal",
    MAX(tr."NombreTransportTransfert") AS "NombreTransportTransfert",
    MAX(tr."NombreAccTransfert") AS "NombreAccTransfert",
    MAX(tr."NombreTransportTransfert" + tr."NombreAccTransfert") AS "TotalTransportTransfert",
    MAX(tr."NombreTransportBlanc") AS "NombreTransportBlanc",
    MAX(tr."NombreAccBlanc") AS "NombreAccBlanc",
    MAX(tr."NombreTransportBlanc" + tr."NombreAccBlanc") AS "TotalTransportBlanc",
    SUM(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'M' THEN g."U" ELSE 0 END) AS "MinibusNombreTransport",
    SUM(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'A' THEN g."U" ELSE 0 END) AS "AutobusNombreTransport",
    SUM(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'T' THEN g."U" ELSE 0 END) AS "TaxiNombreTransport",
    SUM(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'M' THEN g."A" ELSE 0 END) AS "MinibusNombreAcc",
    SUM(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'A' THEN g."A" ELSE 0 END) AS "AutobusNombreAcc",
    SUM(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'T' THEN g."A" ELSE 0 END) AS "TaxiNombreAcc",
    SUM(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'M' THEN g."U" + g."A" ELSE 0 END) AS "MinibusTotalTransport",
    SUM(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'A' THEN g."U" + g."A" ELSE 0 END) AS "AutobusTotalTransport",
    SUM(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'T' THEN g."U" + g."A" ELSE 0 END) AS "TaxibusTotalTransport",
    MAX(sc."NbKilo") AS "NbKilo",
    MAX(sc."NbKiloHorsTerr") AS "NbKiloHorsTerr",
    MAX(CASE WHEN sc."Heures" IS NULL THEN NULL
             ELSE (sc."Heures" + sc."Minutes" / 60) || ':' || printf('%02d', sc."Minutes" % 60) END) AS "txtTotalHeureService",
    MAX(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'M' THEN sc."NbKilo" END) AS "MinibusNbKilo",
    MAX(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'A' THEN sc."NbKilo" END) AS "AutobusNbKilo",
    MAX(CASE WHEN "MoyenTransports"."TypeMoyenTransport" = 'T' THEN sc."NbKilo" END) AS "TaxiNbKilo",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'E' THEN g."U" ELSE 0 END) AS "EtudeNombreTransport",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'E' THEN g."A" ELSE 0 END) AS "EtudeNbAcc",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'E' THEN g."U" + g."A" ELSE 0 END) AS "EtudeTotal",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'T' THEN g."U" ELSE 0 END) AS "TravailNombreTransport",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'T' THEN g."A" ELSE 0 END) AS "TravailNbAcc",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'T' THEN g."U" + g."A" ELSE 0 END) AS "TravailTotal",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'L' THEN g."U" ELSE 0 END) AS "LoisirNombreTransport",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'L' THEN g."A" ELSE 0 END) AS "LoisirNbAcc",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'L' THEN g."U" + g."A" ELSE 0 END) AS "LoisirTotal",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'M' THEN g."U" ELSE 0 END) AS "MedicalNombreTransport",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'M' THEN g."A" ELSE 0 END) AS "MedicalNbAcc",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'M' THEN g."U" + g."A" ELSE 0 END) AS "MedicalTotal",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'S' THEN g."U" ELSE 0 END) AS "ServiceNombreTransport",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'S' THEN g."A" ELSE 0 END) AS "ServiceNbAcc",
    SUM(CASE WHEN "Motifs"."TypeMotif" = 'S' THEN g."U" + g."A" ELSE 0 END) AS "ServiceTotal",
    SUM(g."Impossibilites") AS "NbImpossibilite",
    MAX(tr."NbCourse") AS "NbCourse"
FROM (
    -- The counted trips summed by route, device and purpose, the other splits
    -- as sums of their own. Summed by day first, in the order of the trips'
    -- date index, so that the period's trips need no sort.
    SELECT d."Route", d."Appareil", d."Motif",
        SUM(d."U") AS "U", SUM(d."A") AS "A", SUM(d."AccObligatoire") AS "AccObligatoire", SUM(d."AccPayant") AS "AccPayant",
        SUM(d."UReg") AS "UReg", SUM(d."AReg") AS "AReg", SUM(d."UHors") AS "UHors", SUM(d."AHors") AS "AHors",
        SUM(d."Impossibilites") AS "Impossibilites"
    FROM (
        SELECT "TransportsEffectués"."Route" AS "Route", "TransportsEffectués"."Appareil" AS "Appareil",
            "TransportsEffectués"."Motif" AS "Motif",
            SUM(IFNULL("TransportsEffectués"."NombreUsager", 0)) AS "U",
            SUM(IFNULL("TransportsEffectués"."NombreAcc", 0)) AS "A",
            SUM(CASE WHEN "TransportsEffectués"."TypeAcc" = 'O' THEN IFNULL("TransportsEffectués"."NombreAcc", 0) ELSE 0 END) AS "AccObligatoire",
            SUM(CASE WHEN "TransportsEffectués"."TypeAcc" IN ('F', 'AD') THEN IFNULL("TransportsEffectués"."NombreAcc", 0) ELSE 0 END) AS "AccPayant",
            SUM(CASE WHEN "TransportsEffectués"."NoReservationReg" IS NOT NULL THEN IFNULL("TransportsEffectués"."NombreUsager", 0) ELSE 0 END) AS "UReg",
            SUM(CASE WHEN "TransportsEffectués"."NoReservationReg" IS NOT NULL THEN IFNULL("TransportsEffectués"."NombreAcc", 0) ELSE 0 END) AS "AReg",
            SUM(CASE WHEN IFNULL("TransportsEffectués"."HorsTerrDepart", 0) <> 0 OR IFNULL("TransportsEffectués"."HorsTerrArrivee", 0) <> 0
                     THEN IFNULL("TransportsEffectués"."NombreUsager", 0) ELSE 0 END) AS "UHors",
            SUM(CASE WHEN IFNULL("TransportsEffectués"."HorsTerrDepart", 0) <> 0 OR IFNULL("TransportsEffectués"."HorsTerrArrivee", 0) <> 0
                     THEN IFNULL("TransportsEffectués"."NombreAcc", 0) ELSE 0 END) AS "AHors",
            SUM(IFNULL("TransportsEffectués"."CodeImpossibilite", '') <> '') AS "Impossibilites"
        FROM "TransportsEffectués"
        WHERE "TransportsEffectués"."DateTransport" BETWEEN :TmpDateDebut AND :TmpDateFin
          AND IFNULL("TransportsEffectués"."Route", '') <> ''
          AND IFNULL("TransportsEffectués"."VoyageBlanc", 0) = 0 AND IFNULL("TransportsEffectués"."Transfert", 0) = 0
        GROUP BY "TransportsEffectués"."DateTransport", "TransportsEffectués"."Route",
                 "TransportsEffectués"."Appareil", "TransportsEffectués"."Motif"
        ) AS d
    GROUP BY d."Route", d."Appareil", d."Motif") AS g
    LEFT JOIN "Appareils" ON "Appareils"."CodesAppareils" = g."Appareil"
    LEFT JOIN "Routes" ON "Routes"."NuméroRoute" = g."Route"
    LEFT JOIN "MoyenTransports" ON "MoyenTransports"."CodesMoyenTransport" = "Routes"."Véhicule"
    LEFT JOIN "Motifs" ON "Motifs"."CodeMotif" = g."Motif"
    LEFT JOIN (
        SELECT s."Route",
               SUM(IFNULL(s."NbKilo", 0)) AS "NbKilo",
               SUM(IFNULL(s."NbKiloHorsTerr", 0)) AS "NbKiloHorsTerr",
               SUM(CAST(substr(s."TotalHeureService", 1, 2) AS INTEGER)) AS "Heures",
               SUM(CAST(substr(s."TotalHeureService", 4, 2) AS INTEGER)) AS "Minutes"
        FROM "StatsComplementaires" AS s
        WHERE s."DateStats" BETWEEN :TmpDateDebut AND :TmpDateFin
        GROUP BY s."Route") AS sc ON sc."Route" = g."Route"
    LEFT JOIN (
        -- By day and route first, in the index's order; a run is a day's course.
        SELECT d."Route",
               SUM(d."Courses") AS "NbCourse",
               SUM(d."NombreTransportTransfert") AS "NombreTransportTransfert",
               SUM(d."NombreAccTransfert") AS "NombreAccTransfert",
               SUM(d."NombreTransportBlanc") AS "NombreTransportBlanc",
               SUM(d."NombreAccBlanc") AS "NombreAccBlanc"
        FROM (
            SELECT a."Route" AS "Route",
                   COUNT(DISTINCT IFNULL(a."Course", '') COLLATE BINARY) AS "Courses",
                   SUM(CASE WHEN IFNULL(a."Transfert", 0) <> 0 THEN 1 ELSE 0 END) AS "NombreTransportTransfert",
                   SUM(CASE WHEN IFNULL(a."Transfert", 0) <> 0 THEN IFNULL(a."NombreAcc", 0) ELSE 0 END) AS "NombreAccTransfert",
                   SUM(CASE WHEN IFNULL(a."VoyageBlanc", 0) <> 0 THEN 1 ELSE 0 END) AS "NombreTransportBlanc",
                   SUM(CASE WHEN IFNULL(a."VoyageBlanc", 0) <> 0 THEN IFNULL(a."NombreAcc", 0) ELSE 0 END) AS "NombreAccBlanc"
            FROM "TransportsEffectués" AS a
            WHERE a."DateTransport" BETWEEN :TmpDateDebut AND :TmpDateFin
            GROUP BY a."DateTransport", a."Route") AS d
        GROUP BY d."Route") AS tr ON tr."Route" = g."Route"
GROUP BY g."Route"
ORDER BY g."Route";

-- name: QueryStatExploitation_Moyennes
-- params: TmpDateDebut date, TmpDateFin date
-- Each trip counts one (a stop included) with its escorts in the per-hour and
-- per-kilometre figures.
SELECT
    c."TypeMoyenTransport" AS "TypeMoyenTransport",
    h."Heures" + h."Minutes" / 60.0 AS "TotalHeureService",
    (h."Heures" + h."Minutes" / 60) || ':' || printf('%02d', h."Minutes" % 60) AS "txtTotalHeureService",
    CASE WHEN h."Heures" + h."Minutes" / 60.0 > 0 THEN c."Transports" / (h."Heures" + h."Minutes" / 60.0) END AS "TransportParHeure",
    CASE WHEN c."Transports" > 0 THEN h."NbKilo" * 1.0 / c."Transports" END AS "KMparTransport"
FROM (
    SELECT m."TypeMoyenTransport", SUM(d."Transports") AS "Transports"
    FROM (
        -- By day and route first, in the order of the trips' date index.
        SELECT t."Route" AS "Route", COUNT(*) + SUM(IFNULL(t."NombreAcc", 0)) AS "Transports"
        FROM "TransportsEffectués" AS t
        WHERE t."DateTransport" BETWEEN :TmpDateDebut AND :TmpDateFin
          AND IFNULL(t."VoyageBlanc", 0) = 0 AND IFNULL(t."Transfert", 0) = 0
        GROUP BY t."DateTransport", t."Route") AS d
        INNER JOIN "Routes" AS r ON r."NuméroRoute" = d."Route"
        INNER JOIN "MoyenTransports" AS m ON m."CodesMoyenTransport" = r."Véhicule"
    GROUP BY m."TypeMoyenTransport") AS c
LEFT JOIN (
    SELECT m."TypeMoyenTransport",
           SUM(IFNULL(s."NbKilo", 0)) AS "NbKilo",
           SUM(CAST(substr(s."TotalHeureService", 1, 2) AS INTEGER)) AS "Heures",
           SUM(CAST(substr(s."TotalHeureService", 4, 2) AS INTEGER)) AS "Minutes"
    FROM "StatsComplementaires" AS s
        INNER JOIN "Routes" AS r ON r."NuméroRoute" = s."Route"
        INNER JOIN "MoyenTransports" AS m ON m."CodesMoyenTransport" = r."Véhicule"
    WHERE s."DateStats" BETWEEN :TmpDateDebut AND :TmpDateFin
    GROUP BY m."TypeMoyenTransport") AS h ON h."TypeMoyenTransport" = c."TypeMoyenTransport"
ORDER BY c."TypeMoyenTransport";

-- name: QueryMoyenneJournaliere
-- params: TmpDateDebut date, TmpDateFin date
SELECT
    CAST(strftime('%w', "TransportsEffectués"."DateTransport") AS INTEGER) + 1 AS "JourneeSemaine",
    "NomsJours"."NomJournee" AS "NomJourneeSemaine",
    "TransportsEffectués"."DateTransport" AS "DateTransport",
    SUM(IFNULL("TransportsEffectués"."NombreUsager", 0)) AS "NombreTransport"
FROM "TransportsEffectués"
    LEFT JOIN "NomsJours" ON "NomsJours"."JourneeDeLaSemaine" = CAST(strftime('%w', "TransportsEffectués"."DateTransport") AS INTEGER) + 1
    LEFT JOIN "Usagers" ON "Usagers"."Matricule" = "TransportsEffectués"."Matricule"
WHERE "TransportsEffectués"."DateTransport" BETWEEN :TmpDateDebut AND :TmpDateFin
  AND IFNULL("TransportsEffectués"."VoyageBlanc", 0) = 0 AND IFNULL("TransportsEffectués"."Transfert", 0) = 0
  AND TRUE
GROUP BY 1, "TransportsEffectués"."DateTransport"
ORDER BY 1, "TransportsEffectués"."DateTransport";

-- name: QueryStatsImposs
-- params: TmpDateDebut date, TmpDateFin date
SELECT t."DateTransport" AS "DateTransport", c."Description" AS "NomCodeImposs", COUNT(*) AS "NombreTransport"
FROM "TransportsEffectués" AS t
    INNER JOIN "CodesImpossibilite" AS c ON c."Code" = t."CodeImpossibilite"
WHERE t."DateTransport" BETWEEN :TmpDateDebut AND :TmpDateFin
GROUP BY t."DateTransport", c."Description" COLLATE FRANCAIS
ORDER BY t."DateTransport", c."Description" COLLATE FRANCAIS;

-- name: QueryVoyagesBlancs
-- params: TmpDateDebut date, TmpDateFin date
SELECT t."DateTransport" AS "DateTransport", t."Matricule" AS "Matricule",
    CASE WHEN IFNULL(u."Nom", '') = '' OR IFNULL(u."Prenom", '') = '' THEN '' ELSE u."Nom" || ', ' || u."Prenom" END AS "NomPrenom",
    COUNT(*) AS "SommeDeVoyageBlanc"
FROM "TransportsEffectués" AS t
    LEFT JOIN "Usagers" AS u ON u."Matricule" = t."Matricule"
WHERE t."DateTransport" BETWEEN :TmpDateDebut AND :TmpDateFin AND IFNULL(t."VoyageBlanc", 0) <> 0
GROUP BY t."DateTransport", t."Matricule"
ORDER BY t."DateTransport", 3;

-- name: QueryStatsCompl
SELECT
    strftime('%d-%m-%Y', StatsComplementaires.DateStats) AS NomChamp1,
    Routes.NuméroRoute || ', ' || Routes.NomRoute AS NomChamp2,
    "StatsComplementaires"."NomChauffeur" AS "NomChauffeur",
    "StatsComplementaires"."NoVehicule" AS "NoVehicule",
    IFNULL("StatsComplementaires"."NbKilo", 0) - IFNULL("StatsComplementaires"."NbKiloHorsTerr", 0) AS "NbKiloLocal",
    "StatsComplementaires"."NbKilo" AS "NbKilo",
    "StatsComplementaires"."NbKiloHorsTerr" AS "NbKiloHorsTerr",
    "StatsComplementaires"."HeureDebut" AS "HeureDebut",
    "StatsComplementaires"."HeureFin" AS "HeureFin",
    "StatsComplementaires"."TotalHeureService" AS "TotalHeureService",
    "Routes"."Véhicule" AS "TypeVehicule"
FROM "StatsComplementaires"
    LEFT JOIN "Routes" ON "Routes"."NuméroRoute" = "StatsComplementaires"."Route"
    LEFT JOIN "Etablissements" ON "Etablissements"."CodeEtablissement" = "StatsComplementaires"."Etablissement"
WHERE true
ORDER BY StatsComplementaires.[DateStats], StatsComplementaires.[Route];

-- name: QueryRapportStats2_Total
-- params: TmpDateDebut date, TmpDateFin date
-- Counted trips of the period by date and purpose, each with its share of the
-- period's users and escorts.
SELECT
    TransportsEffectués.[DateTransport] AS "Champ2",
    IFNULL(NULLIF(TransportsEffectués.[Motif], ''), '** Auncun/NIL **') AS "Champ1",
    SUM(IFNULL("TransportsEffectués"."NombreUsager", 0) + IFNULL("TransportsEffectués"."NombreAcc", 0)) AS "TotalChamp1",
    SUM(IFNULL("TransportsEffectués"."NombreUsager", 0) + IFNULL("TransportsEffectués"."NombreAcc", 0)) * 1.0
        / NULLIF((SELECT SUM(IFNULL(p."NombreUsager", 0) + IFNULL(p."NombreAcc", 0)) FROM "TransportsEffectués" AS p
                  WHERE p."DateTransport" BETWEEN :TmpDateDebut AND :TmpDateFin
                    AND IFNULL(p."VoyageBlanc", 0) = 0 AND IFNULL(p."Transfert", 0) = 0), 0) AS "PartChamp1"
FROM "TransportsEffectués"
WHERE "TransportsEffectués"."DateTransport" BETWEEN :TmpDateDebut AND :TmpDateFin
  AND IFNULL("TransportsEffectués"."VoyageBlanc", 0) = 0 AND IFNULL("TransportsEffectués"."Transfert", 0) = 0
GROUP BY 1, 2
ORDER BY 1, 2;

-- name: QueryRapportStats3_Grouping
-- Counted trips by route and run, then date and purpose.
SELECT
    IFNULL(t."Route", '') || IFNULL(t."Course", '') AS "RouteCourse",
    t."DateTransport" AS "DateTransport",
    IFNULL(NULLIF(t."Motif", ''), '** Auncun/NIL **') AS "Motif",
    SUM(IFNULL(t."NombreUsager", 0) + IFNULL(t."NombreAcc", 0)) AS "Total"
FROM "TransportsEffectués" AS t
WHERE IFNULL(t."VoyageBlanc", 0) = 0 AND IFNULL(t."Transfert", 0) = 0
GROUP BY 1, 2, 3
ORDER BY 1, 2, 3;

-- name: QueryRapportStatAcc1Total
-- params: TmpDateDebut date, TmpDateFin date
SELECT
    IFNULL(NULLIF(TransportsEffectués.[Motif], ''), '** Auncun/NIL **') AS "Champ1",
    SUM(CASE WHEN a."TypeAppareil" = 'F' THEN IFNULL("TransportsEffectués"."NombreUsager", 0) ELSE 0 END) AS "NombreFauteuilChamp1",
    SUM(CASE WHEN a."TypeAppareil" = 'A' THEN IFNULL("TransportsEffectués"."NombreUsager", 0) ELSE 0 END) AS "NombreAmbulantChamp1",
    SUM(IFNULL("TransportsEffectués"."NombreUsager", 0) + IFNULL("TransportsEffectués"."NombreAcc", 0)) AS "TotalChamp1",
    SUM(IFNULL("TransportsEffectués"."NombreUsager", 0) + IFNULL("TransportsEffectués"."NombreAcc", 0)) * 1.0
        / NULLIF((SELECT SUM(IFNULL(p."NombreUsager", 0) + IFNULL(p."NombreAcc", 0)) FROM "TransportsEffectués" AS p
                  WHERE p."DateTransport" BETWEEN :TmpDateDebut AND :TmpDateFin
                    AND IFNULL(p."VoyageBlanc", 0) = 0 AND IFNULL(p."Transfert", 0) = 0), 0) AS "PartChamp1"
FROM "TransportsEffectués"
    LEFT JOIN "Appareils" AS a ON a."CodesAppareils" = "TransportsEffectués"."Appareil"
WHERE "TransportsEffectués"."DateTransport" BETWEEN :TmpDateDebut AND :TmpDateFin
  AND IFNULL("TransportsEffectués"."VoyageBlanc", 0) = 0 AND IFNULL("TransportsEffectués"."Transfert", 0) = 0
GROUP BY 1
ORDER BY 1;
