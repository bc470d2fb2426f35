/*
 * Leads the user through a backup and, once the window is gone, has the archive written and ends
 * the program. The constructor builds five pages in one place and packs the database once as a
 * trial to estimate the diskettes. cmdNext_Click and cmdBack_Click go straight between the
 * introduction and the summary unless cmdOptions_Click has set m_allPages, which opens the file
 * and option pages between them. The pages only collect choices: ShowModal reads them from the
 * closed wizard and starts the backup.
 */
#include "frmWizard.h"
#include "HelpButton.h"

#include "DataFiles.h"
#include "DisketteCount.h"
#include "DriveTypes.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramEnd.h"
#include "ProgramState.h"
#include "Subsystems.h"
#include "TextRoutines.h"
#include "VisualRoutines.h"
#include "WindowGeometry.h"
#include "ZipHost.h"
#include "frmZIP.h"
#include "frmaddZIP.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <memory>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int HelpTopic = 10250;
// Used in the summary and the stamp file; DisplaySummary turns it into a plain line feed for the
// text box.
const QString NL = QStringLiteral("\r\n");

template <typename T>
T *named(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *widget = new T(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

// The database the backup archives, in whatever case it is named.
QString databaseFile()
{
    return ResolveDataFile(DatabasePath + QStringLiteral("tavrin.mdb"));
}

QString probeArchive()
{
    return QDir(ResolveDataFile(QDir(AppPath).filePath(QStringLiteral("mdbs")))).filePath(QStringLiteral("temp.zip"));
}

// VB's Trim: blanks only; line ends and tabs stay.
QString trimBlanks(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == ' ')
        ++from;
    while (to > from && text[to - 1] == ' ')
        --to;
    return text.mid(from, to - from);
}

// A date in the form of a text such as "dddd, mmmm dd, yyyy", in the words
// of the text language.
QString formatDate(const QDate &date, QString pattern)
{
    // In Qt's patterns a small m means minutes, so the month letters are made capital: "dddd, mmmm
    // dd, yyyy" becomes "dddd, MMMM dd, yyyy" and gives "Tuesday, March 05, 2024". The longest
    // form goes first; if "mm" were replaced before "mmm", a three-letter month would end up as
    // "MMm".
    pattern.replace(QLatin1String("mmmm"), QLatin1String("MMMM"));
    pattern.replace(QLatin1String("mmm"), QLatin1String("MMM"));
    pattern.replace(QLatin1String("mm"), QLatin1String("MM"));
    const QLocale locale(TextLanguage == 1034 ? QLocale::Spanish : QLocale::English);
    return locale.toString(date, pattern);
}

// The drive of a folder: a drive letter and colon as given, else the root of
// the volume that holds it (or would, for a folder not yet made).
QString driveOf(const QString &folder)
{
    // "C:\Save" gives "C:", with the letter in the case it was written in; DisplaySummary makes it
    // upper case before comparing.
    if (folder.size() >= 2 && folder[1] == ':')
        return folder.left(2);
    QString existing = folder;
    // Climbs to the nearest folder that exists: for /mnt/usb/new/set with only /mnt/usb present,
    // it stops there and the volume of /mnt/usb is the answer. A path that is its own parent, such
    // as the root, ends the loop with an empty text.
    while (!existing.isEmpty() && !QFileInfo::exists(existing))
        existing = QFileInfo(existing).path() == existing ? QString() : QFileInfo(existing).path();
    return existing.isEmpty() ? QString() : QStorageInfo(existing).rootPath();
}

// A bare "A:" is passed on as "A:\", and a volume root goes through unchanged. An answer that is
// not a number counts as 0.
int driveType(const QString &drive)
{
    return drvtype(drive.size() == 2 && drive[1] == ':' ? drive + '\\' : drive).toInt();
}

// "Not ready": the errors of a drive without a medium or that does not answer.
QString readinessOfFile(const QString &file)
{
    // Only the way the open fails matters, not whether the file is there: a missing file or a
    // refused permission returns an empty text, which means ready. The four errors tested below
    // return the system's message, which cmdNext_Click shows.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd >= 0) {
        ::close(fd);
        return QString();
    }
    // Saved at once, because later library calls may change errno.
    const int error = errno;
    if (error == ENOMEDIUM || error == EIO || error == ENXIO || error == ENODEV)
        return QString::fromLocal8Bit(std::strerror(error));
    return QString();
}

} // namespace

// Packs the database with the standard backup options and returns the size of the archive in
// bytes, from which runProbe works out the number of diskettes.
qint64 WriteProbeArchive(const QString &probe, const QString &database)
{
    ZipHost::createArchive(probe, {{database, ZipHost::storedName(database)}}, {}, BackupArchiveOptions());
    return QFileInfo(probe).size();
}

// Returns a reference to one shared function, so a caller can put another check in its place; it
// then holds for every wizard. stampFolder works the same way for the folder of the stamp file.
std::function<QString(const QString &)> &frmWizard::driveReadiness()
{
    static std::function<QString(const QString &)> check = readinessOfFile;
    return check;
}

QString &frmWizard::stampFolder()
{
    static QString folder = QStringLiteral("a:");
    return folder;
}

frmWizard::frmWizard(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmWizard"));
    setModal(true);
    setFixedSize(Twips(7980), Twips(5355));
    buildPages();

    // Load: captions, the probe, the introduction.
    setWindowTitle(TextByNumber(294));
    repaint();
    runProbe();
    // The hourglass stays on until the window is shown, when Form_Activate sets the normal pointer
    // again.
    SetHourglassPointer();
    m_step = 0;
    for (int i = 1; i <= 4; ++i)
        fraStep[size_t(i)]->hide();
    fraStep[0]->show();
    fraStep[0]->raise();
    lblArchive->setText(introductionText());
    CentreOnScreen(this);
}

void frmWizard::buildPages()
{
    const int captions[] = {0, 314, 305, 299, 298};
    for (int i = 0; i < 5; ++i) {
        // All five pages take the same rectangle, so page changes hide the old one and raise the
        // new one. A caption number of 0 leaves the page without a title.
        fraStep[size_t(i)] = named<QGroupBox>(this, QStringLiteral("fraStep_%1").arg(i), TwipsRect(950, 100, 6900, 4000));
        if (captions[i])
            fraStep[size_t(i)]->setTitle(TextByNumber(captions[i]));
    }
    // Page 0: the introduction.
    lblArchive = named<QLabel>(fraStep[0], QStringLiteral("lblArchive"), TwipsRect(120, 240, 6660, 3000));
    lblArchive->setWordWrap(true);
    lblArchive->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DriveArchive = named<QComboBox>(fraStep[0], QStringLiteral("DriveArchive"), TwipsRect(120, 3300, 2000, 315));
    // The visible text has the platform's separators, while the item data keeps the root as it was
    // listed; setDrive searches by that data.
    for (const QString &root : MountedDriveRoots())
        DriveArchive->addItem(QDir::toNativeSeparators(root), root);
    DriveArchive->setEnabled(false);
    DriveArchive->hide();
    m_drive = driveOf(AppPath.isEmpty() ? QDir::currentPath() : AppPath);
    cmdOptions = named<QPushButton>(fraStep[0], QStringLiteral("cmdOptions"), TwipsRect(120, 3400, 1800, 400));
    cmdOptions->setText(TextByNumber(2703));

    // Page 1: the files to compress.
    Label2 = named<QLabel>(fraStep[1], QStringLiteral("Label2"), TwipsRect(120, 240, 6660, 480));
    Label2->setWordWrap(true);
    Label2->setText(TextByNumber(317));
    Drive1 = named<QComboBox>(fraStep[1], QStringLiteral("Drive1"), TwipsRect(120, 780, 3200, 315));
    for (const QString &root : MountedDriveRoots())
        Drive1->addItem(QDir::toNativeSeparators(root), root);
    Dir1 = named<QListWidget>(fraStep[1], QStringLiteral("Dir1"), TwipsRect(120, 1140, 3200, 1200));
    File1 = named<QListWidget>(fraStep[1], QStringLiteral("File1"), TwipsRect(120, 2400, 3200, 1440));
    lstSelected = named<QListWidget>(fraStep[1], QStringLiteral("lstSelected"), TwipsRect(3440, 780, 3340, 2460));
    cmdAdd = named<QPushButton>(fraStep[1], QStringLiteral("cmdAdd"), TwipsRect(3440, 3360, 1200, 400));
    cmdAdd->setText(TextByNumber(316));
    cmdAdd->setEnabled(false);
    cmdRemove = named<QPushButton>(fraStep[1], QStringLiteral("cmdRemove"), TwipsRect(4760, 3360, 1200, 400));
    cmdRemove->setText(TextByNumber(315));
    cmdRemove->setEnabled(false);

    // Pages 2 and 3: the option groups.
    const auto group = [this](QWidget *page, int index, int top, int height, int question, const QList<int> &choices,
                              QRadioButton **buttons, int chosen) {
        auto *frame = named<QGroupBox>(page, QStringLiteral("fraOption_%1").arg(index), TwipsRect(120, top, 6660, height));
        frame->setTitle(TextByNumber(question));
        auto *exclusive = new QButtonGroup(frame);
        for (int i = 0; i < choices.size(); ++i) {
            // More than two choices are set out in two columns: the fourth (i = 3) goes to 120 +
            // 3300 = 3420 across and 300 + 300 = 600 down. Two choices share one row, the second
            // at 120 + 1600 = 1720.
            const bool twoColumns = choices.size() > 2;
            const QRect at = twoColumns ? TwipsRect(120 + (i % 2) * 3300, 300 + (i / 2) * 300, 3200, 285)
                                        : TwipsRect(120 + i * 1600, 300, 1500, 285);
            buttons[i] = named<QRadioButton>(frame, QStringLiteral("%1_%2").arg(frame->objectName()).arg(i), at);
            buttons[i]->setText(TextByNumber(choices[i]));
            // The number of the button in the group is its place in choices. The pages rely on
            // that order: button 0 is the one whose toggling opens the password and comment boxes,
            // and optLevel's index selects the compression level.
            exclusive->addButton(buttons[i], i);
        }
        buttons[chosen]->setChecked(true);
        return frame;
    };
    group(fraStep[2], 0, 240, 660, 313, {301, 286}, optFull.data(), 0);
    auto *encrypt = group(fraStep[2], 1, 960, 1020, 311, {301, 286}, optEncrypt.data(), 1);
    lblPassword = named<QLabel>(encrypt, QStringLiteral("lblPassword"), TwipsRect(120, 640, 1300, 285));
    lblPassword->setText(TextByNumber(312));
    txtPassword = named<QLineEdit>(encrypt, QStringLiteral("txtPassword"), TwipsRect(1500, 610, 4900, 315));
    txtPassword->setEchoMode(QLineEdit::Password);
    group(fraStep[2], 2, 2040, 1000, 306, {307, 308, 309, 310}, optLevel.data(), 3);
    fraSpan = group(fraStep[3], 4, 240, 660, 304, {301, 286}, optSpan.data(), 0);
    group(fraStep[3], 3, 960, 660, 300, {301, 286}, optLFN.data(), 0);
    auto *comment = group(fraStep[3], 5, 1680, 1020, 302, {301, 286}, optComment.data(), 1);
    lblComment = named<QLabel>(comment, QStringLiteral("lblComment"), TwipsRect(120, 640, 1300, 285));
    lblComment->setText(TextByNumber(303));
    txtComment = named<QLineEdit>(comment, QStringLiteral("txtComment"), TwipsRect(1500, 610, 4900, 315));
    // Encryption and comment both start on their second choice, and the connections below react
    // only to later changes, so the boxes are disabled here to match.
    for (QWidget *w : {static_cast<QWidget *>(lblPassword), static_cast<QWidget *>(txtPassword),
                       static_cast<QWidget *>(lblComment), static_cast<QWidget *>(txtComment)})
        w->setEnabled(false);
    connect(optEncrypt[0], &QRadioButton::toggled, this, [this](bool yes) {
        lblPassword->setEnabled(yes);
        txtPassword->setEnabled(yes);
    });
    connect(optComment[0], &QRadioButton::toggled, this, [this](bool yes) {
        lblComment->setEnabled(yes);
        txtComment->setEnabled(yes);
    });

    // Page 4: the summary.
    txtSummary = named<QPlainTextEdit>(fraStep[4], QStringLiteral("txtSummary"), TwipsRect(120, 240, 6660, 3640));
    txtSummary->setReadOnly(true);
    txtSummary->setFrameShape(QFrame::NoFrame);
    txtSummary->setPlainText(TextByNumber(77));
    txtSummary->setTabStopDistance(4 * txtSummary->fontMetrics().horizontalAdvance(' '));
    QPalette palette = txtSummary->palette();
    palette.setColor(QPalette::Base, this->palette().color(QPalette::Window));
    txtSummary->setPalette(palette);

    // The buttons along the foot.
    cmdHelp = named<QPushButton>(this, QStringLiteral("cmdHelp"), TwipsRect(120, 4440, 1215, 420));
    SetHelpCaption(cmdHelp);
    cmdCancel = named<QPushButton>(this, QStringLiteral("cmdCancel"), TwipsRect(2400, 4440, 1215, 420));
    cmdCancel->setText(TextByNumber(269));
    cmdCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    cmdBack = named<QPushButton>(this, QStringLiteral("cmdBack"), TwipsRect(3720, 4440, 1215, 420));
    cmdBack->setText(TextByNumber(296));
    cmdNext = named<QPushButton>(this, QStringLiteral("cmdNext"), TwipsRect(5040, 4440, 1215, 420));
    cmdNext->setText(TextByNumber(297));
    cmdFinish = named<QPushButton>(this, QStringLiteral("cmdFinish"), TwipsRect(6600, 4440, 1215, 420));
    cmdFinish->setText(TextByNumber(295));
    cmdFinish->setDefault(true);
    for (QPushButton *b : {cmdBack, cmdNext, cmdFinish})
        b->setEnabled(false);

    connect(cmdNext, &QPushButton::clicked, this, &frmWizard::cmdNext_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmWizard::cmdBack_Click);
    connect(cmdFinish, &QPushButton::clicked, this, &frmWizard::cmdFinish_Click);
    connect(cmdOptions, &QPushButton::clicked, this, &frmWizard::cmdOptions_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAdd, &QPushButton::clicked, this, &frmWizard::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmWizard::cmdRemove_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [] {
        NextHelpTopic = HelpTopic;
        subsystems::desktop().ShowHelpContext(HelpTopic);
    });
    // Page 1's lists: a drive moves the folders, a folder the files.
    const auto showFolder = [this](const QString &folder) {
        // Fills both lists for one folder and remembers it in the "path" property of Dir1, against
        // which a double-clicked name is resolved: ".." in /data/tavrin becomes /data. Add is
        // disabled because the new file list has no choice yet.
        Dir1->clear();
        Dir1->setProperty("path", folder);
        Dir1->addItem(QStringLiteral(".."));
        Dir1->addItems(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
        File1->clear();
        File1->addItems(QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase));
        cmdAdd->setEnabled(false);
    };
    connect(Drive1, &QComboBox::activated, this, [this, showFolder] { showFolder(Drive1->currentData().toString()); });
    connect(Dir1, &QListWidget::itemDoubleClicked, this, [this, showFolder](QListWidgetItem *item) {
        showFolder(QDir::cleanPath(QDir(Dir1->property("path").toString()).filePath(item->text())));
    });
    connect(File1, &QListWidget::itemClicked, this, [this] { cmdAdd->setEnabled(true); });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { cmdAdd_Click(); });
    connect(lstSelected, &QListWidget::itemDoubleClicked, this, [this] { cmdRemove_Click(); });
    showFolder(DatabasePath.isEmpty() ? QDir::currentPath() : QDir::cleanPath(DatabasePath));
}

void frmWizard::runProbe()
{
    // Without a measure the count stays at one; the backup itself reports
    // whatever stops it.
    try {
        // The count comes from really packing the database, since its compressed size cannot be
        // known beforehand. An exception from any part of this leaves the count at 1 and shows its
        // text, and the wizard still opens.
        m_diskettes = DisketteCount(WriteProbeArchive(probeArchive(), databaseFile()));
    } catch (const std::exception &e) {
        m_diskettes = 1;
        MsgBox(TextByNumber(2702) + QStringLiteral("\n\n") + QString::fromUtf8(e.what()), MsgStyle::Exclamation,
               TextByNumber(2));
    }
}

// Compares the whole folder text, so only "A:" or "a:" on its own counts as a diskette backup.
bool frmWizard::disketteBackup() const
{
    return BackupFolder.compare(QLatin1String("A:"), Qt::CaseInsensitive) == 0;
}

QString frmWizard::introductionText() const
{
    if (!disketteBackup())
        return NL + NL + TextByNumber(1275);
    const QString n = QString::number(m_diskettes);
    return TextByNumber(1266) + ' ' + n + TextByNumber(1267) + '\n' + '\n' + TextByNumber(1268) + '\n'
           + QStringLiteral("     ") + formatDate(QDate::currentDate(), TextByNumber(1270)) + '\n' + TextByNumber(1271)
           + ' ' + n + QStringLiteral(".  ") + '\n' + '\n' + TextByNumber(1273) + ' ' + TextByNumber(1274);
}

void frmWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

// Runs at each show event. It enables Next, which buildPages left disabled, and ends the hourglass
// set by the constructor.
void frmWizard::Form_Activate()
{
    cmdNext->setEnabled(true);
    SetDefaultPointer();
}

void frmWizard::showPage(int step)
{
    m_step = step;
    fraStep[size_t(step)]->show();
    fraStep[size_t(step)]->raise();
}

void frmWizard::cmdNext_Click()
{
    if (disketteBackup())
        cmdNext->setEnabled(false);
    // Drive readiness: TESTFILE is only opened, never written.
    const QString testFile = BackupFolder + QStringLiteral("/TESTFILE");
    // Asks again after each OK until the check returns an empty text. Cancel records the reason
    // and closes the window, and ShowModal then ends the program with that reason.
    for (QString failure = driveReadiness()(testFile); !failure.isEmpty(); failure = driveReadiness()(testFile)) {
        const QString text = failure + TextByNumber(1260) + TextByNumber(1261) + TextByNumber(1262);
        if (MsgBox(text, MsgStyle::Information | MsgStyle::OKCancel, TextByNumber(2)) == MsgAnswer::Cancel) {
            m_endReason = QStringLiteral("The backup drive was not ready and the user chose to leave");
            reject();
            return;
        }
    }
    // The summary is the last page. Next can still be enabled there, because driveRule switches it
    // on for a removable drive, so the click has to stop here or the page index would run past the
    // end.
    if (m_step == 4)
        return;
    fraStep[size_t(m_step)]->hide();
    if (m_step == 0)
        cmdBack->setEnabled(true);
    const bool removable = driveType(m_drive) == DriveRemovable;
    fraSpan->setEnabled(removable);
    for (QRadioButton *b : optSpan)
        b->setEnabled(removable);
    int next = m_step + 1;
    // The introduction can be left with nothing selected; adding the database here gives the
    // summary a file to list and enables Finish.
    if (m_step == 0 && lstSelected->count() == 0)
        cmdAdd_Click();
    // Without the option pages the three tests follow on from each other: from page 0, next goes
    // 1, 2, 3 and 4, straight to the summary. With m_allPages set none of them applies and each
    // click moves one page.
    if (!m_allPages) {
        if (m_step == 0)
            ++next;
        if (next == 2)
            next = 3;
        if (next == 3)
            next = 4;
    }
    if (next == 4) {
        // Must come before DisplaySummary, which may enable Next again through setDrive and
        // driveRule.
        cmdNext->setEnabled(false);
        m_step = next;
        DisplaySummary();
    }
    showPage(next);
}

void frmWizard::cmdBack_Click()
{
    if (m_step == 0)
        return;
    fraStep[size_t(m_step)]->hide();
    if (m_step == 4)
        cmdNext->setEnabled(true);
    // With the option pages, Back moves from 4 to 3, 2, 1 and 0. Without them, 4 gives 3, which is
    // turned into 0, the way Next came.
    int previous = m_step - 1;
    if (!m_allPages && previous >= 1 && previous <= 3)
        previous = 0;
    if (previous == 0) {
        cmdBack->setEnabled(false);
        // Back at the introduction the option pages are closed again: Next now leads straight to
        // the summary and compressionLevel returns the standard level, unless Options is pressed
        // once more.
        m_allPages = false;
    }
    showPage(previous);
}

void frmWizard::cmdOptions_Click()
{
    // The pages of files and options, walked one by one from here.
    m_allPages = true;
    if (lstSelected->count() == 0)
        cmdAdd_Click();
    fraStep[size_t(m_step)]->hide();
    cmdBack->setEnabled(true);
    const bool removable = driveType(m_drive) == DriveRemovable;
    fraSpan->setEnabled(removable);
    showPage(1);
}

// Puts the database file into the list. The first entry enables Finish and Remove, and Next too
// unless the backup goes to a diskette; later entries leave the buttons alone. Next and Options
// call it themselves when the list is empty.
void frmWizard::cmdAdd_Click()
{
    lstSelected->addItem(QDir::toNativeSeparators(databaseFile())); // the file as it is named
    if (lstSelected->count() == 1) {
        cmdNext->setEnabled(true);
        cmdFinish->setEnabled(true);
        cmdRemove->setEnabled(true);
        if (disketteBackup())
            cmdNext->setEnabled(false);
    }
}

void frmWizard::cmdRemove_Click()
{
    // Deleting an item takes it out of its QListWidget, and with no current item the delete does
    // nothing. Once the list is empty there is nothing to back up, so Next and Finish are closed.
    delete lstSelected->currentItem();
    if (lstSelected->count() == 0) {
        cmdNext->setEnabled(false);
        cmdFinish->setEnabled(false);
        cmdRemove->setEnabled(false);
    }
}

// Does nothing when the drive stays the same, so the buttons then keep their state. A drive that
// DriveArchive does not list still becomes m_drive; only the combo box stays as it was.
void frmWizard::setDrive(const QString &drive)
{
    if (drive == m_drive)
        return;
    m_drive = drive;
    const int at = DriveArchive->findData(drive);
    if (at >= 0)
        DriveArchive->setCurrentIndex(at);
    driveRule();
}

void frmWizard::driveRule()
{
    if (m_drive.isEmpty()) {
        cmdNext->setEnabled(false);
        return;
    }
    // Only a removable drive enables Next. The other listed types and an empty drive disable it,
    // and a type not listed leaves it as it is.
    switch (driveType(m_drive)) {
    case DriveRemovable:
        cmdNext->setEnabled(true);
        break;
    case DriveUnknown:
    case DriveNoRoot:
    case DriveFixed:
    case DriveNetwork:
    case DriveCdRom:
    case DriveRamDisk:
        cmdNext->setEnabled(false);
        break;
    default:
        break;
    }
}

void frmWizard::DisplaySummary()
{
    // Comes first because the diskette line below depends on m_drive, which until then may still
    // be the program's own drive.
    setDrive(driveOf(BackupFolder));
    QString text = TextByNumber(1232) + ' ' + QString::number(lstSelected->count()) + TextByNumber(1233)
                   + TextByNumber(1235) + ' ' + QDir::toNativeSeparators(BackupArchiveFile()) + '.' + NL + NL;
    for (int i = 0; i < lstSelected->count(); ++i)
        text += '\t' + lstSelected->item(i)->text() + NL;
    text += NL;
    if (m_drive.toUpper() == QLatin1String("A:"))
        text += '\t' + TextByNumber(1240) + ' ' + QString::number(m_diskettes) + TextByNumber(1241) + NL;
    text += NL + TextByNumber(1242) + ' ' + NL;
    const auto line = [&text](int number) { text += '\t' + TextByNumber(number) + NL; };
    line(optFull[0]->isChecked() ? 1243 : 1244);
    line(optEncrypt[0]->isChecked() ? 1245 : 1246);
    // The texts for compression follow one another from 1247, in the order of the choices: choice
    // 0 gives 1247 and choice 3 gives 1250.
    line(1247 + CompressionChoiceOf(compressionLevel()));
    line(optSpan[0]->isChecked() ? 1251 : 1252);
    line(optLFN[0]->isChecked() ? 1253 : 1254);
    if (optComment[0]->isChecked())
        line(1255);
    // Only blanks are cut from the ends, so the closing line breaks stay. m_summary keeps its CR
    // LF pairs, and the text box receives a copy with plain line feeds.
    m_summary = trimBlanks(text);
    txtSummary->setPlainText(QString(m_summary).replace(NL, QStringLiteral("\n")));
}

// The level shown in the summary. The buttons count only while the option pages are in use;
// otherwise, or if none is checked, the standard backup level applies.
int frmWizard::compressionLevel() const
{
    // Without the option pages Finish writes the backup at its own level.
    if (!m_allPages)
        return BackupArchiveOptions().level;
    for (int i = 0; i < 4; ++i)
        if (optLevel[size_t(i)]->isChecked())
            return DeflateLevelOfChoice[i];
    return BackupArchiveOptions().level;
}

void frmWizard::cmdFinish_Click()
{
    // Finish can be pressed before the summary has been reached; for a diskette backup the summary
    // is then built first, so m_summary and m_drive are filled in when the window closes.
    if (disketteBackup() && m_step != 4) {
        DisplaySummary();
        fraStep[size_t(m_step)]->hide();
        showPage(4);
    }
    m_finished = true;
    accept();
}

// Writes one line with the two numbers, each passed through PadValue with width 3, and a CR LF.
// QSaveFile puts the file in place only at commit, so a write that fails leaves an earlier stamp
// as it was. If the file cannot be opened, nothing is written and no message appears.
void frmWizard::StampIt(int iThisFile, int iTotalFile)
{
    QSaveFile stamp(QDir(stampFolder()).filePath(QStringLiteral("tvstamp.txt")));
    if (!stamp.open(QIODevice::WriteOnly))
        return;
    stamp.write((PadValue(QString::number(iThisFile), QStringLiteral("Y"), 3)
                 + PadValue(QString::number(iTotalFile), QStringLiteral("Y"), 3) + NL)
                    .toLatin1());
    stamp.commit();
}

void frmWizard::ShowModal()
{
    bool finished = false, withOptions = false;
    QString endReason;
    std::unique_ptr<frmZIP> older;
    {
        frmWizard wizard;
        wizard.exec();
        finished = wizard.finished();
        endReason = wizard.endReason();
        withOptions = wizard.optionPagesShown();
        // OptionsOf reads the controls, so it must run while the wizard still exists; the frmZIP
        // made from it outlives this block. Without the option pages older stays empty and
        // WriteBackup does the work.
        if (finished && withOptions)
            older = std::make_unique<frmZIP>(OptionsOf(wizard));
    }
    if (!endReason.isEmpty())
        EndProgram(0, endReason);
    if (!finished)
        return;
    // The wizard has closed; the archive is written and the program ends
    // whatever became of it (a backup not made has said so).
    if (older)
        older->exec();
    else
        frmaddZIP::host().WriteBackup();
    // Closes every visible window except the main one, which is recognised by its object name in
    // any case, before the program ends.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName().toUpper() != QLatin1String("FRMTAVRIN"))
            window->close();
    EndProgram(0, QStringLiteral("The backup has finished"));
}
