#pragma once
// Synthetic keystrokes into the program's own keyboard input.
//
// A key sent here is queued: it reaches the widget that has the focus when it
// is delivered, after the current handler returns or at the next point where
// pending events are let run (QCoreApplication::processEvents). It goes through
// the same key handlers as a typed key. Keys still queued when the operator's
// next key or click arrives are delivered first, so a quick typist's keys never
// overtake the ones a routine sent before them (the program may be busy
// between two keystrokes). Tests read the log of what was sent.

#include <QList>
#include <functional>

namespace ui {

struct SentKey {
    int virtualKey = 0;
    int shift = 0;
    bool operator==(const SentKey&) const = default;
};

class KeySender {
public:
    // Queues one keystroke (press and release); shift as in VirtualKey.h.
    static void send(int virtualKey, int shift = 0);

    // Every key sent since the last clearLog(), in order.
    static const QList<SentKey>& log();
    static void clearLog();
};

} // namespace ui
