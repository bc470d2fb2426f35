// The administrator window: the gate, the change of the password, the first
// password of an empty ADMINPASS and the grant's lifetime.
#include "AdminFixture.h"

#include "AdminPassTable.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "StoredPassword.h"
#include "frmAdmin.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// The key click is handled before keyClick returns, so a test can check the window's reaction on
// the next line. Return is what submits the text.
void enter(QLineEdit *box, const QString &text)
{
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

QString T(int n)
{
    return TextByNumber(n);
}

} // namespace

class AdminGateTest : public AdminFixture
{
protected:
    void store(const QString &form)
    {
        RegistryConnection.Execute("INSERT INTO ADMINPASS (ADMINPASS) VALUES (?)", {form});
    }
    QString stored() { return ReadAdminPassword(RegistryConnection).value_or("<none>"); }
};

TEST_F(AdminGateTest, TheGateIgnoresCaseAndBlanks)
{
    // The hash is made from capitals, so "secret" and " SeCrEt" can match only if the entry is
    // trimmed and raised to capitals before it is checked. "SECRE" and "SECRETS" show that a part
    // or an extension is not enough.
    store(HashPassword("SECRET"));
    AdminGateOnly = true;
    struct Case {
        const char *entry;
        bool granted;
    } cases[] = {{"SECRET", true}, {"secret", true}, {" SeCrEt", true}, {"secret ", true}, {"SECRE", false}, {"SECRETS", false}, {"", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        // Without this, the box of an earlier refused case would be counted again in the exact
        // comparison below.
        messages.clear();
        frmAdmin w;
        w.show();
        enter(w.txtPassword, c.entry);
        EXPECT_EQ(AdminGranted, c.granted);
        EXPECT_EQ(w.isVisible(), !c.granted) << "the gate closes at acceptance";
        if (!c.granted) {
            EXPECT_EQ(shownTexts(), QStringList{T(759)});
            EXPECT_EQ(messages.shown()[0].title, T(760));
            EXPECT_TRUE(w.txtPassword->text().isEmpty());
        }
    }
}

TEST_F(AdminGateTest, APlainPasswordOfAnEarlierVersionAcceptsAnyCaseAndBecomesAHash)
{
    // Stored without hashing. One successful entry must both open the gate and replace the row by
    // a hash that still accepts the same password.
    store("ABCD");
    AdminGateOnly = true;
    frmAdmin w;
    enter(w.txtPassword, " abcd ");
    EXPECT_TRUE(AdminGranted);
    EXPECT_TRUE(IsPasswordHash(stored()));
    EXPECT_TRUE(CheckPassword("ABCD", stored()).matches);
}

TEST_F(AdminGateTest, TheChangeTabBeforeAcceptanceIsRefusedAndReopeningWithdrawsTheGrant)
{
    store(HashPassword("SECRET"));
    // Set beforehand so that the check after the constructor proves the window itself took the
    // grant away.
    AdminGranted = true;
    AdminGateOnly = false;
    frmAdmin w;
    EXPECT_FALSE(AdminGranted) << "every load withdraws the grant";
    w.tabOperation->setCurrentIndex(1);
    EXPECT_EQ(shownTexts(), QStringList{T(757)});
    EXPECT_EQ(messages.shown()[0].title, T(758));
    EXPECT_EQ(w.tabOperation->currentIndex(), 0);
    EXPECT_EQ(w.step(), 0);
}

// Walks through the whole change: step 1 asks for the old password, step 2 for the new one and
// step 3 for its confirmation. A second window then shows that the old password is refused and the
// new one accepted.
TEST_F(AdminGateTest, AChangedPasswordSurvivesReopening)
{
    store(HashPassword("OLD"));
    // The second row shows that only the first is read and changed; the count must still be 2
    // afterwards.
    store(HashPassword("SECOND ROW"));
    AdminGateOnly = false;
    {
        frmAdmin w;
        w.show();
        enter(w.txtPassword, "old");
        EXPECT_TRUE(AdminGranted);
        EXPECT_EQ(w.tabOperation->currentIndex(), 1) << "acceptance starts the change";
        EXPECT_EQ(w.pnlMsg->text(), T(216));
        enter(w.txtChangePassword, "WRONG");
        EXPECT_EQ(w.step(), 1);
        enter(w.txtChangePassword, "OLD");
        EXPECT_EQ(w.pnlMsg->text(), T(761));
        // The blank in front and the different case do not matter, but "NEW2" differs in its last
        // character and sends the user back to step 2, where the new password has to be typed
        // again.
        enter(w.txtChangePassword, " new1");
        EXPECT_EQ(w.pnlMsg->text(), T(762));
        enter(w.txtChangePassword, "NEW2");
        EXPECT_EQ(w.step(), 2) << "a differing confirmation goes back to the new password";
        enter(w.txtChangePassword, "new1");
        EXPECT_EQ(w.step(), 3);
        enter(w.txtChangePassword, "NEW1 ");
        EXPECT_FALSE(w.isVisible());
        // In order: 766 comes first, 759 answers the wrong old password, 763 the differing
        // confirmation and 764 ends the successful change.
        EXPECT_EQ(shownTexts(), (QStringList{T(766), T(759), T(763), T(764)}));
    }
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM ADMINPASS").toInt(), 2);
    // The password must not be readable in the row.
    EXPECT_FALSE(stored().contains("NEW1"));

    AdminGateOnly = true;
    messages.clear();
    frmAdmin again;
    EXPECT_FALSE(AdminGranted);
    enter(again.txtPassword, "OLD");
    EXPECT_FALSE(AdminGranted);
    enter(again.txtPassword, "new1");
    EXPECT_TRUE(AdminGranted);
}

// With no row there is nothing to check an entry against, so the window opens on the change tab
// with the gate tab disabled and starts at the new password. Label 761 asks for it and 762 for its
// repetition; a mismatch goes back to 761.
TEST_F(AdminGateTest, AnEmptyTableAsksForTheFirstPassword)
{
    AdminGateOnly = true;
    frmAdmin w;
    w.show();
    EXPECT_EQ(w.tabOperation->currentIndex(), 1);
    EXPECT_FALSE(w.tabOperation->isTabEnabled(0));
    EXPECT_EQ(w.pnlMsg->text(), T(761));
    enter(w.txtChangePassword, "FIRST");
    EXPECT_EQ(w.pnlMsg->text(), T(762));
    enter(w.txtChangePassword, "FIRTS");
    EXPECT_EQ(w.pnlMsg->text(), T(761));
    EXPECT_EQ(stored(), "<none>") << "nothing is stored before the confirmation";
    enter(w.txtChangePassword, "first");
    enter(w.txtChangePassword, "FIRST");
    EXPECT_EQ(shownTexts(), (QStringList{T(763), T(764)}));
    EXPECT_TRUE(CheckPassword("FIRST", stored()).matches);
    EXPECT_TRUE(AdminGranted) << "who sets the first password passes the gate";
    EXPECT_FALSE(w.isVisible());
}

TEST_F(AdminGateTest, ARowHoldingNullAsksForThePasswordAndReceivesIt)
{
    RegistryConnection.Execute("INSERT INTO ADMINPASS (ADMINPASS) VALUES (NULL)");
    AdminGateOnly = true;
    frmAdmin w;
    // An empty entry against a Null row must not count as a match. It leads to the change tab
    // instead, and the password set there goes into the existing row, so the count stays at 1.
    enter(w.txtPassword, "");
    EXPECT_FALSE(AdminGranted) << "Null is no password, not an empty one";
    EXPECT_EQ(w.tabOperation->currentIndex(), 1);
    enter(w.txtChangePassword, "FIRST");
    enter(w.txtChangePassword, "FIRST");
    EXPECT_TRUE(AdminGranted);
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM ADMINPASS").toInt(), 1) << "the first row takes it";
    EXPECT_TRUE(CheckPassword("FIRST", stored()).matches);
}
