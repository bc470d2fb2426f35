/*
 * Turns the state of the open abstract into a text snapshot and back. WriteWorkFile collects the
 * caption, the layout's values, TextItems and ProjectFlags and replaces the file as a whole.
 * ReadWorkFile only parses into a WorkFileContents and leaves that shared state alone.
 * RecoverWorkFile asks, reads, opens the abstract the caption identifies and then lays the saved
 * values over it; this order matters, because the load would otherwise come after the recovered
 * changes. The grid and the validation engine are refreshed last, from the restored values.
 */
#include "WorkFile.h"

#include "AbsBaseId.h"
#include "AbstractLoad.h"
#include "ClearAbstract.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "MlStringTable.h"
#include "NAACCRLayout.h"
#include "PatientFiles.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "Subsystems.h"
#include "TextRoutines.h"
#include "VisualRoutines.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace {

constexpr int ProjectSlots = 20;
constexpr int TextSlots = 20;
const QByteArray LineEnd = QByteArrayLiteral("\r\n");

// Keeps a value on its one line.
QString oneLine(QString value)
{
    // The pair goes first, so that CR LF becomes one blank and not two.
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// The whole number at the start of the text (digits only); false when none.
bool leadingNumber(const QString &text, int &number)
{
    int digits = 0;
    // Nine digits at most, so the value fits an int: "1234567890" is read as 123456789. A leading
    // blank or minus sign means no number.
    while (digits < text.size() && text.at(digits).isDigit() && digits < 9)
        ++digits;
    if (digits == 0)
        return false;
    number = text.left(digits).toInt();
    return true;
}

void readFieldLine(const QString &rest, const hl::NAACCRLayout &layout, WorkFileContents &contents)
{
    // For "12:NAME=a=b" the colon is at 2 and the first equals sign at 7: index 12, name "NAME",
    // value "a=b". Later equals signs belong to the value.
    const int colon = rest.indexOf(QLatin1Char(':'));
    const int equals = rest.indexOf(QLatin1Char('='));
    int index = 0;
    // A missing equals sign is -1 and so also fails the test against the colon. The range is
    // tested before FieldName is asked; the name test drops lines whose index means another field
    // in this layout.
    if (colon < 0 || equals < colon || !leadingNumber(rest, index) || index < 1 || index > layout.FieldsCount()
        || rest.mid(colon + 1, equals - colon - 1) != layout.FieldName(index)) {
        ++contents.skippedLines;
        return;
    }
    contents.fields << qMakePair(index, rest.mid(equals + 1));
}

void readTextLine(const QString &rest, WorkFileContents &contents)
{
    // Only the first colon separates; further ones stay in the text.
    const int colon = rest.indexOf(QLatin1Char(':'));
    int slot = 0;
    if (colon < 0 || !leadingNumber(rest, slot) || slot < 1 || slot > TextSlots) {
        ++contents.skippedLines;
        return;
    }
    contents.textItems << qMakePair(slot, rest.mid(colon + 1));
}

void readProjectLine(const QString &rest, WorkFileContents &contents)
{
    const int colon = rest.indexOf(QLatin1Char(':'));
    int project = 0;
    const QString flag = colon < 0 ? QString() : rest.mid(colon + 1).trimmed();
    if (colon < 0 || !leadingNumber(rest, project) || project < 1 || project > ProjectSlots
        || (flag != QLatin1String("-1") && flag != QLatin1String("0"))) {
        ++contents.skippedLines;
        return;
    }
    contents.projects << qMakePair(project, flag.toInt());
}

bool askToRecover()
{
    const QString text = TextByNumber(1477) + QLatin1String("\n\n") + TextByNumber(1478) + QLatin1Char('\n')
        + TextByNumber(1479) + QLatin1String("\n\n") + TextByNumber(1480);
    return MsgBox(text, MsgStyle::YesNo | MsgStyle::Exclamation, ProgramTitle()) == MsgAnswer::Yes;
}

// Puts the abstract the caption names on the screen: a new one through New,
// a stored one through New and the load. A stored abstract that can no
// longer be loaded comes back as a new one, so the changes are not lost.
void openNamedAbstract(const CaptionIdentity &identity)
{
    // A stored caption without a readable id counts as new, since there is nothing to load.
    const bool stored = identity.kind == 1 && identity.id > 0;
    AbstractIsNew = !stored;
    subsystems::abstracts().NewAbstract();
    if (!stored) {
        // The caption names the id this abstract will be saved under.
        ShowCaseCaption(NewAbsRefID, identity.kind == 3 ? 3 : 2);
        return;
    }
    CurrentAbsRefID = identity.id;
    // Set again after NewAbstract, so the load starts with the flag false whatever the reset left
    // in it.
    AbstractIsNew = false;
    if (LoadDBAbstract()) {
        NewAbsRefID = 0;
        ShowCaseCaption(CurrentAbsRefID, 1);
        return;
    }
    // The id from the caption is given up; with a base id of 41 the abstract is shown as new under
    // 42.
    CurrentAbsRefID = 0;
    AbstractIsNew = true;
    NewAbsRefID = ReadBaseId() + 1;
    ShowCaseCaption(NewAbsRefID, 2);
}

} // namespace

QString WorkFilePath()
{
    return QDir(DatabasePath).filePath(QStringLiteral("TVWORK.BAK"));
}

void WriteWorkFile()
{
    if (!UseWorkFile || !CurrentLayout)
        return;
    const hl::NAACCRLayout &layout = *CurrentLayout;
    QByteArray out;
    out += oneLine(CaseCaptionText()).toUtf8() + LineEnd;
    // Name and value are filled in by one arg call, so a "%1" inside a value is kept as typed.
    for (int i = 1; i <= layout.FieldsCount(); ++i)
        out += QStringLiteral(">:%1:%2=%3").arg(i).arg(layout.FieldName(i), oneLine(layout.fieldvalue(i))).toUtf8()
            + LineEnd;
    const int textSlots = qMin<int>(layout.TextFieldsCount(), TextSlots);
    for (int i = 1; i <= textSlots; ++i) {
        // Text items do not pass through oneLine, so this call has to come before the line is
        // built.
        BlankNonPrintable(TextItems[i]);
        out += QStringLiteral(">^%1:%2").arg(i).arg(TextItems[i]).toUtf8() + LineEnd;
    }
    // Any flag other than -1 is written as 0, the only other value readProjectLine accepts.
    for (int i = 1; i <= ProjectSlots; ++i)
        out += QStringLiteral(">P%1:%2").arg(i).arg(ProjectFlags[i] == -1 ? -1 : 0).toUtf8() + LineEnd;

    // Written beside and renamed into place: a crash while writing leaves
    // the previous snapshot whole.
    QSaveFile file(WorkFilePath());
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("The work file " + WorkFilePath().toStdString()
                                 + " cannot be written: " + file.errorString().toStdString());
    // Access is restricted before any patient data is written, and commit comes last because it
    // puts the file in place. If a step fails, the uncommitted file is dropped and the earlier
    // snapshot stays.
    if (!PatientFiles::restrict(file) || file.write(out) != out.size() || !file.commit())
        throw std::runtime_error("The work file " + WorkFilePath().toStdString()
                                 + " cannot be written: " + file.errorString().toStdString());
}

void DeleteWorkFile()
{
    if (QFile::exists(WorkFilePath()))
        QFile::remove(WorkFilePath());
}

bool ReadWorkFile(const QString &path, const hl::NAACCRLayout &layout, WorkFileContents &contents)
{
    // Emptied first, so a failed read does not leave earlier contents behind.
    contents = WorkFileContents();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty())
        return false;
    // The closing line end yields one last empty line, which is not counted as skipped. Splitting
    // at LF and then dropping a CR accepts both kinds of line end.
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    contents.caption = lines.takeFirst();
    for (const QString &line : std::as_const(lines)) {
        const QString marker = line.left(2);
        const QString rest = line.mid(2);
        if (marker == QLatin1String(">:"))
            readFieldLine(rest, layout, contents);
        else if (marker == QLatin1String(">^"))
            readTextLine(rest, contents);
        else if (marker == QLatin1String(">P"))
            readProjectLine(rest, contents);
        else if (!line.isEmpty())
            ++contents.skippedLines;
    }
    return true;
}

CaptionIdentity IdentifyCaseCaption(const QString &caption)
{
    // The modified mark sits at the caption's end; the labels begin with a
    // blank that a mark may have taken, so they are compared from their
    // second character on.
    const QString body = caption.mid(1);
    // Both languages are tried, as the snapshot may have been written under the other one.
    for (const int language : {MlStringTable::English, MlStringTable::Spanish}) {
        for (int kind = 1; kind <= 3; ++kind) {
            const QString label = TextTable().GetString(1766 + kind, language).mid(1);
            // Every text starts with the empty text, so an empty label would match any caption.
            if (label.isEmpty() || !body.startsWith(label))
                continue;
            int id = 0;
            // A remainder such as " 57 *" gives 57; without a number the kind is kept with id 0.
            if (!leadingNumber(body.mid(label.size()).trimmed(), id))
                id = 0;
            return {kind, id};
        }
    }
    return {};
}

void RecoverWorkFile()
{
    if (!QFile::exists(WorkFilePath()) || !CurrentLayout)
        return;
    if (!askToRecover())
        return;
    WorkFileContents contents;
    if (!ReadWorkFile(WorkFilePath(), *CurrentLayout, contents))
        return;

    openNamedAbstract(IdentifyCaseCaption(contents.caption));
    hl::NAACCRLayout &layout = *CurrentLayout;
    // Index and slot ranges were checked by ReadWorkFile. Fields the file does not hold keep what
    // opening the abstract gave them.
    for (const auto &[index, value] : std::as_const(contents.fields))
        layout.setFieldvalue(index, value);
    for (const auto &[slot, text] : std::as_const(contents.textItems))
        TextItems[slot] = text;
    for (const auto &[project, flag] : std::as_const(contents.projects))
        ProjectFlags[project] = qint16(flag);
    SetRecordIdentity();
    SetModified(true);

    EntryScreen &entry = subsystems::entry();
    // Remembered before the grid is refilled, so the cursor can return to its row at the end.
    const int row = CurGridRow;
    entry.SetGridCurrentColumn(1);
    // Fields without a grid row are passed over; the others are shown from the layout, including
    // those the file did not hold.
    for (int i = 1; i <= layout.FieldsCount(); ++i)
        if (layout.FieldRow(i) > 0)
            entry.SetGridCell(layout.FieldRow(i), 1, layout.fieldvalue(i));
    subsystems::validation().LoadAbstractIntoEngine(-1);
    entry.HighLightProjects();
    entry.ShowTextTab(0);
    if (row > 0)
        entry.SetGridCurrentRow(row);
}
