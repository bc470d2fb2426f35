#pragma once
// The data-entry window as the rest of the program reaches it (EntryScreen
// of Subsystems.h). The window is made and loaded on first use, as a
// maximised child of the main window when there is one.

#include "Subsystems.h"

#include <QPointer>

class frmAbsGrid;

class EntryWindow : public EntryScreen
{
public:
    ~EntryWindow() override;
    // The window, made and loaded when this is its first use.
    frmAbsGrid &form();

    bool IsLoaded() override;
    QString SelectedDisplayType() override;
    bool SelectDisplayType(const QString &name) override;
    void DoctorQueryCheck() override;
    void SetValueText(const QString &text) override;
    void PressFieldOk() override;
    int GridRows() override;
    QString GridCell(int row, int column) override;
    void SetGridCell(int row, int column, const QString &text) override;
    void SetGridCurrentRow(int row) override;
    void SetGridCurrentColumn(int column) override;
    void SetGridTopRow(int row) override;
    void SetGridHeaderPictures(const QString &upPicture, const QString &downPicture) override;
    void RefreshGrid() override;
    void PrepTxtItem() override;
    void ShowTextTab(int tab) override;
    void SetCompletionOptions(bool complete, bool notComplete) override;
    QList<int> ProjectNumbers() override;
    void UnselectProjects() override;
    void EnableSectionAndConfigLists() override;
    void MiniPrepAbstract() override;
    void ShowWindow() override;
    void Hide() override;
    bool ApplyDisplayType(int displayId) override;
    void SetAbstractGrid() override;
    void UpdateGridField(const QString &value, const QString &itemNumber, int fieldIndex) override;
    void HighLightProjects() override;
    void RefillProjectList() override;
    void RefillDisplayTypeList() override;

    // What the commands on one abstract use (EntryWindowAbstract.cpp).
    CompletionChoice CompletionControls() override;
    void SetCompletionControls(const CompletionChoice &choice) override;
    QList<int> SelectedProjectNumbers() override;
    void FocusValueBox() override;
    bool IsWindowVisible() override;
    void HideWindow() override;
    void ClearTextBox() override;
    void ShowEditsTab(int tab) override;
    int SelectedDisplayId() override;
    void RefreshDisplayList() override;
    bool SelectLoneProject() override;
    void PrepAbstract() override;
    void GridClick() override;
    void FocusGrid() override;

    // The results panel of the edits tab (EntryWindowResults.cpp).
    void SetEditResultsHeader(const QString &caption) override;
    void SetEditMessageList(const QStringList &entries, int selected) override;
    void SetEditNameText(const QString &text) override;
    void SetEditMessageText(const QString &text) override;
    void SetEditFieldList(const QStringList &lines, int selected) override;
    void SetEditDescription(const QString &text) override;
    void SetEditCorrection(const QString &text) override;
    QString EditDescription() override;
    QString EditCorrection() override;
    int EditHelpTab() override;

private:
    QPointer<frmAbsGrid> m_form;
};

// Installs the entry window for the rest of the run.
void InstallEntry();
