#pragma once
// The online upgrade prompt: asks whether to download and install the
// newer program that the upgrade client found. Its texts are those of its
// design, in both languages. Yes fetches and checks the setup program and
// starts it: the start-up then ends the program (UpgradeAccepted). A fetch
// or check that fails, or a setup that cannot be started, is reported, the
// mark is taken back and the start-up goes on.

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace upgrade {
class UpgradeClient;
}

class frmUpgrade : public QDialog
{
    Q_OBJECT
public:
    explicit frmUpgrade(upgrade::UpgradeClient &client, QWidget *parent = nullptr);

    void cmdYes_Click();
    void cmdNo_Click();

    // Starts the setup program without waiting for it; false when it cannot
    // be started. Tests replace it.
    std::function<bool(const QString &program, const QStringList &arguments)> startSetup;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *cmdYes = nullptr;
    QPushButton *cmdNo = nullptr;
    QCheckBox *chkNoupgrade = nullptr;

private:
    void giveUp(const QString &why);

    upgrade::UpgradeClient &m_client;
};
