-- Table commands: each reads or writes one whole table.
-- The header's table is the table's real name; the body reads every column.

-- name: DataMunicipalites
-- table: Municipalités
SELECT * FROM "Municipalités";

-- name: DataDeficiences
-- table: Defisciences
SELECT * FROM "Defisciences";

-- name: DataMoyenTransports
-- table: MoyenTransports
SELECT * FROM "MoyenTransports";

-- name: DataModesPaiement
-- table: ModesPaiement
SELECT * FROM "ModesPaiement";

-- name: DataMotifs
-- table: Motifs
SELECT * FROM "Motifs";

-- name: DataEtablissements
-- table: Etablissements
SELECT * FROM "Etablissements";

-- name: JoursFeries
-- table: JoursFériés
SELECT * FROM "JoursFériés";

-- name: DataAdresses
-- table: Adresses
SELECT * FROM "Adresses";

-- name: DataRoutes
-- table: Routes
SELECT * FROM "Routes";

-- name: QueryTypeAppareils
-- table: TypeAppareils
SELECT * FROM "TypeAppareils";

-- name: QueryTypeDeficiences
-- table: TypeDeficiences
SELECT * FROM "TypeDeficiences";

-- name: QueryTypeMotifs
-- table: TypeMotifs
SELECT * FROM "TypeMotifs";

-- name: QueryTypeTransport
-- table: TypeMoyenTransport
SELECT * FROM "TypeMoyenTransport";

-- name: DataAppareils
-- table: Appareils
SELECT * FROM "Appareils";

-- name: QueryTypeAdresses
-- table: TypeAdresses
SELECT * FROM "TypeAdresses";

-- name: DataAdressesUsagers
-- table: AdressesUsagers
SELECT * FROM "AdressesUsagers";

-- name: DataReservationOcc
-- table: ReservationsUsagersOccasionnels
SELECT * FROM "ReservationsUsagersOccasionnels";

-- name: DataRetraitsReg
-- table: RetraitsReg
SELECT * FROM "RetraitsReg";

-- name: DataModiReg
-- table: ModificationsReg
SELECT * FROM "ModificationsReg";

-- name: DataCreationRes
-- table: ReservationsUsagersRéguliers
SELECT * FROM "ReservationsUsagersRéguliers";

-- name: QueryJourSemaine
-- table: JourSemaine
SELECT * FROM "JourSemaine";

-- name: DataReservationReg
-- table: ReservationsUsagersRéguliers
SELECT * FROM "ReservationsUsagersRéguliers";

-- name: DataUsagers
-- table: Usagers
SELECT * FROM "Usagers";

-- name: DataModiAdmission
-- table: ModificationsAdmissions
SELECT * FROM "ModificationsAdmissions";

-- name: DataDemenagement
-- table: Demenagements
SELECT * FROM "Demenagements";

-- name: DataCodesImpossibilite
-- table: CodesImpossibilite
SELECT * FROM "CodesImpossibilite";

-- name: DataJourSemaine
-- table: JourSemaine
SELECT * FROM "JourSemaine";

-- name: QueryOptionsOperateurs
-- table: Operateurs
SELECT * FROM "Operateurs";

-- name: QueryOptions
-- table: Options
SELECT * FROM "Options";

-- name: QueryNomJours
-- table: NomsJours
SELECT * FROM "NomsJours";

-- name: QueryEtatDossier
-- table: CodesEtatDossier
SELECT * FROM "CodesEtatDossier";

-- name: DataRepartitionReg
-- table: RépartitionRéguliers
SELECT * FROM "RépartitionRéguliers";

-- name: DataOperateurs
-- table: Operateurs
SELECT * FROM "Operateurs";

-- name: QueryDemandeAdmission
-- table: Usagers
SELECT * FROM "Usagers";

-- name: DataSecteurs
-- table: Secteurs
SELECT * FROM "Secteurs";

-- name: DataOptions
-- table: Options
SELECT * FROM "Options";

-- name: DataAnnulationsOcc
-- table: AnnulationsOcc
SELECT * FROM "AnnulationsOcc";

-- name: QueryStatsComplementaires
-- table: StatsComplementaires
SELECT * FROM "StatsComplementaires";

-- name: DataStatAnnulations
-- table: StatAnnulations
SELECT * FROM "StatAnnulations";

-- name: DataCourses
-- table: Courses
SELECT * FROM "Courses";

-- name: DataTelephones
-- table: NoTelephone
SELECT * FROM "NoTelephone";

-- name: DataHistoryLogin
-- table: HistoryLogin
SELECT * FROM "HistoryLogin";

-- name: DataHistoryTasks
-- table: HistoryTasks
SELECT * FROM "HistoryTasks";
