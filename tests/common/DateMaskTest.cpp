// The date boxes' mask in its two forms: what typing shows in each, in both
// languages, and that an untouched or emptied box shows the empty mask.
#include "DateMask.h"

#include "MlStringModule.h"
#include "ProgramState.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Typing {
    const char *keys;
    const char *digitOnly;    // what a search window's box shows
    const char *digitOrBlank; // what an exchange window's box shows
};

const Typing Cases[] = {
    {"12312003", "12/31/2003", "12/31/2003"},
    {"123", "12/3_/____", "12/3_/____"},
    {"1a2b", "12/__/____", "12/__/____"},      // letters are refused
    {"1 3", "13/__/____", "13/__/____"},       // a blank is passed over
    {"1/2/2003", "1_/2_/2003", "1_/2_/2003"},  // "/" moves to the next part
    {"123456789012", "12/34/5678", "12/34/5678"}, // no more than the mask holds
    {"__1", "1_/__/____", "__/1_/____"},       // "_" leaves a place blank only where blanks are allowed
    {"1_2", "12/__/____", "1_/2_/____"},
};

} // namespace

TEST(DateMask, TypingShowsTheDigitsInTheMaskInBothLanguagesAndForms)
{
    for (const int language : {1033, 1034}) {
        TextLanguage = language;
        for (const DatePlaces places : {DatePlaces::DigitOnly, DatePlaces::DigitOrBlank}) {
            QLineEdit box;
            SetDateInputMask(&box, places);
            box.show();
            EXPECT_EQ(MaskedText(&box), EmptyDateMask);
            for (const Typing &t : Cases) {
                box.clear();
                QTest::keyClicks(&box, QString::fromLatin1(t.keys));
                const char *expected = places == DatePlaces::DigitOnly ? t.digitOnly : t.digitOrBlank;
                EXPECT_EQ(MaskedText(&box), QString::fromLatin1(expected))
                    << t.keys << " language " << language << " blanks " << (places == DatePlaces::DigitOrBlank);
            }
            box.clear();
            EXPECT_EQ(MaskedText(&box), EmptyDateMask);
        }
    }
    TextLanguage = 1033;
}
