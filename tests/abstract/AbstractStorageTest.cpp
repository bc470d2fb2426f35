// Saving the open abstract and loading it back, on a data folder made from
// the shipped master.
#include "AbstractDbFixture.h"

#include "AbsBaseId.h"
#include "Abstract.h"
#include "AbstractLoad.h"
#include "AbstractSave.h"
#include "CompletionCode.h"
#include "DataFiles.h"
#include "DateForms.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "VisualRoutines.h"

#include <QDate>
#include <functional>

namespace {

// The form date items have in the database, such as 20070402 for 2 April 2007, as opposed to the
// display form held in the layout.
QString todayStored() { return QDate::currentDate().toString("yyyyMMdd"); }

// The value the layout holds after a load: what was saved, text items with
// their tabs and line breaks as blanks.
QString expectedAfterLoad(int i, const QString &saved)
{
    // Date and number items must come back exactly as saved; only types starting with X get the
    // replacement below.
    if (!CurrentLayout->FieldType(i).startsWith("X"))
        return saved;
    QString v = saved;
    // Each control character becomes one blank, so the length stays the same: "text
    // 5\tof\r\nabstract 3" turns into "text 5 of  abstract 3", with two blanks for the CR and LF.
    for (QChar &c : v)
        if (c.unicode() < 32)
            c = ' ';
    return v;
}

} // namespace

class AbstractStorageTest : public AbstractDbFixture
{
protected:
    // Opens a stored abstract as the current one. A failed ASSERT here leaves only this helper, so
    // the calling test still runs on. A load also renews the state that later saves compare the
    // database with.
    void openStored(qint32 id)
    {
        // Emptied first, so that a value found afterwards must come from the database and cannot
        // be left over from the save.
        putIntoLayout({});
        AbstractOpen = true;
        AbstractIsNew = false;
        CurrentAbsRefID = id;
        ASSERT_TRUE(LoadDBAbstract());
    }
};

// Checks the save from three sides, the globals, the recorded screen calls and the raw columns,
// and only then empties the layout and loads. An error that save and load make in the same way
// would otherwise cancel out in the round trip.
TEST_F(AbstractStorageTest, AFullAbstractSavedAndLoadedBackIsEqualFieldByField)
{
    const qint32 baseBefore = ReadBaseId();
    QMap<int, QString> values = fullAbstract(3);
    // The choice is given in the order not complete, complete, held; this one stands for complete
    // and not held.
    entry.choice = {false, true, false};
    entry.selectedProjects = {3, 7};
    const int dxRow = 5;
    // The item needs a grid row for its change to be seen on the screen: with row 5 the save is
    // expected to write the cell at row 5, column 1.
    CurrentLayout->setFieldRow(IdxDateCaseLastChanged, qint16(dxRow));
    const qint32 id = storeNewAbstract(values);
    ASSERT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();

    // The new abstract became the stored one and the counter moved by one.
    EXPECT_EQ(id, baseBefore + 1);
    EXPECT_EQ(ReadBaseId(), baseBefore + 1);
    EXPECT_EQ(CurrentAbsRefID, id);
    EXPECT_FALSE(AbstractIsNew);
    EXPECT_EQ(NewAbsRefID, 0);
    EXPECT_TRUE(AbstractSaved);
    // One call with mode 0 is expected, and it belongs to a successful save; the failing saves
    // further down expect an empty list.
    EXPECT_EQ(commands.workFileCalls, QList<int>{0});
    EXPECT_EQ(display.status, TextByNumber(360));
    EXPECT_FALSE(display.progressVisible);
    // Date Case Last Changed is today's, in the layout, on the grid and stored.
    values[IdxDateCaseLastChanged] = TodayDisplayDate();
    // The expected value was replaced just above because the save overrides the date fullAbstract
    // supplied. The field loop after the load relies on that replacement too.
    EXPECT_EQ(entry.cells.value({dxRow, 1}), TodayDisplayDate());
    EXPECT_EQ(storedValue(id, "Abstracts_3", "DateLastChgd"), todayStored());

    // The administrative columns.
    EXPECT_EQ(storedValue(id, "Abstracts", "DateCreated"), QDate::currentDate().toString(Qt::ISODate));
    // The code adds 1 for complete and 2 for held, so complete without held is 1.
    EXPECT_EQ(storedValue(id, "Abstracts", "Completed"), "1");
    const QString last = values[indexOf(2230)].trimmed(), first = values[indexOf(2240)].trimmed(),
                  middle = values[indexOf(2250)].trimmed();
    // The name column is built from the three trimmed name items, joined by commas without blanks.
    EXPECT_EQ(storedValue(id, "Abstracts", "NameX"), last + "," + first + "," + middle);
    // A selected project is stored as -1 and the others as 0, so projects 3 and 7 must be the sole
    // -1 values among the twenty columns.
    for (int p = 1; p <= 20; ++p)
        EXPECT_EQ(storedValue(id, "Abstracts", "Project" + QString::number(p)), p == 3 || p == 7 ? "-1" : "0") << p;
    // A date item is stored in its stored form.
    EXPECT_EQ(storedValue(id, "Abstracts_3", "DtCaseComp"), ConvertDate(values[IdxDateCaseCompleted], "M"));

    // From here the expectations concern the load. It has to refill the layout, the project flags
    // and the completion controls from the rows alone.
    openStored(id);
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        EXPECT_EQ(CurrentLayout->fieldvalue(i), expectedAfterLoad(i, values[i])) << CurrentLayout->FieldName(i).toStdString();
    EXPECT_EQ(ProjectFlags[3], -1);
    EXPECT_EQ(ProjectFlags[7], -1);
    EXPECT_EQ(ProjectFlags[1], 0);
    EXPECT_TRUE(entry.choice.complete);
    EXPECT_FALSE(entry.choice.held);
    EXPECT_FALSE(AbstractChanged);
    // The counter has run since the start of the test, so the save and the load together may
    // refresh the grid just once.
    EXPECT_EQ(entry.refreshes, 1);
    EXPECT_EQ(display.status, TextByNumber(1437));
}

// Saves the same abstract twice without a load in between, so the second save works from the state
// the first one left: AbstractIsNew is off and CurrentAbsRefID holds the new id.
TEST_F(AbstractStorageTest, EmptyValuesAreStoredEmptyAndASecondSaveUpdatesTheSameRow)
{
    QMap<int, QString> values = fullAbstract(4);
    const int county = indexOf(90);
    values[county] = QString();
    const qint32 id = storeNewAbstract(values);
    // storedValue shows NULL as "<null>", so this also proves that an empty string was stored and
    // not NULL.
    EXPECT_EQ(storedValue(id, "Abstracts", "CountyAtDX"), "") << "not filled with zeros";
    const QString created = storedValue(id, "Abstracts", "DateCreated");
    // Both saves run on the same day, so a rewritten creation date would look unchanged. Moving it
    // to 2001 makes a second write visible.
    RegistryConnection.Execute("UPDATE Abstracts SET DateCreated = '2001-02-03' WHERE AbsRefID = ?", {id});
    const qint32 base = ReadBaseId();

    // One digit in a three-character item: the save pads "7" to "007", while the empty value
    // before it stayed empty.
    CurrentLayout->setFieldvalue(county, "7");
    ASSERT_TRUE(SaveAbsRtn());
    EXPECT_EQ(storedValue(id, "Abstracts", "CountyAtDX"), "007") << "filled by its justification code";
    EXPECT_EQ(storedValue(id, "Abstracts", "DateCreated"), "2001-02-03") << "written on the first save only";
    // An unchanged counter and a single row show together that the second save updated the row and
    // took no new id.
    EXPECT_EQ(ReadBaseId(), base);
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM Abstracts").toInt(), 1);
    EXPECT_FALSE(created.isEmpty());
}

// Makes SQLite abort the save at different writes and checks that the save is all or nothing:
// rows, counter, flags, reserved id and work file stay as they were, so the user can try again.
TEST_F(AbstractStorageTest, AFailedSaveStoresNothingAndTellsTheCaller)
{
    struct Case {
        const char *name;
        bool newAbstract;
        const char *trigger;
    };
    // A refusal in the third table shows whether work on the first two is undone. The refused
    // counter covers the other part of a new abstract's save, where rows must not remain without
    // the raised counter.
    const QList<Case> cases = {
        {"an existing abstract, its third table refusing the write", false,
         "CREATE TRIGGER refuse BEFORE UPDATE ON Abstracts_3 BEGIN SELECT RAISE(ABORT, 'injected'); END"},
        {"a new abstract, its third table refusing the row", true,
         "CREATE TRIGGER refuse BEFORE INSERT ON Abstracts_3 BEGIN SELECT RAISE(ABORT, 'injected'); END"},
        {"a new abstract, the counter refusing its raise", true,
         "CREATE TRIGGER refuse BEFORE UPDATE ON ABSBASEID BEGIN SELECT RAISE(ABORT, 'injected'); END"},
    };
    // Stored before any trigger exists. It is the row the first case updates and the one that must
    // stay unchanged in each case.
    const qint32 stored = storeNewAbstract(fullAbstract(5));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegistryConnection.Execute(c.trigger);
        const auto before = storedRow(stored);
        const int rowsBefore = RegistryConnection.scalar("SELECT COUNT(*) FROM Abstracts").toInt();
        const qint32 base = ReadBaseId();
        if (c.newAbstract) {
            // Sets CurrentAbsRefID to 0 and reserves the next id, which the checks below expect to
            // find again after the failure.
            beginNewAbstract();
        } else {
            AbstractIsNew = false;
            CurrentAbsRefID = stored;
        }
        // Seed 6 differs from the stored seed 5, so a partly written update would show in the row
        // comparison.
        putIntoLayout(fullAbstract(6));
        AbstractOpen = true;
        // Set after the layout is filled, so the later check on AbstractChanged starts from a
        // known state.
        SetModified(true);
        AbstractSaved = false;
        // For the existing abstract this is 0, left by the earlier successful save; for a new one
        // it is the id just reserved.
        const qint32 reserved = NewAbsRefID;
        messages.clear();
        commands.workFileCalls.clear();

        EXPECT_FALSE(SaveAbsRtn());

        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, TextByNumber(1944) + " ");
        EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Exclamation);
        EXPECT_EQ(storedRow(stored), before);
        // The counts catch a new abstract's leftover row, which comparing the stored abstract's
        // own rows would miss.
        EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM Abstracts").toInt(), rowsBefore);
        EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM Abstracts_2").toInt(), rowsBefore);
        EXPECT_EQ(ReadBaseId(), base);
        EXPECT_TRUE(AbstractChanged);
        EXPECT_FALSE(AbstractSaved);
        EXPECT_TRUE(commands.workFileCalls.isEmpty()) << "the work file is kept";
        EXPECT_EQ(AbstractIsNew, c.newAbstract);
        EXPECT_EQ(NewAbsRefID, reserved);
        EXPECT_EQ(CurrentAbsRefID, c.newAbstract ? 0 : stored);
        EXPECT_EQ(display.status, TextByNumber(1432));
        // The cases share one trigger name, so the next CREATE TRIGGER would fail if this one were
        // still there.
        RegistryConnection.Execute("DROP TRIGGER refuse");
    }
}

// An abstract that is not new but has id 0 has no row to update. The save must refuse it with its
// own critical message, leaving the stored abstract and the edit state alone.
TEST_F(AbstractStorageTest, AnExistingAbstractWithoutAValidIdIsRefused)
{
    const qint32 stored = storeNewAbstract(fullAbstract(1));
    const auto before = storedRow(stored);
    AbstractOpen = true;
    AbstractIsNew = false;
    CurrentAbsRefID = 0;
    SetModified(true);
    AbstractSaved = false;
    messages.clear();
    commands.workFileCalls.clear();

    EXPECT_FALSE(SaveAbsRtn());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Error occurred, changes may not have saved.");
    EXPECT_EQ(messages.shown()[0].title, "DBIO:SaveAbsRtn");
    EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Critical);
    EXPECT_FALSE(AbstractSaved);
    EXPECT_TRUE(AbstractChanged);
    EXPECT_TRUE(commands.workFileCalls.isEmpty());
    EXPECT_EQ(storedRow(stored), before);
}

// Runs one stored abstract through combinations of completion choice, setting, stored date and
// layout date. An empty layout date is filled unless "not complete" is chosen, from the stored
// date if there is one and otherwise with today's.
TEST_F(AbstractStorageTest, TheCompletionDateIsStoredByTheSaveThatCompletesTheAbstract)
{
    struct Case {
        const char *name;
        EntryScreen::CompletionChoice choice;
        bool changePref;
        QString storedDate;     // DtCaseComp before the save ("" none)
        QString layoutDate;     // item 2090 in the layout before the save
        QString expectStored;   // after the save; "today" for today's date
        QString expectLayout;
    };
    const QString today = TodayDisplayDate();
    // A typed date wins over the stored one: 20080506 replaces 20070402. With "not complete" and
    // the setting on, the stored date is emptied while the layout keeps its date.
    const QList<Case> cases = {
        {"complete, no date anywhere", {false, true, false}, false, "", "", "today", today},
        {"neither option, no date anywhere", {false, false, false}, false, "", "", "today", today},
        {"complete and held, no date anywhere", {false, true, true}, false, "", "", "today", today},
        {"complete, a stored date and none in the layout", {false, true, false}, false, "20070402", "", "20070402",
         FormatDisplayDate(QDate(2007, 4, 2))},
        {"complete, the date typed is kept", {false, true, false}, false, "20070402",
         FormatDisplayDate(QDate(2008, 5, 6)), "20080506", FormatDisplayDate(QDate(2008, 5, 6))},
        {"not complete with the setting on", {true, false, false}, true, "20070402",
         FormatDisplayDate(QDate(2007, 4, 2)), "", FormatDisplayDate(QDate(2007, 4, 2))},
        {"not complete with the setting off", {true, false, false}, false, "20070402",
         FormatDisplayDate(QDate(2007, 4, 2)), "20070402", FormatDisplayDate(QDate(2007, 4, 2))},
    };
    const qint32 id = storeNewAbstract(fullAbstract(2));
    // fullAbstract depends only on its seed and the layout, so this gives the same values that
    // were just stored.
    const QMap<int, QString> values = fullAbstract(2);
    const int row = 9;
    CurrentLayout->setFieldRow(IdxDateCaseCompleted, qint16(row));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty storedDate is bound as NULL, which differs from the empty string a save writes.
        RegistryConnection.Execute("UPDATE Abstracts_3 SET DtCaseComp = ? WHERE AbsRefID = ?",
                                   {c.storedDate.isEmpty() ? QVariant() : QVariant(c.storedDate), id});
        // The load must follow the direct UPDATE. Otherwise the save would find a stored date it
        // had not read and could refuse it as another program's change.
        openStored(id); // the stored date is what the abstract was loaded with
        putIntoLayout(values);
        // Set after the other values, because putIntoLayout also fills this item.
        CurrentLayout->setFieldvalue(IdxDateCaseCompleted, c.layoutDate);
        entry.choice = c.choice;
        // Otherwise a date written to the grid by an earlier case could satisfy the check below.
        entry.cells.clear();
        ChangeDtCaseCompletedPref = c.changePref;
        ASSERT_TRUE(SaveAbsRtn());
        // The expected "" means a stored empty string; a NULL would read "<null>" and fail.
        EXPECT_EQ(storedValue(id, "Abstracts_3", "DtCaseComp"), c.expectStored == "today" ? todayStored() : c.expectStored);
        EXPECT_EQ(CurrentLayout->fieldvalue(IdxDateCaseCompleted).trimmed(), c.expectLayout);
        // Held and complete give 3. Neither option gives 0, the same code as not complete,
        // although the date is filled in that case.
        const int code = (c.choice.complete ? 1 : 0) + (c.choice.held ? 2 : 0);
        EXPECT_EQ(storedValue(id, "Abstracts", "Completed"), QString::number(code));
        // Only a date the save supplied itself has to be shown; with a typed date or "not
        // complete" the grid is not checked.
        if (c.layoutDate.isEmpty() && !c.choice.notComplete) {
            EXPECT_EQ(entry.cells.value({row, 1}).trimmed(), c.expectLayout) << "the grid shows the date";
            EXPECT_EQ(entry.currentRow, row);
        }
    }
}

// Writes each completion code straight into the row and loads it, to pin how codes become
// controls.
TEST_F(AbstractStorageTest, LoadingTakesTheStoredStateAsItIs)
{
    struct Case {
        const char *name;
        QVariant completed;
        bool messageExpected;
        bool expectComplete, expectNotComplete, expectHeld;
    };
    // Codes 0 to 3 are read as 1 for complete plus 2 for held, so 2 is held and not complete. The
    // value -1 counts as plain complete, without held, and 5 matches no code.
    const QList<Case> cases = {
        {"not complete", 0, false, false, true, false},
        {"complete", 1, false, true, false, false},
        {"held, not complete", 2, false, false, true, true},
        {"held, complete", 3, false, true, false, true},
        {"yes/no true read as complete", -1, false, true, false, false},
        {"unknown code: controls left as they were", 5, true, false, false, true},
    };
    const qint32 id = storeNewAbstract(fullAbstract(8));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegistryConnection.Execute("UPDATE Abstracts SET Completed = ? WHERE AbsRefID = ?", {c.completed, id});
        // Codes 0 to 3 set either complete or not complete. Starting with neither, and with held
        // on, makes untouched controls recognisable in the case of code 5.
        entry.choice = {false, false, true};
        messages.clear();
        putIntoLayout({});
        CurrentAbsRefID = id;
        ASSERT_TRUE(LoadDBAbstract());
        EXPECT_EQ(entry.choice.complete, c.expectComplete);
        EXPECT_EQ(entry.choice.notComplete, c.expectNotComplete);
        EXPECT_EQ(entry.choice.held, c.expectHeld);
        if (c.messageExpected) {
            ASSERT_EQ(messages.shown().size(), 1);
            // The unknown code is appended to the message text, hence the trailing 5.
            EXPECT_EQ(messages.shown()[0].text, TextByNumber(1313) + "5");
            EXPECT_EQ(messages.shown()[0].title, "DBIO:Tavrin");
        } else {
            EXPECT_TRUE(messages.shown().isEmpty());
        }
    }
}

// With DateLastChgd NULL, the load converts the creation date 2006-03-01 to 20060301 for the
// database and to the display form for the layout.
TEST_F(AbstractStorageTest, ALoadTakesAMissingChangeDateFromTheCreationDate)
{
    const qint32 id = storeNewAbstract(fullAbstract(9));
    RegistryConnection.Execute("UPDATE Abstracts SET DateCreated = '2006-03-01' WHERE AbsRefID = ?", {id});
    RegistryConnection.Execute("UPDATE Abstracts_3 SET DateLastChgd = NULL WHERE AbsRefID = ?", {id});
    // Two name items tell the grid cases apart: row 4 must receive its value in column 1, while
    // row 0 means the item is not on the grid.
    const int onGrid = indexOf(2230), offGrid = indexOf(2240);
    CurrentLayout->setFieldRow(onGrid, 4);
    CurrentLayout->setFieldRow(offGrid, 0);
    entry.cells.clear();
    putIntoLayout({});
    CurrentAbsRefID = id;
    ASSERT_TRUE(LoadDBAbstract());
    // Read from the table, so this shows that the load writes the missing date back and does not
    // merely show it.
    EXPECT_EQ(storedValue(id, "Abstracts_3", "DateLastChgd"), "20060301");
    EXPECT_EQ(CurrentLayout->fieldvalue(IdxDateCaseLastChanged), FormatDisplayDate(QDate(2006, 3, 1)));
    EXPECT_EQ(entry.cells.value({4, 1}), CurrentLayout->fieldvalue(onGrid));
    EXPECT_FALSE(entry.cells.values().contains(CurrentLayout->fieldvalue(offGrid)));
}

// Covers both ways a load can find no row: an existing abstract, which is an error, and a new one,
// which is not.
TEST_F(AbstractStorageTest, AnAbstractThatCannotBeFoundChangesNothing)
{
    const QMap<int, QString> values = fullAbstract(2);
    putIntoLayout(values);
    // Marks the flags, so that a load that resets them before finding the row is noticed.
    ProjectFlags[4] = -1;
    // This test stores no abstract, so the id is expected to match no row.
    CurrentAbsRefID = 4711;
    AbstractIsNew = false;
    EXPECT_FALSE(LoadDBAbstract());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(1438));
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        ASSERT_EQ(CurrentLayout->fieldvalue(i), values[i]);
    EXPECT_EQ(ProjectFlags[4], -1);
    EXPECT_TRUE(entry.cells.isEmpty());

    // A new abstract with no stored one only gets its empty selection.
    messages.clear();
    CurrentAbsRefID = 0;
    AbstractIsNew = true;
    EXPECT_TRUE(LoadDBAbstract());
    ASSERT_TRUE(AbstractRecords);
    // The selection must exist but stand at its end, so code using AbstractRecords finds an open,
    // empty set.
    EXPECT_TRUE(AbstractRecords->EOF_());
    EXPECT_TRUE(AbstractIsNew);
    EXPECT_EQ(CurrentLayout->fieldvalue(1), values[1]);
    EXPECT_TRUE(messages.shown().isEmpty());
}

namespace {

// Another program: a connection of its own to the same data folder.
db::Connection anotherProgram()
{
    // A separate connection makes its writes reach the first one only through the database file,
    // as with two running programs. The caller has to close it.
    db::Connection other = db::Connection::create();
    OpenDatabaseFile(other, RegistryDbFile);
    return other;
}

} // namespace

// Two registrars on one data folder: the other program stores a change after
// this one read the abstract (by opening it, or by saving it last). A save
// that would replace it stores nothing, keeps the edits and names the fields.
TEST_F(AbstractStorageTest, ASaveNeverReplacesAChangeAnotherProgramStoredAfterTheAbstractWasRead)
{
    const int state = indexOf(80), county = indexOf(90), lastName = indexOf(2230);
    // Index 0 means not found, since the layout counts from 1; the loop stops at the first text
    // item.
    int firstText = 0;
    for (int i = 1; i <= CurrentLayout->FieldsCount() && !firstText; ++i)
        if (CurrentLayout->FieldType(i).startsWith("X"))
            firstText = i;
    ASSERT_GT(firstText, 0);
    // The message names layout fields by their description, so the expected names come from the
    // layout too.
    const auto named = [](int i) { return CurrentLayout->FieldDescription(i); };
    // What the other program changes; returns the stored values (table.column)
    // that must survive every save of this one.
    using Change = std::function<QMap<QString, QString>(db::Connection &, qint32)>;
    struct Case {
        const char *name;
        bool readBySave; // the abstract was last read by its own save, not by a load
        // The change runs after the abstract was read. The stored values it returns are compared
        // again after each save, whether refused or successful.
        Change change;
        QStringList fields; // named in the message; empty: the save goes through
    };
    const Change addressAndCounty = [](db::Connection &other, qint32 id) {
        other.Execute("UPDATE Abstracts SET AddrAtDXState = 'ZZ', CountyAtDX = '999' WHERE AbsRefID = ?", {id});
        return QMap<QString, QString>{{"Abstracts.AddrAtDXState", "ZZ"}, {"Abstracts.CountyAtDX", "999"}};
    };
    const QList<Case> cases = {
        {"state and county at diagnosis, after the load", false, addressAndCounty,
         {named(state), named(county)}},
        {"state and county at diagnosis, after its own save", true, addressAndCounty,
         {named(state), named(county)}},
        {"a text item", false,
         [&](db::Connection &other, qint32 id) {
             // The text item is one part of the Remarks column, so the change edits its place in
             // the current text and leaves the rest.
             QString remarks = other.scalar("SELECT Remarks FROM Abstracts WHERE AbsRefID = ?", {id}).toString();
             QString item = CurrentLayout->fieldvalue(firstText);
             for (QChar &ch : item)
                 if (ch.unicode() < 32)
                     ch = ' '; // stored with blanks in their place
             // Padding at the ends is dropped, so the search relies on the text itself.
             item = item.trimmed();
             EXPECT_TRUE(remarks.contains(item));
             // Replaces just this item's characters. The message may then name this one field and
             // no other item kept in Remarks.
             remarks.replace(remarks.indexOf(item), item.size(), "CHANGED ELSEWHERE");
             other.Execute("UPDATE Abstracts SET Remarks = ? WHERE AbsRefID = ?", {remarks, id});
             return QMap<QString, QString>{{"Abstracts.Remarks", remarks}};
         },
         {named(firstText)}},
        {"the completion code and a project", true,
         [](db::Connection &other, qint32 id) {
             // The abstract was saved with code 0 and project 5 off, so both values really change.
             // The message names these two by column name, as they are not layout items.
             other.Execute("UPDATE Abstracts SET Completed = 3, Project5 = -1 WHERE AbsRefID = ?", {id});
             return QMap<QString, QString>{{"Abstracts.Completed", "3"}, {"Abstracts.Project5", "-1"}};
         },
         {"COMPLETED", "PROJECT5"}},
        {"only a column the save does not write", false,
         [](db::Connection &other, qint32 id) {
             // The save leaves this column alone, so the change can stay beside it and must not
             // cause a refusal.
             other.Execute("UPDATE Abstracts SET DateOffLoaded = '2020-01-02' WHERE AbsRefID = ?", {id});
             return QMap<QString, QString>{{"Abstracts.DateOffLoaded", "2020-01-02"}};
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, because the load at the end of the previous one may have changed
        // the controls.
        entry.choice = {true, false, false};
        entry.selectedProjects = {1};
        const qint32 id = storeNewAbstract(fullAbstract(11));
        if (!c.readBySave)
            openStored(id);
        // Edited after the load, which would have replaced the value.
        CurrentLayout->setFieldvalue(lastName, "EDITED HERE");
        SetModified(true);
        AbstractSaved = false;
        db::Connection other = anotherProgram();
        const QMap<QString, QString> theirs = c.change(other, id);
        // Closed before the save, so a refusal comes from the changed values and not from a lock.
        other.Close();
        // Taken after the other program's change, so equality later means that its values are kept
        // and none of this program's are added.
        const QMap<QString, QString> before = storedRow(id);
        messages.clear();
        commands.workFileCalls.clear();

        const bool saved = SaveAbsRtn();

        auto expectTheirsKept = [&] {
            const QMap<QString, QString> now = storedRow(id);
            for (auto it = theirs.cbegin(); it != theirs.cend(); ++it)
                EXPECT_EQ(now.value(it.key()), it.value()) << it.key().toStdString();
        };
        expectTheirsKept();
        if (c.fields.isEmpty()) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
            EXPECT_EQ(storedValue(id, "Abstracts", "LastName").trimmed(), "EDITED HERE");
            continue;
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(messages.shown().size(), 1);
        // The names are joined in the order of the case's list, so the order in which the save
        // reports them matters as well.
        EXPECT_EQ(messages.shown()[0].text, TextByNumber(2790).arg(c.fields.join(", ")));
        EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Exclamation);
        EXPECT_EQ(storedRow(id), before) << "nothing is written";
        EXPECT_EQ(CurrentLayout->fieldvalue(lastName), "EDITED HERE") << "the edits stay";
        EXPECT_TRUE(AbstractChanged);
        EXPECT_FALSE(AbstractSaved);
        EXPECT_TRUE(commands.workFileCalls.isEmpty()) << "the work file is kept";
        EXPECT_EQ(CurrentAbsRefID, id);

        // Saving again changes nothing; opening the abstract again takes the
        // other change, and the edit made on it is then saved beside it.
        messages.clear();
        // A refused save must not take the other values as read; if it did, this second attempt
        // would overwrite them.
        EXPECT_FALSE(SaveAbsRtn());
        EXPECT_EQ(messages.shown().size(), 1);
        // The load replaces the edits with the stored values and makes these the new basis for
        // comparison, which lets the next save through.
        openStored(id);
        // The recording screen does not fill its project list from a load. With the old list,
        // project 1 alone, the save would turn the other program's project 5 off again.
        entry.selectedProjects.clear(); // the project list shows the stored projects
        for (int p = 1; p <= 20; ++p)
            if (ProjectFlags[p] == -1)
                entry.selectedProjects << p;
        CurrentLayout->setFieldvalue(lastName, "EDITED AGAIN");
        messages.clear();
        // The completion controls were set by the load, so in the case with code 3 the save writes
        // 3 again and the other program's value survives.
        EXPECT_TRUE(SaveAbsRtn());
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().value(0).text.toStdString();
        EXPECT_EQ(storedValue(id, "Abstracts", "LastName").trimmed(), "EDITED AGAIN");
        expectTheirsKept();
    }
}

// Another program holds the database for writing beyond the busy time-out:
// the save says the database is busy and keeps the edits, and goes through
// once the other program is done.
TEST_F(AbstractStorageTest, ASaveBlockedByAnotherProgramsLockSaysTheDatabaseIsBusyAndKeepsTheEdits)
{
    const int county = indexOf(90);
    const qint32 id = storeNewAbstract(fullAbstract(12));
    CurrentLayout->setFieldvalue(county, "5");
    SetModified(true);
    AbstractSaved = false;
    db::Connection other = anotherProgram();
    other.BeginTrans();
    // Assigns the counter to itself: no value changes, but SQLite takes the write lock and holds
    // it until the transaction ends.
    other.Execute("UPDATE ABSBASEID SET BASEID = BASEID");
    // Shortens the wait to 50 milliseconds, so the blocked save gives up quickly.
    RegistryConnection.Execute("PRAGMA busy_timeout = 50");
    // Reading still works here, because in SQLite an uncommitted change on another connection
    // blocks writers before it blocks readers.
    const QMap<QString, QString> before = storedRow(id);
    messages.clear();
    commands.workFileCalls.clear();

    EXPECT_FALSE(SaveAbsRtn());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(2791));
    EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Exclamation);
    EXPECT_EQ(storedRow(id), before);
    EXPECT_EQ(CurrentLayout->fieldvalue(county), "5");
    EXPECT_TRUE(AbstractChanged);
    EXPECT_FALSE(AbstractSaved);
    EXPECT_TRUE(commands.workFileCalls.isEmpty());

    // Releases the lock and leaves the counter as it was, so the next save has neither a lock nor
    // a changed row in its way.
    other.RollbackTrans();
    other.Close();
    messages.clear();
    // Succeeds without a new load: the blocked attempt kept the edit, and the stored row is still
    // the one last read.
    EXPECT_TRUE(SaveAbsRtn());
    EXPECT_TRUE(messages.shown().isEmpty());
    // The "5" kept through the failed attempt is now stored, padded to three characters.
    EXPECT_EQ(storedValue(id, "Abstracts", "CountyAtDX"), "005");
    RegistryConnection.Execute("PRAGMA busy_timeout = 10000");
}
