#pragma once
// The restore window: the user chooses a backup archive; the current
// TAVRIN.MDB will be set aside as Tavrin.nnn (the first free number) and the
// archive's database takes its place (RestoreDatabase, after the window has
// closed).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmRestore : public QDialog
{
public:
    explicit frmRestore(QWidget *parent = nullptr);

    QLabel *Label3 = nullptr, *lblBackupFileName = nullptr;
    QLineEdit *txtZipFileName = nullptr;
    QPushButton *cmdSelect = nullptr, *cmdRestore = nullptr, *cmdFldHelp = nullptr, *cmdCancel = nullptr;

    // The name the current database will be set aside under; empty when
    // Tavrin.001 to Tavrin.999 are all taken.
    const QString &keptName() const { return m_keptName; }
    // True once Restore accepted an archive (RestoreZipFile is set).
    bool restoreChosen() const { return m_restoreChosen; }

    void Form_Load();
    void cmdSelect_Click();
    void cmdRestore_Click();

    // Shows the window modally and, when an archive was accepted, restores
    // it through the zip host (RestoreDatabase).
    static void ShowModal(QWidget *parent);

private:
    QString m_keptName;
    bool m_restoreChosen = false;
};
