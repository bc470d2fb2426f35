// The user window: each operation's steps through the password box, the
// messages of its failures, and its Close while the factory-default id is
// the current user.
#include "AdminFixture.h"

#include "MlStringModule.h"
#include "ProgramState.h"
#include "StoredPassword.h"
#include "UserListDelegate.h"
#include "frmUserID.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <functional>

namespace {

// The tab is part of the match, so "ABC" does not find an entry whose id is "XABC".
// setCurrentRow() makes no click, so the click handler is called by hand. FAIL() returns only from
// this helper; the test that called it runs on.
void select(frmUserID &w, const QString &id)
{
    for (int i = 0; i < w.lstName->count(); ++i)
        if (w.lstName->item(i)->text().endsWith("\t" + id)) {
            w.lstName->setCurrentRow(i);
            w.lstName_Click();
            return;
        }
    FAIL() << "no entry " << id.toStdString();
}

// setText() moves no focus, so the focus handlers are called here in the order a user going
// through the boxes would cause. With an accepted id the window takes the first password next; a
// refused one, such as "ABC" already in the table, leaves it at step 0.
void startAdd(frmUserID &w, const QString &name, const QString &id)
{
    w.cmdAdd_Click();
    w.txtName->setText(name);
    w.txtName_LostFocus();
    w.txtUser->setText(id);
    w.txtUser_LostFocus();
    w.txtPass_GotFocus();
}

// One box serves each password of an operation, and the window's step decides what the entry
// means: for a password change, first the old one, then the new one, then its confirmation.
void submit(frmUserID &w, const QString &entry)
{
    w.txtPass->setText(entry);
    w.submitPassword();
}

QString T(int n)
{
    return TextByNumber(n);
}

QString question(int first, int second)
{
    return T(first) + "\n" + T(second);
}

} // namespace

class UserWindowTest : public AdminFixture
{
protected:
    // XYZ is the user most operations act on and ABC the current one. Their passwords differ, so
    // "ABCD" serves as the wrong entry for XYZ.
    void SetUp() override
    {
        AdminFixture::SetUp();
        addUser("ABC", "ADAMS, BETH C", "ABCD");
        addUser("XYZ", "YOUNG, XAVIER", "WXYZ");
        CurrentUserID = "ABC";
    }
};

TEST_F(UserWindowTest, EachOperationStepByStep)
{
    using Op = frmUserID::Operation;
    // answers are the replies queued for message boxes, texts the messages expected in order, and
    // operation and step where the window stands afterwards. A Yes to trying again keeps the
    // operation at the step that failed; a No drops it to None and step 0.
    struct Case {
        const char *name;
        std::function<void(frmUserID &)> act;
        QList<MsgAnswer> answers;
        QStringList texts;
        int operation;
        int step;
    } cases[] = {
        {"add: an id in use", [](frmUserID &w) { startAdd(w, "NEW PERSON", "ABC"); }, {},
         {"ABC" + T(1222)}, Op::AddNew, 0},
        {"add: first entry", [](frmUserID &w) { startAdd(w, "NEW PERSON", "NEW"); submit(w, "PW12"); }, {},
         {}, Op::AddNew, 2},
        {"add: too short, try again", [](frmUserID &w) { startAdd(w, "NEW PERSON", "NEW"); submit(w, "PW1"); },
         {MsgAnswer::Yes}, {question(1225, 1226)}, Op::AddNew, 1},
        {"add: too short, give up", [](frmUserID &w) { startAdd(w, "NEW PERSON", "NEW"); submit(w, "PW1"); },
         {MsgAnswer::No}, {question(1225, 1226)}, Op::None, 0},
        {"add: confirmation differs",
         [](frmUserID &w) { startAdd(w, "NEW PERSON", "NEW"); submit(w, "PW12"); submit(w, "PW13"); }, {},
         {T(1227)}, Op::None, 0},
        {"add: confirmation left empty",
         [](frmUserID &w) { startAdd(w, "NEW PERSON", "NEW"); submit(w, "PW12"); submit(w, ""); }, {},
         {T(1227)}, Op::None, 0},
        {"add: name too short", [](frmUserID &w) { startAdd(w, " ABCD ", "NEW"); }, {}, {T(1218)}, Op::AddNew, 0},
        {"add: id too short", [](frmUserID &w) { startAdd(w, "NEW PERSON", "NE"); }, {}, {T(1219)}, Op::AddNew, 0},
        {"password box with no operation", [](frmUserID &w) { w.txtPass_GotFocus(); }, {}, {T(1217)}, Op::None, 0},
        {"id box with no operation", [](frmUserID &w) { w.txtUser_GotFocus(); }, {}, {T(1217)}, Op::None, 0},
        {"delete the current user", [](frmUserID &w) { select(w, "ABC"); w.optUserID_Click(0); }, {},
         {T(1209) + "  (ABC)"}, Op::None, 0},
        {"change password with no user selected", [](frmUserID &w) { w.optUserID_Click(1); }, {},
         {T(1214)}, Op::None, 0},
        {"change password: wrong old one, try again",
         [](frmUserID &w) { select(w, "XYZ"); w.optUserID_Click(1); submit(w, "ABCD"); }, {MsgAnswer::Yes},
         {question(1229, 1230)}, Op::ChangePassword, 1},
        {"change password: wrong old one, give up",
         [](frmUserID &w) { select(w, "XYZ"); w.optUserID_Click(1); submit(w, "ABCD"); }, {MsgAnswer::No},
         {question(1229, 1230)}, Op::None, 0},
        {"change password: new one too short",
         [](frmUserID &w) { select(w, "XYZ"); w.optUserID_Click(1); submit(w, "WXYZ"); submit(w, "N1"); },
         {MsgAnswer::Yes}, {question(1225, 1226)}, Op::ChangePassword, 2},
        {"change password: confirmation differs",
         [](frmUserID &w) {
             // The old password "WXYZ" passes, "NEWPW" is taken as the new one, and "NEWPX"
             // differs in its last letter only. The window then drops the whole operation without
             // offering another try, and XYZ keeps its old password.
             select(w, "XYZ");
             w.optUserID_Click(1);
             submit(w, "WXYZ");
             submit(w, "NEWPW");
             submit(w, "NEWPX");
         },
         {}, {T(1227)}, Op::None, 0},
        {"change password: an id not in the table",
         [](frmUserID &w) {
             // The id is replaced after the operation has begun with a valid user, so the refusal
             // comes from the look-up made on entering the password box.
             select(w, "XYZ");
             w.optUserID_Click(1);
             w.txtUser->setText("QQQ");
             w.txtPass_GotFocus();
         },
         {}, {"QQQ" + T(1223)}, Op::None, 0},
        {"change current user: wrong password",
         [](frmUserID &w) { select(w, "XYZ"); w.optUserID_Click(2); submit(w, "ABCD"); }, {}, {T(1227)}, Op::None, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        for (MsgAnswer a : c.answers)
            messages.answer(a);
        frmUserID w;
        c.act(w);
        EXPECT_EQ(shownTexts(), c.texts);
        EXPECT_EQ(w.operation(), c.operation);
        EXPECT_EQ(w.step(), c.step);
        EXPECT_EQ(CurrentUserID, "ABC") << "only Change Current User changes it";
        // None of the cases carries its operation through, so the table still holds two users and
        // XYZ its first password. That is also why the cases can share one database; a case that
        // stored something would have to undo it.
        EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM USERS").toInt(), 2);
        EXPECT_TRUE(CheckPassword("WXYZ", storedPassword("XYZ")).matches);
        if (c.operation == frmUserID::None) {
            EXPECT_TRUE(w.txtName->text().isEmpty() && w.txtUser->text().isEmpty() && w.lblTitle->text().isEmpty());
        }
    }
}

TEST_F(UserWindowTest, AddingAUserStoresAHashAndSelectsItsEntry)
{
    frmUserID w;
    startAdd(w, " NEW PERSON ", "NEW");
    EXPECT_EQ(w.lblPassword->text(), T(1221));
    // The first entry is only remembered: the prompt changes to text 1224, and the row is written
    // when the second, equal entry arrives.
    submit(w, "PW12");
    EXPECT_EQ(w.lblPassword->text(), T(1224));
    submit(w, "PW12");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(w.lstName->currentItem()->text(), "NEW PERSON\tNEW");
    // The order is by name: "ADAMS, BETH C", "NEW PERSON", "YOUNG, XAVIER", which puts the new
    // entry in row 1. The blanks typed around the name are gone in both the list and the table.
    EXPECT_EQ(w.lstName->item(1)->text(), "NEW PERSON\tNEW") << "the list is sorted";
    const QString stored = storedPassword("NEW");
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_TRUE(CheckPassword("PW12", stored).matches);
    EXPECT_EQ(RegistryConnection.scalar("SELECT NAME FROM USERS WHERE USERID = 'NEW'").toString(), "NEW PERSON");
    EXPECT_EQ(LoginUserID, "NEW");
    EXPECT_EQ(CurrentUserID, "ABC");
}

TEST_F(UserWindowTest, ChangingAPasswordAndTheCurrentUser)
{
    // Written by SQL, the value bypasses the hashing, which leaves XYZ with a plain password for
    // the old-password step to meet.
    RegistryConnection.Execute("UPDATE USERS SET PASSWORD = 'PLAIN' WHERE USERID = 'XYZ'");
    frmUserID w;
    select(w, "XYZ");
    w.optUserID_Click(1);
    EXPECT_EQ(w.lblPassword->text(), T(216));
    EXPECT_EQ(w.txtName->text(), "YOUNG, XAVIER");
    submit(w, "PLAIN");
    // The rewrite comes with the check of the old password, before a new one has been entered.
    EXPECT_TRUE(IsPasswordHash(storedPassword("XYZ"))) << "a matching plain value becomes a hash at once";
    submit(w, "NEWPW");
    EXPECT_EQ(w.lblPassword->text(), "Confirm Password");
    submit(w, "NEWPW");
    EXPECT_EQ(shownTexts(), QStringList{T(1231)});
    EXPECT_TRUE(CheckPassword("NEWPW", storedPassword("XYZ")).matches);
    EXPECT_FALSE(CheckPassword("PLAIN", storedPassword("XYZ")).matches);
    EXPECT_EQ(CurrentUserID, "ABC");

    select(w, "XYZ");
    w.optUserID_Click(2);
    submit(w, "NEWPW");
    EXPECT_EQ(CurrentUserID, "XYZ");
    EXPECT_EQ(w.pnlUser->text(), "XYZ");
}

TEST_F(UserWindowTest, DeletingUsersButNeverTheOnlyOne)
{
    // TV1 is neither of the two users in the table, so the refusal to delete the current user
    // stays out of play: XYZ goes without a message, and ABC is refused only because it is the
    // last one.
    CurrentUserID = "TV1";
    frmUserID w;
    select(w, "XYZ");
    w.optUserID_Click(0);
    EXPECT_TRUE(messages.shown().isEmpty());
    ASSERT_EQ(w.lstName->count(), 1);
    select(w, "ABC");
    w.optUserID_Click(0);
    EXPECT_EQ(shownTexts(), QStringList{"You can not delete the only user."});
    EXPECT_EQ(messages.shown()[0].title, T(1210));
    EXPECT_EQ(RegistryConnection.scalar("SELECT USERID FROM USERS").toString(), "ABC");
    w.lstName_Click();
    for (QRadioButton *option : w.optUserID)
        EXPECT_FALSE(option->isChecked()) << "clicking the list clears the options";
}

TEST_F(UserWindowTest, CloseUnderTheFactoryDefaultIdAsksToEndTheProgram)
{
    CurrentUserID = "TV1";
    {
        frmUserID w;
        w.show();
        messages.answer(MsgAnswer::No);
        w.cmdCancel_Click();
        EXPECT_EQ(shownTexts(), QStringList{question(1211, 1212)});
        EXPECT_EQ(messages.shown()[0].title, T(1213));
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.endReason().isEmpty());

        // Once another user is the current one, Close just closes.
        select(w, "XYZ");
        // Operation 2 with XYZ's password makes XYZ current, so the same button now asks nothing,
        // hides the window and gives Accepted.
        w.optUserID_Click(2);
        submit(w, "WXYZ");
        messages.clear();
        w.cmdCancel_Click();
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    CurrentUserID = "TV1";
    frmUserID w;
    w.show();
    messages.answer(MsgAnswer::Yes);
    w.close(); // the close box is the Close button
    EXPECT_FALSE(w.endReason().isEmpty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(RegistryConnection.isNull()) << "the databases are closed before the end";
}

// Every entry of the user list shows its name and its id apart, whatever
// the name's length: the id whole at the right, the name cut before it.
TEST_F(UserWindowTest, TheUserListKeepsNamesAndIdsApart)
{
    frmUserID w;
    w.show();
    const QList<QPair<QString, QString>> entries = {
        {"ANA", "TV2"}, {"RODRIGUEZ,M", "TV3"}, {"WWWWWWWWWWWWWWW", "WWW"}, {"MARIA DEL CARMEN RODRIGUEZ", "TV4"}};
    // PlaceNameAndId() is called directly below, so this check is what ties its result to the
    // delegate set on the list.
    ASSERT_NE(dynamic_cast<UserListDelegate *>(w.lstName->itemDelegate()), nullptr);
    const QFontMetrics metrics = w.lstName->fontMetrics();
    const int gap = metrics.horizontalAdvance(' ');
    for (const auto &[name, id] : entries) {
        SCOPED_TRACE(name.toStdString());
        // Given the list as parent, the item adds itself as the last row and belongs to the list,
        // so visualItemRect() can measure its row at once.
        auto *item = new QListWidgetItem(name + "\t" + id, w.lstName);
        const QRect area = w.lstName->visualItemRect(item);
        const NameAndIdPlaces places = PlaceNameAndId(area, metrics, name, id);
        EXPECT_EQ(places.id.width(), metrics.horizontalAdvance(id)) << "the id whole";
        EXPECT_LE(places.id.right(), area.right());
        EXPECT_GE(places.id.left() - places.name.right(), gap) << "a gap between name and id";
        EXPECT_LE(metrics.horizontalAdvance(places.shownName), places.name.width());
        EXPECT_TRUE(places.shownName == name || places.shownName.endsWith(QChar(0x2026)));
    }
}
