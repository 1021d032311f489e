// FenImprimer: the output step. The paper of the report's type is set on the
// report and, for a print, on this job's printer only: no system or printer
// default is ever written, so nothing has to be put back afterwards.
#include "printing/FenImprimer.h"

#include "printing/FenPreview.h"
#include "printing/PrintState.h"
#include "printing/ReportCatalogue.h"

#include "platform/report/ReportRenderer.h"
#include "platform/ui/Prompt.h"
#include "services/ErrorTrap.h"
#include "services/HistoryModule.h"
#include "services/StringTable.h"

#include <QApplication>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace printing {

using services::ErrorTrap;
using services::LoadResString;

void FenImprimer::AfficheApercu()
{
    output(QStringLiteral("Apercu Rapport"), [this] {
        FenPreview preview(pages_, [this] { printModel(pages_); }, this);
        ui::Prompt::runModal(preview);
    });
}

void FenImprimer::ImprimeRapport()
{
    output(QStringLiteral("Imprimer Rapport"), [this] { printModel(pages_); });
}

// The steps both outputs share: the journal, the paper of the type, the pages, then `show`.
void FenImprimer::output(const QString& action, const std::function<void()>& show)
{
    const int type = printState().TypeRapportChoisi;
    ErrorTrap trap(LoadResString(str::ErrorShowingReport));
    trap.step([&] { services::JournaliseTache(action, QString(), 0, Report->firstTableName(), {}, {}, {}, {}); });
    const auto settings = pageSettingsOf(type);
    if (!settings)
        return;
    trap.step([&] {
        Report->setPaperOrientation(settings->first);
        Report->setPaperSize(settings->second);
    });
    trap.step([&] {
        pages_ = Report->layout();
        show();
    });
}

bool FenImprimer::printModel(const report::PageModel& model)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Report ? Report->name() : QString());
    report::setUpPrinter(printer, model);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer installed: the dialog offers the PDF file.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = QDir::homePath();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir(folder)
                                      .filePath((Report ? Report->name() : QStringLiteral("rapport")) + QStringLiteral(".pdf")));
    }
    // Over the preview when it prints from there, else over this window.
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    QPrintDialog dialog(&printer, owner);
    dialog.setObjectName(QStringLiteral("QPrintDialog"));
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    dialog.setMinMax(1, std::max(1, model.pageCount()));
    if (ui::Prompt::runModal(dialog) != QDialog::Accepted)
        return false;   // cancelled: nothing printed, the window stays open
    report::setUpPrinter(printer, model);   // the report's paper, whatever the dialog's default
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.isValid()) {
        ui::Prompt::message(QStringLiteral("Velmoran"),
                            QString::fromUtf8("Aucune imprimante n'est installée. Choisissez l'impression dans un "
                                              "fichier PDF dans la fenêtre d'impression."));
        return false;
    }
    if (!report::print(model, printer)) {
        ui::Prompt::message(QStringLiteral("Velmoran"),
                            QString::fromUtf8("L'impression n'a pas pu commencer sur « %1 ».")
                                .arg(printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                                   : printer.printerName()));
        return false;
    }
    return true;
}

} // namespace printing
