/*
 * Reads all rows of a display type first and then applies them to CurrentLayout, so that a type
 * without rows leaves the layout untouched. Each visible field gets the next grid row, and that
 * number is also its place, counted from 1, in the returned vector. The order of the query is
 * therefore the order of the grid.
 */
#include "DisplayTypeApply.h"

#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "Recordset.h"
#include "VisualRoutines.h"

namespace {

constexpr int VendorNameItem = 2170;

struct DisplayRow {
    int item;
    bool isProtected;
    bool invisible;
    QVariant defaultValue;
};

QVector<DisplayRow> readRows(qint16 displayId)
{
    SetHourglassPointer();
    SqlText = QStringLiteral("SELECT NAACCR_item_no, Protected, Invisible, defaultval FROM DISPLAYFIELDS "
                             "WHERE displayid = ? ORDER BY fieldsequence, rowid");
    db::Recordset rs;
    rs.OpenWith(SqlText, {displayId}, RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
    QVector<DisplayRow> rows;
    for (; !rs.EOF_(); rs.MoveNext())
        rows.append({rs.value(QStringLiteral("NAACCR_item_no")).toInt(),
                     rs.value(QStringLiteral("Protected")).toInt() != 0,
                     rs.value(QStringLiteral("Invisible")).toInt() != 0, rs.value(QStringLiteral("defaultval"))});
    SetDefaultPointer();
    return rows;
}

} // namespace

std::optional<QVector<int>> ApplyDisplayType(qint16 displayId)
{
    const QVector<DisplayRow> rows = readRows(displayId);
    if (rows.isEmpty())
        return std::nullopt;

    // readRows has put the default pointer back, so the hourglass is set again for this part.
    SetHourglassPointer();
    hl::NAACCRLayout &layout = *CurrentLayout;
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        layout.setFieldRow(i, -1);
        layout.setFieldInvisible(i, false);
        layout.setFieldDefaultVal(i, QString());
    }
    QVector<int> shown;
    shown.reserve(rows.size());
    for (const DisplayRow &row : rows) {
        const int i = layout.IndexByNAACCRItemNo(row.item);
        // Skipped rows use up no grid row, so the numbering has no gaps.
        if (i < 1 || layout.FieldType(i).left(1).toUpper() == QLatin1String("X"))
            continue;
        layout.setFieldProtected(i, row.isProtected);
        if (!row.defaultValue.isNull()) {
            layout.setFieldDefaultVal(i, row.defaultValue.toString());
            // The vendor value replaces a default the row already has; a row with a Null default
            // gets none.
            if (AutoFillVendorPref && row.item == VendorNameItem)
                layout.setFieldDefaultVal(i, VendorValue());
            // A value already present is kept, and one made of blanks counts as present.
            if (layout.fieldvalue(i).isEmpty())
                layout.setFieldvalue(i, layout.FieldDefaultVal(i));
        }
        if (row.invisible) {
            layout.setFieldInvisible(i, true);
        } else {
            shown.append(i);
            // The size after the append is the row number: the third visible field gets row 3 and
            // stands at index 2 of the result.
            layout.setFieldRow(i, qint16(shown.size()));
        }
    }
    GridRowCount = shown.size();
    SetDefaultPointer();
    return shown;
}
