/*
 * Lets the user add, rename and delete projects held in a database. Each list entry shows the
 * number part, a tab and the name, and carries the plain number in ItemDataRole, by which it is
 * found again. Selecting an entry fills the two boxes, and the commands read their input from
 * those boxes. A command checks its input, writes to the database, and only then changes the list
 * and refreshes the entry screen, so a failed write leaves the list as it was. While
 * m_selectingByCode is set, selection changes made by the code leave the boxes alone.
 */
#include "frmProjects.h"
#include "HelpButton.h"

#include "KeyPreview.h"
#include "ListRoutines.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "ProjectIdBox.h"
#include "ProjectTables.h"
#include "ShellErrors.h"
#include "Subsystems.h"
#include "WindowGeometry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int HelpTopic = 10150;
constexpr int LowestId = 1;
constexpr int HighestId = 10; // the window's own limit; abstracts carry 20 flags

// Hands back the pointer it was given, so a widget can be created, named and stored in its member
// in one expression.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Works on a copy: a widget's font() cannot be changed in place, so the caller has to pass the
// result to setFont.
QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

// A database failure, named with the command that met it; nothing in the list changes.
void reportFailure(const std::exception &error, int titleText)
{
    const ErrorInfo info = DescribeError(error);
    MsgBox(TextByNumber(2400) + QLatin1Char(' ') + info.description, MsgStyle::Critical, TextByNumber(titleText));
}

} // namespace

frmProjects::frmProjects(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmProjects"));
    setModal(true);
    setWindowTitle(TextByNumber(208));

    SSFrame1 = named(new QGroupBox(TextByNumber(1852), this), "SSFrame1");
    txtName = named(new QLineEdit(SSFrame1), "txtName");
    // The limit holds for setText as well as for typing, so a longer name put in by code would be
    // cut to 15 characters.
    txtName->setMaxLength(15);
    Label1 = named(new QLabel(TextByNumber(189), SSFrame1), "Label1");
    Label2 = named(new QLabel(TextByNumber(209), SSFrame1), "Label2");
    auto *nameBox = new QVBoxLayout(SSFrame1);
    nameBox->addWidget(txtName);
    nameBox->addWidget(Label1);
    nameBox->addWidget(Label2);

    SSFrame2 = named(new QGroupBox(TextByNumber(1853), this), "SSFrame2");
    txtID = named(new QLineEdit(SSFrame2), "txtID");
    // Two characters are enough for the highest number, 10.
    txtID->setMaxLength(2);
    txtID->setFixedWidth(Twips(600));
    Label3 = named(new QLabel(TextByNumber(211), SSFrame2), "Label3");
    Label4 = named(new QLabel(TextByNumber(210), SSFrame2), "Label4");
    auto *idBox = new QVBoxLayout(SSFrame2);
    idBox->addWidget(txtID);
    idBox->addWidget(Label3);
    idBox->addWidget(Label4);
    for (QLineEdit *box : {txtName, txtID})
        box->setFont(boldFont(box->font()));

    Label5 = named(new QLabel(TextByNumber(212), this), "Label5");
    lstProjects = named(new QListWidget(this), "lstProjects");
    // Entries are ordered by their text, which begins with the number part. A new or renamed entry
    // can land on any row, so look entries up by number or name and don't keep row numbers.
    lstProjects->setSortingEnabled(true);
    lstProjects->setFont(boldFont(lstProjects->font()));
    lstProjects->setMinimumSize(Twips(3000), Twips(2400));

    cmdAdd = named(new QPushButton(TextByNumber(1845), this), "cmdAdd");
    cmdChange = named(new QPushButton(TextByNumber(1854), this), "cmdChange");
    cmdDelete = named(new QPushButton(TextByNumber(197), this), "cmdDelete");
    cmdCancel = named(new QPushButton(TextByNumber(226), this), "cmdCancel");
    cmdHelp = named(new QPushButton(this), "cmdHelp");
    SetHelpCaption(cmdHelp);
    pnlStatus = named(new QLabel(this), "pnlStatus");
    pnlStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlStatus->setMinimumHeight(Twips(330));

    auto *grid = new QGridLayout(this);
    grid->addWidget(SSFrame1, 0, 0);
    grid->addWidget(SSFrame2, 1, 0);
    auto *right = new QVBoxLayout;
    right->addWidget(Label5);
    right->addWidget(lstProjects);
    grid->addLayout(right, 0, 1, 2, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {cmdAdd, cmdChange, cmdDelete, cmdCancel, cmdHelp}) {
        // Buttons in a QDialog are auto-default unless told otherwise; without this, Enter in one
        // of the boxes could press a command.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->addWidget(pnlStatus, 3, 0, 1, 2);

    // Every key reaches the window in upper case; the ID box takes digits and points only.
    TypeUpperCase(txtName);
    TypeNumberKeys(txtID);

    connect(cmdAdd, &QPushButton::clicked, this, &frmProjects::cmdAdd_Click);
    connect(cmdChange, &QPushButton::clicked, this, &frmProjects::cmdChange_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmProjects::cmdDelete_Click);
    // Closing has nothing to save or undo, since add, change and delete have each written to the
    // database already.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
    connect(lstProjects, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_selectingByCode)
            lstProjects_Click();
    });

    FillProjectList(lstProjects, 1);
    // The window opens with no entry selected and none current, so Change and Delete refuse until
    // the user picks one.
    lstProjects->clearSelection();
    lstProjects->setCurrentRow(-1);
    CentreOnScreen(this);
}

QString frmProjects::name() const
{
    return txtName->text().trimmed();
}

// Returns the list's own item, or null when no entry carries the number. The pointer is dead once
// that entry is deleted, as a rename does.
QListWidgetItem *frmProjects::entryOfNumber(int number) const
{
    for (int i = 0; i < lstProjects->count(); ++i)
        if (lstProjects->item(i)->data(ItemDataRole).toInt() == number)
            return lstProjects->item(i);
    return nullptr;
}

QListWidgetItem *frmProjects::entryOfName(const QString &wanted) const
{
    for (int i = 0; i < lstProjects->count(); ++i)
        if (ProjectNamePart(lstProjects->item(i)->text()) == wanted) // exact: case counts
            return lstProjects->item(i);
    return nullptr;
}

// The visible number is made from idText, while lookups use number, so both must stand for the
// same project: "7", "NORTH" and 7 give an entry showing the number part of "7", a tab and NORTH,
// found under 7.
void frmProjects::addEntry(const QString &idText, const QString &projectName, int number)
{
    auto *entry = new QListWidgetItem(ProjectNumberPart(idText) + QLatin1Char('\t') + projectName);
    entry->setData(ItemDataRole, number);
    lstProjects->addItem(entry);
}

// Highlights an entry without filling the boxes, so what the user typed survives. The flag always
// ends up false, even if the caller had set it, so a caller with more quiet work to do must set it
// again afterwards.
void frmProjects::selectQuietly(QListWidgetItem *entry)
{
    m_selectingByCode = true;
    lstProjects->setCurrentItem(entry);
    if (entry)
        entry->setSelected(true);
    m_selectingByCode = false;
}

void frmProjects::refreshEntryScreen()
{
    if (!AbstractOpen)
        return;
    EntryScreen &entry = subsystems::entry();
    entry.RefillProjectList();
    entry.HighLightProjects();
}

// Also runs when a selection is cleared. The current item can then remain without being selected,
// and the boxes keep their contents. The ID box gets the stored number, not the formatted number
// part of the entry's text.
void frmProjects::lstProjects_Click()
{
    QListWidgetItem *entry = lstProjects->currentItem();
    if (!entry || !entry->isSelected())
        return;
    txtName->setText(ProjectNamePart(entry->text()).trimmed());
    txtID->setText(QString::number(entry->data(ItemDataRole).toInt()));
}

void frmProjects::cmdAdd_Click()
{
    pnlStatus->clear();
    const QString idText = txtID->text().trimmed();
    // The range comes before the empty test: "0" is out of range, "" only missing.
    if (!idText.isEmpty()) {
        const double value = LeadingValue(idText);
        // Compared before any rounding: 0.5 is below 1 and refused, 10 passes, 11 is refused.
        if (value < LowestId || value > HighestId) {
            MsgBox(TextByNumber(1122), MsgStyle::Critical, ProgramTitle());
            return;
        }
    }
    const QString projectName = name();
    if (idText.isEmpty() || projectName.isEmpty()) {
        pnlStatus->setText(TextByNumber(1123));
        return;
    }
    const int number = ProjectNumberInBox(idText).value_or(0);
    for (int i = 0; i < lstProjects->count(); ++i) {
        QListWidgetItem *entry = lstProjects->item(i);
        // Either match is enough: adding 3 NORTH is refused if 3 SOUTH or 5 NORTH is listed. The
        // first clash in list order is highlighted, and the boxes stay as typed for correction.
        if (entry->data(ItemDataRole).toInt() == number || ProjectNamePart(entry->text()) == projectName) {
            selectQuietly(entry);
            MsgBox(TextByNumber(1124), MsgStyle::Critical, TextByNumber(1125));
            return;
        }
    }
    try {
        AddProject(projectName, qint16(number));
    } catch (const std::exception &error) {
        reportFailure(error, 1125);
        return;
    }
    addEntry(idText, projectName, number);
    refreshEntryScreen();
    // Ready for the next project, as at the opening: the boxes empty (what
    // is typed next starts afresh instead of running on from the last name
    // and number) and no entry highlighted; the new entry stays the list's
    // current one, so a click on it fills the boxes again.
    selectQuietly(entryOfNumber(number));
    // Set again because selectQuietly has just reset it.
    m_selectingByCode = true;
    lstProjects->clearSelection();
    m_selectingByCode = false;
    txtID->clear();
    txtName->clear();
    txtID->setFocus();
}

// The number in the ID box decides which project is renamed; the highlighted entry only has to
// exist. With 3 highlighted and 5 typed, project 5 gets the new name.
void frmProjects::cmdChange_Click()
{
    if (lstProjects->selectedItems().isEmpty()) {
        MsgBox(TextByNumber(1126), MsgStyle::OKOnly, ProgramTitle());
        return;
    }
    const std::optional<int> number = ProjectNumberInBox(txtID->text());
    if (!number || !entryOfNumber(*number)) {
        MsgBox(TextByNumber(1127), MsgStyle::Critical, TextByNumber(1128));
        return;
    }
    const QString projectName = name();
    if (projectName.isEmpty()) {
        pnlStatus->setText(TextByNumber(1123));
        return;
    }
    // The project's own entry takes part: a rename to the current name is refused too.
    if (QListWidgetItem *clash = entryOfName(projectName)) {
        selectQuietly(clash);
        MsgBox(TextByNumber(1129), MsgStyle::Critical, TextByNumber(1130));
        return;
    }
    try {
        // A false result means nothing was renamed; it gets the same message as a number not in
        // the list, and the entry stays.
        if (!RenameProject(qint16(*number), projectName)) {
            MsgBox(TextByNumber(1127), MsgStyle::Critical, TextByNumber(1128));
            return;
        }
    } catch (const std::exception &error) {
        reportFailure(error, 1130);
        return;
    }
    m_selectingByCode = true; // the list's selection moves while the entry goes
    // Deleting an item also takes it out of the widget. The entry is replaced instead of edited,
    // and addEntry puts the new text in its sorted place.
    delete entryOfNumber(*number);
    m_selectingByCode = false;
    addEntry(txtID->text().trimmed(), projectName, *number);
    selectQuietly(entryOfNumber(*number));
    refreshEntryScreen();
}

// As with a rename, the ID box picks the project. Two questions must be answered before the
// database is touched, and the entry goes only after DeleteProject returns 0.
void frmProjects::cmdDelete_Click()
{
    if (lstProjects->selectedItems().isEmpty()) {
        MsgBox(TextByNumber(1126), MsgStyle::OKOnly, ProgramTitle());
        return;
    }
    const std::optional<int> number = ProjectNumberInBox(txtID->text());
    // Null covers both an unreadable number and one that is not in the list.
    QListWidgetItem *entry = number ? entryOfNumber(*number) : nullptr;
    if (!entry) {
        MsgBox(TextByNumber(2401), MsgStyle::Critical, TextByNumber(1133));
        return;
    }
    // Copied now because the closing message still needs the name after the box has been cleared.
    const QString shownName = txtName->text();
    const QString paragraph = QStringLiteral("\n\n");
    if (MsgBox(TextByNumber(1131) + QLatin1Char(' ') + shownName + QLatin1Char('.') + paragraph + TextByNumber(1132),
               MsgStyle::Information | MsgStyle::OKCancel, TextByNumber(1133))
        != MsgAnswer::OK)
        return;
    if (MsgBox(TextByNumber(810), MsgStyle::YesNo, QStringLiteral("DELETE?")) != MsgAnswer::Yes)
        return;
    qint16 members = 0;
    try {
        members = DeleteProject(qint16(*number), 2);
    } catch (const std::exception &error) {
        reportFailure(error, 1133);
        return;
    }
    // A count other than 0 is reported as a refusal: the entry and both boxes stay as they were.
    if (members != 0) {
        MsgBox(TextByNumber(1134) + QLatin1Char(' ') + QString::number(members) + TextByNumber(1135)
                   + QLatin1Char(' ') + shownName + QLatin1Char('.') + paragraph + TextByNumber(1136),
               MsgStyle::Critical, TextByNumber(1133));
        return;
    }
    // Removing the entry can move the selection to a neighbour, whose name and number would
    // otherwise be put in the boxes.
    m_selectingByCode = true;
    delete entry;
    m_selectingByCode = false;
    txtName->clear();
    txtID->clear();
    MsgBox(TextByNumber(826) + QLatin1Char(' ') + shownName + TextByNumber(827), MsgStyle::OKOnly, ProgramTitle());
    refreshEntryScreen();
}
