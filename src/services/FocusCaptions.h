#pragma once
// Captions that show where the focus is. While an editor, or a widget inside it
// (a picker's box, a combo's edit), has the focus, the caption given for it is
// drawn in the highlight colour; when the focus leaves, in the button-text
// colour again. A caption may be the editor itself (an option button), and
// several editors may share one caption. Lives as long as its window.

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

namespace services {

class FocusCaptions : public QObject {
public:
    explicit FocusCaptions(QWidget& window);

    // While `editor` has the focus, `caption` is highlighted.
    void paint(QWidget* editor, QWidget* caption);

    // Whether the caption is drawn highlighted now.
    static bool isPainted(const QWidget& caption);

private:
    void focusMoved(QWidget* old, QWidget* now);
    QWidget* captionOf(QWidget* focused) const;
    void set(QWidget* caption, bool on);
    QWidget& window_;
    // Keys are only compared: a window's widgets may be half destroyed when
    // their focus leaves; a caption already gone is skipped.
    QHash<QWidget*, QPointer<QWidget>> captions_;
};

} // namespace services
