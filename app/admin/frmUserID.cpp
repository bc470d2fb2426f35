/*
 * Maintains the user table through a small state machine made of m_operation and m_step. The Add
 * button and the option buttons choose the operation, the focus handlers check the name and the
 * user ID, and submitPassword carries out one step for each entry in the password box. eventFilter
 * feeds it with the user's focus moves and the Enter key, while moveFocus keeps the window's own
 * moves out. LoginUserID, a global, carries the ID being worked on; CurrentUserID changes only
 * after that user's password has been verified.
 */
#include "frmUserID.h"
#include "UserListDelegate.h"
#include "HelpButton.h"

#include "DatabaseOpening.h"
#include "KeyPreview.h"
#include "MainPanels.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramSettings.h"
#include "ProgramState.h"
#include "StoredPassword.h"
#include "Subsystems.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

constexpr int HelpTopic = 10170;

template <typename T>
T *named(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *widget = new T(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QLabel *label(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

// Call this only with a focus event, as the cast is unchecked. Focus also leaves a box when a
// message box or another window takes over, or when a popup menu opens; counting those as moves
// would submit a password step each time a message appeared.
bool movedByUser(const QEvent *event)
{
    const auto reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// A menu caption used as a title: without its access-key mark.
QString withoutAccessKey(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

bool isFactoryUser(const QString &id)
{
    return id.trimmed() == ReadFactoryDefaultUserIDSetting();
}

} // namespace

frmUserID::frmUserID(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmUserID"));
    setModal(true);
    setFixedSize(Twips(9000), Twips(5160));
    setWindowTitle(TextByNumber(114));

    label(this, QStringLiteral("Select user then select option for change or Add New:"), TwipsRect(120, 120, 8760, 255));
    const QStringList options = {QStringLiteral("&Delete User "), QStringLiteral("Change &Password"),
                                 QStringLiteral("Change Current &User")};
    const QStringList tips = {QStringLiteral("Select user before 'Delete User'"),
                              QStringLiteral("Select user before 'Change Password'"),
                              QStringLiteral("Select user before 'Change Current User'")};
    for (int i = 0; i < 3; ++i) {
        optUserID[i] = named<QRadioButton>(this, QStringLiteral("optUserID_%1").arg(i), TwipsRect(120 + i * 2960, 420, 2800, 315));
        optUserID[i]->setText(options[i]);
        optUserID[i]->setToolTip(tips[i]);
        // Qt does not let the checked button of an exclusive group be unchecked by code, and
        // lstName_Click and startChange must be able to clear all three. optUserID_Click therefore
        // keeps the choice single by itself.
        optUserID[i]->setAutoExclusive(false);
        connect(optUserID[i], &QRadioButton::clicked, this, [this, i] { optUserID_Click(i); });
    }

    label(this, QStringLiteral("User "), TwipsRect(120, 840, 3600, 255));
    lstName = named<QListWidget>(this, QStringLiteral("lstName"), TwipsRect(120, 1100, 3600, 3360));
    lstName->setSortingEnabled(true);
    ShowUsersInColumns(lstName);

    fraPass = named<QGroupBox>(this, QStringLiteral("fraPass"), TwipsRect(3900, 840, 4980, 3620));
    lblTitle = named<QLabel>(fraPass, QStringLiteral("lblTitle"), TwipsRect(120, 240, 4740, 285));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    label(fraPass, TextByNumber(116), TwipsRect(120, 600, 1860, 255));
    txtName = named<QLineEdit>(fraPass, QStringLiteral("txtName"), TwipsRect(2040, 560, 2820, 315));
    txtName->setMaxLength(25);
    auto *nameRule = label(fraPass, TextByNumber(115), TwipsRect(2040, 900, 2820, 480));
    nameRule->setWordWrap(true);
    label(fraPass, TextByNumber(111), TwipsRect(120, 1500, 1860, 255));
    txtUser = named<QLineEdit>(fraPass, QStringLiteral("txtUser"), TwipsRect(2040, 1460, 700, 315));
    txtUser->setMaxLength(3);
    label(fraPass, TextByNumber(118), TwipsRect(2040, 1800, 2820, 255));
    lblPassword = named<QLabel>(fraPass, QStringLiteral("lblPassword"), TwipsRect(120, 2160, 1860, 600));
    lblPassword->setWordWrap(true);
    txtPass = named<QLineEdit>(fraPass, QStringLiteral("txtPass"), TwipsRect(2040, 2300, 1300, 315));
    // With the lower limit in submitPassword, a new password has 4 to 7 characters. The user ID
    // box takes 3 and txtPass_GotFocus asks for at least 3, so an ID has exactly 3.
    txtPass->setMaxLength(7);
    txtPass->setEchoMode(QLineEdit::Password);
    label(fraPass, TextByNumber(117), TwipsRect(2040, 2640, 2820, 255));

    label(this, TextByNumber(120), TwipsRect(120, 4620, 2100, 315));
    pnlUser = named<QLabel>(this, QStringLiteral("pnlUser"), TwipsRect(2280, 4600, 900, 335));
    pnlUser->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cmdAdd = named<QPushButton>(this, QStringLiteral("cmdAdd"), TwipsRect(3900, 4560, 1600, 435));
    cmdAdd->setText(TextByNumber(1810));
    cmdAdd->setToolTip(QStringLiteral("Select to add new user."));
    cmdCancel = named<QPushButton>(this, QStringLiteral("cmdCancel"), TwipsRect(5600, 4560, 1600, 435));
    cmdCancel->setText(TextByNumber(226));
    cmdHelp = named<QPushButton>(this, QStringLiteral("cmdHelp"), TwipsRect(7300, 4560, 1580, 435));
    SetHelpCaption(cmdHelp);
    for (QPushButton *button : {cmdAdd, cmdCancel, cmdHelp})
        button->setAutoDefault(false); // Enter belongs to the password box

    TypeUpperCase(txtName);
    TypeUpperCase(txtUser, Blanks::Dropped);
    TypeUpperCase(txtPass, Blanks::Dropped);
    for (QLineEdit *box : {txtName, txtUser, txtPass})
        box->installEventFilter(this);

    connect(lstName, &QListWidget::itemClicked, this, [this] { lstName_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });

    m_users.load(RegistryConnection);
    fillList();
    shutFraPass();
    pnlUser->setText(CurrentUserID);
    CentreOnScreen(this);
    // A zero delay puts this off until the event loop runs, when the dialog is being shown, so
    // that Add has the focus first.
    QTimer::singleShot(0, cmdAdd, [this] { cmdAdd->setFocus(); }); // activation
}

bool frmUserID::eventFilter(QObject *watched, QEvent *event)
{
    const bool in = event->type() == QEvent::FocusIn, out = event->type() == QEvent::FocusOut;
    // The tests run from left to right, so movedByUser sees focus events only. Focus events still
    // go on to the base class at the end, and the box handles them as usual.
    if ((in || out) && !m_ownFocusMove && movedByUser(event)) {
        if (watched == txtName)
            in ? SetFocusColors(txtName) : txtName_LostFocus();
        else if (watched == txtUser)
            in ? txtUser_GotFocus() : txtUser_LostFocus();
        else if (watched == txtPass && in)
            txtPass_GotFocus();
        else if (watched == txtPass && out)
            submitPassword();
    } else if (watched == txtPass && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            submitPassword();
            // Enter is used up here, so the box and the dialog do not act on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmUserID::moveFocus(QWidget *control)
{
    // The window's own moves run no focus handling: only the person's do.
    m_ownFocusMove = true;
    // setFocus() without a reason sends OtherFocusReason, which movedByUser would accept; the flag
    // is what holds the handlers back. A caller that needs the checks of the new box must
    // therefore run them itself, as startChange does with txtPass_GotFocus.
    control->setFocus();
    m_ownFocusMove = false;
}

void frmUserID::fillList()
{
    lstName->clear();
    for (const UserRow &row : m_users.rows())
        lstName->addItem(UserEntryText(row));
}

// Ends the operation: with None set, entering the ID or password box only brings message 1217 and
// moves the focus to Close.
void frmUserID::shutFraPass()
{
    clearFraPass();
    m_operation = None;
}

// Empties the boxes and forgets the step, the name and both passwords, but leaves m_operation
// alone, so callers can set the operation before or after it. A focusName of 1 also moves to the
// name box and colours it, since moveFocus skips the handler that would do so.
void frmUserID::clearFraPass(int focusName)
{
    for (QLineEdit *box : {txtName, txtUser, txtPass}) {
        box->clear();
        ResetFocusColors(box);
    }
    lblTitle->clear();
    lblPassword->clear();
    m_step = 0;
    m_name.clear();
    m_firstEntry.clear();
    m_storedPassword.clear();
    if (focusName == 1) {
        moveFocus(txtName);
        SetFocusColors(txtName);
    }
}

void frmUserID::cmdAdd_Click()
{
    m_operation = AddNew;
    clearFraPass(1);
    lblTitle->setText(TextByNumber(1208));
}

void frmUserID::lstName_Click()
{
    for (QRadioButton *option : optUserID)
        option->setChecked(false);
}

void frmUserID::optUserID_Click(int index)
{
    // Also checks the clicked button again: without automatic exclusion, a click on a button that
    // is already checked switches it off.
    for (int i = 0; i < 3; ++i)
        optUserID[i]->setChecked(i == index);
    if (index == 0)
        deleteUser();
    else
        startChange(index == 1 ? ChangePassword : ChangeCurrentUser, index == 1 ? 215 : 1216);
}

void frmUserID::startChange(Operation operation, int titleText)
{
    // The current item may exist without being selected, so both are tested before its text is
    // used.
    QListWidgetItem *entry = lstName->currentItem();
    if (!entry || !entry->isSelected()) {
        m_operation = None;
        clearFraPass();
        MsgBox(TextByNumber(1214), MsgStyle::Critical, withoutAccessKey(TextByNumber(titleText)));
        for (QRadioButton *option : optUserID)
            option->setChecked(false);
        return;
    }
    m_operation = operation;
    clearFraPass();
    lblTitle->setText(withoutAccessKey(TextByNumber(titleText)));
    const QString text = entry->text();
    // A list entry holds the name up to the first tab; UserEntryId takes the ID out of the same
    // text.
    txtName->setText(text.section(QLatin1Char('\t'), 0, 0));
    txtUser->setText(UserEntryId(text));
    moveFocus(txtPass);
    // Run by hand because moveFocus suppressed it. It repeats the name and ID checks, loads the
    // stored password and sets step 1; without it the step would stay 0 and submissions would do
    // nothing.
    txtPass_GotFocus();
}

// Refuses to delete the current user or the last remaining one. With nothing selected the ID is
// empty, no row is removed and the list is merely filled again.
void frmUserID::deleteUser()
{
    QListWidgetItem *entry = lstName->currentItem();
    const QString id = entry && entry->isSelected() ? UserEntryId(entry->text()) : QString();
    if (!id.isEmpty() && id == CurrentUserID.trimmed()) {
        MsgBox(TextByNumber(1209) + QStringLiteral("  (") + id + QLatin1Char(')'), MsgStyle::Critical, TextByNumber(1210));
        return;
    }
    if (m_users.rows().size() < 2) {
        MsgBox(QStringLiteral("You can not delete the only user."), MsgStyle::Critical, TextByNumber(1210));
        return;
    }
    if (!id.isEmpty())
        m_users.remove(id);
    fillList();
}

void frmUserID::txtName_LostFocus()
{
    // txtUser_GotFocus tests m_name, not the box, so the name has to be taken over here when the
    // user leaves it.
    m_name = txtName->text().trimmed();
    ResetFocusColors(txtName);
}

void frmUserID::txtUser_GotFocus()
{
    if (m_operation == None) {
        MsgBox(TextByNumber(1217), MsgStyle::Critical);
        moveFocus(cmdCancel);
        return;
    }
    SetFocusColors(txtUser);
    if (m_name.size() < 5) {
        MsgBox(TextByNumber(1218), MsgStyle::Critical);
        moveFocus(txtName);
    }
}

void frmUserID::txtUser_LostFocus()
{
    ResetFocusColors(txtUser);
    LoginUserID = txtUser->text();
}

// The gate to the password steps. It reads the name and ID from their boxes again, sends the user
// back to the one that is too short, and looks the ID up: a new user's ID must not exist yet,
// while the two changes need one that does. When all is in order it sets step 1, so entering the
// box by hand starts the password entries from the beginning.
void frmUserID::txtPass_GotFocus()
{
    if (m_operation == None) {
        MsgBox(TextByNumber(1217), MsgStyle::Critical);
        moveFocus(cmdCancel);
        return;
    }
    m_name = txtName->text().trimmed();
    if (m_name.size() < 5) {
        MsgBox(TextByNumber(1218), MsgStyle::Critical);
        moveFocus(txtName);
        return;
    }
    LoginUserID = txtUser->text();
    if (LoginUserID.size() < 3) {
        MsgBox(TextByNumber(1219), MsgStyle::Critical);
        moveFocus(txtUser);
        return;
    }
    SetFocusColors(txtPass);
    const int row = m_users.find(LoginUserID);
    if (m_operation == AddNew) {
        if (row < 0) {
            lblPassword->setText(TextByNumber(1221));
            m_step = 1;
        } else {
            MsgBox(LoginUserID + TextByNumber(1222), MsgStyle::OKOnly);
            txtUser->clear();
            moveFocus(txtUser);
        }
        return;
    }
    if (row < 0) {
        MsgBox(LoginUserID + TextByNumber(1223), MsgStyle::OKOnly);
        shutFraPass();
        return;
    }
    lblPassword->setText(TextByNumber(m_operation == ChangePassword ? 216 : 1221));
    m_step = 1;
    // Kept for verifies, which compares the entry with this copy and not with the table.
    m_storedPassword = m_users.rows().at(row).password;
}

// Checks an entry against the stored password of LoginUserID. When it matches and CheckPassword
// supplies a rewrite, that value replaces the stored one in the table and in m_storedPassword, so
// the two stay equal. A match resets m_pause; a wrong entry is reported to it.
bool frmUserID::verifies(const QString &entry)
{
    const PasswordCheck check = CheckPassword(entry, m_storedPassword);
    if (check.matches && !check.rewrite.isEmpty()) {
        m_users.setPassword(LoginUserID, check.rewrite);
        m_storedPassword = check.rewrite;
    }
    if (check.matches)
        m_pause.reset();
    else
        m_pause.wrongPassword(this);
    return check.matches;
}

// Goes through moveFocus so that txtPass_GotFocus does not run; that would set m_step back to 1
// between the first entry and its confirmation.
void frmUserID::returnToPassword()
{
    txtPass->clear();
    moveFocus(txtPass);
}

void frmUserID::askToContinue()
{
    const MsgAnswer answer = MsgBox(TextByNumber(1225) + QLatin1Char('\n') + TextByNumber(1226),
                                    MsgStyle::YesNo | MsgStyle::Question);
    if (answer == MsgAnswer::No) {
        shutFraPass();
        moveFocus(cmdCancel);
        return;
    }
    returnToPassword();
}

void frmUserID::submitPassword()
{
    // The message boxes below run their own event loop, and a focus change can arrive before this
    // call has ended. Each case leaves by break, so that the flag is cleared at the end.
    if (m_submitting)
        return;
    m_submitting = true;
    const QString entry = txtPass->text();
    const auto mismatch = [this] {
        MsgBox(TextByNumber(1227), MsgStyle::Critical, TextByNumber(1228));
        shutFraPass();
    };
    // Operation and step make one number: changing a password (2) at step 3 gives 23, and adding a
    // user (1) at step 1 gives 11. Step 0 gives 10, 20 or 30, which match no case, so an entry
    // does nothing until txtPass_GotFocus has set step 1.
    const int stepKey = m_operation * 10 + m_step;
    switch (stepKey) {
    // The first entry of a new password, shared by both operations. Adding goes from 11 to 12,
    // changing from 22 to 23, and the next entry must repeat this one. Fewer than 4 characters
    // leave the step as it is, and the user may try again or give up.
    case AddNew * 10 + 1:
    case ChangePassword * 10 + 2:
        if (entry.size() < 4) {
            askToContinue();
            break;
        }
        m_firstEntry = entry;
        lblPassword->setText(m_operation == AddNew ? TextByNumber(1224) : QStringLiteral("Confirm Password"));
        m_step += 1;
        returnToPassword();
        break;
    case AddNew * 10 + 2:
        if (entry != m_firstEntry) {
            mismatch();
            break;
        }
        {
            // Built before shutFraPass, which clears m_name.
            const UserRow row{LoginUserID, m_name, HashPassword(entry)};
            m_users.add(row);
            lstName->addItem(UserEntryText(row));
            // The list sorts itself, so the new entry is searched for by its text instead of being
            // expected at the end.
            const auto found = lstName->findItems(UserEntryText(row), Qt::MatchExactly);
            if (!found.isEmpty())
                lstName->setCurrentItem(found.first());
        }
        shutFraPass();
        moveFocus(cmdCancel);
        break;
    case ChangePassword * 10 + 1:
        // A wrong old password may be tried again at the same step. Changing the current user is
        // stricter: there a wrong password ends the operation.
        if (!verifies(entry)) {
            const MsgAnswer answer = MsgBox(TextByNumber(1229) + QLatin1Char('\n') + TextByNumber(1230),
                                            MsgStyle::YesNo | MsgStyle::Question);
            if (answer == MsgAnswer::No) {
                shutFraPass();
                moveFocus(cmdCancel);
            } else {
                returnToPassword();
            }
            break;
        }
        lblPassword->setText(TextByNumber(761));
        m_step = 2;
        returnToPassword();
        break;
    case ChangePassword * 10 + 3:
        if (entry != m_firstEntry) {
            mismatch();
            break;
        }
        m_users.setPassword(LoginUserID, HashPassword(entry));
        MsgBox(TextByNumber(1231), MsgStyle::OKOnly);
        shutFraPass();
        moveFocus(cmdCancel);
        break;
    case ChangeCurrentUser * 10 + 1:
        if (!verifies(entry)) {
            mismatch();
            break;
        }
        // Reached only after verifies accepted the entry. The ID goes through FixedUserID first,
        // and the label here and the main window's panel then show the same value.
        CurrentUserID = FixedUserID(LoginUserID);
        pnlUser->setText(CurrentUserID);
        ShowOnMainPanel(QStringLiteral("pnlUserID"), CurrentUserID);
        shutFraPass();
        moveFocus(cmdCancel);
        break;
    default:
        break;
    }
    m_submitting = false;
}

// Serves the Close button, Escape and the close box. Any current user other than the factory
// default closes the window at once; with the default, No keeps it open and Yes closes the
// databases and leaves a reason for the caller.
void frmUserID::cmdCancel_Click()
{
    if (!m_endReason.isEmpty())
        return;
    if (!isFactoryUser(CurrentUserID)) {
        accept();
        return;
    }
    const MsgAnswer answer = MsgBox(TextByNumber(1211) + QLatin1Char('\n') + TextByNumber(1212),
                                    MsgStyle::YesNo | MsgStyle::Question, TextByNumber(1213));
    if (answer != MsgAnswer::Yes)
        return;
    m_endReason = QStringLiteral("no user was chosen in place of the factory-default id");
    CloseDatabases();
    // done() is used because reject() is overridden to call cmdCancel_Click, which returns at once
    // when m_endReason is set; the window would then stay open.
    done(QDialog::Rejected);
}

void frmUserID::reject()
{
    cmdCancel_Click();
}
