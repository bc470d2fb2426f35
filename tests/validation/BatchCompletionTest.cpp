// The batch completion check over stored abstracts with known faults.
#include "BridgeFixture.h"

#include "AbsBaseId.h"
#include "AbstractLifecycle.h"
#include "AbstractSave.h"
#include "CriticalFields.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QSqlQuery>

namespace {

// One abstract to store and the Completed code expected after the check. As the cases use them, 0
// is not complete, 1 complete, 2 held not complete and 3 held complete.
struct Stored {
    const char *name;
    QMap<int, QString> changes;
    int project; // 0 none
    int codeBefore;
    bool exported;
    int codeAfter;
};

} // namespace

class BatchCheck : public BridgeFixture
{
protected:
    // The program's path: the abstract room hands the check to the bridge.
    void SetUp() override
    {
        // The base goes first, so that lifecycle is the abstract room that stands during the test.
        BridgeFixture::SetUp();
        subsystems::install(&lifecycle);
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture and must be gone before the
        // fixture is destroyed. The cast tells install() which interface to empty.
        subsystems::install(static_cast<AbstractCommands *>(nullptr));
        BridgeFixture::TearDown();
    }
    AbstractLifecycle lifecycle;

    // Saves through the program's own save routine as a new abstract, then sets the code and the
    // export date directly in the table, so that the starting state is exact whatever the save
    // wrote.
    qint32 store(const Stored &s)
    {
        putAbstract(s.changes);
        ProjectFlags.fill(0);
        if (s.project)
            ProjectFlags[s.project] = -1;
        AbstractOpen = true;
        AbstractIsNew = true;
        CurrentAbsRefID = 0;
        NewAbsRefID = ReadBaseId() + 1;
        // Copied before the save, so the returned id does not depend on what SaveAbsRtn does to
        // NewAbsRefID.
        const qint32 id = NewAbsRefID;
        EXPECT_TRUE(SaveAbsRtn()) << s.name;
        RegistryConnection.Execute("UPDATE Abstracts SET Completed = ?, DateOffLoaded = ? WHERE AbsRefID = ?",
                                   {s.codeBefore, s.exported ? QVariant("2008-01-01") : QVariant(), id});
        AbstractOpen = false;
        return id;
    }

    int code(qint32 id)
    {
        QSqlQuery q(RegistryConnection.database());
        q.prepare("SELECT Completed FROM Abstracts WHERE AbsRefID = ?");
        q.addBindValue(id);
        // A missing row fails the test but does not stop it; the code then reads as 0.
        EXPECT_TRUE(q.exec() && q.next());
        return q.value(0).toInt();
    }
};

TEST_F(BatchCheck, MarksExactlyTheCompleteUnexportedAbstracts)
{
    startEngine();
    // Project 1 requires item 400 and project 2 item 20. The rows go in before LoadCritFieldCheck
    // so that it can find them.
    RegistryConnection.Execute("INSERT INTO CRITICALFIELDS (PROJECTID, NAACCR_Item_No) VALUES (1, 400)");
    RegistryConnection.Execute("INSERT INTO CRITICALFIELDS (PROJECTID, NAACCR_Item_No) VALUES (2, 20)");
    LoadCritFieldCheck();
    const QList<Stored> abstracts = {
        {"valid, was not complete", {}, 1, 0, false, 1},
        {"an edit fails", {{220, "7"}}, 1, 1, false, 0},
        {"no project", {}, 0, 3, false, 0},
        {"held complete, still complete", {}, 1, 3, false, 3},
        {"held not complete, now complete", {}, 1, 2, false, 1},
        {"critical field empty", {{400, ""}}, 1, 1, false, 0},
        {"a blank critical value counts as filled", {{20, "        "}}, 2, 0, false, 1},
        {"exported: not looked at", {{220, "7"}}, 1, 1, true, 1},
    };
    QList<qint32> ids;
    for (const Stored &s : abstracts)
        ids << store(s);
    // Drops whatever the saves reported, so that only the check's own message and status texts are
    // counted below.
    messages.clear();
    status.statuses.clear();

    subsystems::abstracts().BatchCompletionCheck(0);

    for (int i = 0; i < abstracts.size(); ++i)
        EXPECT_EQ(abstracts[i].codeAfter, code(ids[i])) << abstracts[i].name;
    // Stops the test here if there is no message, since the next check reads the first one. Of the
    // seven unexported abstracts, three end at 0 and four at 1 or 3, which gives the 3, 4 and 7 in
    // the text; the exported one is in no count.
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ(TextByNumber(1496) + "\n\n3" + TextByNumber(1497) + "\n4" + TextByNumber(1498) + "\n7"
                  + TextByNumber(1499),
              messages.shown()[0].text);
    EXPECT_EQ(QStringList({TextByNumber(1495), TextByNumber(360)}), status.statuses);
    EXPECT_FALSE(status.progress.isEmpty());
    EXPECT_EQ(100, status.progress.last());
    EXPECT_TRUE(status.progressHidden);

    // The same verdicts after the edit set is loaded again, silently.
    RegistryConnection.Execute("UPDATE Abstracts SET Completed = 0 WHERE DateOffLoaded IS NULL");
    subsystems::validation().FillConfig(CurrentConfig.ConfigName, QString());
    messages.clear();
    subsystems::abstracts().BatchCompletionCheck(-1);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(1, code(ids[0]));
    EXPECT_EQ(0, code(ids[1]));
    // This one ended at 3 before; its hold was wiped by the update to 0, so it now becomes plain
    // 1.
    EXPECT_EQ(1, code(ids[3]));
}

TEST_F(BatchCheck, NothingUnexportedIsSaidOnlyWhenAsked)
{
    startEngine();
    // With no abstracts stored, -1 stays silent and 0 shows the message.
    subsystems::abstracts().BatchCompletionCheck(-1);
    EXPECT_TRUE(messages.shown().isEmpty());
    subsystems::abstracts().BatchCompletionCheck(0);
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ(TextByNumber(1494), messages.shown()[0].text);
}
