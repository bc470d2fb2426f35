// Deleting the open abstract: the confirmation word, the rows of the three
// tables and the id counter together, and a failure that changes nothing.
#include "AbstractDbFixture.h"
#include "ModalDriver.h"

#include "AbsBaseId.h"
#include "AbstractLifecycle.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "WorkFile.h"
#include "frmDelAbstract.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

// Runs the deletion of the open abstract through its confirmation window, on a registry that holds
// two stored abstracts, and checks the rows, the id counter, the open state, the work file and the
// messages afterwards. A test first sets the open state with openStored, then arms confirmWith,
// and only then calls DeleteAbstract, because that call waits on the window until the driver has
// answered it. The refusal test arms no driver, and the test of the confirmation word uses the
// window by itself.
class DeleteAbstractTest : public AbstractDbFixture
{
protected:
    void SetUp() override
    {
        AbstractDbFixture::SetUp();
        subsystems::install(&lifecycle);
        first = storeNewAbstract(fullAbstract(1));
        last = storeNewAbstract(fullAbstract(2));
    }
    // Adds up the rows in all three tables: an abstract that is intact gives 3, a deleted one 0,
    // and a half-deleted one shows as 1 or 2.
    int rowsOf(qint32 id)
    {
        int n = 0;
        for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3"})
            n += RegistryConnection.scalar(QString("SELECT COUNT(*) FROM %1 WHERE AbsRefID = ?").arg(table), {id})
                     .toInt();
        return n;
    }
    void openStored(qint32 id)
    {
        AbstractOpen = true;
        AbstractIsNew = false;
        CurrentAbsRefID = id;
        // Set beforehand so that a test can see the deletion clear it.
        AbstractChanged = true;
        QFile f(WorkFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Types the word into the window once it is shown and presses Delete.
    void confirmWith(const QString &word)
    {
        // Kept in a member because the driver must still be alive when DeleteAbstract opens the
        // window after this helper has returned.
        driver = std::make_unique<WhenWindowShown>("frmDelAbstract", [word](QWidget *w) {
            w->findChild<QLineEdit *>("txtConfirm")->setText(word);
            auto *del = w->findChild<QPushButton *>("cmdDelete");
            if (del->isEnabled())
                del->click();
            // If Delete was disabled or left the window open, Cancel closes it; otherwise the
            // modal call would never return and the test would hang.
            if (w->isVisible())
                w->findChild<QPushButton *>("cmdCancel")->click();
        });
    }
    AbstractLifecycle lifecycle;
    std::unique_ptr<WhenWindowShown> driver;
    qint32 first = 0, last = 0;
};

TEST_F(DeleteAbstractTest, TheHighestIdWindsTheCounterBackAnyOtherLeavesIt)
{
    struct Case {
        const char *name;
        bool highest;
    } cases[] = {{"an older abstract", false}, {"the newest abstract", true}};
    // The order matters. With ids 7 and 8, deleting 7 leaves the counter at 8; deleting 8 then
    // sets it to 7, although 7 itself is already gone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint32 id = c.highest ? last : first;
        const qint32 counter = ReadBaseId();
        openStored(id);
        confirmWith("yes");
        messages.clear();
        lifecycle.DeleteAbstract();
        EXPECT_EQ(rowsOf(id), 0);
        EXPECT_EQ(ReadBaseId(), c.highest ? id - 1 : counter);
        EXPECT_FALSE(AbstractOpen);
        EXPECT_FALSE(AbstractChanged);
        EXPECT_EQ(CurrentAbsRefID, 0);
        EXPECT_FALSE(QFile::exists(WorkFilePath()));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, TextByNumber(791) + " " + QString::number(id) + TextByNumber(792));
    }
}

TEST_F(DeleteAbstractTest, AFailureInTheLastTableLeavesEverythingInPlace)
{
    // Refuses the delete in one table only, so the three rows counted below show that the other
    // two tables lost nothing either.
    RegistryConnection.Execute(
        "CREATE TRIGGER refuse BEFORE DELETE ON Abstracts_3 BEGIN SELECT RAISE(ABORT, 'injected'); END");
    const qint32 counter = ReadBaseId();
    openStored(last);
    confirmWith("YES");
    lifecycle.DeleteAbstract();
    EXPECT_EQ(rowsOf(last), 3);
    EXPECT_EQ(ReadBaseId(), counter);
    EXPECT_TRUE(AbstractOpen);
    EXPECT_EQ(CurrentAbsRefID, last);
    EXPECT_TRUE(QFile::exists(WorkFilePath()));
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_TRUE(messages.shown()[0].text.startsWith(TextByNumber(2140)));
}

TEST_F(DeleteAbstractTest, OnlyTheExactWordOfTheLanguageEnablesDelete)
{
    struct Case {
        int language;
        const char *typed;
        bool enabled;
    } cases[] = {
        {1033, "yes", true}, {1033, "YES", true}, {1033, "YES ", false}, {1033, "No", false},
        {1034, "si", true},  {1034, "YES", false},
    };
    // Case is ignored but a trailing blank is not, and the English word does not work in Spanish.
    // The language is set before the window is built.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        TextLanguage = c.language;
        frmDelAbstract window;
        window.txtConfirm->setText(c.typed);
        EXPECT_EQ(window.cmdDelete->isEnabled(), c.enabled);
    }
    TextLanguage = 1033;
}

TEST_F(DeleteAbstractTest, NothingOpenOrANewAbstractIsRefused)
{
    // No driver is armed, so both refusals have to come before any window opens.
    CurrentAbsRefID = 0;
    lifecycle.DeleteAbstract();
    AbstractIsNew = true;
    CurrentAbsRefID = last + 1;
    lifecycle.DeleteAbstract();
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(521));
    EXPECT_TRUE(messages.shown()[1].text.startsWith(TextByNumber(794)));
    EXPECT_EQ(rowsOf(first) + rowsOf(last), 6);
}
