/*
 * Reads one row of settings into optional values and copies those present into the program-wide
 * variables. An empty optional means the row had nothing to say, which keeps a missing column
 * apart from a stored 0.
 */
#include "ConfigSettings.h"

#include "ProgramState.h"
#include "Recordset.h"

namespace {

template <typename Setting>
std::optional<Setting> read(const db::Recordset &row, const char *column)
{
    const QString name = QLatin1String(column);
    if (!row.HasField(name))
        return std::nullopt;
    // A Null converts to 0, so it reads as false for a bool setting; any other number, -1
    // included, reads as true.
    return Setting(row.value(name).toInt());
}

template <typename Setting>
void take(const std::optional<Setting> &read, Setting &setting)
{
    if (read)
        setting = *read;
}

} // namespace

ConfigSettings ReadConfigSettings(const db::Recordset &row)
{
    ConfigSettings settings;
    // Tested before any value is read, since there is no current record past the end.
    if (row.EOF_())
        return settings;
    settings.csCalculation = read<int>(row, "CSCalculation");
    settings.autoFillAbstractor = read<bool>(row, "AutoFillAbstractor");
    settings.autoFillVendor = read<bool>(row, "AutoFillVendor");
    settings.exportAll = read<int>(row, "ExportAllAbstracts");
    settings.autoFillAge = read<int>(row, "AutoFillAge");
    settings.copyDx = read<bool>(row, "CopyDx");
    settings.changeDtCaseCompleted = read<bool>(row, "ChangeDtCaseCompleted");
    if (row.HasField(QStringLiteral("DefaultExportFormat"))) {
        const QVariant format = row.value(QStringLiteral("DefaultExportFormat"));
        // Only a Null is replaced by "F"; an empty text is kept as stored.
        settings.defaultExportFormat = format.isNull() ? QStringLiteral("F") : format.toString();
    }
    return settings;
}

void TakeConfigSettings(const db::Recordset &row)
{
    const ConfigSettings settings = ReadConfigSettings(row);
    take(settings.csCalculation, CSCalculationPref);
    take(settings.autoFillAbstractor, AutoFillAbstractorPref);
    take(settings.autoFillVendor, AutoFillVendorPref);
    take(settings.exportAll, ExportAllPref);
    take(settings.autoFillAge, AutoFillAgePref);
    take(settings.copyDx, CopyDxPref);
    take(settings.changeDtCaseCompleted, ChangeDtCaseCompletedPref);
    // Differs from the settings above: without a row or column they keep their value, while this
    // one is reset to "F".
    DefaultExportFormatPref = settings.defaultExportFormat.value_or(QStringLiteral("F"));
}
