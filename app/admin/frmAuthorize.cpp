/*
 * Runs the login. A click in the list or three typed characters lead to txtAbst_Change, which
 * moves on to the password box or, for the factory id under narrow conditions, lets the person in
 * through Timer1. cmdOk_Click calls CheckUserID before CheckPassword, because the first sets the
 * shared LoginUserID that the second reads. Success ends in accept with CurrentUserID set. Giving
 * up ends in endProgram, which records a reason that the other handlers test.
 */
#include "frmAuthorize.h"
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
#include "UserTable.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int HelpTopic = 10360;
const QString ThreeBlanks = QStringLiteral("   ");

template <typename T>
T *named(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

// A focus change the user made inside the window, not the window itself
// becoming active again after a message box.
bool movedByUser(const QEvent *event)
{
    const auto reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

frmAuthorize::frmAuthorize(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAuthorize"));
    setModal(true);
    setFixedSize(Twips(5700), Twips(3420));

    Label1 = named<QLabel>(this, "Label1", TwipsRect(120, 60, 2700, 480));
    txtAbst = named<QLineEdit>(this, "txtAbst", TwipsRect(120, 600, 900, 315));
    txtAbst->setMaxLength(3);
    Label1->setWordWrap(true);
    Label2 = named<QLabel>(this, "Label2", TwipsRect(3000, 60, 2580, 480));
    txtPassword = named<QLineEdit>(this, "txtPassword", TwipsRect(3000, 600, 1500, 315));
    Label2->setWordWrap(true);
    txtPassword->setMaxLength(7);
    txtPassword->setEchoMode(QLineEdit::Password);
    lstAbst = named<QListWidget>(this, "lstAbst", TwipsRect(120, 1020, 5460, 1560));
    // Unsorted, the entries keep the order in which UserTable holds the rows.
    lstAbst->setSortingEnabled(false);
    ShowUsersInColumns(lstAbst);
    cmdOk = named<QPushButton>(this, "cmdOk", TwipsRect(120, 2760, 1700, 435));
    cmdCancel = named<QPushButton>(this, "cmdCancel", TwipsRect(2000, 2760, 1700, 435));
    cmdHelp = named<QPushButton>(this, "cmdHelp", TwipsRect(3880, 2760, 1700, 435));
    for (QPushButton *button : {cmdOk, cmdCancel, cmdHelp})
        button->setAutoDefault(false); // Enter belongs to the password box
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);

    // Load: captions, key preview, the user list, the id box's colours.
    setCaptions();
    TypeUpperCase(txtAbst);
    TypeUpperCase(txtPassword);
    txtAbst->clear();
    fillUserList();
    SetFocusColors(txtAbst);
    ShowOnMainPanel(QStringLiteral("pnlStatus"), TextByNumber(360));

    // Connected after the setup above, so clearing the box there runs no login step.
    connect(txtAbst, &QLineEdit::textChanged, this, [this] { txtAbst_Change(); });
    connect(lstAbst, &QListWidget::itemClicked, this, [this] { lstAbst_Click(); });
    connect(txtPassword, &QLineEdit::returnPressed, this, [this] { cmdOk_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });
    connect(Timer1, &QTimer::timeout, this, [this] {
        // The timer would fire again every 500 ms; stopping it makes the acceptance happen once.
        Timer1->stop();
        accept();
    });
    txtPassword->installEventFilter(this);
    CentreOnScreen(this);
}

void frmAuthorize::setCaptions()
{
    setWindowTitle(TextByNumber(111));
    cmdOk->setText(TextByNumber(268));
    cmdCancel->setText(TextByNumber(269));
    SetHelpCaption(cmdHelp);
    Label1->setText(TextByNumber(113));
    Label2->setText(TextByNumber(112));
}

void frmAuthorize::fillUserList()
{
    UserTable users;
    users.load(RegistryConnection);
    for (const UserRow &row : users.rows())
        lstAbst->addItem(UserEntryText(row));
}

void frmAuthorize::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        // A window can be shown more than once, and the flag lets Form_Activate run only for the
        // first time. The zero timer puts it off until control is back in the event loop, so the
        // show event is finished before any focus change or message.
        m_activated = true;
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
    }
}

void frmAuthorize::Form_Activate()
{
    // With a single user there is nothing to choose, so the id is entered for the person. setText
    // then runs txtAbst_Change, which can go as far as starting the login without a password.
    if (lstAbst->count() != 1)
        return;
    lstAbst->setCurrentRow(0);
    LoginUserID = UserEntryId(lstAbst->item(0)->text());
    txtAbst->setText(LoginUserID);
}

void frmAuthorize::lstAbst_Click()
{
    if (lstAbst->count() == 0 || !lstAbst->currentItem())
        return;
    LoginUserID = UserEntryId(lstAbst->currentItem()->text());
    txtAbst->setText(LoginUserID);
}

void frmAuthorize::txtAbst_Change()
{
    const QString text = txtAbst->text();
    // Typing passes through one and two characters, and only a full id acts: for ABC nothing
    // happens until the C.
    if (text.size() != 3)
        return;
    const QString factoryId = ReadFactoryDefaultUserIDSetting();
    if (text.trimmed() == factoryId) {
        const bool onlyFactoryUser =
            lstAbst->count() == 1 && UserEntryId(lstAbst->item(0)->text()) == factoryId;
        // The id comes from the user's own settings file, which may name a
        // real user: only a table without users, or with that one user and
        // no password stored, lets it in without a password.
        const bool withoutPassword = lstAbst->count() == 0
            || (onlyFactoryUser && ReadStoredPassword(RegistryConnection, factoryId).value_or(QString()).isEmpty());
        if (withoutPassword) {
            // This path does not pass through cmdOk_Click, so CurrentUserID is set here, and
            // Timer1 accepts the window half a second later.
            CurrentUserID = FixedUserID(factoryId);
            Timer1->start();
        } else if (onlyFactoryUser) {
            txtPassword->setFocus(); // a user of its own: the password decides
        } else {
            MsgBox(QStringLiteral("TV1 entry not allowed"), MsgStyle::OKOnly, QStringLiteral("Enter User ID"));
            CurrentUserID = ThreeBlanks;
            txtAbst->setFocus();
            // The new text runs this method again from inside itself; with a factory id that is
            // not blank, the three blanks reach the branch below, which only sets the focus.
            txtAbst->setText(ThreeBlanks);
        }
    } else if (text == ThreeBlanks) {
        txtAbst->setFocus();
    } else {
        // Moving the focus triggers txtPassword_GotFocus through the event filter, so an id that
        // is not in the list is reported there and the focus returns to the id box.
        txtPassword->setFocus();
    }
}

bool frmAuthorize::CheckUserID()
{
    // LoginUserID is set even when the id turns out to be unknown. Blanks are trimmed before the
    // length is tested, so AB and a blank counts as two characters and fails.
    LoginUserID = txtAbst->text().trimmed();
    if (LoginUserID.size() < 3)
        return false;
    for (int i = 0; i < lstAbst->count(); ++i)
        if (UserEntryId(lstAbst->item(i)->text()) == LoginUserID)
            return true;
    return false;
}

bool frmAuthorize::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtPassword && event->type() == QEvent::FocusIn) {
        // The box also gets a FocusIn when a message box closes and the window becomes active
        // again. Handling that like a move by the user could bring up the unknown-id message once
        // more.
        if (movedByUser(event))
            txtPassword_GotFocus();
        else if (txtPassword->hasFocus() && CheckUserID())
            SetFocusColors(txtPassword); // the window came back with the box holding the focus
    }
    else if (watched == txtPassword && event->type() == QEvent::FocusOut)
        ResetFocusColors(txtPassword);
    return QDialog::eventFilter(watched, event);
}

void frmAuthorize::txtPassword_GotFocus()
{
    // An empty id passes without a message, so the password box can be visited first; cmdOk_Click
    // still refuses to go on without an id.
    if (txtAbst->text().trimmed().isEmpty())
        return;
    if (CheckUserID()) {
        SetFocusColors(txtPassword);
    } else {
        MsgBox(TextByNumber(776), MsgStyle::Critical);
        txtAbst->setFocus();
    }
}

bool frmAuthorize::CheckPassword()
{
    // The password is read at each try, not taken from the list filled at opening. A user deleted
    // in the meantime is refused here without counting as a failure.
    const std::optional<QString> stored = ReadStoredPassword(RegistryConnection, LoginUserID);
    if (!stored)
        return false;
    // The leading :: is needed, because inside the class the plain name means this method.
    const PasswordCheck check = ::CheckPassword(txtPassword->text().trimmed(), *stored);
    if (check.matches) {
        if (!check.rewrite.isEmpty())
            StorePassword(RegistryConnection, LoginUserID, check.rewrite);
        ShowOnMainPanel(QStringLiteral("pnlUserID"), LoginUserID);
        m_failures = 0;
        m_pause.reset();
        return true;
    }
    // Only a success or the third failure sets the count back to 0, so changing the id between
    // tries gains nothing.
    ++m_failures;
    m_pause.wrongPassword(this);
    if (m_failures >= 3) {
        MsgBox(TextByNumber(769) + QLatin1Char('\n') + TextByNumber(770), MsgStyle::Exclamation, TextByNumber(771));
        m_failures = 0;
        // This sets m_endReason, by which cmdOk_Click tells the false returned below from an
        // ordinary wrong password and shows no second message.
        endProgram(QStringLiteral("the password failed three times"));
    }
    return false;
}

void frmAuthorize::cmdOk_Click()
{
    if (!m_endReason.isEmpty())
        return;
    if (!CheckUserID()) {
        MsgBox(TextByNumber(772), MsgStyle::Critical);
        return;
    }
    if (CheckPassword()) {
        CurrentUserID = FixedUserID(txtAbst->text().trimmed());
        ShowOnMainPanel(QStringLiteral("pnlUserID"), CurrentUserID);
        accept();
        return;
    }
    if (!m_endReason.isEmpty())
        return;
    MsgBox(TextByNumber(759), MsgStyle::OKOnly);
    txtPassword->clear();
    txtPassword->setFocus();
}

void frmAuthorize::cmdCancel_Click()
{
    endProgram(QStringLiteral("the login was cancelled"));
}

void frmAuthorize::reject()
{
    // After an accepted login or a recorded reason a further close request does nothing here, so
    // it can neither replace the reason nor close the databases again.
    if (m_endReason.isEmpty() && result() != QDialog::Accepted)
        endProgram(QStringLiteral("the login was closed"));
}

void frmAuthorize::endProgram(const QString &reason)
{
    m_endReason = reason;
    // A login without a password may still be waiting its half second; left running, the timer
    // would accept a window that was given up.
    Timer1->stop();
    CloseDatabases();
    // done is called directly, since reject would return at once now that m_endReason is set.
    done(QDialog::Rejected);
}
