#pragma once
// The commands on the one open abstract (New, Open, Copy, Save, Close,
// Print, Run Edits, Delete), the save prompt and the work file: the abstract
// room's implementation of AbstractCommands. Each command keeps the
// open-abstract state of ProgramState.h as its table of effects says:
//
//            | New      | Open        | Copy (OK) | Close  | Save, Print
//  Open      | true     | true        |           | false  |
//  IsNew     | true     | false       | true      | false  | by the save
//  Changed   | false    | false       | true      |        | by the prompt
//  Saved     |          | false       |           | false  | by the prompt
//  CurrentId | 0        | chosen id   | source id | 0      | by the save
//  NewId     | base + 1 | 0           | base + 1  |        | by the save

#include "Subsystems.h"

class AbstractLifecycle : public AbstractCommands
{
public:
    void NewAbstract() override;
    void OpenAbstract() override;
    void CopyAbstract() override;
    void SaveAbstract() override;
    void PrintAbstract() override;
    void RunEdits() override;
    void CloseButton() override;
    void CloseAbstract() override;
    int prepFrmSave(int option) override;
    void BatchCompletionCheck(int mode) override;
    void LoadCritFieldCheck() override;
    void RecoveryFileRtn(int mode) override;
    void DeleteAbstract() override;
    void ViewCriticalFieldsMissing() override;
    void PrintAbstractAndClose() override;
    void xcmdNewAbs_Click() override;

private:
    // Print and PrintAbstractAndClose: the prompt, then the report. False
    // when the print was refused.
    bool printOpenAbstract(bool closeAfterSave);
};

// Installs the room's objects for the whole run (called once at start).
void InstallAbstract();
