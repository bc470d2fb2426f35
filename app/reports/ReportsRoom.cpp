#include "ReportsRoom.h"

#include "AbstractPrintReport.h"
#include "frmPrint.h"

#include <QApplication>

void ReportsRoom::ShowPrintRange()
{
    frmPrint window(QApplication::activeWindow());
    window.exec();
}

void ReportsRoom::ShowAbstractPrintReport()
{
    ::ShowAbstractPrintReport();
}

void InstallReports()
{
    static ReportsRoom room;
    subsystems::install(&room);
}
