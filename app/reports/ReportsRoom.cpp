#include "ReportsRoom.h"

#include "AbstractPrintReport.h"
#include "MlStringModule.h"
#include "ReportSaveGuard.h"
#include "frmPrint.h"
#include "frmRptStatus.h"

#include <QApplication>

namespace {

void showStatusDialog(const QString &tag, int caption)
{
    frmRptStatus dialog(QApplication::activeWindow());
    dialog.Tag = tag;
    dialog.setWindowTitle(TextByNumber(caption));
    dialog.exec();
}

} // namespace

void ReportsRoom::ShowPrintRange()
{
    frmPrint window(QApplication::activeWindow());
    window.exec();
}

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

void InstallReports()
{
    static ReportsRoom room;
    subsystems::install(&room);
}
