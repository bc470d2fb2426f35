// The commands on one abstract driven through the real entry window: New,
// Save, Close, Open, Copy and Print, with the search, the save prompt and
// the print report answered by the test.

#include "EntryFixture.h"
#include "../abstract/ModalDriver.h"

#include "AbsBaseId.h"
#include "AbstractLifecycle.h"
#include "CompletionCode.h"
#include "EntryWindow.h"
#include "FieldIndexes.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "FakeRooms.h"
#include "VisualRoutines.h"
#include "frmAbsGrid.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

class ChosenSearch : public FakeSearchWindows
{
public:
    void ShowAbsSearch() override
    {
        ++shown;
        if (chosen)
            CurrentAbsRefID = chosen;
    }
    qint32 chosen = 0;
    int shown = 0;
};

class RecordingReports : public FakeReportCommands
{
public:
    void ShowAbstractPrintReport() override { printed << (PrintCurrentAbstract ? CurrentAbsRefID : -1); }
    QList<qint32> printed;
};

} // namespace

class AbstractCommandsTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        CacheFieldIndexes([](int itemNo) { return int(CurrentLayout->IndexByNAACCRItemNo(itemNo)); });
        entry = std::make_unique<EntryWindow>();
        subsystems::install(entry.get());
        subsystems::install(&lifecycle);
        subsystems::install(&search);
        subsystems::install(&reports);
    }
    void TearDown() override
    {
        subsystems::install(static_cast<EntryScreen *>(nullptr));
        subsystems::install(static_cast<AbstractCommands *>(nullptr));
        subsystems::install(static_cast<SearchWindows *>(nullptr));
        subsystems::install(static_cast<ReportCommands *>(nullptr));
        entry.reset();
        EntryFixture::TearDown();
    }
    frmAbsGrid &form() { return entry->form(); }
    // A value as accepted on the screen: into the layout, marked modified.
    void enter(int item, const QString &value)
    {
        CurrentLayout->setFieldvalue(fieldOf(item), value);
        SetModified(true);
    }
    std::unique_ptr<EntryWindow> entry;
    AbstractLifecycle lifecycle;
    ChosenSearch search;
    RecordingReports reports;
};

TEST_F(AbstractCommandsTest, NewThenSaveStoresTheAbstractUnderTheReservedId)
{
    LoginUserID = "ABC";
    AutoFillAbstractorPref = true;
    const qint32 expectedId = ReadBaseId() + 1;
    lifecycle.NewAbstract();
    EXPECT_TRUE(AbstractOpen);
    EXPECT_TRUE(AbstractIsNew);
    EXPECT_EQ(CurrentAbsRefID, 0);
    EXPECT_EQ(NewAbsRefID, expectedId);
    EXPECT_TRUE(entry->IsWindowVisible());
    EXPECT_TRUE(form().pnlCase->text().startsWith(TextByNumber(1768) + " " + QString::number(expectedId)));
    EXPECT_EQ(CurrentLayout->fieldvalue(IdxDateCaseLastChanged), TodayDisplayDate());
    EXPECT_EQ(CurrentLayout->fieldvalue(IdxAbstractedBy), "ABC");
    // The lone project is chosen, and the abstract is not taken for changed.
    EXPECT_TRUE(form().lstProjects->item(0)->isSelected());
    EXPECT_EQ(ProjectFlags[1], -1);
    EXPECT_FALSE(AbstractChanged);

    enter(220, "2");
    lifecycle.SaveAbstract(); // passes the checks: saved without a window
    EXPECT_FALSE(AbstractIsNew);
    EXPECT_EQ(CurrentAbsRefID, expectedId);
    EXPECT_FALSE(AbstractChanged);
    EXPECT_EQ(ReadBaseId(), expectedId);
    EXPECT_EQ(RegistryConnection.scalar("SELECT PROJECT1 FROM ABSTRACTS WHERE AbsRefID = ?", {expectedId}).toInt(),
              -1);

    lifecycle.CloseAbstract();
    EXPECT_FALSE(AbstractOpen);
    EXPECT_EQ(CurrentAbsRefID, 0);
    EXPECT_FALSE(entry->IsWindowVisible());
}

TEST_F(AbstractCommandsTest, CancellingThePromptOrTheSearchKeepsTheOpenAbstract)
{
    AutoFillAbstractorPref = false;
    lifecycle.NewAbstract();
    EXPECT_TRUE(CurrentLayout->fieldvalue(IdxAbstractedBy).isEmpty());
    enter(220, "1");
    lifecycle.SaveAbstract();
    const qint32 stored = CurrentAbsRefID;
    ASSERT_GT(stored, 0);

    // Changes, then Open: Cancel in the prompt ends it before the search.
    enter(220, "2");
    {
        WhenWindowShown cancel("frmSave", [](QWidget *w) { w->findChild<QPushButton *>("cmdCanxExit")->click(); });
        lifecycle.OpenAbstract();
    }
    EXPECT_EQ(search.shown, 0);
    EXPECT_TRUE(AbstractChanged);

    // Close with Cancel in the prompt: still open.
    {
        WhenWindowShown closeBox("frmSave", [](QWidget *w) { w->close(); }); // the title-bar box
        lifecycle.CloseAbstract();
    }
    EXPECT_TRUE(AbstractOpen);
    EXPECT_EQ(CurrentAbsRefID, stored);

    // Saved again; Open with Cancel in the search keeps it as it was.
    {
        WhenWindowShown yes("frmSave", [](QWidget *w) { w->findChild<QPushButton *>("cmdSave")->click(); });
        lifecycle.prepFrmSave(1);
    }
    search.chosen = 0;
    lifecycle.OpenAbstract();
    EXPECT_EQ(search.shown, 1);
    EXPECT_EQ(CurrentAbsRefID, stored);
    EXPECT_TRUE(AbstractOpen);

    // Open with an id chosen loads it.
    search.chosen = stored;
    lifecycle.OpenAbstract();
    EXPECT_EQ(CurrentAbsRefID, stored);
    EXPECT_FALSE(AbstractIsNew);
    EXPECT_EQ(CurrentLayout->fieldvalue(fieldOf(220)), "2");
    EXPECT_TRUE(form().pnlCase->text().startsWith(TextByNumber(1767) + " " + QString::number(stored)));
}

TEST_F(AbstractCommandsTest, CopyAndPrintFollowTheStateOfTheAbstract)
{
    // Nothing open, or a new abstract: refused.
    lifecycle.CopyAbstract();
    lifecycle.NewAbstract();
    messages.clear();
    lifecycle.PrintAbstract();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(511));
    EXPECT_TRUE(reports.printed.isEmpty());

    enter(220, "1");
    lifecycle.SaveAbstract();
    const qint32 source = CurrentAbsRefID;
    const qint32 counter = ReadBaseId();

    // Copy, Cancel: the id is reserved, the counter not raised.
    messages.clear();
    messages.answer(MsgAnswer::Cancel);
    lifecycle.CopyAbstract();
    EXPECT_EQ(NewAbsRefID, counter + 1);
    EXPECT_EQ(ReadBaseId(), counter);
    EXPECT_FALSE(AbstractIsNew);

    // Copy, OK: an unsaved copy with the source's values.
    messages.answer(MsgAnswer::OK);
    lifecycle.CopyAbstract();
    EXPECT_TRUE(AbstractIsNew);
    EXPECT_TRUE(AbstractChanged);
    EXPECT_EQ(CurrentAbsRefID, source);
    EXPECT_TRUE(form().pnlCase->text().startsWith(TextByNumber(1769) + " " + QString::number(counter + 1)));
    EXPECT_EQ(CurrentLayout->fieldvalue(fieldOf(220)), "1");

    // Print of the copy: the prompt saves it first, then it is printed under its own id.
    {
        WhenWindowShown yes("frmSave", [](QWidget *w) { w->findChild<QPushButton *>("cmdSave")->click(); });
        lifecycle.PrintAbstract();
    }
    EXPECT_EQ(reports.printed, QList<qint32>{counter + 1});
    EXPECT_FALSE(AbstractIsNew);
}

// Items 10 and 50 begin column 1 and 19 of an exported record, which the
// import reads: every abstract the program makes stores the full-abstract
// type "A" and the version code of the control database, a copy too, even
// when its source was stored without them.
TEST_F(AbstractCommandsTest, NewAndCopiedAbstractsStoreTheRecordTypeAndVersion)
{
    ASSERT_EQ(CurNAACCRVersion, "B");
    const auto storedIdentity = [](qint32 id) {
        return RegistryConnection.scalar("SELECT RecordType FROM Abstracts WHERE AbsRefID = ?", {id}).toString()
               + RegistryConnection.scalar("SELECT NAACCRRecVer FROM Abstracts_2 WHERE AbsRefID = ?", {id}).toString();
    };
    lifecycle.NewAbstract();
    EXPECT_EQ(CurrentLayout->fieldvalue(fieldOf(10)), "A");
    EXPECT_EQ(CurrentLayout->fieldvalue(fieldOf(50)), "B");
    enter(220, "1");
    lifecycle.SaveAbstract();
    const qint32 source = CurrentAbsRefID;
    ASSERT_GT(source, 0);
    EXPECT_EQ(storedIdentity(source), "AB");

    // A source stored without them, as earlier versions of the program did.
    RegistryConnection.Execute("UPDATE Abstracts SET RecordType = NULL WHERE AbsRefID = ?", {source});
    RegistryConnection.Execute("UPDATE Abstracts_2 SET NAACCRRecVer = NULL WHERE AbsRefID = ?", {source});
    search.chosen = source;
    lifecycle.OpenAbstract();
    ASSERT_EQ(CurrentAbsRefID, source);
    EXPECT_EQ(CurrentLayout->fieldvalue(fieldOf(50)), "") << "an opened abstract keeps what it holds";
    messages.answer(MsgAnswer::OK);
    lifecycle.CopyAbstract();
    {
        WhenWindowShown yes("frmSave", [](QWidget *w) { w->findChild<QPushButton *>("cmdSave")->click(); });
        lifecycle.SaveAbstract();
    }
    ASSERT_NE(CurrentAbsRefID, source);
    EXPECT_EQ(storedIdentity(CurrentAbsRefID), "AB");
}

// Projects made while no abstract is open (the Projects window refreshes the
// entry window only while one is) reach its list at the next New or Open,
// without a restart, so the new abstract can be assigned to them.
TEST_F(AbstractCommandsTest, ProjectsMadeAfterTheWindowWasLoadedReachItsListAtNewAndOpen)
{
    const auto listed = [this] {
        QStringList names;
        for (int i = 0; i < form().lstProjects->count(); ++i)
            names << form().lstProjects->item(i)->text();
        names.sort();
        return names;
    };
    lifecycle.NewAbstract();
    EXPECT_EQ(listed(), QStringList{"REGISTRY"}) << "the project a new data folder ships with";
    enter(220, "1");
    lifecycle.SaveAbstract();
    const qint32 stored = CurrentAbsRefID;
    lifecycle.CloseAbstract();

    AddProject("SEER", 2);
    lifecycle.NewAbstract();
    EXPECT_EQ(listed(), QStringList({"REGISTRY", "SEER"}));
    lifecycle.CloseAbstract();

    AddProject("NCDB", 3);
    search.chosen = stored;
    lifecycle.OpenAbstract();
    ASSERT_EQ(CurrentAbsRefID, stored);
    EXPECT_EQ(listed(), QStringList({"NCDB", "REGISTRY", "SEER"}));
    EXPECT_TRUE(form().lstProjects->findItems("REGISTRY", Qt::MatchExactly).value(0)->isSelected())
        << "the open abstract's project is shown";
}
