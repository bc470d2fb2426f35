// Labels of stored codes for printing, from the code tables.
#include "LookupFixture.h"

#include "CodeLabels.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include "DbError.h"

#include <functional>

// The rows are chosen so that every code meets one branch of the label routines: a preferred row,
// a row without preference, a Null label, a shared county. Changing a row can move a test to
// another branch without making it fail.
class CodeLabelsTest : public LookupFixture
{
protected:
    // The base class goes first because it opens the connection on which these tables are created.
    void SetUp() override
    {
        LookupFixture::SetUp();
        // Both histology tables get the same rows, so a difference between the two routines'
        // results comes from the routines and not from the data.
        for (const char *t : {"Histology2", "Histology3"}) {
            CatvalsConnection.Execute(QStringLiteral("CREATE TABLE %1 (value VARCHAR(15), strHistologyBehaviour VARCHAR(1), "
                                                     "label VARCHAR(255), HelpID VARCHAR(10), preferred BIT)").arg(t));
            // 8500/3 has a preferred and another term, and the preferred one must win. 8500/2 has
            // a term but none preferred, which counts as no label. 8140/3 is preferred with a Null
            // label, which gives "()" and not the fallback text.
            CatvalsConnection.Execute(QStringLiteral("INSERT INTO %1 VALUES ('8500', '3', 'Duct carcinoma', NULL, -1), "
                                                     "('8500', '3', 'Ductal carcinoma, NOS', NULL, 0), "
                                                     "('8500', '2', 'Intraductal only', NULL, 0), "
                                                     "('8140', '3', NULL, NULL, -1)").arg(t));
        }
        for (const char *t : {"HLSites", "place_birthtab", "place_deathtab"}) {
            CatvalsConnection.Execute(QStringLiteral("CREATE TABLE %1 (value VARCHAR(15), label VARCHAR(255), preferred BIT)").arg(t));
            CatvalsConnection.Execute(QStringLiteral("INSERT INTO %1 VALUES ('C509', 'Breast, NOS', -1), "
                                                     "('C509', 'Mamma', 0), ('C500', 'Nipple', 0)").arg(t));
        }
        // County 001 exists in two states, so the state must take part in the match. County 998
        // stands under '*' before it stands under OH: a lookup that took the first matching row
        // would return the shared label for Ohio.
        CatvalsConnection.Execute("CREATE TABLE countytab (countystate VARCHAR(2), countynum VARCHAR(3), countyname VARCHAR(100))");
        CatvalsConnection.Execute("INSERT INTO countytab VALUES ('PA', '001', 'Adams'), ('OH', '001', 'Adams County OH'), "
                                  "('*', '998', 'Out of state'), ('*', '999', 'County unknown'), "
                                  "('OH', '998', 'Out of state OH')");
        // Code 21 is present with a Null label and gives " ()", while code 99 is absent and gives
        // an empty string.
        makeTable("Surgery_BREAST", {{"20", "Partial mastectomy"}, {"21", QVariant()}});
    }
};

TEST_F(CodeLabelsTest, LabelsOfEachRoutine)
{
    // The call is held as a function, so it runs in the loop below, where a mismatch can be
    // reported under the case's name.
    struct Case {
        const char *name;
        std::function<QString()> call;
        QString expected;
    };
    // The histology labels start with the bracket, the other labels with a space before it. An
    // absent site, place or plain code gives an empty string, whereas histology and county answer
    // with a text that says so.
    const QList<Case> cases = {
        {"ICD-O-2 preferred", [] { return GetHistologyICDO2Label("8500", "3"); }, "(Duct carcinoma)"},
        {"ICD-O-2 no preferred row", [] { return GetHistologyICDO2Label("8500", "2"); }, TextByNumber(1618)},
        {"ICD-O-2 Null label", [] { return GetHistologyICDO2Label("8140", "3"); }, "()"},
        {"ICD-O-3 preferred", [] { return GetHistologyICDO3Label("8500", "3"); }, "(Duct carcinoma)"},
        {"ICD-O-3 none", [] { return GetHistologyICDO3Label("9999", "3"); },
         "(ICD-O-3 Matrix Term--no exact label available)"},
        {"county", [] { return GetCountyLabel("001", "PA"); }, " (Adams)"},
        {"county of another state only", [] { return GetCountyLabel("002", "PA"); }, TextByNumber(1631)},
        {"county without state", [] { return GetCountyLabel("001", "  "); }, TextByNumber(1628)},
        {"code offered with every state", [] { return GetCountyLabel("999", "PA"); }, " (County unknown)"},
        {"the state's own row before the shared one", [] { return GetCountyLabel("998", "OH"); }, " (Out of state OH)"},
        {"site preferred", [] { return GetPrimarySiteLabel("C509"); }, " (Breast, NOS)"},
        {"site without preferred row", [] { return GetPrimarySiteLabel("C500"); }, ""},
        {"site blank", [] { return GetPrimarySiteLabel("   "); }, ""},
        {"birthplace", [] { return GetPlaceOfBirthLabel("C509"); }, " (Breast, NOS)"},
        {"place of death", [] { return GetPlaceOfDeathLabel("C509"); }, " (Breast, NOS)"},
        {"place of death blank", [] { return GetPlaceOfDeathLabel(""); }, ""},
        {"code", [] { return GetCodeLabel("Surgery_BREAST", "20"); }, " (Partial mastectomy)"},
        {"code, table in another case", [] { return GetCodeLabel("surgery_breast", "20"); }, " (Partial mastectomy)"},
        {"code with Null label", [] { return GetCodeLabel("Surgery_BREAST", "21"); }, " ()"},
        {"code not found", [] { return GetCodeLabel("Surgery_BREAST", "99"); }, ""},
        {"no table for the site", [] { return GetCodeLabel("", "20"); }, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.name;
    // A code without a label is reported through the return value alone; no message box may open.
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(CodeLabelsTest, TheIcdO3FallbackIsTranslatedAndAQuotedCodeIsAValue)
{
    // The second check proves that text 2030 differs from the English wording in this language.
    // Without it the first check would also pass if the table simply held the English text.
    TextLanguage = 1034;
    EXPECT_EQ(GetHistologyICDO3Label("9999", "3"), TextByNumber(2030));
    EXPECT_NE(TextByNumber(2030), "(ICD-O-3 Matrix Term--no exact label available)");
    TextLanguage = 1033;
    // Joined into the SQL text, this value would make the condition true for every row and return
    // a label. Bound as a value it matches no row.
    EXPECT_EQ(GetCodeLabel("Surgery_BREAST", "20' OR '1'='1"), "");
}

TEST_F(CodeLabelsTest, ATableTheDatabaseLacksIsNamedInTheError)
{
    // The name tries to close its quoted identifier and drop HLSites. It must be taken as one
    // unknown table name and end in an error; the site label read afterwards shows that HLSites
    // still exists.
    try {
        GetCodeLabel("Surgery_NOWHERE\"; DROP TABLE HLSites; --", "20");
        FAIL() << "no error";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.description().contains("Surgery_NOWHERE")) << e.description().toStdString();
    }
    EXPECT_EQ(GetPrimarySiteLabel("C509"), " (Breast, NOS)") << "nothing was run";
}
