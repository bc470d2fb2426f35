/*
 * Brings one stored configuration into force. FillConfig picks the Preferences row; loadRow copies
 * it into CurrentConfig and the program-wide settings, sends the date bounds to the engine, loads
 * the edit set and lays the per-edit option words over the list. That order matters, because the
 * option words need the new edit set handle and the EditList that LoadEditList fills. Where no
 * usable default row or edit set is found, loadFallback takes over, and if its edit set fails too,
 * EngineReady turns false.
 */
#include "ConfigLoading.h"

#include "BridgeState.h"
#include "Catalog.h"
#include "ConfigSettings.h"
#include "DatabaseCatalog.h"
#include "DateForms.h"
#include "EngineLibrary.h"
#include "EngineStartup.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Recordset.h"

#include <QDate>

namespace {

// Zero and null are off and any other number is on, so a stored -1 and a stored 2 both count as
// yes.
bool yes(const QVariant &v) { return !v.isNull() && v.toInt() != 0; }

// An absent column gives an invalid QVariant, which yes() reads as off and toString() as empty, so
// a table with fewer columns still loads.
QVariant column(const db::Recordset &row, const char *name)
{
    const QString n = QLatin1String(name);
    return row.HasField(n) ? row.value(n) : QVariant();
}

// Shows EngineStatus as it stands, so it has to run before another engine call replaces the value.
void reportLoadFailure(const QString &setName, int32_t stage)
{
    MsgBox(TextByNumber(1703) + QLatin1Char(' ') + setName + QStringLiteral(", ") + QString::number(EngineStatus)
               + QStringLiteral(", ") + QString::number(stage),
           MsgStyle::Exclamation, TextByNumber(1704));
}

// Loads CurrentConfig.EditSetName into the engine; false (reported) when it does not load.
bool loadEditSet()
{
    int32_t stage = 0;
    int32_t handle = 0;
    EngineStatus = Engine().LoadEditSet(handle, CurrentConfig.EditSetName, stage);
    if (EngineStatus != 0) {
        reportLoadFailure(CurrentConfig.EditSetName, stage);
        return false;
    }
    // Stored only after success; a failed load leaves the previous handle in CurrentConfig.
    CurrentConfig.EditSetHandle = handle;
    return true;
}

// Used only when no default row is found. If a row was read but its edit set failed, the
// preferences taken from that row stay in force.
void useStartupDefaults()
{
    AutoFillAbstractorPref = true;
    AutoFillVendorPref = true;
    ExportAllPref = 1;
    AutoFillAgePref = 3;
    CopyDxPref = true;
    SelectFolderPref = false;
    CSCalculationPref = 0;
}

// Names and bounds are filled in before the edit set is tried, so they are there even when
// EngineReady ends up false.
void loadFallback()
{
    CurrentConfig.ConfigName = QStringLiteral("Untitled");
    CurrentConfig.LowerBDt = QStringLiteral("01/01/1973");
    CurrentConfig.UpperDXDt = FormatDisplayDate(QDate::currentDate());
    CurrentConfig.UpperFUDt = CurrentConfig.UpperDXDt;
    CurrentConfig.DisplayName = TextByNumber(1343);
    if (CurrentConfig.EditSetNames.size() < 2) {
        // A metafile without edit sets: nothing can run.
        EngineReady = false;
        return;
    }
    CurrentConfig.EditSetName = CurrentConfig.EditSetNames.at(1);
    if (!loadEditSet()) {
        EngineReady = false;
        return;
    }
    CurrentConfig.IsDefault = false;
    CurrentConfig.EditCount = LoadEditList();
    // EditSetNames counts from 1 and EditSetIndex from 0, so a name found at entry 1 gives index
    // 0.
    CurrentConfig.EditSetIndex = CurrentConfig.EditSetNames.lastIndexOf(CurrentConfig.EditSetName) - 1;
    CurrentConfig.RunOnOpen = CurrentConfig.RunOnSave = CurrentConfig.RunSingle = true;
    CurrentConfig.RunMulti = CurrentConfig.RunOnMove = true;
    CurrentConfig.RunFlags = 0;
    CurrentConfig.Changed = true;
}

// The configuration's per-edit words onto the loaded set, by edit name.
void applyExceptions(const QVariant &configId)
{
    // Without the table each edit keeps the option word LoadEditList gave it, as does an edit that
    // has no row.
    if (!TableExists(QStringLiteral("EditConfigExceptions"), RegistryConnection))
        return;
    db::Recordset rows;
    try {
        rows.OpenRows(db::RowQuery::of(QStringLiteral("EditConfigExceptions"), QStringLiteral("ConfigID = ?"), {configId}),
                      RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
    } catch (const std::exception &) {
        return;
    }
    for (; !rows.EOF_(); rows.MoveNext()) {
        const QString name = rows.value(QStringLiteral("EditName")).toString();
        const int word = OptionWordFromFlags(column(rows, "suppress"), column(rows, "SkipEmpty"),
                                             column(rows, "SkipFail"), column(rows, "SuppressWarn"));
        for (int i = 1; i <= CurrentConfig.EditCount && i < EditList.size(); ++i) {
            EditListEntry &edit = EditList[i];
            // The comparison includes the blank padding, so a row matches only if it holds the
            // same 50 characters as the list. The loop does not stop at a match: every edit of
            // that name gets the word.
            if (edit.EditName != name)
                continue;
            edit.OptionWord = word;
            // The engine call gets a copy, so OptionWord keeps the stored value even if the call
            // changes its argument.
            int32_t w = word;
            EngineStatus = Engine().EditOptions(CurrentConfig.EditSetHandle, edit.EditIndex, w);
            if (EngineStatus != 0)
                MsgBox(TextByNumber(1706) + QString::number(EngineStatus) + TextByNumber(1707) + QLatin1Char(' ')
                           + edit.EditName,
                       MsgStyle::Exclamation, TextByNumber(1704));
        }
    }
}

// Loads one Preferences row; false when its edit set did not load (the
// caller then takes the fallback).
bool loadRow(const db::Recordset &row)
{
    // Here a column the table lacks reads as off or 0, and a missing export
    // format keeps the one in use.
    const ConfigSettings settings = ReadConfigSettings(row);
    AutoFillAbstractorPref = settings.autoFillAbstractor.value_or(false);
    AutoFillVendorPref = settings.autoFillVendor.value_or(false);
    ExportAllPref = settings.exportAll.value_or(0);
    AutoFillAgePref = settings.autoFillAge.value_or(0);
    CopyDxPref = settings.copyDx.value_or(false);
    ChangeDtCaseCompletedPref = settings.changeDtCaseCompleted.value_or(false);
    CSCalculationPref = settings.csCalculation.value_or(0);
    DefaultExportFormatPref = settings.defaultExportFormat.value_or(DefaultExportFormatPref);
    // If the table lacks the column, IsDefault keeps its earlier value.
    if (row.HasField(CurrentConfig.DefaultColumn))
        CurrentConfig.IsDefault = yes(row.value(CurrentConfig.DefaultColumn));
    CurrentConfig.DisplayName = column(row, "DisplayName").toString();
    CurrentConfig.ConfigName = column(row, "ConfigName").toString();
    CurrentConfig.LowerBDt = DateBoundForDisplay(column(row, "LowerBDt").toString());
    CurrentConfig.UpperDXDt = DateBoundForDisplay(column(row, "UpperDXDt").toString());
    CurrentConfig.UpperFUDt = DateBoundForDisplay(column(row, "UpperFUDt").toString());
    Engine().UpdateRecord(DateRecordHandle, DateBoundsRecord(CurrentConfig.LowerBDt, CurrentConfig.UpperDXDt,
                                                            CurrentConfig.UpperFUDt));

    const QString setName = column(row, "EditSetName").toString();
    // The search starts at 1 to pass over the unused entry 0. A set the metafile does not list
    // leaves EditSetName and EditSetIndex alone, and loadEditSet then loads the set named before.
    const int position = CurrentConfig.EditSetNames.indexOf(setName, 1);
    if (position >= 1) {
        CurrentConfig.EditSetName = setName;
        CurrentConfig.EditSetIndex = position - 1;
    }
    CurrentConfig.RunOnOpen = yes(column(row, "RunOnOpen"));
    CurrentConfig.RunSingle = yes(column(row, "RunSingle"));
    CurrentConfig.RunMulti = yes(column(row, "RunMulti"));
    CurrentConfig.RunOnMove = yes(column(row, "RunOnMove"));
    CurrentConfig.RunOnSave = yes(column(row, "RunOnSave"));
    // SkipEmpty and SuppressWarn together give 1 + 128 = 129.
    CurrentConfig.RunFlags = (yes(column(row, "SkipEmpty")) ? 1 : 0) + (yes(column(row, "SkipFail")) ? 2 : 0)
                             + (yes(column(row, "SuppressWarn")) ? 0x80 : 0);
    if (!loadEditSet())
        return false;
    CurrentConfig.EditCount = LoadEditList();
    CurrentConfig.Changed = false;
    applyExceptions(column(row, "configid"));
    return true;
}

} // namespace

// Suppress wins over the other flags. Without it, SkipFail and SuppressWarn give 2 | 128 = 130,
// which FlagsFromOptionWord splits up again when the configuration is saved.
int OptionWordFromFlags(const QVariant &suppress, const QVariant &skipEmpty, const QVariant &skipFail,
                        const QVariant &suppressWarn)
{
    if (yes(suppress))
        return 8;
    return (yes(skipFail) ? 2 : 0) | (yes(skipEmpty) ? 1 : 0) | (yes(suppressWarn) ? 0x80 : 0);
}

// "01311973" becomes 01/31/1973, or 31/01/1973 when LanguageID is 1034. Text that is not 8
// characters long is returned trimmed but otherwise unchanged.
QString DateBoundForDisplay(const QString &stored)
{
    const QString s = stored.trimmed();
    if (s.isEmpty())
        return QString();
    if (s.size() != 8)
        return s;
    const QString mm = s.mid(0, 2), dd = s.mid(2, 2), yyyy = s.mid(4, 4);
    if (LanguageID == 1034)
        return dd + QLatin1Char('/') + mm + QLatin1Char('/') + yyyy;
    return mm + QLatin1Char('/') + dd + QLatin1Char('/') + yyyy;
}

// The bounds sit at offsets 0, 8 and 16. One that does not convert to exactly 8 characters leaves
// its 8 blanks, so the record keeps its length and the other bounds their places.
QByteArray DateBoundsRecord(const QString &lower, const QString &upperDx, const QString &upperFu)
{
    QByteArray text(24, ' ');
    const QString bounds[3] = {lower, upperDx, upperFu};
    for (int i = 0; i < 3; ++i) {
        const QByteArray stored = ConvertDate(bounds[i], QStringLiteral("F")).toLatin1();
        if (stored.size() == 8)
            text.replace(i * 8, 8, stored);
    }
    return text;
}

void FillConfig(const QString &configName, const QString &defaultColumn)
{
    db::Recordset row;
    if (!defaultColumn.isEmpty()) {
        bool found = false;
        // The column name is checked against the table before it is quoted into the query.
        if (FieldExists(defaultColumn, QStringLiteral("Preferences"), RegistryConnection)) {
            try {
                // Sorted by configid, so if several rows are marked the lowest id is used. A
                // failing query counts as no default row.
                row.OpenRows(db::RowQuery::of(QStringLiteral("Preferences"), db::quoteIdent(defaultColumn) + QStringLiteral(" <> 0"),
                                              {}, QStringLiteral("configid")),
                             RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
                found = !row.EOF_();
            } catch (const std::exception &) {
                found = false;
            }
        }
        if (!found) {
            useStartupDefaults();
            loadFallback();
            return;
        }
    } else if (!configName.isEmpty()) {
        row.OpenRows(db::RowQuery::of(QStringLiteral("Preferences"), QStringLiteral("ConfigName = ?"), {configName}),
                     RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
        // Leaves before loadRow has touched any setting.
        if (row.EOF_())
            return;
    } else {
        loadFallback();
        return;
    }
    // By now loadRow has overwritten the settings and the date record, so a failure cannot go back
    // to the earlier configuration.
    if (!loadRow(row))
        loadFallback();
}
