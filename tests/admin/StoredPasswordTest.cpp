// The stored password form: salted hashes, and plain values of an earlier
// version verified exactly and handed back as a hash.
#include "StoredPassword.h"

#include <gtest/gtest.h>

TEST(StoredPassword, EveryHashHasASaltOfItsOwnAndNeverHoldsThePassword)
{
    const QString first = HashPassword("PW12"), second = HashPassword("PW12");
    EXPECT_NE(first, second);
    for (const QString &stored : {first, second}) {
        EXPECT_FALSE(stored.contains("PW12"));
        EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.toStdString();
        EXPECT_TRUE(IsPasswordHash(stored));
        EXPECT_TRUE(CheckPassword("PW12", stored).matches);
        EXPECT_TRUE(CheckPassword("PW12", stored).rewrite.isEmpty()) << "a hash is kept as it is";
    }
}

TEST(StoredPassword, EntriesAgainstHashesAndPlainValues)
{
    const QString hash = HashPassword("ABCD");
    struct Case {
        const char *entry;
        QString stored;
        bool upperCasePlain;
        bool matches;
    } cases[] = {
        {"ABCD", hash, false, true},
        {"abcd", hash, false, false},  // a hash keeps case
        {"ABCD ", hash, false, false}, // and blanks: the window trims before
        {"", hash, false, false},
        {"ABCD", "ABCD", false, true}, // plain, exact
        {"abcd", "ABCD", false, false},
        {"ABC", "ABCD", false, false},
        {"ABCD", "abcd", true, true}, // the administrator password ignores case
        {"ABCD", "abcd", false, false},
        {"$argon2id$", "$argon2id$", false, false}, // a broken hash verifies nothing
    };
    for (const Case &c : cases) {
        const PasswordCheck check = CheckPassword(c.entry, c.stored, c.upperCasePlain);
        const std::string where = std::string(c.entry) + " against " + c.stored.left(12).toStdString();
        EXPECT_EQ(check.matches, c.matches) << where;
        const bool plainMatch = c.matches && !IsPasswordHash(c.stored);
        EXPECT_EQ(!check.rewrite.isEmpty(), plainMatch) << where;
        if (plainMatch) {
            EXPECT_TRUE(IsPasswordHash(check.rewrite));
            EXPECT_TRUE(CheckPassword(c.entry, check.rewrite).matches) << "the rewrite holds the entry";
        }
    }
}
