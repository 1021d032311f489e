#pragma once
// Previews the selected report of a print window, answering its preview
// through the prompt script, and returns the texts of every page shown.

#include "printing/FenImprimer.h"
#include "printing/FenPreview.h"
#include "platform/report/ReportPreview.h"
#include "support/TestSupport.h"

#include <QDialog>
#include <QStringList>

inline QStringList previewTexts(printing::FenImprimer& w)
{
    QStringList texts;
    testsupport::prompts().dialog("FenPreview", [&](QDialog& d) {
        const report::PageModel& m = static_cast<printing::FenPreview&>(d).CRViewer1->model();
        for (int p = 0; p < m.pageCount(); ++p)
            texts << m.strings(p);
        d.accept();
    });
    w.LanceApercu();
    return texts;
}
