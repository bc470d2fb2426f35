/*
 * Lets the user arrange the fields of a delimited export by moving entries between a list of
 * available fields and an ordered list of chosen ones. Choosing an export type empties the chosen
 * list and loads the stored fields of that type. Saving writes the list either under a new number
 * or over the current type. ExportTypeID holds the current type throughout, with -1 meaning that
 * none is chosen. Storage work runs through stored(), which turns an exception into a message so
 * that the window stays open.
 */
#include "frmExtract.h"
#include "HelpButton.h"

#include "ExportState.h"
#include "ExtractFieldSets.h"
#include "ListRoutines.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "WindowGeometry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace {

// Sets the object name, by which findChild can look a widget up, and hands the same pointer back,
// so that creating, naming and assigning fit in one expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

frmExtract::frmExtract(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmExtract"));
    setModal(true);
    Label1 = named(new QLabel, "Label1");
    Label2 = named(new QLabel, "Label2");
    Label3 = named(new QLabel, "Label3");
    Label4 = named(new QLabel, "Label4");
    lblProject = named(new QLabel, "lblProject");
    SSPanel5 = named(new QLabel, "SSPanel5");
    SSPanel5->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SSPanel5->setAlignment(Qt::AlignCenter);
    lstExtracts = named(new QListWidget, "lstExtracts");
    lstFrom = named(new QListWidget, "lstFrom");
    lstTo = named(new QListWidget, "lstTo");
    lstExtracts->setFixedWidth(Twips(1000));
    for (QListWidget *list : {lstFrom, lstTo})
        list->setMinimumSize(Twips(4400), Twips(4800));
    cmdClear = named(new QPushButton, "cmdClear");
    cmdAdd = named(new QPushButton(QStringLiteral(">")), "cmdAdd");
    cmdDel = named(new QPushButton(QStringLiteral("<")), "cmdDel");
    cmdUp = named(new QPushButton(QStringLiteral("\u25B2")), "cmdUp");
    cmdDown = named(new QPushButton(QStringLiteral("\u25BC")), "cmdDown");
    cmdSaveAs = named(new QPushButton, "cmdSaveAs");
    cmdApply = named(new QPushButton, "cmdApply");
    cmdCancel = named(new QPushButton, "cmdCancel");
    cmdHelp = named(new QPushButton, "cmdHelp");

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(lstExtracts, 1, 0, 3, 1);
    grid->addWidget(Label1, 0, 1);
    grid->addWidget(lstFrom, 1, 1, 3, 1);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(cmdAdd);
    moves->addWidget(cmdDel);
    moves->addStretch();
    grid->addLayout(moves, 1, 2, 3, 1);
    grid->addWidget(Label2, 0, 3);
    grid->addWidget(lstTo, 1, 3, 3, 1);
    auto *order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(cmdUp);
    order->addWidget(SSPanel5);
    order->addWidget(cmdDown);
    order->addStretch();
    grid->addLayout(order, 1, 4, 3, 1);
    grid->addWidget(lblProject, 4, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Label3);
    buttons->addWidget(cmdClear);
    buttons->addStretch();
    for (QPushButton *b : {cmdSaveAs, cmdApply, cmdCancel, cmdHelp})
        buttons->addWidget(b);
    grid->addLayout(buttons, 5, 0, 1, 5);
    SSPanel5->setWordWrap(true);
    SSPanel5->setFixedWidth(Twips(1100));

    // Bound to the current row rather than to a click, so the keyboard and the setCurrentItem in
    // cmdSaveAs_Click load a type as well. Row -1 means nothing is current, and lstExtracts_Click
    // would then dereference a null item.
    connect(lstExtracts, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lstExtracts_Click();
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { moveWithin(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { moveWithin(+1); });
    connect(cmdSaveAs, &QPushButton::clicked, this, [this] { cmdSaveAs_Click(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        ExtractCancel = true;
        close();
    });

    LoadFormTexts();
    // The available fields must be in lstFrom before a type can be chosen, because
    // LoadExportTypeFields works on both lists.
    fillFrom();
    ExportTypeID = -1;
    stored([this] { FillExportTypeList(lstExtracts); });
    adjustSize();
    CentreOnScreen(this);
}

// lblProject starts as the bare caption. lstExtracts_Click later appends the number, giving for
// type 7 the caption followed by " #7".
void frmExtract::LoadFormTexts()
{
    setWindowTitle(TextByNumber(1955));
    Label4->setText(TextByNumber(1948));
    Label1->setText(TextByNumber(1950));
    Label2->setText(TextByNumber(1949));
    lblProject->setText(TextByNumber(107));
    Label3->setText(TextByNumber(194));
    cmdClear->setText(TextByNumber(194));
    cmdAdd->setToolTip(TextByNumber(1954));
    cmdDel->setToolTip(TextByNumber(1951));
    SSPanel5->setText(TextByNumber(196));
    cmdSaveAs->setText(TextByNumber(225));
    cmdSaveAs->setToolTip(TextByNumber(1959));
    cmdApply->setText(TextByNumber(268));
    cmdApply->setToolTip(TextByNumber(1953));
    cmdCancel->setText(TextByNumber(269));
    cmdCancel->setToolTip(TextByNumber(1952));
    SetHelpCaption(cmdHelp);
}

void frmExtract::fillFrom()
{
    // Text items and fields kept out of the lists are never exported delimited.
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i) {
        // Only the first letter counts, in either case, so "x1" is skipped just as "X" is. An
        // empty type matches neither letter and stays in.
        const QString type = CurrentLayout->FieldType(i).left(1).toUpper();
        const QString description = CurrentLayout->FieldDescription(i);
        if (type == QLatin1String("X") || type == QLatin1String("E") || description == QLatin1String("NA"))
            continue;
        auto *entry = new QListWidgetItem(description, lstFrom);
        // The entry shows only the description, so the layout's field number is kept as item data.
        // It is the number from FieldNumber, not the loop index i.
        entry->setData(ItemDataRole, int(CurrentLayout->FieldNumber(i)));
    }
}

// Runs the given action and returns true if it finished. A std::exception is shown with its text
// and gives false, so callers can hold back whatever depends on success. Used for reading as well
// as writing.
bool frmExtract::stored(const std::function<void()> &write)
{
    try {
        write();
        return true;
    } catch (const std::exception &e) {
        MsgBox(TextByNumber(2258) + QString::fromUtf8(e.what()), MsgStyle::Critical, TextByNumber(1955));
        return false;
    }
}

void frmExtract::lstExtracts_Click()
{
    ExportTypeID = lstExtracts->currentItem()->data(ItemDataRole).toInt();
    lblProject->setText(TextByNumber(107) + QStringLiteral(" #") + QString::number(ExportTypeID));
    // Sends the fields of the type shown before back to lstFrom, so that the new type is loaded
    // into an empty lstTo with the full choice of fields on the other side.
    cmdClear_Click();
    stored([this] { LoadExportTypeFields(ExportTypeID, lstFrom, lstTo); });
}

void frmExtract::cmdAdd_Click()
{
    // An entry can be current without being selected, so both are tested before anything moves.
    if (!lstFrom->currentItem() || !lstFrom->currentItem()->isSelected()) {
        MsgBox(TextByNumber(1040), MsgStyle::OKOnly, TextByNumber(1041));
        return;
    }
    // The field goes in just after the current entry of lstTo: with row 2 current it is given
    // place 3. With nothing current it goes to place 0, the top.
    const QListWidgetItem *below = lstTo->currentItem();
    MoveListItem(lstFrom, lstTo, below ? lstTo->row(below) + 1 : 0);
}

void frmExtract::cmdDel_Click()
{
    if (!lstTo->currentItem() || !lstTo->currentItem()->isSelected()) {
        MsgBox(TextByNumber(1040), MsgStyle::OKOnly, TextByNumber(1041));
        return;
    }
    MoveListItem(lstTo, lstFrom, -1);
}

// Empties lstTo from the bottom up, so a removal never shifts the rows still to be visited: three
// entries go as rows 2, 1, 0. MoveListItem is told no row to take, hence each entry is made
// current first. Ending with no current row makes the next added field start at the top.
void frmExtract::cmdClear_Click()
{
    lstTo->setCurrentRow(-1);
    for (int r = lstTo->count() - 1; r >= 0; --r) {
        lstTo->setCurrentRow(r);
        MoveListItem(lstTo, lstFrom, -1);
    }
    lstTo->setCurrentRow(-1);
}

void frmExtract::moveWithin(int offset)
{
    // Nothing happens without a current entry or when the step would leave the list. With four
    // entries, row 3 cannot go down, since 3 + 1 reaches the count.
    const int row = lstTo->currentRow();
    if (row < 0 || row + offset < 0 || row + offset >= lstTo->count())
        return;
    // Put back one less when the place lies after the entry's own.
    MoveListItem(lstTo, lstTo, offset < 0 ? row - 1 : row + 2);
}

void frmExtract::cmdSaveAs_Click()
{
    int n = 0;
    // Getting the number and saving under it form one action. If either throws, the function
    // returns before ExportTypeID or the list of types has changed.
    if (!stored([&] {
            n = NewExportTypeNumber();
            SaveExportTypeFields(n, lstTo);
        }))
        return;
    ExportTypeID = n;
    auto *entry = new QListWidgetItem(QString::number(n), lstExtracts);
    // The number has to be on the entry before it becomes current. setCurrentItem fires the row
    // handler, which reads it and reloads lstTo from what was just stored.
    entry->setData(ItemDataRole, n);
    lstExtracts->setCurrentItem(entry);
}

void frmExtract::cmdApply_Click()
{
    // Until a type is picked or made there is no number to save under.
    if (ExportTypeID == -1) {
        MsgBox(TextByNumber(1960), MsgStyle::Critical, TextByNumber(1961));
        return;
    }
    // The window is accepted only after the save succeeded. A failed one leaves it open with the
    // arrangement still in lstTo.
    if (stored([this] { SaveExportTypeFields(ExportTypeID, lstTo); }))
        accept();
}
