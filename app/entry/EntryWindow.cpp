#include "EntryWindow.h"

#include "DisplayTypeStore.h"
#include "AbstractPanels.h"
#include "HLFlexGrid.h"
#include "ListRoutines.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "VisualRoutines.h"
#include "frmAbsGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include "ProgramState.h"

#include <memory>

EntryWindow::~EntryWindow()
{
    // A window left without a main window is deleted while the application
    // still exists; after it, deleting a widget is no longer safe.
    if (QCoreApplication::instance())
        delete m_form;
}

frmAbsGrid &EntryWindow::form()
{
    if (!m_form) {
        QWidget *main = FindLoadedForm(QStringLiteral("frmTavrin"));
        auto *area = main ? main->findChild<QMdiArea *>(QStringLiteral("mdiArea")) : nullptr;
        m_form = new frmAbsGrid;
        if (area) {
            QMdiSubWindow *child = area->addSubWindow(m_form, Qt::FramelessWindowHint);
            child->setObjectName(QStringLiteral("frmAbsGridChild"));
            child->hide();
        }
        m_form->Form_Load();
        PanelsOf(*m_form);
    }
    return *m_form;
}

bool EntryWindow::IsLoaded() { return !m_form.isNull(); }
QString EntryWindow::SelectedDisplayType() { return form().cmbDisplay->currentText(); }

bool EntryWindow::SelectDisplayType(const QString &name)
{
    if (SelectListItemByText(form().cmbDisplay, name) < 0)
        return false;
    form().cmbDisplay_Click();
    return true;
}

void EntryWindow::DoctorQueryCheck() { form().DoctorQueryCheck(); }
// Written as a program writes it: the value box's change handling runs, the
// pick-list search only while the user types.
void EntryWindow::SetValueText(const QString &text) { form().msktxtItem->setText(text); }
void EntryWindow::PressFieldOk() { form().cmdFldOk->click(); }

int EntryWindow::GridRows() { return form().grdAbstract->Rows(); }
QString EntryWindow::GridCell(int row, int column) { return form().grdAbstract->TextMatrix(row, column); }
void EntryWindow::SetGridCell(int row, int column, const QString &text) { form().grdAbstract->setTextMatrix(row, column, text); }
void EntryWindow::SetGridCurrentRow(int row)
{
    form().grdAbstract->setRow(row);
    form().ShowSectionOfCurrentRow();
}
void EntryWindow::SetGridCurrentColumn(int column) { form().grdAbstract->setCol(column); }
void EntryWindow::SetGridTopRow(int row) { form().grdAbstract->setTopRow(row); }

void EntryWindow::SetGridHeaderPictures(const QString &upPicture, const QString &downPicture)
{
    form().grdAbstract->setHeadingPictures(upPicture, downPicture);
}

void EntryWindow::RefreshGrid() { form().grdAbstract->Refresh(); }
void EntryWindow::PrepTxtItem()
{
    form().PrepTxtItem();
    form().ShowSectionOfCurrentRow();
}
void EntryWindow::ShowTextTab(int tab)
{
    // The list is filled again from the abstract also when the tab stays.
    frmAbsGrid &window = form();
    // Called when another abstract comes onto the window: the text shown of
    // the one before belongs to no item of this one and is never stored.
    CurTextItemNo = 0;
    {
        const QSignalBlocker quiet(window.txtAllText);
        window.txtAllText->clear();
    }
    if (window.tabMainText->currentIndex() == tab)
        window.tabMainText_Click();
    else
        window.tabMainText->setCurrentIndex(tab);
}

void EntryWindow::SetCompletionOptions(bool complete, bool notComplete)
{
    form().optAbsComplete->setChecked(complete);
    form().optAbsNotComplete->setChecked(notComplete);
}

QList<int> EntryWindow::ProjectNumbers()
{
    QList<int> numbers;
    QListWidget *list = form().lstProjects;
    for (int i = 0; i < list->count(); ++i)
        numbers.append(list->item(i)->data(ItemDataRole).toInt());
    return numbers;
}

void EntryWindow::UnselectProjects() { form().lstProjects->clearSelection(); }

void EntryWindow::EnableSectionAndConfigLists()
{
    form().cmbSections->setEnabled(true);
    form().cmbConfig->setEnabled(true);
}

void EntryWindow::MiniPrepAbstract() { form().MiniPrepAbstract(); }

void EntryWindow::ShowWindow()
{
    frmAbsGrid &window = form();
    if (auto *child = qobject_cast<QMdiSubWindow *>(window.parentWidget())) {
        child->showMaximized();
        return;
    }
    // Without a window manager a window asked to be maximised keeps its size:
    // it takes the screen's working area itself first.
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
}

void EntryWindow::Hide()
{
    if (!m_form)
        return;
    if (auto *child = qobject_cast<QMdiSubWindow *>(m_form->parentWidget()))
        child->hide();
    else
        m_form->hide();
}

bool EntryWindow::ApplyDisplayType(int displayId) { return form().ApplyDisplayType(displayId); }
void EntryWindow::SetAbstractGrid() { form().SetAbstractGrid(); }

void EntryWindow::UpdateGridField(const QString &value, const QString &itemNumber, int fieldIndex)
{
    form().UpdateGridField(value, itemNumber, fieldIndex);
}

void EntryWindow::HighLightProjects() { form().HighLightProjects(); }

void EntryWindow::RefillProjectList()
{
    form().lstProjects->clear();
    FillProjectList(form().lstProjects, 2);
}

void EntryWindow::RefillDisplayTypeList()
{
    const bool rebuilt = DisplayListChange.isEmpty();
    // A rebuilt list chooses a display type again, which the screen handles as a choice.
    if (FillDisplayTypeList(form().cmbDisplay, true) >= 0 && rebuilt)
        form().cmbDisplay_Click();
}

void InstallEntry()
{
    static std::unique_ptr<EntryWindow> entry;
    entry = std::make_unique<EntryWindow>();
    subsystems::install(entry.get());
}
