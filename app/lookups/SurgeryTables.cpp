/*
 * Names the surgery table for a tumour, letting the histology decide before the primary site. A
 * histology in the blood and lymph ranges gives Surgery_HEMATOP whatever the site; otherwise the
 * site is looked up in the ordered rules of siteRules. Site C509 with histology 9800 thus gives
 * Surgery_HEMATOP, while C509 with 9823, which lies in none of the ranges, gives Surgery_BREAST.
 */
#include "SurgeryTables.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

struct Range {
    const char *from;
    const char *to;
};

bool inAny(const QString &value, std::initializer_list<Range> ranges)
{
    // Plain text order works as number order only because both ends and the value have the same
    // length. A longer value such as "C4201" would still fall between "C420" and "C421", and a
    // lower-case "c509" sorts above every range here.
    return std::any_of(ranges.begin(), ranges.end(), [&](const Range &r) {
        return value.compare(QLatin1String(r.from)) >= 0 && value.compare(QLatin1String(r.to)) <= 0;
    });
}

struct SiteRule {
    std::vector<Range> sites;
    const char *table;
};

bool inAny(const QString &value, const std::vector<Range> &ranges)
{
    for (const Range &r : ranges)
        if (value.compare(QLatin1String(r.from)) >= 0 && value.compare(QLatin1String(r.to)) <= 0)
            return true;
    return false;
}

// In order: the first rule whose sites hold the primary site names the table.
const std::vector<SiteRule> &siteRules()
{
    // Built once, on the first call. No two ranges overlap for four-character codes, so the order
    // starts to matter only when a range is widened. C422 is left out of the first rule's ranges
    // so that it can reach Surgery_SPLEEN.
    static const std::vector<SiteRule> rules = {
        {{{"C420", "C421"}, {"C423", "C424"}}, "Surgery_HEMATOP"},
        {{{"C000", "C069"}}, "Surgery_ORALCAVITY"},
        {{{"C079", "C089"}}, "Surgery_PAROTID"},
        {{{"C090", "C119"}, {"C129", "C140"}}, "Surgery_PHARYNX"},
        {{{"C150", "C159"}}, "Surgery_ESOPHAGUS"},
        {{{"C160", "C169"}}, "Surgery_STOMACH"},
        {{{"C180", "C189"}}, "Surgery_COLON"},
        {{{"C199", "C199"}}, "Surgery_RECTOSIGMOID"},
        {{{"C209", "C209"}}, "Surgery_RECTUM"},
        {{{"C210", "C218"}}, "Surgery_ANUS"},
        {{{"C220", "C221"}}, "Surgery_LIVER"},
        {{{"C250", "C259"}}, "Surgery_PANCREAS"},
        {{{"C320", "C329"}}, "Surgery_LARYNX"},
        {{{"C340", "C349"}}, "Surgery_LUNG"},
        {{{"C400", "C419"}, {"C470", "C479"}, {"C490", "C499"}}, "Surgery_BONES"},
        {{{"C422", "C422"}}, "Surgery_SPLEEN"},
        {{{"C440", "C449"}}, "Surgery_SKIN"},
        {{{"C500", "C509"}}, "Surgery_BREAST"},
        {{{"C530", "C539"}}, "Surgery_CERVIX"},
        {{{"C540", "C559"}}, "Surgery_CORPUSUTERI"},
        {{{"C569", "C569"}}, "Surgery_OVARY"},
        {{{"C619", "C619"}}, "Surgery_PROSTATE"},
        {{{"C620", "C629"}}, "Surgery_TESTIS"},
        {{{"C649", "C649"}, {"C659", "C659"}, {"C669", "C669"}}, "Surgery_KIDNEY"},
        {{{"C670", "C679"}}, "Surgery_BLADDER"},
        {{{"C700", "C729"}}, "Surgery_BRAIN"},
        {{{"C739", "C739"}}, "Surgery_THYROID"},
        {{{"C770", "C779"}}, "Surgery_LYMPHNODES"},
        {{{"C142", "C148"}, {"C170", "C179"}, {"C239", "C239"}, {"C240", "C249"}, {"C260", "C269"},
          {"C300", "C301"}, {"C310", "C319"}, {"C339", "C339"}, {"C379", "C379"}, {"C380", "C388"},
          {"C390", "C399"}, {"C480", "C488"}, {"C510", "C519"}, {"C529", "C529"}, {"C570", "C579"},
          {"C589", "C589"}, {"C600", "C609"}, {"C630", "C639"}, {"C680", "C689"}, {"C690", "C699"},
          {"C740", "C749"}, {"C750", "C759"}},
         "Surgery_OTHERSITES"},
        {{{"C760", "C768"}, {"C809", "C809"}}, "Surgery_UNKSITES"},
    };
    return rules;
}

} // namespace

QString SurgeryTableForSite(const QString &site, const QString &histology)
{
    // An empty histology sorts below every range and matches neither single code, so the site
    // alone then decides.
    if (histology == QLatin1String("9750") || histology == QLatin1String("9826")
        || inAny(histology, {{"9760", "9764"}, {"9800", "9820"}, {"9831", "9920"}, {"9931", "9964"}, {"9980", "9989"}}))
        return QStringLiteral("Surgery_HEMATOP");
    for (const SiteRule &rule : siteRules())
        if (inAny(site, rule.sites))
            return QLatin1String(rule.table);
    // A site in a gap between ranges, such as C222, ends here.
    return QString();
}
