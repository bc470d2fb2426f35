/*
 * Keeps the list of display types: a name is typed or picked from the list, then added or deleted.
 * Both actions change the stored display types first and the list only after that has worked, so a
 * failure leaves the list as it was. Each list entry carries the id of its display type under
 * ItemDataRole, which the delete uses to name the stored one. While an abstract is open, both also
 * have the entry screen refill its own list, with DisplayListChange set for that call and cleared
 * at the end.
 */
#include "frmDispType.h"
#include "HelpButton.h"

#include "DisplayTypeStore.h"
#include "KeyPreview.h"
#include "ListRoutines.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ShellErrors.h"
#include "Subsystems.h"
#include "WindowGeometry.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int HelpTopic = 10160;

// Names the widget and returns it with its own type, so that creating, naming and assigning fit in
// one expression.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

void reportFailure(const std::exception &error)
{
    MsgBox(TextByNumber(2400) + QLatin1Char(' ') + DescribeError(error).description, MsgStyle::Critical);
}

// Leaving the name box trims it.
class TrimOnLeave : public QObject
{
public:
    using QObject::QObject;
    // Returning false lets the box still handle the event itself; returning true would swallow it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            if (auto *box = qobject_cast<QLineEdit *>(watched))
                box->setText(box->text().trimmed());
        return false;
    }
};

} // namespace

frmDispType::frmDispType(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDispType"));
    setModal(true);
    setWindowTitle(TextByNumber(187));

    Label5 = named(new QLabel(TextByNumber(191), this), "Label5");
    lstDisplays = named(new QListWidget(this), "lstDisplays");
    // With sorting on, a new entry lands at its sorted place and not at the end, so later code
    // holds on to the entry and not to a row number.
    lstDisplays->setSortingEnabled(true);
    lstDisplays->setMinimumSize(Twips(2800), Twips(2400));
    SSFrame1 = named(new QGroupBox(TextByNumber(1844), this), "SSFrame1");
    txtName = named(new QLineEdit(SSFrame1), "txtName");
    txtName->setMaxLength(15);
    Label1 = named(new QLabel(TextByNumber(189), SSFrame1), "Label1");
    Label2 = named(new QLabel(TextByNumber(188), SSFrame1), "Label2");
    for (QWidget *bold : {static_cast<QWidget *>(lstDisplays), static_cast<QWidget *>(txtName)}) {
        QFont font = bold->font();
        font.setBold(true);
        bold->setFont(font);
    }
    auto *frame = new QVBoxLayout(SSFrame1);
    frame->addWidget(txtName);
    frame->addWidget(Label1);
    frame->addWidget(Label2);

    cmdAdd = named(new QPushButton(TextByNumber(1845), this), "cmdAdd");
    cmdDelete = named(new QPushButton(TextByNumber(197), this), "cmdDelete");
    cmdCancel = named(new QPushButton(TextByNumber(226), this), "cmdCancel");
    cmdHelp = named(new QPushButton(this), "cmdHelp");
    SetHelpCaption(cmdHelp);
    pnlStatus = named(new QLabel(this), "pnlStatus");
    pnlStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlStatus->setMinimumHeight(Twips(330));

    auto *grid = new QGridLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(SSFrame1);
    for (QPushButton *button : {cmdAdd, cmdDelete, cmdCancel, cmdHelp}) {
        // Without this, Enter in the name box could press one of these buttons, since push buttons
        // in a dialog are auto-default.
        button->setAutoDefault(false);
        left->addWidget(button);
    }
    left->addStretch();
    grid->addLayout(left, 0, 0, 2, 1);
    grid->addWidget(Label5, 0, 1);
    grid->addWidget(lstDisplays, 1, 1);
    grid->addWidget(pnlStatus, 2, 0, 1, 2);

    TypeUpperCase(txtName);
    // The filter is a child of the box it watches and is deleted together with it.
    txtName->installEventFilter(new TrimOnLeave(txtName));
    connect(cmdAdd, &QPushButton::clicked, this, &frmDispType::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDispType::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
    connect(lstDisplays, &QListWidget::itemClicked, this, &frmDispType::lstDisplays_Click);

    // Selecting by program does not emit itemClicked, so the name box is filled by a direct call.
    if (FillDisplayTypeList(lstDisplays, false) >= 0)
        lstDisplays_Click();
    CentreOnScreen(this);
}

void frmDispType::lstDisplays_Click()
{
    if (QListWidgetItem *entry = lstDisplays->currentItem())
        txtName->setText(entry->text());
}

void frmDispType::cmdAdd_Click()
{
    pnlStatus->clear();
    // Trimmed here as well, because TrimOnLeave acts only when the box loses the focus.
    const QString name = txtName->text().trimmed();
    if (name.isEmpty()) {
        pnlStatus->setText(TextByNumber(820));
        return;
    }
    // A name already listed is refused before anything is stored, and its entry is selected to
    // show the user where it is.
    for (int i = 0; i < lstDisplays->count(); ++i) {
        if (lstDisplays->item(i)->text() == name) { // exact: case and blanks count
            lstDisplays->setCurrentRow(i);
            MsgBox(TextByNumber(821), MsgStyle::Critical, TextByNumber(822));
            return;
        }
    }
    qint16 id = 0;
    try {
        id = AddDisplayType(name);
    } catch (const std::exception &error) {
        reportFailure(error);
        return;
    }
    auto *entry = new QListWidgetItem(name);
    // The id goes into the entry before it joins the list; cmdDelete_Click reads it from there.
    entry->setData(ItemDataRole, int(id));
    lstDisplays->addItem(entry);
    // DisplayListChange holds "Add" while the entry screen refills and until the new entry is
    // current, so it must not be cleared any earlier.
    if (AbstractOpen) {
        DisplayListChange = QStringLiteral("Add");
        subsystems::entry().RefillDisplayTypeList();
    }
    lstDisplays->setCurrentItem(entry);
    DisplayListChange.clear();
}

void frmDispType::cmdDelete_Click()
{
    // Something must be selected, but the name box decides which display type goes: the loop below
    // looks for the entry with exactly that text.
    if (lstDisplays->selectedItems().isEmpty()) {
        MsgBox(TextByNumber(823));
        return;
    }
    const QString name = txtName->text();
    QListWidgetItem *entry = nullptr;
    for (int i = 0; i < lstDisplays->count() && !entry; ++i)
        if (lstDisplays->item(i)->text() == name)
            entry = lstDisplays->item(i);
    if (!entry) {
        MsgBox(TextByNumber(824), MsgStyle::Critical, TextByNumber(825));
        return;
    }
    // Nothing has been changed up to here, so any answer but Yes leaves everything as it was.
    if (MsgBox(TextByNumber(810), MsgStyle::YesNo, QStringLiteral("DELETE?")) != MsgAnswer::Yes)
        return;
    try {
        DeleteDisplayType(QString::number(entry->data(ItemDataRole).toInt()));
    } catch (const std::exception &error) {
        reportFailure(error);
        return;
    }
    // Deleting a QListWidgetItem also takes it out of its list. The name was copied before, so the
    // message below can still show it.
    delete entry;
    txtName->clear();
    MsgBox(TextByNumber(257) + QStringLiteral("  ") + name + TextByNumber(827));
    if (AbstractOpen) {
        // Unlike after an add, the entry screen refills with DisplayListChange empty.
        DisplayListChange.clear();
        subsystems::entry().RefillDisplayTypeList();
    }
    DisplayListChange.clear();
}
