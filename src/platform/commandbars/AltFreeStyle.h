#pragma once
// The style of the bars' menu bar: pressing and releasing Alt does not move
// the focus into the menu bar, so Alt with the board's keys (digits of a
// sequence number) reaches the window that has the focus.

#include <QProxyStyle>

namespace commandbars {

class AltFreeStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    // One instance for the whole program, owned by the application.
    static AltFreeStyle* instance();
};

} // namespace commandbars
