/*
 * Carries out a backup from a snapshot of the wizard's choices. OptionsOf copies the wizard's
 * controls into a plain struct, so the backup window no longer needs the wizard. Showing the
 * window queues one run of DoZIP, which waits for the drive, works out a stored name for each file
 * and hands the list to the zip host. Progress travels as text through the hidden box, whose
 * change signal updates the label. m_started keeps the window from starting a second run, and
 * m_made turns true only after the archive has been created without a ZipError.
 */
#include "frmZIP.h"

#include "DataFiles.h"
#include "MessageSeam.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "WindowGeometry.h"
#include "ZipHost.h"
#include "frmWizard.h"
#include "frmaddZIP.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QListWidget>
#include <QTimer>

namespace {

// Slots 1, 4 and 7 count from 0, so Field reads them back as 2, 5 and 8. The closing "|" is needed
// for field 8 to count: a.txt at 40 percent gives "|compress|||a.txt|||40|".
QString progressMessage(const QString &action, const QString &file, int percent)
{
    QStringList fields(8);
    fields[1] = action;
    fields[4] = file;
    fields[7] = QString::number(percent);
    return fields.join('|') + '|';
}

} // namespace

// Password and comment are taken only when their first choice is checked, so text left in a box
// that was switched off is dropped.
BackupOptions OptionsOf(const frmWizard &wizard)
{
    BackupOptions options;
    for (int i = 0; i < wizard.lstSelected->count(); ++i)
        options.files << QDir::fromNativeSeparators(wizard.lstSelected->item(i)->text());
    options.fullPath = wizard.optFull[0]->isChecked();
    if (wizard.optEncrypt[0]->isChecked())
        options.password = wizard.txtPassword->text();
    for (int i = 0; i < 4; ++i)
        if (wizard.optLevel[size_t(i)]->isChecked())
            options.level = i;
    options.span = wizard.optSpan[0]->isChecked();
    options.longNames = wizard.optLFN[0]->isChecked();
    if (wizard.optComment[0]->isChecked())
        options.comment = wizard.txtComment->text();
    options.diskettes = wizard.disketteCount();
    return options;
}

// Spaces and inner dots go before the cut to eight: "My Report.v2.docx" becomes "MYREPORT.DOC".
QString ShortFileName(const QString &name)
{
    const QFileInfo info(name);
    const QString base = info.completeBaseName().remove(' ').remove('.').left(8).toUpper();
    const QString suffix = info.suffix().left(3).toUpper();
    return suffix.isEmpty() ? base : base + '.' + suffix;
}

QString frmZIP::Field(const QString &message, int n)
{
    const QStringList segments = message.split('|');
    // A segment counts only when one more "|" follows it.
    return n >= 1 && n < segments.size() ? segments[n - 1] : QString();
}

frmZIP::frmZIP(const BackupOptions &options, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint)
    , m_options(options)
{
    setObjectName(QStringLiteral("frmZIP"));
    setModal(true);
    setFixedSize(Twips(4800), Twips(1900));
    setWindowTitle(TextByNumber(293));
    lblInfo = new QLabel(TextByNumber(288), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo->setGeometry(TwipsRect(120, 120, 4560, 1080));
    txtHidden = new QLineEdit(TextByNumber(77), this);
    txtHidden->setObjectName(QStringLiteral("txtHidden"));
    txtHidden->hide();
    cmdOK = new QPushButton(TextByNumber(268), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(1080, 1320, 1200, 400));
    cmdCancel = new QPushButton(TextByNumber(269), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(TwipsRect(2520, 1320, 1200, 400));
    connect(cmdOK, &QPushButton::clicked, this, &frmZIP::cmdOK_Click);
    // This button also closes the window after the run, so the dialog result does not tell whether
    // a backup exists; made() does.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::accept);
    // Connected after the box got its first text, so that text is not taken for a progress
    // message.
    connect(txtHidden, &QLineEdit::textChanged, this, &frmZIP::txtHidden_Change);
    CentreOnScreen(this);
}

void frmZIP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Starts at once, as if OK were pressed, once the window is up.
    if (!m_started)
        QTimer::singleShot(0, this, &frmZIP::cmdOK_Click);
}

void frmZIP::cmdOK_Click()
{
    if (m_started)
        return;
    m_started = true;
    setWindowTitle(TextByNumber(1283));
    lblInfo->setText(TextByNumber(1284));
    // Both buttons are hidden during the run because txtHidden_Change processes events and would
    // let clicks through.
    cmdOK->hide();
    cmdCancel->hide();
    DoZIP();
    setWindowTitle(TextByNumber(1285));
    if (m_made)
        lblInfo->setText(TextByNumber(1286) + QStringLiteral("\r\n") + TextByNumber(1287) + QStringLiteral("\r\n")
                         + TextByNumber(1288));
    cmdCancel->setText(TextByNumber(1289));
    cmdCancel->move((width() - cmdCancel->width()) / 2, cmdCancel->y());
    cmdCancel->show();
}

void frmZIP::txtHidden_Change()
{
    const QString message = txtHidden->text();
    if (Field(message, 2) == QLatin1String("compress"))
        lblInfo->setText(TextByNumber(1290) + ' ' + Field(message, 5) + QStringLiteral(" - ") + Field(message, 8) + '%');
    // Compression runs inside DoZIP's call, so without this the label would not repaint until it
    // ended.
    QApplication::processEvents();
}

bool frmZIP::DoZIP()
{
    // Also set here so that a direct call, followed by showing the window, does not start a second
    // backup.
    m_started = true;
    const QString testFile = BackupFolder + QStringLiteral("/TESTFILE");
    for (QString failure = frmWizard::driveReadiness()(testFile); !failure.isEmpty();
         failure = frmWizard::driveReadiness()(testFile)) {
        const QString text = failure + TextByNumber(1260) + TextByNumber(1261) + TextByNumber(1262);
        if (MsgBox(text, MsgStyle::Information | MsgStyle::OKCancel, TextByNumber(2)) == MsgAnswer::Cancel)
            return false;
    }
    const QString archive = BackupArchiveFile();
    QList<QPair<QString, QString>> files;
    QString databaseFile, databaseName;
    for (const QString &listed : m_options.files) {
        const QString file = ResolveDataFile(listed);
        QString name = m_options.fullPath ? ZipHost::storedName(file) : QFileInfo(file).fileName();
        // Each folder in the path is shortened too: "Data Files/tavrin.mdb" becomes
        // "DATAFILE/TAVRIN.MDB".
        if (!m_options.longNames) {
            QStringList parts = name.split('/');
            for (QString &part : parts)
                part = ShortFileName(part);
            name = parts.join('/');
        }
        // Matched on the disk name, since the stored name may carry folders. The check needs both:
        // the stored name to find the entry, the path to compare with.
        if (QFileInfo(file).fileName().compare(QLatin1String("TAVRIN.MDB"), Qt::CaseInsensitive) == 0) {
            databaseFile = file;
            databaseName = name;
        }
        files.append({file, name});
    }
    ZipHost::Events events;
    events.progress = [this](const QString &name, int percent) {
        txtHidden->setText(progressMessage(QStringLiteral("compress"), name, percent));
    };
    // The lambda holds references to locals, which is sound because createArchive is called before
    // they go out of scope. A list without the database gets no check.
    if (!databaseFile.isEmpty())
        events.verify = [&](const QString &built) {
            VerifyBackupArchive(built, databaseName, databaseFile, m_options.password);
        };
    ZipHost::ArchiveOptions options;
    // The clamp keeps the index inside the four choices.
    options.level = DeflateLevelOfChoice[qBound(0, m_options.level, 3)];
    options.password = m_options.password;
    options.comment = m_options.comment;
    try {
        ZipHost::createArchive(archive, files, events, options);
    } catch (const ZipError &e) {
        MsgBox(TextByNumber(2460) + QStringLiteral("\n\n") + e.description(), MsgStyle::Critical, TextByNumber(2));
        return false;
    }
    m_made = true;
    // The last diskette is stamped, so both numbers are the total: three diskettes give "003003".
    if (BackupFolder.compare(QLatin1String("A:"), Qt::CaseInsensitive) == 0)
        frmWizard::StampIt(m_options.diskettes, m_options.diskettes);
    return true;
}
