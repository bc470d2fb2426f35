// A data folder of the version before the import looked for possible
// duplicates gains the index of that lookup at its next start.
#include "ExchangeFixture.h"

#include "ProgramState.h"

TEST_F(ExchangeFixture, AFolderOfThePreviousVersionGainsTheDuplicateIndex)
{
    const QString indexed = "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'Abstracts_PidAccSeq'";
    ASSERT_EQ(count(indexed), 1);
    storeAbstract(1, {{"LastName", "KEPT"}, {"PID", "00012345"}});
    RegistryConnection.Execute("DROP INDEX Abstracts_PidAccSeq");
    restartFromVersion("1.91");
    EXPECT_EQ(count(indexed), 1);
    EXPECT_EQ(value("SELECT LastName FROM Abstracts WHERE PID = '00012345'").toString(), "KEPT");
}
