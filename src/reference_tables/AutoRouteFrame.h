#pragma once
// The route that automatic dispatch gives to trips leaving from a sector or a
// municipality: a frame headed by the box "&Auto répartition" holding the
// route label and a drop-down list of routes (no key handlers: F2 and "?" open
// nothing there). The label and list are enabled with the box; clearing the
// box keeps the route shown, and the route is stored only while it is ticked.

#include "platform/db/Value.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QWidget;
namespace controls { class DataCombo; }
namespace db { class Field; }

namespace reference_tables {

struct AutoRouteFrame {
    QGroupBox* frame = nullptr;
    QCheckBox* chkAutoRep = nullptr;
    QLabel* lblRoute = nullptr;
    controls::DataCombo* cmbRoute = nullptr;

    // Made after the fields it follows on screen, so that it follows them in the
    // Tab order too and the window opens with the keyboard on its first field.
    void build(QWidget* parent);
    void enable(bool enabled);
    void clear();                              // unticked, disabled, no route
    void show(const db::Field& noRoute);       // Null: as clear(); else ticked on that route
    bool routeMissing() const;                 // ticked without a route chosen
    db::Value stored() const;                  // the route when ticked, else Null
};

} // namespace reference_tables
