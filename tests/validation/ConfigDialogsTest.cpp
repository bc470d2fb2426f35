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
    struct Case {
        const char *typed;
        QString message; // "" none
        MsgAnswer answer;
        bool closed;
    } cases[] = {
        {"", TextByNumber(1201), MsgAnswer::OK, false},
        {"a*-b", TextByNumber(1202), MsgAnswer::OK, false},
        {"my-set", "Configuration name cannot contain a dash(-).", MsgAnswer::OK, false},
        {"Second", "Second\n" + TextByNumber(1203) + "\n" + TextByNumber(1204), MsgAnswer::No, false},
        {"Second", "Second\n" + TextByNumber(1203) + "\n" + TextByNumber(1204), MsgAnswer::Yes, true},
        {"second", "", MsgAnswer::OK, true},  // another case: not the same name
        {"Default", "", MsgAnswer::OK, true}, // its own name asks nothing
        {"   ", "", MsgAnswer::OK, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        messages.answer(c.answer);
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
        EXPECT_EQ(c.closed, dialog.result() == QDialog::Accepted);
        EXPECT_EQ(c.closed ? QString(c.typed) : QString("Default"), CurrentConfig.ConfigName);
    }

    frmSaveConfig dialog(nullptr, "Default");
    QTest::mouseClick(dialog.Configs->viewport(), Qt::LeftButton, {},
                      dialog.Configs->visualItemRect(dialog.Configs->item(0)).center());
    EXPECT_EQ("Default", dialog.ConfigName->text().toStdString()); // without the "*"
    dialog.cmdCancel->click();
    EXPECT_TRUE(CurrentConfig.ConfigName.isEmpty());
}

TEST_F(ConfigDialogs, RemovingTheLoadedDefaultAsksAndPassesTheMarkOn)
{
    messages.answer(MsgAnswer::Yes);
    frmDelConfig dialog(nullptr);
    EXPECT_EQ(TextByNumber(274), dialog.windowTitle());
    EXPECT_EQ("Default", dialog.ConfigName->text().toStdString());
    dialog.cmdOK->click();
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ("Default\n\n" + TextByNumber(805) + "\n" + TextByNumber(806), messages.shown()[0].text);
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ("Untitled", CurrentConfig.ConfigName.toStdString());
    EXPECT_FALSE(CurrentConfig.IsDefault);
    EXPECT_EQ(0, RegistryConnection.scalar("SELECT COUNT(*) FROM Preferences WHERE ConfigName = 'Default'").toInt());
    EXPECT_EQ("Second", RegistryConnection.scalar("SELECT ConfigName FROM Preferences WHERE TVDefault <> 0")
                            .toString().toStdString());
}

TEST_F(ConfigDialogs, RemoveRefusesANameNotListedAndNoKeepsEverything)
{
    frmDelConfig dialog(nullptr);
    dialog.ConfigName->setText("second");
    dialog.cmdOK->click();
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ("second\n" + TextByNumber(804), messages.shown()[0].text);

    messages.clear();
    messages.answer(MsgAnswer::No);
    dialog.ConfigName->setText("Second");
    dialog.cmdOK->click();
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ("Second\n\n" + TextByNumber(806), messages.shown()[0].text);
    EXPECT_NE(QDialog::Accepted, dialog.result());
    EXPECT_EQ(2, RegistryConnection.scalar("SELECT COUNT(*) FROM Preferences").toInt());
}
