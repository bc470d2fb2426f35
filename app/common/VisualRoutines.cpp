/*
 * Lends the windows pointer, colour, caption and process helpers. The case caption has two homes:
 * SetCaseCaption writes a static string and, if frmAbsGrid is loaded, the panel's "text" property;
 * CaseCaptionText prefers the panel and falls back to the string. ShowCaseCaption composes the
 * caption and SetModified later rewrites its last character, so the two must agree that the mark
 * comes last. Forms are found by object name in Qt's widget list, with no register of their own.
 */
#include "VisualRoutines.h"

#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "MessageSeam.h"

#include <QApplication>
#include <QClipboard>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

namespace {

const QColor FocusBack(0, 0, 128);     // navy
const QColor FocusFore(255, 255, 255); // white
const QColor PlainBack(255, 255, 255);
const QColor PlainFore(0, 0, 0);

// Sets three background and three text roles alike, because widgets paint from different ones:
// entry fields from Base and Text, buttons from Button and ButtonText, plain widgets from Window
// and WindowText. A null control is ignored.
void setColors(QWidget *control, const QColor &back, const QColor &fore)
{
    if (!control)
        return;
    // Starting from the control's own palette keeps the roles not set here, such as the selection
    // colours.
    QPalette p = control->palette();
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        p.setColor(role, back);
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(role, fore);
    control->setPalette(p);
}

struct CaseLabel {
    int textNumber;
    // Ends the caption; a blank rather than nothing for the unmodified state, so that SetModified
    // can cut one character without losing a digit of the number.
    QChar mark;
};

QWidget *caseCaptionPanel()
{
    QWidget *grid = FindLoadedForm(QStringLiteral("frmAbsGrid"));
    return grid ? grid->findChild<QWidget *>(QStringLiteral("pnlCase")) : nullptr;
}

// The caption last set, kept also while the window is not loaded.
QString &keptCaseCaption()
{
    static QString caption;
    return caption;
}

} // namespace

QString CaseCaptionText()
{
    if (QWidget *panel = caseCaptionPanel())
        return panel->property("text").toString();
    return keptCaseCaption();
}

void SetCaseCaption(const QString &caption)
{
    // Stored before the panel is looked up, so the text survives when there is no panel to show
    // it.
    keptCaseCaption() = caption;
    if (QWidget *panel = caseCaptionPanel())
        panel->setProperty("text", caption);
}

void SetHourglassPointer()
{
    // Qt keeps override cursors on a stack. Changing the top entry instead of pushing another
    // keeps repeated calls from deepening it.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void SetDefaultPointer()
{
    // Empties the whole stack, including cursors that other code pushed with setOverrideCursor.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void SetFocusColors(QWidget *control)
{
    setColors(control, FocusBack, FocusFore);
}

void ResetFocusColors(QWidget *control)
{
    setColors(control, PlainBack, PlainFore);
}

QWidget *FindLoadedForm(const QString &name)
{
    // The list holds child widgets as well as windows, hidden ones included, in no promised order;
    // a name shared by two widgets could return either.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *w : widgets)
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

bool IsFormLoaded(const QString &name)
{
    return FindLoadedForm(name) != nullptr;
}

void ShowCaseCaption(int abstractNumber, int mode)
{
    // Comes before the mode check, so the window is enabled even for a mode that leaves the
    // caption alone.
    if (QWidget *grid = FindLoadedForm(QStringLiteral("frmAbsGrid")))
        grid->setEnabled(true);
    static const CaseLabel labels[] = {{1767, QLatin1Char(' ')}, {1768, QLatin1Char('*')}, {1769, QLatin1Char('*')}};
    // Guards the array index below, which is mode - 1 and must stay within 0 to 2.
    if (mode < 1 || mode > 3)
        return;
    const CaseLabel &label = labels[mode - 1];
    // For mode 2 and abstract 57 this gives text 1768, a blank, "57" and "*".
    SetCaseCaption(TextByNumber(label.textNumber) + QLatin1Char(' ') + QString::number(abstractNumber) + label.mark);
}

void SetModified(const QVariant &modified)
{
    if (!AbstractOpen)
        return;
    const bool flag = modified.toBool();
    QString caption = CaseCaptionText();
    // An empty caption has no mark to replace; without this test a lone "*" or blank would become
    // the caption.
    if (!caption.isEmpty()) {
        // Swaps the old mark for the new one: a caption ending in "57 " ends in "57*" once
        // modified, and in "57 " again after a call with false.
        caption.chop(1);
        SetCaseCaption(caption + (flag ? QLatin1Char('*') : QLatin1Char(' ')));
    }
    AbstractChanged = flag;
    // A change after a save makes the abstract unsaved again, whichever
    // control it came from.
    if (flag)
        AbstractSaved = false;
}

int RunAndWait(const QString &commandLine)
{
    // Splits at spaces, so a program path or argument that contains spaces must stand in double
    // quotes.
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty())
        return -1;
    const QString program = arguments.takeFirst();
    QProcess process;
    // The child writes to this program's own output and error streams, and below reads from its
    // input, so no pipe has to be drained while waiting.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return -1;
    process.waitForFinished(-1);
    // After a crash exitCode() has no valid value, hence the separate -1.
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

void RunNotepad()
{
    QApplication::clipboard()->clear();
    QString editor = QStringLiteral("notepad");
    if (QStandardPaths::findExecutable(editor).isEmpty()) {
        // Tried in this order, and the first one installed wins. If none is, the name stays
        // "notepad", the search after the loop fails again and the message appears without a
        // process being started.
        for (const char *candidate : {"gnome-text-editor", "gedit", "mousepad", "kate", "kwrite", "xed", "pluma"}) {
            const QString found = QStandardPaths::findExecutable(QLatin1String(candidate));
            if (!found.isEmpty()) {
                editor = found;
                break;
            }
        }
    }
    // Neither Notepad nor a plain-text editor of this system: say so rather
    // than do nothing.
    if (QStandardPaths::findExecutable(editor).isEmpty() || RunAndWait(editor) == -1)
        MsgBox(TextByNumber(1965), MsgStyle::Exclamation, ProgramTitle());
}
