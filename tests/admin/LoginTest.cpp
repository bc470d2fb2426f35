// The login window: the factory-default id, the list, the password check and
// its failure counter across ids, and the ways it ends the program.
#include "AdminFixture.h"

#include "MlStringModule.h"
#include "ProgramState.h"
#include "StoredPassword.h"
#include "frmAuthorize.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QListWidget>
#include <QTest>
#include <QTimer>

// Drives a frmAuthorize window against the fixture's USERS table and reads each outcome from the
// dialog result, the window's visibility, the recorded messages and the globals CurrentUserID and
// LoginUserID. open() supplies a fresh, active window, and tryLogin() enters an id and a password
// where key handling is not the point. The table-driven tests run their cases in one fixture, so
// each pass first resets the rows, the messages and CurrentUserID. Ending the program closes
// RegistryConnection, so a loop that goes on afterwards must call SetUp() before it touches the
// database.
class LoginTest : public AdminFixture
{
protected:
    // Builds, shows and activates the window.
    std::unique_ptr<frmAuthorize> open()
    {
        // A sole entry is picked on activation, and the focus checks need an active window, so the
        // helper waits for that and then lets pending events run before a caller looks at the
        // boxes. It uses EXPECT because ASSERT cannot be used in a function that returns a value.
        auto window = std::make_unique<frmAuthorize>();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        return window;
    }
    // Sets both boxes by code and calls the button's handler directly, so no key handling changes
    // the text. The password arrives in the exact case given, which the "secret" case below
    // depends on.
    static void tryLogin(frmAuthorize &w, const QString &id, const QString &password)
    {
        w.txtAbst->setText(id);
        w.txtPassword->setText(password);
        w.cmdOk_Click();
    }
};

// The factory-default id comes from the user's own settings file, which may
// name a real user: it gets in without a password only while USERS holds no
// row, or only that id with no password stored.
TEST_F(LoginTest, TheFactoryDefaultIdOnlyWhileNoOtherUserExists)
{
    // Admitted means in without a password, with the timer closing the window. Refused means a
    // message and blanked boxes. AsksPassword means the window stays open with the focus in the
    // password box.
    enum Outcome { Admitted, Refused, AsksPassword };
    struct User {
        QString id;
        QString password; // empty: none stored
    };
    struct Case {
        const char *name;
        QString factoryId; // Login/FactoryDefaultUserID
        QList<User> users;
        // Keys sent to the id box. When empty, the case tests what the preselected id does by
        // itself.
        QString typed;
        Outcome outcome;
        // Expected in the id box before any typing: the id of the sole USERS row, or nothing when
        // there are no rows or several.
        QString preselected;
    } cases[] = {
        {"empty table", "TV1", {}, "TV1", Admitted, ""},
        {"typed in lower case", "TV1", {}, "tv1", Admitted, ""},
        {"only the factory-default user, no password", "TV1", {{"TV1", ""}}, "", Admitted, "TV1"},
        {"only the factory-default user, with a password", "TV1", {{"TV1", "PWTV1"}}, "", AsksPassword, "TV1"},
        {"one other user", "TV1", {{"ABC", "PWABC"}}, "TV1", Refused, "ABC"},
        {"two users", "TV1", {{"ABC", "PWABC"}, {"XYZ", "PWXYZ"}}, "TV1", Refused, ""},
        {"the factory-default user beside another", "TV1", {{"TV1", ""}, {"ABC", "PWABC"}}, "TV1", Refused, ""},
        {"the settings name the only real user", "ABC", {{"ABC", "SECRET"}}, "", AsksPassword, "ABC"},
        {"the settings name the only real user, typed", "ABC", {{"ABC", "SECRET"}}, "ABC", AsksPassword, "ABC"},
        {"the settings name a real user beside another", "ABC", {{"ABC", "SECRET"}, {"XYZ", "OTHER"}}, "ABC",
         Refused, ""},
        {"the settings name an id of an empty table", "ABC", {}, "ABC", Admitted, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Must be set before open() builds the window. QSettings objects of one process for the
        // same organization and application see each other's changes at once, so the temporary
        // object is enough.
        QSettings("Tavrin", "Tavrin").setValue("Login/FactoryDefaultUserID", c.factoryId);
        RegistryConnection.Execute("DELETE FROM USERS");
        for (const User &u : c.users) {
            // A user without a password is inserted directly, so that PASSWORD holds an empty
            // string; addUser() serves the users who have one.
            if (u.password.isEmpty())
                RegistryConnection.Execute("INSERT INTO USERS (USERID, NAME, PASSWORD) VALUES (?, ?, '')",
                                           {u.id, "NAME OF " + u.id});
            else
                addUser(u.id, "NAME OF " + u.id, u.password);
        }
        messages.clear();
        CurrentUserID.clear();
        auto w = open();
        EXPECT_EQ(w->txtAbst->text(), c.preselected) << "a single entry is picked on activation";
        if (!c.typed.isEmpty()) {
            // Drops a preselected id first; otherwise typing "ABC" after a preselected "ABC" could
            // give "ABCABC".
            w->txtAbst->clear();
            w->txtAbst->setFocus();
            QTest::keyClicks(w->txtAbst, c.typed);
        }
        switch (c.outcome) {
        case Admitted:
            EXPECT_EQ(CurrentUserID, c.factoryId);
            EXPECT_TRUE(w->isVisible()) << "the window waits for its timer";
            // The timer can fire only while events are processed. qWaitFor runs the event loop and
            // returns as soon as the window hides; the 3 seconds are just the upper limit.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 3000));
            EXPECT_EQ(w->result(), QDialog::Accepted);
            EXPECT_TRUE(messages.shown().isEmpty());
            break;
        case Refused:
            // An ASSERT, because the next lines index the first message. The expected text is the
            // same in every Refused case, also in the one whose factoryId is ABC.
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown()[0].text, "TV1 entry not allowed");
            EXPECT_EQ(messages.shown()[0].title, "Enter User ID");
            // A refusal leaves three blanks, not an empty string, so a check for "no user" has to
            // trim first, as the AsksPassword branch does.
            EXPECT_EQ(CurrentUserID, "   ");
            EXPECT_EQ(w->txtAbst->text(), "   ");
            EXPECT_FALSE(w->Timer1->isActive());
            EXPECT_TRUE(w->isVisible());
            break;
        case AsksPassword: {
            EXPECT_TRUE(messages.shown().isEmpty());
            EXPECT_FALSE(w->Timer1->isActive()) << "no way in without the password";
            EXPECT_TRUE(w->txtPassword->hasFocus());
            EXPECT_TRUE(CurrentUserID.trimmed().isEmpty());
            QTest::qWait(700); // past the timer's period: the window stays
            EXPECT_TRUE(w->isVisible());
            // The same window carries on: a wrong password brings message 759 and leaves it open,
            // then the stored one is accepted. users[0] is the factory-default user in each
            // AsksPassword case.
            tryLogin(*w, c.factoryId, "WRONG");
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(shownTexts(), QStringList{TextByNumber(759)});
            tryLogin(*w, c.factoryId, c.users[0].password);
            EXPECT_EQ(w->result(), QDialog::Accepted);
            EXPECT_EQ(CurrentUserID, c.factoryId);
            break;
        }
        }
        // In none of the three outcomes may the window ask for the program to end.
        EXPECT_TRUE(w->endReason().isEmpty());
    }
    // Deleting rows does not reset this setting; left in place, the last case's "ABC" would still
    // be there for later tests.
    QSettings("Tavrin", "Tavrin").remove("Login/FactoryDefaultUserID");
}

TEST_F(LoginTest, PasswordsAndTheFailureCounterAcrossIds)
{
    struct Attempt {
        QString id, password;
    };
    // The failures are counted per window, not per id: X1 and X2 for ABC give 759 twice, and X3
    // for XYZ is the third failure and ends the program with 769. In the last case QQQ and QQ
    // bring three messages but no count, so the two wrong passwords after them still leave the
    // window open.
    struct Case {
        const char *name;
        QList<Attempt> attempts;
        bool accepted;
        bool ended;
        QList<int> texts; // the numbered messages, in order
        // Compared only when accepted is true.
        QString currentUser;
    } cases[] = {
        {"right password", {{"ABC", "SECRET"}}, true, false, {}, "ABC"},
        {"blanks around it are trimmed", {{"ABC", " SECRET "}}, true, false, {}, "ABC"},
        {"case counts", {{"ABC", "secret"}}, false, false, {759}, ""},
        {"two wrong, then right", {{"ABC", "X1"}, {"XYZ", "X2"}, {"ABC", "SECRET"}}, true, false, {759, 759}, "ABC"},
        {"two wrong for one id, one for another", {{"ABC", "X1"}, {"ABC", "X2"}, {"XYZ", "X3"}}, false, true,
         {759, 759, 769}, ""},
        {"an unknown id is not counted", {{"QQQ", "X"}, {"QQ", "X"}, {"ABC", "X1"}, {"ABC", "X2"}}, false, false,
         {776, 772, 772, 759, 759}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A case that ended the program left the connection closed: the sixth case follows the
        // fifth, which does so, and needs a new database.
        if (RegistryConnection.isNull())
            SetUp();
        RegistryConnection.Execute("DELETE FROM USERS");
        addUser("ABC", "ADAMS, BETH C", "SECRET");
        addUser("XYZ", "YOUNG, XAVIER", "OTHER");
        messages.clear();
        CurrentUserID.clear();
        auto w = open();
        // All attempts go to one window so that the failures add up. Once there is an end reason
        // the rest are skipped, since the databases are closed by then.
        for (const Attempt &a : c.attempts)
            if (w->endReason().isEmpty())
                tryLogin(*w, a.id, a.password);

        QStringList expected;
        // 769 stands for the closing box, whose text is messages 769 and 770 joined by a line
        // feed, so {759, 759, 769} expands to three strings.
        for (int n : c.texts)
            expected << (n == 769 ? TextByNumber(769) + "\n" + TextByNumber(770) : TextByNumber(n));
        EXPECT_EQ(shownTexts(), expected);
        EXPECT_EQ(w->result() == QDialog::Accepted && !w->isVisible(), c.accepted);
        EXPECT_EQ(!w->endReason().isEmpty(), c.ended);
        if (c.accepted) {
            EXPECT_EQ(CurrentUserID, c.currentUser);
        }
        if (c.ended) {
            EXPECT_EQ(messages.shown().last().title, TextByNumber(771));
            EXPECT_EQ(messages.shown().last().icon(), MsgStyle::Exclamation);
            EXPECT_TRUE(RegistryConnection.isNull()) << "the databases are closed before the end";
        } else if (!c.accepted) {
            EXPECT_TRUE(w->txtPassword->text().isEmpty()) << "a refused password is cleared";
        }
    }
}

TEST_F(LoginTest, APlainPasswordOfAnEarlierVersionIsRewrittenAsAHash)
{
    addUser("ABC", "ADAMS, BETH C", "PLAIN", true);
    addUser("XYZ", "YOUNG, XAVIER", "OTHER");
    auto w = open();
    // The trailing blank is trimmed before the comparison and before hashing, which is why "PLAIN"
    // without it matches the stored hash below.
    tryLogin(*w, "ABC", "PLAIN ");
    EXPECT_EQ(CurrentUserID, "ABC");
    EXPECT_EQ(LoginUserID, "ABC");
    EXPECT_TRUE(IsPasswordHash(storedPassword("ABC")));
    EXPECT_TRUE(CheckPassword("PLAIN", storedPassword("ABC")).matches);
}

TEST_F(LoginTest, CancelAndClosingTheWindowEndTheProgramAfterClosingTheDatabases)
{
    for (bool viaCancel : {true, false}) {
        SCOPED_TRACE(viaCancel ? "Cancel" : "the window's close box");
        // The first pass closes the databases, so the second needs a new connection before
        // addUser().
        if (RegistryConnection.isNull())
            SetUp();
        addUser("ABC", "ADAMS, BETH C", "SECRET");
        auto w = open();
        if (viaCancel)
            QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        else
            w->close();
        // The window records a reason instead of stopping the test process, so the ending can be
        // checked here.
        EXPECT_FALSE(w->endReason().isEmpty());
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(RegistryConnection.isNull());
        EXPECT_TRUE(CurrentUserID.trimmed().isEmpty());
    }
}

TEST_F(LoginTest, TypedLettersBecomeUpperCaseAndTheListShowsNameAndId)
{
    addUser("ABC", "ADAMS, BETH C", "SECRET");
    addUser("XYZ", "YOUNG, XAVIER", "OTHER");
    auto w = open();
    // An ASSERT, because item(0) is dereferenced next and would be null in an empty list.
    ASSERT_EQ(w->lstAbst->count(), 2);
    EXPECT_EQ(w->lstAbst->item(0)->text(), "ADAMS, BETH C\tABC");
    w->lstAbst->setCurrentRow(1);
    // The handler is called directly after the row is moved, in place of a mouse click.
    w->lstAbst_Click();
    EXPECT_EQ(w->txtAbst->text(), "XYZ");
    // LoginUserID is expected as soon as an entry is chosen, before any password is given.
    EXPECT_EQ(LoginUserID, "XYZ");
    w->txtPassword->setFocus();
    // The stored password is "OTHER" and case counts, so this login succeeds only because the
    // typed letters are turned into upper case. Return then acts as the login button.
    QTest::keyClicks(w->txtPassword, "other");
    EXPECT_EQ(w->txtPassword->text(), "OTHER");
    QTest::keyClick(w->txtPassword, Qt::Key_Return);
    EXPECT_EQ(CurrentUserID, "XYZ");
    EXPECT_EQ(w->result(), QDialog::Accepted);
}
