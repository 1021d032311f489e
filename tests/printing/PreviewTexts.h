#pragma once
// Previews the selected report of a print window, answering its preview
// through the prompt script, and returns the pages shown, or the texts of
// every page.

#include "printing/FenImprimer.h"
#include "printing/FenPreview.h"
#include "platform/report/ReportPreview.h"
#include "support/TestSupport.h"

#include <QDialog>
#include <QStringList>

inline report::PageModel previewPages(printing::FenImprimer& w)
{
    report::PageModel pages;
    testsupport::prompts().dialog("FenPreview", [&](QDialog& d) {
        pages = static_cast<printing::FenPreview&>(d).CRViewer1->model();
        d.accept();
    });
    w.LanceApercu();
    return pages;
}

inline QStringList previewTexts(printing::FenImprimer& w)
{
    const report::PageModel m = previewPages(w);
    QStringList texts;
    for (int p = 0; p < m.pageCount(); ++p)
        texts << m.strings(p);
    return texts;
}
