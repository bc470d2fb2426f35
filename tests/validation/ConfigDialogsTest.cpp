// The save-as and remove configuration dialogs, driven by their controls.
#include "BridgeFixture.h"

#include "ConfigStore.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "frmDelConfig.h"
#include "frmSaveConfig.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

// Every test begins with two stored configurations, Default, which carries the start-up mark, and
// Second. The loaded name is set back to Default explicitly, so the tests do not depend on what
// SaveConfig leaves there.
class ConfigDialogs : public BridgeFixture
{
protected:
    void SetUp() override
    {
        BridgeFixture::SetUp();
        startEngine();
        ASSERT_TRUE(SaveConfig("Second", ConfigForm()));
        CurrentConfig.ConfigName = "Default";
    }
    // Texts as the list shows them, including the "*" behind the start-up default.
    QStringList entries(const ConfigListDialog &d) const
    {
        QStringList texts;
        for (int i = 0; i < d.Configs->count(); ++i)
            texts << d.Configs->item(i)->text();
        return texts;
    }
};

TEST_F(ConfigDialogs, SaveAsChecksTheNameAndAsksBeforeReplacing)
{
    // The question opens with the stored spelling, so typing "SECOND" still asks about "Second".
    const QString replaceSecond = "Second\n" + TextByNumber(1203) + "\n" + TextByNumber(1204);
    // "a*-b" holds both an asterisk and a dash and gets text 1202, so that check comes before the
    // one for the dash. Three blanks are accepted: only a truly empty name counts as missing.
    struct Case {
        const char *typed;
        QString message; // "" none
        MsgAnswer answer;
        bool closed;
        QString handedBack; // CurrentConfig.ConfigName afterwards
    } cases[] = {
        {"", TextByNumber(1201), MsgAnswer::OK, false, "Default"},
        {"a*-b", TextByNumber(1202), MsgAnswer::OK, false, "Default"},
        {"my-set", "Configuration name cannot contain a dash(-).", MsgAnswer::OK, false, "Default"},
        {"Second", replaceSecond, MsgAnswer::No, false, "Default"},
        {"Second", replaceSecond, MsgAnswer::Yes, true, "Second"},
        // The store matches names ignoring letter case: another case of a
        // stored name replaces it too, so it asks and names the stored one.
        {"second", replaceSecond, MsgAnswer::No, false, "Default"},
        {"SECOND", replaceSecond, MsgAnswer::Yes, true, "Second"},
        {"Default", "", MsgAnswer::OK, true, "Default"}, // its own name asks nothing
        {"DEFAULT", "", MsgAnswer::OK, true, "DEFAULT"}, // nor in another case
        {"Seconds", "", MsgAnswer::OK, true, "Seconds"},
        {"   ", "", MsgAnswer::OK, true, "   "},
    };
    // The dialog only hands a name back through CurrentConfig and stores nothing. That is why the
    // list is still Default and Second in every pass, even after "Seconds" was accepted.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        // The answer is scripted before the click, because the message box comes up inside it.
        messages.answer(c.answer);
        // An accepted case leaves its typed name here, so it is put back before the next one.
        CurrentConfig.ConfigName = "Default";
        frmSaveConfig dialog(nullptr, "Default");
        EXPECT_EQ(TextByNumber(278), dialog.windowTitle());
        EXPECT_EQ(QStringList({"Default*", "Second"}), entries(dialog));
        dialog.ConfigName->setText(c.typed);
        dialog.cmdOK->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown().isEmpty());
        } else {
            ASSERT_EQ(1, messages.shown().size());
            EXPECT_EQ(c.message, messages.shown()[0].text);
            EXPECT_EQ(TextByNumber(278), messages.shown()[0].title);
        }
        // A refused OK leaves the result at its initial Rejected, which here means the dialog
        // stayed open.
        EXPECT_EQ(c.closed, dialog.result() == QDialog::Accepted);
        EXPECT_EQ(c.handedBack, CurrentConfig.ConfigName);
    }

    frmSaveConfig dialog(nullptr, "Default");
    // Item views take mouse events on their viewport, so the click goes there, at the middle of
    // the first row.
    QTest::mouseClick(dialog.Configs->viewport(), Qt::LeftButton, {},
                      dialog.Configs->visualItemRect(dialog.Configs->item(0)).center());
    EXPECT_EQ("Default", dialog.ConfigName->text().toStdString()); // without the "*"
    // Cancel hands back an empty name, whereas a refused OK leaves the earlier name in place.
    dialog.cmdCancel->click();
    EXPECT_TRUE(CurrentConfig.ConfigName.isEmpty());
}

// The dialog's rule and the store's lookup agree on which names are one
// configuration: each pair is checked against the Preferences table itself.
TEST_F(ConfigDialogs, TheNameRuleIsTheStoresRule)
{
    // Names of 51 characters that differ only in the last one are the same configuration once cut
    // to 50: both fifty + "y" and fifty + "z" are stored as fifty.
    const QString fifty(50, 'x');
    // No expected result is written beside the pairs. The database's own answer is the
    // expectation, also for the trailing blank and the accented letters.
    struct Case {
        QString stored, typed;
    } cases[] = {
        {"Second", "Second"}, {"Second", "second"}, {"Second", "SECOND"}, {"Second", "Seconds"},
        {"Second", "Second "}, {"Año", "AÑO"}, {"Año", "año"}, {"Ärzte", "ärzte"},
        {fifty, fifty + "y"}, {fifty + "y", fifty + "z"}, {"abc", "ab"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.stored + " / " + c.typed).toStdString());
        // The store keeps 50 characters and looks a name up by its column.
        RegistryConnection.BeginTrans();
        // With the table emptied first, the count below can only be 0 or 1. The rollback brings
        // the stored configurations back before the next pair.
        RegistryConnection.Execute("DELETE FROM Preferences");
        RegistryConnection.Execute("INSERT INTO Preferences (ConfigName) VALUES (?)", {c.stored.left(50)});
        const bool storeMatches =
            RegistryConnection.scalar("SELECT COUNT(*) FROM Preferences WHERE ConfigName = ?", {c.typed.left(50)})
                .toInt() == 1;
        RegistryConnection.RollbackTrans();
        EXPECT_EQ(storeMatches, SameStoredConfigName(c.stored, c.typed));
        // Checked in both directions, since the answer must not depend on which name is the stored
        // one.
        EXPECT_EQ(storeMatches, SameStoredConfigName(c.typed, c.stored));
    }
}

TEST_F(ConfigDialogs, SavingAsAnotherCaseRewritesTheStoredRowNotANewOne)
{
    ConfigForm form;
    form.description = "changed";
    ASSERT_TRUE(SaveConfig("SECOND", form));
    // Still only Default and Second, so no row was added. The next lookup ignores letter case, so
    // it proves the new description but not which spelling the row now has.
    EXPECT_EQ(2, RegistryConnection.scalar("SELECT COUNT(*) FROM Preferences").toInt());
    EXPECT_EQ("changed", RegistryConnection.scalar("SELECT \"Desc\" FROM Preferences WHERE ConfigName = 'Second'")
                             .toString().toStdString());
}

TEST_F(ConfigDialogs, RemovingTheLoadedDefaultAsksAndPassesTheMarkOn)
{
    // Default is both the loaded configuration and the marked one, so the question has text 805
    // ahead of 806. The next test removes Second, which is neither, and gets 806 alone.
    messages.answer(MsgAnswer::Yes);
    frmDelConfig dialog(nullptr);
    EXPECT_EQ(TextByNumber(274), dialog.windowTitle());
    EXPECT_EQ("Default", dialog.ConfigName->text().toStdString());
    dialog.cmdOK->click();
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ("Default\n\n" + TextByNumber(805) + "\n" + TextByNumber(806), messages.shown()[0].text);
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    // With its row gone, the loaded configuration carries on as an unmarked "Untitled", and the
    // start-up mark passes to the one row left.
    EXPECT_EQ("Untitled", CurrentConfig.ConfigName.toStdString());
    EXPECT_FALSE(CurrentConfig.IsDefault);
    EXPECT_EQ(0, RegistryConnection.scalar("SELECT COUNT(*) FROM Preferences WHERE ConfigName = 'Default'").toInt());
    EXPECT_EQ("Second", RegistryConnection.scalar("SELECT ConfigName FROM Preferences WHERE TVDefault <> 0")
                            .toString().toStdString());
}

TEST_F(ConfigDialogs, RemoveRefusesANameNotListedAndNoKeepsEverything)
{
    frmDelConfig dialog(nullptr);
    // Removal wants the exact spelling: "second" is refused although Second is listed, unlike in
    // the save-as dialog, where letter case is ignored.
    dialog.ConfigName->setText("second");
    dialog.cmdOK->click();
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ("second\n" + TextByNumber(804), messages.shown()[0].text);

    // Cleared so that the count of one below covers the second question only.
    messages.clear();
    messages.answer(MsgAnswer::No);
    dialog.ConfigName->setText("Second");
    dialog.cmdOK->click();
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ("Second\n\n" + TextByNumber(806), messages.shown()[0].text);
    EXPECT_NE(QDialog::Accepted, dialog.result());
    EXPECT_EQ(2, RegistryConnection.scalar("SELECT COUNT(*) FROM Preferences").toInt());
}
