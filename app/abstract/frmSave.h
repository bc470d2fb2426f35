#pragma once
// The save prompt window "Save Abstract?": the state of the abstract, what
// the buttons do, and Yes-Save, No-Discard and Cancel. It only records the
// answer (AbstractSaved, SaveCancelled); prepFrmSave acts on it.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// What the window shows for an abstract: the status lines, the instruction
// and which buttons are enabled. Cancel always is.
struct SavePromptView {
    QString status;
    QString instruction;
    bool saveEnabled = true;
    bool discardEnabled = true;
};
// mode: the caller's mode word (bit 2 disables Discard); critMissing and
// editErrors: CritMissingCount and EditErrorCount (999 for no project / a
// failed run); complete and held: the completion controls.
SavePromptView BuildSavePromptView(int mode, int critMissing, int editErrors, bool complete, bool held);

class frmSave : public QDialog
{
    Q_OBJECT
public:
    explicit frmSave(QWidget *parent = nullptr);
    void LoadCaptions();
    void Show(const SavePromptView &view);

    void cmdSave_Click();
    void cmdDiscard_Click();
    void cmdCanxExit_Click();

    QFrame *SSPanel1 = nullptr;
    QLabel *Label1 = nullptr, *cnfMsg = nullptr;
    QPushButton *cmdSave = nullptr, *cmdDiscard = nullptr, *cmdCanxExit = nullptr;

protected:
    // The title-bar close box and Escape answer as Cancel.
    void reject() override;
};
