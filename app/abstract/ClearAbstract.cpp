#include "ClearAbstract.h"

#include "MessageSeam.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "ShellErrors.h"
#include "Subsystems.h"
#include "VisualRoutines.h"

#include <QDir>

#include <stdexcept>

namespace {

constexpr int VendorNameItem = 2170;
constexpr int RecordTypeItem = 10;
constexpr int RecordVersionItem = 50;
// The record type of a full case abstract, the only kind the program makes.
const QString FullAbstractRecordType = QStringLiteral("A");

// The value the program gives the item of an abstract it makes: the record
// type, and the record version code that the export writes in column 19
// and the import checks; Null for every other item.
QString recordIdentityValue(int item)
{
    if (item == RecordTypeItem)
        return FullAbstractRecordType;
    if (item == RecordVersionItem)
        return CurNAACCRVersion;
    return QString();
}

void blankLayout(hl::NAACCRLayout &layout, EntryScreen &entry)
{
    const QString vendor = VendorValue();
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        const int item = layout.FieldNumber(i);
        layout.setFieldvalue(i, QString());
        if (item == VendorNameItem && AutoFillVendorPref)
            layout.setFieldDefaultVal(i, vendor);
        if (!layout.FieldDefaultVal(i).isEmpty())
            layout.setFieldvalue(i, layout.FieldDefaultVal(i));
        // The record type and version are the program's own from the first
        // abstract on, whatever the display type left in their defaults.
        const QString identity = recordIdentityValue(item);
        if (!identity.isNull()) {
            layout.setFieldvalue(i, identity);
            layout.setFieldDefaultVal(i, identity);
        }
        if (item == VendorNameItem && AbstractIsNew && AutoFillVendorPref) {
            layout.setFieldvalue(i, vendor);
            layout.setFieldDefaultVal(i, vendor);
        }
        if (layout.FieldRow(i) >= 0)
            entry.SetGridCell(layout.FieldRow(i), 1, layout.fieldvalue(i));
    }
}

void blankWindow(EntryScreen &entry)
{
    entry.SetGridCurrentRow(1);
    entry.SetGridTopRow(1);
    entry.SetGridCurrentColumn(3);
    CurFieldIndex = entry.GridCell(1, 3).trimmed().toInt();
    entry.PrepTxtItem();
    entry.ShowTextTab(0);
    entry.SetCompletionOptions(false, true);
    for (const int project : entry.ProjectNumbers())
        if (project >= 0 && project < int(ProjectFlags.size()))
            ProjectFlags[project] = 0;
    entry.UnselectProjects();
    const QDir bitmaps(QDir(AppPath).filePath(QStringLiteral("bitmaps")));
    entry.SetGridHeaderPictures(bitmaps.filePath(QStringLiteral("up.bmp")), bitmaps.filePath(QStringLiteral("dn.bmp")));
    entry.RefreshGrid();
    GridClickCount = 0;
    entry.EnableSectionAndConfigLists();
    entry.SetGridCurrentRow(1);
}

} // namespace

void SetRecordIdentity()
{
    if (!CurrentLayout)
        return;
    hl::NAACCRLayout &layout = *CurrentLayout;
    for (const int item : {RecordTypeItem, RecordVersionItem}) {
        const int i = layout.IndexByNAACCRItemNo(item);
        if (i < 1)
            continue;
        layout.setFieldvalue(i, recordIdentityValue(item));
        if (layout.FieldRow(i) > 0)
            subsystems::entry().SetGridCell(layout.FieldRow(i), 1, layout.fieldvalue(i));
    }
}

void ClearAbstract()
{
    try {
        if (!CurrentLayout)
            throw std::runtime_error("No field layout is loaded.");
        EntryScreen &entry = subsystems::entry();
        GridRowCount = entry.GridRows() - 1;
        CurGridRow = 1;
        blankLayout(*CurrentLayout, entry);
        blankWindow(entry);
        TextItems.fill(QString());
        SetModified(false);
        entry.MiniPrepAbstract();
    } catch (const std::exception &error) {
        MsgBox(QStringLiteral("Error displaying fields, check Display Type. Correct and close application. '")
                   + DescribeError(error).description + QLatin1Char('\''),
               MsgStyle::OKOnly, ProgramTitle());
    }
}
