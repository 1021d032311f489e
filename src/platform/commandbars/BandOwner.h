#pragma once
// What a BandBuilder asks of the bars whose bands it shows: where the operator's
// clicks and band toggles go, and whether the bars are being customized. The
// CommandBars facade implements it, so the builder stays below the facade and
// reaches nothing else of it.

class QObject;
class QString;

namespace commandbars {

class BandOwner {
public:
    // Filters the events of the bands' widgets and is the context of their connections.
    virtual QObject* bandEvents() = 0;
    // A place of `tool` was clicked (by mouse or key).
    virtual void placeClicked(const QString& tool) = 0;
    // The operator opened or closed a toolbar from the bands' menu.
    virtual void bandToggled(const QString& band, bool open) = 0;
    // The operator chose the customize entry of the bands' menu.
    virtual void customizeAsked() = 0;
    virtual bool customizing() const = 0;

protected:
    ~BandOwner() = default;
};

} // namespace commandbars
