/*
 * Moves the completion state between a numeric code, the entry screen's controls and the date
 * field at IdxDateCaseCompleted. ShowCompletedCode sets the controls first and then reads them
 * back to decide about the date; GetCompletedCode turns the controls into a code and may fill in
 * the date as well. A date goes into the layout before its grid cell is drawn. Both routines turn
 * a std::exception into a message box.
 */
#include "CompletionCode.h"

#include "DateForms.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ShellErrors.h"
#include "Subsystems.h"

#include <QDate>

namespace {

// The four-line box of an unexpected failure: the routine's own text, then
// the error's description, number and line.
void reportFailure(const std::exception &e, int ownText, int titleText, const QString &afterOwn)
{
    const ErrorInfo info = DescribeError(e);
    const QString text = TextByNumber(ownText) + afterOwn + QLatin1Char('\n') + TextByNumber(1318)
                         + info.description + QLatin1Char('\n') + TextByNumber(1319) + QString::number(info.number)
                         + QLatin1Char('\n') + TextByNumber(1320) + QLatin1Char('0');
    MsgBox(text, MsgStyle::Exclamation, TextByNumber(titleText));
}

// Guards the uses of the field index. Layout indexes start at 1, so 0 or less means there is no
// such field, and without a layout the test stops before FieldsCount is called.
bool hasDateCaseCompleted()
{
    return CurrentLayout && IdxDateCaseCompleted > 0 && IdxDateCaseCompleted <= CurrentLayout->FieldsCount();
}

// Checks neither layout nor index, so hasDateCaseCompleted must have answered true first.
void showDateCaseCompletedCell()
{
    const int row = CurrentLayout->FieldRow(IdxDateCaseCompleted);
    if (row > 0)
        subsystems::entry().SetGridCell(row, 1, CurrentLayout->fieldvalue(IdxDateCaseCompleted));
}

} // namespace

QString TodayDisplayDate()
{
    return FormatDisplayDate(QDate::currentDate());
}

void SetDateCaseCompleted(const QString &value, bool moveCurrent)
{
    if (!hasDateCaseCompleted())
        return;
    // The value is stored before the row is looked up, so a field that is off the grid still gets
    // it.
    CurrentLayout->setFieldvalue(IdxDateCaseCompleted, value);
    const int row = CurrentLayout->FieldRow(IdxDateCaseCompleted);
    if (row < 1)
        return;
    EntryScreen &entry = subsystems::entry();
    if (moveCurrent) {
        entry.SetGridCurrentRow(row);
        entry.SetGridCurrentColumn(1);
    }
    entry.SetGridCell(row, 1, value);
}

void ShowCompletedCode(int &code)
{
    try {
        if (code == -1)
            code = 1;
        EntryScreen &entry = subsystems::entry();
        if (code >= 0 && code <= 3) {
            EntryScreen::CompletionChoice choice;
            // Code 2 has the low bit clear and the next one set, which gives notComplete and held;
            // code 3 gives complete and held.
            choice.complete = code & 1;
            choice.notComplete = !choice.complete;
            choice.held = code & 2;
            entry.SetCompletionControls(choice);
        } else {
            MsgBox(TextByNumber(1313) + QString::number(code), MsgStyle::OKOnly, QStringLiteral("DBIO:Tavrin"));
        }
        if (!hasDateCaseCompleted())
            return;
        // The screen decides here, not the code: after a code such as 7 the controls still show
        // their earlier choice, and the date follows that.
        if (entry.CompletionControls().notComplete) {
            // The ten blanks still count as no date, because the emptiness tests in this code trim
            // the value first.
            if (ChangeDtCaseCompletedPref)
                CurrentLayout->setFieldvalue(IdxDateCaseCompleted, QString(10, QLatin1Char(' ')));
            showDateCaseCompletedCell();
        } else if (CurrentLayout->fieldvalue(IdxDateCaseCompleted).trimmed().isEmpty()) {
            SetDateCaseCompleted(TodayDisplayDate(), false);
        }
    } catch (const std::exception &e) {
        reportFailure(e, 1317, 1316, QStringLiteral(" "));
    }
}

int GetCompletedCode()
{
    try {
        const EntryScreen::CompletionChoice choice = subsystems::entry().CompletionControls();
        if (choice.notComplete)
            return choice.held ? 2 : 0;
        if (choice.complete)
            return choice.held ? 3 : 1;
        if (hasDateCaseCompleted() && CurrentLayout->fieldvalue(IdxDateCaseCompleted).trimmed().isEmpty())
            SetDateCaseCompleted(TodayDisplayDate(), true);
        return 0;
    } catch (const std::exception &e) {
        reportFailure(e, 1466, 1465, QString());
        // A failure gives the same 0 as an abstract that is not complete.
        return 0;
    }
}
