#pragma once
// "System Preferences": the configuration in use (CurrentConfig) shown and
// changed, stored by name in the Preferences table. Its Configuration tab
// chooses the display type, the edit set and the staging calculations; its
// edit-options tab the skip options, the points where edits run and the date
// bounds; its Preferences tab the program-wide settings and folders. While
// an abstract is open the configuration itself cannot be switched, created,
// saved or removed, and closing applies nothing. Closing with no abstract
// open loads the start-up configuration again, dropping what was not saved.

#include <QDialog>

#include "ConfigStore.h"

class PreferencesTab;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmEdSetOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmEdSetOptions(QWidget *parent = nullptr);

    // The options differ from those last applied; another configuration or
    // edit set was chosen since the record edits last ran from here.
    bool OptionsChanged = false;
    bool EditSetChanged = false;

    // Shows CurrentConfig and the program-wide settings.
    void FillForm();
    // Moves the shown options into CurrentConfig and the engine (UpdateAll).
    void ApplyOptions();
    // The window's values beside CurrentConfig, as a save stores them.
    ConfigForm Form() const;

    void cmbConfig_DropDown();
    void cmbConfig_Click(const QString &chosen);
    void cmbDisplay_Click();
    void cmbEditSets_Click(int position);
    // Checks a date box that lost the focus (which 1, 2, 3); false when refused.
    bool DateBox_LostFocus(int which);
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdSaveAs_Click();
    void cmdRemove_Click();
    void cmdClose_Click();
    void cmdResults_Click();
    void cmdIndividualEdits_Click();

    QComboBox *cmbConfig = nullptr;
    QCheckBox *cbDefault = nullptr;
    QLineEdit *txtDesc = nullptr;
    QPushButton *cmdNew = nullptr, *cmdSave = nullptr, *cmdSaveAs = nullptr, *cmdRemove = nullptr,
                *cmdClose = nullptr, *cmdHelpGeneral = nullptr;
    QTabWidget *SSTab1 = nullptr;
    // The edit-options tab.
    QLineEdit *txtEditSets2 = nullptr, *txtDisplay = nullptr;
    QGroupBox *SSFrame1 = nullptr, *SSFrame2 = nullptr, *SSFrame3 = nullptr;
    QCheckBox *cbSkipEmpty = nullptr, *cbSkipFail = nullptr, *cbSuppressWarn = nullptr;
    QPushButton *cmdIndividualEdits = nullptr, *cmdResults = nullptr, *cmdHelpEdits = nullptr;
    QCheckBox *cbRunOnOpen = nullptr, *cbRunSingle = nullptr, *cbRunMulti = nullptr, *cbRunOnMove = nullptr,
              *cbRunOnSave = nullptr;
    QLineEdit *LowerBDt = nullptr, *UpperDXDt = nullptr, *UpperFUDt = nullptr;
    // The Preferences tab.
    PreferencesTab *tabPreferences = nullptr;
    // The Configuration tab.
    QLabel *Label11 = nullptr;
    QComboBox *cmbDisplay = nullptr, *cmbEditSets = nullptr;
    QGroupBox *Frame9 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr;

protected:
    // The windows this one opens: the individual edit options and the review
    // of the latest edit activity, modal.
    virtual void ShowIndividualEdits();
    virtual void ShowEditActivity();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildEditOptionsTab(QWidget *tab);
    void buildConfigurationTab(QWidget *tab);
    void buildCommands();
    void connectControls();
    void loadWindow();
    void markChanged();
    void showCaption(int number);
    // The controls' options into CurrentConfig, nothing applied yet.
    void takeControls();
    void showStagingChoices();
    QLineEdit *dateBox(int which) const;
    // Every date box complete, else the first refused box keeps the focus.
    bool datesAccepted();

    bool m_checkingDate = false;
    bool m_dateEdited[4] = {}; // by box number: typed in since the window was filled
};
