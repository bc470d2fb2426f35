/*
 * Runs the writing of database archives behind a small tool window and reports on it there. Both
 * writers, the backup and the deletion archive, go through writeDatabaseArchive, which records the
 * archive path, gathers the event callbacks and hands one entry to ZipHost. The callbacks lead
 * back into the window's reaction methods, which decide by stored name and archive path what the
 * user sees. A restore is driven from outside through the callbacks that restoreHost hands out.
 * One window serves the whole process: host() builds it when needed and discard() destroys it.
 */
#include "frmaddZIP.h"

#include "DataFiles.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "WindowGeometry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

namespace {

// Holds nothing until host() fills it; host() and discard() share this one slot, so there is a
// single owner.
std::unique_ptr<frmaddZIP> &theHost()
{
    static std::unique_ptr<frmaddZIP> host;
    return host;
}

// The database file of the data folder, in whatever case it is named.
QString databaseFile()
{
    // The name is appended to DatabasePath without a separator, so the path has to end in one.
    return ResolveDataFile(DatabasePath + QStringLiteral("tavrin.mdb"));
}

} // namespace

frmaddZIP::frmaddZIP(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmaddZIP"));
    setWindowTitle(TextByNumber(2));
    addZIPTavrin = new QProgressBar(this);
    addZIPTavrin->setObjectName(QStringLiteral("addZIPTavrin"));
    addUNZIPTavrin = new QProgressBar(this);
    addUNZIPTavrin->setObjectName(QStringLiteral("addUNZIPTavrin"));
    addUNZIPTavrin->setRange(0, 0); // extraction reports files, not shares
    for (QProgressBar *bar : {addZIPTavrin, addUNZIPTavrin})
        bar->setFixedWidth(Twips(4656));
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    lblMsg->setFixedSize(Twips(4716), Twips(516));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(addZIPTavrin);
    layout->addWidget(addUNZIPTavrin);
    layout->addWidget(lblMsg);
    resize(Twips(5400), Twips(1500));
}

frmaddZIP &frmaddZIP::host()
{
    auto &host = theHost();
    if (!host) {
        // The constructor is private, which std::make_unique could not reach. The window has no
        // parent, so this pointer alone owns it.
        host.reset(new frmaddZIP);
        // A window must go while the application still exists: left to the
        // end of the process it was destroyed after it, and the program
        // crashed on its way out after every backup.
        static const bool registered = (qAddPostRoutine(&frmaddZIP::discard), true);
        // The static initializer runs once per process, so a host rebuilt after discard() does not
        // register the routine a second time.
        Q_UNUSED(registered);
    }
    return *host;
}

void frmaddZIP::discard()
{
    // Harmless when there is no host. References obtained from host() earlier are dangling after
    // this, and the next host() call builds a fresh window.
    theHost().reset();
}

QString frmaddZIP::databaseStoredName()
{
    // This spelling is upper-cased, while the entry itself is stored under the name of the file as
    // found on disk, so comparisons with it must ignore case.
    return ZipHost::storedName(DatabasePath).toUpper() + QStringLiteral("/TAVRIN.MDB");
}

void frmaddZIP::showZipPart()
{
    addUNZIPTavrin->hide();
    addZIPTavrin->show();
    addZIPTavrin->setValue(0);
}

void frmaddZIP::addZIPTavrin_Progress(const QString &storedName, int percent)
{
    // Progress of an entry other than the database leaves the bar and the message alone.
    if (storedName.compare(databaseStoredName(), Qt::CaseInsensitive) != 0)
        return;
    addZIPTavrin->setValue(percent);
    if (percent != 100)
        return;
    // Reached at 100 percent. setText by itself would just schedule a paint; repaint() draws the
    // line at once, without waiting for the event loop.
    lblMsg->setText(TextByNumber(753) + ' ' + storedName);
    lblMsg->repaint();
}

void frmaddZIP::addZIPTavrin_FileDone(const QString &storedName)
{
    // Keeps the deletion archive free of a completion message. The path is compared as text, so it
    // must be put together exactly as WriteDeletionArchive does it.
    if (m_zipArchive == DatabasePath + QStringLiteral("Tavrin_Deletion.zip"))
        return;
    if (storedName.compare(databaseStoredName(), Qt::CaseInsensitive) == 0)
        MsgBox(TextByNumber(752), MsgStyle::OKOnly, TextByNumber(2));
}

bool frmaddZIP::addZIPTavrin_NextDisk(int diskIndex)
{
    // The index counts from 0 and the user sees it from 1: index 1 asks for disk 2. The unzip
    // prompt shows its number as it comes.
    const QString text = TextByNumber(745) + ' ' + QString::number(diskIndex + 1) + TextByNumber(746);
    if (MsgBox(text, MsgStyle::OKCancel, TextByNumber(2)) == MsgAnswer::Cancel) {
        close();
        return false;
    }
    return true;
}

void frmaddZIP::addUNZIPTavrin_NextDisk(int diskNumber)
{
    MsgBox(TextByNumber(745) + ' ' + QString::number(diskNumber) + TextByNumber(746), MsgStyle::OKOnly,
           TextByNumber(2));
}

void frmaddZIP::addUNZIPTavrin_FileStarted(const QString &name)
{
    lblMsg->setText(TextByNumber(750) + ' ' + name);
    lblMsg->repaint();
}

void frmaddZIP::addUNZIPTavrin_FileDone(const QString &name)
{
    MsgBox(TextByNumber(749) + ' ' + name);
    // Closing just hides the window, as it is not set to be deleted on close; the host stays
    // usable for the next operation.
    close();
}

void frmaddZIP::addUNZIPTavrin_Error(const QString &name, const QString &message)
{
    MsgBox(TextByNumber(747) + ' ' + name + QStringLiteral("\r\n") + TextByNumber(748) + ' ' + message);
    close();
}

ZipHost::Events frmaddZIP::zipEvents()
{
    ZipHost::Events events;
    // The callbacks hold a bare pointer to this window, so they must not be called after
    // discard().
    events.progress = [this](const QString &name, int percent) { addZIPTavrin_Progress(name, percent); };
    events.fileDone = [this](const QString &name) { addZIPTavrin_FileDone(name); };
    return events;
}

ZipHost::Events frmaddZIP::unzipEvents()
{
    ZipHost::Events events;
    events.fileStarted = [this](const QString &name) { addUNZIPTavrin_FileStarted(name); };
    events.fileDone = [this](const QString &name) { addUNZIPTavrin_FileDone(name); };
    events.error = [this](const QString &name, const QString &message) { addUNZIPTavrin_Error(name, message); };
    return events;
}

RestoreHost frmaddZIP::restoreHost()
{
    RestoreHost restore;
    // The counterpart of showZipPart: the other bar is hidden and an old message removed. The
    // final repaint draws the window before the caller goes on to the extraction.
    restore.show = [this] {
        addZIPTavrin->hide();
        addUNZIPTavrin->show();
        lblMsg->clear();
        show();
        repaint();
    };
    restore.events = unzipEvents();
    return restore;
}

void frmaddZIP::writeDatabaseArchive(const QString &archive, bool verify)
{
    // Set before the archive is created, because addZIPTavrin_FileDone reads it while events
    // arrive.
    m_zipArchive = archive;
    const QString database = databaseFile();
    const QString stored = ZipHost::storedName(database);
    ZipHost::Events events = zipEvents();
    // The check captures the locals by reference and is therefore valid only until this method
    // returns. It compares against the same file and stored name that go into the archive.
    if (verify)
        events.verify = [&](const QString &built) { VerifyBackupArchive(built, stored, database); };
    ZipHost::createArchive(archive, {{database, stored}}, events, BackupArchiveOptions());
}

bool frmaddZIP::WriteBackup()
{
    show();
    showZipPart();
    lblMsg->setText(TextByNumber(1257) + ' ' + DatabasePath + QStringLiteral("tavrin.mdb"));
    // Draws the window and its text now, before the archive work begins.
    repaint();
    try {
        writeDatabaseArchive(BackupArchiveFile(), true);
        return true;
    } catch (const ZipError &e) {
        MsgBox(TextByNumber(2460) + QStringLiteral("\n\n") + e.description(), MsgStyle::Critical, TextByNumber(2));
        return false;
    }
}

void frmaddZIP::WriteDeletionArchive()
{
    // Nothing is shown and no error is caught here: a ZipError goes to the caller, who can then
    // refrain from deleting.
    writeDatabaseArchive(DatabasePath + QStringLiteral("Tavrin_Deletion.zip"), false);
}

ZipHost::ArchiveOptions BackupArchiveOptions()
{
    ZipHost::ArchiveOptions options;
    // The index is a compression choice, not a level; entry 1 of {0, 1, 6, 9} happens to be level
    // 1.
    options.level = DeflateLevelOfChoice[1];
    return options;
}

QString BackupArchiveFile()
{
    // filePath puts in the separator if the folder lacks one, so BackupFolder may end with or
    // without it.
    return QDir(BackupFolder).filePath(QStringLiteral("tavrin.zip"));
}

int CompressionChoiceOf(int deflateLevel)
{
    constexpr int LibraryDefault = 6;
    // Every negative level counts as the library's default, not just -1.
    const int level = deflateLevel < 0 ? LibraryDefault : deflateLevel;
    int nearest = 0; // the nearest choice's level, the lower one of two as near
    for (int choice = 1; choice < 4; ++choice)
        if (std::abs(DeflateLevelOfChoice[choice] - level) < std::abs(DeflateLevelOfChoice[nearest] - level))
            nearest = choice;
    // The result is an index from 0 to 3. Level -1 becomes 6 and gives choice 2; level 3 is 2 away
    // from 1 and 3 away from 6, giving choice 1; level 8 gives choice 3.
    return nearest;
}

void VerifyBackupArchive(const QString &archive, const QString &storedName, const QString &databaseFile,
                         const QString &password)
{
    const QString shown = QDir::toNativeSeparators(archive);
    // The name must match exactly, case included, unlike in the event reactions.
    if (!ZipHost::entryNames(archive).contains(storedName))
        throw ZipError(QStringLiteral("The archive %1 does not hold %2").arg(shown, storedName));
    // An empty text means the entry equals the file; otherwise the text describes the difference
    // and becomes the error message. This has to come before the opening test, which looks at the
    // file on disk and speaks for the archive only once both are known to be equal.
    const QString difference = ZipHost::compareEntryWithFile(archive, storedName, databaseFile, password);
    if (!difference.isEmpty())
        throw ZipError(difference);
    // The archived bytes are the file's bytes: checking the file checks them.
    if (!DatabaseFileOpens(databaseFile))
        throw ZipError(QStringLiteral("The database in %1 does not open as a whole database").arg(shown));
}
