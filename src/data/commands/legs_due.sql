-- Which legs are due on :TmpDateTransport, written once for the legs of the
-- board's date view (QueryReservationDate, date_queries.sql) and for the
-- trips-made inserts (trips_update.sql), which take exactly those legs.
-- A "{{Name}}" in a statement stands for the fragment of that name.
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
r."JourneeDeLaSemaine" = CAST(strftime('%w', :TmpDateTransport) AS INTEGER) + 1
  AND r."DateDebut" <= :TmpDateTransport
  AND (r."DateFin" IS NULL OR r."DateFin" >= :TmpDateTransport)
  AND (CAST(julianday(:TmpDateTransport) - julianday(r."DateDebut") AS INTEGER)
       + CAST(strftime('%w', r."DateDebut") AS INTEGER)) / 7 % r."Intervalle" = 0
  AND NOT EXISTS (SELECT 1 FROM "RetraitsReg" AS w
                   WHERE w."NoReservation" = r."NoReservationReg" AND {{WithdrawalInForce}})
  AND NOT EXISTS (
      SELECT 1 FROM "ModificationsReg" AS g
       WHERE g."NoReservationReg" = r."NoReservationReg" AND g."DateModification" <= :TmpDateTransport
         AND g."NoModificationReg" = (SELECT MIN(g1."NoModificationReg") FROM "ModificationsReg" AS g1
                                       WHERE g1."NoReservationReg" = g."NoReservationReg"
                                         AND g1."DateModification" = g."DateModification")
         AND (g."Indicateur" = 'MP'
              OR (g."Indicateur" = 'MT' AND g."DateModification" = :TmpDateTransport)))
  AND {{UserMayTravel}}

-- fragment: ChangedLegDue
m."DateModification" <= :TmpDateTransport
  AND ((m."Indicateur" = 'MT' AND m."DateModification" = :TmpDateTransport)
    OR (m."Indicateur" = 'MP'
        AND m."DateDebut" <= :TmpDateTransport
        AND (m."DateFin" IS NULL OR m."DateFin" >= :TmpDateTransport)
        AND m."JourneeDeLaSemaine" = CAST(strftime('%w', :TmpDateTransport) AS INTEGER) + 1
        AND NOT EXISTS (SELECT 1 FROM "RetraitsReg" AS w
                         WHERE w."NoReservation" = m."NoReservationReg" AND {{WithdrawalInForce}})
        AND {{UserMayTravel}}))

-- fragment: OccasionalLegDue
o."DateTransport" = :TmpDateTransport
  AND {{UserMayTravel}}
