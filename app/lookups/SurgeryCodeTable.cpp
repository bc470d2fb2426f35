/*
 * Reads a surgery code table into a sheet and shows it in a new window. ShowSurgeryCodeTable gets
 * the whole sheet from ReadSurgerySheet before it touches a window, so a failed read ends in a
 * message and leaves an open sheet alone.
 */
#include "SurgeryCodeTable.h"

#include "CodeTableNames.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "Subsystems.h"

#include "MessageSeam.h"
#include "Recordset.h"
#include "TextRoutines.h"

#include <stdexcept>
#include "VisualRoutines.h"

frmCollabLookup::Sheet ReadSurgerySheet(const QString &table)
{
    db::Recordset rows;
    rows.Open(QStringLiteral("SELECT value, label, rowtype, orderno FROM %1 ORDER BY rowtype, orderno")
                  .arg(QuotedCodeTable(CatvalsConnection, table)),
              CatvalsConnection, db::adOpenStatic, db::adLockReadOnly);
    frmCollabLookup::Sheet sheet;
    sheet.caption = TextByNumber(2031);
    if (CurrentLayout && CurFieldIndex >= 1 && CurFieldIndex <= CurrentLayout->FieldsCount())
        sheet.schema = CurrentLayout->FieldDescription(CurFieldIndex);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const QString label = rows.value(QStringLiteral("label")).toString();
        // The row type decides where a row goes: 1 title, 2 note, 3 footnote, 4 code with
        // description; others are skipped. Notes, footnotes and codes keep their orderno order,
        // and the last title wins.
        switch (rows.value(QStringLiteral("rowtype")).toInt()) {
        case 1: sheet.title = label; break;
        case 2: sheet.notes << CutAtNull(label); break;
        case 3: sheet.footnotes << CutAtNull(label); break;
        case 4: {
            QString description = label;
            description.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
            sheet.rows.append({CutAtNull(rows.value(QStringLiteral("value")).toString()), description.trimmed()});
            break;
        }
        default: break;
        }
    }
    return sheet;
}

void ShowSurgeryCodeTable(const QString &table)
{
    frmCollabLookup::Sheet sheet;
    try {
        // An empty name is thrown so that it takes the same message path as a failed read.
        if (table.isEmpty())
            throw std::runtime_error(TextByNumber(2032).toStdString());
        sheet = ReadSurgerySheet(table);
    } catch (const std::exception &e) {
        SetDefaultPointer();
        MsgBox(QString::fromUtf8(e.what()), MsgStyle::Information, ProgramTitle());
        subsystems::entry().FocusValueBox();
        return;
    }
    auto *window = qobject_cast<frmCollabLookup *>(FindLoadedForm(QStringLiteral("frmCollabLookup")));
    // Deleting a null pointer does nothing, so the first call needs no test.
    delete window; // a sheet always starts in a new window
    window = new frmCollabLookup(FindLoadedForm(QStringLiteral("frmTavrin")));
    window->showSheet(sheet);
}
