#pragma once
// The printing and reports room as the program's ReportCommands: the print
// range window, the abstract print report and the status reports.

#include "Subsystems.h"

class ReportsRoom : public ReportCommands
{
public:
    void ShowPrintRange() override;
    void ShowAbstractPrintReport() override;
    void SummaryStatusReport() override;
    void MonthlyStatusReport() override;
    void StatusReport() override;
};

// Installs the room's commands for the whole run.
void InstallReports();
