-- Velmoran database: every table, in the names the program uses.
-- Runs as-is in the sqlite3 shell on an empty file: sqlite3 Velmoran.mdb < schema.sql
--
-- Declared types tell the field layer how to convert values:
--   TEXT(n)   text of at most n characters      MEMO TEXT  text without limit
--   INTEGER   byte, integer, long               REAL       double
--   CURRENCY  amount (4 decimals)               BOOLEAN    1 / 0
--   DATE      "YYYY-MM-DD"                       TIME       "HH:MM:SS"
-- Text columns compare without regard to case (SQLite's own NOCASE, which the
-- indexes follow; the program sorts and compares free text with its French-aware
-- FRANCAIS collation, named in the statements that need it).
-- Counters are INTEGER PRIMARY KEY AUTOINCREMENT, so a number is never reused;
-- the keys taken as "highest plus one" are plain INTEGER PRIMARY KEY.

-- The mark of Velmoran's files: the application id ("VLMR") and the version
-- of this schema. A file without it, or of a later version, is not opened;
-- the program's upgrade at opening raises the version of an earlier file.
PRAGMA application_id = 1447841106;
PRAGMA user_version = 2;

-- Users, addresses and admissions
CREATE TABLE "Usagers" (
    "Matricule" TEXT(6) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "NoModiActive" INTEGER,
    "Etablissement" TEXT(5) COLLATE NOCASE,
    "Nom" TEXT(30) COLLATE NOCASE,
    "Prenom" TEXT(25) COLLATE NOCASE,
    "NAM" TEXT(14) COLLATE NOCASE,
    "DateNaissance" DATE,
    "Sexe" TEXT(8) COLLATE NOCASE,
    "NoRue" TEXT(5) COLLATE NOCASE,
    "Rue" TEXT(50) COLLATE NOCASE,
    "Appartement" TEXT(5) COLLATE NOCASE,
    "NomResidence" TEXT(25) COLLATE NOCASE,
    "Municipalite" TEXT(3) COLLATE NOCASE,
    "Secteur" TEXT(5) COLLATE NOCASE,
    "CodePostal" TEXT(7) COLLATE NOCASE,
    "CasierPostal" TEXT(10) COLLATE NOCASE,
    "Courrier" BOOLEAN DEFAULT 0,
    "NoLaisserPasser" TEXT(10) COLLATE NOCASE,
    "ModePaiement" TEXT(5) COLLATE NOCASE,
    "Commentaires" MEMO TEXT COLLATE NOCASE,
    "ChoixComm" INTEGER,
    "VoyageBlanc" REAL,
    "Annulations" INTEGER,
    "TotalTransport" REAL,
    "DateDernierTransport" DATE,
    "DateMiseAZeroStat" DATE,
    "DateMAJ" DATE,
    "Operateur" TEXT(5) COLLATE NOCASE,
    "NoTel1" TEXT(14) COLLATE NOCASE,
    "PosteTel1" TEXT(5) COLLATE NOCASE,
    "ResponsableTel1" TEXT(35) COLLATE NOCASE,
    "DescriptionTel1" TEXT(25) COLLATE NOCASE,
    "NoTel2" TEXT(14) COLLATE NOCASE,
    "PosteTel2" TEXT(5) COLLATE NOCASE,
    "ResponsableTel2" TEXT(35) COLLATE NOCASE,
    "DescriptionTel2" TEXT(25) COLLATE NOCASE,
    "TypeAdmission" TEXT(5) COLLATE NOCASE,
    "DateAdmission" DATE,
    "DateDécision" DATE,
    "DateEntreeEnVigueur" DATE,
    "DateReception" DATE,
    "Saison" TEXT(10) COLLATE NOCASE,
    "MoisSaison" TEXT(12) COLLATE NOCASE,
    "DeplacementsNonAutorises" MEMO TEXT COLLATE NOCASE,
    "Accompagnement" TEXT(5) COLLATE NOCASE,
    "DateFinAcc" DATE,
    "NomEnfant1" TEXT(35) COLLATE NOCASE,
    "DateNaissEnfant1" DATE,
    "NomEnfant2" TEXT(35) COLLATE NOCASE,
    "DateNaissEnfant2" DATE,
    "NomEnfant3" TEXT(35) COLLATE NOCASE,
    "DateNaissEnfant3" DATE,
    "Defiscience" TEXT(3) COLLATE NOCASE,
    "Appareil" TEXT(3) COLLATE NOCASE,
    "ProthèseAuditive" TEXT(150) COLLATE NOCASE,
    "ProblèmeElocution" TEXT(100) COLLATE NOCASE,
    "Communication" TEXT(100) COLLATE NOCASE,
    "Autre" TEXT(200) COLLATE NOCASE,
    "TypeTransport" TEXT(1) COLLATE NOCASE,
    "AideChauffeur?" BOOLEAN DEFAULT 0,
    "Comite?" TEXT(1) COLLATE NOCASE,
    "DateFinAdmission" DATE,
    "EtatDossier" TEXT(5) COLLATE NOCASE,
    "CodeFermeture" TEXT(25) COLLATE NOCASE,
    "DateFermeture" DATE,
    "Officier" TEXT(50) COLLATE NOCASE,
    "RestreintTransport?" BOOLEAN DEFAULT 0,
    "RaisonModification" TEXT(5) COLLATE NOCASE,
    "TypeDécision" TEXT(5) COLLATE NOCASE,
    "Recommandations" TEXT(200) COLLATE NOCASE,
    "Justification" MEMO TEXT COLLATE NOCASE,
    "ComiteDesigne" BOOLEAN DEFAULT 0
);
CREATE INDEX "Usagers_Nom" ON "Usagers" ("Nom", "Prenom");
CREATE INDEX "Usagers_CodeFermeture" ON "Usagers" ("CodeFermeture");
CREATE TABLE "Adresses" (
    "NoAdresse" INTEGER PRIMARY KEY,
    "CodeAdresse" TEXT(50) COLLATE NOCASE,
    "TypeAdresse" TEXT(5) COLLATE NOCASE,
    "NoRue" TEXT(6) COLLATE NOCASE,
    "Rue" TEXT(50) COLLATE NOCASE,
    "Appartement" TEXT(6) COLLATE NOCASE,
    "Municipalite" TEXT(5) COLLATE NOCASE,
    "CodePostal" TEXT(8) COLLATE NOCASE,
    "CasierPostal" TEXT(50) COLLATE NOCASE,
    "Description" TEXT(255) COLLATE NOCASE,
    "DateMAJ" DATE,
    "Secteur" TEXT(5) COLLATE NOCASE
);
CREATE INDEX "Adresses_Type" ON "Adresses" ("TypeAdresse", "CodeAdresse");
-- The address lists group homes and temporary addresses by place.
CREATE INDEX "Adresses_Lieu" ON "Adresses" ("TypeAdresse", "NoRue", "Rue", "Municipalite");
CREATE TABLE "AdressesUsagers" (
    "Matricule" TEXT(6) COLLATE NOCASE,
    "NoAdresse" INTEGER,
    "RangAdresse" INTEGER,
    "NbSelection" INTEGER
);
CREATE UNIQUE INDEX "AdressesUsagers_Paire" ON "AdressesUsagers" ("Matricule", "NoAdresse");
CREATE INDEX "AdressesUsagers_NoAdresse" ON "AdressesUsagers" ("NoAdresse");
CREATE TABLE "NoTelephone" (
    "NoTel" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Matricule" TEXT(6) COLLATE NOCASE,
    "Numero" TEXT(14) COLLATE NOCASE,
    "Type" TEXT(1) COLLATE NOCASE,
    "Poste" TEXT(5) COLLATE NOCASE,
    "Description" TEXT(25) COLLATE NOCASE,
    "Responsable" TEXT(35) COLLATE NOCASE
);
CREATE INDEX "NoTelephone_Matricule" ON "NoTelephone" ("Matricule");
CREATE TABLE "Demenagements" (
    "NoDemenagement" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Matricule" TEXT(6) COLLATE NOCASE,
    "NoAdresse" INTEGER,
    "NoRue" TEXT(5) COLLATE NOCASE,
    "Rue" TEXT(50) COLLATE NOCASE,
    "Appartement" TEXT(5) COLLATE NOCASE,
    "Residence" TEXT(25) COLLATE NOCASE,
    "Municipalite" TEXT(3) COLLATE NOCASE,
    "Secteur" TEXT(5) COLLATE NOCASE,
    "CodePostal" TEXT(7) COLLATE NOCASE,
    "CasierPostal" TEXT(10) COLLATE NOCASE,
    "NoTel1" TEXT(14) COLLATE NOCASE,
    "PosteTel1" TEXT(5) COLLATE NOCASE,
    "ResponsableTel1" TEXT(35) COLLATE NOCASE,
    "DescriptionTel1" TEXT(25) COLLATE NOCASE,
    "Operateur" TEXT(5) COLLATE NOCASE,
    "DateMAJ" DATE,
    "DateEntreeVigueur" DATE
);
CREATE INDEX "Demenagements_Matricule" ON "Demenagements" ("Matricule");
CREATE INDEX "Demenagements_Date" ON "Demenagements" ("DateEntreeVigueur");
CREATE INDEX "Demenagements_NoAdresse" ON "Demenagements" ("NoAdresse");
CREATE TABLE "ModificationsAdmissions" (
    "NoModi" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Matricule" TEXT(6) COLLATE NOCASE,
    "Etablissement" TEXT(5) COLLATE NOCASE,
    "DateReception" DATE,
    "RaisonModification" TEXT(5) COLLATE NOCASE,
    "DateDécision" DATE,
    "DateEntreeEnVigueur" DATE,
    "Officier" TEXT(50) COLLATE NOCASE,
    "TypeDécision" TEXT(5) COLLATE NOCASE,
    "TypeAdmission" TEXT(5) COLLATE NOCASE,
    "DateFinAdmission" DATE,
    "MoisSaison" TEXT(12) COLLATE NOCASE,
    "Accompagnement" TEXT(5) COLLATE NOCASE,
    "DateFinAcc" DATE,
    "Appareils" TEXT(3) COLLATE NOCASE,
    "RestreintTransport?" BOOLEAN DEFAULT 0,
    "ProthèseAuditive" TEXT(150) COLLATE NOCASE,
    "ProblèmeElocution" TEXT(100) COLLATE NOCASE,
    "Communication" TEXT(100) COLLATE NOCASE,
    "Autre" TEXT(200) COLLATE NOCASE,
    "TypeTransport" TEXT(1) COLLATE NOCASE,
    "AideChauffeur?" BOOLEAN DEFAULT 0,
    "DeplacementsNonAutorises" MEMO TEXT COLLATE NOCASE,
    "Defiscience" TEXT(3) COLLATE NOCASE,
    "Recommandations" TEXT(200) COLLATE NOCASE,
    "NomEnfant1" TEXT(35) COLLATE NOCASE,
    "DateNaissEnfant1" DATE,
    "NomEnfant2" TEXT(35) COLLATE NOCASE,
    "DateNaissEnfant2" DATE,
    "NomEnfant3" TEXT(35) COLLATE NOCASE,
    "DateNaissEnfant3" DATE,
    "DateMAJ" DATE,
    "Operateur" TEXT(5) COLLATE NOCASE,
    "Justification" MEMO TEXT COLLATE NOCASE,
    "Saison" TEXT(10) COLLATE NOCASE,
    "ComiteDesigne" BOOLEAN DEFAULT 0
);
CREATE INDEX "ModificationsAdmissions_Matricule" ON "ModificationsAdmissions" ("Matricule");
CREATE INDEX "ModificationsAdmissions_Date" ON "ModificationsAdmissions" ("DateEntreeEnVigueur");

-- Read-only code tables of admissions and files
CREATE TABLE "CodesAdmission" (
    "CodeAdmission" TEXT(5) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "TypeAdmission" TEXT(75) COLLATE NOCASE,
    "AncienCodeAdmission" TEXT(10) COLLATE NOCASE
);
CREATE TABLE "CodesModiAdmission" (
    "Code" TEXT(5) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Description" TEXT(100) COLLATE NOCASE,
    "AncienCode" TEXT(10) COLLATE NOCASE
);
CREATE TABLE "CodesDecision" (
    "Code" TEXT(5) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Description" TEXT(100) COLLATE NOCASE,
    "AncienCode" TEXT(10) COLLATE NOCASE
);
CREATE TABLE "CodesAccompagnements" (
    "CodesAccompagnements" TEXT(5) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Accompagnements" TEXT(50) COLLATE NOCASE,
    "AncienCode" TEXT(10) COLLATE NOCASE
);
CREATE TABLE "Saisons" (
    "Code" TEXT(10) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Nom" TEXT(50) COLLATE NOCASE,
    "Description" TEXT(100) COLLATE NOCASE
);
CREATE TABLE "CodesEtatDossier" (
    "Code" TEXT(5) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Description" TEXT(50) COLLATE NOCASE
);
CREATE TABLE "CodeFermeture" (
    "CodeFermeture" TEXT(25) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Description" TEXT(50) COLLATE NOCASE
);

-- Reservations, dispatch and trips made
CREATE TABLE "ReservationsUsagersRéguliers" (
    "NoReservationReg" INTEGER PRIMARY KEY,
    "Matricule" TEXT(6) COLLATE NOCASE,
    "JourneeDeLaSemaine" INTEGER,
    "HeureDepart" TIME,
    "HeureRendezVous" TIME,
    "HeureRepartition" TIME,
    "NoAdresseDepart" INTEGER,
    "NoAdresseArrivee" INTEGER,
    "Motif" TEXT(5) COLLATE NOCASE,
    "ModePaiement" TEXT(5) COLLATE NOCASE,
    "ModePaiementAccompagnateur" TEXT(5) COLLATE NOCASE,
    "#Accompagnteurs" INTEGER,
    "EnfantAcc" INTEGER,
    "EnfantAdmission" INTEGER,
    "TypeAcc" TEXT(5) COLLATE NOCASE,
    "TypeAdmission" TEXT(5) COLLATE NOCASE,
    "Appareil" TEXT(5) COLLATE NOCASE,
    "Route" TEXT(2) COLLATE NOCASE,
    "Course" TEXT(3) COLLATE NOCASE,
    "Embarquement" INTEGER,
    "Debarquement" INTEGER,
    "TypeTransport" TEXT(5) COLLATE NOCASE,
    "Commentaire" TEXT(100) COLLATE NOCASE,
    "TypeCommentaire" INTEGER,
    "HeureTransfert" TIME,
    "Transfert" BOOLEAN DEFAULT 0,
    "NoAdresseTransfert" INTEGER,
    "DateDebut" DATE,
    "DateFin" DATE,
    "Operateur" TEXT(50) COLLATE NOCASE,
    "DateMAJ" DATE,
    "Etablissement" TEXT(5) COLLATE NOCASE,
    "Montant" CURRENCY,
    "MontantAcc" CURRENCY,
    "NomVisiteur" TEXT(60) COLLATE NOCASE,
    "Intervalle" INTEGER
);
CREATE INDEX "ReservationsUsagersRéguliers_Jour" ON "ReservationsUsagersRéguliers" ("JourneeDeLaSemaine", "DateDebut", "DateFin");
CREATE INDEX "ReservationsUsagersRéguliers_Matricule" ON "ReservationsUsagersRéguliers" ("Matricule");
CREATE INDEX "ReservationsUsagersRéguliers_AdresseDepart" ON "ReservationsUsagersRéguliers" ("NoAdresseDepart");
CREATE INDEX "ReservationsUsagersRéguliers_AdresseArrivee" ON "ReservationsUsagersRéguliers" ("NoAdresseArrivee");
CREATE INDEX "ReservationsUsagersRéguliers_AdresseTransfert" ON "ReservationsUsagersRéguliers" ("NoAdresseTransfert");
CREATE TABLE "ReservationsUsagersOccasionnels" (
    "NoReservationOcc" INTEGER PRIMARY KEY,
    "Matricule" TEXT(6) COLLATE NOCASE,
    "DateTransport" DATE,
    "HeureDepart" TIME,
    "HeureRendezVous" TIME,
    "HeureRepartition" TIME,
    "NoAdresseDepart" INTEGER,
    "NoAdresseArrivee" INTEGER,
    "Motif" TEXT(5) COLLATE NOCASE,
    "ModePaiement" TEXT(5) COLLATE NOCASE,
    "ModePaiementAccompagnateur" TEXT(5) COLLATE NOCASE,
    "#Accompagnteurs" INTEGER,
    "EnfantAdmission" INTEGER,
    "EnfantAcc" INTEGER,
    "TypeAcc" TEXT(5) COLLATE NOCASE,
    "TypeAdmission" TEXT(5) COLLATE NOCASE,
    "Appareil" TEXT(5) COLLATE NOCASE,
    "Route" TEXT(2) COLLATE NOCASE,
    "Course" TEXT(3) COLLATE NOCASE,
    "Embarquement" INTEGER,
    "Debarquement" INTEGER,
    "TypeTransport" TEXT(5) COLLATE NOCASE,
    "Commentaire" TEXT(100) COLLATE NOCASE,
    "TypeCommentaire" INTEGER,
    "HeureTransfert" TIME,
    "Transfert" BOOLEAN DEFAULT 0,
    "NoAdresseTransfert" INTEGER,
    "Operateur" TEXT(50) COLLATE NOCASE,
    "DateMAJ" DATE,
    "Indice" REAL,
    "NomVisiteur" TEXT(60) COLLATE NOCASE,
    "CodeImpossibilite" TEXT(5) COLLATE NOCASE,
    "VoyageBlanc" BOOLEAN DEFAULT 0,
    "Etablissement" TEXT(5) COLLATE NOCASE,
    "Montant" CURRENCY,
    "MontantAcc" CURRENCY,
    "RefusAcc" BOOLEAN DEFAULT 0
);
CREATE INDEX "ReservationsUsagersOccasionnels_Date" ON "ReservationsUsagersOccasionnels" ("DateTransport");
CREATE INDEX "ReservationsUsagersOccasionnels_Matricule" ON "ReservationsUsagersOccasionnels" ("Matricule");
CREATE INDEX "ReservationsUsagersOccasionnels_AdresseDepart" ON "ReservationsUsagersOccasionnels" ("NoAdresseDepart");
CREATE INDEX "ReservationsUsagersOccasionnels_AdresseArrivee" ON "ReservationsUsagersOccasionnels" ("NoAdresseArrivee");
CREATE INDEX "ReservationsUsagersOccasionnels_AdresseTransfert" ON "ReservationsUsagersOccasionnels" ("NoAdresseTransfert");
CREATE TABLE "ModificationsReg" (
    "NoModificationReg" INTEGER PRIMARY KEY AUTOINCREMENT,
    "NoReservationReg" INTEGER,
    "JourneeDeLaSemaine" INTEGER,
    "Matricule" TEXT(6) COLLATE NOCASE,
    "Etablissement" TEXT(5) COLLATE NOCASE,
    "HeureDepart" TIME,
    "HeureRendezVous" TIME,
    "HeureRepartition" TIME,
    "NoAdresseDepart" INTEGER,
    "NoAdresseArrivee" INTEGER,
    "Motif" TEXT(5) COLLATE NOCASE,
    "#Accompagnteurs" INTEGER,
    "EnfantAcc" INTEGER,
    "EnfantAdmission" INTEGER,
    "TypeAcc" TEXT(5) COLLATE NOCASE,
    "TypeAdmission" TEXT(5) COLLATE NOCASE,
    "Appareil" TEXT(5) COLLATE NOCASE,
    "Route" TEXT(2) COLLATE NOCASE,
    "Course" TEXT(3) COLLATE NOCASE,
    "Embarquement" INTEGER,
    "Debarquement" INTEGER,
    "TypeTransport" TEXT(5) COLLATE NOCASE,
    "Commentaire" TEXT(100) COLLATE NOCASE,
    "TypeCommentaire" INTEGER,
    "ModePaiement" TEXT(5) COLLATE NOCASE,
    "ModePaiementAccompagnateur" TEXT(5) COLLATE NOCASE,
    "Montant" CURRENCY,
    "MontantAcc" CURRENCY,
    "HeureTransfert" TIME,
    "Transfert" BOOLEAN DEFAULT 0,
    "NoAdresseTransfert" INTEGER,
    "NomVisiteur" TEXT(60) COLLATE NOCASE,
    "DateMAJ" DATE,
    "Operateur" TEXT(50) COLLATE NOCASE,
    "Indicateur" TEXT(5) COLLATE NOCASE,
    "DateModification" DATE,
    "DateDebut" DATE,
    "DateFin" DATE,
    "Intervalle" INTEGER
);
CREATE INDEX "ModificationsReg_Reservation" ON "ModificationsReg" ("NoReservationReg", "DateModification");
CREATE INDEX "ModificationsReg_Date" ON "ModificationsReg" ("DateModification");
-- The list view's indicator reads a reservation's first change, in number order.
CREATE INDEX "ModificationsReg_ReservationNo" ON "ModificationsReg" ("NoReservationReg", "NoModificationReg");
CREATE INDEX "ModificationsReg_Matricule" ON "ModificationsReg" ("Matricule");
CREATE INDEX "ModificationsReg_AdresseDepart" ON "ModificationsReg" ("NoAdresseDepart");
CREATE INDEX "ModificationsReg_AdresseArrivee" ON "ModificationsReg" ("NoAdresseArrivee");
CREATE INDEX "ModificationsReg_AdresseTransfert" ON "ModificationsReg" ("NoAdresseTransfert");
CREATE TABLE "RetraitsReg" (
    "NoRetrait" INTEGER PRIMARY KEY AUTOINCREMENT,
    "NoReservation" INTEGER,
    "TypeRetrait" TEXT(5) COLLATE NOCASE,
    "DateDebut" DATE,
    "DateFin" DATE
);
CREATE INDEX "RetraitsReg_Reservation" ON "RetraitsReg" ("NoReservation", "DateDebut");
CREATE INDEX "RetraitsReg_Date" ON "RetraitsReg" ("DateDebut");
-- The list view's indicator reads a reservation's first withdrawal, in number order.
CREATE INDEX "RetraitsReg_ReservationNo" ON "RetraitsReg" ("NoReservation", "NoRetrait");
CREATE TABLE "RépartitionRéguliers" (
    "NoRepartitionReg" INTEGER PRIMARY KEY AUTOINCREMENT,
    "NoReservationReg" INTEGER,
    "DateTransport" DATE,
    "Route" TEXT(2) COLLATE NOCASE,
    "Course" TEXT(3) COLLATE NOCASE,
    "Embarquement" INTEGER,
    "Debarquement" INTEGER,
    "HeureRepartition" TIME,
    "CodeImpossibilite" TEXT(5) COLLATE NOCASE,
    "RefusAcc" BOOLEAN DEFAULT 0,
    "Etablissement" TEXT(5) COLLATE NOCASE
);
CREATE UNIQUE INDEX "RépartitionRéguliers_Reservation" ON "RépartitionRéguliers" ("NoReservationReg", "DateTransport");
CREATE INDEX "RépartitionRéguliers_Date" ON "RépartitionRéguliers" ("DateTransport");
CREATE TABLE "TransportsEffectués" (
    "Notransport" INTEGER PRIMARY KEY AUTOINCREMENT,
    "DateTransport" DATE,
    "Matricule" TEXT(6) COLLATE NOCASE,
    "Etablissement" TEXT(5) COLLATE NOCASE,
    "NomVisiteur" TEXT(100) COLLATE NOCASE,
    "NoReservationReg" INTEGER,
    "AdresseDepart" TEXT(255) COLLATE NOCASE,
    "MunicipaliteDepart" TEXT(5) COLLATE NOCASE,
    "HorsTerrDepart" BOOLEAN DEFAULT 0,
    "SecteurDepart" TEXT(5) COLLATE NOCASE,
    "AdresseArrivee" TEXT(255) COLLATE NOCASE,
    "MunicipaliteArrivee" TEXT(5) COLLATE NOCASE,
    "HorsTerrArrivee" BOOLEAN DEFAULT 0,
    "SecteurArrivee" TEXT(5) COLLATE NOCASE,
    "AdresseTransfert" TEXT(255) COLLATE NOCASE,
    "MunicipaliteUsager" TEXT(5) COLLATE NOCASE,
    "HeureDepart" TIME,
    "HeureRepartition" TIME,
    "HeureDebarque" TIME,
    "Motif" TEXT(5) COLLATE NOCASE,
    "TypeAcc" TEXT(5) COLLATE NOCASE,
    "DateFinAcc" DATE,
    "NombreAcc" INTEGER,
    "NombreUsager" INTEGER,
    "TypeAdmission" TEXT(5) COLLATE NOCASE,
    "Appareil" TEXT(5) COLLATE NOCASE,
    "Route" TEXT(2) COLLATE NOCASE,
    "Course" TEXT(3) COLLATE NOCASE,
    "Embarquement" INTEGER,
    "Debarquement" INTEGER,
    "TypeTransport" TEXT(5) COLLATE NOCASE,
    "ModePaiement" TEXT(5) COLLATE NOCASE,
    "ModePaieAcc" TEXT(5) COLLATE NOCASE,
    "Montant" CURRENCY,
    "MontantAcc" CURRENCY,
    "Transfert" BOOLEAN DEFAULT 0,
    "CodeImpossibilite" TEXT(5) COLLATE NOCASE,
    "VoyageBlanc" BOOLEAN DEFAULT 0,
    "Operateur" TEXT(50) COLLATE NOCASE,
    "DateMAJ" DATE
);
-- Led by the date: every reader picks trips by a date or a period
-- (a user's trips within it from the index alone), and a day's update appends
-- its trips at the end of the index instead of across the whole of it.
CREATE INDEX "TransportsEffectués_DateMatricule" ON "TransportsEffectués" ("DateTransport", "Matricule");
-- The period statistics read a period's trips from this one alone, summed by
-- day, route, device and purpose in its order; led by the date as well, so that
-- a day's update appends to it too.
CREATE INDEX "TransportsEffectués_DateRoute" ON "TransportsEffectués" ("DateTransport", "Route", "Appareil", "Motif",
    "Course", "TypeAcc", "NoReservationReg", "HorsTerrDepart", "HorsTerrArrivee", "NombreUsager", "NombreAcc",
    "VoyageBlanc", "Transfert", "CodeImpossibilite");
CREATE TABLE "StatAnnulations" (
    "DateAnnulation" DATE UNIQUE,
    "NombreAnnulations" INTEGER
);
CREATE TABLE "AnnulationsOcc" (
    "NoAnnulation" INTEGER PRIMARY KEY AUTOINCREMENT,
    "DateAnnulation" DATE,
    "Matricule" TEXT(6) COLLATE NOCASE
);
CREATE INDEX "AnnulationsOcc_Date" ON "AnnulationsOcc" ("DateAnnulation");
CREATE TABLE "StatsComplementaires" (
    "DateStats" DATE,
    "Route" TEXT(2) COLLATE NOCASE,
    "NbKilo" INTEGER,
    "NbKiloHorsTerr" INTEGER,
    "TotalHeureService" TIME,
    "HeureDebut" TIME,
    "HeureFin" TIME,
    "NomChauffeur" TEXT(50) COLLATE NOCASE,
    "NoVehicule" TEXT(50) COLLATE NOCASE,
    "Etablissement" TEXT(3) COLLATE NOCASE
);
CREATE INDEX "StatsComplementaires_Jour" ON "StatsComplementaires" ("DateStats", "Route", "Etablissement");

-- Dispatch references and day tables
CREATE TABLE "Routes" (
    "NuméroRoute" TEXT(2) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Véhicule" TEXT(3) COLLATE NOCASE,
    "NomRoute" TEXT(50) COLLATE NOCASE,
    "DescriptionRoute" TEXT(50) COLLATE NOCASE,
    "Colonne1" TEXT(30) COLLATE NOCASE,
    "Colonne2" TEXT(30) COLLATE NOCASE,
    "Colonne3" TEXT(30) COLLATE NOCASE,
    "Colonne4" TEXT(30) COLLATE NOCASE,
    "Colonne5" TEXT(30) COLLATE NOCASE,
    "Colonne6" TEXT(30) COLLATE NOCASE,
    "Colonne7" TEXT(30) COLLATE NOCASE,
    "Affiche" BOOLEAN DEFAULT 0
);
CREATE TABLE "Courses" (
    "CodeRoute" TEXT(2) COLLATE NOCASE NOT NULL,
    "CodeCourse" TEXT(3) COLLATE NOCASE NOT NULL,
    "DescriptionCourse" TEXT(50) COLLATE NOCASE,
    "HeureDebut" TIME,
    "HeureFin" TIME,
    "Affiche" BOOLEAN DEFAULT 0,
    PRIMARY KEY ("CodeRoute", "CodeCourse")
);
CREATE TABLE "Secteurs" (
    "CodeSecteur" TEXT(5) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "NomSecteur" TEXT(50) COLLATE NOCASE,
    "NoRoute" TEXT(2) COLLATE NOCASE
);
CREATE TABLE "Municipalités" (
    "CodeMunicipal" TEXT(3) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Municipalité" TEXT(30) COLLATE NOCASE,
    "NomPostal" TEXT(50) COLLATE NOCASE,
    "HorsTerritoire?" BOOLEAN DEFAULT 0,
    "NoRoute" TEXT(2) COLLATE NOCASE
);
CREATE TABLE "CodesImpossibilite" (
    "Code" TEXT(5) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Description" TEXT(50) COLLATE NOCASE
);
CREATE TABLE "JourSemaine" (
    "CodeJour" TEXT(3) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "NomJour" TEXT(50) COLLATE NOCASE,
    "Description" TEXT(7) COLLATE NOCASE
);
CREATE TABLE "NomsJours" (
    "JourneeDeLaSemaine" INTEGER PRIMARY KEY,
    "NomJournee" TEXT(20) COLLATE NOCASE
);

-- Code tables with editors, and read-only type tables
CREATE TABLE "Appareils" (
    "CodesAppareils" TEXT(3) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Appareils" TEXT(50) COLLATE NOCASE,
    "TypeAppareil" TEXT(3) COLLATE NOCASE
);
CREATE TABLE "TypeAppareils" (
    "Type" TEXT(3) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Description" TEXT(50) COLLATE NOCASE
);
CREATE TABLE "Defisciences" (
    "CodesDefisciences" TEXT(3) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Defisciences" TEXT(25) COLLATE NOCASE,
    "TypeDefiscience" TEXT(3) COLLATE NOCASE
);
CREATE TABLE "TypeDeficiences" (
    "Type" TEXT(3) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Description" TEXT(50) COLLATE NOCASE
);
CREATE TABLE "Motifs" (
    "CodeMotif" TEXT(5) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Motif" TEXT(50) COLLATE NOCASE,
    "TypeMotif" TEXT(5) COLLATE NOCASE
);
CREATE TABLE "TypeMotifs" (
    "Type" TEXT(5) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Description" TEXT(50) COLLATE NOCASE
);
CREATE TABLE "MoyenTransports" (
    "CodesMoyenTransport" TEXT(3) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "MoyenTransport" TEXT(50) COLLATE NOCASE,
    "TypeMoyenTransport" TEXT(3) COLLATE NOCASE
);
CREATE TABLE "TypeMoyenTransport" (
    "Type" TEXT(3) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Description" TEXT(50) COLLATE NOCASE
);
CREATE TABLE "ModesPaiement" (
    "CodeModePaiement" TEXT(5) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "ModePaiement" TEXT(30) COLLATE NOCASE,
    "Montant" CURRENCY
);
CREATE TABLE "Etablissements" (
    "CodeEtablissement" TEXT(3) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Etablissement" TEXT(50) COLLATE NOCASE,
    "NoCivile" TEXT(6) COLLATE NOCASE,
    "Rue" TEXT(50) COLLATE NOCASE,
    "Appartement" TEXT(6) COLLATE NOCASE,
    "Municipalité" TEXT(5) COLLATE NOCASE,
    "CodePostal" TEXT(8) COLLATE NOCASE,
    "CasierPostal" TEXT(50) COLLATE NOCASE,
    "JoursOuvrables" TEXT(7) COLLATE NOCASE
);
CREATE TABLE "JoursFériés" (
    "JournéeFériée" DATE PRIMARY KEY NOT NULL,
    "NomJournéeFériée" TEXT(50) COLLATE NOCASE,
    "TransportOuvert?" BOOLEAN DEFAULT 0
);
CREATE TABLE "TypeTransport" (
    "Code" TEXT(5) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Description" TEXT(50) COLLATE NOCASE
);
CREATE TABLE "TypeAdresses" (
    "Type" TEXT(5) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Description" TEXT(50) COLLATE NOCASE
);

-- Settings, operators, field catalogue and histories
CREATE TABLE "Options" (
    "DateDerniereGeneration" DATE,
    "DateDerniereMAJ" DATE,
    "DateDerniereEpurationStat" DATE,
    "EcartRappel" TIME,
    "ModePaiement" BOOLEAN DEFAULT 0,
    "LayoutGrid" BOOLEAN DEFAULT 0,
    "LayoutToolbar" BOOLEAN DEFAULT 0,
    "NbColonnesColorees" INTEGER,
    "RepeterCouleurs" BOOLEAN DEFAULT 0,
    "Couleur1A" INTEGER,
    "Couleur2A" INTEGER,
    "Couleur3A" INTEGER,
    "Couleur4A" INTEGER,
    "Couleur1B" INTEGER,
    "Couleur2B" INTEGER,
    "Couleur3B" INTEGER,
    "Couleur4B" INTEGER,
    "CouleurBack1A" INTEGER,
    "CouleurBack2A" INTEGER,
    "CouleurBack3A" INTEGER,
    "CouleurBack4A" INTEGER,
    "CouleurBack1B" INTEGER,
    "CouleurBack2B" INTEGER,
    "CouleurBack3B" INTEGER,
    "CouleurBack4B" INTEGER
);
CREATE TABLE "Operateurs" (
    "CodeOp" TEXT(3) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "NomOp" TEXT(50) COLLATE NOCASE,
    "Password" TEXT(128) COLLATE NOCASE,
    "AccesUsagers" BOOLEAN DEFAULT 0,
    "AccesUsagersCreer" BOOLEAN DEFAULT 0,
    "AccesUsagersModifier" BOOLEAN DEFAULT 0,
    "AccesUsagersRetirer" BOOLEAN DEFAULT 0,
    "AccesReservation" BOOLEAN DEFAULT 0,
    "AccesReservationCreer" BOOLEAN DEFAULT 0,
    "AccesReservationModifier" BOOLEAN DEFAULT 0,
    "AccesReservationRetirer" BOOLEAN DEFAULT 0,
    "AccesOptions" BOOLEAN DEFAULT 0,
    "AccesOptionsCreer" BOOLEAN DEFAULT 0,
    "AccesOptionsModifier" BOOLEAN DEFAULT 0,
    "AccesOptionsRetirer" BOOLEAN DEFAULT 0,
    "AccesImprimer" BOOLEAN DEFAULT 0,
    "AccesMAJ" BOOLEAN DEFAULT 0,
    "AccesModifierOperateur" BOOLEAN DEFAULT 0,
    "AccesImporter" BOOLEAN DEFAULT 0
);
CREATE TABLE "ChampFiltre" (
    "NoChampFiltre" INTEGER PRIMARY KEY,
    "NomChampFiltre" TEXT(100) COLLATE NOCASE,
    "CodeChampFiltre" TEXT(255) COLLATE NOCASE,
    "CodeChampTri" TEXT(255) COLLATE NOCASE,
    "TypeChampFiltre" TEXT(10) COLLATE NOCASE,
    "TypeOpFiltre" TEXT(10) COLLATE NOCASE,
    "InfoTypeChampFiltre" TEXT(50) COLLATE NOCASE,
    "InfoCodeList" TEXT(50) COLLATE NOCASE,
    "InfoChampList" TEXT(50) COLLATE NOCASE,
    "TableChampRapport" TEXT(50) COLLATE NOCASE,
    "ChampRapport" TEXT(255) COLLATE NOCASE,
    "ChampJointListe" TEXT(255) COLLATE NOCASE,
    "ChampJointComplet" BOOLEAN DEFAULT 0,
    "IsUsagers" BOOLEAN DEFAULT 0,
    "IsAdmission" BOOLEAN DEFAULT 0,
    "IsDemenagement" BOOLEAN DEFAULT 0,
    "IsReservationReg" BOOLEAN DEFAULT 0,
    "IsModiReg" BOOLEAN DEFAULT 0,
    "IsRetraitReg" BOOLEAN DEFAULT 0,
    "IsReservationOcc" BOOLEAN DEFAULT 0,
    "IsReservationDate" BOOLEAN DEFAULT 0,
    "IsStatistiques" BOOLEAN DEFAULT 0
);
CREATE TABLE "OpFiltre" (
    "CodeOpFiltre" TEXT(20) COLLATE NOCASE,
    "OpérateurFiltre" TEXT(50) COLLATE NOCASE,
    "DescriptionOp" TEXT(50) COLLATE NOCASE,
    "CodeLogique" INTEGER
);
CREATE TABLE "HistoryLogin" (
    "LoginID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "DateLogin" DATE,
    "TimeLogin" TIME,
    "Operateur" TEXT(5) COLLATE NOCASE
);
CREATE TABLE "HistoryTasks" (
    "TaskID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "DateTask" DATE,
    "TimeTask" TIME,
    "Operateur" TEXT(5) COLLATE NOCASE,
    "Tache" TEXT(255) COLLATE NOCASE
);

-- Tables that only the import fills
CREATE TABLE "Vehicules" (
    "NoVehicule" TEXT(50) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Immatriculation" TEXT(50) COLLATE NOCASE,
    "Modele" TEXT(255) COLLATE NOCASE,
    "Poids" REAL,
    "NbRoues" INTEGER,
    "NbCylindres" INTEGER,
    "Carburant" TEXT(50) COLLATE NOCASE,
    "AnneeFabrication" INTEGER,
    "NbFauteuils" INTEGER,
    "NbAmbulants" INTEGER,
    "DateAchat" DATE,
    "Cout" CURRENCY,
    "MontantEmprunt" CURRENCY,
    "Duree" INTEGER,
    "TauxInteret" REAL,
    "DatePremierVersement" DATE
);
CREATE TABLE "KiloVehicule" (
    "NoKilo" INTEGER PRIMARY KEY AUTOINCREMENT,
    "NoVehicule" TEXT(50) COLLATE NOCASE,
    "Annee" INTEGER,
    "Versement" CURRENCY,
    "KiloPrevu" REAL,
    "KiloFait" REAL
);
CREATE TABLE "EquipementsVehicule" (
    "NoEquipement" INTEGER PRIMARY KEY AUTOINCREMENT,
    "NoVehicule" TEXT(50) COLLATE NOCASE,
    "NoSerie" TEXT(50) COLLATE NOCASE,
    "Marque" TEXT(50) COLLATE NOCASE,
    "Modele" TEXT(255) COLLATE NOCASE,
    "DateAchat" DATE,
    "Cout" CURRENCY,
    "Description" TEXT(255) COLLATE NOCASE
);
CREATE TABLE "InvBureau" (
    "NoBureau" INTEGER PRIMARY KEY AUTOINCREMENT,
    "DateAchat" DATE,
    "Description" TEXT(255) COLLATE NOCASE,
    "Cout" CURRENCY
);
CREATE TABLE "InvCommunication" (
    "NoComm" INTEGER PRIMARY KEY AUTOINCREMENT,
    "DateAchat" DATE,
    "Description" TEXT(255) COLLATE NOCASE,
    "Cout" CURRENCY,
    "Marque" TEXT(50) COLLATE NOCASE,
    "Versements" CURRENCY,
    "Duree" INTEGER
);
CREATE TABLE "DonneesFinancieres" (
    "CodeBudgetaire" TEXT(10) COLLATE NOCASE,
    "Date" DATE,
    "Montant" CURRENCY,
    "Description" TEXT(255) COLLATE NOCASE
);
CREATE TABLE "CodesBudgetaires" (
    "Code" TEXT(10) COLLATE NOCASE PRIMARY KEY NOT NULL,
    "Description" TEXT(255) COLLATE NOCASE
);
