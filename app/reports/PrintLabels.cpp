#include "PrintLabels.h"

#include "StagingCalls.h"
#include "Subsystems.h"
#include "TextRoutines.h"

#include <array>

namespace {
PrintLabels programLabels;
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
    static const std::array<int, 9> tables{2940, 2960, 2980, 3000, 3010, 3020, 2950, 2970, 2990};
    int table = 0;
    for (int t = 0; t < int(tables.size()); ++t)
        if (tables[t] == itemNo)
            table = t + 1;
    QByteArray codeBytes = code.toLatin1();
    QByteArray buffer(256, '\0');
    try {
        if (staging::StagingCalls().get_display_code(table, codeBytes, buffer) != 0)
            return QString();
    } catch (const staging::StagingUnavailable &) {
        return QString();
    }
    return QString::fromLatin1(CutAtNull(buffer));
}

PrintLabels &printLabels()
{
    return installed ? *installed : programLabels;
}

void installPrintLabels(PrintLabels *labels)
{
    installed = labels;
}

bool IsSurgeryCodeItem(int itemNo)
{
    return itemNo == 1290 || itemNo == 670;
}

bool IsCsDerivedItem(int itemNo)
{
    return itemNo >= 2940 && itemNo <= 3050 && itemNo % 10 == 0;
}

bool IsCsInputItem(int itemNo)
{
    return itemNo == 390 || itemNo == 400 || itemNo == 522 || itemNo == 820 || itemNo == 830
           || (itemNo >= 2800 && itemNo <= 2930 && itemNo % 10 == 0);
}
