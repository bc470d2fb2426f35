// Case, abstract and table locks: what each member stores, the texts and
// titles it shows, and two programs racing for the same locks and counter.

#include "AbstractFixture.h"
#include "ControlFixture.h"
#include "HLError.h"

#include <QDateTime>
#include <QProcess>
#include <QSet>

using hl::HLError;
using hl::NotifyIcon;

// Common ground for the lock tests: the user is ABC, two users have names, cases 12 and 13 and
// abstracts 5 and 6 are free, and table EXP is held by XYZ. Locks are plain columns in the
// registry database, so the tests check them with SQL beside the return values and the recorded
// boxes.
class Locks : public AbstractFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the lines below already use the manager and the
        // registry.
        AbstractFixture::SetUp();
        manager->setUser("ABC");
        registry.Execute("INSERT INTO USERS (USERID, NAME) VALUES ('ABC', 'ALICE BAKER'), ('XYZ', 'XAVIER YOUNG')");
        registry.Execute("INSERT INTO PATIENTS (PatientID) VALUES (12), (13)");
        registry.Execute("INSERT INTO ABSTRACTS (AbsRefID) VALUES (5), (6)");
        registry.Execute("INSERT INTO LOCKMANAGER (TABLENAME, LOCKSTATUS, USERID) VALUES ('ABS', 'U', ''), ('PAT', 'U', ''), "
                         "('EXP', 'L', 'XYZ')");
    }
    // The column name is joined into the text because SQL cannot bind an identifier; the id is
    // bound. toString() turns NULL into an empty string, so this helper cannot tell a NULL holder
    // from a zero-length one.
    QString patient(const char *column, int id)
    {
        return registry.scalar(QString("SELECT ") + column + " FROM PATIENTS WHERE PatientID = ?", {id}).toString();
    }
    // Returns the raw QVariant so that a test can check for NULL, which is what a released
    // abstract holds.
    QVariant abstractHolder(int id)
    {
        return registry.scalar("SELECT ABSTRACTLOCKEDBY FROM ABSTRACTS WHERE AbsRefID = ?", {id});
    }
    // Looks at the latest box only. A call that shows nothing could match an older box with the
    // same text, so tests of silence compare the number of boxes before and after.
    void expectBox(const QString &text, const QString &title, NotifyIcon icon)
    {
        ASSERT_FALSE(boxes.boxes.empty()) << text.toStdString();
        EXPECT_EQ(boxes.boxes.back().text, text);
        EXPECT_EQ(boxes.boxes.back().title, title);
        EXPECT_EQ(boxes.boxes.back().icon, icon);
    }
    RecordingNotifier boxes;
};

TEST_F(Locks, ACaseIsLockedOnceAndShowsItsHolder)
{
    // The sense is the reverse of LockCase: true here means the case is locked, while true from
    // LockCase means the caller has just obtained it.
    EXPECT_FALSE(manager->CaseLockStatus("12"));
    EXPECT_TRUE(manager->LockCase("12"));
    EXPECT_EQ(patient("CASELOCKEDBY", 12), "ABC");
    EXPECT_FALSE(patient("CaseLockedTime", 12).isEmpty());
    EXPECT_TRUE(boxes.boxes.empty());

    // The lock does not count its holder's requests: a second call fails even for ABC, who owns
    // it. Code that already holds a case must not lock it again.
    EXPECT_FALSE(manager->LockCase("12")); // the same user too
    expectBox("Case is locked by ALICE BAKER.", "Lock Case", NotifyIcon::Stop);
    EXPECT_TRUE(manager->CaseLockStatus("12"));
    expectBox("Case is locked by ALICE BAKER.", "Lock Case", NotifyIcon::Stop);

    // QQQ has no row in USERS, so no name can be shown and the text falls back to an unknown user.
    registry.Execute("UPDATE PATIENTS SET CASELOCKEDBY = 'QQQ' WHERE PatientID = 13");
    EXPECT_FALSE(manager->LockCase("13"));
    expectBox("Case is locked by an unknown user.", "Lock Case", NotifyIcon::Stop);
    // A zero-length holder is free for the status, held for LockCase.
    registry.Execute("UPDATE PATIENTS SET CASELOCKEDBY = '' WHERE PatientID = 13");
    EXPECT_FALSE(manager->CaseLockStatus("13"));
    EXPECT_FALSE(manager->LockCase("13"));

    // A missing case also returns false, from both members. For CaseLockStatus, false therefore
    // means either free or not found, and only the box tells which.
    EXPECT_FALSE(manager->LockCase("99"));
    expectBox("Unable to find Case ID 99.", "", NotifyIcon::None);
    EXPECT_FALSE(manager->CaseLockStatus("99"));
    expectBox("Unable to find Case ID 99.", "", NotifyIcon::None);
}

TEST_F(Locks, UnlockingACase)
{
    manager->LockCase("12");
    const size_t shown = boxes.boxes.size();
    EXPECT_TRUE(manager->UnlockCase("12"));
    EXPECT_EQ(boxes.boxes.size(), shown);
    EXPECT_TRUE(registry.scalar("SELECT CASELOCKEDBY FROM PATIENTS WHERE PatientID = 12").isNull());
    EXPECT_EQ(patient("CaseLockedTime", 12), "");
    // Passing the second argument, here 0, asks for a message on success; without it the release
    // above was silent.
    EXPECT_TRUE(manager->UnlockCase("12", QVariant(0))); // a free case stays free
    expectBox("Case ID 12 is successfully unlocked.", "", NotifyIcon::None);
    // A missing case gives false without a box, even though a message was asked for. The caller
    // has to report this failure itself.
    EXPECT_FALSE(manager->UnlockCase("99", QVariant(0)));
    EXPECT_EQ(boxes.boxes.back().text, "Case ID 12 is successfully unlocked."); // nothing new shown
}

// Text that is not a number, the empty string included, raises an exception instead of returning
// false. The three members differ in code, and CaseLockStatus gives a shorter source than the
// other two.
TEST_F(Locks, ACaseIdThatIsNoNumberRaisesTheMembersError)
{
    struct {
        std::function<void()> call;
        int code;
        const char *source;
    } cases[] = {
        {[&] { manager->CaseLockStatus("1x"); }, 1001, "HLObjects"},
        {[&] { manager->LockCase("abc"); }, 1003, "HLObjects.HLConnection.LockCase"},
        {[&] { manager->UnlockCase(""); }, 1005, "HLObjects.HLConnection.UnlockCase"},
    };
    for (const auto &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.source;
        } catch (const HLError &e) {
            EXPECT_EQ(e.number(), componentNumber(c.code));
            EXPECT_EQ(e.source(), c.source);
        }
    }
}

TEST_F(Locks, AbstractLocks)
{
    EXPECT_TRUE(manager->LockAbstract(5));
    EXPECT_EQ(abstractHolder(5).toString(), "ABC");
    // The second user is simulated by renaming the current one on the same connection. The box
    // names the holder from USERS, not the person asking.
    manager->setUser("XYZ");
    EXPECT_FALSE(manager->LockAbstract(5));
    expectBox("Abstract is locked by ALICE BAKER.", "", NotifyIcon::None);
    EXPECT_FALSE(manager->LockAbstract(77));
    expectBox("Unable to find Abstract ID 77.", "", NotifyIcon::None);

    const size_t shown = boxes.boxes.size();
    EXPECT_TRUE(manager->UnLockAbstract(5)); // any user releases
    EXPECT_EQ(boxes.boxes.size(), shown);
    EXPECT_TRUE(abstractHolder(5).isNull());
    EXPECT_TRUE(registry.scalar("SELECT ABSTRACTLOCKEDT FROM ABSTRACTS WHERE AbsRefID = 5").isNull());
    // Even an empty QVariant counts as asking for the message; leaving the argument out is what
    // keeps the release silent. The abstract is already free at this point, which still counts as
    // success.
    EXPECT_TRUE(manager->UnLockAbstract(5, QVariant()));
    expectBox("Abstract ID 5 is successfully unlocked.", "Unlock Case", NotifyIcon::Information);
    // Unlike UnlockCase, this shows a box for an unknown id without being asked.
    EXPECT_FALSE(manager->UnLockAbstract(77));
    expectBox("Unable to find Abstract ID 77.", "UnLock Abstract", NotifyIcon::Stop);

    // Here a zero-length holder does not block the lock, whereas LockCase above treats the same
    // value as held.
    registry.Execute("UPDATE ABSTRACTS SET ABSTRACTLOCKEDBY = '' WHERE AbsRefID = 6"); // zero-length: free
    EXPECT_TRUE(manager->LockAbstract(6));
}

TEST_F(Locks, TableLocksAreTakenAllOrNone)
{
    // The list is a run of three-letter table codes without separators: ABSPAT stands for ABS and
    // PAT. It is passed as a variable because the member writes the trimmed text back.
    QString list = "  ABSPAT ";
    EXPECT_TRUE(manager->TablesLocked(list));
    EXPECT_EQ(list, "ABSPAT"); // trimmed in the caller's variable
    // Status and holder are joined for both rows, so "LABC" means locked by ABC.
    EXPECT_EQ(registry.scalar("SELECT group_concat(LOCKSTATUS || USERID, ',') FROM LOCKMANAGER WHERE TABLENAME <> 'EXP'")
                  .toString(),
              "LABC,LABC");

    // ABS must be released first, so that the failure that follows can come only from EXP, which
    // XYZ holds.
    EXPECT_TRUE(manager->TablesUnlocked(list));
    QString heldSecond = "ABSEXP";
    EXPECT_FALSE(manager->TablesLocked(heldSecond));
    expectBox("Some Table(s) in the Database are currently locked by the other use.  Please wait a moment and then try "
              "again, or let the administrator to unlock the tables under administration/unlock tables menu.",
              "Lock Tables", NotifyIcon::Information);
    // ABS is free and comes first in the list, yet it must not stay locked when EXP is refused. A
    // partial lock would block other users with no one aware of holding it.
    EXPECT_EQ(registry.scalar("SELECT LOCKSTATUS FROM LOCKMANAGER WHERE TABLENAME = 'ABS'").toString(), "U");
    // The optional second argument replaces the default text; title and icon stay as they were.
    EXPECT_FALSE(manager->TablesLocked(heldSecond, QVariant("Busy, try later")));
    expectBox("Busy, try later", "Lock Tables", NotifyIcon::Information);

    QString unknown = "ABSZZZ";
    EXPECT_FALSE(manager->TablesLocked(unknown));
    expectBox("Unable to identity table name for locking purpose.  Contact your administrator.", "Lock Tables",
              NotifyIcon::Stop);
    EXPECT_EQ(registry.scalar("SELECT LOCKSTATUS FROM LOCKMANAGER WHERE TABLENAME = 'ABS'").toString(), "U");

    // Five characters do not divide into codes of three, and a blank list is empty once trimmed.
    // Both members reject these with a box and false, differing only in the title.
    for (QString bad : {"ABCDE", "   ", ""}) {
        EXPECT_FALSE(manager->TablesLocked(bad));
        expectBox("Unable to understand procedure parameters.  Contact your administrator.", "Lock Tables", NotifyIcon::Stop);
        EXPECT_FALSE(manager->TablesUnlocked(bad));
        expectBox("Unable to understand procedure parameters.  Contact your administrator.", "Unlock Tables",
                  NotifyIcon::Stop);
    }

    QString held = "EXP";
    EXPECT_TRUE(manager->TablesUnlocked(held)); // any user releases any table
    EXPECT_EQ(registry.scalar("SELECT LOCKSTATUS || '/' || USERID FROM LOCKMANAGER WHERE TABLENAME = 'EXP'").toString(), "U/");
    QString missing = "ABSZZZ";
    // An unknown code makes the release throw a database error, while TablesLocked answers the
    // same list with a box and false. Callers of TablesUnlocked need to handle both ways of
    // failing.
    EXPECT_THROW(manager->TablesUnlocked(missing), db::DbError);
}

TEST_F(Locks, ALockManagerThatCannotBeOpenedIsReported)
{
    registry.Execute("DROP TABLE LOCKMANAGER");
    QString list = "ABS";
    // With the table gone the database error does not escape: the call returns false and shows a
    // box. Its title is "Lock Test", not the usual "Lock Tables". The middle of the text is left
    // unchecked.
    EXPECT_FALSE(manager->TablesLocked(list));
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().title, "Lock Test");
    EXPECT_TRUE(boxes.boxes.back().text.startsWith("Error("));
    EXPECT_TRUE(boxes.boxes.back().text.endsWith("\r\nLock Manager is currently inaccessable."));
}

// Two programs on one database file take the same locks and counter at the
// same moment: every lock has exactly one winner, no id is given twice.
class Race : public Locks, public ::testing::WithParamInterface<const char *>
{
protected:
    // Waits for the racer to end before reading, so its output is complete. The "R" line was read
    // earlier; what remains are the "W" lines, and mid(2) leaves the id or code after the prefix.
    // EXPECT is used because ASSERT needs a function returning void.
    QStringList winsOf(QProcess &p)
    {
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        QStringList wins;
        for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
            if (line.startsWith("W "))
                wins << QString::fromLatin1(line.mid(2));
        return wins;
    }
};

TEST_P(Race, EveryLockAndIdHasOneOwner)
{
    const QString mode = GetParam();
    const int count = 60;
    // The rows from SetUp would not match the racers' codes; sixty free ones, T01 to T60, replace
    // them.
    registry.Execute("DELETE FROM LOCKMANAGER");
    for (int k = 1; k <= count; ++k) {
        registry.Execute("INSERT INTO PATIENTS (PatientID) VALUES (?)", {1000 + k});
        // OR IGNORE is needed because SetUp has already inserted abstracts 5 and 6, just as it has
        // patients 12 and 13.
        registry.Execute("INSERT OR IGNORE INTO ABSTRACTS (AbsRefID) VALUES (?)", {k});
        registry.Execute("INSERT INTO LOCKMANAGER (TABLENAME, LOCKSTATUS, USERID) VALUES (?, 'U', '')",
                         {QString("T%1").arg(k, 2, 10, QChar('0'))});
    }
    registry.Execute("DELETE FROM PATIENTS WHERE PatientID > 1000");
    for (int k = 1; k <= count; ++k)
        registry.Execute("INSERT OR IGNORE INTO PATIENTS (PatientID) VALUES (?)", {k});
    // The counter starts at 100, so the expected end value below shows exactly how many ids were
    // handed out.
    registry.Execute("INSERT INTO BaseIDs (BaseIDName, BaseID) VALUES ('Race', 100)");

    QProcess a, b;
    // The user name also sets the direction: AAA goes up from 1 and BBB goes down from 60, so they
    // meet near the middle.
    a.start(OBJECTS_LOCK_RACER, {registry.filePath(), mode, "AAA", QString::number(count)});
    b.start(OBJECTS_LOCK_RACER, {registry.filePath(), mode, "BBB", QString::number(count)});
    // Both racers set up first, then start on the same signal, however
    // loaded the machine is.
    for (QProcess *p : {&a, &b})
        while (!p->canReadLine())
            ASSERT_TRUE(p->waitForReadyRead(60000)) << "a racer did not get ready";
    // A separate loop, entered after both racers have reported ready. Sending "go" inside the loop
    // above would let the first one start while the second was still opening the database.
    for (QProcess *p : {&a, &b}) {
        EXPECT_EQ(p->readLine(), "R\n");
        p->write("go\n");
    }
    for (QProcess *p : {&a, &b})
        p->waitForBytesWritten(10000);
    const QStringList winsA = winsOf(a), winsB = winsOf(b);

    QSet<QString> all(winsA.begin(), winsA.end());
    // This finds a value won by both racers. One won twice by the same racer vanishes in the set,
    // and for the counter it then shows up as a total that is too small.
    for (const QString &w : winsB) {
        EXPECT_FALSE(all.contains(w)) << mode.toStdString() << " " << w.toStdString() << " won twice";
        all.insert(w);
    }
    // Taking a counter value does not exclude the other racer, so both succeed 60 times: 120
    // different ids, and the stored value ends at 100 + 120 = 220.
    if (mode == "counter") {
        EXPECT_EQ(all.size(), 2 * count);
        EXPECT_EQ(registry.scalar("SELECT BaseID FROM BaseIDs WHERE BaseIDName = 'Race'").toInt(), 100 + 2 * count);
    } else {
        // How the locks split between the two is the scheduler's business (a
        // racer that waits on the other's write may find everything taken);
        // that no lock has two owners and none is lost is what counts.
        EXPECT_EQ(all.size(), count) << "every lock is taken by one of the two";
    }
}

// These strings are passed on unchanged as the racer's mode argument, so they must match the names
// it compares with; an unknown mode would print no wins and fail the totals.
INSTANTIATE_TEST_SUITE_P(TwoPrograms, Race, ::testing::Values("cases", "abstracts", "tables", "counter"));
