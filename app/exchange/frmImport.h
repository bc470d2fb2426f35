#pragma once
// "Import Abstracts in NAACCR Format": the user chooses a file, which is
// checked at once, the projects to assign, the completion status and
// whether the file's export dates count, and imports it (NAACCRImport.h).
// Records that could not be imported are listed with their reasons.

#include "NAACCRImport.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

class frmImport : public QDialog
{
public:
    explicit frmImport(QWidget *parent = nullptr);

    // The file of the last choice that passed every check.
    const ImportFileCheck &checkedFile() const { return m_file; }

    QLabel *Label1, *Label2, *Label3, *Label15, *lblFileCaption, *lblTotalCaption, *lblTypeCaption,
        *lblLayoutCaption, *lblCrLfCaption, *lblCurrentCaption, *lblLoadedCaption, *lblVoidedCaption,
        *lblProjectsCaption, *lblProjectsHint, *Label13_1, *lblRejected;
    QLabel *lblTotal, *lblType, *lblLayoutVer, *lblCrLf, *lblCurrent, *lblLoaded, *lblVoided;
    QLineEdit *txtFileName;
    QListWidget *lstProjects, *lstRejected;
    QCheckBox *chkProjects, *chkOffLoad;
    QGroupBox *SSFrame1;
    QRadioButton *optComplete0, *optComplete1;
    QPushButton *cmdSelect, *cmdImport, *cmdLog, *cmdClose, *cmdHelp;
    QProgressBar *pnlStatus;

private:
    void LoadFormTexts();
    void ClearImportFields();
    void cmdSelect_Click();
    void cmdImport_Click();
    void chkProjects_Click();
    void message(const QString &text);

    ImportFileCheck m_file;
};
