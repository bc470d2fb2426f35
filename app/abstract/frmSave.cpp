/*
 * Turns the state of an abstract into a prompt and records the answer in shared flags.
 * BuildSavePromptView works out the texts and enabled buttons without touching a window; Show
 * copies that view into the widgets but does not open the dialog. The click handlers set the flags
 * and close it: save and discard both accept and differ in AbstractSaved, while cancel rejects and
 * sets SaveCancelled.
 */
#include "frmSave.h"

#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "WindowGeometry.h"
#include "VisualRoutines.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int NoProject = 999;
constexpr int FailedRun = 999;

// Error counts run from 1 to 998; 0 means none and 999 is FailedRun.
bool someErrors(int editErrors) { return editErrors >= 1 && editErrors <= 998; }

// The no-project value must be tested first, because 999 would also pass as a count above 0. With
// 2 critical fields missing, 0 errors gives text 1189 and 5 errors 1190; with none missing, 5
// errors gives 1191. A failed run gives 1192, and 0 with 0 leaves the line empty.
QString firstStatusLine(int critMissing, int editErrors)
{
    if (critMissing == NoProject)
        return TextByNumber(1188) + QLatin1Char(' ') + WhereProjectsAreMade();
    if (critMissing > 0 && editErrors == 0)
        return TextByNumber(1189);
    if (critMissing > 0 && someErrors(editErrors))
        return TextByNumber(1190);
    if (critMissing == 0 && someErrors(editErrors))
        return TextByNumber(1191);
    if (editErrors == FailedRun)
        return TextByNumber(1192);
    return QString();
}

// Missing fields or errors win over completion. NoProject counts as missing here since 999 is
// above 0, while a failed run does not count as errors, so with nothing missing the completion
// controls decide.
QString secondStatusLine(int critMissing, int editErrors, bool complete, bool held)
{
    if (someErrors(editErrors) || critMissing > 0)
        return TextByNumber(1193);
    if (complete && !held)
        return TextByNumber(1194);
    if (complete && held)
        return TextByNumber(1195);
    return QString();
}

QString instruction(bool save, bool discard)
{
    if (save && discard)
        return TextByNumber(1196) + QLatin1Char('\n') + TextByNumber(1197);
    if (discard)
        return TextByNumber(1198) + QLatin1Char('\n') + TextByNumber(1197);
    if (save)
        return TextByNumber(1199) + QLatin1Char('\n') + TextByNumber(1197);
    return TextByNumber(1200);
}

QLabel *promptLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(9.75);
    label->setFont(font);
    return label;
}

} // namespace

SavePromptView BuildSavePromptView(int mode, int critMissing, int editErrors, bool complete, bool held)
{
    SavePromptView view;
    // The line break is added even after an empty first line, so the second text keeps its place.
    view.status = firstStatusLine(critMissing, editErrors) + QLatin1String("\r\n");
    view.status += secondStatusLine(critMissing, editErrors, complete, held);
    // Only the bit with value 2 counts: modes 2 and 3 disable Discard, 1 and 4 leave it enabled.
    view.discardEnabled = (mode & 2) == 0;
    view.saveEnabled = critMissing != NoProject;
    view.instruction = instruction(view.saveEnabled, view.discardEnabled);
    return view;
}

frmSave::frmSave(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSave"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);
    setFixedSize(Twips(7815), Twips(2190));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    outer->addWidget(SSPanel1);

    auto *column = new QVBoxLayout(SSPanel1);
    Label1 = promptLabel(SSPanel1, "Label1");
    cnfMsg = promptLabel(SSPanel1, "cnfMsg");
    column->addWidget(Label1);
    column->addWidget(cnfMsg);
    auto *buttons = new QHBoxLayout;
    cmdSave = new QPushButton(SSPanel1);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdDiscard = new QPushButton(SSPanel1);
    cmdDiscard->setObjectName(QStringLiteral("cmdDiscard"));
    cmdCanxExit = new QPushButton(SSPanel1);
    cmdCanxExit->setObjectName(QStringLiteral("cmdCanxExit"));
    buttons->addWidget(cmdSave);
    buttons->addStretch();
    buttons->addWidget(cmdDiscard);
    buttons->addStretch();
    buttons->addWidget(cmdCanxExit);
    column->addLayout(buttons);

    connect(cmdSave, &QPushButton::clicked, this, &frmSave::cmdSave_Click);
    connect(cmdDiscard, &QPushButton::clicked, this, &frmSave::cmdDiscard_Click);
    connect(cmdCanxExit, &QPushButton::clicked, this, &frmSave::cmdCanxExit_Click);
    LoadCaptions();
    // For a new or unsaved abstract both flags start false, so an answer from an earlier prompt is
    // not taken for this one's.
    if (AbstractIsNew || !AbstractSaved)
        AbstractSaved = SaveCancelled = false;
}

void frmSave::LoadCaptions()
{
    setWindowTitle(TextByNumber(91));
    cmdCanxExit->setText(TextByNumber(269));
    cmdDiscard->setText(TextByNumber(1790));
    cmdSave->setText(TextByNumber(1791));
    cnfMsg->setText(TextByNumber(91));
    Label1->setText(TextByNumber(93));
}

void frmSave::Show(const SavePromptView &view)
{
    Label1->setText(view.status);
    cnfMsg->setText(view.instruction);
    cmdSave->setEnabled(view.saveEnabled);
    cmdDiscard->setEnabled(view.discardEnabled);
    cmdCanxExit->setEnabled(true);
    cmdSave->setDefault(view.saveEnabled);
}

void frmSave::cmdSave_Click()
{
    AbstractSaved = true;
    SetModified(false);
    accept();
}

void frmSave::cmdDiscard_Click()
{
    // Any answer but Yes returns with the prompt still open and the flags unchanged.
    if (MsgBox(TextByNumber(1184), MsgStyle::YesNo | MsgStyle::Question, TextByNumber(1185)) != MsgAnswer::Yes)
        return;
    AbstractSaved = false;
    accept();
}

void frmSave::cmdCanxExit_Click()
{
    SaveCancelled = true;
    // The base version is called by name: reject is overridden to call this handler, so a plain
    // reject would recurse without end.
    QDialog::reject();
}

void frmSave::reject()
{
    cmdCanxExit_Click();
}
