/*
 * Lets the person choose a project's critical fields by moving entries between lstFrom (eligible)
 * and lstTo (chosen). Choosing a project loads its lists, and each move or clear sets the shared
 * ListChanged. Storing waits until the window closes: Apply, Escape and the close button all lead
 * to closeEvent, which calls askToSave while changes are pending, whereas Cancel drops the mark
 * first. m_project is 0 until a project is chosen, and m_quiet holds back lstProjects_Click while
 * code changes the selection.
 */
#include "frmCritFlds.h"
#include "HelpButton.h"

#include "CriticalFields.h"
#include "ListRoutines.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "ProjectIdBox.h"
#include "ProjectTables.h"
#include "ShellErrors.h"
#include "Subsystems.h"
#include "WindowGeometry.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int HelpTopic = 10155;
const QString ProjectPrefix = QStringLiteral(" For ");

template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

int itemNumber(const QListWidgetItem *entry)
{
    // The number stored with an entry is what identifies it; its row shifts as entries are moved.
    return entry->data(ItemDataRole).toInt();
}

int rowOfItemNumber(const QListWidget *list, int number)
{
    for (int i = 0; i < list->count(); ++i)
        if (itemNumber(list->item(i)) == number)
            return i;
    return -1;
}

int selectedRow(const QListWidget *list)
{
    const QListWidgetItem *entry = list->currentItem();
    // Qt can keep a current item after the selection is cleared, so being current is not enough.
    // Without the second test a button could act on an entry that is not highlighted.
    return entry && entry->isSelected() ? list->row(entry) : -1;
}

void selectRow(QListWidget *list, int row)
{
    list->setCurrentRow(row);
    if (row < 0)
        list->clearSelection();
}

// The layout fields that can be critical (all but the excluded kind), in layout order.
void fillEligibleFields(QListWidget *list)
{
    const hl::NAACCRLayout &layout = *CurrentLayout;
    // The layout counts its fields from 1, so FieldsCount() itself is the last index.
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        if (layout.FieldType(i).startsWith(QLatin1Char('E'), Qt::CaseInsensitive))
            continue;
        // Giving the list as parent appends the entry and hands over its ownership, so no addItem
        // follows.
        auto *entry = new QListWidgetItem(layout.FieldDescription(i), list);
        entry->setData(ItemDataRole, int(layout.FieldNumber(i)));
    }
}

} // namespace

frmCritFlds::frmCritFlds(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCritFlds"));
    setModal(true);
    setWindowTitle(TextByNumber(204));

    Label4 = named(new QLabel(TextByNumber(207), this), "Label4");
    lstProjects = named(new QListWidget(this), "lstProjects");
    lstProjects->setSortingEnabled(true);
    lblProject = named(new QLabel(this), "lblProject");
    QFont bold = lblProject->font();
    bold.setBold(true);
    lblProject->setFont(bold);
    Label1 = named(new QLabel(TextByNumber(205), this), "Label1");
    lstFrom = named(new QListWidget(this), "lstFrom");
    Label2 = named(new QLabel(TextByNumber(206), this), "Label2");
    lstTo = named(new QListWidget(this), "lstTo");
    for (QListWidget *list : {lstProjects, lstFrom, lstTo})
        list->setMinimumSize(Twips(3600), Twips(3600));
    lstProjects->setMinimumWidth(Twips(2400));

    cmdAdd = named(new QPushButton(this), "cmdAdd");
    cmdAdd->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    cmdDel = named(new QPushButton(this), "cmdDel");
    cmdDel->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    cmdClear = named(new QPushButton(this), "cmdClear");
    cmdClear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    Label3 = named(new QLabel(TextByNumber(194), this), "Label3");
    cmdHelp = named(new QPushButton(this), "cmdHelp");
    SetHelpCaption(cmdHelp);
    cmdApply = named(new QPushButton(TextByNumber(268), this), "cmdApply");
    cmdCancel = named(new QPushButton(TextByNumber(269), this), "cmdCancel");
    pnlStatus = named(new QLabel(this), "pnlStatus");
    pnlStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlBar = named(new QProgressBar(this), "pnlBar");
    pnlBar->setRange(0, 100);
    pnlBar->setTextVisible(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(lblProject, 0, 1, 1, 3);
    grid->addWidget(lstProjects, 1, 0, 2, 1);
    grid->addWidget(Label1, 1, 1);
    grid->addWidget(Label2, 1, 3);
    grid->addWidget(lstFrom, 2, 1);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(cmdAdd);
    moves->addWidget(cmdDel);
    moves->addSpacing(Twips(240));
    moves->addWidget(cmdClear);
    moves->addWidget(Label3);
    moves->addStretch();
    grid->addLayout(moves, 2, 2);
    grid->addWidget(lstTo, 2, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(pnlStatus, 3);
    bottom->addWidget(pnlBar, 2);
    bottom->addWidget(cmdApply);
    bottom->addWidget(cmdCancel);
    bottom->addWidget(cmdHelp);
    grid->addLayout(bottom, 3, 0, 1, 4);
    for (QPushButton *button : {cmdAdd, cmdDel, cmdClear, cmdHelp, cmdApply, cmdCancel})
        button->setAutoDefault(false);

    connect(cmdAdd, &QPushButton::clicked, this, &frmCritFlds::cmdAdd_Click);
    connect(lstFrom, &QListWidget::itemDoubleClicked, this, &frmCritFlds::cmdAdd_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmCritFlds::cmdDel_Click);
    connect(lstTo, &QListWidget::itemDoubleClicked, this, &frmCritFlds::cmdDel_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmCritFlds::cmdClear_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmCritFlds::cmdApply_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCritFlds::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
    connect(lstProjects, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_quiet)
            lstProjects_Click();
    });

    fillEligibleFields(lstFrom);
    // Filling and deselecting can emit itemSelectionChanged. Without m_quiet, lstProjects_Click
    // would find nothing selected and take the first project before the person had chosen one.
    m_quiet = true;
    FillProjectList(lstProjects, 1);
    selectRow(lstProjects, -1);
    m_quiet = false;
    ListChanged = false;
    ListContext.clear();
    CentreOnScreen(this);
}

void frmCritFlds::selectProjectQuietly(int project)
{
    m_quiet = true;
    lstProjects->clearSelection();
    // The list is sorted by its text, so the row says nothing about the project and the number is
    // searched for. If it is not there, nothing stays selected.
    for (int i = 0; i < lstProjects->count(); ++i) {
        if (itemNumber(lstProjects->item(i)) == project) {
            lstProjects->setCurrentRow(i);
            lstProjects->item(i)->setSelected(true);
        }
    }
    m_quiet = false;
}

void frmCritFlds::lstProjects_Click()
{
    ListContext = QStringLiteral("Project");
    // With a project's changes pending the choice is refused, once, and that
    // project stays chosen. With none current there is nothing to lose.
    if (ListChanged && m_project != 0) {
        // The old choice is restored before the message, so the list already shows the project
        // being edited while the message is read.
        selectProjectQuietly(m_project);
        MsgBox(QStringLiteral("You must save changes before changing project!"), MsgStyle::OKOnly, ProgramTitle());
        ListContext.clear();
        return;
    }
    if (selectedRow(lstProjects) < 0) {
        if (lstProjects->count() == 0)
            return;
        // With nothing selected the first project is taken. The selection changes quietly because
        // this same call goes on to load that project; otherwise the handler would run a second
        // time from inside itself.
        m_quiet = true;
        lstProjects->setCurrentRow(0);
        m_quiet = false;
    }
    QListWidgetItem *chosen = lstProjects->currentItem();
    ListContext = QStringLiteral("To");
    lblProject->setText(ProjectPrefix + ProjectNamePart(chosen->text()));
    m_project = itemNumber(chosen);
    lstTo->clear();
    // The cast needs project numbers of at most 32767. Only lstTo is emptied beforehand; lstFrom
    // is passed on as it stands.
    LoadCritFieldLists(qint16(m_project), *lstFrom, *lstTo);
    if (ListChanged) { // only Clear List before any project: nothing was moved
        ListChanged = false;
        setWindowTitle(TextByNumber(204));
    }
}

bool frmCritFlds::projectMissing()
{
    if (m_project != 0)
        return false;
    MsgBox(TextByNumber(779), MsgStyle::Critical, TextByNumber(780));
    return true;
}

void frmCritFlds::startMove()
{
    // After a failed save the window stays open, and the next move wipes what that attempt left in
    // the status line and the bar.
    pnlStatus->clear();
    pnlBar->setValue(0);
    pnlBar->setTextVisible(false);
}

void frmCritFlds::markChanged()
{
    ListChanged = true;
    setWindowTitle(TextByNumber(781));
}

void frmCritFlds::cmdAdd_Click()
{
    if (projectMissing())
        return;
    startMove();
    const int from = selectedRow(lstFrom);
    if (from < 0)
        return;
    const int number = itemNumber(lstFrom->item(from));
    const int present = rowOfItemNumber(lstTo, number);
    // A field already in lstTo is merely selected there: no second entry is made and no change is
    // marked.
    if (present >= 0) {
        selectRow(lstTo, present);
        return;
    }
    // takeItem gives up the list's ownership and addItem passes it to lstTo, so the entry moves
    // with its text and number. Taking row 2 selects row 1 next, and taking row 0 selects nothing.
    QListWidgetItem *moved = lstFrom->takeItem(from);
    // The entry above the moved one; none when the first was moved.
    selectRow(lstFrom, lstFrom->count() > 0 ? from - 1 : -1);
    lstTo->addItem(moved);
    selectRow(lstTo, lstTo->count() - 1);
    markChanged();
}

void frmCritFlds::cmdDel_Click()
{
    if (projectMissing())
        return;
    startMove();
    const int from = selectedRow(lstTo);
    if (from < 0)
        return;
    const int number = itemNumber(lstTo->item(from));
    const int present = rowOfItemNumber(lstFrom, number);
    // The same rule as in cmdAdd_Click, the other way round: a field already in lstFrom is
    // selected there and lstTo keeps its entry.
    if (present >= 0) {
        selectRow(lstFrom, present);
        return;
    }
    // Taking row 3 of four entries leaves three, so qMin(3, 2) selects row 2. Taking row 1 selects
    // row 1 again, which now holds the entry that followed.
    QListWidgetItem *moved = lstTo->takeItem(from);
    // The entry now at the removed place, or the new last one.
    selectRow(lstTo, lstTo->count() == 0 ? -1 : qMin(from, lstTo->count() - 1));
    // The entry goes to the end of lstFrom, not to a place by item number as in cmdClear_Click.
    lstFrom->addItem(moved);
    markChanged();
}

void frmCritFlds::cmdClear_Click()
{
    lstTo->clearSelection();
    // Working from the last row to the first keeps the remaining row numbers valid while entries
    // leave: three entries go as 2, 1, 0.
    for (int row = lstTo->count() - 1; row >= 0; --row) {
        selectRow(lstTo, row);
        MoveListItem(lstTo, lstFrom, -1); // back before the first larger item number
    }
    // This method does not ask for a project, so changes can be pending while m_project is 0;
    // lstProjects_Click and askToSave both allow for that.
    markChanged();
}

void frmCritFlds::cmdApply_Click()
{
    if (projectMissing())
        return;
    setWindowTitle(TextByNumber(204));
    // Nothing is stored here. closeEvent asks first and then saves through askToSave, and with no
    // changes pending the window simply closes.
    close();
}

void frmCritFlds::cmdCancel_Click()
{
    // The mark has to go before close, or closeEvent would ask about the very changes being
    // dropped.
    ListChanged = false;
    close();
}

void frmCritFlds::reject()
{
    // Escape ends up here. QDialog's own reject would finish the dialog without a close event, and
    // pending changes would be lost without a question.
    close();
}

// The result says whether the window may close, and it is false only after a failed save.
// Declining to save leads to a second question, where OK drops the mark.
bool frmCritFlds::askToSave()
{
    if (MsgBox(TextByNumber(782), MsgStyle::YesNo, QString()) == MsgAnswer::Yes) {
        // With no project current the list is empty and there is nothing to store.
        if (m_project != 0) {
            try {
                // The status label and the bar are handed over for the save to use; the cast sets
                // the same limit on project numbers as when loading.
                SaveCriticalFields(qint16(m_project), *lstTo, pnlStatus, pnlBar);
            } catch (const std::exception &error) {
                // The stored list is as it was; the choice on screen stays to be saved again.
                MsgBox(TextByNumber(2402) + QLatin1Char(' ') + DescribeError(error).description, MsgStyle::Critical,
                       ProgramTitle());
                pnlStatus->clear();
                return false;
            }
        }
        // An exception returns before this line, so after a failed save the mark stays set and the
        // next attempt to close asks again.
        ListChanged = false;
        return true;
    }
    if (MsgBox(TextByNumber(784), MsgStyle::OKCancel, QString()) == MsgAnswer::OK) {
        ListChanged = false;
        setWindowTitle(TextByNumber(204));
    }
    return true;
}

void frmCritFlds::closeEvent(QCloseEvent *event)
{
    if (ListChanged && !askToSave()) {
        // Ignoring the event keeps the window open with both lists as they are.
        event->ignore();
        return;
    }
    event->accept();
    // Each way of closing that gets here gives Accepted, Cancel included, so the result does not
    // tell whether anything was stored. The base closeEvent is not called, since it would call
    // reject, which here calls close again.
    QDialog::done(QDialog::Accepted);
}
