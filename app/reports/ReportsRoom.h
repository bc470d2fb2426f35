#pragma once
// The printing and reports room as the program's ReportCommands: the print
// range window and the abstract print report.

#include "Subsystems.h"

class ReportsRoom : public ReportCommands
{
public:
    void ShowPrintRange() override;
    void ShowAbstractPrintReport() override;
};

// Installs the room's commands for the whole run.
void InstallReports();
