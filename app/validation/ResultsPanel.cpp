/*
 * Turns the messages a run leaves in EditMessages into what the entry window shows, and carries
 * out the panel's commands. ShowEditResults lists the messages, sets MsgCount, CurMsgNo and
 * CurResultType, and hands message 1 to ShowEditMessage, which fills the texts and the field list,
 * has ShowEditHelp ask the engine for the help texts, and selects a field on the grid. EditsAction
 * runs the edits again or copies the panel's help texts into the separate window. The three
 * globals carry the state between calls, so ShowEditResults has to run before single messages are
 * shown.
 */
#include "ResultsPanel.h"

#include "BridgeState.h"
#include "EditRuns.h"
#include "EngineLibrary.h"
#include "EngineRecordCopy.h"
#include "FieldMoveGuardHold.h"
#include "MainWindowControls.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Subsystems.h"
#include "frmEditInfo.h"

#include <QTextEdit>

namespace {

constexpr int DescriptionLineWidth = 77;
constexpr int EngineTextLength = 20000;
constexpr int HelpTabDescription = 1;

QString currentFieldDescription()
{
    // Field numbers run from 1 to FieldsCount() inclusive. Without a layout or a valid field the
    // description is empty, and a header then ends after its fixed text.
    if (!CurrentLayout || CurFieldIndex < 1 || CurFieldIndex > CurrentLayout->FieldsCount())
        return QString();
    return CurrentLayout->FieldDescription(CurFieldIndex);
}

// The header naming the kind of the results; "" for a kind without one.
QString resultsHeader(int type, bool forMessage)
{
    // forMessage changes the wording only for types 1, 3 and 4; types 0 and 2 read the same over
    // the list and over a message.
    switch (type) {
    case 0: return TextByNumber(1651) + QLatin1Char(' ') + currentFieldDescription();
    case 1:
    case 4: return TextByNumber(forMessage ? 1664 : 1652) + QLatin1Char(' ') + currentFieldDescription();
    case 2: return TextByNumber(1644);
    case 3: return TextByNumber(forMessage ? 525 : 1653);
    default: return QString();
    }
}

// Entry 0 of EditMessages is not a message: with a size of 4 the valid numbers are 1 to 3, and
// with a size of 0 or 1 there are none.
bool isListed(int n) { return n >= 1 && n < EditMessages.size(); }

// Text boxes show line feeds; the engine ends its lines with CR LF.
QString engineText(const QByteArray &text)
{
    return TextFromOem(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString listedEditName(int n) { return isListed(n) ? EditMessages[n].EditName : QString(); }

void showEditInfo(const QString &text, const QString &caption)
{
    frmEditInfo &window = EditInfoWindow();
    window.txtInfo->setPlainText(text);
    // A null caption keeps the title the window already has.
    if (!caption.isNull())
        window.setWindowTitle(caption);
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
}

} // namespace

// Splits the list at CR LF and skips empty lines. A line made of 12, a NUL and "Site" gives index
// 12 and text "Site"; a line without a NUL keeps its whole text and gets index -1.
QList<MessageFieldLine> MessageFieldLines(const QString &fieldList)
{
    QList<MessageFieldLine> lines;
    for (const QString &line : fieldList.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        MessageFieldLine entry;
        const int nul = line.indexOf(QChar(0));
        bool number = false;
        // left() with a negative length returns the whole string, so a missing NUL (-1) is raised
        // to 0 and nothing is parsed as a number.
        const int index = line.left(qMax(nul, 0)).trimmed().toInt(&number);
        entry.fieldIndex = nul >= 0 && number ? index : -1;
        entry.text = nul >= 0 ? line.mid(nul + 1) : line;
        lines << entry;
    }
    return lines;
}

int ShowEditResults(int resultType)
{
    ResultFieldDesc = currentFieldDescription();
    FieldMoveGuardHold hold;
    EntryScreen &panel = subsystems::entry();
    // The list gets one explaining line that is not a message. MsgCount 0 marks it so:
    // ShowEditMessage then takes its branch for no messages instead of reading EditMessages.
    if (!EngineReady) {
        SetMainStatus(TextByNumber(360));
        MsgCount = 0;
        CurMsgNo = 0;
        panel.SetEditMessageList({TextByNumber(361)}, 0);
        panel.SetEditMessageText(QString());
        return 0;
    }
    CurResultType = resultType;
    const QString header = resultsHeader(resultType, false);
    if (!header.isEmpty())
        panel.SetEditResultsHeader(header);

    // Entry 0 does not count, so an empty list gives -1 and goes the way of no messages, as 0
    // does.
    const int n = EditMessages.size() - 1;
    if (n > 0) {
        SetCompleteStatus(false);
        QStringList entries;
        for (int i = 1; i <= n; ++i)
            entries << EditMessages[i].MsgKind + EditMessages[i].EditName;
        // Both are set before ShowEditMessage runs, because it stops early on a MsgCount of 0 and
        // prints both numbers in the header.
        MsgCount = n;
        CurMsgNo = 1;
        panel.SetEditMessageList(entries, 0);
        ShowEditMessage(1);
        if (resultType == 0 || resultType == 4)
            MsgBox(EditMessages[1].MsgText, MsgStyle::Exclamation,
                   TextByNumber(resultType == 0 ? 1657 : 1658) + QLatin1Char(' ') + currentFieldDescription());
        return n;
    }
    // Nothing was found. The complete status is left as it is here: an empty list does not by
    // itself make the abstract complete.
    SetMainStatus(TextByNumber(360));
    MsgCount = 0;
    CurMsgNo = 0;
    panel.SetEditMessageList({TextByNumber(1654)}, 0);
    panel.SetEditNameText(TextByNumber(1654));
    panel.SetEditDescription(QString());
    panel.SetEditCorrection(QString());
    if (resultType == 2)
        panel.SetEditMessageText(TextByNumber(1655));
    else if (resultType == 0 || resultType == 1 || resultType == 4)
        panel.SetEditMessageText(TextByNumber(1656));
    else
        panel.SetEditMessageText(QString());
    return 0;
}

// The header prints CurMsgNo, not n, and this routine does not set it, so a caller moving to
// another message sets CurMsgNo to n first.
void ShowEditMessage(int n)
{
    FieldMoveGuardHold hold;
    EntryScreen &panel = subsystems::entry();
    if (MsgCount == 0) {
        panel.SetEditNameText(TextByNumber(1665));
        panel.SetEditMessageText(QString());
        panel.SetEditFieldList({}, -1);
        return;
    }
    // A number outside the list (a stale choice) shows nothing.
    if (!isListed(n))
        return;
    const EditMessage &e = EditMessages[n];
    panel.SetEditNameText(e.MsgKind + QStringLiteral("  ") + e.EditName);
    panel.SetEditMessageText(e.MsgText);
    panel.SetEditResultsHeader(resultsHeader(CurResultType, true) + QStringLiteral(": [") + QString::number(CurMsgNo)
                               + TextByNumber(1667) + QLatin1Char(' ') + QString::number(MsgCount) + QLatin1Char(']'));

    // Only the lines the list really holds count, so a message whose field
    // list came back short never selects a field it does not name.
    const QList<MessageFieldLine> lines = e.FieldCount > 0 ? MessageFieldLines(e.FieldList) : QList<MessageFieldLine>();
    // MsgFieldIndexes and the texts are filled in step, so a position in the shown list is also
    // the position of its field index. With current field 7 and indexes 3, 7, 9 the position
    // becomes 1; without a match it stays 0, the first line. If several lines name the current
    // field, the last one wins.
    MsgFieldIndexes.clear();
    QStringList texts;
    CurMsgFieldPos = 0;
    for (int k = 0; k < lines.size(); ++k) {
        MsgFieldIndexes << lines[k].fieldIndex;
        texts << lines[k].text;
        if (lines[k].fieldIndex == CurFieldIndex)
            CurMsgFieldPos = k;
    }
    panel.SetEditFieldList(texts, lines.isEmpty() ? -1 : CurMsgFieldPos);
    ShowEditHelp(n);
    // CurMsgFieldPos is 0 even when there are no lines, so without this test an empty list would
    // be indexed.
    if (!lines.isEmpty())
        SelectEditField(MsgFieldIndexes[CurMsgFieldPos]);
}

void ShowEditHelp(int n)
{
    if (!isListed(n))
        return;
    const EditMessage &e = EditMessages[n];
    EntryScreen &panel = subsystems::entry();
    QString description, correction;
    // A handle of -1 means there is no edit to ask the engine about; both texts stay empty and the
    // substitute texts below are shown.
    if (e.EditSetHandle != -1 && e.EditHandle != -1) {
        EngineLibrary &engine = Engine();
        QByteArray text;
        // The buffer serves both calls, so the description is converted before the help overwrites
        // it. EngineStatus ends up with the status of the second call.
        EngineStatus = engine.GetEditDescript(e.EditSetHandle, e.EditHandle, DescriptionLineWidth, EngineTextLength, text);
        description = engineText(text);
        EngineStatus = engine.GetEditHelp(e.EditSetHandle, e.EditHandle, DescriptionLineWidth, EngineTextLength, text);
        correction = engineText(text);
    }
    panel.SetEditDescription(description.isEmpty() ? TextByNumber(1668) : description);
    panel.SetEditCorrection(correction.isEmpty() ? TextByNumber(1669) : correction);
}

void EditsAction(int code)
{
    if (!EngineReady)
        return;
    FieldMoveGuardHold hold;
    EntryScreen &panel = subsystems::entry();
    switch (code) {
    case 0:
    case 1:
        panel.SetGridCurrentColumn(1);
        // The code is also the type handed to RunFieldEdits, and at most the first 100 characters
        // of the stored value are edited.
        RunFieldEdits(CurFieldOldValue.left(100), code);
        break;
    case 2:
        RunRecordEdits(true);
        break;
    case 11: {
        EditInfoWindow().hide();
        const QString correction = panel.EditCorrection();
        // ShowEditResults empties the correction when a run finds nothing; the window then opens
        // blank under its previous title.
        if (correction.isEmpty()) {
            showEditInfo(correction, QString());
        } else if (panel.EditHelpTab() == HelpTabDescription) {
            showEditInfo(panel.EditDescription(), TextByNumber(1663) + listedEditName(CurMsgNo));
        } else {
            showEditInfo(correction, TextByNumber(1662) + listedEditName(CurMsgNo));
        }
        break;
    }
    case 12:
    case 13:
        // Unlike code 11, these two open no window when no message is listed.
        if (MsgCount == 0)
            break;
        if (code == 12)
            showEditInfo(panel.EditDescription(), TextByNumber(1663) + listedEditName(CurMsgNo));
        else
            showEditInfo(panel.EditCorrection(), TextByNumber(1662) + listedEditName(CurMsgNo));
        break;
    default:
        break;
    }
}
