#pragma once
// The login: the person picks a user or types a three-character id, then the
// password. On success the id becomes CurrentUserID. Cancel, closing the
// window, or the third wrong password (across all ids) closes the databases
// and asks the program to end: the caller ends it once the window is closed.

#include "PasswordPause.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

class frmAuthorize : public QDialog
{
public:
    explicit frmAuthorize(QWidget *parent = nullptr);

    QLineEdit *txtAbst = nullptr;
    QLineEdit *txtPassword = nullptr;
    QListWidget *lstAbst = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;
    QTimer *Timer1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;

    // The window's actions, as its controls run them.
    void Form_Activate();
    void lstAbst_Click();
    void txtPassword_GotFocus();
    void cmdOk_Click();
    void cmdCancel_Click();

    int failureCount() const { return m_failures; }
    // Why the program is to end; empty while it goes on.
    const QString &endReason() const { return m_endReason; }

    void reject() override; // closing the window is Cancel

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setCaptions();
    void fillUserList();
    void txtAbst_Change();
    bool CheckUserID();
    bool CheckPassword();
    void endProgram(const QString &reason);

    int m_failures = 0;
    bool m_activated = false;
    QString m_endReason;
    PasswordPause m_pause;
};
