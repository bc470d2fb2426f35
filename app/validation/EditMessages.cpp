/*
 * Builds the list of messages shown after an edit run from two sources. CollectEditMessages asks
 * the engine for each message, the edit behind it and that edit's fields, and appends what is not
 * listed yet. AddCriticalMissingMessages turns the entries of MissingCritFields into one message
 * for each run of entries with the same project. Both append to the shared EditMessages, so
 * ClearEditMessages has to come first when a new run starts, and both read CurrentLayout, which
 * must be set.
 */
#include "EditMessages.h"

#include "BridgeState.h"
#include "DateForms.h"
#include "EngineLibrary.h"
#include "EngineRecordCopy.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "Subsystems.h"

#include <QDate>

namespace {

// The most engine messages read in one collection; those beyond it are not fetched.
constexpr int KeptMessages = 400;
const QString CrLf = QStringLiteral("\r\n");

QString kindText(const QString &letter)
{
    if (letter == QLatin1String("E"))
        return TextByNumber(1675);
    if (letter == QLatin1String("W"))
        return TextByNumber(1677);
    if (letter == QLatin1String("M"))
        return TextByNumber(1678);
    // A letter without a text of its own is shown as it came.
    return letter;
}

// One entry of FieldList: the layout index, a NUL, the visible text and a line end. Index 12 with
// "A = 1" gives "12", NUL, "A = 1", CRLF; index -1 marks a field that has no place on the grid.
QString fieldLine(int layoutIndex, const QString &display)
{
    return QString::number(layoutIndex) + QChar(0) + display + CrLf;
}

// Looks at fields off the grid too, unlike LayoutIndexByColumn. A field that starts at 10 with
// length 8 holds columns 10 to 17; the first field that holds the column decides.
bool isDateColumn(const hl::NAACCRLayout &layout, int column)
{
    for (int i = 1; i <= layout.FieldsCount(); ++i)
        if (layout.FieldStart(i) <= column && column < layout.FieldStart(i) + layout.FieldLength(i))
            return layout.FieldJustification(i) == QLatin1String("D");
    return false;
}

// The same text from another edit or another edit set is not a duplicate.
bool listedAlready(const EditMessage &m)
{
    for (int i = 1; i < EditMessages.size(); ++i) {
        const EditMessage &e = EditMessages[i];
        if (e.EditSetHandle == m.EditSetHandle && e.EditHandle == m.EditHandle && e.MsgText == m.MsgText)
            return true;
    }
    return false;
}

// One line of a critical field: its description, and where it is when not on the grid.
QString criticalLine(int index)
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    QString display = layout.FieldDescription(index);
    if (layout.FieldRow(index) == -1)
        display += layout.FieldType(index) == QLatin1String("X") ? TextByNumber(1943) : TextByNumber(446);
    return fieldLine(layout.FieldRow(index) == -1 ? -1 : index, display);
}

// Called once the project's last field is added, because the text states the final FieldCount.
void finish(EditMessage &m, const QString &projectName)
{
    m.MsgText = TextByNumber(826) + QLatin1Char(' ') + projectName + TextByNumber(1681) + QLatin1Char(' ')
                + QString::number(m.FieldCount) + TextByNumber(1682);
}

} // namespace

// Element 0 is a placeholder, so messages count from 1 and an empty list has size 1.
void ClearEditMessages() { EditMessages = QVector<EditMessage>(1); }

int LayoutIndexByColumn(int column)
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    for (int i = 1; i <= layout.FieldsCount(); ++i)
        if (layout.FieldRow(i) >= 0 && layout.FieldStart(i) <= column
            && column < layout.FieldStart(i) + layout.FieldLength(i))
            return i;
    return -1;
}

void CollectEditMessages()
{
    EngineLibrary &engine = Engine();
    int32_t count = 0;
    EngineStatus = engine.GetMessageCount(count);
    count = qMin(count, KeptMessages);
    const hl::NAACCRLayout &layout = *CurrentLayout;
    for (int32_t i = 1; i <= count; ++i) {
        EditMessage m;
        // The two handles identify the edit in the name, field count and field queries below.
        EngineStatus = engine.GetEditSetHandle(i, m.EditSetHandle, m.EditHandle);
        QByteArray name, kind, text;
        EngineStatus = engine.GetEditName(m.EditSetHandle, m.EditHandle, name);
        EngineStatus = engine.GetMessageText(i, kind, text);
        // Names go back to the engine byte for byte (as Latin-1); the texts a
        // user reads are in the engine's code page, as the record's values are.
        m.EditName = QString::fromLatin1(name);
        m.MsgText = TextFromOem(text);
        int32_t fields = 0;
        EngineStatus = engine.GetEditFieldCount(m.EditSetHandle, m.EditHandle, fields);
        m.FieldCount = fields;
        for (int k = 1; k <= fields; ++k) {
            QByteArray columnText, fieldName, fieldValue;
            const QByteArray n = QByteArray::number(k);
            EngineStatus = engine.GetEditInfo(m.EditSetHandle, m.EditHandle, "%C" + n, columnText);
            EngineStatus = engine.GetEditInfo(m.EditSetHandle, m.EditHandle, "%F" + n, fieldName);
            EngineStatus = engine.GetEditInfo(m.EditSetHandle, m.EditHandle, "%V" + n, fieldValue);
            // The first character and any closing bracket are dropped before the conversion:
            // "(530)" becomes 530. Text that is not a number gives 0.
            const int column = QString::fromLatin1(columnText.mid(1)).remove(QLatin1Char(')')).toInt();
            const int index = LayoutIndexByColumn(column);
            QString value = TextFromOem(fieldValue);
            // The record holds dates as YYYYMMDD: shown in the display form of
            // the language, whether or not the field is on the grid.
            if (isDateColumn(layout, column) && value.size() == 8)
                if (const QDate date = QDate::fromString(value, QStringLiteral("yyyyMMdd")); date.isValid())
                    value = FormatDisplayDate(date);
            m.FieldList += fieldLine(index, QString::fromLatin1(fieldName) + QStringLiteral(" = ") + value);
        }
        // RunFieldEdits collects after each single run, so the same message can turn up again.
        if (listedAlready(m))
            continue;
        m.MsgKind = kindText(QString::fromLatin1(kind));
        EditMessages.append(m);
    }
}

void AddCriticalMissingMessages(int projectCount)
{
    if (projectCount == 0)
        return;
    const hl::NAACCRLayout &layout = *CurrentLayout;
    EditMessage building;
    bool open = false;
    int project = 0;
    QString projectName;
    // Finishes and appends the message being built, if there is one. It runs before a new project
    // starts, before the no-project message and after the loop; without that last call the final
    // project would be lost.
    auto close = [&] {
        if (!open)
            return;
        finish(building, projectName);
        EditMessages.append(building);
        open = false;
    };
    for (int e = 1; e < MissingCritFields.size(); ++e) {
        const MissingCritField &entry = MissingCritFields[e];
        // 999 stands for no project at all, so this message has no field lines.
        if (entry.ProjectID == 999) {
            close();
            EditMessage none;
            none.EditName = TextByNumber(1680);
            none.MsgKind = TextByNumber(1675);
            none.MsgText = TextByNumber(2742) + QLatin1Char(' ') + WhereProjectsAreMade();
            EditMessages.append(none);
            continue;
        }
        // Only neighbouring entries are grouped: projects 3, 3, 5 give two messages, but 3, 5, 3
        // would give three.
        if (!open || entry.ProjectID != project) {
            close();
            project = entry.ProjectID;
            projectName = GetProjectName(qint16(project));
            building = EditMessage();
            building.MsgKind = TextByNumber(1675);
            building.EditName = TextByNumber(949) + projectName;
            open = true;
        }
        // An item number the layout does not have adds neither a line nor to the count.
        for (int i = 1; i <= layout.FieldsCount(); ++i) {
            if (layout.FieldNumber(i) == entry.ItemNo) {
                building.FieldList += criticalLine(i);
                building.FieldCount += 1;
                break;
            }
        }
    }
    close();
    subsystems::validation().SetCompleteStatus(false);
}
