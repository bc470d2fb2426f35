#pragma once
// The folder window: chooses the data folder (mode "DB"), the backup folder
// ("BK") or a folder to restore from ("Restore", which changes no folder).
// The drive list holds the mounted volumes; a drive is accepted or refused by
// its kind. Cancel ends the program in every mode.

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

class frmFolderSelect : public QDialog
{
public:
    // Takes its mode from FolderSelectMode.
    explicit frmFolderSelect(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QLineEdit *txtDefPath = nullptr;
    QTreeView *Dir1 = nullptr;
    QListWidget *File1 = nullptr;
    QComboBox *Drive1 = nullptr;
    QPushButton *cmdOk = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;

    // "DB" or the mode the window treats like "BK" ("BK", "Restore").
    QString mode() const { return m_mode; }
    bool databaseMode() const { return m_mode.isEmpty() || m_mode == QLatin1String("DB"); }
    // The folder the folder list shows.
    QString path() const { return m_path; }

    // Shows the window modally in the mode of FolderSelectMode; a Cancel ends
    // the program (ProgramEnd) once the window is gone.
    static void ShowModal();
    // Ends the program when the window was left with Cancel.
    static void EndIfCancelled(const frmFolderSelect &window);

    void Form_Load();
    // Moves the folder list; false when there is no such folder.
    bool Dir1_Change(const QString &folder);
    void Drive1_Change();
    void cmdOk_Click();
    void cmdCancel_Click();

private:
    void selectDriveOf(const QString &folder);
    void driveMessageNotAvailable();

    QString m_mode;
    bool m_cancelled = false;
    QString m_path;
    QFileSystemModel *m_folders = nullptr;
};
