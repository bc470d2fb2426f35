#pragma once
// The printing and reports room as the program's ReportCommands: the print
// range window, the abstract print report, the status reports, the
// accession register, the patient index, the selected cases window and the
// transmittal report of an export.

#include "Subsystems.h"

class ReportsRoom : public ReportCommands
{
public:
    void ShowPrintRange() override;
    void ShowAbstractPrintReport() override;
    void SummaryStatusReport() override;
    void MonthlyStatusReport() override;
    void StatusReport() override;
    void AccessionRegister() override;
    void PatientIndex() override;
    void SelectedCases() override;
    void ShowTransmittalReport(const QString &reportQuery, const ExportLogRow &row) override;
};

// Installs the room's commands for the whole run.
void InstallReports();
