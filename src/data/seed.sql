-- Velmoran database: the rows a new database holds.
-- Runs as-is in the sqlite3 shell after schema.sql: sqlite3 Velmoran.mdb < seed.sql
-- The operators are not here: a new database gets its first operator from
-- "velmoran --new-database", which asks for its code and password.

-- The one settings row. The last trips-made update is yesterday, so that the
-- dispatch view and new reservations start today; the layouts are saved; one
-- sort level is coloured, with the text black and the back of style B tinted
-- (colours are RGB values as the system stores them, red in the low byte).
INSERT INTO "Options" (
    "DateDerniereGeneration", "DateDerniereMAJ", "DateDerniereEpurationStat", "EcartRappel",
    "ModePaiement", "LayoutGrid", "LayoutToolbar", "NbColonnesColorees", "RepeterCouleurs",
    "Couleur1A", "Couleur2A", "Couleur3A", "Couleur4A", "Couleur1B", "Couleur2B", "Couleur3B", "Couleur4B",
    "CouleurBack1A", "CouleurBack2A", "CouleurBack3A", "CouleurBack4A",
    "CouleurBack1B", "CouleurBack2B", "CouleurBack3B", "CouleurBack4B")
VALUES (
    date('now', 'localtime'), date('now', 'localtime', '-1 day'), NULL, '00:15:00',
    0, 1, 1, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    16777215, 16777215, 16777215, 16777215,
    12648447, 12648384, 16769216, 14729471);

-- The pseudo-users of stops and visitors. They carry an admission type, so
-- that the reservations of one date treat their legs like any user's.
INSERT INTO "Usagers" ("Matricule", "Nom", "Prenom", "EtatDossier", "TypeAdmission", "DateMAJ") VALUES
    ('ARRET', 'Arrêt', '', 'A', 'AG', date('now', 'localtime')),
    ('VISIT', 'Visiteur', '', 'A', 'VIS', date('now', 'localtime'));

-- File states
INSERT INTO "CodesEtatDossier" ("Code", "Description") VALUES
    ('A', 'Actif'),
    ('F', 'Fermé');

-- Closing reasons; only AUTRE takes a comment
INSERT INTO "CodeFermeture" ("CodeFermeture", "Description") VALUES
    ('AUTRE', 'Autre raison'),
    ('DECES', 'Décès'),
    ('DEMENAGEMENT', 'Déménagement hors du territoire'),
    ('DEMANDE', 'À la demande de l''usager'),
    ('REVOCATION', 'Révocation de l''admission');

-- Admission types; the logic tests AS*, AE*, AD*, AP*, AD&E, AS&E, AP6, AP18, PA, NA, DA, VIS, TA
INSERT INTO "CodesAdmission" ("CodeAdmission", "TypeAdmission", "AncienCodeAdmission") VALUES
    ('AG', 'Admission générale', NULL),
    ('PA', 'Préadmission', NULL),
    ('AS', 'Admission saisonnière', NULL),
    ('AS&E', 'Admission saisonnière avec enfants', NULL),
    ('AE', 'Admission avec enfants', NULL),
    ('AD', 'Admission avec déplacements restreints', NULL),
    ('AD&E', 'Admission avec déplacements restreints et enfants', NULL),
    ('AN', 'Admission de soirée', NULL),
    ('AP', 'Admission provisoire', NULL),
    ('AP6', 'Admission provisoire (6 mois)', NULL),
    ('AP18', 'Admission provisoire (18 mois)', NULL),
    ('DA', 'Demande d''admission', NULL),
    ('NA', 'Non admis', NULL),
    ('TA', 'Transport d''accompagnement', NULL),
    ('VIS', 'Visiteur', NULL);

-- Escort entitlements; T needs an end date, RP and F&RP are child escorts
INSERT INTO "CodesAccompagnements" ("CodesAccompagnements", "Accompagnements", "AncienCode") VALUES
    ('O', 'Accompagnateur obligatoire', NULL),
    ('F', 'Accompagnateur facultatif', NULL),
    ('F&RP', 'Facultatif et responsable parental', NULL),
    ('RP', 'Responsable parental', NULL),
    ('T', 'Accompagnateur temporaire', NULL),
    ('AD', 'Assistance au déplacement', NULL),
    ('NA', 'Accompagnateur non autorisé', NULL);

-- Admission decisions
INSERT INTO "CodesDecision" ("Code", "Description", "AncienCode") VALUES
    ('A', 'Admis', NULL),
    ('B', 'Admission modifiée', NULL),
    ('C', 'Accompagnement modifié', NULL),
    ('D', 'Accompagnement et admission modifiés', NULL),
    ('E', 'Non admis', NULL),
    ('F', 'Révoqué', NULL),
    ('G', 'Maintenu', NULL),
    ('H', 'Autre décision', NULL);

-- Reasons of admission changes
INSERT INTO "CodesModiAdmission" ("Code", "Description", "AncienCode") VALUES
    ('DA', 'Demande d''admission', NULL),
    ('PA', 'Préadmission', NULL),
    ('USA', 'Reconsidération à la demande de l''usager', NULL),
    ('COM', 'Reconsidération par le comité', NULL),
    ('DEM', 'Reconsidération après un déménagement', NULL),
    ('STA', 'Révision statutaire', NULL),
    ('BUR', 'Révision de bureau', NULL);

-- Seasons; X enables the month mask
INSERT INTO "Saisons" ("Code", "Nom", "Description") VALUES
    ('E', 'Été', 'De mai à octobre'),
    ('H', 'Hiver', 'De novembre à avril'),
    ('X', 'Mois choisis', 'Les mois servis sont choisis un à un');

-- Weekday names, 1 Sunday to 7 Saturday
INSERT INTO "NomsJours" ("JourneeDeLaSemaine", "NomJournee") VALUES
    (1, 'dimanche'),
    (2, 'lundi'),
    (3, 'mardi'),
    (4, 'mercredi'),
    (5, 'jeudi'),
    (6, 'vendredi'),
    (7, 'samedi');

-- Day patterns, Sunday first: O included, N not
INSERT INTO "JourSemaine" ("CodeJour", "NomJour", "Description") VALUES
    ('SEM', 'Du lundi au vendredi', 'NOOOOON'),
    ('LMV', 'Lundi, mercredi et vendredi', 'NONONON'),
    ('MJ', 'Mardi et jeudi', 'NNONONN'),
    ('FDS', 'Fin de semaine', 'ONNNNNO'),
    ('TOU', 'Tous les jours', 'OOOOOOO');

-- Address types
INSERT INTO "TypeAdresses" ("Type", "Description") VALUES
    ('P', 'Publique'),
    ('T', 'Transfert'),
    ('D', 'Domicile'),
    ('C', 'Complémentaire'),
    ('A', 'Temporaire');

-- Leg codes
INSERT INTO "TypeTransport" ("Code", "Description") VALUES
    ('A', 'Aller'),
    ('R', 'Retour'),
    ('AS', 'Aller simple'),
    ('RS', 'Retour simple');

-- Types of mobility aids, as the statistics count them
INSERT INTO "TypeAppareils" ("Type", "Description") VALUES
    ('F', 'Fauteuil roulant'),
    ('A', 'Ambulant');

-- Types of disabilities, as the statistics count them
INSERT INTO "TypeDeficiences" ("Type", "Description") VALUES
    ('M', 'Motrice'),
    ('I', 'Intellectuelle'),
    ('P', 'Psychique'),
    ('V', 'Visuelle'),
    ('A', 'Autre');

-- Types of means of transport, as the statistics count them
INSERT INTO "TypeMoyenTransport" ("Type", "Description") VALUES
    ('M', 'Minibus'),
    ('T', 'Taxi'),
    ('A', 'Autre');

-- Types of trip purposes, the five classes the operation statistics count
INSERT INTO "TypeMotifs" ("Type", "Description") VALUES
    ('E', 'Études'),
    ('T', 'Travail'),
    ('L', 'Loisirs'),
    ('M', 'Médical'),
    ('S', 'Service');

-- Comparison operators of the search bar and the filter dialog, listed by CodeLogique
INSERT INTO "OpFiltre" ("CodeOpFiltre", "OpérateurFiltre", "DescriptionOp", "CodeLogique") VALUES
    ('=', 'Égal à', 'est égal à', 1),
    ('<>', 'Différent de', 'est différent de', 2),
    ('>', 'Plus grand que', 'est plus grand que', 3),
    ('>=', 'Plus grand ou égal à', 'est plus grand ou égal à', 4),
    ('<', 'Plus petit que', 'est plus petit que', 5),
    ('<=', 'Plus petit ou égal à', 'est plus petit ou égal à', 6),
    ('Like', 'Comme', 'ressemble à (* remplace des caractères)', 7);

-- Field catalogue: the fields each list view offers for searching, filtering, sorting and report keys
INSERT INTO "ChampFiltre" ("NoChampFiltre", "NomChampFiltre", "CodeChampFiltre", "CodeChampTri", "TypeChampFiltre", "TypeOpFiltre", "InfoTypeChampFiltre", "InfoCodeList", "InfoChampList", "TableChampRapport", "ChampRapport", "ChampJointListe", "ChampJointComplet", "IsUsagers", "IsAdmission", "IsDemenagement", "IsReservationReg", "IsModiReg", "IsRetraitReg", "IsReservationOcc", "IsReservationDate", "IsStatistiques") VALUES
    (1, 'Matricule', 'Matricule', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (2, 'Nom', 'Nom', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (3, 'Prénom', 'Prenom', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (4, 'Nom, prénom', 'NomPrenom', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (5, 'Âge', 'Age', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (6, 'Sexe', 'Sexe', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (7, 'Date de naissance', 'DateNaissance', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (8, 'Numéro d''assurance maladie', 'NAM', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0),
    (9, 'Téléphone', 'NoTel1', NULL, 'Mask', 'Mask', '(###) ###-####', NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (10, 'Rue', 'Rue', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (11, 'Municipalité', 'Municipalite', NULL, 'List', 'List', 'QueryMunicipalité', 'CodeMunicipal', 'ListeMunicipalité', 'Municipalités', 'Municipalités.Municipalité', 'Municipalite', 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (12, 'Secteur', 'Secteur', NULL, 'List', 'List', 'QuerySecteurs', 'CodeSecteur', 'ListeSecteur', 'Secteurs', 'Secteurs.NomSecteur', 'Secteur', 0, 1, 0, 1, 0, 0, 0, 0, 0, 0),
    (13, 'Type d''admission', 'TypeAdmission', NULL, 'List', 'List', 'QueryCodesAdmission', 'CodeAdmission', 'ListeCodesAdmission', 'CodesAdmission', 'CodesAdmission.TypeAdmission', 'TypeAdmission', 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (14, 'Accompagnement', 'Accompagnement', NULL, 'List', 'List', 'QueryAccompagnements', 'CodesAccompagnements', 'ListeAccompagnements', 'CodesAccompagnements', 'CodesAccompagnements.Accompagnements', 'Accompagnement', 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (15, 'Déficience', 'Defiscience', NULL, 'List', 'List', 'QueryDeficiences', 'CodesDefisciences', 'ListeDefisciences', 'Defisciences', 'Defisciences.Defisciences', 'Defiscience', 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (16, 'Appareil', 'Appareil', NULL, 'List', 'List', 'QueryAppareils', 'CodesAppareils', 'ListeAppareils', 'Appareils', 'Appareils.Appareils', 'Appareil', 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (17, 'Moyen de transport', 'TypeTransport', NULL, 'List', 'List', 'QueryMoyenTransport', 'CodesMoyenTransport', 'ListeMoyenTransport', 'MoyenTransports', 'MoyenTransports.MoyenTransport', 'TypeTransport', 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (18, 'Établissement', 'Etablissement', NULL, 'List', 'List', 'QueryEtablissements', 'CodeEtablissement', 'ListeEtablissement', 'Etablissements', 'Etablissements.Etablissement', 'Etablissement', 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (19, 'Mode de paiement', 'ModePaiement', NULL, 'List', 'List', 'QueryModesPaiement', 'CodeModePaiement', 'ListeModesPaiement', 'ModesPaiement', 'ModesPaiement.ModePaiement', 'ModePaiement', 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (20, 'État du dossier', 'EtatDossier', NULL, 'List', 'List', 'QueryEtatDossier', 'Code', 'Description', 'CodesEtatDossier', 'CodesEtatDossier.Description', 'EtatDossier', 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (21, 'Motif de fermeture', 'CodeFermeture', NULL, 'List', 'List', 'QueryCodesFermeture', 'CodeFermeture', 'ListeCodesFermeture', 'CodeFermeture', 'CodeFermeture.Description', 'CodeFermeture', 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (22, 'Date de fermeture', 'DateFermeture', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (23, 'Date d''admission', 'DateAdmission', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0),
    (24, 'Date d''entrée en vigueur', 'DateEntreeEnVigueur', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (25, 'Date de décision', 'DateDécision', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (26, 'Date de réception', 'DateReception', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (27, 'Fin de l''admission', 'DateFinAdmission', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (28, 'Fin de l''accompagnement', 'DateFinAcc', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (29, 'Raison de la modification', 'RaisonModification', NULL, 'List', 'List', 'QueryCodesModiAdmisssion', 'Code', 'ListeCodeModiAdm', 'CodesModiAdmission', 'CodesModiAdmission.Description', 'RaisonModification', 0, 1, 1, 0, 0, 0, 0, 0, 0, 0),
    (30, 'Décision', 'TypeDécision', NULL, 'List', 'List', 'QueryCodesDecision', 'Code', 'ListeCodesDecision', 'CodesDecision', 'CodesDecision.Description', 'TypeDécision', 0, 1, 1, 0, 0, 0, 0, 0, 0, 0),
    (31, 'Saison', 'Saison', NULL, 'List', 'List', 'QuerySaisons', 'Code', 'ListeSaisons', 'Saisons', 'Saisons.Nom', 'Saison', 0, 1, 1, 0, 0, 0, 0, 0, 0, 0),
    (32, 'Transport restreint', '[RestreintTransport?]', NULL, 'Check', 'Check', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0),
    (33, 'Aide du chauffeur', '[AideChauffeur?]', NULL, 'Check', 'Check', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0),
    (34, 'Comité désigné', 'ComiteDesigne', NULL, 'Check', 'Check', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0),
    (35, 'Officier', 'Officier', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0),
    (36, 'Dernier transport', 'DateDernierTransport', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (37, 'Nombre de transports', 'TotalTransport', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (38, 'Nombre d''annulations', 'Annulations', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (39, 'Nombre de voyages blancs', 'VoyageBlanc', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0),
    (40, 'Opérateur', 'Operateur', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0),
    (41, 'Date de mise à jour', 'DateMAJ', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0),
    (42, 'Date du déménagement', 'NouveauDateEntreeVigueur', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0),
    (43, 'Nouvelle rue', 'NouveauRue', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0),
    (44, 'Nouvelle municipalité', 'NouveauMunicipalite', NULL, 'List', 'List', 'QueryMunicipalité', 'CodeMunicipal', 'ListeMunicipalité', NULL, NULL, NULL, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0),
    (100, 'Matricule', 'Matricule', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (101, 'Nom, prénom', 'NomPrenom', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (102, 'Nom', 'Nom', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (103, 'Prénom', 'Prenom', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (104, 'Type de réservation', 'TypeUsager', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (105, 'Indicateur', 'Indicateur', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0),
    (106, 'Date de début', 'DateDebut', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (107, 'Date de fin', 'DateFin', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0),
    (108, 'Date du transport', 'DateTransport', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0),
    (109, 'Heure de départ', 'HeureDepart', NULL, 'Time', 'Time', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (110, 'Heure de rendez-vous', 'HeureRendezVous', NULL, 'Time', 'Time', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (111, 'Heure de répartition', 'HeureRepartition', NULL, 'Time', 'Time', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (112, 'Route', 'Route', NULL, 'List', 'List', 'QueryRoutes', 'NuméroRoute', 'NoEtNomRoute', 'Routes', 'Routes.NomRoute', 'Route', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (113, 'Course', 'Course', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0),
    (114, 'Embarquement', 'Embarque', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (115, 'Débarquement', 'Debarque', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (116, 'Motif', 'Motif', NULL, 'List', 'List', 'QueryMotifs', 'CodeMotif', 'ListeMotifs', 'Motifs', 'Motifs.Motif', 'Motif', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (117, 'Adresse de départ', 'AdresseDepart', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (118, 'Adresse d''arrivée', 'AdresseArrivee', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (119, 'Municipalité de départ', 'MunicipaliteDepart', NULL, 'List', 'List', 'QueryMunicipalité', 'CodeMunicipal', 'ListeMunicipalité', 'Municipalités', 'Municipalités.Municipalité', 'MunicipaliteDepart', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (120, 'Municipalité d''arrivée', 'MunicipaliteArrivee', NULL, 'List', 'List', 'QueryMunicipalité', 'CodeMunicipal', 'ListeMunicipalité', 'Municipalités', 'Municipalités.Municipalité', 'MunicipaliteArrivee', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (121, 'Secteur de départ', 'SecteurDepart', NULL, 'List', 'List', 'QuerySecteurs', 'CodeSecteur', 'ListeSecteur', 'Secteurs', 'Secteurs.NomSecteur', 'SecteurDepart', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (122, 'Secteur d''arrivée', 'SecteurArrivee', NULL, 'List', 'List', 'QuerySecteurs', 'CodeSecteur', 'ListeSecteur', 'Secteurs', 'Secteurs.NomSecteur', 'SecteurArrivee', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (123, 'Type d''admission', 'TypeAdmission', NULL, 'List', 'List', 'QueryCodesAdmission', 'CodeAdmission', 'ListeCodesAdmission', 'CodesAdmission', 'CodesAdmission.TypeAdmission', 'TypeAdmission', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (124, 'Accompagnement', 'TypeAcc', NULL, 'List', 'List', 'QueryAccompagnements', 'CodesAccompagnements', 'ListeAccompagnements', 'CodesAccompagnements', 'CodesAccompagnements.Accompagnements', 'TypeAcc', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (125, 'Nombre d''accompagnateurs', '[#Accompagnteurs]', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (126, 'Appareil', 'Appareil', NULL, 'List', 'List', 'QueryAppareils', 'CodesAppareils', 'ListeAppareils', 'Appareils', 'Appareils.Appareils', 'Appareil', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (127, 'Mode de paiement', 'ModePaiement', NULL, 'List', 'List', 'QueryModesPaiement', 'CodeModePaiement', 'ListeModesPaiement', 'ModesPaiement', 'ModesPaiement.ModePaiement', 'ModePaiement', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (128, 'Paiement des accompagnateurs', 'ModePaiementAccompagnateur', NULL, 'List', 'List', 'QueryModesPaiement', 'CodeModePaiement', 'ListeModesPaiement', 'ModesPaiement', 'ModesPaiement.ModePaiement', 'ModePaiementAccompagnateur', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (129, 'Montant', 'Montant', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (130, 'Établissement', 'Etablissement', NULL, 'List', 'List', 'QueryEtablissements', 'CodeEtablissement', 'ListeEtablissement', 'Etablissements', 'Etablissements.Etablissement', 'Etablissement', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (131, 'Commentaire', 'Commentaire', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (132, 'Transfert', 'Transfert', NULL, 'Check', 'Check', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (133, 'Type de trajet', 'TypeTransport', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (134, 'Moyen de transport', 'MoyenTransport', NULL, 'List', 'List', 'QueryMoyenTransport', 'CodesMoyenTransport', 'ListeMoyenTransport', 'MoyenTransports', 'MoyenTransports.MoyenTransport', 'MoyenTransport', 0, 0, 0, 0, 1, 1, 1, 1, 0, 0),
    (135, 'État du dossier', 'EtatDossier', NULL, 'List', 'List', 'QueryEtatDossier', 'Code', 'Description', 'CodesEtatDossier', 'CodesEtatDossier.Description', 'EtatDossier', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (136, 'Téléphone', 'NoTel1', NULL, 'Mask', 'Mask', '(###) ###-####', NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (137, 'Intervalle', 'Intervalle', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0),
    (138, 'Date de la modification', 'DateModification', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0),
    (139, 'Refus de l''accompagnateur', 'RefusAcc', NULL, 'Check', 'Check', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0),
    (140, 'Opérateur', 'Operateur', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (141, 'Date de mise à jour', 'DateMAJ', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (200, 'Jour de la semaine', 'JourneeDeLaSemaine', NULL, 'List', 'List', 'QueryNomJours', 'JourneeDeLaSemaine', 'NomJournee', 'NomsJours', 'NomsJours.NomJournee', 'JourneeDeLaSemaine', 0, 0, 0, 0, 1, 1, 1, 1, 1, 0),
    (221, 'Course', 'Course', NULL, 'List', 'List', 'QueryCourses', 'CodeCourse', 'ListeCourse', 'Courses', 'Courses.CodeRoute || ''-'' || Courses.DescriptionCourse', 'TransportsEffectués.Route=Courses.CodeRoute AND TransportsEffectués.Course', 1, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (224, 'Course', 'Course', NULL, 'List', 'List', 'QueryCourses', 'CodeCourse', 'ListeCourse', 'Courses', 'Courses.DescriptionCourse', 'Course', 0, 0, 0, 0, 0, 0, 0, 0, 1, 0),
    (229, 'Jour de la semaine', 'Format(TransportsEffectués.DateTransport,''w'')', NULL, 'List', 'List', 'QueryNomJours', 'JourneeDeLaSemaine', 'NomJournee', NULL, 'CASE strftime(''%w'', TransportsEffectués.DateTransport) WHEN ''0'' THEN ''dimanche'' WHEN ''1'' THEN ''lundi'' WHEN ''2'' THEN ''mardi'' WHEN ''3'' THEN ''mercredi'' WHEN ''4'' THEN ''jeudi'' WHEN ''5'' THEN ''vendredi'' WHEN ''6'' THEN ''samedi'' END', NULL, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (230, 'Code d''impossibilité', 'CodeImpossibilite', NULL, 'List', 'List', 'QueryCodesImpossibilite', 'Code', 'ListeCodeImpossibilite', 'CodesImpossibilite', 'CodesImpossibilite.Description', 'CodeImpossibilite', 0, 0, 0, 0, 0, 0, 0, 1, 1, 1),
    (400, 'Date du transport', 'DateTransport', NULL, 'Date', 'Date', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (401, 'Matricule', 'Matricule', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (402, 'Nom, prénom', 'NomPrenom', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, 'TransportsEffectués.NomVisiteur', NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (403, 'Nom', 'Nom', NULL, 'Text', 'Text', NULL, 'Matricule', NULL, 'Usagers', 'Usagers.Nom', 'Matricule', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (404, 'Prénom', 'Prenom', NULL, 'Text', 'Text', NULL, 'Matricule', NULL, 'Usagers', 'Usagers.Prenom', 'Matricule', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (405, 'Type de réservation', 'TypeUsager', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, 'CASE WHEN IFNULL(TransportsEffectués.NoReservationReg, 0) <> 0 THEN ''Rég.'' ELSE ''Occ.'' END', NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (406, 'Heure de départ', 'HeureDepart', NULL, 'Time', 'Time', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (407, 'Heure de répartition', 'HeureRepartition', NULL, 'Time', 'Time', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (408, 'Heure de débarquement', 'HeureDebarque', NULL, 'Time', 'Time', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (409, 'Route', 'Route', NULL, 'List', 'List', 'QueryRoutes', 'NuméroRoute', 'NoEtNomRoute', 'Routes', 'Routes.NomRoute', 'Route', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (410, 'Embarquement', 'Embarque', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, 'TransportsEffectués.Embarquement', NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (411, 'Débarquement', 'Debarque', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, 'TransportsEffectués.Debarquement', NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (412, 'Motif', 'Motif', NULL, 'List', 'List', 'QueryMotifs', 'CodeMotif', 'ListeMotifs', 'Motifs', 'Motifs.Motif', 'Motif', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (413, 'Municipalité de départ', 'MunicipaliteDepart', NULL, 'List', 'List', 'QueryMunicipalité', 'CodeMunicipal', 'ListeMunicipalité', 'Municipalités', 'Municipalités.Municipalité', 'MunicipaliteDepart', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (414, 'Municipalité d''arrivée', 'MunicipaliteArrivee', NULL, 'List', 'List', 'QueryMunicipalité', 'CodeMunicipal', 'ListeMunicipalité', 'Municipalités', 'Municipalités.Municipalité', 'MunicipaliteArrivee', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (415, 'Municipalité de l''usager', 'MunicipaliteUsager', NULL, 'List', 'List', 'QueryMunicipalité', 'CodeMunicipal', 'ListeMunicipalité', 'Municipalités', 'Municipalités.Municipalité', 'MunicipaliteUsager', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (416, 'Départ hors territoire', 'HorsTerrDepart', NULL, 'Check', 'Check', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (417, 'Arrivée hors territoire', 'HorsTerrArrivee', NULL, 'Check', 'Check', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (418, 'Secteur de départ', 'SecteurDepart', NULL, 'List', 'List', 'QuerySecteurs', 'CodeSecteur', 'ListeSecteur', 'Secteurs', 'Secteurs.NomSecteur', 'SecteurDepart', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (419, 'Secteur d''arrivée', 'SecteurArrivee', NULL, 'List', 'List', 'QuerySecteurs', 'CodeSecteur', 'ListeSecteur', 'Secteurs', 'Secteurs.NomSecteur', 'SecteurArrivee', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (420, 'Type d''admission', 'TypeAdmission', NULL, 'List', 'List', 'QueryCodesAdmission', 'CodeAdmission', 'ListeCodesAdmission', 'CodesAdmission', 'CodesAdmission.TypeAdmission', 'TypeAdmission', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (421, 'Accompagnement', 'TypeAcc', NULL, 'List', 'List', 'QueryAccompagnements', 'CodesAccompagnements', 'ListeAccompagnements', 'CodesAccompagnements', 'CodesAccompagnements.Accompagnements', 'TypeAcc', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (422, 'Nombre d''accompagnateurs', 'NombreAcc', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (423, 'Nombre d''usagers', 'NombreUsager', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (424, 'Appareil', 'Appareil', NULL, 'List', 'List', 'QueryAppareils', 'CodesAppareils', 'ListeAppareils', 'Appareils', 'Appareils.Appareils', 'Appareil', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (425, 'Établissement', 'Etablissement', NULL, 'List', 'List', 'QueryEtablissements', 'CodeEtablissement', 'ListeEtablissement', 'Etablissements', 'Etablissements.Etablissement', 'Etablissement', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (426, 'Montant', 'Montant', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (427, 'Montant des accompagnateurs', 'MontantAcc', NULL, 'Int', 'Int', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (428, 'Moyen de transport', 'TypeTransport', NULL, 'List', 'List', 'QueryMoyenTransport', 'CodesMoyenTransport', 'ListeMoyenTransport', 'MoyenTransports', 'MoyenTransports.MoyenTransport', 'TypeTransport', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (429, 'Transfert', 'Transfert', NULL, 'Check', 'Check', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (430, 'Voyage blanc', 'VoyageBlanc', NULL, 'Check', 'Check', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (431, 'Opérateur', 'Operateur', NULL, 'Text', 'Text', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (476, 'Mode de paiement de l''usager', 'ModePaiement', NULL, 'List', 'List', 'QueryModesPaiement', 'CodeModePaiement', 'ListeModesPaiement', 'ModesPaiement', 'ModesPaiement.ModePaiement', 'ModePaiement', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1),
    (479, 'Mode de paiement des accompagnateurs', 'ModePaieAcc', NULL, 'List', 'List', 'QueryModesPaiement', 'CodeModePaiement', 'ListeModesPaiement', 'ModesPaiement', 'ModesPaiement.ModePaiement', 'ModePaieAcc', 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);

