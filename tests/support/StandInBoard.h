#pragma once
// A stand-in board for the reservation window without the board's module: a
// window named "FenReservation" with its grid and date picker, and its link
// (services/BoardLink.h): its view, from the command its grid shows, and its
// date. The caller registers it (Forms::adopt) and destroys it.

#include "platform/controls/DatePicker.h"
#include "platform/grid/DataGrid.h"
#include "services/BoardLink.h"
#include "services/ListViews.h"

#include <QWidget>

namespace testsupport {

class StandInBoard : public QWidget, public services::BoardLink {
public:
    StandInBoard()
    {
        setObjectName(QStringLiteral("FenReservation"));
        grid = new grid::DataGrid(this);
        grid->setObjectName(QStringLiteral("GrilleVisuaRep"));
        date = new controls::DatePicker(this);
        date->setObjectName(QStringLiteral("CDateTransports"));
        services::setBoardLink(this);
    }
    ~StandInBoard() override
    {
        if (services::boardLink() == this) services::setBoardLink(nullptr);
    }
    grid::DataGrid* GrilleVisuaRep() override { return grid; }
    int ModeAffichageReservations() const override
    {
        const int view = services::viewOfCommand(grid->dataMember());
        return services::isBoardView(view) ? view : 0;
    }
    QDate CDateTransports() const override { return date->value().toDate(); }
    void SetViewDate(int, QDate) override {}
    grid::DataGrid* grid;
    controls::DatePicker* date;
};

} // namespace testsupport
