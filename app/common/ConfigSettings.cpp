#include "ConfigSettings.h"

#include "ProgramState.h"
#include "Recordset.h"

namespace {

template <typename Setting>
void take(const db::Recordset &row, const char *column, Setting &setting)
{
    const QString name = QLatin1String(column);
    if (row.HasField(name))
        setting = Setting(row.value(name).toInt());
}

} // namespace

void TakeConfigSettings(const db::Recordset &row)
{
    take(row, "CSCalculation", CSCalculationPref);
    take(row, "AutoFillAbstractor", AutoFillAbstractorPref);
    take(row, "AutoFillVendor", AutoFillVendorPref);
    take(row, "ExportAllAbstracts", ExportAllPref);
    take(row, "AutoFillAge", AutoFillAgePref);
    take(row, "CopyDx", CopyDxPref);
    take(row, "ChangeDtCaseCompleted", ChangeDtCaseCompletedPref);
    DefaultExportFormatPref = QStringLiteral("F");
    if (row.HasField(QStringLiteral("DefaultExportFormat"))) {
        const QVariant format = row.value(QStringLiteral("DefaultExportFormat"));
        if (!format.isNull())
            DefaultExportFormatPref = format.toString();
    }
}
