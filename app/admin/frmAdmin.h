#pragma once
// The administrator password: as a gate (AdminGateOnly) it asks for the
// password and closes at acceptance; otherwise, after acceptance, its second
// tab changes the password in three steps. Every load withdraws the grant.
// While ADMINPASS holds no password the window asks for a new one first:
// no password ships with the program.

#include "PasswordPause.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmAdmin : public QDialog
{
public:
    explicit frmAdmin(QWidget *parent = nullptr);

    QTabWidget *tabOperation = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLineEdit *txtChangePassword = nullptr;
    QLabel *pnlMsg = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdHelp = nullptr;

    // Enter in the box of tab 0 and of tab 1.
    void submitPassword();
    void submitChange();
    int step() const { return m_step; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tabOperation_Click(int shownBefore);
    void startChange();
    bool verifies(const QString &entry);
    void refuse(QLineEdit *box);

    std::optional<QString> m_stored; // none while no password is set
    int m_step = 0;
    int m_shownTab = 0;
    QString m_newPassword;
    PasswordPause m_pause;
};
