/*
 * Passes each label request and item test on to the program's code lookups, and holds the object
 * that the print builders ask. They reach it through printLabels(), so a subclass set with
 * installPrintLabels changes the printed labels without a change to the builders. The lookups are
 * fetched anew on each call and not kept.
 */
#include "PrintLabels.h"

#include "Subsystems.h"


namespace {
PrintLabels programLabels;
// Not owned, yet used by every printLabels() call while set, so the object must stay alive until
// another or nullptr replaces it.
PrintLabels *installed = nullptr;
} // namespace

QString PrintLabels::HistologyIcdO2Label(const QString &code, const QString &behaviour)
{
    return subsystems::lookups().GetHistologyICDO2Label(code, behaviour);
}

QString PrintLabels::HistologyIcdO3Label(const QString &code, const QString &behaviour)
{
    return subsystems::lookups().GetHistologyICDO3Label(code, behaviour);
}

QString PrintLabels::CountyLabel(const QString &county, const QString &state)
{
    return subsystems::lookups().GetCountyLabel(county, state);
}

QString PrintLabels::PlaceOfDeathLabel(const QString &code)
{
    return subsystems::lookups().GetPlaceOfDeathLabel(code);
}

QString PrintLabels::PlaceOfBirthLabel(const QString &code)
{
    return subsystems::lookups().GetPlaceOfBirthLabel(code);
}

QString PrintLabels::PrimarySiteLabel(const QString &code)
{
    return subsystems::lookups().GetPrimarySiteLabel(code);
}

QString PrintLabels::CodeLabel(const QString &table, const QString &code)
{
    return subsystems::lookups().GetCodeLabel(table, code);
}

QString PrintLabels::SurgeryTableForSite(const QString &site, const QString &histology)
{
    return subsystems::lookups().SurgeryTableForSite(site, histology);
}

QString PrintLabels::PromptLabel(int itemNo, const QString &code)
{
    return subsystems::lookups().GetPromptLabel(itemNo, code);
}

QString PrintLabels::CsDisplayText(int itemNo, const QString &code)
{
    // The lookup works on a copy, so the caller's code, which PrintedValue still prints
    // afterwards, stays as it was.
    QString copy = code;
    return subsystems::lookups().CsDisplayText(itemNo, copy);
}

bool PrintLabels::IsSurgeryCodeItem(int itemNo)
{
    return subsystems::lookups().IsSurgeryCodeItem(itemNo);
}

bool PrintLabels::IsCsDerivedItem(int itemNo)
{
    return subsystems::lookups().IsCsDerivedItem(itemNo);
}

bool PrintLabels::IsCsInputItem(int itemNo)
{
    return subsystems::lookups().IsCsInputItem(itemNo);
}

PrintLabels &printLabels()
{
    return installed ? *installed : programLabels;
}

void installPrintLabels(PrintLabels *labels)
{
    installed = labels;
}
