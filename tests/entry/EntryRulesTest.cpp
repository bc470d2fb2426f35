// The entry window's rules that need no window: key classes, grid moves,
// prompting specifications, dates typed as numbers and the age at diagnosis.

#include "AgeAtDiagnosis.h"
#include "GridMoves.h"
#include "FieldPrompting.h"
#include "ValueKeys.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(EntryRules, KeyClassesLetThroughTheirCharactersAndBackspaceAlways)
{
    // Key 8 is the backspace. Class L goes by a stretch of the character table and not by letters
    // alone: '[' (91) and '`' (96) lie between Z and a and pass, while '{' (123), just after z,
    // does not. An empty class and the class X let the tested keys through.
    const struct {
        char key;
        const char *keyClass;
        bool passes;
    } cases[] = {
        {'5', "N", true},  {'A', "N", false}, {'/', "N", false}, {8, "N", true},
        {'A', "L", true},  {'Z', "L", true},  {'[', "L", true},  {'`', "L", true},
        {'5', "L", false}, {' ', "L", false}, {8, "L", true},    {'{', "L", false},
        {'5', "", true},   {'#', "", true},   {'A', "X", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeyFitsClass(c.key, QString::fromLatin1(c.keyClass)), c.passes)
            << "key " << int(c.key) << " class " << c.keyClass;
}

TEST(EntryRules, GridMovesStopAtTheEndsAndPagesByThePageSize)
{
    // A target of 0 means that there is no move to make. Paging is cut at the ends: from 23 a page
    // down would be 41 and becomes 40, from 18 a page up would be 0 and becomes 1. Only from the
    // end row itself is the answer 0, as it is in a grid whose last row is 0.
    const struct {
        GridMove move;
        int current, last, page, target;
    } cases[] = {
        {GridMove::Down, 5, 40, 18, 6},       {GridMove::Down, 40, 40, 18, 0},     {GridMove::Up, 1, 40, 18, 0},
        {GridMove::Up, 7, 40, 18, 6},         {GridMove::Home, 30, 40, 18, 1},     {GridMove::End, 3, 40, 18, 40},
        {GridMove::PageDown, 5, 40, 18, 23},  {GridMove::PageDown, 22, 40, 18, 40}, {GridMove::PageDown, 23, 40, 18, 40},
        {GridMove::PageDown, 40, 40, 18, 0},  {GridMove::PageUp, 30, 40, 18, 12},  {GridMove::PageUp, 19, 40, 18, 1},
        {GridMove::PageUp, 18, 40, 18, 1},    {GridMove::PageUp, 1, 40, 18, 0},    {GridMove::Down, 1, 0, 18, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GridMoveTarget(c.move, c.current, c.last, c.page), c.target)
            << "move " << int(c.move) << " from " << c.current;
}

TEST(EntryRules, PromptSpecificationsNameTheirLookupAndFirstArgument)
{
    // The name is upper-cased but the argument keeps its case. Of several arguments only the first
    // is kept, so "(place_deathtab, 3)" gives place_deathtab. The preload flag is set when that
    // argument is preload.
    const struct {
        const char *spec, *name, *argument;
        bool preload;
    } cases[] = {
        {"PRIMARYSITE(preload)", "PRIMARYSITE", "preload", true},
        {"SPECIALGENERIC(place_deathtab, 3)", "SPECIALGENERIC", "place_deathtab", false},
        {"COLLABLOOKUP(12)", "COLLABLOOKUP", "12", false},
        {"CollabLookup(4", "COLLABLOOKUP(4", "", false}, // no ")": the whole text is the name
        {"county", "COUNTY", "", false},
        {"", "", "", false},
    };
    for (const auto &c : cases) {
        const PromptSpec spec = ParsePromptSpec(QString::fromLatin1(c.spec));
        EXPECT_EQ(spec.name, QString::fromLatin1(c.name)) << c.spec;
        EXPECT_EQ(spec.firstArgument, QString::fromLatin1(c.argument)) << c.spec;
        EXPECT_EQ(spec.preload, c.preload) << c.spec;
    }
}

TEST(EntryRules, ADateTypedAsANumberIsLaidOutWithSlashes)
{
    EXPECT_EQ(LaidOutAsDate("03152005"), "03/15/2005");
    // Seven digits are taken as a date without its leading zero: 3152005 is read as 03152005. Text
    // with slashes, nine digits, letters and the empty text come back as they were.
    EXPECT_EQ(LaidOutAsDate("3152005"), "03/15/2005");
    EXPECT_EQ(LaidOutAsDate("03/15/2005"), "03/15/2005");
    EXPECT_EQ(LaidOutAsDate("031520051"), "031520051");
    EXPECT_EQ(LaidOutAsDate("March"), "March");
    EXPECT_EQ(LaidOutAsDate(""), "");
}

TEST(EntryRules, TheAgeReadsTheDatesInTheOrderOfTheLanguage)
{
    // The age counts completed years: born 15 March 1950, one is 49 on 14 March 2000 and 50 the
    // day after. With the month unknown the birth counts as 1 July, so 30 June 2000 still gives
    // 49. A diagnosis year of 9999 gives 999, and an empty birth date gives an empty age.
    const struct {
        const char *birth, *diagnosis;
        int language;
        const char *age;
    } cases[] = {
        {"03/15/1950", "03/14/2000", 1033, "49"},
        {"03/15/1950", "03/15/2000", 1033, "50"},
        {"99/99/1950", "06/30/2000", 1033, "49"}, // a missing birth month reads July 1st
        {"01/99/1950", "01/10/2000", 1033, "49"}, // a missing birth day reads the 15th
        {"03/15/1950", "03/15/9999", 1033, "999"},
        {"", "03/15/2000", 1033, ""},
        // Day first in Spanish: born 15 March, diagnosed 14 March and 3 April.
        {"15/03/1950", "14/03/2000", 1034, "49"},
        {"15/03/1950", "03/04/2000", 1034, "50"},
        {"99/99/1950", "30/06/2000", 1034, "49"},
        {"99/01/1950", "10/01/2000", 1034, "49"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AgeFromDates(c.birth, c.diagnosis, c.language), QString::fromLatin1(c.age))
            << c.birth << " " << c.diagnosis << " " << c.language;
    // Letters in the place of a number are thrown back to the caller, whereas an empty date simply
    // has no age.
    EXPECT_THROW(AgeFromDates("ab/15/1950", "03/15/2000", 1033), std::invalid_argument);
}
