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

// A click into the box: past the first empty place the cursor goes back to
// it, so the digits typed next fill the date from its start.
TEST(DateMask, AClickPastTheFirstBlankStartsTypingThere)
{
    struct Case {
        const char *before; // typed first
        bool clickAtRight;  // at the box's right end, else at its left end
        const char *typedAfter;
        const char *shown;
    } cases[] = {
        {"", true, "01012001", "01/01/2001"},   // an empty box clicked in its middle or end
        {"12", true, "312003", "12/31/2003"},   // goes on after what was typed
        {"12312003", true, "", "12/31/2003"},   // a full box: the click stays
        {"12312003", false, "0", "02/31/2003"}, // a typed place is overwritten where clicked
        {"", false, "0101", "01/01/____"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.before) + (c.clickAtRight ? " right" : " left"));
        QLineEdit box;
        SetDateInputMask(&box, DatePlaces::DigitOnly);
        box.resize(200, box.sizeHint().height());
        box.show();
        QTest::keyClicks(&box, QString::fromLatin1(c.before));
        const QPoint at(c.clickAtRight ? box.width() - 4 : 2, box.height() / 2);
        QTest::mouseClick(&box, Qt::LeftButton, {}, at);
        QTest::keyClicks(&box, QString::fromLatin1(c.typedAfter));
        EXPECT_EQ(MaskedText(&box), QString::fromLatin1(c.shown));
    }

    // A box without a mask keeps the click where it landed.
    QLineEdit plain;
    StartTypingAtFirstBlank(&plain);
    plain.resize(200, plain.sizeHint().height());
    plain.show();
    QTest::keyClicks(&plain, "abc");
    QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(2, plain.height() / 2));
    QTest::keyClicks(&plain, "x");
    EXPECT_EQ(plain.text(), "xabc");
}
