-- A small demonstration service, added to a new database by
-- "velmoran --demo-database": a few municipalities, routes, users with their
-- home addresses, and regular and occasional reservations around today.

INSERT INTO "Municipalités" ("CodeMunicipal", "Municipalité", "NomPostal", "HorsTerritoire?", "NoRoute") VALUES
    ('STL', 'Saint-Laurent', 'Saint-Laurent', 0, '01'),
    ('VER', 'Verdun', 'Verdun', 0, '02'),
    ('LAV', 'Laval', 'Laval', 1, '01');
INSERT INTO "Secteurs" ("CodeSecteur", "NomSecteur", "NoRoute") VALUES
    ('N', 'Nord', '01'), ('S', 'Sud', '02'), ('C', 'Centre', '01');
INSERT INTO "MoyenTransports" ("CodesMoyenTransport", "MoyenTransport", "TypeMoyenTransport") VALUES
    ('M', 'Minibus adapté', 'M'), ('T', 'Taxi', 'T');
INSERT INTO "Routes" ("NuméroRoute", "Véhicule", "NomRoute", "DescriptionRoute", "Colonne1", "Colonne2", "Colonne3", "Affiche") VALUES
    ('01', 'M', 'Minibus nord', 'Secteurs nord et centre', 'Heure', 'Usager', 'Adresse', 1),
    ('02', 'T', 'Taxi sud', 'Secteur sud', 'Heure', 'Usager', 'Adresse', 1);
INSERT INTO "Courses" ("CodeRoute", "CodeCourse", "DescriptionCourse", "HeureDebut", "HeureFin", "Affiche") VALUES
    ('01', '001', 'Matin', '06:00:00', '11:59:00', 1),
    ('01', '002', 'Après-midi', '12:00:00', '18:00:00', 1),
    ('02', '001', 'Journée', '07:00:00', '19:00:00', 1);
INSERT INTO "Motifs" ("CodeMotif", "Motif", "TypeMotif") VALUES
    ('TRAV', 'Travail', 'T'), ('ETUD', 'Études', 'E'), ('MED', 'Rendez-vous médical', 'M'), ('LOIS', 'Loisirs', 'L');
INSERT INTO "ModesPaiement" ("CodeModePaiement", "ModePaiement", "Montant") VALUES
    ('COMPT', 'Comptant', 3.25), ('LIVR', 'Livret de billets', 2.75);
INSERT INTO "Appareils" ("CodesAppareils", "Appareils", "TypeAppareil") VALUES
    ('FR', 'Fauteuil roulant', 'F'), ('MAR', 'Marchette', 'A'), ('CAN', 'Canne', 'A');
INSERT INTO "Defisciences" ("CodesDefisciences", "Defisciences", "TypeDefiscience") VALUES
    ('MOT', 'Déficience motrice', 'M'), ('VIS', 'Déficience visuelle', 'V'), ('INT', 'Déficience intellectuelle', 'I');
INSERT INTO "Etablissements" ("CodeEtablissement", "Etablissement", "NoCivile", "Rue", "Municipalité", "CodePostal", "JoursOuvrables") VALUES
    ('STA', 'Service de transport adapté', '100', 'rue Principale', 'STL', 'H4L 1A1', 'NOOOOON');
INSERT INTO "CodesImpossibilite" ("Code", "Description") VALUES
    ('PLE', 'Véhicule plein'), ('HOR', 'Hors des heures de service');
INSERT INTO "JoursFériés" ("JournéeFériée", "NomJournéeFériée", "TransportOuvert?") VALUES
    (strftime('%Y', 'now', 'localtime') || '-12-25', 'Noël', 0);

-- Public and transfer addresses.
INSERT INTO "Adresses" ("NoAdresse", "CodeAdresse", "TypeAdresse", "NoRue", "Rue", "Municipalite", "CodePostal", "Description", "DateMAJ", "Secteur") VALUES
    (1, 'HOP', 'P', '3830', 'avenue Lacombe', 'STL', 'H3T 1M5', 'Hôpital', date('now', 'localtime'), 'C'),
    (2, 'CEN', 'P', '1500', 'boulevard Atwater', 'VER', 'H3Z 1X5', 'Centre commercial', date('now', 'localtime'), 'S'),
    (3, 'ATE', 'P', '250', 'rue des Ateliers', 'LAV', 'H7N 4Z2', 'Atelier de travail', date('now', 'localtime'), 'N'),
    (4, 'TRM', 'T', '10', 'place du Terminus', 'STL', 'H4L 2B2', 'Terminus', date('now', 'localtime'), 'C');

-- Users and their home addresses (rank 0).
INSERT INTO "Usagers" ("Matricule", "Etablissement", "Nom", "Prenom", "NAM", "DateNaissance", "NoRue", "Rue", "Municipalite", "Secteur",
                       "CodePostal", "ModePaiement", "NoTel1", "TypeAdmission", "DateAdmission", "DateEntreeEnVigueur", "Accompagnement",
                       "Defiscience", "Appareil", "TypeTransport", "EtatDossier", "DateMAJ", "Operateur", "Annulations", "TotalTransport", "VoyageBlanc") VALUES
    ('1001', 'STA', 'Tremblay', 'Lucie', 'TREL45610212', '1945-11-02', '12', 'rue des Érables', 'STL', 'N', 'H4L 3C3', 'COMPT', '(514) 555-0101', 'AG', '2019-03-01', '2019-03-01', 'F', 'MOT', 'FR', 'M', 'A', date('now', 'localtime'), 'ADM', 0, 0, 0),
    ('1002', 'STA', 'Gagnon', 'Pierre', 'GAGP52030415', '1952-03-04', '45', 'avenue Verdun', 'VER', 'S', 'H4G 1K4', 'LIVR', '(514) 555-0102', 'AG', '2020-06-15', '2020-06-15', 'O', 'VIS', 'CAN', 'T', 'A', date('now', 'localtime'), 'ADM', 0, 0, 0),
    ('1003', 'STA', 'Roy', 'Émilie', 'ROYE88521007', '1988-02-10', '7', 'rue Côté', 'LAV', 'N', 'H7N 2B7', 'COMPT', '(450) 555-0103', 'AE', '2021-01-10', '2021-01-10', 'RP', 'INT', NULL, 'M', 'A', date('now', 'localtime'), 'ADM', 0, 0, 0),
    ('1004', 'STA', 'Côté', 'André', 'COTA40121203', '1940-12-12', '301', 'boulevard Décarie', 'STL', 'C', 'H4L 3N1', 'COMPT', '(514) 555-0104', 'AP6', '2024-01-01', '2024-01-01', 'F', 'MOT', 'MAR', 'M', 'A', date('now', 'localtime'), 'ADM', 0, 0, 0),
    ('1005', 'STA', 'Bouchard', 'Chantal', 'BOUC60550918', '1960-05-09', '88', 'rue Wellington', 'VER', 'S', 'H4G 1V5', 'LIVR', '(514) 555-0105', 'AG', '2018-09-20', '2018-09-20', 'F', 'VIS', NULL, 'T', 'A', date('now', 'localtime'), 'ADM', 0, 0, 0),
    ('1006', 'STA', 'Lavoie', 'Marc', 'LAVM75081120', '1975-08-11', '19', 'rue Laurier', 'LAV', 'N', 'H7N 1L9', 'COMPT', '(450) 555-0106', 'AG', '2022-05-05', '2022-05-05', 'O', 'MOT', 'FR', 'M', 'A', date('now', 'localtime'), 'ADM', 0, 0, 0);

-- A provisional admission ends: Côté's six months run around today, so his
-- trips stay due (a provisional user is not served after its end).
UPDATE "Usagers" SET "DateAdmission" = date('now', 'localtime', '-2 months'),
                     "DateEntreeEnVigueur" = date('now', 'localtime', '-2 months'),
                     "DateFinAdmission" = date('now', 'localtime', '+4 months')
 WHERE "Matricule" = '1004';

INSERT INTO "Adresses" ("NoAdresse", "TypeAdresse", "NoRue", "Rue", "Municipalite", "CodePostal", "DateMAJ", "Secteur")
SELECT 100 + CAST(u."Matricule" AS INTEGER) - 1000, 'D', u."NoRue", u."Rue", u."Municipalite", u."CodePostal", date('now', 'localtime'), u."Secteur"
  FROM "Usagers" AS u WHERE CAST(u."Matricule" AS INTEGER) > 0;
INSERT INTO "AdressesUsagers" ("Matricule", "NoAdresse", "RangAdresse", "NbSelection")
SELECT u."Matricule", 100 + CAST(u."Matricule" AS INTEGER) - 1000, 0, 0
  FROM "Usagers" AS u WHERE CAST(u."Matricule" AS INTEGER) > 0;
INSERT INTO "AdressesUsagers" ("Matricule", "NoAdresse", "RangAdresse", "NbSelection") VALUES
    ('1001', 1, 1, 0), ('1002', 2, 1, 0), ('1006', 3, 1, 0);
INSERT INTO "NoTelephone" ("Matricule", "Numero", "Type", "Poste", "Description", "Responsable") VALUES
    ('1003', '(450) 555-0199', 'C', NULL, 'Garderie', 'Mme Roy');

-- Regular reservations: an outbound and a return leg, Monday to Friday.
INSERT INTO "ReservationsUsagersRéguliers" ("NoReservationReg", "Matricule", "JourneeDeLaSemaine", "HeureDepart", "HeureRendezVous",
        "NoAdresseDepart", "NoAdresseArrivee", "Motif", "ModePaiement", "#Accompagnteurs", "TypeAcc", "TypeAdmission", "Appareil",
        "Route", "Course", "Embarquement", "Debarquement", "TypeTransport", "TypeCommentaire", "Transfert", "DateDebut", "DateFin",
        "Operateur", "DateMAJ", "Etablissement", "Montant", "MontantAcc", "Intervalle")
SELECT (CAST(u."Matricule" AS INTEGER) - 1000) * 100 + (d.j - 1) * 2 + leg.n,
       u."Matricule", d.j,
       CASE leg.n WHEN 1 THEN '07:30:00' ELSE '16:00:00' END,
       CASE leg.n WHEN 1 THEN '08:30:00' ELSE NULL END,
       CASE leg.n WHEN 1 THEN 100 + CAST(u."Matricule" AS INTEGER) - 1000 ELSE 3 END,
       CASE leg.n WHEN 1 THEN 3 ELSE 100 + CAST(u."Matricule" AS INTEGER) - 1000 END,
       'TRAV', u."ModePaiement", 0, u."Accompagnement", u."TypeAdmission", u."Appareil",
       CASE WHEN u."Municipalite" = 'VER' THEN '02' ELSE '01' END,
       CASE WHEN u."Municipalite" = 'VER' THEN '001' WHEN leg.n = 1 THEN '001' ELSE '002' END,
       NULL, NULL,
       CASE leg.n WHEN 1 THEN 'A' ELSE 'R' END, 0, 0,
       date('now', 'localtime', '-30 days'), NULL, 'ADM', date('now', 'localtime'), 'STA', 3.25, 0, 1
  FROM "Usagers" AS u
  JOIN (SELECT 2 AS j UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6) AS d
  JOIN (SELECT 1 AS n UNION ALL SELECT 2) AS leg
 WHERE u."Matricule" IN ('1001', '1002', '1006');

-- Occasional reservations today and tomorrow.
INSERT INTO "ReservationsUsagersOccasionnels" ("NoReservationOcc", "Matricule", "DateTransport", "HeureDepart", "HeureRendezVous",
        "NoAdresseDepart", "NoAdresseArrivee", "Motif", "ModePaiement", "#Accompagnteurs", "TypeAcc", "TypeAdmission", "Appareil",
        "TypeTransport", "TypeCommentaire", "Transfert", "Operateur", "DateMAJ", "Etablissement", "Montant", "MontantAcc", "VoyageBlanc", "RefusAcc")
VALUES
    (1, '1003', date('now', 'localtime'), '09:15:00', '10:00:00', 103, 1, 'MED', 'COMPT', 1, 'RP', 'AE', NULL, 'AS', 0, 0, 'ADM', date('now', 'localtime'), 'STA', 3.25, 3.25, 0, 0),
    (2, '1004', date('now', 'localtime'), '13:00:00', '13:45:00', 104, 2, 'LOIS', 'COMPT', 0, 'F', 'AP6', 'MAR', 'A', 0, 0, 'ADM', date('now', 'localtime'), 'STA', 3.25, 0, 0, 0),
    (3, '1004', date('now', 'localtime'), '16:30:00', NULL, 2, 104, 'LOIS', 'COMPT', 0, 'F', 'AP6', 'MAR', 'R', 0, 0, 'ADM', date('now', 'localtime'), 'STA', 3.25, 0, 0, 0),
    (4, '1005', date('now', 'localtime', '+1 day'), '10:00:00', '10:30:00', 105, 1, 'MED', 'LIVR', 0, 'F', 'AG', NULL, 'AS', 0, 0, 'ADM', date('now', 'localtime'), 'STA', 2.75, 0, 0, 0);
