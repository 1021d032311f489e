-- Which legs are due on :TmpDateTransport, and what a due leg carries, written
-- once for the legs of the board's date view (QueryReservationDate,
-- date_queries.sql) and for the trips-made inserts (trips_update.sql), which
-- take exactly those legs. A "{{Name}}" in a statement stands for the fragment
-- of that name.
--
-- Every branch reads its leg through the alias l (a regular row, a dated change
-- or an occasional row), its user through u, its departure and arrival
-- addresses through ad and aa; a regular or changed leg reads the dispatch row
-- of the date through p (DispatchOfTheDate), and every leg its user's move in
-- force through mv (MoveInForce).
--
-- A regular row is due when its weekday matches, the date lies in its period,
-- the weeks since its start are a multiple of its interval (weeks start on
-- Sunday), no withdrawal or dated change takes it away, and its user may travel
-- that day.
--   withdrawal in force: the first stored row (lowest NoRetrait) of each group
--     of withdrawals sharing a DateDebut decides the group's type and end;
--   change in force: the first stored row (lowest NoModificationReg) of each
--     group sharing a DateModification decides the group's indicator;
--   user may travel: not closed by the date, in season when seasonal ("AS"),
--     within the admission when temporary ("AP6", "AP18"); a missing user or
--     an empty value fails the test.
--   dispatch row of the date: overrides time, route, run, orders, impossibility
--     and escort refusal, empty values included;
--   address text: a home address ("D") of a user with a move in force shows the
--     first stored move in force; the code columns keep the stored address.

-- fragment: UserMayTravel
(u."DateFermeture" IS NULL OR u."DateFermeture" > :TmpDateTransport)
  AND (u."TypeAdmission" <> 'AS' OR substr(u."MoisSaison", CAST(strftime('%m', :TmpDateTransport) AS INTEGER), 1) = 'O' COLLATE NOCASE)
  AND (u."TypeAdmission" NOT IN ('AP6', 'AP18') OR u."DateFinAdmission" >= :TmpDateTransport)

-- fragment: WithdrawalInForce
w."DateDebut" <= :TmpDateTransport
  AND w."NoRetrait" = (SELECT MIN(w1."NoRetrait") FROM "RetraitsReg" AS w1
                        WHERE w1."NoReservation" = w."NoReservation" AND w1."DateDebut" = w."DateDebut")
  AND (w."TypeRetrait" = 'RP'
       OR (w."TypeRetrait" = 'RT' AND w."DateFin" >= :TmpDateTransport)
       OR (w."TypeRetrait" IN ('RJ', 'A') AND w."DateDebut" = :TmpDateTransport))

-- fragment: RegularLegDue
l."JourneeDeLaSemaine" = CAST(strftime('%w', :TmpDateTransport) AS INTEGER) + 1
  AND l."DateDebut" <= :TmpDateTransport
  AND (l."DateFin" IS NULL OR l."DateFin" >= :TmpDateTransport)
  AND (CAST(julianday(:TmpDateTransport) - julianday(l."DateDebut") AS INTEGER)
       + CAST(strftime('%w', l."DateDebut") AS INTEGER)) / 7 % l."Intervalle" = 0
  AND NOT EXISTS (SELECT 1 FROM "RetraitsReg" AS w
                   WHERE w."NoReservation" = l."NoReservationReg" AND {{WithdrawalInForce}})
  AND NOT EXISTS (
      SELECT 1 FROM "ModificationsReg" AS g
       WHERE g."NoReservationReg" = l."NoReservationReg" AND g."DateModification" <= :TmpDateTransport
         AND g."NoModificationReg" = (SELECT MIN(g1."NoModificationReg") FROM "ModificationsReg" AS g1
                                       WHERE g1."NoReservationReg" = g."NoReservationReg"
                                         AND g1."DateModification" = g."DateModification")
         AND (g."Indicateur" = 'MP'
              OR (g."Indicateur" = 'MT' AND g."DateModification" = :TmpDateTransport)))
  AND {{UserMayTravel}}

-- fragment: ChangedLegDue
l."DateModification" <= :TmpDateTransport
  AND ((l."Indicateur" = 'MT' AND l."DateModification" = :TmpDateTransport)
    OR (l."Indicateur" = 'MP'
        AND l."DateDebut" <= :TmpDateTransport
        AND (l."DateFin" IS NULL OR l."DateFin" >= :TmpDateTransport)
        AND l."JourneeDeLaSemaine" = CAST(strftime('%w', :TmpDateTransport) AS INTEGER) + 1
        AND NOT EXISTS (SELECT 1 FROM "RetraitsReg" AS w
                         WHERE w."NoReservation" = l."NoReservationReg" AND {{WithdrawalInForce}})
        AND {{UserMayTravel}}))

-- fragment: OccasionalLegDue
l."DateTransport" = :TmpDateTransport
  AND {{UserMayTravel}}

-- fragment: LegUserAndEnds
JOIN "Usagers" AS u ON u."Matricule" = l."Matricule"
    LEFT JOIN "Adresses" AS ad ON ad."NoAdresse" = l."NoAdresseDepart"
    LEFT JOIN "Adresses" AS aa ON aa."NoAdresse" = l."NoAdresseArrivee"

-- fragment: ChangeEndsAndUser
JOIN "Adresses" AS aa ON aa."NoAdresse" = l."NoAdresseArrivee"
    LEFT JOIN "Usagers" AS u ON u."Matricule" = l."Matricule"
    LEFT JOIN "Adresses" AS ad ON ad."NoAdresse" = l."NoAdresseDepart"

-- fragment: DispatchOfTheDate
LEFT JOIN "RépartitionRéguliers" AS p
        ON p."NoReservationReg" = l."NoReservationReg" AND p."DateTransport" = :TmpDateTransport

-- fragment: DispatchTime
CASE WHEN p."NoRepartitionReg" IS NULL THEN l."HeureRepartition" ELSE p."HeureRepartition" END

-- fragment: DispatchRoute
CASE WHEN p."NoRepartitionReg" IS NULL THEN l."Route" ELSE p."Route" END

-- fragment: DispatchRun
CASE WHEN p."NoRepartitionReg" IS NULL THEN l."Course" ELSE p."Course" END

-- fragment: DispatchBoarding
CASE WHEN p."NoRepartitionReg" IS NULL THEN l."Embarquement" ELSE p."Embarquement" END

-- fragment: DispatchDropOff
CASE WHEN p."NoRepartitionReg" IS NULL THEN l."Debarquement" ELSE p."Debarquement" END

-- fragment: DispatchImpossibility
CASE WHEN p."NoRepartitionReg" IS NULL THEN '' ELSE p."CodeImpossibilite" END

-- fragment: MoveInForce
LEFT JOIN "Demenagements" AS mv ON mv."NoDemenagement" =
        (SELECT MIN(m0."NoDemenagement") FROM "Demenagements" AS m0
          WHERE m0."Matricule" = l."Matricule" AND m0."DateEntreeVigueur" <= :TmpDateTransport)

-- fragment: MovedAddressText
IFNULL(mv."NoRue", '') || ' ' || IFNULL(mv."Rue", '') || ' ' || IFNULL(mv."Appartement", '') || ', ' || IFNULL(mv."Municipalite", '')

-- fragment: DepartureAddressText
CASE WHEN ad."TypeAdresse" = 'D' AND mv."NoDemenagement" IS NOT NULL
         THEN {{MovedAddressText}}
         ELSE IFNULL(ad."NoRue", '') || ' ' || IFNULL(ad."Rue", '') || ' ' || IFNULL(ad."Appartement", '') || ', ' || IFNULL(ad."Municipalite", '')
    END

-- fragment: ArrivalAddressText
CASE WHEN aa."TypeAdresse" = 'D' AND mv."NoDemenagement" IS NOT NULL
         THEN {{MovedAddressText}}
         ELSE IFNULL(aa."NoRue", '') || ' ' || IFNULL(aa."Rue", '') || ' ' || IFNULL(aa."Appartement", '') || ', ' || IFNULL(aa."Municipalite", '')
    END

-- fragment: EndMunicipalities
LEFT JOIN "Municipalités" AS md ON md."CodeMunicipal" = ad."Municipalite"
    LEFT JOIN "Municipalités" AS ma ON ma."CodeMunicipal" = aa."Municipalite"

-- fragment: VisitorOrUserName
CASE WHEN IFNULL(l."NomVisiteur", '') <> '' THEN l."NomVisiteur"
         ELSE IFNULL(u."Nom", '') || ', ' || IFNULL(u."Prenom", '') END
