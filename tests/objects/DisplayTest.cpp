// Display definitions: the list of DisplayField objects and LoadDisplay.

#include "AbstractFixture.h"
#include "Display.h"
#include "HLError.h"

using hl::Display;
using hl::DisplayField;
using hl::HLError;

namespace {
// Sets nothing but the number, which is text, so "0390" keeps its leading zero.
std::shared_ptr<DisplayField> field(const QString &number)
{
    auto f = std::make_shared<DisplayField>();
    f->setFieldNumber(number);
    return f;
}
} // namespace

TEST(DisplayList, PositionsKeysAndSharedFields)
{
    Display d;
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.Name(), "");
    EXPECT_FALSE(d.Default());
    EXPECT_EQ(d.DisplayID(), 0);

    auto a = field("0390"), b = field("400"), c = field("410");
    d.Add(a);
    // Neither a repeated pointer nor an empty key is refused; the list simply grows to two
    // positions.
    d.Add(a, "");
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Item(1), d.Item(2));
    d.Item(2)->setInvisible(true);
    EXPECT_TRUE(d.Item(1)->Invisible()); // one object at two positions

    // A non-empty key must be unique. The refused Add leaves the count at 3, so c is not in the
    // list yet.
    d.Add(b, "site");
    EXPECT_THROW(d.Add(c, "site"), HLError);
    EXPECT_EQ(d.Count(), 3);
    // Replaces position 2 only: a, a, b becomes a, c, b. The other position that shared a keeps
    // it.
    d.setItem(2, c);
    EXPECT_EQ(d.Item(1), a);
    EXPECT_EQ(d.Item(2), c);
    EXPECT_EQ(d.Item(3), b);
    // Later items move down one place, so c goes from position 2 to 1 and b from 3 to 2.
    d.Remove(1);
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Item(1), c);
    // Positions start at 1. With two items left, 0 and -1 are too low and 3 is one past the end;
    // reading and removing both throw, and the count stays at 2.
    for (int bad : {0, 3, -1}) {
        try {
            d.Item(bad);
            ADD_FAILURE() << bad;
        } catch (const HLError &e) {
            EXPECT_EQ(e.number(), hl::PlatformError::SubscriptOutOfRange);
        }
        EXPECT_THROW(d.Remove(bad), HLError);
    }
    EXPECT_EQ(d.Count(), 2);
    // The list no longer holds a, but the test's own shared pointer keeps the object alive.
    EXPECT_EQ(a->FieldNumber(), "0390");
}

class DisplayLoad : public AbstractFixture
{
protected:
    void SetUp() override
    {
        AbstractFixture::SetUp();
        // The program's own display fields (DISPLAYFIELDS) share the table's
        // name in any case; here the sibling programs' form takes its place.
        registry.Execute("DROP TABLE IF EXISTS displayfields");
        registry.Execute("CREATE TABLE Display (DisplayID SMALLINT PRIMARY KEY, Name VARCHAR(30))");
        // Nothing ties displayid to the Display table, so a test can insert fields for a display
        // that has no row.
        registry.Execute("CREATE TABLE displayfields (displayid SMALLINT, NAACCR_Item_no VARCHAR(5), FieldSequence SMALLINT, "
                         "Invisible BIT, Protected BIT, \"Default\" VARCHAR(20))");
    }
};

TEST_F(DisplayLoad, ADisplayWithInvisibleAndProtectedFieldsRoundTrips)
{
    registry.Execute("INSERT INTO Display VALUES (3, 'Breast'), (4, 'Empty')");
    // Display 3's rows go in with sequences 3, 1, 2, and the loaded positions must follow
    // FieldSequence: 390, 410, 0400. The flags use -1 for true.
    registry.Execute("INSERT INTO displayfields VALUES (3, '0400', 3, 0, -1, 'C509'), (3, '390', 1, -1, 0, ''), "
                     "(3, '410', 2, 0, 0, '9'), (5, '220', 1, 0, 0, '')");
    auto d = gateway.LoadDisplay(3);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Name(), "Breast");
    EXPECT_EQ(d->DisplayID(), 3);
    EXPECT_FALSE(d->Default());
    ASSERT_EQ(d->Count(), 3);
    EXPECT_EQ(d->Item(1)->FieldNumber(), "390");
    EXPECT_TRUE(d->Item(1)->Invisible());
    EXPECT_FALSE(d->Item(1)->Protected());
    EXPECT_EQ(d->Item(2)->Default(), "9");
    EXPECT_EQ(d->Item(3)->FieldNumber(), "0400"); // leading zeros kept
    EXPECT_TRUE(d->Item(3)->Protected());
    EXPECT_EQ(d->Item(3)->Sequence(), 3);
    d->Item(1)->setInvisible(false);
    EXPECT_FALSE(d->Item(2)->Invisible()); // every position its own field

    // A display row without fields gives an object with a count of 0, whereas a missing display
    // row gives a null pointer.
    auto empty = gateway.LoadDisplay(4);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_EQ(empty->Name(), "Empty");
    EXPECT_EQ(gateway.LoadDisplay(5), nullptr); // fields but no display row
    // The return value is 0 for a loaded display and for a null one alike; the tables are not
    // checked afterwards.
    EXPECT_EQ(gateway.SaveDisplay(d), 0);
    EXPECT_EQ(gateway.SaveDisplay(nullptr), 0);
}

TEST_F(DisplayLoad, ANullInARowFails)
{
    registry.Execute("INSERT INTO Display VALUES (3, 'Breast')");
    // Invisible is NULL here. The load must raise an error rather than read it as false.
    registry.Execute("INSERT INTO displayfields VALUES (3, '390', 1, NULL, 0, '')");
    try {
        gateway.LoadDisplay(3);
        FAIL();
    } catch (const HLError &e) {
        EXPECT_EQ(e.number(), hl::PlatformError::InvalidUseOfNull);
    }
}
