// The projects window: adding with its range, empty and duplicate tests,
// renaming in place, deleting with its confirmations and refusals, and the
// entry screen's list following only while an abstract is open.
#include "AdminDataFixture.h"

#include "MlStringModule.h"
#include "ProgramState.h"
#include "frmProjects.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QTest>

// Tests frmProjects by filling its boxes, calling its button handlers and comparing the PROJECTS
// table, the list entries and the recorded messages. store(), critical() and abstractOf() write
// rows straight to the tables, choose() and type() act on the window, and storedProjects() reads
// the result back. Rows have to be stored before the window is built, because the tests expect the
// list to be filled from then on. Answers to confirmation boxes are queued in messages before the
// handler that asks the questions is called.
class ProjectsWindowTest : public AdminDataFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, because the DELETE needs an open connection.
        AdminDataFixture::SetUp();
        // The tests make their own projects, the shipped one among them.
        RegistryConnection.Execute("DELETE FROM PROJECTS");
    }
    void store(int id, const QString &name)
    {
        RegistryConnection.Execute("INSERT INTO PROJECTS (PROJECTID, PROJECTNAME) VALUES (?, ?)", {id, name});
    }
    // One row marks one item as critical for one project; the masks checked in the delete test are
    // built from these rows.
    void critical(int id, int item)
    {
        RegistryConnection.Execute("INSERT INTO CRITICALFIELDS (PROJECTID, NAACCR_Item_No) VALUES (?, ?)", {id, item});
    }
    // Membership is a column per project, such as Project3, and a column name cannot be bound as a
    // parameter, so the number goes into the SQL text. The value -1 marks the abstract as
    // belonging. Each call inserts a new Abstracts row, so it cannot add a second project to an
    // abstract made earlier.
    void abstractOf(int absRefId, int project)
    {
        RegistryConnection.Execute(QString("INSERT INTO Abstracts (AbsRefID, Project%1) VALUES (?, -1)").arg(project),
                                   {absRefId});
    }
    // Gives each row as "3=NEW", sorted by number so that 10 follows 3. If the query fails, next()
    // returns false and the list comes back empty.
    QStringList storedProjects() const
    {
        QStringList rows;
        QSqlQuery q(RegistryConnection.database());
        q.exec("SELECT PROJECTID, PROJECTNAME FROM PROJECTS ORDER BY PROJECTID");
        while (q.next())
            rows << q.value(0).toString() + "=" + q.value(1).toString();
        return rows;
    }
    // Chooses the entry of a project as a click does.
    static void choose(frmProjects &w, int project)
    {
        // Matches on the project number kept in the entry's UserRole data, not on the visible
        // text. If no entry has the number, the selection stays as it was.
        for (int i = 0; i < w.lstProjects->count(); ++i)
            if (w.lstProjects->item(i)->data(Qt::UserRole).toInt() == project)
                w.lstProjects->setCurrentRow(i);
    }
    // Call it after choose(), not before: choosing an entry fills both boxes and would overwrite
    // what was typed.
    static void type(frmProjects &w, const QString &id, const QString &name)
    {
        w.txtID->setText(id);
        w.txtName->setText(name);
    }
};

TEST_F(ProjectsWindowTest, AddTestsTheRangeBeforeTheEmptyBoxes)
{
    struct Case {
        const char *id;
        const char *name;
        // Number of the message expected in a box. The text for empty input, 1123, goes to the
        // status panel instead, hence the separate flag below.
        int boxText; // 0: no box
        bool status1123;
        bool stored;
    };
    // The range is 1 to 10: "10" is stored and "11" refused. "." counts as zero and gets 1122,
    // while an empty id is treated as missing and gets 1123. The row with "99" and no name breaks
    // both rules and expects only 1122, which shows that the range is tested first.
    const Case cases[] = {
        {"0", "SEER", 1122, false, false},   {"00", "SEER", 1122, false, false}, {".", "SEER", 1122, false, false},
        {"11", "SEER", 1122, false, false},  {"99", "", 1122, false, false},     {"", "SEER", 0, true, false},
        {"5", "  ", 0, true, false},         {"10", "SEER", 0, false, true},     {"1.", "NCDB", 0, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        RegistryConnection.Execute("DELETE FROM PROJECTS");
        messages.clear();
        // Built after the table is emptied, so that no entry of an earlier case can count as a
        // duplicate.
        frmProjects w;
        type(w, c.id, c.name);
        w.cmdAdd_Click();
        EXPECT_EQ(shownTexts(), c.boxText ? QStringList{TextByNumber(c.boxText)} : QStringList());
        EXPECT_EQ(w.pnlStatus->text(), c.status1123 ? TextByNumber(1123) : QString());
        EXPECT_EQ(storedProjects().size(), c.stored ? 1 : 0);
    }
    // Each pass empties the table first, so only the last case's row is left: the typed "1." was
    // stored as the number 1.
    EXPECT_EQ(storedProjects(), QStringList{"1=NCDB"});
}

TEST_F(ProjectsWindowTest, DuplicateNumberOrNameIsRefusedWithTheClashSelected)
{
    store(1, "SEER");
    store(2, "NCDB");
    store(10, "STATE");
    frmProjects w;
    // Numbers are padded to two places, which puts " 2" before "10" even in a comparison of text.
    ASSERT_EQ(texts(w.lstProjects), (QStringList{" 1\tSEER", " 2\tNCDB", "10\tSTATE"}));

    type(w, "2", "OTHER");
    w.cmdAdd_Click();
    EXPECT_EQ(w.lstProjects->currentItem()->text(), " 2\tNCDB");
    // Number 5 is free here, but the name belongs to project 10, so that entry must become the
    // selection. A clash of either kind brings the same message, 1124.
    type(w, "5", "STATE");
    w.cmdAdd_Click();
    EXPECT_EQ(w.lstProjects->currentItem()->text(), "10\tSTATE");
    EXPECT_EQ(shownTexts(), (QStringList{TextByNumber(1124), TextByNumber(1124)}));
    EXPECT_EQ(messages.shown().last().title, TextByNumber(1125));
    // The boxes keep what was typed; the selection moved without filling them.
    EXPECT_EQ(w.txtName->text(), "STATE");
    EXPECT_EQ(w.txtID->text(), "5");

    // Exact comparison: a name differing in case only is no clash; the new
    // entry takes its sorted place and becomes the selection.
    messages.clear();
    type(w, "3", "Seer");
    w.cmdAdd_Click();
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(texts(w.lstProjects), (QStringList{" 1\tSEER", " 2\tNCDB", " 3\tSeer", "10\tSTATE"}));
    EXPECT_EQ(w.lstProjects->currentItem()->text(), " 3\tSeer");
    EXPECT_EQ(storedProjects(), (QStringList{"1=SEER", "2=NCDB", "3=Seer", "10=STATE"}));
    // Added: the boxes are empty for the next project, so typing does not
    // run on from the last one.
    EXPECT_EQ(w.txtName->text(), "");
    EXPECT_EQ(w.txtID->text(), "");
    QTest::keyClicks(w.txtID, "4");
    QTest::keyClicks(w.txtName, "NPCR");
    w.cmdAdd_Click();
    EXPECT_EQ(storedProjects(), (QStringList{"1=SEER", "2=NCDB", "3=Seer", "4=NPCR", "10=STATE"}));
}

TEST_F(ProjectsWindowTest, ChoosingAnEntryFillsTheBoxes)
{
    store(7, "SEER");
    frmProjects w;
    choose(w, 7);
    EXPECT_EQ(w.txtName->text(), "SEER");
    // The box gets the bare number, without the padding blank that the list entry " 7" has.
    EXPECT_EQ(w.txtID->text(), "7");
}

TEST_F(ProjectsWindowTest, RenameKeepsNumberFlagsAndCriticalFields)
{
    store(3, "OLD");
    store(4, "OTHER");
    critical(3, 400);
    critical(3, 220);
    // Gives project 3 a member, so the test can see whether the rename disturbs the flag in
    // Project3.
    abstractOf(1, 3);
    frmProjects w;
    choose(w, 3);
    w.txtName->setText("NEW");
    w.cmdChange_Click();
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(storedProjects(), (QStringList{"3=NEW", "4=OTHER"}));
    // The critical fields and the abstract's flag are tied to number 3, not to the name. Both rows
    // and the -1 must survive, so a rename may not remove the project and add it again along with
    // what depends on it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CRITICALFIELDS WHERE PROJECTID = 3").toInt(), 2);
    EXPECT_EQ(scalar("SELECT Project3 FROM Abstracts WHERE AbsRefID = 1").toInt(), -1);
    EXPECT_EQ(texts(w.lstProjects), (QStringList{" 3\tNEW", " 4\tOTHER"}));
    EXPECT_EQ(w.lstProjects->currentItem()->text(), " 3\tNEW");
}

TEST_F(ProjectsWindowTest, RenameRefusals)
{
    store(3, "OLD");
    store(4, "OTHER");
    struct Case {
        const char *id;
        const char *name;
        int text;
        // True when the text is expected in the status panel and no box may appear.
        bool asStatus;
    };
    const Case cases[] = {
        {"3", "OTHER", 1129, false}, // a name another project has
        {"3", "OLD", 1129, false},   // its own name
        {"5", "NEW", 1127, false},   // a number not listed
        {".", "NEW", 1127, false},   // no number at all
        {"", "NEW", 1127, false},
        {"3", "", 1123, true}, // no name
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.name);
        messages.clear();
        frmProjects w;
        // Entry 3 is selected in every case and the boxes are overwritten afterwards, so a refusal
        // comes from the typed values, not from a missing selection. With "5" in the box 1127 is
        // expected although entry 3 is selected.
        choose(w, 3);
        type(w, c.id, c.name);
        w.cmdChange_Click();
        if (c.asStatus) {
            EXPECT_TRUE(shownTexts().isEmpty());
            EXPECT_EQ(w.pnlStatus->text(), TextByNumber(c.text));
        } else {
            EXPECT_EQ(shownTexts(), QStringList{TextByNumber(c.text)});
        }
        EXPECT_EQ(storedProjects(), (QStringList{"3=OLD", "4=OTHER"}));
    }
    // No entry chosen at all.
    messages.clear();
    frmProjects w;
    // Number 3 exists and is typed, yet without a selection both buttons refuse with 1126. The two
    // calls share one window, so the message appears twice.
    type(w, "3", "NEW");
    w.cmdChange_Click();
    w.cmdDelete_Click();
    EXPECT_EQ(shownTexts(), (QStringList{TextByNumber(1126), TextByNumber(1126)}));
}

TEST_F(ProjectsWindowTest, AFailingRenameLeavesTheProject)
{
    store(3, "OLD");
    critical(3, 400);
    // Makes the UPDATE of PROJECTS fail, so the handler gets as far as the write and has to report
    // the database's own error text.
    failOn("PROJECTS", "UPDATE");
    frmProjects w;
    choose(w, 3);
    w.txtName->setText("NEW");
    w.cmdChange_Click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.contains("injected failure"));
    EXPECT_EQ(storedProjects(), QStringList{"3=OLD"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CRITICALFIELDS WHERE PROJECTID = 3").toInt(), 1);
    // The entry may take the new name only once the table has it; after the failure both still say
    // OLD.
    EXPECT_EQ(texts(w.lstProjects), QStringList{" 3\tOLD"});
}

TEST_F(ProjectsWindowTest, DeleteRefusedWhileAbstractsBelongToTheProject)
{
    store(3, "SEER");
    critical(3, 400);
    abstractOf(1, 3);
    abstractOf(2, 3);
    // Belongs to project 4 and must not be counted: the refusal below names 2 abstracts, not 3.
    abstractOf(3, 4);
    frmProjects w;
    choose(w, 3);
    // Queued in the order of the questions. The third box is the refusal itself, which comes only
    // after both confirmations.
    messages.answer(MsgAnswer::OK).answer(MsgAnswer::Yes);
    w.cmdDelete_Click();
    ASSERT_EQ(messages.shown().size(), 3);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(1131) + " SEER.\n\n" + TextByNumber(1132));
    EXPECT_EQ(messages.shown()[1].title, "DELETE?");
    EXPECT_EQ(messages.shown()[2].text,
              TextByNumber(1134) + " 2" + TextByNumber(1135) + " SEER.\n\n" + TextByNumber(1136));
    EXPECT_EQ(storedProjects(), QStringList{"3=SEER"});
    // Besides the project, its critical field must still be there, so a refused delete leaves
    // nothing half removed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CRITICALFIELDS").toInt(), 1);
    EXPECT_EQ(w.lstProjects->count(), 1);
    EXPECT_EQ(w.txtName->text(), "SEER");
}

TEST_F(ProjectsWindowTest, DeleteStopsAtEitherConfirmation)
{
    store(3, "SEER");
    // Cancel at the first question must stop the second from being asked, which gives one box. OK
    // followed by No gives two. The project stays either way.
    for (MsgAnswer first : {MsgAnswer::Cancel, MsgAnswer::OK}) {
        messages.clear();
        frmProjects w;
        choose(w, 3);
        messages.answer(first).answer(MsgAnswer::No);
        w.cmdDelete_Click();
        EXPECT_EQ(messages.shown().size(), first == MsgAnswer::OK ? 2 : 1);
        EXPECT_EQ(storedProjects(), QStringList{"3=SEER"});
    }
    // A number that no entry has is refused before any question.
    messages.clear();
    frmProjects w;
    choose(w, 3);
    // The entry is still selected, but "." holds no project number, so message 2401 is expected as
    // the only box.
    w.txtID->setText(".");
    w.cmdDelete_Click();
    EXPECT_EQ(shownTexts(), QStringList{TextByNumber(2401)});
}

TEST_F(ProjectsWindowTest, DeleteRemovesTheProjectAndItsCriticalFields)
{
    store(3, "SEER");
    store(4, "NCDB");
    critical(3, 400);
    critical(3, 220);
    // Item 400 is critical for both projects, so deleting project 3 must take away one of its rows
    // and keep the other.
    critical(4, 400);
    frmProjects w;
    choose(w, 3);
    messages.answer(MsgAnswer::OK).answer(MsgAnswer::Yes);
    w.cmdDelete_Click();
    // Only the last text is compared, because the two confirmation questions are recorded before
    // it.
    EXPECT_EQ(shownTexts().last(), TextByNumber(826) + " SEER" + TextByNumber(827));
    EXPECT_EQ(storedProjects(), QStringList{"4=NCDB"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CRITICALFIELDS WHERE PROJECTID = 3").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CRITICALFIELDS WHERE PROJECTID = 4").toInt(), 1);
    EXPECT_EQ(texts(w.lstProjects), QStringList{" 4\tNCDB"});
    EXPECT_TRUE(w.txtName->text().isEmpty());
    EXPECT_TRUE(w.txtID->text().isEmpty());
    // The masks were rebuilt from the table.
    EXPECT_EQ(CurrentLayout->FieldCriticalFlag(fieldOf(220)), 0);
    EXPECT_EQ(CurrentLayout->FieldCriticalFlag(fieldOf(400)), 1 << 3);
}

TEST_F(ProjectsWindowTest, EntryScreenListFollowsOnlyWhileAnAbstractIsOpen)
{
    store(3, "SEER");
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        AbstractOpen = open;
        entry.calls.clear();
        frmProjects w;
        type(w, "5", "NCDB");
        w.cmdAdd_Click();
        // Adding empties the boxes, so the new entry has to be chosen to bring number 5 back for
        // the rename and the delete.
        choose(w, 5);
        w.txtName->setText("NCDB2");
        w.cmdChange_Click();
        // No abstract belongs to project 5, so the two answers are enough for the delete to go
        // through.
        messages.answer(MsgAnswer::OK).answer(MsgAnswer::Yes);
        w.cmdDelete_Click();
        // Adding, renaming and deleting each call this pair once, refill first and highlight
        // second. That makes six calls with an abstract open and none without.
        const QStringList refreshed{"RefillProjectList", "HighLightProjects"};
        EXPECT_EQ(entry.calls, open ? refreshed + refreshed + refreshed : QStringList());
    }
}

TEST_F(ProjectsWindowTest, KeysArriveInUpperCaseAndTheIdBoxTakesNumbersOnly)
{
    frmProjects w;
    w.show();
    QTest::keyClicks(w.txtName, "seer d1");
    // The letters are dropped while the digit and the point pass, which is how ids such as "1."
    // and "." can reach the handlers tested above.
    QTest::keyClicks(w.txtID, "a1b.");
    EXPECT_EQ(w.txtName->text(), "SEER D1");
    EXPECT_EQ(w.txtID->text(), "1.");
}
