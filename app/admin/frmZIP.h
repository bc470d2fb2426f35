#pragma once
// The older backup window: writes tavrin.zip into BackupFolder with the
// choices made on the wizard's option pages (full paths or names only,
// encryption, compression level, short names, a comment). It starts as soon
// as it is shown, tells its progress through the hidden box's messages and
// ends with its completion text and an OK button. Like every backup, the
// archive counts as made only once reopened and its database found whole.

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class frmWizard;

// The wizard's choices, taken when it closes.
struct BackupOptions {
    QStringList files; // full paths
    bool fullPath = true;
    QString password;  // empty: no encryption
    int level = 3;     // 0 none, 1 minimum, 2 normal, 3 maximum
    bool span = true;
    bool longNames = true;
    QString comment;   // empty: no comment
    int diskettes = 1;
};
BackupOptions OptionsOf(const frmWizard &wizard);

// A file name in the 8.3 form: at most eight characters, a dot and three.
QString ShortFileName(const QString &name);

class frmZIP : public QDialog
{
public:
    explicit frmZIP(const BackupOptions &options, QWidget *parent = nullptr);

    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;
    QLabel *lblInfo = nullptr;
    QLineEdit *txtHidden = nullptr; // the progress messages, fields separated by "|"

    // Writes the archive; true when it was made and checked.
    bool DoZIP();
    bool made() const { return m_made; }

    // Field n (from 1) of a progress message: the n-th segment followed by one more "|".
    static QString Field(const QString &message, int n);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cmdOK_Click();
    void txtHidden_Change();

    BackupOptions m_options;
    bool m_started = false;
    bool m_made = false;
};
