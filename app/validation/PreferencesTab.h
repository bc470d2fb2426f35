#pragma once
// The Preferences tab of System Preferences: the program-wide settings
// (automatic abstractor and vendor ids, the age at diagnosis, the export of
// all abstracts, the date case completed, asking for the data folder at
// start) and the default database and backup folders. A choice writes its
// setting at once; a change the user makes raises changed(), which marks
// the configuration changed.

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

class PreferencesTab : public QWidget
{
    Q_OBJECT
public:
    explicit PreferencesTab(QWidget *parent = nullptr);

    // The settings and the two folders as they stand.
    void ShowSettings();
    void ShowFolders();

    // A folder chosen in a folder list; false when there is no such folder.
    bool Dir1_Change(const QString &folder);
    bool Dir2_Change(const QString &folder);
    // The drive chosen in a drive list: the database drive must be fixed,
    // remote or a CD-ROM; any backup drive that can be read is taken.
    void Drive1_Change();
    void Drive2_Change();

    QGroupBox *fraAbstractor = nullptr, *fraVendor = nullptr, *fraAgeDx = nullptr, *fraProtectExport = nullptr,
              *fraDtCaseCompleted = nullptr, *fraSelectFolder = nullptr, *fraDefDB = nullptr, *fraDefBK = nullptr;
    QRadioButton *optAbstractorAutoYes = nullptr, *optAbstractorAutoNo = nullptr;
    QRadioButton *optVendorAutoYes = nullptr, *optVendorAutoNo = nullptr;
    QRadioButton *optAgeDx[3] = {};
    QRadioButton *optProtectExport[3] = {};
    QRadioButton *optDtCaseCompleted[2] = {};
    QRadioButton *optEditFollowsDisplay[2] = {};
    QLineEdit *txtDefDB = nullptr, *txtDefBK = nullptr;
    QPushButton *cbBrws = nullptr, *cbBrowse = nullptr;
    QComboBox *Drive1 = nullptr, *Drive2 = nullptr;
    QTreeView *Dir1 = nullptr, *Dir2 = nullptr;

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectChoices();
    void showFolderLists(QComboBox *drives, QTreeView *folders, const QString &folder);
    QString m_backupFolder; // the folder Dir2 shows
    QFileSystemModel *m_folders = nullptr;
};
