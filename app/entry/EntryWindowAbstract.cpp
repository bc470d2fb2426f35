// The entry window's part in the commands on one abstract: its completion
// controls and projects, showing and hiding it, and preparing it for an
// abstract just opened or copied.

#include "AbstractPanels.h"
#include "DisplayTypeStore.h"
#include "EntryWindow.h"
#include "HLFlexGrid.h"
#include "ListRoutines.h"
#include "ProgramState.h"
#include "frmAbsGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

EntryScreen::CompletionChoice EntryWindow::CompletionControls()
{
    frmAbsGrid &w = form();
    return {w.optAbsNotComplete->isChecked(), w.optAbsComplete->isChecked(), w.chkAbsManHeld->isChecked()};
}

// As a click would: choosing Complete and changing the held mark run their handlers.
void EntryWindow::SetCompletionControls(const CompletionChoice &choice)
{
    frmAbsGrid &w = form();
    AbstractPanels &panels = PanelsOf(w);
    // Complete is handled second, so it wins if both are asked for.
    if (choice.notComplete)
        w.optAbsNotComplete->setChecked(true);
    if (choice.complete) {
        w.optAbsComplete->setChecked(true);
        // setChecked does not emit clicked, so the handler has to be called here.
        panels.optAbsComplete_Click();
    }
    if (!choice.complete && !choice.notComplete) {
        // Neither chosen: the pair is cleared, as the load of an abstract without a status leaves it.
        w.optAbsComplete->setAutoExclusive(false);
        // An auto-exclusive radio button that is checked cannot be unchecked by itself, so
        // exclusivity is lifted for both and restored once they are clear.
        w.optAbsNotComplete->setAutoExclusive(false);
        w.optAbsComplete->setChecked(false);
        w.optAbsNotComplete->setChecked(false);
        w.optAbsComplete->setAutoExclusive(true);
        w.optAbsNotComplete->setAutoExclusive(true);
    }
    // The handler runs only on a real change of the mark.
    if (w.chkAbsManHeld->isChecked() != choice.held) {
        w.chkAbsManHeld->setChecked(choice.held);
        panels.chkAbsManHeld_Click();
    }
}

QList<int> EntryWindow::SelectedProjectNumbers()
{
    QList<int> selected;
    QListWidget *list = form().lstProjects;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            selected << list->item(i)->data(ItemDataRole).toInt();
    return selected;
}

void EntryWindow::FocusValueBox()
{
    frmAbsGrid &w = form();
    // A disabled box cannot take the focus, so the OK button gets it instead.
    if (w.msktxtItem->isEnabled())
        w.msktxtItem->setFocus();
    else
        w.cmdFldOk->setFocus();
}

bool EntryWindow::IsWindowVisible()
{
    // Tests m_form rather than calling form(), which would create and load the window just to
    // answer.
    if (!m_form)
        return false;
    if (auto *child = qobject_cast<QMdiSubWindow *>(m_form->parentWidget()))
        return child->isVisible();
    return m_form->isVisible();
}

void EntryWindow::HideWindow()
{
    if (!m_form)
        return;
    // Inside the main window the form is wrapped in a subwindow, and that frame is what must be
    // hidden.
    if (auto *child = qobject_cast<QMdiSubWindow *>(m_form->parentWidget()))
        child->hide();
    else
        m_form->hide();
}

void EntryWindow::ClearTextBox() { form().txtAllText->clear(); }
void EntryWindow::ShowEditsTab(int tab) { form().tabAbstrEdits->setCurrentIndex(tab); }

int EntryWindow::SelectedDisplayId()
{
    QComboBox *list = form().cmbDisplay;
    // -1 stands for no selection and also for an entry whose data is not a number.
    if (list->currentIndex() < 0)
        return -1;
    bool number = false;
    const int id = list->itemData(list->currentIndex(), ItemDataRole).toInt(&number);
    return number ? id : -1;
}

// Unlike RefillDisplayTypeList, this never runs cmbDisplay_Click itself.
void EntryWindow::RefreshDisplayList() { FillDisplayTypeList(form().cmbDisplay, true); }

bool EntryWindow::SelectLoneProject()
{
    frmAbsGrid &w = form();
    // True is returned only when this call made the selection; none, several or an already
    // selected project change nothing.
    if (w.lstProjects->count() != 1 || w.lstProjects->item(0)->isSelected())
        return false;
    w.lstProjects->item(0)->setSelected(true);
    // Selecting from code is not a click, so the handler is called to set the project's flag and
    // mark the abstract modified.
    PanelsOf(w).lstProjects_Click(0);
    return true;
}

void EntryWindow::PrepAbstract()
{
    frmAbsGrid &w = form();
    ValidationBridge &bridge = subsystems::validation();
    bridge.ClearEditMessages();
    bridge.ShowEditResults(2);
    bridge.LoadAbstractIntoEngine(-1);
    // Row 0 is the heading, so more than one row means there is a field to stand on.
    if (w.grdAbstract->Rows() > 1) {
        w.grdAbstract->setRow(1);
        w.grdAbstract->setTopRow(1);
    }
    // A display name missing from the list falls back to the first entry; the click handler then
    // runs in either case.
    if (SelectListItemByText(w.cmbDisplay, CurrentConfig.DisplayName) == -1)
        w.cmbDisplay->setCurrentIndex(0);
    w.cmbDisplay_Click();
    // Cleared before the tab changes, so that text left from the previous abstract is not taken
    // for an item of this one.
    CurTextItemNo = 0;
    w.tabMainText->setCurrentIndex(0);
    w.grdAbstract_Click();
    // The focus is left alone while the window is hidden.
    if (IsWindowVisible())
        FocusValueBox();
}

void EntryWindow::GridClick() { form().grdAbstract_Click(); }

void EntryWindow::FocusGrid()
{
    frmAbsGrid &w = form();
    if (w.grdAbstract->Rows() > 1)
        w.grdAbstract->setRow(1);
    // Column 1 holds the values.
    w.grdAbstract->setCol(1);
    w.grdAbstract->setFocus();
}
