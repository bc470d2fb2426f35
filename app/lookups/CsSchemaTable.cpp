/*
 * Fetches one table of a staging schema through the library's call interface and passes it to the
 * pick-list window. ShowCsSchemaTable turns site and histology into a schema number, then
 * ReadSchemaSheet lays out the columns from the table's pattern and reads rows, titles, notes and
 * footnotes into a plain value. An exception on the way ends in a message, and the focus goes back
 * to the entry field.
 */
#include "CsSchemaTable.h"

#include "Windows1252.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramTitle.h"
#include "StagingCalls.h"
#include "Subsystems.h"
#include "TextRoutines.h"
#include "VisualRoutines.h"

#include <QStringList>

#include <algorithm>

namespace {

// The library writes into buffers of fixed size, so the unused tail is cut off before the bytes
// are decoded.
QString text(const QByteArray &buffer) { return FromWindows1252(CutAtNull(buffer)); }

// The pattern "a-b-c": code columns, the description column, code columns.
void readPattern(const QString &pattern, int &before, int &descriptions, int &after)
{
    const QStringList parts = pattern.split(QLatin1Char('-'));
    // A missing or non-numeric part counts as 0 and a large one stops at 100, so "1-1" reads as 1,
    // 1, 0.
    auto part = [&parts](int k) { return k < parts.size() ? std::clamp(parts[k].trimmed().toInt(), 0, 100) : 0; };
    before = part(0);
    descriptions = part(1);
    after = part(2);
}

} // namespace

frmCollabLookup::SchemaSheet ReadSchemaSheet(staging::Calls &calls, int schema, int table)
{
    frmCollabLookup::SchemaSheet sheet;
    const int rows = std::max(0, calls.get_number_of_rows(schema, table));
    QByteArray pattern(20, '\0');
    calls.get_table_pattern(schema, table, pattern);
    int a = 0, b = 0, c = 0;
    readPattern(text(pattern), a, b, c);
    sheet.columns = a + b + c;
    // The description follows the leading code columns: "1-1-2" gives four columns with the
    // description at index 1.
    sheet.descriptionColumn = a;
    // Library rows count from 1, so row r lands at index r - 1 of the sheet.
    for (int r = 1; r <= rows; ++r) {
        QStringList cells;
        bool described = false;
        for (int col = 0; col < sheet.columns; ++col) {
            if (col == sheet.descriptionColumn) {
                QByteArray buffer(5000, '\0');
                QString description;
                if (calls.get_description_string(schema, table, r, buffer) == 0) {
                    description = text(buffer).trimmed();
                    description.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
                    description = description.trimmed();
                    described = true;
                }
                cells << description;
            } else {
                QByteArray buffer(20, '\0');
                // The description takes no code column number of its own: with "1-1-2" the cells
                // 0, 2 and 3 ask the library for columns 1, 2 and 3.
                const int column = col == 0 ? 1 : col;
                cells << (calls.get_code_string(schema, table, r, column, buffer) == 0 ? text(buffer) : QString());
            }
        }
        sheet.cells << cells;
        // One flag per row, parallel to the cells; it stays false when the library returned no
        // description.
        sheet.described << described;
    }
    QByteArray title(50, '\0'), subtitle(50, '\0');
    calls.get_table_title(schema, table, title);
    calls.get_table_subtitle(schema, table, subtitle);
    sheet.title = text(title);
    sheet.subtitle = text(subtitle);
    const int notes = std::clamp(calls.get_number_of_notes(schema, table), 0, 32767);
    const int footnotes = std::clamp(calls.get_number_of_footnotes(schema, table), 0, 32767);
    for (int i = 1; i <= notes; ++i) {
        QByteArray buffer(500, '\0');
        calls.get_table_note(schema, table, i, buffer);
        sheet.notes << text(buffer);
    }
    QByteArray buffer(500, ' ');
    for (int i = 1; i <= footnotes; ++i) {
        calls.get_table_footnote(schema, table, i, buffer);
        sheet.footnotes << text(buffer);
    }
    return sheet;
}

void ShowCsSchemaTable(const QString &site, const QString &histology, int table)
{
    frmCollabLookup::SchemaSheet sheet;
    try {
        staging::Calls &calls = staging::StagingCalls();
        const int schema = calls.get_schema_number(ToWindows1252(site), ToWindows1252(histology));
        if (schema == -1) {
            SetDefaultPointer();
            MsgBox(QStringLiteral("No CS schema is defined for this site and histology; PSite = ") + site
                       + QStringLiteral(" Histology = ") + histology + QStringLiteral(" Make sure these codes are valid."),
                   MsgStyle::OKOnly, ProgramTitle());
            return;
        }
        sheet = ReadSchemaSheet(calls, schema, table);
    } catch (const std::exception &e) {
        SetDefaultPointer();
        MsgBox(TextByNumber(2232) + QLatin1Char('\n') + QString::fromUtf8(e.what()), MsgStyle::Exclamation,
               ProgramTitle());
        subsystems::entry().FocusValueBox();
        return;
    }
    auto *window = qobject_cast<frmCollabLookup *>(FindLoadedForm(QStringLiteral("frmCollabLookup")));
    if (!window)
        window = new frmCollabLookup(FindLoadedForm(QStringLiteral("frmTavrin")));
    window->showSchemaSheet(sheet);
}
