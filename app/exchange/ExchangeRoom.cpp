/*
 * Opens the export and import windows as modal dialogs over the main window. The export
 * preferences are loaded first, so ExportAllPref is set before the export window can start an
 * export. InstallExchange registers one static object, which therefore lasts until the program
 * ends.
 */
#include "ExchangeRoom.h"

#include "ConfigSettings.h"
#include "ProgramState.h"
#include "Recordset.h"
#include "VisualRoutines.h"
#include "frmExport.h"
#include "frmImport.h"

#include <exception>

namespace {

QWidget *mainWindow()
{
    return FindLoadedForm(QStringLiteral("frmTavrin"));
}

} // namespace

void LoadExportPreferences()
{
    try {
        db::Recordset row;
        // Both names are trimmed, so padding does not prevent a match. With an empty ConfigName
        // the second condition also takes rows whose TVDefault is not 0.
        row.OpenRows(db::RowQuery::of(QStringLiteral("Preferences"),
                                      QStringLiteral("TRIM(ConfigName) = TRIM(?) OR (? = '' AND TVDefault <> 0)"),
                                      {CurrentConfig.ConfigName, CurrentConfig.ConfigName}, QStringLiteral("TVDefault")),
                     RegistryConnection, db::adOpenForwardOnly, db::adLockReadOnly);
        const ConfigSettings settings = ReadConfigSettings(row);
        // No row, or a table without either column: both defaults stand.
        if (!settings.exportAll || !settings.defaultExportFormat)
            return;
        ExportAllPref = *settings.exportAll;
        const QString format = settings.defaultExportFormat->trimmed();
        // A stored format of blanks becomes F; another is kept trimmed and in upper case.
        DefaultExportFormatPref = format.isEmpty() ? QStringLiteral("F") : format.toUpper();
    } catch (const std::exception &) {
        // The defaults stand: the export still works, locked to nothing.
    }
}

void ExchangeRoom::ShowExport()
{
    LoadExportPreferences();
    frmExport window(mainWindow());
    window.exec();
}

void ExchangeRoom::ShowImport()
{
    frmImport window(mainWindow());
    window.exec();
}

void InstallExchange()
{
    static ExchangeRoom room;
    subsystems::install(&room);
}
