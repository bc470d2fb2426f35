/*
 * Runs the edit messages, the edit and help buttons, the project list and the completion marks of
 * a frmAbsGrid window. The constructor connects the window's controls to the handlers, and
 * PanelsOf finds or creates the object. Work on edits goes to subsystems::validation(), with
 * CurMsgNo and MsgCount as the shared position in the messages and MsgFieldIndexes leading from a
 * listed field to its layout index. Changes to projects or completion marks go through
 * SetModified.
 */
#include "AbstractPanels.h"

#include "FieldMoveGuardHold.h"
#include "ListRoutines.h"
#include "ProgramState.h"
#include "Subsystems.h"
#include "VisualRoutines.h"
#include "frmAbsGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// EditsTab and EditInfoTab count the tabs of tabAbstrEdits, DescriptionTab those of tabHelpDesc,
// so the two equal values are not interchangeable.
constexpr int EditsTab = 1;
constexpr int EditInfoTab = 2;
constexpr int DescriptionTab = 1;
constexpr int EditsHelpTopic = 10217;
constexpr int ProjectsHelpTopic = 10218;

} // namespace

// The window is the QObject parent and deletes this object with itself, so the handlers can keep a
// plain reference to it.
AbstractPanels::AbstractPanels(frmAbsGrid &window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("AbstractPanels"));
    connect(window.cmbErrors, qOverload<int>(&QComboBox::activated), this, [this] { cmbErrors_Click(); });
    for (int i = 0; i < 2; ++i) {
        // Each button's lambda holds its own copy of i, which tells the handler which of the pair
        // was pressed.
        connect(window.cbMoveErr[i], &QPushButton::clicked, this, [this, i] { cbMoveErr_Click(i); });
        connect(window.cbReRunEdits[i], &QPushButton::clicked, this, [this, i] { cbReRunEdits_Click(i); });
    }
    connect(window.lstFields, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { lstFields_Click(m_window.lstFields->row(item)); });
    connect(window.cbEditDesc2, &QPushButton::clicked, this, [] { subsystems::validation().EditsAction(12); });
    connect(window.cbEditHelp2, &QPushButton::clicked, this, [] { subsystems::validation().EditsAction(13); });
    connect(window.cmdExpand, &QPushButton::clicked, this, [] { subsystems::validation().EditsAction(11); });
    connect(window.cmdHelpEd, &QPushButton::clicked, this,
            [] { subsystems::desktop().ShowHelpContext(EditsHelpTopic); });
    connect(window.cmdHelpProj, &QPushButton::clicked, this,
            [] { subsystems::desktop().ShowHelpContext(ProjectsHelpTopic); });
    connect(window.tabAbstrEdits, &QTabWidget::currentChanged, this, [this] { tabAbstrEdits_Click(); });
    connect(window.lstProjects, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { lstProjects_Click(m_window.lstProjects->row(item)); });
    window.lstProjects->installEventFilter(this);
    connect(window.optAbsComplete, &QRadioButton::clicked, this, [this] { optAbsComplete_Click(); });
    connect(window.chkAbsManHeld, &QCheckBox::clicked, this, [this] { chkAbsManHeld_Click(); });
    tabAbstrEdits_Click(); // the Edit Info tab as the tab shown allows
}

void AbstractPanels::cmbErrors_Click()
{
    // Messages count from 1 and the list from 0, so the first entry is message 1.
    CurMsgNo = m_window.cmbErrors->currentIndex() + 1;
    subsystems::validation().ShowEditMessage(CurMsgNo);
}

void AbstractPanels::cbMoveErr_Click(int index)
{
    const int old = CurMsgNo;
    int n = index == 0 ? old - 1 : old + 1;
    // The upper bound comes second, so with no messages n ends at 0 and both buttons go off. On
    // message 3 of 3, "next" gives 4, is cut back to 3, and nothing is shown again.
    if (n < 1)
        n = 1;
    if (n > MsgCount)
        n = MsgCount;
    CurMsgNo = n;
    m_window.cbMoveErr[1]->setEnabled(n < MsgCount);
    m_window.cbMoveErr[0]->setEnabled(n > 1);
    if (n != old) {
        // setCurrentIndex does not send activated, so the handler has to be called to show the
        // message.
        m_window.cmbErrors->setCurrentIndex(n - 1);
        cmbErrors_Click();
    }
}

void AbstractPanels::lstFields_Click(int row)
{
    {
        // The braces end the hold before grdAbstract_Click runs; it covers only the choice of the
        // field.
        FieldMoveGuardHold hold;
        // A row without an entry gives -1: no field is chosen, but the grid's current row is still
        // selected again below.
        const int k = row >= 0 && row < MsgFieldIndexes.size() ? MsgFieldIndexes.at(row) : -1;
        if (k >= 0 && k != CurFieldIndex)
            subsystems::validation().SelectEditField(k);
    }
    m_window.grdAbstract_Click();
}

void AbstractPanels::cbReRunEdits_Click(int index)
{
    ValidationBridge &bridge = subsystems::validation();
    // The engine is loaded before the action starts, so that the edits work on the abstract as it
    // now stands. The first button runs action 1, the second action 2.
    bridge.LoadAbstractIntoEngine(-1);
    bridge.EditsAction(index == 0 ? 1 : 2);
    m_window.tabAbstrEdits->setCurrentIndex(EditsTab);
}

void AbstractPanels::tabAbstrEdits_Click()
{
    // Changing tabs below can send currentChanged and lead back here; the flag stops that second
    // call.
    if (m_inTabClick)
        return;
    m_inTabClick = true;
    QTabWidget *tabs = m_window.tabAbstrEdits;
    const int shown = tabs->currentIndex();
    // The Edit Info tab cannot be opened from the first tab, only from the others. The shown tab
    // is set again in case the switch moved it.
    tabs->setTabEnabled(EditInfoTab, shown != 0);
    tabs->setCurrentIndex(shown);
    if (shown == EditInfoTab)
        m_window.tabHelpDesc->setCurrentIndex(DescriptionTab);
    m_inTabClick = false;
}

void AbstractPanels::lstProjects_Click(int row)
{
    QListWidgetItem *entry = m_window.lstProjects->item(row);
    if (!entry)
        return;
    const int project = entry->data(ItemDataRole).toInt();
    // Slot 0 is never written: project numbers start at 1. A number outside the table changes no
    // flag. Selected is held as -1, not 1.
    if (project >= 1 && project < int(ProjectFlags.size()))
        ProjectFlags[project] = entry->isSelected() ? -1 : 0;
    SetModified(true);
}

void AbstractPanels::optAbsComplete_Click()
{
    SetModified(true);
}

void AbstractPanels::chkAbsManHeld_Click()
{
    SetModified(true);
}

bool AbstractPanels::eventFilter(QObject *watched, QEvent *event)
{
    // Space changes the selection without an itemClicked, so the key is caught here. The release
    // is used because the list has handled the press by then and isSelected is up to date. The
    // event is still passed on.
    if (watched == m_window.lstProjects && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space)
        lstProjects_Click(m_window.lstProjects->currentRow());
    return QObject::eventFilter(watched, event);
}

AbstractPanels &PanelsOf(frmAbsGrid &window)
{
    // The name must match the one set in the constructor, or each call would create another object
    // and connect the controls again. A new object belongs to the window, so the caller must not
    // delete it.
    if (auto *panels = window.findChild<AbstractPanels *>(QStringLiteral("AbstractPanels"), Qt::FindDirectChildrenOnly))
        return *panels;
    return *new AbstractPanels(window);
}
