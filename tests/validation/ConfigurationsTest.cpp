// Configurations stored, loaded and applied: their per-edit exceptions and
// date bounds round-trip through the database and change what the engine
// runs; the start-up default stays on exactly one row; a failed save or
// removal leaves the stored configuration as it was.
#include "BridgeFixture.h"

#include "BridgeState.h"
#include "ConfigLoading.h"
#include "ConfigStore.h"
#include "EngineLibrary.h"
#include "MlStringModule.h"
#include "ProgramState.h"

#include <QSqlQuery>

namespace {

// Gives the position in EditList, which counts from 1. An unknown name fails the test but does not
// stop it, and 0 is returned.
int editNamed(const QString &name)
{
    for (int i = 1; i < EditList.size(); ++i)
        if (EditList[i].EditName.trimmed() == name)
            return i;
    ADD_FAILURE() << "no edit " << name.toStdString();
    return 0;
}

// Lists every marked row in table order, so that no mark or several marks show up as well as a
// wrong one.
QStringList defaults()
{
    QStringList names;
    QSqlQuery q(RegistryConnection.database());
    q.exec("SELECT ConfigName FROM Preferences WHERE TVDefault <> 0 ORDER BY configid");
    while (q.next())
        names << q.value(0).toString();
    return names;
}

} // namespace

class Configurations : public BridgeFixture
{
protected:
    void SetUp() override
    {
        BridgeFixture::SetUp();
        startEngine();
    }
    ConfigForm form;
};

TEST_F(Configurations, OptionWordsMapToExceptionFlagsAndBack)
{
    // The words are sums of bits: 131 = 128 + 2 + 1 sets suppressWarn, skipFail and skipEmpty.
    // Word 0 sets noskip alone and 4 sets no flag. Both read back as 0, because noskip is not
    // passed to OptionWordFromFlags, so a 4 does not survive the round trip.
    struct Case {
        int word;
        ExceptionFlags flags;
        int readBack;
    } cases[] = {
        {0, {true, false, false, false, false}, 0},   {8, {false, true, false, false, false}, 8},
        {131, {false, false, true, true, true}, 131}, {4, {}, 0},
        {1, {false, false, true, false, false}, 1},   {2, {false, false, false, true, false}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const ExceptionFlags f = FlagsFromOptionWord(c.word);
        EXPECT_EQ(c.flags.noskip, f.noskip);
        EXPECT_EQ(c.flags.suppress, f.suppress);
        EXPECT_EQ(c.flags.skipEmpty, f.skipEmpty);
        EXPECT_EQ(c.flags.skipFail, f.skipFail);
        EXPECT_EQ(c.flags.suppressWarn, f.suppressWarn);
        EXPECT_EQ(c.readBack, OptionWordFromFlags(f.suppress, f.skipEmpty, f.skipFail, f.suppressWarn));
    }
    // suppress wins over the other flags; Null counts as no.
    EXPECT_EQ(8, OptionWordFromFlags(-1, -1, QVariant(), 0));
}

TEST_F(Configurations, RoundTripWithExceptionsAndDateBoundsAndChangeWhatRuns)
{
    const int sexEdit = editNamed("Sex (NAACCR)");
    // Only these two edits get a word of their own, and the count of exception rows below is
    // therefore 2: edits left alone store nothing. Word 0 is an exception too, not the absence of
    // one.
    EditList[sexEdit].OptionWord = 8;
    EditList[editNamed("Grade (NAACCR)")].OptionWord = 0;
    CurrentConfig.LowerBDt = "01/01/1980";
    CurrentConfig.UpperDXDt = "12/31/2005";
    CurrentConfig.UpperFUDt = "06/30/2007";
    CurrentConfig.RunFlags = 0x80 | 1;
    CurrentConfig.RunOnMove = true;
    ASSERT_TRUE(SaveConfig("Second", form));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(2, RegistryConnection.scalar("SELECT COUNT(*) FROM EditConfigExceptions").toInt());
    // The slashes of the display form are dropped for storage: 01/01/1980 becomes 01011980.
    EXPECT_EQ("01011980", RegistryConnection.scalar("SELECT LowerBDt FROM Preferences WHERE ConfigName = 'Second'")
                              .toString().toStdString());

    // A fresh start of the program would find the engine's words as the set ships them.
    for (int i = 1; i < EditList.size(); ++i) {
        // Puts every edit in the engine back to 512, so that a suppressed edit later on can only
        // be the work of FillConfig.
        int32_t word = 512;
        Engine().EditOptions(CurrentConfig.EditSetHandle, EditList[i].EditIndex, word);
    }
    // Only the default column and the set names are carried over. Every other value checked after
    // FillConfig must then have come from the database.
    EditConfig fresh;
    fresh.DefaultColumn = "TVDefault";
    fresh.EditSetNames = CurrentConfig.EditSetNames;
    CurrentConfig = fresh;
    FillConfig("Second", QString());
    EXPECT_EQ("Second", CurrentConfig.ConfigName.toStdString());
    EXPECT_EQ(0x81, CurrentConfig.RunFlags);
    EXPECT_TRUE(CurrentConfig.RunOnMove);
    EXPECT_EQ("12/31/2005", CurrentConfig.UpperDXDt.toStdString());
    EXPECT_EQ(8, EditList[sexEdit].OptionWord);
    EXPECT_EQ(0, EditList[editNamed("Grade (NAACCR)")].OptionWord);
    QByteArray bounds;
    // The 24 characters are three dates of eight digits, month first: LowerBDt 01011980, UpperDXDt
    // 12312005 and UpperFUDt 06302007.
    Engine().RetrieveRecord(DateRecordHandle, 24, bounds);
    EXPECT_EQ("010119801231200506302007", bounds.toStdString());

    // The suppressed edit gives no message.
    putAbstract({{220, "7"}});
    // A sex of "7" fails this edit in other tests, so its absence from the messages comes from the
    // stored word 8.
    assignProject({});
    subsystems::validation().LoadAbstractIntoEngine(0);
    subsystems::validation().RunRecordEdits(false);
    EXPECT_FALSE(messageEditNames().contains("Sex (NAACCR)"));

    // In Spanish the bounds show day first and reach the engine unchanged.
    LanguageID = 1034;
    // Only the display changes with the language: 12/31/2005 turns into 31/12/2005, while the
    // engine record keeps 12312005.
    FillConfig("Second", QString());
    EXPECT_EQ("31/12/2005", CurrentConfig.UpperDXDt.toStdString());
    Engine().RetrieveRecord(DateRecordHandle, 24, bounds);
    EXPECT_EQ("010119801231200506302007", bounds.toStdString());
}

TEST_F(Configurations, AFieldSkipOptionSkipsItsEditsAfterAReload)
{
    const int sex = indexOf(220);
    putAbstract({{220, "7"}});
    assignProject({});
    subsystems::validation().LoadAbstractIntoEngine(0);
    int32_t handle = Engine().FieldHandle("Sex", "S", QString());
    ASSERT_GE(handle, 0);
    // The option is set on the engine's field itself, past EditList and the database, so the
    // reload below has no stored value to restore it from.
    ASSERT_EQ(0, Engine().FieldOptions(handle, 8));
    FillConfig(CurrentConfig.ConfigName, QString()); // the same set loaded again
    subsystems::validation().RunRecordEdits(false);
    EXPECT_FALSE(messageEditNames().contains("Sex (NAACCR)"));
    subsystems::validation().UpdateEngineField(sex, "7", 0); // a value entered clears the mark
    // The value entered is the same "7" as before. Only the skip mark has changed, and the edit
    // reports again.
    subsystems::validation().RunRecordEdits(false);
    EXPECT_TRUE(messageEditNames().contains("Sex (NAACCR)"));
}

TEST_F(Configurations, ExactlyOneRowStaysTheStartupDefault)
{
    ASSERT_TRUE(SaveConfig("B", form));
    ASSERT_TRUE(SaveConfig("C", form));
    EXPECT_EQ(QStringList{"Default"}, defaults()); // save-as adds rows without the mark

    CurrentConfig.ConfigName = "C";
    EXPECT_EQ(SaveResult::Saved, SaveCommand("C", true, form));
    // Saving C with the mark takes it away from Default in the same command.
    EXPECT_EQ(QStringList{"C"}, defaults());
    // Unticked on the default: the next row in table order, from the last to the first.
    EXPECT_EQ(SaveResult::Saved, SaveCommand("C", false, form));
    // C is the last row, so the search for the next one wraps round to Default.
    EXPECT_EQ(QStringList{"Default"}, defaults());
    RegistryConnection.Execute("UPDATE Preferences SET TVDefault = 0");
    CurrentConfig.ConfigName = "B";
    EXPECT_EQ(SaveResult::Saved, SaveCommand("B", false, form));
    EXPECT_EQ(QStringList{"Default"}, defaults()); // none marked: the first row first

    // An unknown name is reported and must not move the mark: Default still has it, and only its
    // removal passes it on to B.
    EXPECT_EQ(SaveResult::NoRow, SaveCommand("Nowhere", true, form));
    EXPECT_EQ(RemoveResult::Removed, RemoveConfig("Default"));
    EXPECT_EQ(QStringList{"B"}, defaults());
    EXPECT_EQ(RemoveResult::NoRow, RemoveConfig("Default"));
}

TEST_F(Configurations, AFailedSaveOrRemovalLeavesTheStoredConfigurationWhole)
{
    // The first save stores one exception, and the second sets SkipEmpty to 0. These are the two
    // values that must survive the failures below.
    EditList[editNamed("Sex (NAACCR)")].OptionWord = 8;
    ASSERT_TRUE(SaveConfig("Kept", form));
    CurrentConfig.RunFlags = 0;
    ASSERT_TRUE(SaveConfig("Kept", form));
    // SQLite's RAISE(ABORT) undoes only the statement that failed. What the save wrote before it
    // stays unless the save itself rolls back, and that is what this test checks.
    RegistryConnection.Execute("CREATE TRIGGER refuse BEFORE INSERT ON EditConfigExceptions "
                               "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    // Had this save gone through, SkipEmpty would be 1 and Grade would add a second exception.
    // After the failure both must still read as before, 0 and 1.
    CurrentConfig.RunFlags = 1;
    EditList[editNamed("Grade (NAACCR)")].OptionWord = 0;
    EXPECT_FALSE(SaveConfig("Kept", form));
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_TRUE(messages.shown()[0].text.startsWith(TextByNumber(923)));
    EXPECT_EQ(0, RegistryConnection.scalar("SELECT SkipEmpty FROM Preferences WHERE ConfigName = 'Kept'").toInt());
    EXPECT_EQ(1, RegistryConnection.scalar("SELECT COUNT(*) FROM EditConfigExceptions").toInt());

    RegistryConnection.Execute("DROP TRIGGER refuse");
    // The first trigger is dropped and deletes are refused instead. The configuration's row must
    // stay along with its exceptions, in whichever order the removal takes them.
    RegistryConnection.Execute("CREATE TRIGGER refuse BEFORE DELETE ON EditConfigExceptions "
                               "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_EQ(RemoveResult::Failed, RemoveConfig("Kept"));
    EXPECT_EQ(1, RegistryConnection.scalar("SELECT COUNT(*) FROM Preferences WHERE ConfigName = 'Kept'").toInt());
    EXPECT_EQ(1, RegistryConnection.scalar("SELECT COUNT(*) FROM EditConfigExceptions").toInt());
}

TEST_F(Configurations, ANameNoRowHasChangesNothingAndNoDefaultRowGivesTheFallback)
{
    const QString before = CurrentConfig.ConfigName;
    // An arbitrary value, planted to show that FillConfig leaves the engine status alone when it
    // finds no row.
    EngineStatus = 123;
    FillConfig("Nowhere", QString());
    EXPECT_EQ(before, CurrentConfig.ConfigName);
    EXPECT_EQ(123, EngineStatus);

    RegistryConnection.Execute("UPDATE Preferences SET TVDefault = 0");
    // An empty name with a column asks for the row marked in that column. With no row marked, the
    // built-in values checked below apply, and the configuration counts as changed from the start.
    FillConfig(QString(), "TVDefault");
    EXPECT_EQ("Untitled", CurrentConfig.ConfigName.toStdString());
    EXPECT_EQ(TextByNumber(1343), CurrentConfig.DisplayName);
    EXPECT_EQ("01/01/1973", CurrentConfig.LowerBDt.toStdString());
    EXPECT_TRUE(CurrentConfig.RunOnMove);
    EXPECT_TRUE(CurrentConfig.Changed);
    EXPECT_FALSE(SelectFolderPref);
    EXPECT_EQ(3, AutoFillAgePref);
}
