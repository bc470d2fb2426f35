// The shipped code tables after a first start of the program: every table
// the layout and the lookups name exists, holds codes that fit their
// fields, and loads into memory.
#include "LookupFixture.h"

#include "CodeLabels.h"
#include "LookupsRoom.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "SurgeryTables.h"

#include "Catalog.h"
#include "Recordset.h"

TEST_F(ShippedDataFixture, AFirstStartCreatesEveryCodeTableTheLayoutAndTheLookupsName)
{
    db::Recordset fields;
    fields.Open("SELECT NAACCR_Item_No, PromptingValue, FieldLength FROM NAACCRLayout11 WHERE Prompting = 'T' "
                "AND PromptingValue IS NOT NULL",
                ControlConnection);
    // Counts the fields visited. Without the check after the loop, a query that finds no rows
    // would pass with nothing tested.
    int coded = 0;
    for (; !fields.EOF_(); fields.MoveNext(), ++coded) {
        const QString table = fields.value("PromptingValue").toString();
        const int item = fields.value("NAACCR_Item_No").toInt();
        SCOPED_TRACE(table.toStdString());
        // Stops the test here, because the query below names this table and could not run without
        // it.
        ASSERT_TRUE(db::tableExists(CatvalsConnection, table));
        EXPECT_GT(RoomLookups().LocatePromptTable(item), 0) << item;
        // The longest code in the table, measured in characters. A field of length 2 may have
        // codes such as "1" and "45", but none of three characters.
        const int longest = CatvalsConnection.scalar(QString("SELECT MAX(LENGTH(value)) FROM %1").arg(db::quoteIdent(table))).toInt();
        EXPECT_LE(longest, fields.value("FieldLength").toInt()) << "a code longer than its field";
    }
    EXPECT_GT(coded, 100);
    EXPECT_TRUE(RoomLookups().prompts().missingTables().isEmpty());

    QStringList named = {"HLSites", "Histology2", "Histology3", "place_birthtab", "place_deathtab", "HOSPCODES", "countytab"};
    const QStringList sites = {"C000", "C079", "C090", "C142", "C150", "C160", "C180", "C199", "C209", "C210",
                               "C220", "C250", "C320", "C340", "C400", "C420", "C422", "C440", "C500", "C530",
                               "C540", "C569", "C619", "C620", "C649", "C670", "C700", "C739", "C760", "C770"};
    // The histology stays at 8000, so only the site decides which surgery table is named.
    for (const QString &site : sites)
        named << SurgeryTableForSite(site, "8000");
    named.removeDuplicates();
    // Seven fixed names and 30 sites make 37, so after duplicates are removed each site must still
    // have a table name of its own. Two sites that shared one would give 36.
    EXPECT_EQ(named.size(), 37);
    for (const QString &table : named) {
        EXPECT_TRUE(db::tableExists(CatvalsConnection, table)) << table.toStdString();
        // Only the surgery tables are asked for rowtype. Each must hold exactly one row of type 1
        // and at least one of type 4.
        if (table.startsWith("Surgery_")) {
            EXPECT_EQ(CatvalsConnection.scalar(QString("SELECT COUNT(*) FROM %1 WHERE rowtype = 1").arg(table)).toInt(), 1)
                << table.toStdString() << ": one title row";
            EXPECT_GT(CatvalsConnection.scalar(QString("SELECT COUNT(*) FROM %1 WHERE rowtype = 4").arg(table)).toInt(), 0);
        }
    }
}

TEST_F(ShippedDataFixture, ShippedListsFitVersion11)
{
    struct Case {
        int item;
        const char *code;
        const char *label; // "" when the code is not offered
    };
    // A code that is not offered gives an empty label, which is how the absence of sex 5 is
    // checked. Code 45 lies within 1-89 and gets the text of that range; the last parenthesis of
    // the expected label belongs to the wrapping that GetPromptLabel adds.
    const Case cases[] = {
        {220, "1", " (Male)"},
        {220, "5", ""},                                             // sex 5 came after version 11
        {820, "45", " (1-89 nodes are positive (code exact number of nodes positive))"}, // a printed range
        {80, "PA", " (Pennsylvania)"},                              // states: the current list
        {80, "ZZ", " (unknown)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RoomLookups().GetPromptLabel(c.item, c.code), c.label) << c.item << " " << c.code;
}

TEST_F(ShippedDataFixture, TheCountyTableHoldsEveryStatesCountiesAndTheCodesOfferedWithEveryState)
{
    struct Case {
        const char *county, *state, *label;
    };
    // County codes repeat from state to state, so the label depends on the pair. Code 999 is the
    // exception: it gives the same text for IL and for ON, although ON has no counties of its own.
    const Case cases[] = {
        {"031", "IL", " (Cook County)"},
        {"013", "AK", " (Aleutians East Borough)"},
        {"127", "PR", " (San Juan Municipio)"},   // a territory
        {"001", "DC", " (District of Columbia)"}, // a county equivalent
        {"999", "IL", " (County unknown)"},       // the special codes, with every state
        {"998", "WY", " (Known town, city, state, or country of residence but county code not known AND a resident "
                      "outside of the state of reporting institution (must meet all criteria))"},
        {"999", "ON", " (County unknown)"}, // a province: no counties, the special codes still
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetCountyLabel(c.county, c.state), c.label) << c.state << " " << c.county;
    // An ordinary code under such a state does not give an empty string but the program's text
    // 1631.
    EXPECT_EQ(GetCountyLabel("031", "ON"), TextByNumber(1631)) << "no county of a state without counties";
    EXPECT_EQ(CatvalsConnection.scalar("SELECT COUNT(*) FROM countytab WHERE countystate = 'IL'").toInt(), 102);
    // Rows with '*' as their state belong to no single state and are left out of the count. The
    // rest is 50 states, 1 district and 6 territories, which makes 57.
    EXPECT_EQ(CatvalsConnection.scalar("SELECT COUNT(DISTINCT countystate) FROM countytab WHERE countystate <> '*'").toInt(),
              57) << "50 states, DC and the territories AS, GU, MP, PR, UM, VI";
}
