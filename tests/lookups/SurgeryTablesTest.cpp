// Naming the site-specific surgery table of a primary site and histology.
#include "SurgeryTables.h"

#include <gtest/gtest.h>

TEST(SurgeryTableForSite, TheFirstMatchingRowNamesTheTable)
{
    struct Case {
        const char *site;
        const char *histology;
        const char *table;
    };
    // Histology is decided before the site: C509 with 9764 gives the hematopoietic table and with
    // 9765 the breast table, and even site X gets a table through 9989. Among the sites C422
    // stands alone, with C421 and C423 on either side going elsewhere. Neighbouring codes on both
    // sides of a limit are listed so that a range moved by one shows up.
    const Case cases[] = {
        // Hematopoietic histologies, whatever the site.
        {"C509", "9750", "Surgery_HEMATOP"}, {"C619", "9826", "Surgery_HEMATOP"}, {"C509", "9760", "Surgery_HEMATOP"},
        {"C509", "9764", "Surgery_HEMATOP"}, {"C509", "9800", "Surgery_HEMATOP"}, {"C509", "9820", "Surgery_HEMATOP"},
        {"C509", "9831", "Surgery_HEMATOP"}, {"C509", "9920", "Surgery_HEMATOP"}, {"C509", "9931", "Surgery_HEMATOP"},
        {"C509", "9964", "Surgery_HEMATOP"}, {"C509", "9980", "Surgery_HEMATOP"}, {"X", "9989", "Surgery_HEMATOP"},
        // Just outside them: the site's table.
        {"C509", "9765", "Surgery_BREAST"}, {"C509", "9821", "Surgery_BREAST"}, {"C509", "9930", "Surgery_BREAST"},
        {"C509", "9965", "Surgery_BREAST"}, {"C509", "9990", "Surgery_BREAST"},
        // Sites.
        {"C420", "8000", "Surgery_HEMATOP"}, {"C421", "8000", "Surgery_HEMATOP"}, {"C423", "8000", "Surgery_HEMATOP"},
        {"C424", "8000", "Surgery_HEMATOP"}, {"C422", "8000", "Surgery_SPLEEN"}, {"C000", "8000", "Surgery_ORALCAVITY"},
        {"C069", "8000", "Surgery_ORALCAVITY"}, {"C079", "8000", "Surgery_PAROTID"}, {"C140", "8000", "Surgery_PHARYNX"},
        {"C142", "8000", "Surgery_OTHERSITES"}, {"C199", "8000", "Surgery_RECTOSIGMOID"}, {"C209", "8000", "Surgery_RECTUM"},
        {"C221", "8000", "Surgery_LIVER"}, {"C349", "8000", "Surgery_LUNG"}, {"C479", "8000", "Surgery_BONES"},
        {"C500", "8000", "Surgery_BREAST"}, {"C559", "8000", "Surgery_CORPUSUTERI"}, {"C569", "8000", "Surgery_OVARY"},
        {"C619", "8000", "Surgery_PROSTATE"}, {"C659", "8000", "Surgery_KIDNEY"}, {"C739", "8000", "Surgery_THYROID"},
        {"C779", "8000", "Surgery_LYMPHNODES"}, {"C589", "8000", "Surgery_OTHERSITES"}, {"C768", "8000", "Surgery_UNKSITES"},
        {"C809", "8000", "Surgery_UNKSITES"},
        // No table.
        {"C070", "8000", ""}, {"C141", "8000", ""}, {"C190", "8000", ""}, {"C769", "8000", ""}, {"C800", "8000", ""},
        {"c509", "8000", ""}, {"C509 ", "8000", ""}, {"", "", ""},
    };
    // A site between ranges, such as C070 after C069 and before C079, gives an empty name rather
    // than a nearby table. The code is compared as it stands: c509 in lower case and C509 with a
    // trailing blank both find nothing. A failed row prints its site and histology, and the loop
    // goes on.
    for (const Case &c : cases)
        EXPECT_EQ(SurgeryTableForSite(c.site, c.histology), c.table) << c.site << " " << c.histology;
}
