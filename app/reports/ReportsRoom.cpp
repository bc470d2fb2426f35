/*
 * Carries out the program's report commands by opening a modal window or calling the report's own
 * function. StatusReport and SelectedCases ask ReportSaveGuard first and open nothing when it
 * refuses; the other commands here do not call it themselves.
 */
#include "ReportsRoom.h"

#include "AbstractPrintReport.h"
#include "ListingReports.h"
#include "VisualRoutines.h"
#include "MlStringModule.h"
#include "ReportSaveGuard.h"
#include "RptTL.h"
#include "frmPrint.h"
#include "frmRptSearch.h"
#include "frmRptStatus.h"

#include <QApplication>

namespace {

void showStatusDialog(const QString &tag, int caption)
{
    frmRptStatus dialog(QApplication::activeWindow());
    // The tag must be set before exec(), which returns only when the dialog has closed.
    dialog.Tag = tag;
    dialog.setWindowTitle(TextByNumber(caption));
    dialog.exec();
}

// The main window in front again once a listing's preview closes.
void bringMainWindowBack()
{
    // Does nothing when the main window is not loaded.
    if (QWidget *main = FindLoadedForm(QStringLiteral("frmTavrin"))) {
        main->show();
        main->raise();
        main->activateWindow();
    }
}

} // namespace

void ReportsRoom::ShowPrintRange()
{
    frmPrint window(QApplication::activeWindow());
    window.exec();
}

// The leading :: in the body picks the free function; without it the method would call itself
// endlessly.
void ReportsRoom::ShowAbstractPrintReport()
{
    ::ShowAbstractPrintReport();
}

void ReportsRoom::SummaryStatusReport()
{
    showStatusDialog(QStringLiteral("Summary Status Report"), 685);
}

void ReportsRoom::MonthlyStatusReport()
{
    showStatusDialog(QStringLiteral("Monthly Status Report"), 575);
}

void ReportsRoom::StatusReport()
{
    // The dialog without a report kind: its OK runs nothing.
    if (!ReportSaveGuard())
        return;
    frmRptStatus dialog(QApplication::activeWindow());
    dialog.exec();
}

void ReportsRoom::AccessionRegister()
{
    ShowListingReport(Listing::AccessionRegister);
    bringMainWindowBack();
}

void ReportsRoom::PatientIndex()
{
    ShowListingReport(Listing::PatientIndex);
    bringMainWindowBack();
}

void ReportsRoom::SelectedCases()
{
    if (!ReportSaveGuard())
        return;
    frmRptSearch window(QApplication::activeWindow());
    window.exec();
}

void InstallReports()
{
    // Static, so the installed pointer stays valid after this function returns.
    static ReportsRoom room;
    subsystems::install(&room);
}

void ReportsRoom::ShowTransmittalReport(const QString &reportQuery, const ExportLogRow &row)
{
    RptTL(reportQuery, row);
}
