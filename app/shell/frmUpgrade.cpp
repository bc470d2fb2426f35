/*
 * Asks about an upgrade and carries it out on Yes. cmdYes_Click takes the client through folder,
 * download and check, starts the setup program and accepts the dialog; a failed step goes to
 * giveUp, which reports it and rejects. UpgradeAccepted is the shared mark: set once Yes is
 * clicked, cleared again by giveUp.
 */
#include "frmUpgrade.h"

#include "MessageSeam.h"
#include "ProgramState.h"
#include "UpgradeClient.h"
#include "WindowGeometry.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

namespace {

// AppPath wins when it is set; otherwise the folder of the running executable is used.
QString programFolder()
{
    return QDir(AppPath.isEmpty() ? QCoreApplication::applicationDirPath() : AppPath).absolutePath();
}

} // namespace

// Keeps a reference to client, which must therefore outlive the dialog.
frmUpgrade::frmUpgrade(upgrade::UpgradeClient &client, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_client(client)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QStringLiteral("HL Upgrade"));
    setFixedSize(Twips(4680), Twips(2685));

    Label1 = new QLabel(QStringLiteral("There is an upgrade available for this version of Tavrin. Do you want to "
                                       "download and install the upgrade?"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsRect(240, 120, 4215, 615));
    Label1->setWordWrap(true);

    cmdYes = new QPushButton(QStringLiteral("&Yes"), this);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdYes->setGeometry(TwipsRect(480, 1080, 855, 375));
    cmdNo = new QPushButton(QStringLiteral("&No"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    cmdNo->setGeometry(TwipsRect(3000, 1080, 855, 375));

    Label2 = new QLabel(QStringLiteral("Warning:  This download from the internet may take a few minutes, depending "
                                       "on your internet connection."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(TwipsRect(240, 1800, 4215, 855));
    Label2->setWordWrap(true);
    Label2->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));

    chkNoupgrade = new QCheckBox(QStringLiteral("Don't ask me again."), this);
    chkNoupgrade->setObjectName(QStringLiteral("chkNoupgrade"));
    chkNoupgrade->hide();

    // Started detached, the setup program runs on after this program ends. The result tells only
    // whether it started, not how it went.
    startSetup = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    connect(cmdYes, &QPushButton::clicked, this, &frmUpgrade::cmdYes_Click);
    connect(cmdNo, &QPushButton::clicked, this, &frmUpgrade::cmdNo_Click);
    CentreOnScreen(this);
}

void frmUpgrade::cmdNo_Click()
{
    reject();
}

void frmUpgrade::giveUp(const QString &why)
{
    UpgradeAccepted = false;
    MsgBox(QStringLiteral("The upgrade was not installed.\r\n") + why, MsgStyle::Exclamation,
           QStringLiteral("HL Upgrade"));
    reject();
}

void frmUpgrade::cmdYes_Click()
{
    Label1->setText(QStringLiteral("The download may take a few minutes."));
    Label1->setAlignment(Qt::AlignCenter);
    // Hidden before events are processed, so that a second click cannot start the work again.
    cmdYes->hide();
    cmdNo->hide();
    chkNoupgrade->hide();
    UpgradeAccepted = true;
    // Lets the new text appear before the download begins.
    QCoreApplication::processEvents();

    const QString folder = programFolder();
    m_client.SetUpgradeFolder(QDir(folder).filePath(QStringLiteral("upgrade")));
    // The check runs only after a successful download, and LastError is read right after the step
    // that failed.
    if (!m_client.DownloadUpgrade() || !m_client.VerifyDownload()) {
        giveUp(m_client.LastError());
        return;
    }
    // Each switch and its value form one argument with no space between: window id 1234 gives
    // /h1234, and /n carries the executable's file name without its folder.
    const QStringList arguments = {
        QStringLiteral("/h") + QString::number(winId()),
        QStringLiteral("/p") + QDir::toNativeSeparators(folder),
        QStringLiteral("/n") + QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
        QStringLiteral("/r"),
    };
    if (!startSetup(m_client.SetupProgram(), arguments)) {
        giveUp(QStringLiteral("The setup program %1 cannot be started.")
                   .arg(QDir::toNativeSeparators(m_client.SetupProgram())));
        return;
    }
    QCoreApplication::processEvents();
    accept();
}
