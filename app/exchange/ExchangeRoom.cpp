#include "ExchangeRoom.h"

#include "ProgramState.h"
#include "VisualRoutines.h"
#include "frmExport.h"
#include "frmImport.h"

#include <QSqlQuery>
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
        QSqlQuery q(RegistryConnection.database());
        q.prepare(QStringLiteral("SELECT ExportAllAbstracts, DefaultExportFormat FROM Preferences "
                                 "WHERE TRIM(ConfigName) = TRIM(?) OR (? = '' AND TVDefault <> 0) ORDER BY TVDefault"));
        q.addBindValue(CurrentConfig.ConfigName);
        q.addBindValue(CurrentConfig.ConfigName);
        if (!q.exec() || !q.next())
            return;
        ExportAllPref = q.value(0).toInt();
        const QString format = q.value(1).toString().trimmed();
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
