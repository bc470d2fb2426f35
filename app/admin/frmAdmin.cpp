/*
 * Asks for the administrator password and lets it be changed. Tab 0 goes through submitPassword,
 * which sets the shared AdminGranted and then either closes the window or switches to tab 1. There
 * submitChange takes m_step from 1 (current password) through 2 (new one) to 3 (the same again)
 * before storing. Both tabs check a current password with verifies against m_stored, which follows
 * the stored form and is empty until a first password is set.
 */
#include "frmAdmin.h"
#include "HelpButton.h"

#include "AdminPassTable.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "StoredPassword.h"
#include "Subsystems.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

constexpr int HelpTopic = 10172;

QLineEdit *passwordBox(QWidget *parent, const char *name, bool red)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(7);
    box->setEchoMode(QLineEdit::Password);
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
    if (red) {
        QPalette p = box->palette();
        p.setColor(QPalette::Text, Qt::red);
        box->setPalette(p);
    }
    return box;
}

// Both tabs pass their entries through here before checking or hashing, so case and outer blanks
// do not count. Hashing an entry that skipped this could store a password that no typed entry
// matches.
QString prepared(const QLineEdit *box)
{
    return box->text().trimmed().toUpper();
}

} // namespace

frmAdmin::frmAdmin(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAdmin"));
    setModal(true);
    setFixedSize(Twips(4800), Twips(2700));
    setWindowTitle(TextByNumber(213));

    tabOperation = new QTabWidget(this);
    tabOperation->setObjectName(QStringLiteral("tabOperation"));
    tabOperation->setGeometry(TwipsRect(120, 120, 4560, 1800));
    auto *checkTab = new QWidget;
    auto *changeTab = new QWidget;
    tabOperation->addTab(checkTab, TextByNumber(214));
    tabOperation->addTab(changeTab, TextByNumber(215));

    Label1 = new QLabel(TextByNumber(217), checkTab);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsRect(240, 480, 2400, 315));
    txtPassword = passwordBox(checkTab, "txtPassword", false);
    txtPassword->setGeometry(TwipsRect(2760, 440, 1500, 360));
    pnlMsg = new QLabel(TextByNumber(216), changeTab);
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    pnlMsg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlMsg->setAlignment(Qt::AlignCenter);
    pnlMsg->setGeometry(TwipsRect(240, 240, 4000, 360));
    txtChangePassword = passwordBox(changeTab, "txtChangePassword", true);
    txtChangePassword->setGeometry(TwipsRect(1320, 780, 1800, 360));

    cmdClose = new QPushButton(TextByNumber(226), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(TwipsRect(1080, 2040, 1500, 435));
    cmdHelp = new QPushButton(this);
    SetHelpCaption(cmdHelp);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setGeometry(TwipsRect(2760, 2040, 1500, 435));
    for (QPushButton *button : {cmdClose, cmdHelp})
        button->setAutoDefault(false); // only Enter in a box submits

    for (QLineEdit *box : {txtPassword, txtChangePassword})
        box->installEventFilter(this);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [] { subsystems::desktop().ShowHelpContext(HelpTopic); });

    AdminGranted = false;
    m_stored = ReadAdminPassword(RegistryConnection);
    if (!m_stored) {
        // The first password: straight to the new password and its confirmation.
        tabOperation->setCurrentIndex(1);
        // currentChanged is not connected yet, so the shown tab is recorded by hand.
        m_shownTab = 1;
        tabOperation->setTabEnabled(0, false);
        pnlMsg->setText(TextByNumber(761));
        // Starting at 2 skips the check of a current password, which verifies would refuse while
        // m_stored is empty.
        m_step = 2;
        txtChangePassword->setFocus();
    } else {
        txtPassword->setFocus();
    }
    // Connected after the switch above; otherwise opening without a password would run
    // tabOperation_Click(0) and show its refusal. The signal carries only the new tab, so
    // m_shownTab remembers the one being left.
    connect(tabOperation, &QTabWidget::currentChanged, this, [this](int) {
        const int before = m_shownTab;
        m_shownTab = tabOperation->currentIndex();
        if (before != m_shownTab)
            tabOperation_Click(before);
    });
    CentreOnScreen(this);
}

bool frmAdmin::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box && event->type() == QEvent::FocusIn)
        SetFocusColors(box);
    else if (box && event->type() == QEvent::FocusOut)
        ResetFocusColors(box);
    else if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (box == txtPassword)
                submitPassword();
            else
                submitChange();
            return true; // consumed
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmAdmin::verifies(const QString &entry)
{
    if (!m_stored)
        return false;
    const PasswordCheck check = CheckPassword(entry, *m_stored, true);
    // A match may bring a new form to store. m_stored has to follow it, because later checks in
    // this window compare against m_stored and do not read the password again.
    if (check.matches && !check.rewrite.isEmpty()) {
        StoreAdminPassword(RegistryConnection, check.rewrite);
        m_stored = check.rewrite;
    }
    if (check.matches)
        m_pause.reset();
    return check.matches;
}

void frmAdmin::refuse(QLineEdit *box)
{
    m_pause.wrongPassword(this);
    MsgBox(TextByNumber(759), MsgStyle::Critical, TextByNumber(760));
    box->clear();
}

void frmAdmin::submitPassword()
{
    if (!verifies(prepared(txtPassword))) {
        refuse(txtPassword);
        return;
    }
    // The grant must be set before the tab changes: setCurrentIndex(1) emits currentChanged at
    // once, and tabOperation_Click(0) starts the change only when AdminGranted is true.
    AdminGranted = true;
    if (AdminGateOnly) {
        accept();
        return;
    }
    MsgBox(TextByNumber(766), MsgStyle::Information, TextByNumber(760));
    txtPassword->clear();
    tabOperation->setCurrentIndex(1);
}

void frmAdmin::tabOperation_Click(int shownBefore)
{
    if (shownBefore == 0) {
        if (AdminGranted) {
            startChange();
        } else {
            MsgBox(TextByNumber(757), MsgStyle::Critical, TextByNumber(758));
            // Going back emits currentChanged again, so this method is entered a second time with
            // shownBefore 1 and takes the last branch.
            tabOperation->setCurrentIndex(0);
        }
    } else if (!IsFormLoaded(QStringLiteral("frmAbsGrid")) || !FindLoadedForm(QStringLiteral("frmAbsGrid"))->isVisible()) {
        // IsFormLoaded is asked first, so the result of FindLoadedForm is used only for a loaded
        // form. While frmAbsGrid is visible the focus is left where it is.
        txtPassword->setFocus();
    }
}

void frmAdmin::startChange()
{
    pnlMsg->setText(TextByNumber(216));
    txtChangePassword->clear();
    // Each granted arrival from tab 0 begins again at step 1, so a half-finished change is dropped
    // and the current password is asked for once more.
    m_step = 1;
    txtChangePassword->setFocus();
}

void frmAdmin::submitChange()
{
    const QString entry = prepared(txtChangePassword);
    switch (m_step) {
    case 1:
        if (!verifies(entry)) {
            refuse(txtChangePassword);
            return;
        }
        m_step = 2;
        pnlMsg->setText(TextByNumber(761));
        break;
    case 2:
        // The new password is only held in memory here; nothing is stored until step 3 confirms
        // it.
        m_newPassword = entry;
        m_step = 3;
        pnlMsg->setText(TextByNumber(762));
        break;
    case 3:
        if (entry != m_newPassword) {
            MsgBox(TextByNumber(763), MsgStyle::Critical, TextByNumber(760));
            // A mismatch goes back to 2, not 1: what step 1 proved still holds, but the new
            // password has to be typed twice again.
            m_step = 2;
            pnlMsg->setText(TextByNumber(761));
            break;
        }
        {
            const QString storedForm = HashPassword(m_newPassword);
            StoreAdminPassword(RegistryConnection, storedForm);
            // This has to be read before m_stored is filled, since afterwards a first password
            // would look like a change.
            const bool first = !m_stored;
            m_stored = storedForm;
            m_newPassword.clear();
            MsgBox(TextByNumber(764), MsgStyle::Information, TextByNumber(760));
            pnlMsg->setText(TextByNumber(216));
            txtChangePassword->clear();
            m_step = 1;
            // Whoever sets the first password is the administrator.
            if (first)
                AdminGranted = true;
            accept();
        }
        return;
    // m_step is 0 until a change has been started, and an entry is ignored then.
    default:
        return;
    }
    // The steps that break arrive here, so the box is empty for the next entry. The paths that
    // return after a refusal or a stored password have cleared it themselves.
    txtChangePassword->clear();
}
