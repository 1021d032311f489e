#pragma once
// A stand-in board for the reservation window without the board's module: a
// window named "FenReservation" with its grid and date picker, and the board's
// members the window reads: its view, from the command its grid shows, and its
// date. The caller registers it (Forms::adopt) and destroys it.

#include "platform/controls/DatePicker.h"
#include "platform/grid/DataGrid.h"
#include "reservation_entry/EntryBoardAccess.h"
#include "services/CallOuts.h"
#include "services/ListViews.h"

#include <QWidget>

namespace testsupport {

class StandInBoard : public QWidget {
public:
    StandInBoard()
    {
        setObjectName(QStringLiteral("FenReservation"));
        grid = new grid::DataGrid(this);
        grid->setObjectName(QStringLiteral("GrilleVisuaRep"));
        date = new controls::DatePicker(this);
        date->setObjectName(QStringLiteral("CDateTransports"));
        namespace m = services::members::FenReservation;
        services::CallOuts::setReader(m::ModeAffichageReservations,
                                      [this] {
                                          const int view = services::viewOfCommand(grid->dataMember());
                                          return services::isBoardView(view) ? view : 0;
                                      });
        services::CallOuts::setReader(m::CDateTransports, [this] {
            const QDate d = date->value().toDate();
            return d.isValid() ? int(d.toJulianDay()) : 0;
        });
    }
    ~StandInBoard() override
    {
        namespace m = services::members::FenReservation;
        services::CallOuts::setReader(m::ModeAffichageReservations, {});
        services::CallOuts::setReader(m::CDateTransports, {});
    }
    grid::DataGrid* grid;
    controls::DatePicker* date;
};

} // namespace testsupport
