#pragma once
// The validation bridge as the rest of the program reaches it
// (ValidationBridge of Subsystems.h).

#include "Subsystems.h"

class ValidationRoom : public ValidationBridge
{
public:
    void InitEdits(const QString &metafilePath) override;
    void ShowPreferences() override;
    void FillConfig(const QString &configName, const QString &defaultColumn) override;
    void ClearEditMessages() override;
    void UpdateEngineField(int fieldIndex, const QString &value, int mode) override;
    void LoadAbstractIntoEngine(int flag) override;
    bool RunFieldEdits(const QString &value, int type) override;
    int RunRecordEdits(bool interactive) override;
    void SetCompleteStatus(bool complete) override;
    bool SelectEditField(int fieldIndex) override;
    void AddCriticalMissingMessages(int projectCount) override;
    void BatchCompletionCheck(int mode) override;
    void ClearEngineRecord() override;
    QString FirstEditMessage() override;
    void ShowEditResults(int resultType) override;
    void ShowEditMessage(int n) override;
    void EditsAction(int code) override;
};

// Installs the validation bridge for the rest of the run.
void InstallValidation();
