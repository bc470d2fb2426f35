#include "EntryWindow.h"

#include "HLFlexGrid.h"
#include "ListRoutines.h"
#include "VisualRoutines.h"
#include "frmAbsGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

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

int EntryWindow::GridRows() { return form().grdAbstract->Rows(); }
QString EntryWindow::GridCell(int row, int column) { return form().grdAbstract->TextMatrix(row, column); }
void EntryWindow::SetGridCell(int row, int column, const QString &text) { form().grdAbstract->setTextMatrix(row, column, text); }
void EntryWindow::SetGridCurrentRow(int row) { form().grdAbstract->setRow(row); }
void EntryWindow::SetGridCurrentColumn(int column) { form().grdAbstract->setCol(column); }
void EntryWindow::SetGridTopRow(int row) { form().grdAbstract->setTopRow(row); }

void EntryWindow::SetGridHeaderPictures(const QString &upPicture, const QString &downPicture)
{
    form().grdAbstract->setHeadingPictures(upPicture, downPicture);
}

void EntryWindow::RefreshGrid() { form().grdAbstract->Refresh(); }
void EntryWindow::PrepTxtItem() { form().PrepTxtItem(); }
void EntryWindow::ShowTextTab(int tab) { form().tabMainText->setCurrentIndex(tab); }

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

void InstallEntry()
{
    static std::unique_ptr<EntryWindow> entry;
    entry = std::make_unique<EntryWindow>();
    subsystems::install(entry.get());
}
