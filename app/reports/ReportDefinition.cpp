/*
 * Finds a report item by name across the bands, so that its text can be changed before the report
 * is laid out.
 */
#include "ReportDefinition.h"

namespace report {

namespace {
ReportItem *inBand(ReportBand &band, const QString &name)
{
    for (ReportItem &item : band.items)
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}
} // namespace

ReportItem *ReportDefinition::item(const QString &name)
{
    // The first match wins, with the report's own bands searched before those of the groups. The
    // pointer leads into the band's list, so adding or removing items there can invalidate it.
    for (ReportBand *band : {&reportHeader, &pageHeader, &detail, &pageFooter, &reportFooter})
        if (ReportItem *found = inBand(*band, name))
            return found;
    for (ReportGroup &group : groups)
        for (ReportBand *band : {&group.header, &group.footer})
            if (ReportItem *found = inBand(*band, name))
                return found;
    return nullptr;
}

bool ReportDefinition::setCaption(const QString &name, const QString &text)
{
    ReportItem *found = item(name);
    if (!found)
        return false;
    found->text = text;
    return true;
}

} // namespace report
