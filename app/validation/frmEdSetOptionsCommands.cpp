// What the commands of System Preferences do: choosing a configuration or
// an edit set, checking the date bounds, reviewing the edit activity, and
// New, Save, Save As, Remove and Close.
#include "frmEdSetOptions.h"

#include "BoundDates.h"
#include "ConfigLoading.h"
#include "EditConfigWindows.h"
#include "EditRuns.h"
#include "EditSetSwitch.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Recordset.h"
#include "frmDelConfig.h"
#include "frmSaveConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

// Reads the table again at each opening, so names saved or removed in the meantime are right.
void frmEdSetOptions::cmbConfig_DropDown()
{
    // Clearing an editable box also wipes its text, and the first item added to an empty box
    // becomes current and replaces it; hence the text is kept here and put back after the filling.
    const QString typed = cmbConfig->currentText();
    cmbConfig->clear();
    db::Recordset rows;
    rows.Open(QStringLiteral("SELECT ConfigName FROM Preferences ORDER BY configid"), RegistryConnection,
              db::adOpenStatic, db::adLockReadOnly);
    for (; !rows.EOF_(); rows.MoveNext())
        cmbConfig->addItem(rows.value(QStringLiteral("ConfigName")).toString());
    cmbConfig->setEditText(typed);
}

void frmEdSetOptions::cmbConfig_Click(const QString &chosen)
{
    // IFNULL turns a null description into an empty text, so an invalid result is left to mean
    // that no row has this name. Such a name goes to Save As.
    const QVariant desc = RegistryConnection.scalar(
        QStringLiteral("SELECT IFNULL(\"Desc\", '') FROM Preferences WHERE ConfigName = ?"), {chosen});
    if (!desc.isValid()) {
        cmdSaveAs_Click();
        return;
    }
    const QString before = CurrentConfig.ConfigName;
    CurrentConfig.ConfigName = chosen;
    // Choosing the configuration already in use loads nothing, so unsaved changes survive.
    if (chosen == before)
        return;
    txtDesc->setText(desc.toString());
    // Loads CurrentConfig before FillForm, which shows whatever CurrentConfig holds.
    FillConfig(chosen, QString());
    FillForm();
}

void frmEdSetOptions::cmbDisplay_Click()
{
    CurrentConfig.DisplayName = cmbDisplay->currentText();
    txtDisplay->setText(CurrentConfig.DisplayName);
}

void frmEdSetOptions::cmbEditSets_Click(int position)
{
    const QString chosen = cmbEditSets->itemText(position);
    // Choosing the set already in use switches nothing and marks nothing changed.
    if (position != CurrentConfig.EditSetIndex) {
        // A non-empty result is put to the user: three entries show a 3 in the question, and Yes
        // hands the same list to CarryOverOptions, whose count is then reported.
        const QVector<EditException> left = SwitchEditSet(chosen, position);
        if (!left.isEmpty()) {
            const QString question = TextByNumber(883) + QLatin1Char(' ') + QString::number(left.size())
                                     + TextByNumber(884) + QStringLiteral("\n\n") + TextByNumber(885);
            if (MsgBox(question, MsgStyle::YesNo | MsgStyle::Question, TextByNumber(220)) == MsgAnswer::Yes) {
                const int copied = CarryOverOptions(left);
                MsgBox(TextByNumber(886) + QLatin1Char(' ') + QString::number(copied) + TextByNumber(887),
                       MsgStyle::OKCancel | MsgStyle::Information, TextByNumber(220));
            }
        }
        EditSetChanged = OptionsChanged = CurrentConfig.Changed = true;
    }
    txtEditSets2->setText(chosen);
}

// A complete date opens all three boxes again. A refused one leaves only its own box enabled, so
// the user cannot go on to another date before correcting it.
bool frmEdSetOptions::DateBox_LostFocus(int which)
{
    QLineEdit *box = dateBox(which);
    const int fault = BoundDateFault(box->text());
    if (fault == 0) {
        for (int i = 1; i <= 3; ++i)
            dateBox(i)->setEnabled(true);
        return true;
    }
    // Set before the boxes are disabled, since disabling the one that has just received the focus
    // makes it lose it again. It falls only after the focus is back.
    m_checkingDate = true;
    for (int i = 1; i <= 3; ++i)
        dateBox(i)->setEnabled(i == which);
    MsgBox(TextByNumber(fault), MsgStyle::OKOnly, TextByNumber(BoundDateTitle(which)));
    box->setFocus(Qt::OtherFocusReason);
    m_checkingDate = false;
    return false;
}

// Stops at the first refused box and lets DateBox_LostFocus show the message, so the user sees one
// fault at a time.
bool frmEdSetOptions::datesAccepted()
{
    // A bound typed in must be complete before it is applied; one left as
    // it was filled stays as it is stored.
    for (int which = 1; which <= 3; ++which)
        if (m_dateEdited[which] && BoundDateFault(dateBox(which)->text()) != 0)
            return DateBox_LostFocus(which);
    return true;
}

void frmEdSetOptions::cmdIndividualEdits_Click() { ShowIndividualEdits(); }

void frmEdSetOptions::cmdResults_Click()
{
    const QString title = TextByNumber(912);
    if (!AbstractOpen) {
        MsgBox(TextByNumber(911), MsgStyle::OKOnly, title);
        return;
    }
    if (!datesAccepted())
        return;
    // Tested first, because switching the edit set raises both flags. Here the edits must run
    // again before anything is shown, so the only choices are OK and Cancel.
    if (EditSetChanged) {
        if (MsgBox(TextByNumber(913) + QLatin1Char('\n') + TextByNumber(914),
                   MsgStyle::OKCancel | MsgStyle::Exclamation, title)
            != MsgAnswer::OK)
            return;
        // Applied before the run, so that the edits use the options shown.
        ApplyOptions();
        RunRecordEdits(true);
        // ApplyOptions clears only OptionsChanged, so this flag is cleared here once the edits
        // have run.
        EditSetChanged = false;
        ShowEditActivity();
        return;
    }
    if (OptionsChanged) {
        // Yes runs the edits again before showing them, No shows the results already there, and
        // Cancel shows nothing.
        const MsgAnswer answer = MsgBox(TextByNumber(915) + QLatin1Char('\n') + TextByNumber(916) + QLatin1Char('\n')
                                            + TextByNumber(917),
                                        MsgStyle::YesNoCancel | MsgStyle::Exclamation, title);
        if (answer == MsgAnswer::Yes) {
            ApplyOptions();
            RunRecordEdits(true);
            OptionsChanged = false;
            ShowEditActivity();
        } else if (answer == MsgAnswer::No) {
            ShowEditActivity();
        }
        // Whatever the answer, the options shown are the ones in force afterwards.
        ApplyOptions();
        return;
    }
    ShowEditActivity();
}

void frmEdSetOptions::cmdNew_Click()
{
    if (OptionsChanged) {
        if (MsgBox(QStringLiteral("Do you wish to save changes as a new configuration name?"), MsgStyle::YesNo,
                   TextByNumber(890))
            == MsgAnswer::Yes)
            cmdSaveAs_Click();
        return;
    }
    FillConfig(QString(), QString());
    // Emptied so that FillForm puts "Untitled" in its place; the chooser's text is then cleared
    // separately.
    CurrentConfig.ConfigName.clear();
    FillForm();
    cmbConfig->setEditText(QString());
    txtDesc->clear();
    // Has to follow FillForm, which resets CurrentConfig.Changed.
    OptionsChanged = CurrentConfig.Changed = true;
}

void frmEdSetOptions::cmdSave_Click()
{
    if (!datesAccepted())
        return;
    // Fills CurrentConfig without UpdateAll: saving stores the shown options but does not apply
    // them.
    takeControls();
    switch (SaveCommand(cmbConfig->currentText(), cbDefault->isChecked(), Form())) {
    case SaveResult::NoRow:
        cmdSaveAs_Click();
        break;
    case SaveResult::Saved:
        showCaption(922);
        break;
    case SaveResult::Failed:
        txtDesc->setFocus(Qt::OtherFocusReason);
        break;
    }
    OptionsChanged = false;
}

void frmEdSetOptions::cmdSaveAs_Click()
{
    if (!datesAccepted())
        return;
    // The dialog answers through CurrentConfig.ConfigName. An empty name afterwards means there is
    // nothing to save under, and the kept name returns.
    const QString kept = CurrentConfig.ConfigName;
    {
        frmSaveConfig dialog(this, cmbConfig->currentText());
        dialog.exec();
    }
    if (!CurrentConfig.ConfigName.isEmpty()) {
        takeControls();
        if (!SaveConfig(CurrentConfig.ConfigName, Form()))
            txtDesc->setFocus(Qt::OtherFocusReason);
    } else {
        CurrentConfig.ConfigName = kept;
    }
    showCaption(891);
    cmbConfig->setEditText(CurrentConfig.ConfigName);
    cbDefault->setChecked(false);
    CurrentConfig.Changed = false;
    OptionsChanged = false;
}

void frmEdSetOptions::cmdRemove_Click()
{
    {
        frmDelConfig dialog(this);
        dialog.exec();
    }
    CurrentConfig.Changed = true;
    showCaption(891);
}

void frmEdSetOptions::cmdClose_Click()
{
    // With an abstract open the configuration in use stays as it is.
    if (AbstractOpen) {
        accept();
        return;
    }
    if (!datesAccepted())
        return;
    // Done before the question, so CurrentConfig holds the shown options if the user chooses to
    // save, and Cancel returns to the window with them in force.
    ApplyOptions();
    if (CurrentConfig.Changed) {
        const QString question = CurrentConfig.ConfigName + QStringLiteral("\n\n") + TextByNumber(888)
                                 + QLatin1Char('\n') + TextByNumber(889);
        switch (MsgBox(question, MsgStyle::YesNoCancel | MsgStyle::Exclamation, TextByNumber(890))) {
        case MsgAnswer::Cancel:
            return;
        case MsgAnswer::Yes:
            cmdSave_Click();
            break;
        default:
            break;
        }
    }
    // Reached after Yes and No alike, and when there was nothing to ask.
    FillConfig(QString(), QStringLiteral("TVDefault"));
    accept();
}

void frmEdSetOptions::ShowIndividualEdits() { ShowIndividualEditConfig(this); }

void frmEdSetOptions::ShowEditActivity() { ShowEditActivityReview(this); }
