#pragma once
// User maintenance: adds and deletes users, changes a user's password and
// changes the current user. Each operation runs in steps through the password
// box: every submission (Enter, or leaving the box) performs one step.
// While the current user is the factory-default id the window closes only by
// ending the program, which the caller does once the window is closed.

#include "PasswordPause.h"
#include "UserTable.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QGroupBox;

class frmUserID : public QDialog
{
public:
    enum Operation { None = 0, AddNew = 1, ChangePassword = 2, ChangeCurrentUser = 3 };

    explicit frmUserID(QWidget *parent = nullptr);

    QRadioButton *optUserID[3] = {};
    QListWidget *lstName = nullptr;
    QGroupBox *fraPass = nullptr;
    QLineEdit *txtName = nullptr;
    QLineEdit *txtUser = nullptr;
    QLineEdit *txtPass = nullptr;
    QLabel *lblPassword = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *pnlUser = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;

    // The window's actions, as its controls run them.
    void cmdAdd_Click();
    void optUserID_Click(int index);
    void lstName_Click();
    void txtName_LostFocus();
    void txtUser_GotFocus();
    void txtUser_LostFocus();
    void txtPass_GotFocus();
    void submitPassword(); // Enter in the password box, or the box losing the focus
    void cmdCancel_Click();
    void shutFraPass();

    int operation() const { return m_operation; }
    int step() const { return m_step; }
    const QString &endReason() const { return m_endReason; }

    void reject() override; // closing the window is the Close button

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clearFraPass(int focusName = 0);
    void fillList();
    void startChange(Operation operation, int titleText);
    void deleteUser();
    void moveFocus(QWidget *control);
    void returnToPassword();
    void askToContinue(); // a new password too short
    bool verifies(const QString &entry);

    UserTable m_users;
    int m_operation = None;
    int m_step = 0;
    QString m_name;
    QString m_firstEntry;
    QString m_storedPassword;
    QString m_endReason;
    bool m_submitting = false;
    bool m_ownFocusMove = false;
    PasswordPause m_pause;
};
