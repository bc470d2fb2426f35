/*
 * Lets the user pick a folder by drive and folder tree and stores the choice according to the mode
 * the window was opened in. Form_Load copies the mode and finds a starting folder; after that,
 * clicks in the tree and in the drive list go through Dir1_Change, which sets m_path, the tree,
 * the file list and the path box together. cmdOk_Click takes m_path as the choice. cmdCancel_Click
 * only notes the cancel and closes windows; the program is ended by EndIfCancelled after exec has
 * returned.
 */
#include "frmFolderSelect.h"
#include "HelpButton.h"

#include "DatabaseFolder.h"
#include "DriveTypes.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

namespace {

// A folder without a trailing separator, a volume root kept as it is ("/").
QString withoutSeparator(const QString &folder)
{
    // cleanPath already resolves doubled separators and "..", so "/data//reg/" becomes
    // "/data/reg". The size test in the loop keeps "/" from turning into an empty path.
    QString clean = QDir::cleanPath(folder);
    while (clean.size() > 1 && clean.endsWith('/'))
        clean.chop(1);
    return clean;
}

} // namespace

frmFolderSelect::frmFolderSelect(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFolderSelect"));
    setModal(true);
    setWindowTitle(TextByNumber(331));
    Label1 = new QLabel(TextByNumber(333), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(TextByNumber(332), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtDefPath = new QLineEdit(this);
    txtDefPath->setObjectName(QStringLiteral("txtDefPath"));
    // The box only shows a path; the choice itself is made in the tree and the drive list.
    txtDefPath->setEnabled(false);
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    m_folders->setRootPath(QString());
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(m_folders);
    // Column 0 holds the folder name; the further columns of the file system model are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        Dir1->hideColumn(column);
    Dir1->setHeaderHidden(true);
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setSelectionMode(QAbstractItemView::NoSelection);
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    // The entry shows the native spelling but carries the root as delivered, which selectDriveOf
    // searches for and Drive1_Change reads.
    for (const QString &root : MountedDriveRoots())
        Drive1->addItem(QDir::toNativeSeparators(root), root);
    cmdOk = new QPushButton(TextByNumber(1779), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(TextByNumber(269), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdHelp = new QPushButton(this);
    SetHelpCaption(cmdHelp);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->hide();

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txtDefPath, 1, 1, 1, 2);
    grid->addWidget(Dir1, 2, 0, 1, 2);
    grid->addWidget(File1, 2, 2);
    grid->addWidget(Drive1, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    grid->addLayout(buttons, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    resize(Twips(7200), Twips(4200));

    // The clicked signal comes from the user alone, so the setCurrentIndex in Dir1_Change does not
    // call back into it.
    connect(Dir1, &QTreeView::clicked, this,
            [this](const QModelIndex &index) { Dir1_Change(m_folders->filePath(index)); });
    // The activated signal is not sent when the index is set by program, so selectDriveOf can move
    // the drive list without starting Drive1_Change.
    connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
    connect(cmdOk, &QPushButton::clicked, this, &frmFolderSelect::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFolderSelect::cmdCancel_Click);
    // Comes last because it fills the controls made above and may already show a message.
    Form_Load();
}

// Sets the drive list to the volume that holds the folder. When that root is not in the list, the
// selection stays as it is.
void frmFolderSelect::selectDriveOf(const QString &folder)
{
    const QString root = QStorageInfo(folder).rootPath();
    const int at = Drive1->findData(root);
    if (at >= 0)
        Drive1->setCurrentIndex(at);
}

// The one place that sets m_path. A missing folder is turned away before anything changes, so
// after false the old path, tree, file list and box still agree.
bool frmFolderSelect::Dir1_Change(const QString &folder)
{
    if (folder.isEmpty() || !QDir(folder).exists())
        return false;
    m_path = withoutSeparator(QDir(folder).absolutePath());
    const QModelIndex index = m_folders->index(m_path);
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
    File1->clear();
    // The files are shown for orientation only. Name filters ignore case unless
    // QDir::CaseSensitive is given, so DATA.MDB is listed too.
    const QStringList files = QDir(m_path).entryList({QStringLiteral("*.mdb")},
                                                     QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    File1->addItems(files);
    // The box follows each successful move; a caller that wants another text there must set it
    // afterwards, as Form_Load does.
    txtDefPath->setText(QDir::toNativeSeparators(m_path));
    return true;
}

// DriveDescription is shared state and is read at the moment of the call; both callers run drvtype
// first.
void frmFolderSelect::driveMessageNotAvailable()
{
    MsgBox(DriveDescription + TextByNumber(906), MsgStyle::OKOnly, TextByNumber(907));
}

void frmFolderSelect::Form_Load()
{
    // The mode is copied once, so a later change of FolderSelectMode does not affect an open
    // window.
    m_mode = FolderSelectMode;
    setProperty("tag", m_mode);
    if (databaseMode()) {
        setWindowTitle(TextByNumber(1039));
        if (!DefaultDbFolder.isEmpty())
            selectDriveOf(DefaultDbFolder);
        txtDefPath->setText(QDir::toNativeSeparators(DefaultDbFolder));
        Label1->show();
        const int type = drvtype(DefaultDbFolder).toInt();
        // The move is tried only on a fixed or network drive. Another kind of drive, or a folder
        // that does not exist, leads to the message and then to the root of the drive shown in the
        // drive list.
        if ((type == DriveFixed || type == DriveNetwork) && Dir1_Change(DefaultDbFolder))
            return;
        MsgBox(QStringLiteral(" Drive is not allowed."), MsgStyle::OKOnly, TextByNumber(894));
        Dir1_Change(Drive1->currentData().toString());
        return;
    }
    setWindowTitle(TextByNumber(1038));
    Label1->hide();
    txtDefPath->setText(QDir::toNativeSeparators(DefaultBackupFolder));
    // With no default backup folder there is nothing to show, so the box and its label are hidden
    // and the tree starts at the selected drive.
    Label2->setVisible(!DefaultBackupFolder.isEmpty());
    txtDefPath->setVisible(!DefaultBackupFolder.isEmpty());
    if (DefaultBackupFolder.isEmpty()) {
        Dir1_Change(Drive1->currentData().toString());
        return;
    }
    selectDriveOf(DefaultBackupFolder);
    if (Dir1_Change(DefaultBackupFolder))
        return;
    // A folder missing on a fixed drive falls back to the drive root without a message; on another
    // kind of drive the user is told first.
    if (drvtype(DefaultBackupFolder).toInt() != DriveFixed)
        driveMessageNotAvailable();
    Dir1_Change(Drive1->currentData().toString());
    txtDefPath->setText(QDir::toNativeSeparators(DefaultBackupFolder)); // the box keeps showing the default
}

void frmFolderSelect::Drive1_Change()
{
    const QString root = Drive1->currentData().toString();
    const int type = drvtype(root).toInt();
    if (databaseMode()) {
        if (type != DriveFixed && type != DriveNetwork) {
            MsgBox(QStringLiteral("Drive is not allowed."), MsgStyle::OKOnly, TextByNumber(894));
        }
        if (!Dir1_Change(root))
            MsgBox(QStringLiteral("Drive is not allowed."), MsgStyle::OKOnly, TextByNumber(894));
        return;
    }
    setWindowTitle(TextByNumber(1038));
    // Outside database mode a removable drive is accepted as well. Dir1_Change runs only for an
    // accepted kind and fails when the root cannot be opened, for instance with no medium in the
    // drive.
    const bool accepted = type == DriveFixed || type == DriveNetwork || type == DriveRemovable;
    if (accepted && Dir1_Change(root))
        return;
    if (type != DriveFixed)
        driveMessageNotAvailable();
    selectDriveOf(m_path); // the folder list stays where it was
}

// Database mode switches to the chosen folder, "Restore" stores nothing and leaves the caller to
// ask path(), and the remaining modes set the backup folder.
void frmFolderSelect::cmdOk_Click()
{
    const QString chosen = m_path;
    if (databaseMode()) {
        UseDatabaseFolder(chosen);
        txtDefPath->setText(QDir::toNativeSeparators(DefaultDbFolder));
    } else if (m_mode != QLatin1String("Restore")) {
        // The root "/" is kept as an empty text; other folders go in as they are.
        BackupFolder = chosen == QLatin1String("/") ? QString() : chosen;
        txtDefPath->setText(QDir::toNativeSeparators(BackupFolder));
        DefaultBackupFolder = BackupFolder;
        // Without an open connection the new default lives only in the shared variables.
        if (!RegistryConnection.isNull() && RegistryConnection.isOpen())
            RecordDefaultBackupFolder(DefaultBackupFolder);
    }
    accept();
    SetHourglassPointer();
}

void frmFolderSelect::cmdCancel_Click()
{
    // Set before reject, because EndIfCancelled tests it once the event loop has ended.
    m_cancelled = true;
    reject();
    // The other visible windows are asked to close, apart from the one named frmTavrin; close runs
    // their own closeEvent, which can still refuse.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible() && window->objectName().toUpper() != QLatin1String("FRMTAVRIN"))
            window->close();
}

void frmFolderSelect::EndIfCancelled(const frmFolderSelect &window)
{
    // Thrown here, outside the window's own event loop.
    if (window.m_cancelled)
        EndProgram(0, QStringLiteral("The choice of a folder was cancelled"));
}

void frmFolderSelect::ShowModal()
{
    // A local object, so the window is destroyed on the way out even when ending the program
    // leaves this function by an exception.
    frmFolderSelect window;
    window.exec();
    EndIfCancelled(window);
}
