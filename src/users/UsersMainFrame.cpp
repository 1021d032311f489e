/*
 * Passes the list windows' requests to the main window's command bar, which is fetched anew at
 * each call. Tools are looked up by name through one helper that separates a missing bar, which is
 * tolerated, from a missing tool, which throws.
 */
#include "users/UsersMainFrame.h"

#include "platform/commandbars/CommandBars.h"
#include "services/MainWindowLink.h"
#include "services/RuntimeError.h"

namespace users::mainframe {

commandbars::CommandBars* bars() { return services::mainwindow::ActiveBar(); }

static commandbars::Tool* tool(const QString& name)
{
    commandbars::CommandBars* b = bars();
    if (!b) return nullptr;
    commandbars::Tool* t = b->tool(name);
    if (!t) throw services::AppError(424, QStringLiteral("Outil introuvable: ") + name);
    return t;
}

void setEnabled(const QString& name, bool on)
{
    if (commandbars::Tool* t = tool(name)) t->setEnabled(on);
}

void setSubBand(const QString& band, const QString& name, const QString& subBand)
{
    if (commandbars::CommandBars* b = bars()) b->setSubBand(band, name, subBand);
}

bool isChecked(const QString& name)
{
    commandbars::Tool* t = tool(name);
    return t && t->isChecked();
}

int modeAffichage()
{
    static const char* const tools[] = {"btnDossiers", "btnAdmissions", "btnDéménagements", "btnReguliers",
                                        "btnModiReg", "btnRetraitsReg", "btnOccasionnels", "btnRepartition",
                                        "btnStatistiques"};
    if (!bars()) return 0;
    // The position in the array gives the view number, so its order matters: when btnReguliers is
    // the first one checked, i is 3 and the result 4.
    for (int i = 0; i < 9; ++i)
        if (isChecked(QString::fromUtf8(tools[i]))) return i + 1;
    return 0;
}

void popupMenu(const QString& band)
{
    if (commandbars::CommandBars* b = bars()) b->popupMenu(band);
}

} // namespace users::mainframe
