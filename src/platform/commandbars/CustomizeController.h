#pragma once
// The customization mode of one CommandBars: while it is on, a click selects
// a tool instead of running it, tools are dragged between toolbars (or out of
// them, which takes them off), and the operator's edits of the arrangement
// are made: new toolbars, renaming, putting a band back as designed, adding
// and removing tools. It edits BarsState::current and has BandBuilder show
// the result.
//
// Not a window: the customization window of the program drives it through
// CommandBars and the lists of CustomizeLists.

#include "platform/commandbars/BarsState.h"

#include <QPoint>
#include <QString>
#include <QStringList>

class QEvent;
class QMimeData;
class QObject;

namespace commandbars {

class BandBuilder;
class CommandBars;

class CustomizeController {
public:
    CustomizeController(CommandBars& bars, BarsState& state, BandBuilder& builder);

    void begin();
    void end();
    bool isOn() const { return on_; }
    QString selectedTool() const { return selected_; }
    void select(const QString& tool);   // "" deselects

    BandType bandType(const QString& band) const;
    QString addBand(const QString& caption);
    bool renameBand(const QString& band, const QString& caption);
    void resetBand(const QString& band);
    void insertTool(const QString& band, int index, const QString& tool, const QString& caption);
    void removeTool(const QString& band, int index);
    QStringList categories() const;
    QStringList toolsOfCategory(const QString& category) const;

    // The operator's bands are numbered on from those of a layout just read.
    void countOperatorBands();
    // Mouse and drag events on the bars while customizing; true when handled.
    bool handleEvent(QObject* watched, QEvent* event, const QString& band);

private:
    bool drop(QObject* bar, const QString& band, const QPoint& pos, const QMimeData* mime);

    CommandBars& bars_;
    BarsState& state_;
    BandBuilder& builder_;
    bool on_ = false;
    QString selected_;
    int operatorBands_ = 0;
    QPoint dragStart_;
    QString dragBand_;   // the place pressed, dragged once the pointer moves far enough
    int dragIndex_ = -1;
    QString dragTool_;
};

} // namespace commandbars
