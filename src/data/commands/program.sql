-- The program's own statements: run by name through VelmoranData like the
-- catalogue's commands, but not part of the catalogue, so no window, grid or
-- report reaches them. Same headers as the catalogue's files, plus
-- "-- returns: rows" for a statement that reads rows (the catalogue keeps that
-- in catalogue.tsv).

-- name: LastTripsUpdate
-- returns: rows
-- The last day turned into trips made, then the dispatch view's default date;
-- no row without the settings row.
SELECT "DateDerniereMAJ", "DateDerniereGeneration" FROM "Options" LIMIT 1;

-- name: RecordTripsUpdateDay
-- params: Jour date, Lendemain date
-- The day is recorded with its trips; the dispatch view's default date moves
-- to the next day unless it is already later.
UPDATE "Options"
   SET "DateDerniereMAJ" = :Jour,
       "DateDerniereGeneration" = CASE WHEN "DateDerniereGeneration" IS NULL
                                         OR "DateDerniereGeneration" <= :Jour
                                       THEN :Lendemain ELSE "DateDerniereGeneration" END;

-- name: DeleteTripMade
-- params: NoTransport long
DELETE FROM "TransportsEffectués" WHERE "NoTransport" = :NoTransport;

-- name: FileWithNAM
-- params: NAM text, Modification long, Matricule text
-- returns: rows
-- Another user file with this health-insurance number, whatever the users list
-- shows; in modification the file itself is not its own duplicate.
SELECT 1 FROM "Usagers" WHERE "NAM" = :NAM AND (:Modification = 0 OR "Matricule" <> :Matricule);

-- name: FileWithAdmissionInForce
-- params: NoModi long
-- returns: rows
-- A user file whose admission in force is this admission change.
SELECT 1 FROM "Usagers" WHERE "NoModiActive" = :NoModi;

-- name: ClearTaskHistory
DELETE FROM "HistoryTasks";

-- name: ClearLoginHistory
DELETE FROM "HistoryLogin";

-- name: AddFirstOperator
-- params: CodeOp text, NomOp text, Password text
-- The first operator of a new database, with every right.
INSERT INTO "Operateurs" ("CodeOp", "NomOp", "Password",
    "AccesUsagers", "AccesUsagersCreer", "AccesUsagersModifier", "AccesUsagersRetirer",
    "AccesReservation", "AccesReservationCreer", "AccesReservationModifier", "AccesReservationRetirer",
    "AccesOptions", "AccesOptionsCreer", "AccesOptionsModifier", "AccesOptionsRetirer",
    "AccesImprimer", "AccesMAJ", "AccesModifierOperateur", "AccesImporter")
VALUES (:CodeOp, :NomOp, :Password, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);

-- name: OldTripsIndexes
-- returns: rows
-- The trips-made indexes of files made before the index that leads with the
-- date: they scatter each day's inserts over the whole table.
SELECT "name" FROM "sqlite_master"
 WHERE "type" = 'index'
   AND "name" IN ('TransportsEffectués_Matricule', 'TransportsEffectués_Reservation', 'TransportsEffectués_Date');

-- name: DropTripsIndexMatricule
DROP INDEX IF EXISTS "TransportsEffectués_Matricule";

-- name: DropTripsIndexReservation
DROP INDEX IF EXISTS "TransportsEffectués_Reservation";

-- name: DropTripsIndexDate
DROP INDEX IF EXISTS "TransportsEffectués_Date";

-- name: AddTripsIndexDateMatricule
CREATE INDEX IF NOT EXISTS "TransportsEffectués_DateMatricule" ON "TransportsEffectués" ("DateTransport", "Matricule");

-- name: MissingTripsStatsIndex
-- returns: rows
-- The period statistics' index of the trips made, that files made before it lack.
SELECT 'TransportsEffectués_DateRoute' AS "name"
 WHERE NOT EXISTS (SELECT 1 FROM "sqlite_master" WHERE "type" = 'index' AND "name" = 'TransportsEffectués_DateRoute');

-- name: AddTripsIndexDateRoute
CREATE INDEX IF NOT EXISTS "TransportsEffectués_DateRoute" ON "TransportsEffectués" ("DateTransport", "Route", "Appareil", "Motif",
    "Course", "TypeAcc", "NoReservationReg", "HorsTerrDepart", "HorsTerrArrivee", "NombreUsager", "NombreAcc",
    "VoyageBlanc", "Transfert", "CodeImpossibilite");

-- name: MissingLookupIndexes
-- returns: rows
-- The indexes of the reservations' and changes' addresses, users and first
-- withdrawal or change that files made before them lack.
WITH "Voulus"("name") AS (VALUES
    ('Demenagements_NoAdresse'),
    ('ReservationsUsagersRéguliers_AdresseDepart'), ('ReservationsUsagersRéguliers_AdresseArrivee'),
    ('ReservationsUsagersRéguliers_AdresseTransfert'),
    ('ReservationsUsagersOccasionnels_AdresseDepart'), ('ReservationsUsagersOccasionnels_AdresseArrivee'),
    ('ReservationsUsagersOccasionnels_AdresseTransfert'),
    ('ModificationsReg_ReservationNo'), ('ModificationsReg_Matricule'), ('ModificationsReg_AdresseDepart'),
    ('ModificationsReg_AdresseArrivee'), ('ModificationsReg_AdresseTransfert'),
    ('RetraitsReg_ReservationNo'))
SELECT v."name" FROM "Voulus" AS v
 WHERE v."name" NOT IN (SELECT "name" FROM "sqlite_master" WHERE "type" = 'index');

-- name: AddLookupIndexes
CREATE INDEX IF NOT EXISTS "Demenagements_NoAdresse" ON "Demenagements" ("NoAdresse");
CREATE INDEX IF NOT EXISTS "ReservationsUsagersRéguliers_AdresseDepart" ON "ReservationsUsagersRéguliers" ("NoAdresseDepart");
CREATE INDEX IF NOT EXISTS "ReservationsUsagersRéguliers_AdresseArrivee" ON "ReservationsUsagersRéguliers" ("NoAdresseArrivee");
CREATE INDEX IF NOT EXISTS "ReservationsUsagersRéguliers_AdresseTransfert" ON "ReservationsUsagersRéguliers" ("NoAdresseTransfert");
CREATE INDEX IF NOT EXISTS "ReservationsUsagersOccasionnels_AdresseDepart" ON "ReservationsUsagersOccasionnels" ("NoAdresseDepart");
CREATE INDEX IF NOT EXISTS "ReservationsUsagersOccasionnels_AdresseArrivee" ON "ReservationsUsagersOccasionnels" ("NoAdresseArrivee");
CREATE INDEX IF NOT EXISTS "ReservationsUsagersOccasionnels_AdresseTransfert" ON "ReservationsUsagersOccasionnels" ("NoAdresseTransfert");
CREATE INDEX IF NOT EXISTS "ModificationsReg_ReservationNo" ON "ModificationsReg" ("NoReservationReg", "NoModificationReg");
CREATE INDEX IF NOT EXISTS "ModificationsReg_Matricule" ON "ModificationsReg" ("Matricule");
CREATE INDEX IF NOT EXISTS "ModificationsReg_AdresseDepart" ON "ModificationsReg" ("NoAdresseDepart");
CREATE INDEX IF NOT EXISTS "ModificationsReg_AdresseArrivee" ON "ModificationsReg" ("NoAdresseArrivee");
CREATE INDEX IF NOT EXISTS "ModificationsReg_AdresseTransfert" ON "ModificationsReg" ("NoAdresseTransfert");
CREATE INDEX IF NOT EXISTS "RetraitsReg_ReservationNo" ON "RetraitsReg" ("NoReservation", "NoRetrait");

-- name: EarlierMotiveTypes
-- returns: rows
-- Files made by the earlier seed name "S" "Santé" and have no medical type:
-- the statistics read "S" as service and "M" as medical.
SELECT 1 FROM "TypeMotifs"
 WHERE "Type" = 'S' AND "Description" = 'Santé'
   AND NOT EXISTS (SELECT 1 FROM "TypeMotifs" WHERE "Type" = 'M');

-- name: MendMotiveTypes
-- The motives the office typed "Santé" are medical ones, unless a motive is
-- typed "M" already: then the motives came with the five types (an import)
-- and "S" means service there.
UPDATE "Motifs" SET "TypeMotif" = 'M'
 WHERE "TypeMotif" = 'S' AND NOT EXISTS (SELECT 1 FROM "Motifs" WHERE "TypeMotif" = 'M');
INSERT INTO "TypeMotifs" ("Type", "Description") VALUES ('M', 'Médical');
UPDATE "TypeMotifs" SET "Description" = 'Service' WHERE "Type" = 'S';

-- name: ReorderTextIndexes
-- The text indexes of a file made before the engine's NOCASE was left as the
-- engine defines it: the program's French comparison, registered then under that
-- name, had ordered them, and every other tool found them out of order.
REINDEX NOCASE;

-- name: PlannerStatistics
-- returns: rows
-- Whether the file was ever analyzed: the engine then plans with its figures.
SELECT 1 FROM "sqlite_master" WHERE "type" = 'table' AND "name" = 'sqlite_stat1';

-- name: AnalyzeTripsStatsIndex
-- The period statistics' index's own figures, for the same reason as the lookup indexes' below.
ANALYZE "TransportsEffectués_DateRoute";

-- name: AnalyzeLookupIndexes
-- The lookup indexes' own figures. Without them, in a file analyzed before they
-- came, the engine prefers the older indexes it has figures for: the regular
-- list then sorts each leg's withdrawals and changes where these read them in order.
ANALYZE "Demenagements_NoAdresse";
ANALYZE "ReservationsUsagersRéguliers_AdresseDepart";
ANALYZE "ReservationsUsagersRéguliers_AdresseArrivee";
ANALYZE "ReservationsUsagersRéguliers_AdresseTransfert";
ANALYZE "ReservationsUsagersOccasionnels_AdresseDepart";
ANALYZE "ReservationsUsagersOccasionnels_AdresseArrivee";
ANALYZE "ReservationsUsagersOccasionnels_AdresseTransfert";
ANALYZE "ModificationsReg_ReservationNo";
ANALYZE "ModificationsReg_Matricule";
ANALYZE "ModificationsReg_AdresseDepart";
ANALYZE "ModificationsReg_AdresseArrivee";
ANALYZE "ModificationsReg_AdresseTransfert";
ANALYZE "RetraitsReg_ReservationNo";

-- name: DorvikEstablishment
-- returns: rows
-- The establishment the import stamps its rows with: the one of the earlier
-- program's organisation when it is there, else the first in code order.
SELECT e."CodeEtablissement" FROM "Etablissements" e
 ORDER BY e."CodeEtablissement" = (SELECT substr(o.OR_ABREGE, 1, 3) FROM dorvik.DV_ORG o ORDER BY o.rowid LIMIT 1) DESC,
          e."CodeEtablissement"
 LIMIT 1;

-- name: RecordDorvikOptions
-- params: DateGeneration text, DateMAJ text, DateEpuration text, EcartRappel text, ModePaiement long
-- The earlier program's settings into the Options row. Its boundary dates are
-- taken unless this program has already turned later days into trips made:
-- then the later of the two is kept, so those days are not made again.
UPDATE "Options"
   SET "DateDerniereMAJ" = CASE WHEN :DateMAJ IS NULL THEN "DateDerniereMAJ"
                                WHEN "DateDerniereMAJ" > :DateMAJ
                                 AND EXISTS (SELECT 1 FROM "TransportsEffectués" t WHERE t."DateTransport" > :DateMAJ)
                                THEN "DateDerniereMAJ" ELSE :DateMAJ END,
       "DateDerniereGeneration" = CASE WHEN :DateGeneration IS NULL THEN "DateDerniereGeneration"
                                       WHEN "DateDerniereGeneration" > :DateGeneration
                                        AND EXISTS (SELECT 1 FROM "TransportsEffectués" t WHERE t."DateTransport" > :DateMAJ)
                                       THEN "DateDerniereGeneration" ELSE :DateGeneration END,
       "DateDerniereEpurationStat" = coalesce(:DateEpuration, "DateDerniereEpurationStat"),
       "EcartRappel" = :EcartRappel,
       "ModePaiement" = :ModePaiement;

-- name: ImportedOperators
-- returns: rows
-- The operators the import run added (each holds every right).
SELECT o."CodeOp", o."NomOp" FROM "Operateurs" o
 WHERE o."CodeOp" IN (SELECT n.cle FROM temp.dv_nouveaux n WHERE n.quoi = 'Operateurs')
 ORDER BY o."CodeOp";

-- Deletions of the reservation board's Withdraw command, one row by its key.
-- name: DeleteReservationOcc
-- params: NoReservationOcc long
DELETE FROM "ReservationsUsagersOccasionnels" WHERE "NoReservationOcc" = :NoReservationOcc;

-- name: DeleteModiReg
-- params: NoModificationReg long
DELETE FROM "ModificationsReg" WHERE "NoModificationReg" = :NoModificationReg;

-- name: DeleteRetrait
-- params: NoRetrait long
DELETE FROM "RetraitsReg" WHERE "NoRetrait" = :NoRetrait;

-- name: AddDayCancellations
-- params: DateAnnulation date, Nombre long
-- The day's count of cancellations raised; a day without its row gets one that counts from 0.
INSERT INTO "StatAnnulations" ("DateAnnulation", "NombreAnnulations") VALUES (:DateAnnulation, :Nombre)
    ON CONFLICT ("DateAnnulation") DO UPDATE SET "NombreAnnulations" = IFNULL("NombreAnnulations", 0) + excluded."NombreAnnulations";

-- name: StatsComplementairesDuJour
-- params: DateStats date, Route text, Etablissement text
-- returns: rows
-- The complementary statistics of one date, route and establishment.
SELECT * FROM "StatsComplementaires"
 WHERE "DateStats" = :DateStats AND "Route" = :Route AND "Etablissement" = :Etablissement
 ORDER BY rowid LIMIT 1;

-- name: ModifieStatsComplementaires
-- params: DateStats date, Route text, Etablissement text, NbKilo long, NbKiloHorsTerr long, HeureDebut text, HeureFin text, TotalHeureService text, NomChauffeur text, NoVehicule text
-- An empty driver or vehicle keeps the stored one; the key is not rewritten.
UPDATE "StatsComplementaires"
   SET "NbKilo" = :NbKilo, "NbKiloHorsTerr" = :NbKiloHorsTerr,
       "HeureDebut" = :HeureDebut, "HeureFin" = :HeureFin, "TotalHeureService" = :TotalHeureService,
       "NomChauffeur" = COALESCE(NULLIF(:NomChauffeur, ''), "NomChauffeur"),
       "NoVehicule" = COALESCE(NULLIF(:NoVehicule, ''), "NoVehicule")
 WHERE rowid = (SELECT rowid FROM "StatsComplementaires"
                 WHERE "DateStats" = :DateStats AND "Route" = :Route AND "Etablissement" = :Etablissement
                 ORDER BY rowid LIMIT 1);

-- name: AjouteStatsComplementaires
-- params: DateStats date, Route text, Etablissement text, NbKilo long, NbKiloHorsTerr long, HeureDebut text, HeureFin text, TotalHeureService text, NomChauffeur text, NoVehicule text
INSERT INTO "StatsComplementaires" ("DateStats", "Route", "Etablissement", "NbKilo", "NbKiloHorsTerr",
       "HeureDebut", "HeureFin", "TotalHeureService", "NomChauffeur", "NoVehicule")
VALUES (:DateStats, NULLIF(:Route, ''), NULLIF(:Etablissement, ''), :NbKilo, :NbKiloHorsTerr,
       :HeureDebut, :HeureFin, :TotalHeureService, NULLIF(:NomChauffeur, ''), NULLIF(:NoVehicule, ''));

-- name: CorrigeTransportEffectue
-- params: Notransport long, Route text, Course text, Embarquement long, Debarquement long, Transfert long, VoyageBlanc long, Appareil text, Etablissement text, Motif text, ModePaiement text, ModePaieAcc text, TypeTransport text, Montant text, MontantAcc text, CodeImpossibilite text, MunicipaliteDepart text, MunicipaliteArrivee text, HeureDebarque text, HeureRepartition text, NombreAcc long, NombreUsager long
-- One trip made corrected by its number; a Null value keeps the stored one.
UPDATE "TransportsEffectués"
   SET "Route" = COALESCE(:Route, "Route"), "Course" = COALESCE(:Course, "Course"),
       "Embarquement" = COALESCE(:Embarquement, "Embarquement"), "Debarquement" = COALESCE(:Debarquement, "Debarquement"),
       "Transfert" = COALESCE(:Transfert, "Transfert"), "VoyageBlanc" = COALESCE(:VoyageBlanc, "VoyageBlanc"),
       "Appareil" = COALESCE(:Appareil, "Appareil"), "Etablissement" = COALESCE(:Etablissement, "Etablissement"),
       "Motif" = COALESCE(:Motif, "Motif"), "ModePaiement" = COALESCE(:ModePaiement, "ModePaiement"),
       "ModePaieAcc" = COALESCE(:ModePaieAcc, "ModePaieAcc"), "TypeTransport" = COALESCE(:TypeTransport, "TypeTransport"),
       "Montant" = COALESCE(ROUND(:Montant, 4), "Montant"), "MontantAcc" = COALESCE(ROUND(:MontantAcc, 4), "MontantAcc"),
       "CodeImpossibilite" = COALESCE(:CodeImpossibilite, "CodeImpossibilite"),
       "MunicipaliteDepart" = COALESCE(:MunicipaliteDepart, "MunicipaliteDepart"),
       "MunicipaliteArrivee" = COALESCE(:MunicipaliteArrivee, "MunicipaliteArrivee"),
       "HeureDebarque" = COALESCE(:HeureDebarque, "HeureDebarque"),
       "HeureRepartition" = COALESCE(:HeureRepartition, "HeureRepartition"),
       "NombreAcc" = COALESCE(:NombreAcc, "NombreAcc"), "NombreUsager" = COALESCE(:NombreUsager, "NombreUsager")
 WHERE "Notransport" = :Notransport;

-- name: ListeOperateursRapport
-- returns: rows
-- The operators' list as the print window reads it: every column of
-- QueryOperateurs but the password, which no report receives.
SELECT o."CodeOp", o."NomOp",
       o."AccesUsagers", o."AccesUsagersCreer", o."AccesUsagersModifier", o."AccesUsagersRetirer",
       o."AccesReservation", o."AccesReservationCreer", o."AccesReservationModifier", o."AccesReservationRetirer",
       o."AccesOptions", o."AccesOptionsCreer", o."AccesOptionsModifier", o."AccesOptionsRetirer",
       o."AccesImprimer", o."AccesMAJ", o."AccesModifierOperateur", o."AccesImporter",
       o."CodeOp" || ' - ' || o."NomOp" AS "ListeOperateur"
  FROM "Operateurs" AS o
 ORDER BY o."CodeOp";
