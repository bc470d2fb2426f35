/*
 * Gives the program one object for code lookups and hands its calls on to the prompt tables, the
 * pick-list windows and the free functions for labels, surgery codes and staging. The main
 * decision lies in OpenFieldLookup: it splits the prompt text of the current field with parseSpec
 * and picks a window or sheet by the name found. It works on the shared CurrentLayout and
 * CurFieldIndex, so these must point at the field before the call. InstallLookups registers the
 * object that RoomLookups builds on first use.
 */
#include "LookupsRoom.h"

#include "CodeLabels.h"
#include "CollabStaging.h"
#include "CsSchemaTable.h"
#include "SurgeryCodeTable.h"
#include "SurgeryTables.h"

#include "MessageSeam.h"
#include "ProgramState.h"
#include "ProgramTitle.h"
#include "VisualRoutines.h"

void RoomCodeLookups::LoadPromptTables()
{
    // The order must match PromptTables::Sources. Three of the four are connections, so a swap of
    // two would still compile and read from the wrong database.
    m_prompts.LoadPromptTables({ControlConnection, CurControlTable, CatvalsConnection, TempMasterConnection});
    // A missing code table is only logged and its items keep an empty range, so loading goes on. A
    // missing layout control table throws from the load above instead.
    for (const QString &missing : m_prompts.missingTables())
        qWarning("Code table %s is missing from the code-value database: its fields get no pick list",
                 qPrintable(missing));
}

void RoomCodeLookups::OpenHistology2Lookup(bool fill, bool show, const QString &table)
{
    m_forms.OpenHistology2Lookup(fill, show, table);
}

void RoomCodeLookups::OpenHistology3Lookup(bool fill, bool show, const QString &table)
{
    m_forms.OpenHistology3Lookup(fill, show, table);
}

void RoomCodeLookups::OpenPSitesLookup(bool fill, bool show, const QString &table)
{
    m_forms.OpenPSitesLookup(fill, show, table);
}

bool RoomCodeLookups::HasGenericLookup(const QString &table) { return m_forms.HasGenericLookup(table); }

void RoomCodeLookups::OpenGridLookup(const QString &table, bool fill, bool show, const QString &key)
{
    m_forms.OpenGridLookup(table, fill, show, key);
}

namespace {

// Both parts of a field's prompt text, such as "CollabLookup(3)", which gives the name
// "COLLABLOOKUP" and the argument "3".
struct PromptSpec {
    QString name;     // before "(", upper case; the whole text without "(...)"
    QString argument; // inside the parentheses, up to a first ","
};

// Upper-cases the name, so the comparisons in OpenFieldLookup ignore letter case. The argument
// keeps its case and its blanks: "SpecialGeneric(Abc,2)" gives "SPECIALGENERIC" and "Abc".
PromptSpec parseSpec(const QString &spec)
{
    const int open = spec.indexOf(QLatin1Char('('));
    // The search starts behind the "(", so a ")" standing before it doesn't count as its partner.
    // With either one missing the whole text becomes the name and the argument stays empty.
    const int close = spec.indexOf(QLatin1Char(')'), open + 1);
    if (open < 0 || close < 0)
        return {spec.trimmed().toUpper(), QString()};
    return {spec.left(open).trimmed().toUpper(), spec.mid(open + 1, close - open - 1).section(QLatin1Char(','), 0, 0)};
}

// Field indexes count from 1 to FieldsCount() inclusive. The layout pointer is tested first
// because the count is read through it.
bool currentFieldValid()
{
    return CurrentLayout && CurFieldIndex >= 1 && CurFieldIndex <= CurrentLayout->FieldsCount();
}

// An index outside the layout gives an empty string, so OpenFieldLookup treats a layout without
// the field just like a field left blank.
QString layoutValue(int index)
{
    return CurrentLayout && index >= 1 && index <= CurrentLayout->FieldsCount() ? CurrentLayout->fieldvalue(index)
                                                                                 : QString();
}

} // namespace

// Returns true when the prompt name is one of those handled here, even if only a message was
// shown. False means that no abstract is open, the field index is invalid or the name is unknown,
// and then no window has been opened.
bool RoomCodeLookups::OpenFieldLookup()
{
    // This return comes before the hourglass is set, so the pointer needs no reset here.
    if (!AbstractOpen || !currentFieldValid())
        return false;
    const QString spec = CurrentLayout->FieldPromptIndex(CurFieldIndex);
    // The split text and the raw spec are both needed below: SPECIALGENERIC passes on just its
    // argument, while HOSPCODES and PLACE_BIRTHTAB pass on the whole spec as the table.
    const PromptSpec prompt = parseSpec(spec);
    const QString item = QString::number(CurrentLayout->FieldNumber(CurFieldIndex));
    SetHourglassPointer();
    bool handled = true;
    if (prompt.name == QLatin1String("HISTOLOGY2"))
        OpenHistology2Lookup(true, true, QStringLiteral("Histology2"));
    else if (prompt.name == QLatin1String("HISTOLOGY3"))
        OpenHistology3Lookup(true, true, QStringLiteral("Histology3"));
    else if (prompt.name == QLatin1String("PRIMARYSITE"))
        OpenPSitesLookup(true, true, QStringLiteral("HLSites"));
    else if (prompt.name == QLatin1String("SPECIALGENERIC"))
        OpenGridLookup(prompt.argument, true, true, item);
    else if (prompt.name == QLatin1String("HOSPCODES") || prompt.name == QLatin1String("PLACE_BIRTHTAB"))
        OpenGridLookup(spec, true, true, item);
    else if (prompt.name == QLatin1String("SITESPECIFIC")) {
        // The surgery table depends on both the site and the histology, so one blank value is
        // enough to show the message instead of the sheet.
        const QString site = layoutValue(IdxPrimarySite);
        const QString histology = layoutValue(IdxHistologyIcdO3);
        if (site.isEmpty() || histology.isEmpty()) {
            // The normal pointer comes back before the message, otherwise the hourglass would stay
            // while the message waits for an answer.
            SetDefaultPointer();
            MsgBox(QStringLiteral("Cannot get the lookup since Primary Site or Histology Type or both are  missing."),
                   MsgStyle::Information, ProgramTitle());
            subsystems::entry().FocusValueBox();
        } else {
            // An empty table name needs no test here: ShowSurgeryCodeTable answers it with a
            // message and returns the focus to the value box.
            ShowSurgeryCodeTable(SurgeryTableForSite(site, histology));
        }
    } else if (prompt.name == QLatin1String("COLLABLOOKUP")) {
        const QString site = layoutValue(IdxPrimarySite);
        const QString histology = layoutValue(IdxHistologyIcdO3);
        if (site.isEmpty() || histology.isEmpty()) {
            SetDefaultPointer();
            // The staging tables word it with "either", unlike the surgery tables.
            MsgBox(QStringLiteral("Cannot get the lookup since either Primary Site or Histology Type or both are missing."),
                   MsgStyle::Information, ProgramTitle());
            subsystems::entry().FocusValueBox();
        } else {
            // The argument is the table number. Text that is not a number, or no argument at all,
            // gives 0.
            ShowCsSchemaTable(site, histology, qint16(prompt.argument.trimmed().toInt()));
        }
    } else
        handled = false;
    SetDefaultPointer();
    return handled;
}

void RoomCodeLookups::HideLookupForms() { m_forms.HideAll(); }
QString RoomCodeLookups::VisibleLookupHelpTopic() { return m_forms.VisibleHelpTopic(); }

// Moves the current range that PromptFirst and PromptCount report, so call it before reading them.
int RoomCodeLookups::LocatePromptTable(int itemNo) { return m_prompts.LocatePromptTable(itemNo); }
int RoomCodeLookups::PromptFirst() { return m_prompts.PromptFirst(); }
int RoomCodeLookups::PromptCount() { return m_prompts.PromptCount(); }
QString RoomCodeLookups::PromptCode(int entry) { return m_prompts.PromptCode(entry); }
QString RoomCodeLookups::PromptLabel(int entry) { return m_prompts.PromptLabel(entry); }
// This also moves the current range, so a caller walking one item's entries must note its first
// entry and count before asking for a label.
QString RoomCodeLookups::GetPromptLabel(int itemNo, const QString &code) { return m_prompts.GetPromptLabel(itemNo, code); }

// The leading "::" here and in the forwards below picks the free function. Without it the method
// would call itself without end.
QString RoomCodeLookups::GetCodeLabel(const QString &table, const QString &code) { return ::GetCodeLabel(table, code); }
QString RoomCodeLookups::GetPrimarySiteLabel(const QString &code) { return ::GetPrimarySiteLabel(code); }
QString RoomCodeLookups::GetHistologyICDO2Label(const QString &code, const QString &behaviour)
{
    return ::GetHistologyICDO2Label(code, behaviour);
}
QString RoomCodeLookups::GetHistologyICDO3Label(const QString &code, const QString &behaviour)
{
    return ::GetHistologyICDO3Label(code, behaviour);
}
QString RoomCodeLookups::GetCountyLabel(const QString &county, const QString &state)
{
    return ::GetCountyLabel(county, state);
}
QString RoomCodeLookups::GetPlaceOfBirthLabel(const QString &code) { return ::GetPlaceOfBirthLabel(code); }
QString RoomCodeLookups::GetPlaceOfDeathLabel(const QString &code) { return ::GetPlaceOfDeathLabel(code); }

QString RoomCodeLookups::SurgeryTableForSite(const QString &site, const QString &histology)
{
    return ::SurgeryTableForSite(site, histology);
}

void RoomCodeLookups::ShowSurgeryCodeTable(const QString &table) { ::ShowSurgeryCodeTable(table); }

QString RoomCodeLookups::ComputeCollaborativeStage() { return ::ComputeCollaborativeStage(); }
void RoomCodeLookups::ComputeStagingFromEntry() { ::ComputeStagingFromEntry(); }
void RoomCodeLookups::RecomputeStagingForSave() { ::RecomputeStagingForSave(); }
bool RoomCodeLookups::IsSurgeryCodeItem(int itemNo) { return ::IsSurgeryCodeItem(itemNo); }
bool RoomCodeLookups::IsCsDerivedItem(int itemNo) { return ::IsCsDerivedItem(itemNo); }
bool RoomCodeLookups::IsCsInputItem(int itemNo) { return ::IsCsInputItem(itemNo); }
QString RoomCodeLookups::CsDisplayText(int itemNo, QString &code) { return ::CsDisplayText(itemNo, code); }
void RoomCodeLookups::ShowCsSchemaTable(const QString &site, const QString &histology, int table)
{
    ::ShowCsSchemaTable(site, histology, table);
}

RoomCodeLookups &RoomLookups()
{
    // Built on the first call and deliberately never deleted, so no destructor of the windows or
    // tables runs at exit, and references handed out stay valid.
    static RoomCodeLookups *lookups = new RoomCodeLookups; // lives until the program ends
    return *lookups;
}

void InstallLookups() { subsystems::install(&RoomLookups()); }
