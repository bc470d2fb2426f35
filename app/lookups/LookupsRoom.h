/*
 * Declares the one object through which the program reaches its code lookups. Calls arrive through
 * the CodeLookups interface and end in the two members, which hold the state, or in free functions
 * for labels, surgery tables and staging, for which the class keeps nothing itself.
 * LoadPromptTables has to run before the prompt calls can find entries.
 */
#pragma once
// The code-lookups room's one object behind the CodeLookups interface: the
// prompting tables in memory, the pick-list windows, the labels, the
// surgery tables and Collaborative Staging. InstallLookups() makes it the program's for the whole run.

#include "LookupForms.h"
#include "PromptTables.h"
#include "Subsystems.h"

class RoomCodeLookups : public CodeLookups
{
public:
    void LoadPromptTables() override;
    void OpenHistology2Lookup(bool fill, bool show, const QString &table) override;
    void OpenHistology3Lookup(bool fill, bool show, const QString &table) override;
    void OpenPSitesLookup(bool fill, bool show, const QString &table) override;
    bool HasGenericLookup(const QString &table) override;
    void OpenGridLookup(const QString &table, bool fill, bool show, const QString &key) override;
    bool OpenFieldLookup() override;
    void HideLookupForms() override;
    QString VisibleLookupHelpTopic() override;

    int LocatePromptTable(int itemNo) override;
    // PromptFirst and PromptCount describe the range left by the last LocatePromptTable or
    // GetPromptLabel call, and both are -1 when that item had no prompting table.
    int PromptFirst() override;
    int PromptCount() override;
    QString PromptCode(int entry) override;
    QString PromptLabel(int entry) override;
    QString GetPromptLabel(int itemNo, const QString &code) override;

    QString GetCodeLabel(const QString &table, const QString &code) override;
    QString GetPrimarySiteLabel(const QString &code) override;
    QString GetHistologyICDO2Label(const QString &code, const QString &behaviour) override;
    QString GetHistologyICDO3Label(const QString &code, const QString &behaviour) override;
    QString GetCountyLabel(const QString &county, const QString &state) override;
    QString GetPlaceOfBirthLabel(const QString &code) override;
    QString GetPlaceOfDeathLabel(const QString &code) override;

    QString SurgeryTableForSite(const QString &site, const QString &histology) override;
    void ShowSurgeryCodeTable(const QString &table) override;

    QString ComputeCollaborativeStage() override;
    void ComputeStagingFromEntry() override;
    void RecomputeStagingForSave() override;
    bool IsSurgeryCodeItem(int itemNo) override;
    bool IsCsDerivedItem(int itemNo) override;
    bool IsCsInputItem(int itemNo) override;
    // The code is passed by non-const reference, so the call can change the caller's variable as
    // well as return the text.
    QString CsDisplayText(int itemNo, QString &code) override;
    void ShowCsSchemaTable(const QString &site, const QString &histology, int table) override;

    // These two return the live members, not copies: locating a table through prompts() moves the
    // same range that the interface methods report.
    PromptTables &prompts() { return m_prompts; }
    LookupForms &forms() { return m_forms; }

private:
    // Holds the loaded entries and the current range, so a reload makes entry numbers kept by
    // callers out of date.
    PromptTables m_prompts;
    LookupForms m_forms;
};

// Installs the room's object (once; it lives until the program ends).
void InstallLookups();
RoomCodeLookups &RoomLookups();
