#pragma once
// The backup wizard, shown on the way out once the backup folder is chosen
// and the databases are closed. Its load compresses the database once into
// a probe archive to count the diskettes a diskette backup needs. Next on the
// introduction goes straight to the summary; Finish writes tavrin.zip into
// BackupFolder through the zip host and ends the program. The pages of files
// and options open from the introduction's Options button, and Next and Back
// then walk them one by one; a backup finished after choosing options is
// written by frmZIP, which applies them.

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmWizard : public QDialog
{
public:
    explicit frmWizard(QWidget *parent = nullptr);

    // Page frames, 0 introduction, 1 files, 2 options, 3 advanced options, 4 summary.
    std::array<QGroupBox *, 5> fraStep{};
    QLabel *lblArchive = nullptr;
    QComboBox *DriveArchive = nullptr;
    // Page 1.
    QLabel *Label2 = nullptr;
    QComboBox *Drive1 = nullptr;
    QListWidget *Dir1 = nullptr, *File1 = nullptr, *lstSelected = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdRemove = nullptr;
    // Pages 2 and 3: option groups, index 0 the first choice.
    std::array<QRadioButton *, 2> optFull{}, optEncrypt{}, optSpan{}, optLFN{}, optComment{};
    std::array<QRadioButton *, 4> optLevel{};
    QLineEdit *txtPassword = nullptr, *txtComment = nullptr;
    QLabel *lblPassword = nullptr, *lblComment = nullptr;
    QGroupBox *fraSpan = nullptr; // the multi-disk question (fraOption(4))
    // Page 4.
    QPlainTextEdit *txtSummary = nullptr;
    QPushButton *cmdCancel = nullptr, *cmdBack = nullptr, *cmdNext = nullptr, *cmdFinish = nullptr,
                *cmdHelp = nullptr, *cmdOptions = nullptr;

    int step() const { return m_step; }
    // Diskettes the probe archive fills.
    int disketteCount() const { return m_diskettes; }
    // The summary as built, line ends CR LF.
    const QString &summaryText() const { return m_summary; }
    // Set when the user chose to end the program (Cancel at the drive prompt).
    const QString &endReason() const { return m_endReason; }
    bool finished() const { return m_finished; }
    bool optionPagesShown() const { return m_allPages; }

    void Form_Activate();
    void cmdNext_Click();
    void cmdBack_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdFinish_Click();
    void cmdOptions_Click();
    void DisplaySummary();
    // Writes the diskette stamp file tvstamp.txt at the diskette's root:
    // "002005" and CR LF for disk 2 of 5 (frmZIP after a diskette backup).
    static void StampIt(int iThisFile, int iTotalFile);

    // Shows the wizard modally and carries out its outcome: a finished
    // backup is written and the program ends; Cancel at the drive prompt ends
    // it too; Cancel returns.
    static void ShowModal();

    // The drive test of Next: the description of a "drive not ready"
    // failure opening `file`, else empty. Tests replace it.
    static std::function<QString(const QString &file)> &driveReadiness();
    // Where StampIt writes (the diskette's root); tests replace it.
    static QString &stampFolder();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildPages();
    void showPage(int step);
    void runProbe();
    void setDrive(const QString &drive);
    void driveRule();
    bool disketteBackup() const;
    // The deflate level Finish will write the archive with.
    int compressionLevel() const;
    QString introductionText() const;

    int m_step = 0;
    int m_diskettes = 1;
    QString m_drive;
    QString m_summary;
    QString m_endReason;
    bool m_finished = false;
    bool m_allPages = false;
};

// The probe archive: the database compressed once, replacing the last one.
// Returns its size in bytes. Throws ZipError.
qint64 WriteProbeArchive(const QString &probe, const QString &database);
