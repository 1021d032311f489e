-- The program's own statements: run by name through VelmoranData like the
-- catalogue's commands, but not part of the catalogue, so no window, grid or
-- report reaches them. Same headers as the catalogue's files, plus
-- "-- returns: rows" for a statement that reads rows (the catalogue keeps that
-- in catalogue.tsv).

-- name: LastTripsUpdate
-- returns: rows
-- The last day turned into trips made; no row without the settings row.
SELECT "DateDerniereMAJ" FROM "Options" LIMIT 1;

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
