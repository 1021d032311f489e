// Dialogs of fixed design offer a title and a close button, and no minimise or
// maximise button, whatever the window manager would add by default.
#include "services/FenErreur.h"
#include "services/FenSelectDate.h"
#include "shell/fenAbout.h"
#include "shell/frmCustomize.h"
#include "support/TestSupport.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace {

class FixedDialogs : public testsupport::Test {};

} // namespace

TEST_F(FixedDialogs, TitleAndCloseOnly)
{
    const std::pair<const char*, std::function<QDialog*()>> dialogs[] = {
        {"frmCustomize", [] { return new shell::frmCustomize; }},
        {"FenSelectDate", [] { return new services::FenSelectDate(nullptr); }},
        {"FenErreur", [] { return new services::FenErreur(nullptr); }},
        {"fenAbout", [] { return new shell::fenAbout(nullptr); }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        std::unique_ptr<QDialog> d(make());
        d->show();
        const Qt::WindowFlags f = d->windowFlags();
        // Without CustomizeWindowHint the title and close hints are only defaults.
        EXPECT_TRUE(f.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
        EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint));
        EXPECT_TRUE(d->windowType() == Qt::Dialog || d->windowType() == Qt::Tool);
        if (QString::fromUtf8(name) != QLatin1String("fenAbout")) {
            // Nothing to stretch either: a window manager offers no maximise for a fixed size.
            EXPECT_EQ(d->minimumSize(), d->maximumSize());
        }
        d->hide();
    }
}
