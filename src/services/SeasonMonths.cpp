/*
 * Scans the mask position by position and blanks what is not allowed, or empties the whole mask
 * when it holds one character.
 */
#include "services/SeasonMonths.h"

#include "platform/controls/MaskEdit.h"
#include "services/DataFonctions.h"

#include <algorithm>

namespace services {

void checkSeasonMonths(controls::MaskEdit& mask, bool& rewriting)
{
    if (rewriting) return;
    QString t = mask.maskedText();
    if (t.size() != 12) return;
    for (int i = 0; i < 12; ++i) {
        const QChar c = t.at(i);
        if (c == u'*' || c == u'O' || c == u'N') continue;
        rewriting = true;
        if (mask.clipText().size() == 1) {
            ViderMaskEdBox(mask);
            t = mask.maskedText();
        } else {
            t[i] = u'*';
            const int at = mask.cursorPosition();
            mask.setText(t);
            // One back from where typing left the cursor, such as 4 to 3, and never below 0.
            mask.setCursorPosition(std::max(0, at - 1));
        }
        rewriting = false;
    }
}

} // namespace services
