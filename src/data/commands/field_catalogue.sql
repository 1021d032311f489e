-- The field catalogue of each list view: the ChampFiltre rows flagged for the
-- view, in storage order, with the sort column falling back to the filter
-- column when none is stored; and the comparison operators.

-- name: QueryChampFiltreUsager
SELECT "NoChampFiltre", "CodeChampFiltre",
       CASE WHEN IFNULL("CodeChampTri", '') = '' THEN "CodeChampFiltre" ELSE "CodeChampTri" END AS "CodeChampTri",
       "NomChampFiltre", "TypeChampFiltre", "InfoTypeChampFiltre", "InfoCodeList", "InfoChampList",
       "TableChampRapport", "ChampRapport", "ChampJointListe", "ChampJointComplet", "TypeOpFiltre"
  FROM "ChampFiltre" WHERE "IsUsagers" <> 0;

-- name: QueryChampFiltreAdmission
SELECT "NoChampFiltre", "CodeChampFiltre",
       CASE WHEN IFNULL("CodeChampTri", '') = '' THEN "CodeChampFiltre" ELSE "CodeChampTri" END AS "CodeChampTri",
       "NomChampFiltre", "TypeChampFiltre", "InfoTypeChampFiltre", "InfoCodeList", "InfoChampList",
       "TableChampRapport", "ChampRapport", "ChampJointListe", "ChampJointComplet", "TypeOpFiltre"
  FROM "ChampFiltre" WHERE "IsAdmission" <> 0;

-- name: QueryChampFiltreDemenagements
SELECT "NoChampFiltre", "CodeChampFiltre",
       CASE WHEN IFNULL("CodeChampTri", '') = '' THEN "CodeChampFiltre" ELSE "CodeChampTri" END AS "CodeChampTri",
       "NomChampFiltre", "TypeChampFiltre", "InfoTypeChampFiltre", "InfoCodeList", "InfoChampList",
       "TableChampRapport", "ChampRapport", "ChampJointListe", "ChampJointComplet", "TypeOpFiltre"
  FROM "ChampFiltre" WHERE "IsDemenagement" <> 0;

-- name: QueryChampFiltreReservationReg
SELECT "NoChampFiltre", "CodeChampFiltre",
       CASE WHEN IFNULL("CodeChampTri", '') = '' THEN "CodeChampFiltre" ELSE "CodeChampTri" END AS "CodeChampTri",
       "NomChampFiltre", "TypeChampFiltre", "InfoTypeChampFiltre", "InfoCodeList", "InfoChampList",
       "TableChampRapport", "ChampRapport", "ChampJointListe", "ChampJointComplet", "TypeOpFiltre"
  FROM "ChampFiltre" WHERE "IsReservationReg" <> 0;

-- name: QueryChampFiltreModiReg
SELECT "NoChampFiltre", "CodeChampFiltre",
       CASE WHEN IFNULL("CodeChampTri", '') = '' THEN "CodeChampFiltre" ELSE "CodeChampTri" END AS "CodeChampTri",
       "NomChampFiltre", "TypeChampFiltre", "InfoTypeChampFiltre", "InfoCodeList", "InfoChampList",
       "TableChampRapport", "ChampRapport", "ChampJointListe", "ChampJointComplet", "TypeOpFiltre"
  FROM "ChampFiltre" WHERE "IsModiReg" <> 0;

-- name: QueryChampFiltreRetraitReg
SELECT "NoChampFiltre", "CodeChampFiltre",
       CASE WHEN IFNULL("CodeChampTri", '') = '' THEN "CodeChampFiltre" ELSE "CodeChampTri" END AS "CodeChampTri",
       "NomChampFiltre", "TypeChampFiltre", "InfoTypeChampFiltre", "InfoCodeList", "InfoChampList",
       "TableChampRapport", "ChampRapport", "ChampJointListe", "ChampJointComplet", "TypeOpFiltre"
  FROM "ChampFiltre" WHERE "IsRetraitReg" <> 0;

-- name: QueryChampFiltreReservationOcc
SELECT "NoChampFiltre", "CodeChampFiltre",
       CASE WHEN IFNULL("CodeChampTri", '') = '' THEN "CodeChampFiltre" ELSE "CodeChampTri" END AS "CodeChampTri",
       "NomChampFiltre", "TypeChampFiltre", "InfoTypeChampFiltre", "InfoCodeList", "InfoChampList",
       "TableChampRapport", "ChampRapport", "ChampJointListe", "ChampJointComplet", "TypeOpFiltre"
  FROM "ChampFiltre" WHERE "IsReservationOcc" <> 0;

-- name: QueryChampFiltreReservationDate
SELECT "NoChampFiltre", "CodeChampFiltre",
       CASE WHEN IFNULL("CodeChampTri", '') = '' THEN "CodeChampFiltre" ELSE "CodeChampTri" END AS "CodeChampTri",
       "NomChampFiltre", "TypeChampFiltre", "InfoTypeChampFiltre", "InfoCodeList", "InfoChampList",
       "TableChampRapport", "ChampRapport", "ChampJointListe", "ChampJointComplet", "TypeOpFiltre"
  FROM "ChampFiltre" WHERE "IsReservationDate" <> 0;

-- name: QueryChampFiltreStatistiques
SELECT "NoChampFiltre", "CodeChampFiltre",
       CASE WHEN IFNULL("CodeChampTri", '') = '' THEN "CodeChampFiltre" ELSE "CodeChampTri" END AS "CodeChampTri",
       "NomChampFiltre", "TypeChampFiltre", "InfoTypeChampFiltre", "InfoCodeList", "InfoChampList",
       "TableChampRapport", "ChampRapport", "ChampJointListe", "ChampJointComplet", "TypeOpFiltre"
  FROM "ChampFiltre" WHERE "IsStatistiques" <> 0;

-- name: QueryOpFiltre
SELECT "CodeOpFiltre", "OpérateurFiltre", "DescriptionOp", "CodeLogique"
  FROM "OpFiltre" ORDER BY "CodeLogique";
