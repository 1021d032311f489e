/*
 * Asks for one date in a modal window. DemandeDate runs the whole cycle: it loads the registered
 * window, presets RetourAnnule to true, sets the picker's limits and value, runs the window, reads
 * the answer and unloads it. The OK button alone turns RetourAnnule false, so any other way of
 * closing counts as a cancel.
 */
#include "services/FenSelectDate.h"

#include "platform/controls/DatePicker.h"
#include "platform/db/Clock.h"
#include "platform/ui/DialogFlags.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "services/DateEntry.h"
#include "services/Forms.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace services {

FenSelectDate::FenSelectDate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FenSelectDate"));
    setWindowTitle(QStringLiteral("Sélectionnez la date..."));
    setWindowFlags(ui::fixedDialogFlags(Qt::Tool));
    setFixedSize(ui::twipsToPixels(7470), ui::twipsToPixels(1140));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inFrame = new QHBoxLayout(frame);
    lblDescription = new QLabel(frame);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setFrameShape(QFrame::Box);
    lblDescription->setAlignment(Qt::AlignCenter);
    lblDescription->setWordWrap(true);
    dtpDate = new controls::DatePicker(frame);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setFormat(controls::DatePicker::Format::ShortDate);
    wireDateEntry(*dtpDate);
    inFrame->addWidget(lblDescription, 1);
    inFrame->addWidget(dtpDate);

    auto* buttons = new QVBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    for (QPushButton* b : {btnOK, btnAnnuler}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, [this] {
        // The window is hidden, not destroyed, because DemandeDate still reads the flag and the
        // picker afterwards.
        RetourAnnule = false;
        hide();
    });
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

void FenSelectDate::keyPressEvent(QKeyEvent* e)
{
    // Enter and Esc confirm or cancel nothing here.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool DemandeDate(const QString& description, QDate& date, const QDate& maximum)
{
    FenSelectDate& f = Forms::load<FenSelectDate>();
    // Forms::load may return a window that is already loaded, so an earlier OK must not pass for
    // this answer.
    f.RetourAnnule = true;
    f.lblDescription->setText(description);
    if (date.isValid()) {
        // Limits first, so that a proposed date beyond the old ones is not refused.
        if (maximum.isValid()) {
            // Lowers the minimum first so that the range never runs backwards: with a minimum of
            // 10 May and a maximum of 3 May, the minimum becomes 3 May too.
            if (maximum < f.dtpDate->minimumDate()) f.dtpDate->setMinimumDate(maximum);
            f.dtpDate->setMaximumDate(maximum);
        }
        // A proposed date past the maximum is brought back to it: 20 May with a maximum of 3 May
        // offers 3 May.
        f.dtpDate->setValue(std::min(date, f.dtpDate->maximumDate()));
    } else {
        f.dtpDate->setValue(std::min(db::Clock::today(), f.dtpDate->maximumDate()));
    }
    ui::Prompt::runModal(f);
    const bool confirmed = !f.RetourAnnule;
    // Read before the unload below, which destroys the window that f refers to. On a cancel the
    // caller's date is not touched.
    if (confirmed) date = f.dtpDate->date();
    Forms::unload<FenSelectDate>();   // after OK as after Annuler or the close box
    return confirmed;
}

} // namespace services
