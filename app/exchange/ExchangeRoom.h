#pragma once
// The export and import windows as the main window reaches them
// (ExchangeWindows of Subsystems.h).

#include "Subsystems.h"

class ExchangeRoom : public ExchangeWindows
{
public:
    void ShowExport() override;
    void ShowImport() override;
};

// Reads the export settings of the loaded configuration (ExportAllPref,
// DefaultExportFormatPref); a missing row or value keeps the defaults.
void LoadExportPreferences();

// Installs the room's object for the whole run.
void InstallExchange();
