/*
 * Runs the restore dialog in two stages. The constructor builds the controls and calls Form_Load,
 * which fixes the name the current database will be kept under. cmdSelect_Click then fills the
 * file name box, and cmdRestore_Click tests what is in it and closes the window only when every
 * test passes. Nothing in the database folder is touched while the window is open: ShowModal
 * starts RestoreDatabase afterwards, with the archive path passed on in the global RestoreZipFile.
 */
#include "frmRestore.h"
#include "HelpButton.h"

#include "BackupFileDialog.h"
#include "DatabaseFolder.h"
#include "DatabaseRestore.h"
#include "FileRoutines.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Subsystems.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"
#include "frmaddZIP.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace {

constexpr int HelpTopic = 10252;

} // namespace

frmRestore::frmRestore(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmRestore"));
    setModal(true);
    setFixedSize(Twips(6300), Twips(2880));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setGeometry(TwipsRect(120, 90, 6060, 1200));
    txtZipFileName = new QLineEdit(this);
    txtZipFileName->setObjectName(QStringLiteral("txtZipFileName"));
    txtZipFileName->setGeometry(TwipsRect(120, 1380, 4560, 330));
    cmdSelect = new QPushButton(this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setGeometry(TwipsRect(4800, 1350, 1380, 390));
    lblBackupFileName = new QLabel(this);
    lblBackupFileName->setObjectName(QStringLiteral("lblBackupFileName"));
    lblBackupFileName->setGeometry(TwipsRect(120, 1830, 6060, 300));
    cmdRestore = new QPushButton(this);
    cmdRestore->setObjectName(QStringLiteral("cmdRestore"));
    cmdRestore->setGeometry(TwipsRect(1260, 2310, 1200, 420));
    cmdFldHelp = new QPushButton(this);
    cmdFldHelp->setObjectName(QStringLiteral("cmdFldHelp"));
    cmdFldHelp->setGeometry(TwipsRect(2580, 2310, 900, 420));
    SetHelpCaption(cmdFldHelp);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(TwipsRect(3600, 2310, 1200, 420));

    connect(cmdSelect, &QPushButton::clicked, this, &frmRestore::cmdSelect_Click);
    connect(cmdRestore, &QPushButton::clicked, this, &frmRestore::cmdRestore_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdFldHelp, &QPushButton::clicked, this, [] {
        NextHelpTopic = HelpTopic;
        subsystems::desktop().ShowHelpContext(HelpTopic);
    });
    Form_Load();
    CentreOnScreen(this);
}

// Called by the constructor, so the kept name is settled once, when the window opens, and is not
// looked up again when Restore is pressed. If no name is free the label keeps its plain text 329,
// and cmdRestore_Click refuses later.
void frmRestore::Form_Load()
{
    setWindowTitle(TextByNumber(328));
    Label3->setText(TextByNumber(330));
    cmdSelect->setText(TextByNumber(1860));
    lblBackupFileName->setText(TextByNumber(329));
    cmdRestore->setText(TextByNumber(1861));
    cmdCancel->setText(TextByNumber(226));
    m_keptName = NextKeptRestoreName();
    if (!m_keptName.isEmpty())
        lblBackupFileName->setText(TextByNumber(1158) + ' ' + m_keptName);
    SetDefaultPointer();
}

void frmRestore::cmdSelect_Click()
{
    FolderSelectMode = QStringLiteral("Restore");
    const QString chosen = backupFileDialog().chooseArchive(this, DefaultBackupFolder);
    if (chosen.isEmpty())
        return;
    // The box shows the path with the platform's separators; cmdRestore_Click turns them back
    // before it uses the path, so a typed path and a chosen one are handled alike.
    txtZipFileName->setText(QDir::toNativeSeparators(chosen));
    // The folder is kept with a closing slash: choosing /data/save/old.zip leaves /data/save/. The
    // next chooseArchive call receives it.
    DefaultBackupFolder = QFileInfo(chosen).absolutePath() + '/';
    // The choice holds even when the settings row cannot be written.
    try {
        if (!RegistryConnection.isNull() && RegistryConnection.isOpen())
            RecordDefaultBackupFolder(DefaultBackupFolder);
    } catch (const std::exception &) {
    }
}

// Each refusal returns with the window still open, so the user can correct the name and press
// Restore again. An empty box is ignored without a message.
void frmRestore::cmdRestore_Click()
{
    const QString typed = txtZipFileName->text();
    if (typed.isEmpty())
        return;
    if (!typed.contains(QLatin1String(".zip"))) {
        MsgBox(TextByNumber(1154), MsgStyle::Information, TextByNumber(2));
        return;
    }
    // Set before the file is known to exist, so RestoreZipFile alone does not show that an archive
    // was accepted; m_restoreChosen does.
    RestoreZipFile = QDir::fromNativeSeparators(typed);
    if (!FileExists(RestoreZipFile)) {
        MsgBox(typed + TextByNumber(1155), MsgStyle::Information, TextByNumber(2));
        return;
    }
    // No free name to set the current database aside under: nothing moves.
    if (m_keptName.isEmpty()) {
        MsgBox(TextByNumber(2700) + QDir::toNativeSeparators(DatabasePath) + TextByNumber(2701), MsgStyle::Exclamation,
               TextByNumber(2));
        return;
    }
    m_restoreChosen = true;
    accept();
}

void frmRestore::ShowModal(QWidget *parent)
{
    QString keptName;
    {
        frmRestore window(parent);
        window.exec();
        if (!window.restoreChosen())
            return;
        // Copied into a local because keptName() returns a reference to a member, which ends with
        // the window at the close of this block.
        keptName = window.keptName();
    }
    // The window has closed before the restore runs.
    RestoreDatabase(keptName, frmaddZIP::host().restoreHost());
}
