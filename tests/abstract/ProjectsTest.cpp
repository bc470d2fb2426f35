// Projects, their critical fields, the masks of the layout and the check of
// the open abstract's empty critical fields.
#include "AbstractDbFixture.h"

#include "CriticalFields.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "ProjectTables.h"

#include <QComboBox>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>

// Exercises projects and their critical fields from the database rows up to the masks, the
// missing-field check, the project lists and the saving of a whole list. Most tests write rows
// with critical(), call LoadCritFieldCheck to turn them into masks, and then ask IsCriticalFor or
// read the masks. The check of the open abstract also needs the project flags set by assign() and
// values in the layout; it leaves its findings in global lists, which missing() reads back. Those
// masks, flags and lists are shared state, so each step builds on what the previous call left
// there.
class ProjectsTest : public AbstractDbFixture
{
protected:
    void SetUp() override
    {
        AbstractDbFixture::SetUp();
        // The tests make their own projects, the shipped one among them.
        RegistryConnection.Execute("DELETE FROM PROJECTS");
    }
    // Writes the row only. The masks do not know of it until LoadCritFieldCheck runs.
    void critical(int projectId, int itemNo)
    {
        RegistryConnection.Execute("INSERT INTO CRITICALFIELDS (PROJECTID, NAACCR_Item_No) VALUES (?, ?)",
                                   {projectId, itemNo});
    }
    // Clears every flag first, so that no project of an earlier case stays selected; -1 marks a
    // selected project, and the index is the project number itself.
    void assign(const QList<int> &projects)
    {
        ProjectFlags.fill(0);
        for (int p : projects)
            ProjectFlags[p] = -1;
    }
    // Reads the findings as pairs of item number and project number. Entries count from 1, so slot
    // 0 is skipped.
    QList<QPair<int, int>> missing() const
    {
        QList<QPair<int, int>> out;
        for (int k = 1; k < MissingCritFields.size(); ++k)
            out << qMakePair(int(MissingCritFields[k].ItemNo), int(MissingCritFields[k].ProjectID));
        return out;
    }
    static QStringList texts(const QListWidget &list)
    {
        QStringList out;
        for (int k = 0; k < list.count(); ++k)
            out << list.item(k)->text();
        return out;
    }
    // The number stored behind each row, which is a project number in project lists and an item
    // number in critical-field lists.
    static QList<int> data(const QListWidget &list)
    {
        QList<int> out;
        for (int k = 0; k < list.count(); ++k)
            out << list.item(k)->data(Qt::UserRole).toInt();
        return out;
    }
};

TEST_F(ProjectsTest, MasksHoldEveryProjectFromOneToTwenty)
{
    const int site = indexOf(400), sex = indexOf(220), grade = indexOf(440);
    for (int p = 1; p <= 20; ++p)
        critical(p, 400);
    critical(1, 220);
    critical(3, 220);
    critical(16, 440);
    critical(20, 440);
    LoadCritFieldCheck();
    // Project p owns bit p - 1, so twenty projects fill the low twenty bits.
    EXPECT_EQ(CriticalProjectMasks[site], 0xFFFFFu);
    // Project 1 gives 1 and project 3 gives 4, together 5.
    EXPECT_EQ(CriticalProjectMasks[sex], 5u) << "one item for projects 1 and 3";
    EXPECT_EQ(CriticalProjectMasks[grade], (1u << 15) | (1u << 19));
    for (int p = 1; p <= 20; ++p) {
        EXPECT_TRUE(IsCriticalFor(site, p)) << p;
        EXPECT_EQ(IsCriticalFor(grade, p), p == 16 || p == 20) << p;
    }
    // Numbers just outside the range answer false, even for a field that is critical for every
    // project.
    EXPECT_FALSE(IsCriticalFor(site, 0));
    EXPECT_FALSE(IsCriticalFor(site, 21));
    // The layout's own signed mask keeps projects 1 to 15.
    EXPECT_EQ(CurrentLayout->FieldCriticalFlag(site), 0x7FFF);
    EXPECT_EQ(CurrentLayout->FieldCriticalFlag(sex), 5);
    // Only projects 16 and 20 want this field, and neither fits in the fifteen bits kept here, so
    // the flag is 0 while the full mask is not.
    EXPECT_EQ(CurrentLayout->FieldCriticalFlag(grade), 0);
    EXPECT_TRUE(messages.shown().isEmpty());

    // Rebuilt from scratch: a row taken away is gone from the masks.
    RegistryConnection.Execute("DELETE FROM CRITICALFIELDS WHERE NAACCR_Item_No = 220");
    LoadCritFieldCheck();
    EXPECT_EQ(CriticalProjectMasks[sex], 0u);
    EXPECT_EQ(CurrentLayout->FieldCriticalFlag(sex), 0);
}

TEST_F(ProjectsTest, AnItemTheLayoutLacksIsReportedAndLeftOut)
{
    critical(2, 400);
    critical(4, 9999);
    critical(5, 440);
    LoadCritFieldCheck();
    // One message for the one bad row, and loading goes on: the row of project 5, entered after
    // it, still arrives as 1 << 4 = 16.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(TextByNumber(1490) + " 9999" + TextByNumber(1491) + " 4"
                                                    + TextByNumber(1492)))
        << messages.shown()[0].text.toStdString();
    EXPECT_EQ(CriticalProjectMasks[indexOf(400)], 2u);
    EXPECT_EQ(CriticalProjectMasks[indexOf(440)], 16u);
}

TEST_F(ProjectsTest, TheEmptyCriticalFieldsOfTheOpenAbstract)
{
    const int site = indexOf(400), sex = indexOf(220), grade = indexOf(440);
    critical(5, 220);
    critical(5, 400);
    critical(5, 440);
    critical(2, 160);
    critical(2, 400);
    critical(18, 440);
    LoadCritFieldCheck();
    struct Case {
        const char *name;
        QList<int> projects;
        QMap<int, QString> values; // fields not named are filled
        qint16 result;
        qint16 projectCount;
        QList<QPair<int, int>> entries; // in layout order within each project
    };
    // Lets the table below list its entries without knowing where the layout places each item:
    // projects ascend, and the layout index decides within a project.
    const auto ordered = [&](QList<QPair<int, int>> e) {
        // within one project the layout order decides
        std::stable_sort(e.begin(), e.end(), [&](const auto &a, const auto &b) {
            if (a.second != b.second)
                return a.second < b.second;
            return CurrentLayout->IndexByNAACCRItemNo(a.first) < CurrentLayout->IndexByNAACCRItemNo(b.first);
        });
        return e;
    };
    // The result counts entries and projectCount counts the projects that have some. Item 400
    // empty with projects 2 and 5 selected gives 2 and 2; items 220 and 440 empty give 2 and 1,
    // since only project 5 wants them. Project 18 also wants 440 but is not selected there, so it
    // adds nothing. Without any project the result is 999 with a single marker entry.
    const QList<Case> cases = {
        {"no project", {}, {}, 999, 1, {{-999, 999}}},
        {"nothing missing", {2, 5}, {}, 0, 0, {}},
        {"two empty fields of project 5 only", {2, 5}, {{sex, ""}, {grade, ""}}, 2, 1, {{220, 5}, {440, 5}}},
        {"a field of two projects, once per project", {2, 5}, {{site, ""}}, 2, 2, {{400, 2}, {400, 5}}},
        {"blanks are not missing", {5}, {{sex, " "}, {site, "    "}}, 0, 0, {}},
        {"a project above sixteen", {18}, {{grade, ""}}, 1, 1, {{440, 18}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Refills the layout for each case, so that a field emptied by the previous one has its
        // value again.
        putIntoLayout(fullAbstract(1));
        for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
            CurrentLayout->setFieldvalue(it.key(), it.value());
        assign(c.projects);
        // Starts at a value no case expects, so a count of 0 must have been written by the call.
        qint16 projectCount = -1;
        EXPECT_EQ(FindMissingCriticalFields(projectCount), c.result);
        EXPECT_EQ(projectCount, c.projectCount);
        const QList<QPair<int, int>> expected = c.result == 999 ? c.entries : ordered(c.entries);
        EXPECT_EQ(missing(), expected);
        // Slot 0 is unused and the list never shrinks below two: no entries still give size 2, and
        // two entries give size 3.
        ASSERT_EQ(MissingCritItems.size(), qMax(2, int(expected.size()) + 1));
        for (int k = 1; k <= expected.size(); ++k)
            EXPECT_EQ(MissingCritItems[k], expected[k - 1].first);
    }
}

TEST_F(ProjectsTest, ProjectListsInEveryMode)
{
    QListWidget empty;
    FillProjectList(&empty, 1);
    EXPECT_EQ(empty.count(), 0);

    AddProject("LUNG STUDY", 3);
    AddProject("BREAST", 12);
    QListWidget list;
    // An entry that is already there shows that filling appends to the list and does not clear it.
    list.addItem("kept");
    FillProjectList(&list, 1);
    // Mode 1 pads the number to two places and puts a tab before the name; mode 2, below, shows
    // the name alone. Both keep the project number as the entry's data.
    EXPECT_EQ(texts(list), (QStringList{"kept", " 3\tLUNG STUDY", "12\tBREAST"}));
    EXPECT_EQ(data(list).mid(1), (QList<int>{3, 12}));

    QComboBox combo;
    FillProjectList(&combo, 2);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "LUNG STUDY");
    EXPECT_EQ(combo.itemData(1).toInt(), 12);

    struct Case {
        const char *typed;
        bool exists;
    };
    // Mode 3 looks up the number typed in the box. Blanks around it are accepted; text, trailing
    // letters, a sign or a number too large for 16 bits count as no such project.
    const QList<Case> cases = {{"3", true}, {" 12 ", true}, {"5", false}, {"", false},
                               {"abc", false}, {"3x", false}, {"70000", false}, {"-3", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit box(c.typed);
        // Preset to the opposite of the expected answer, so a call that leaves the flag alone
        // fails the case.
        ProjectExists = !c.exists;
        FillProjectList(&box, 3);
        EXPECT_EQ(ProjectExists, c.exists);
    }
    EXPECT_EQ(GetProjectName(12), "BREAST");
    EXPECT_EQ(GetProjectName(4), "PROJECT NAME UNDEFINED!");
}

TEST_F(ProjectsTest, ProjectColumnsAreNamedOnlyForOneToTwenty)
{
    // Both ends of the range and their neighbours; outside it the name is empty, so no column is
    // named that the table lacks.
    const QList<QPair<int, QString>> cases = {{1, "PROJECT1"}, {20, "PROJECT20"}, {0, ""}, {21, ""}, {-1, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(ProjectColumnName(c.first), c.second) << c.first;
}

// An abstract without a project names the menu command where projects are
// made, in the words the menu shows in each language.
TEST_F(ProjectsTest, TheNoProjectMessagesNameTheProjectsCommand)
{
    const QList<QPair<int, QString>> cases = {{1033, "Projects are made in Administration > Projects."},
                                              {1034, "Los proyectos se crean en Administración > Proyectos."}};
    for (const auto &c : cases) {
        TextLanguage = c.first;
        EXPECT_EQ(WhereProjectsAreMade(), c.second) << c.first;
    }
    TextLanguage = 1033;
}

TEST_F(ProjectsTest, DeletingAProject)
{
    AddProject("IN USE", 2);
    AddProject("FREE", 4);
    critical(2, 400);
    critical(4, 400);
    critical(4, 220);
    LoadCritFieldCheck();
    storeNewAbstract(fullAbstract(1)); // no project selected on the screen
    // Puts the only stored abstract into project 2 directly in its row, with the same -1 that
    // marks a selected project.
    RegistryConnection.Execute("UPDATE Abstracts SET Project2 = -1");

    // Mode 2 refuses while an abstract belongs to the project: 1 is returned, and both the name
    // and the critical fields stay.
    EXPECT_EQ(DeleteProject(2, 2), 1) << "one abstract belongs to it";
    EXPECT_EQ(GetProjectName(2), "IN USE");
    EXPECT_TRUE(IsCriticalFor(indexOf(400), 2));

    // Project 4 is free, so its critical-field rows go with it. The masks are checked without
    // another LoadCritFieldCheck, which the deletion must therefore have seen to.
    EXPECT_EQ(DeleteProject(4, 2), 0);
    EXPECT_EQ(GetProjectName(4), "PROJECT NAME UNDEFINED!");
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM CRITICALFIELDS WHERE PROJECTID = 4").toInt(), 0);
    EXPECT_FALSE(IsCriticalFor(indexOf(220), 4)) << "the masks follow at once";

    // Mode 1 (a rename) keeps the critical fields; a missing row gives 1.
    EXPECT_EQ(DeleteProject(2, 1), 0);
    EXPECT_EQ(GetProjectName(2), "PROJECT NAME UNDEFINED!");
    EXPECT_TRUE(IsCriticalFor(indexOf(400), 2));
    // The same call again finds no row to delete.
    EXPECT_EQ(DeleteProject(2, 1), 1);
    EXPECT_EQ(DeleteProject(2, 7), 1);
}

TEST_F(ProjectsTest, CriticalFieldListsAreSavedWhole)
{
    critical(6, 400);
    critical(6, 220);
    critical(7, 440);
    LoadCritFieldCheck();
    QListWidget from, to;
    // Splits the layout's fields into two lists: those critical for project 6 go to the second,
    // the others to the first.
    LoadCritFieldLists(6, from, to);
    QList<int> toItems = data(to);
    std::sort(toItems.begin(), toItems.end());
    EXPECT_EQ(toItems, (QList<int>{220, 400}));
    EXPECT_FALSE(data(from).contains(400));
    EXPECT_TRUE(data(from).contains(440));
    EXPECT_FALSE(data(from).contains(2090)) << "type E fields are never critical";
    // Together the lists hold as many entries as the layout has fields outside type E, so a field
    // that was dropped or listed twice would show in the sum.
    EXPECT_EQ(from.count() + to.count(), [] {
        int n = 0;
        for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
            n += !CurrentLayout->FieldType(i).startsWith("E");
        return n;
    }());

    // Replace project 6's list by 160 and 440.
    to.clear();
    // The item number goes into the entry's data, just as LoadCritFieldLists stores it.
    for (int item : {160, 440}) {
        auto *entry = new QListWidgetItem(CurrentLayout->FieldDescription(indexOf(item)), &to);
        entry->setData(Qt::UserRole, item);
    }
    QLabel status;
    QProgressBar bar;
    // Replaces rather than merges: project 6 had 220 and 400 and now has 160 and 440. The masks
    // are current again when the call returns.
    SaveCriticalFields(6, to, &status, &bar);
    EXPECT_EQ(status.text(), TextByNumber(1431));
    EXPECT_EQ(bar.value(), 100);
    EXPECT_TRUE(IsCriticalFor(indexOf(160), 6));
    EXPECT_TRUE(IsCriticalFor(indexOf(440), 6));
    EXPECT_FALSE(IsCriticalFor(indexOf(400), 6));
    EXPECT_TRUE(IsCriticalFor(indexOf(440), 7)) << "another project's rows stay";

    // A failure while the new rows are written keeps the old list.
    RegistryConnection.Execute("CREATE TRIGGER refuse BEFORE INSERT ON CRITICALFIELDS WHEN NEW.NAACCR_Item_No = 440 "
                               "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    // 220 would be accepted and 440 is refused by the trigger, so the save fails with part of its
    // work possibly done.
    QListWidget other;
    for (int item : {220, 440})
        (new QListWidgetItem("x", &other))->setData(Qt::UserRole, item);
    // The exception reaches the caller; the save does not swallow it.
    EXPECT_ANY_THROW(SaveCriticalFields(6, other));
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM CRITICALFIELDS WHERE PROJECTID = 6").toInt(), 2);
    // The count of 2 alone would also fit the new list of 220 and 440; item 160 is only in the old
    // one.
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM CRITICALFIELDS WHERE PROJECTID = 6 AND NAACCR_Item_No = 160")
                  .toInt(),
              1);
}
