/*
 * Arranges the fields and section headings of one display type by moving entries between lists:
 * lstFrom and lstSection hold what is unused, lstTo what is shown, in order. Choosing a display
 * type in lstDisplays empties lstTo and loads the stored fields of m_displayId. The click handlers
 * record in the shared ListContext which list was used last, and the moves and the closing code
 * depend on it. Edits set ListChanged, which blocks a change of display type and printing and
 * makes closeEvent ask about saving. Section headings themselves are created, renamed and deleted
 * in the database at once.
 */
#include "frmGrdFlds.h"
#include "HelpButton.h"

#include "Connection.h"
#include "DisplayTypeFields.h"
#include "DisplayTypeReport.h"
#include "DisplayTypeStore.h"
#include "DragFieldList.h"
#include "ListRoutines.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ShellErrors.h"
#include "Subsystems.h"
#include "WindowGeometry.h"
#include "frmDispProp.h"
#include "frmText.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int HelpTopic = 10165;
const QString ProjectPrefix = QStringLiteral(" For ");
const QString RefusedSaveText =
    QStringLiteral("Can not save display type.  A display field is visible and not assigned to a section!");
const QString ContinueText = QStringLiteral("Continue to make changes!");

template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Qt keeps a current item even after clearSelection, so the current entry counts only when it is
// also selected; otherwise the result is -1.
int selectedRow(const QListWidget *list)
{
    const QListWidgetItem *entry = list->currentItem();
    return entry && entry->isSelected() ? list->row(entry) : -1;
}

// The leading TAB is what tells a heading from a field in lstTo: a heading reads TAB and name, a
// field reads description and perhaps a TAB with its property marks.
bool isSectionLine(const QListWidgetItem *entry)
{
    return entry->text().startsWith(QLatin1Char('\t'));
}

QPushButton *pictureButton(QWidget *parent, const char *name, QStyle::StandardPixmap picture)
{
    auto *button = named(new QPushButton(parent), name);
    button->setIcon(parent->style()->standardIcon(picture));
    return button;
}

// The layout field of a description; 0 when none has it.
int fieldOfDescription(const QString &description)
{
    // Fields count from 1, which leaves 0 free to mean no match. When two fields share a
    // description the first one is returned.
    const hl::NAACCRLayout &layout = *CurrentLayout;
    for (int i = 1; i <= layout.FieldsCount(); ++i)
        if (layout.FieldDescription(i) == description)
            return i;
    return 0;
}

// Shared by the catch blocks of this window, so a database error becomes a message and the window
// stays usable.
void reportFailure(const std::exception &error)
{
    MsgBox(TextByNumber(2400) + QLatin1Char(' ') + DescribeError(error).description, MsgStyle::Critical);
}

} // namespace

frmGrdFlds::frmGrdFlds(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmGrdFlds"));
    setModal(true);
    setWindowTitle(TextByNumber(193));

    Label4 = named(new QLabel(TextByNumber(203), this), "Label4");
    lstDisplays = named(new QListWidget(this), "lstDisplays");
    QFont bold = lstDisplays->font();
    bold.setBold(true);
    lstDisplays->setFont(bold);
    Label1 = named(new QLabel(TextByNumber(201), this), "Label1");
    lstFrom = named(new DragFieldList(this), "lstFrom");
    Label6 = named(new QLabel(TextByNumber(200), this), "Label6");
    lstSection = named(new QListWidget(this), "lstSection");
    Label2 = named(new QLabel(TextByNumber(195), this), "Label2");
    lstTo = named(new DragFieldList(this), "lstTo");
    lblProject = named(new QLabel(this), "lblProject");
    lblProject->setAlignment(Qt::AlignCenter);
    lblProject->setFont(bold);
    lblProject->setStyleSheet(QStringLiteral("background-color: #808080; color: #ffff00;"));
    lblDragDrop = named(new QLabel(TextByNumber(202), this), "lblDragDrop");
    lblDragDrop->hide();
    lstDisplays->setMinimumSize(Twips(2400), Twips(1500));
    lstFrom->setMinimumSize(Twips(3800), Twips(4200));
    lstSection->setMinimumSize(Twips(3800), Twips(1800));
    lstTo->setMinimumSize(Twips(4400), Twips(6400));

    cmdAdd = pictureButton(this, "cmdAdd", QStyle::SP_ArrowRight);
    cmdAdd->setToolTip(TextByNumber(1848));
    cmdDel = pictureButton(this, "cmdDel", QStyle::SP_ArrowLeft);
    cmdDel->setToolTip(TextByNumber(1849));
    cmdUp = pictureButton(this, "cmdUp", QStyle::SP_ArrowUp);
    cmdDown = pictureButton(this, "cmdDown", QStyle::SP_ArrowDown);
    SSPanel5 = named(new QLabel(TextByNumber(196), this), "SSPanel5");
    SSPanel5->setAlignment(Qt::AlignCenter);
    cmdClear = pictureButton(this, "cmdClear", QStyle::SP_DialogResetButton);
    Label3 = named(new QLabel(TextByNumber(194), this), "Label3");
    cmdProperties = named(new QPushButton(TextByNumber(1847), this), "cmdProperties");
    cmdProperties->setToolTip(TextByNumber(1846));
    cmdCreate = named(new QPushButton(TextByNumber(199), this), "cmdCreate");
    cmdRename = named(new QPushButton(TextByNumber(198), this), "cmdRename");
    cmdDelete = named(new QPushButton(TextByNumber(197), this), "cmdDelete");
    cmdSaveAs = named(new QPushButton(QStringLiteral("Save&As"), this), "cmdSaveAs");
    cmdSaveAs->setToolTip(QStringLiteral("Create new Display Type from selected."));
    cmdPrt = named(new QPushButton(QStringLiteral("&Print Display"), this), "cmdPrt");
    cmdPrt->setToolTip(QStringLiteral("Print saved Display Type."));
    // Nothing can be printed until lstDisplays_Click has chosen a display type and enables the
    // button.
    cmdPrt->setEnabled(false);
    cmdApply = named(new QPushButton(TextByNumber(268), this), "cmdApply");
    cmdApply->setToolTip(TextByNumber(1851));
    cmdCancel = named(new QPushButton(TextByNumber(269), this), "cmdCancel");
    cmdCancel->setToolTip(TextByNumber(1850));
    cmdHelp = named(new QPushButton(this), "cmdHelp");
    SetHelpCaption(cmdHelp);
    pnlStatus = named(new QLabel(this), "pnlStatus");
    pnlStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlBar = named(new QProgressBar(this), "pnlBar");
    pnlBar->setRange(0, 100);
    pnlBar->hide();
    // One dialog serves both section names and the Save As name. It normally stands ready for
    // section names, so cmdSaveAs_Click has to put its texts back.
    nameDialog = new frmText(this);

    auto *left = new QVBoxLayout;
    left->addWidget(Label4);
    left->addWidget(lstDisplays);
    left->addWidget(Label1);
    left->addWidget(lstFrom, 1);
    left->addWidget(Label6);
    left->addWidget(lstSection);
    auto *sectionButtons = new QHBoxLayout;
    for (QPushButton *button : {cmdCreate, cmdRename, cmdDelete})
        sectionButtons->addWidget(button);
    left->addLayout(sectionButtons);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    for (QWidget *w : std::initializer_list<QWidget *>{cmdAdd, cmdDel})
        middle->addWidget(w);
    middle->addSpacing(Twips(240));
    middle->addWidget(cmdUp);
    middle->addWidget(SSPanel5);
    middle->addWidget(cmdDown);
    middle->addSpacing(Twips(240));
    middle->addWidget(cmdClear);
    middle->addWidget(Label3);
    middle->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(lblProject);
    right->addWidget(Label2);
    right->addWidget(lstTo, 1);
    right->addWidget(cmdProperties);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(pnlStatus, 2);
    bottom->addWidget(pnlBar, 1);
    for (QPushButton *button : {cmdSaveAs, cmdPrt, cmdApply, cmdCancel, cmdHelp})
        bottom->addWidget(button);
    auto *grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addLayout(right, 0, 2);
    grid->addLayout(bottom, 1, 0, 1, 3);
    // Runs after the last button is created, since it reaches only existing children. It keeps
    // Enter from pressing a button by default.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    // This signal also comes when the selection is changed by program or removed. m_quiet mutes
    // the first case where that is wanted, and the row test drops the second.
    connect(lstDisplays, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_quiet && selectedRow(lstDisplays) >= 0)
            lstDisplays_Click();
    });
    // Bound to the press and not to the release, so ListContext is already right when the double
    // click that may follow runs cmdAdd_Click or cmdDel_Click.
    connect(lstFrom, &QListWidget::itemPressed, this, &frmGrdFlds::lstFrom_Click);
    connect(lstSection, &QListWidget::itemPressed, this, &frmGrdFlds::lstSection_Click);
    connect(lstTo, &QListWidget::itemPressed, this, &frmGrdFlds::lstTo_Click);
    connect(lstFrom, &QListWidget::itemDoubleClicked, this, &frmGrdFlds::cmdAdd_Click);
    connect(lstSection, &QListWidget::itemDoubleClicked, this, &frmGrdFlds::cmdAdd_Click);
    connect(lstTo, &QListWidget::itemDoubleClicked, this, &frmGrdFlds::cmdDel_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmGrdFlds::cmdAdd_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmGrdFlds::cmdDel_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmGrdFlds::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmGrdFlds::cmdDown_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmGrdFlds::cmdClear_Click);
    connect(cmdProperties, &QPushButton::clicked, this, &frmGrdFlds::cmdProperties_Click);
    connect(cmdSaveAs, &QPushButton::clicked, this, &frmGrdFlds::cmdSaveAs_Click);
    connect(cmdPrt, &QPushButton::clicked, this, &frmGrdFlds::cmdPrt_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmGrdFlds::cmdApply_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGrdFlds::cmdCancel_Click);
    connect(cmdCreate, &QPushButton::clicked, this, &frmGrdFlds::cmdCreate_Click);
    connect(cmdRename, &QPushButton::clicked, this, &frmGrdFlds::cmdRename_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmGrdFlds::cmdDelete_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
    // Both lists report a drop through the same handler, which tells the cases apart by source and
    // target.
    for (DragFieldList *list : {lstFrom, lstTo})
        list->dropped = [this](DragFieldList *source, DragFieldList *target, int row) { dropEntry(source, target, row); };

    // The section and field lists must be full before a display type is loaded further down,
    // because loading works on all three lists.
    FillSectionList(lstSection);
    const hl::NAACCRLayout &layout = *CurrentLayout;
    for (int i = 1; i <= layout.FieldsCount(); ++i) {
        if (layout.FieldType(i).startsWith(QLatin1Char('X'), Qt::CaseInsensitive))
            continue; // the text items are never shown on the grid
        auto *entry = new QListWidgetItem(layout.FieldDescription(i), lstFrom);
        // The entry carries the field number of the layout, which need not be the loop index.
        entry->setData(ItemDataRole, int(layout.FieldNumber(i)));
    }
    m_displayId = 0;
    ListChanged = false;
    // The selection signal is muted while the list fills, so that the chosen display type is
    // loaded once, by the direct call below.
    m_quiet = true;
    const int chosen = FillDisplayTypeList(lstDisplays, false);
    m_quiet = false;
    if (chosen >= 0)
        lstDisplays_Click();
    CentreOnScreen(this);
}

// ---- choosing a display type and clicking the lists ---------------------

QListWidgetItem *frmGrdFlds::entryOfDisplayId(int id) const
{
    // Looks the entry up by id and not by text or row; null means that the id is not listed, as
    // with the 0 that stands for no display type.
    for (int i = 0; i < lstDisplays->count(); ++i)
        if (lstDisplays->item(i)->data(ItemDataRole).toInt() == id)
            return lstDisplays->item(i);
    return nullptr;
}

// Loads the chosen display type, or puts the selection back when there are unsaved edits. It runs
// from the selection signal, from the constructor and, through the signal, after a Save As.
void frmGrdFlds::lstDisplays_Click()
{
    // This value counts as the refused state in refusedSaveState; it is replaced below, before a
    // display type is loaded, and cleared after the message.
    ListContext = QStringLiteral("Display");
    if (ListChanged) {
        // The loaded display type stays chosen, found by its id: a copy under
        // the same name is another display type.
        m_quiet = true;
        // Muted, because selecting the loaded entry again would otherwise call this method a
        // second time.
        lstDisplays->clearSelection();
        if (QListWidgetItem *loaded = entryOfDisplayId(m_displayId)) {
            lstDisplays->setCurrentItem(loaded);
            loaded->setSelected(true);
        }
        m_quiet = false;
        MsgBox(QStringLiteral("You must save changes before changing display type!"));
        ListContext.clear();
        return;
    }
    QListWidgetItem *chosen = lstDisplays->currentItem();
    if (!chosen)
        return;
    ListContext = QStringLiteral("To");
    lblProject->setText(ProjectPrefix + chosen->text());
    // From here on m_displayId names the display type that saving, closing and printing refer to,
    // whatever the list selection does.
    m_displayId = chosen->data(ItemDataRole).toInt();
    pnlStatus->clear();
    pnlBar->setValue(0);
    pnlBar->setTextVisible(false);
    cmdPrt->setEnabled(true);
    // Hands the entries of the previous display type back to lstFrom and lstSection, so that the
    // load starts with an empty lstTo.
    cmdClear_Click();
    try {
        LoadDisplayTypeFields(qint16(m_displayId), {lstTo, lstFrom, lstSection});
    } catch (const std::exception &error) {
        reportFailure(error);
    }
}

void frmGrdFlds::lstFrom_Click()
{
    // A field and a heading are never left selected side by side; lstSection_Click does the same
    // the other way round.
    if (selectedRow(lstFrom) >= 0)
        lstSection->clearSelection();
    ListContext = QStringLiteral("From");
}

void frmGrdFlds::lstSection_Click()
{
    if (selectedRow(lstSection) >= 0)
        lstFrom->clearSelection();
    ListContext = QStringLiteral("Section");
}

void frmGrdFlds::lstTo_Click()
{
    // The selections in the other lists are left alone, because the selected entry here is also
    // the insertion point for cmdAdd_Click.
    ListContext = QStringLiteral("To");
}

// ---- moves ---------------------------------------------------------------

void frmGrdFlds::markModified()
{
    // Flag and caption are set together, so that the title shows at once that changes are pending.
    ListChanged = true;
    showCaption();
}

void frmGrdFlds::showCaption()
{
    setWindowTitle(TextByNumber(ListChanged ? 1042 : 193));
}

void frmGrdFlds::cmdAdd_Click()
{
    // The last clicked list decides what is added: after a click in lstFrom a field, otherwise the
    // selected heading.
    if (ListContext == QLatin1String("From")) {
        if (selectedRow(lstFrom) >= 0)
            MoveListItem(lstFrom, lstTo, selectedRow(lstTo) + 1); // below the selected entry, or at the top
    } else {
        if (selectedRow(lstSection) < 0) {
            MsgBox(TextByNumber(1040), MsgStyle::OKOnly, TextByNumber(1041));
            return;
        }
        ListContext = QStringLiteral("Section"); // the moved entry becomes a section line
        // A heading goes above the selected entry, where a field goes below it: with row 4
        // selected the heading is sent to 4 and a field to 5. With nothing selected, qMax turns -1
        // into 0, the top.
        MoveListItem(lstSection, lstTo, qMax(0, selectedRow(lstTo)));
    }
    markModified();
}

// Sends the selected entry back to the list its kind belongs to. A row must be selected, since
// item(-1) is null and isSectionLine reads it; cmdDel_Click and dropEntry test for that, and
// cmdClear_Click selects each row itself.
void frmGrdFlds::removeSelected()
{
    const int row = selectedRow(lstTo);
    MoveListItem(lstTo, isSectionLine(lstTo->item(row)) ? lstSection : static_cast<QListWidget *>(lstFrom), -1);
}

void frmGrdFlds::cmdDel_Click()
{
    if (selectedRow(lstTo) < 0) {
        MsgBox(TextByNumber(1040), MsgStyle::OKOnly, TextByNumber(1041));
        return;
    }
    removeSelected();
    markModified();
}

void frmGrdFlds::cmdUp_Click()
{
    const int row = selectedRow(lstTo);
    // The top entry has nowhere to go, and -1 means that nothing is selected, so neither is moved.
    if (row > 0)
        MoveListItem(lstTo, lstTo, row - 1);
    markModified();
}

void frmGrdFlds::cmdDown_Click()
{
    const int row = selectedRow(lstTo);
    // An empty list and the last entry end here, before anything is marked as changed.
    if (lstTo->count() == 0 || row == lstTo->count() - 1)
        return;
    // The target is counted with the entry still in its old place: from row 3 it goes in before
    // row 5, and once the gap closes it stands at row 4.
    if (row >= 0)
        MoveListItem(lstTo, lstTo, row + 2);
    markModified();
}

void frmGrdFlds::cmdClear_Click()
{
    lstTo->clearSelection();
    // Runs from the end, so that taking a row out does not shift those still to come. Each row is
    // made current first because removeSelected works on the selection.
    for (int row = lstTo->count() - 1; row >= 0; --row) {
        lstTo->setCurrentRow(row);
        removeSelected();
    }
}

// Handles a drop into lstTo, which adds or reorders, and a drop from lstTo onto lstFrom, which
// removes. Other combinations change nothing.
void frmGrdFlds::dropEntry(QListWidget *source, QListWidget *target, int row)
{
    if (selectedRow(source) < 0)
        return;
    if (target == lstTo) {
        ListContext = QLatin1String(source == lstTo ? "To" : "From"); // a field stays a field
        MoveListItem(source, lstTo, row);
        markModified();
    } else if (target == lstFrom && source == lstTo) {
        // The drop row is not used: the entry goes back by its kind, so a heading dropped on
        // lstFrom still returns to lstSection.
        removeSelected();
        markModified();
    }
}

// ---- properties ----------------------------------------------------------

void frmGrdFlds::cmdProperties_Click()
{
    const int row = selectedRow(lstTo);
    // Headings are sorted out first with a message of their own, because only fields have
    // properties.
    if (row >= 0 && isSectionLine(lstTo->item(row))) {
        MsgBox(TextByNumber(1064), MsgStyle::Exclamation, TextByNumber(1063));
        return;
    }
    // The entry may show property marks after a TAB, so just the description before it is looked
    // up. No selection and no match both give 0 and share the message below.
    const int field =
        row < 0 ? 0 : fieldOfDescription(lstTo->item(row)->text().section(QLatin1Char('\t'), 0, 0).trimmed());
    if (field <= 0) {
        MsgBox(TextByNumber(1062), MsgStyle::Exclamation, TextByNumber(1063));
        return;
    }
    // Must be set before the dialog is made, since its constructor reads the index to load the
    // controls.
    PropFieldIndex = field;
    frmDispProp dialog(lstTo, this);
    dialog.exec();
    // OK in the dialog sets ListChanged directly, so the caption is brought up to date here.
    showCaption();
}

// ---- saving and closing --------------------------------------------------

bool frmGrdFlds::refusedSaveState() const
{
    // The state has no flag of its own: it lasts until ListContext takes another value, for
    // instance through a click in lstFrom, lstSection or lstTo.
    return ListContext == QLatin1String("Display");
}

void frmGrdFlds::showRefusedSave()
{
    MsgBox(RefusedSaveText, MsgStyle::OKOnly, QStringLiteral("Display fields"));
}

// Stores the three lists under the given id, which is the loaded display type on closing and the
// new one in Save As. An exception is reported here and turned into false, so callers need no
// handler for it.
bool frmGrdFlds::saveFields(int displayId)
{
    DisplayFieldsProgress progress;
    progress.status = [this](const QString &text) { pnlStatus->setText(text); };
    // The bar and its text appear and vanish together, as the shown argument says.
    progress.bar = [this](int percent, bool shown) {
        pnlBar->setVisible(shown);
        pnlBar->setTextVisible(shown);
        pnlBar->setValue(percent);
    };
    try {
        return SaveDisplayTypeFields(qint16(displayId), {lstTo, lstFrom, lstSection}, progress);
    } catch (const std::exception &error) {
        reportFailure(error);
        return false;
    }
}

void frmGrdFlds::cmdSaveAs_Click()
{
    m_savedAs = true;
    nameDialog->setWindowTitle(QStringLiteral("Displaytype"));
    nameDialog->Label1->setText(QStringLiteral("Enter name for new display (Up to 15 characters)"));
    const bool gotName = nameDialog->askName(15);
    // The name is read before the box is cleared, and the section texts are restored before the
    // test of gotName, so that a cancelled Save As also leaves the dialog ready for section names.
    const QString name = nameDialog->txtName->text();
    nameDialog->Label1->setText(TextByNumber(336));
    nameDialog->setWindowTitle(QStringLiteral("Section"));
    nameDialog->txtName->clear();
    if (!gotName)
        return;
    // The new display type and its fields are stored together: a list that
    // cannot be saved leaves no empty display type behind.
    qint16 id = 0;
    try {
        db::Transaction transaction(RegistryConnection);
        id = AddDisplayType(name);
        // Leaving before commit gives up the new display type together with its fields; saveFields
        // has already reported an exception by then.
        if (!saveFields(id))
            return;
        transaction.commit();
    } catch (const std::exception &error) {
        reportFailure(error);
        return;
    }
    auto *entry = new QListWidgetItem(name);
    // The id must be in the entry before it becomes current, because the selection signal leads to
    // lstDisplays_Click, which reads it from there.
    entry->setData(ItemDataRole, int(id));
    lstDisplays->addItem(entry);
    lstDisplays->setCurrentItem(entry); // chooses it as a click does
}

void frmGrdFlds::cmdApply_Click()
{
    // An id of 0 means that no display type was chosen, so there is nothing to save under.
    if (m_displayId == 0) {
        MsgBox(TextByNumber(1043), MsgStyle::Critical, TextByNumber(1044));
        return;
    }
    setWindowTitle(TextByNumber(193));
    // After a Save As in the refused state the flag is dropped, so closeEvent shows the refusal
    // and not the save question.
    if (refusedSaveState() && m_savedAs)
        ListChanged = false;
    // Nothing is stored here; close leads to closeEvent, which asks and saves.
    close();
}

void frmGrdFlds::cmdCancel_Click()
{
    // The changes are given up first, so that closeEvent does not ask whether to save them.
    ListChanged = false;
    showCaption();
    if (refusedSaveState()) {
        showRefusedSave();
        return;
    }
    close();
}

// Escape arrives here, and the base version would hide the dialog without a closeEvent. Going
// through close puts the same questions as the close box.
void frmGrdFlds::reject()
{
    close();
}

// The single way out of the window. Pending changes bring the save question and then the question
// whether to go on editing; OK to the latter keeps the window open. Without pending changes only
// the refused state holds it back.
void frmGrdFlds::closeEvent(QCloseEvent *event)
{
    bool stays = false;
    if (ListChanged) {
        const QString title = TextByNumber(783);
        if (MsgBox(TextByNumber(782), MsgStyle::YesNo, title) == MsgAnswer::Yes) {
            if (m_displayId == 0) {
                // Nothing to save the list under: the user may Save As instead.
                MsgBox(TextByNumber(1043), MsgStyle::Critical, TextByNumber(1044));
                // The close is called off with ListChanged still set, so the edits remain pending.
                event->ignore();
                return;
            }
            saveFields(m_displayId);
            ListChanged = false;
            showCaption();
            if (MsgBox(ContinueText, MsgStyle::OKCancel, title) == MsgAnswer::OK) {
                stays = true;
            } else if (refusedSaveState()) {
                stays = true;
                // The refused state overrules the wish to leave, and the edits count as pending
                // again.
                ListChanged = true;
                showCaption();
            }
        } else if (MsgBox(ContinueText, MsgStyle::OKCancel, title) == MsgAnswer::OK) {
            // Neither saved nor given up: ListChanged stays set, and the next attempt to close
            // asks again.
            stays = true;
        } else {
            // No to saving and Cancel to continuing together discard the edits.
            ListChanged = false;
        }
    } else if (refusedSaveState()) {
        showRefusedSave();
        stays = true;
    }
    if (stays) {
        // A close event is accepted unless ignored, so staying open needs this call.
        event->ignore();
        return;
    }
    event->accept();
    // Ends the event loop of exec. QDialog::closeEvent is not used for this because it calls
    // reject, which here calls close again. The result is Accepted whether or not anything was
    // saved.
    QDialog::done(QDialog::Accepted);
}

bool frmGrdFlds::event(QEvent *e)
{
    // Back from a dialog over it, the caption says again whether changes are pending.
    if (e->type() == QEvent::WindowActivate)
        showCaption();
    return QDialog::event(e);
}

// ---- section headings ----------------------------------------------------

QString frmGrdFlds::askSectionName()
{
    // A cancelled dialog and a blank name both come back as an empty text, which the callers take
    // as nothing to do. Names are turned into capitals here, matching the capitals that renaming
    // and deleting search for.
    const bool gotName = nameDialog->askName(50);
    const QString name = nameDialog->txtName->text().trimmed().toUpper();
    nameDialog->txtName->clear();
    return gotName ? name : QString();
}

bool frmGrdFlds::sectionInUse(const QString &name) const
{
    // Counts the stored rows of all display types, not just the loaded one. The query can throw,
    // so both callers run it inside their try block.
    return RegistryConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM DISPLAYFIELDS WHERE Sectionname = ?"), {name})
               .toInt()
           > 0;
}

void frmGrdFlds::cmdCreate_Click()
{
    const QString name = askSectionName();
    if (name.isEmpty())
        return;
    // A heading may stand in lstSection or, already placed, in lstTo, so both are searched without
    // regard to case. In lstTo the leading TAB is skipped with mid(1).
    QListWidgetItem *listed = nullptr;
    for (int i = 0; i < lstSection->count() && !listed; ++i)
        if (lstSection->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            listed = lstSection->item(i);
    bool shown = false;
    for (int i = 0; i < lstTo->count() && !shown; ++i)
        shown = isSectionLine(lstTo->item(i)) && lstTo->item(i)->text().mid(1).compare(name, Qt::CaseInsensitive) == 0;
    if (listed || shown) {
        if (listed)
            lstSection->setCurrentItem(listed);
        MsgBox(TextByNumber(1051), MsgStyle::Critical, TextByNumber(822));
        return;
    }
    int number = 0;
    try {
        db::Transaction transaction(RegistryConnection);
        // The next number is one above the highest: 8 after 7, and 1 in an empty table through
        // IFNULL. Reading it and inserting the row share one transaction.
        number = RegistryConnection.scalar(QStringLiteral("SELECT IFNULL(MAX(NUMBER), 0) + 1 FROM Sections")).toInt();
        RegistryConnection.Execute(QStringLiteral("INSERT INTO Sections (SECTIONNAME, NUMBER) VALUES (?, ?)"),
                                   {name, number});
        transaction.commit();
    } catch (const std::exception &error) {
        reportFailure(error);
        return;
    }
    // Listed only after the commit, so a failed insert leaves no entry behind.
    auto *entry = new QListWidgetItem(name, lstSection);
    entry->setData(ItemDataRole, number);
    lstSection->setCurrentItem(entry);
    // Selecting by program sends no itemPressed, so the handler is called directly to set
    // ListContext and clear the selection in lstFrom.
    lstSection_Click();
}

void frmGrdFlds::cmdRename_Click()
{
    ListContext = QStringLiteral("Rename");
    const int row = selectedRow(lstSection);
    if (row < 0) {
        MsgBox(TextByNumber(1047), MsgStyle::OKOnly, TextByNumber(1048));
        return;
    }
    // The name is put into capitals to match the way cmdCreate_Click stores it.
    const QString oldName = lstSection->item(row)->text().toUpper();
    const QString newName = askSectionName();
    if (newName.isEmpty())
        return;
    try {
        // DISPLAYFIELDS refers to a section by its name, so renaming one in use would leave those
        // rows with the old name.
        if (sectionInUse(oldName)) {
            MsgBox(TextByNumber(1055), MsgStyle::OKOnly, TextByNumber(1056));
        } else {
            RegistryConnection.Execute(QStringLiteral("UPDATE Sections SET SECTIONNAME = ? WHERE SECTIONNAME = ?"),
                                       {newName, oldName});
            // The entry changes only after the UPDATE went through; an exception skips this line.
            lstSection->item(row)->setText(newName);
        }
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    // Puts ListContext back to "Section" after the rename, whether it worked or not.
    lstSection_Click();
}

void frmGrdFlds::cmdDelete_Click()
{
    ListContext = QStringLiteral("Delete");
    const int row = selectedRow(lstSection);
    if (row < 0) {
        MsgBox(TextByNumber(1047), MsgStyle::OKOnly, TextByNumber(1048));
        return;
    }
    const QString name = lstSection->item(row)->text().toUpper();
    try {
        // A section still named in a stored display type is kept, for the same reason as in
        // cmdRename_Click.
        if (sectionInUse(name)) {
            MsgBox(TextByNumber(1057), MsgStyle::OKOnly, TextByNumber(1058));
        } else {
            RegistryConnection.Execute(QStringLiteral("DELETE FROM Sections WHERE SECTIONNAME = ?"), {name});
            // takeItem hands the entry over to the caller, so it has to be deleted here.
            delete lstSection->takeItem(row);
        }
    } catch (const std::exception &error) {
        reportFailure(error);
    }
    lstSection_Click();
}

// Prints what is stored, so unsaved changes stop it; the lists are refilled
// from the stored rows first, as the listing shows them.
void frmGrdFlds::cmdPrt_Click()
{
    if (ListChanged) {
        MsgBox(QStringLiteral("Selected DisplayType not saved!  Must save before printing."), MsgStyle::OKOnly,
               QStringLiteral("Display Fields"));
        return;
    }
    if (m_displayId == 0)
        return;
    // lstTo is emptied before the reload, as in lstDisplays_Click, so that the stored fields do
    // not join those already there.
    cmdClear_Click();
    try {
        LoadDisplayTypeFields(qint16(m_displayId), {lstTo, lstFrom, lstSection});
    } catch (const std::exception &error) {
        reportFailure(error);
        return;
    }
    // The name is found through the loaded id, not the selection; if the id is not listed, the
    // report gets an empty name.
    const QListWidgetItem *shown = entryOfDisplayId(m_displayId);
    ShowDisplayTypeReport(m_displayId, shown ? shown->text() : QString());
}
