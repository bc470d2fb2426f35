// The crash-recovery work file: a snapshot written by a process that is then
// killed comes back whole at the next start; a damaged file gives back only
// what it holds soundly; captions are recognised in either language.
#include "AbstractDbFixture.h"
#include "SnapshotValues.h"

#include "AbstractLifecycle.h"
#include "MlStringModule.h"
#include "MlStringTable.h"
#include "ProgramState.h"
#include "VisualRoutines.h"
#include "WorkFile.h"

#include <QFile>
#include <QProcess>

// Puts a real lifecycle object on top of the database fixture, so the tests can call
// RecoveryFileRtn as the program does at a start. With argument 2 the routine asks the user about
// a work file it finds, and with 0 it removes the file.
class WorkFileTest : public AbstractDbFixture
{
protected:
    void SetUp() override
    {
        AbstractDbFixture::SetUp();
        subsystems::install(&lifecycle);
    }
    // The file is closed when f leaves scope, so the bytes are on disk before a test reads them. A
    // failed open ends only this helper with a recorded failure; the calling test goes on.
    void writeFile(const QByteArray &bytes)
    {
        QFile f(WorkFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    AbstractLifecycle lifecycle;
};

TEST_F(WorkFileTest, ASnapshotOfAKilledProcessIsRecoveredWhole)
{
    shutDown(); // the databases are the child's while it runs
    QProcess child;
    child.start(WORKFILE_CHILD, {programFolder});
    ASSERT_TRUE(child.waitForStarted(30000));
    // The child prints "written" and flushes only after WriteWorkFile has returned. Waiting for
    // that output before the kill means the snapshot is complete, and only an orderly exit is left
    // out.
    ASSERT_TRUE(child.waitForReadyRead(60000)) << child.readAllStandardError().toStdString();
    const QByteArray said = child.readAllStandardOutput();
    ASSERT_TRUE(said.startsWith("written")) << said.toStdString();
    child.kill(); // SIGKILL: no exit routine runs
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    startUp();
    ASSERT_TRUE(QFile::exists(WorkFilePath()));
    const auto permissions = QFile::permissions(WorkFilePath());
    // The mask picks out read and write for group and others. A single one of these four bits set
    // fails the test, as the file must be open to its owner alone.
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    // The answer has to be queued before the call, because the question is asked and answered
    // inside RecoveryFileRtn.
    messages.answer(MsgAnswer::Yes);
    lifecycle.RecoveryFileRtn(2);
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(1477) + "\n\n" + TextByNumber(1478) + "\n" + TextByNumber(1479)
                                            + "\n\n" + TextByNumber(1480));
    EXPECT_TRUE(AbstractOpen);
    EXPECT_TRUE(AbstractIsNew);
    EXPECT_TRUE(AbstractChanged);
    EXPECT_TRUE(CaseCaptionText().endsWith('*'));
    // The record type and version are the program's own, whatever the file held.
    const int type = indexOf(10), version = indexOf(50);
    // Line breaks are expected back as blanks: "first\nsecond" returns as "first second". A value
    // with separators, such as "a=b:c 7", must return unchanged, and each fifth field must come
    // back empty rather than keep an older value.
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        if (i != type && i != version)
            ASSERT_EQ(CurrentLayout->fieldvalue(i), snapshotValue(i).replace('\n', ' ')) << "field " << i;
    EXPECT_EQ(CurrentLayout->fieldvalue(type), "A");
    EXPECT_EQ(CurrentLayout->fieldvalue(version), "B");
    // A chosen project is held as -1 and an unchosen one as 0, so the one flag the child set must
    // return and the other nineteen stay clear.
    for (int p = 1; p <= 20; ++p)
        EXPECT_EQ(ProjectFlags[p], p == SnapshotProject ? -1 : 0) << "project " << p;
    EXPECT_TRUE(QFile::exists(WorkFilePath())) << "a recovery keeps the file until a save or discard";
}

// One file mixes sound and broken lines of each kind. It is first parsed alone, to count what was
// taken, and then recovered onto the stored abstract, to show that skipped lines leave the stored
// values as they were.
TEST_F(WorkFileTest, ADamagedFileGivesBackOnlyItsSoundLines)
{
    const qint32 id = storeNewAbstract(fullAbstract(5));
    const hl::NAACCRLayout &L = *CurrentLayout;
    const int f2 = indexOf(220), f4 = indexOf(160);
    const QString name2 = L.FieldName(f2);
    const QString stored4 = L.fieldvalue(f4);
    // The first line is a case caption. Text 1767 with the number marks a stored abstract, and the
    // star follows the number directly, so the id must be read without it.
    QByteArray file = (TextByNumber(1767) + " " + QString::number(id) + "*\r\n").toUtf8();
    file += QString(">:%1:%2=x=y:z\r\n").arg(f2).arg(name2).toUtf8();      // taken whole
    file += QString(">:%1:%2=wrong name\r\n").arg(f4).arg(name2).toUtf8(); // skipped: not the field there
    file += ">:0:none=a\r\n>:99999:none=b\r\n>:abc:none=c\r\n>:7\r\n"; // skipped: bad index or form
    file += ">^1:kept text\r\n>^21:beyond\r\n>^x:bad\r\n";            // one taken
    file += ">P2:-1\r\n>P25:-1\r\n>P4:7\r\n>P:0\r\n";                 // one taken
    file += "garbage line\r\n";
    writeFile(file);

    WorkFileContents contents;
    ASSERT_TRUE(ReadWorkFile(WorkFilePath(), L, contents));
    EXPECT_EQ(contents.fields.size(), 1);
    EXPECT_EQ(contents.textItems.size(), 1);
    EXPECT_EQ(contents.projects.size(), 1);
    // Fourteen lines follow the caption and three are taken. Skipped are one wrong name, four bad
    // indexes or forms, two text items, three project lines and the garbage line: 1 + 4 + 2 + 3 +
    // 1 = 11.
    EXPECT_EQ(contents.skippedLines, 11);

    // Clearing the open abstract makes the check of CurrentAbsRefID mean something: the id can
    // then come back only through the caption in the file.
    AbstractOpen = false;
    CurrentAbsRefID = 0;
    messages.answer(MsgAnswer::Yes);
    lifecycle.RecoveryFileRtn(2);
    EXPECT_EQ(CurrentAbsRefID, id);
    EXPECT_FALSE(AbstractIsNew);
    EXPECT_EQ(CurrentLayout->fieldvalue(f2), "x=y:z");
    EXPECT_EQ(CurrentLayout->fieldvalue(f4), stored4) << "the stored value stays";
    EXPECT_EQ(TextItems[1], "kept text");
    EXPECT_EQ(ProjectFlags[2], -1);
    EXPECT_EQ(ProjectFlags[4], 0);
    EXPECT_TRUE(AbstractChanged);
}

TEST_F(WorkFileTest, AStoredAbstractThatIsGoneComesBackAsANewOne)
{
    const hl::NAACCRLayout &L = *CurrentLayout;
    // The caption names abstract 4242, which the database does not hold. The field values must
    // still be rescued, under a new number and with CurrentAbsRefID at 0.
    writeFile((TextByNumber(1767) + " 4242*\r\n>:2:" + L.FieldName(2) + "=kept\r\n").toUtf8());
    messages.answer(MsgAnswer::Yes);
    lifecycle.RecoveryFileRtn(2);
    EXPECT_TRUE(AbstractIsNew);
    EXPECT_EQ(CurrentAbsRefID, 0);
    EXPECT_GT(NewAbsRefID, 0);
    EXPECT_EQ(CurrentLayout->fieldvalue(2), "kept");
}

TEST_F(WorkFileTest, NoLeavesTheFileAndNothingOpens)
{
    writeFile("x\r\n");
    messages.answer(MsgAnswer::No);
    lifecycle.RecoveryFileRtn(2);
    EXPECT_FALSE(AbstractOpen);
    EXPECT_TRUE(QFile::exists(WorkFilePath()));
    // The file that No left behind is removed by the call with 0, which needs no scripted answer.
    lifecycle.RecoveryFileRtn(0);
    EXPECT_FALSE(QFile::exists(WorkFilePath()));
}

TEST(WorkFileCaption, TheAbstractIsRecognisedInEitherLanguage)
{
    // Needs no database, only the text table that main fills before the tests run. Kinds 1, 2 and
    // 3 go with texts 1767, 1768 and 1769, and 1033 and 1034 select the language. The number may
    // be followed by a blank or a star. A number after an unknown caption gives kind 0 and id 0,
    // not the number.
    const MlStringTable &t = TextTable();
    struct Case {
        QString caption;
        int kind;
        qint32 id;
    } cases[] = {
        {t.GetString(1767, 1033) + " 12 ", 1, 12},
        {t.GetString(1768, 1033) + " 13*", 2, 13},
        {t.GetString(1769, 1033) + " 14*", 3, 14},
        {t.GetString(1767, 1034) + " 15*", 1, 15},
        {t.GetString(1768, 1034) + " 16*", 2, 16},
        {t.GetString(1769, 1034) + " 17 ", 3, 17},
        {"*" + t.GetString(1768, 1033).mid(1) + " 18 ", 2, 18}, // a mark in front
        {"something else 19", 0, 0},
        {"", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        const CaptionIdentity got = IdentifyCaseCaption(c.caption);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.id, c.id);
    }
}
