// The export window's interlocks, driven by object name: ticks, focus
// rules, date and project checks, the format lock and key handling.
#include "ExchangeFixture.h"

#include "DateInputs.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "frmExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Checks how the export window's controls act on each other: which criteria may stay ticked
// together, what entering and leaving an input does, and what the language and preferences enable.
// Most rules hang on focus events, so open() shows and activates a real window, focus() moves
// between inputs and waits, and ticked() reads back the resulting boxes. Controls are looked up by
// object name, which makes those names part of what the tests depend on. Language and preferences
// are set before a window is built, and tests of ticks or initial state build one without showing
// it.
class ExportWindowTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        useLanguage(1033);
        // The project the number check is meant to find; the project test types 7 as a number
        // within range that has no row.
        RegistryConnection.Execute("INSERT INTO PROJECTS (PROJECTID, PROJECTNAME) VALUES (3, 'FOLLOW-UP')");
    }
    void TearDown() override
    {
        window.reset();
        ExchangeFixture::TearDown();
    }

    // Focus events reach the inputs only in an active window, so the helper waits for activation
    // and reports a timeout. A window from an earlier call is replaced.
    frmExport &open()
    {
        window = std::make_unique<frmExport>();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    // findChild gives null unless a child has both this name and the type T, so a renamed or
    // retyped control is reported by name.
    template <typename T>
    T *control(const char *name) const
    {
        T *c = window->findChild<T *>(name);
        EXPECT_TRUE(c) << name;
        return c;
    }
    QCheckBox *box(const char *name) const { return control<QCheckBox>(name); }
    QLineEdit *input(const char *name) const { return control<QLineEdit>(name); }
    // Moves the focus as a click or Tab would and lets the window settle.
    void focus(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        // Runs the event loop for a moment, so that focus changes the window itself makes in
        // response are done before the test looks.
        QTest::qWait(10);
    }
    // Sorted by name, because findChildren follows the object tree. Expected lists must be in
    // alphabetical order as well.
    QStringList ticked() const
    {
        QStringList names;
        for (QCheckBox *b : window->findChildren<QCheckBox *>())
            if (b->isChecked())
                names << b->objectName();
        names.sort();
        return names;
    }

    std::unique_ptr<frmExport> window;
};

TEST_F(ExportWindowTest, AllAbstractsClearsEveryOtherCriterion)
{
    open();
    focus(input("txtHosp"));
    // The boxes are never clicked here: entering an input ticks its box, and text left in it keeps
    // the box ticked.
    QTest::keyClicks(input("txtHosp"), "123");
    focus(input("mskDateCreatedFrom"));
    // Digits alone are typed and the mask supplies the slashes: 01012003 becomes 01/01/2003.
    QTest::keyClicks(input("mskDateCreatedFrom"), "01012003");
    focus(input("mskDateCreatedTo"));
    QTest::keyClicks(input("mskDateCreatedTo"), "12312003");
    focus(input("mskDxDateFrom"));
    QTest::keyClicks(input("mskDxDateFrom"), "01012003");
    focus(input("mskDxDateTo"));
    QTest::keyClicks(input("mskDxDateTo"), "12312003");
    // Moves out of the last To date, so that its leaving check has run before the ticks are read.
    focus(window->cmdSelect);
    EXPECT_EQ(ticked(), (QStringList{"chkDateCreated", "chkDxDate", "chkHosp"}));

    box("chkAll")->click();
    EXPECT_EQ(ticked(), QStringList{"chkAll"});
    for (const char *name : {"txtHosp", "txtAbstractor", "txtProject", "txtCaseID"})
        EXPECT_TRUE(input(name)->text().isEmpty()) << name;
    // A cleared date input still shows its mask, so it is compared with the blank mask and not
    // with an empty string.
    for (const char *name : {"mskDateCreatedFrom", "mskDateCreatedTo", "mskDateOffFrom", "mskDateOffTo", "mskDxDateFrom", "mskDxDateTo"})
        EXPECT_EQ(DateInputText(input(name)), "__/__/____") << name;
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join("|").toStdString();
}

TEST_F(ExportWindowTest, TicksKeepTheCriteriaThatCanGoTogether)
{
    window = std::make_unique<frmExport>(); // hidden: only the ticks act
    // Each case ticks the boxes in before, clicks one more and lists what must remain. In the
    // first, five boxes are ticked and chkCaseID is clicked: hospital, project and abstractor go,
    // while never exported and diagnosis date stay.
    const struct {
        const char *name;
        QStringList before;
        const char *click;
        QStringList after;
    } cases[] = {
        {"ids drop all but never exported and dx", {"chkOnlyUOff", "chkHosp", "chkProject", "chkDxDate", "chkAbstractor"},
         "chkCaseID", {"chkCaseID", "chkDxDate", "chkOnlyUOff"}},
        {"never exported drops the exported range", {"chkDateOff", "chkHosp"}, "chkOnlyUOff", {"chkHosp", "chkOnlyUOff"}},
        {"the exported range drops never exported", {"chkOnlyUOff"}, "chkDateOff", {"chkDateOff"}},
        {"never exported drops all", {"chkAll"}, "chkOnlyUOff", {"chkOnlyUOff"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window, so the ticks of the previous case are removed first.
        for (QCheckBox *b : window->findChildren<QCheckBox *>())
            b->setChecked(false);
        for (const QString &name : c.before)
            box(name.toLatin1())->setChecked(true);
        // No Select has run, so the button is enabled by hand; otherwise the check that the click
        // disables it would pass for nothing.
        window->cmdExport->setEnabled(true);
        box(c.click)->click();
        QTest::qWait(10);
        QStringList expected = c.after;
        expected.sort();
        EXPECT_EQ(ticked(), expected);
        EXPECT_FALSE(window->cmdExport->isEnabled()) << "a changed criterion must be selected again";
    }
}

TEST_F(ExportWindowTest, EnteringAnInputTicksItsBoxAndLeavingItEmptyUnticksIt)
{
    open();
    // Entering the abstractor input must also drop this tick.
    box("chkAll")->setChecked(true);
    focus(input("txtAbstractor"));
    EXPECT_EQ(ticked(), QStringList{"chkAbstractor"});
    focus(input("txtCaseID"));
    EXPECT_EQ(ticked(), QStringList{"chkCaseID"}) << "the empty abstractor input unticked its box";
    QTest::keyClicks(input("txtCaseID"), "5");
    // Order matters: ticking the ids keeps a diagnosis range, but entering a diagnosis date after
    // the ids drops them and clears their text.
    focus(input("mskDxDateFrom"));
    EXPECT_EQ(ticked(), QStringList{"chkDxDate"});
    EXPECT_TRUE(input("txtCaseID")->text().isEmpty());
}

TEST_F(ExportWindowTest, AToDateIsNeverEnteredBeforeItsFromDate)
{
    open();
    // With the From date still blank, the focus is sent back to it, and the range is ticked all
    // the same.
    focus(input("mskDateOffTo"));
    EXPECT_EQ(QApplication::focusWidget(), input("mskDateOffFrom"));
    EXPECT_TRUE(box("chkDateOff")->isChecked());

    QTest::keyClicks(input("mskDateOffFrom"), "01012003");
    focus(input("mskDateOffTo"));
    EXPECT_EQ(QApplication::focusWidget(), input("mskDateOffTo"));
    // Leaving the To date empty clears the From date and unticks the range.
    focus(window->cmdSelect);
    EXPECT_EQ(DateInputText(input("mskDateOffFrom")), "__/__/____");
    EXPECT_FALSE(box("chkDateOff")->isChecked());
}

TEST_F(ExportWindowTest, AnInvalidDateKeepsTheFocus)
{
    // The same impossible day 45 is typed in each language's order: 12/45/2002 for 1033 and
    // 45/12/2002 for 1034.
    for (int language : {1033, 1034}) {
        SCOPED_TRACE(language);
        // Set before open(), so that the window is built under this language.
        useLanguage(language);
        messages.clear();
        open();
        focus(input("mskDateCreatedFrom"));
        QTest::keyClicks(input("mskDateCreatedFrom"), language == 1033 ? "12452002" : "45122002");
        // Trying to leave triggers the check; the focus must end up back in the From date.
        focus(input("mskDateCreatedTo"));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, TextByNumber(1002));
        EXPECT_EQ(messages.shown()[0].title, TextByNumber(101));
        EXPECT_EQ(messages.shown()[0].icon(), MsgStyle::Critical);
        EXPECT_EQ(QApplication::focusWidget(), input("mskDateCreatedFrom"));

        // The day first in Spanish: 31/12/2002 is a date there.
        input("mskDateCreatedFrom")->setText(language == 1033 ? "12/31/2002" : "31/12/2002");
        focus(input("mskDateCreatedTo"));
        // Still the one message from before: the corrected date was accepted silently and the
        // focus could move on.
        EXPECT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(QApplication::focusWidget(), input("mskDateCreatedTo"));
    }
}

TEST_F(ExportWindowTest, OnlyAnExistingProjectFrom1To20IsKept)
{
    open();
    // 21 and 0 lie outside the range, 7 lies inside it but has no row in PROJECTS, and 3 passes
    // both checks.
    for (const char *typed : {"21", "0", "7", "3"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        focus(input("txtProject"));
        input("txtProject")->setText(typed);
        // The number is checked on leaving the input. A refused one is cleared, its box unticked
        // and text 1003 shown once.
        focus(window->cmdSelect);
        const bool kept = QString(typed) == "3";
        EXPECT_EQ(box("chkProject")->isChecked(), kept);
        EXPECT_EQ(input("txtProject")->text(), kept ? QString(typed) : QString());
        EXPECT_EQ(shownTexts(), kept ? QStringList() : QStringList{TextByNumber(1003)});
    }
}

TEST_F(ExportWindowTest, TypedLettersBecomeUpperCaseAndTheProjectTakesDigitsOnly)
{
    open();
    focus(input("txtHosp"));
    // keyClicks sends real key events, which setText would not, so the window's key handling takes
    // part.
    QTest::keyClicks(input("txtHosp"), "ab1c");
    EXPECT_EQ(input("txtHosp")->text(), "AB1C");
    focus(input("txtAbstractor"));
    QTest::keyClicks(input("txtAbstractor"), "xyz");
    EXPECT_EQ(input("txtAbstractor")->text(), "XYZ");
    focus(input("txtCaseID"));
    QTest::keyClicks(input("txtCaseID"), "1e2");
    EXPECT_EQ(input("txtCaseID")->text(), "1E2");
    focus(input("txtProject"));
    // The letter is swallowed and the digit after it still arrives.
    QTest::keyClicks(input("txtProject"), "a3");
    EXPECT_EQ(input("txtProject")->text(), "3");
}

TEST_F(ExportWindowTest, TheFormatFollowsTheLanguageAndTheConfigurationMayLockIt)
{
    // The language picks the ticked format: optAType for 1033, optCommaDelimited for 1034. The
    // preference then decides whether the other one can be chosen: F locks it under 1033 and D
    // under 1034, while the opposite pairs leave both enabled.
    const struct {
        int language;
        const char *preference;
        bool delimited, aEnabled, delimitedEnabled;
    } cases[] = {
        {1033, "F", false, true, false},
        {1033, "D", false, true, true},
        {1034, "D", true, false, true},
        {1034, "F", true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + c.preference);
        useLanguage(c.language);
        DefaultExportFormatPref = c.preference;
        // Built after the language and the preference are set, since the checks below read the
        // state the window starts in.
        window = std::make_unique<frmExport>();
        EXPECT_EQ(window->optCommaDelimited->isChecked(), c.delimited);
        EXPECT_EQ(window->optAType->isChecked(), !c.delimited);
        EXPECT_EQ(window->optAType->isEnabled(), c.aEnabled);
        EXPECT_EQ(window->optCommaDelimited->isEnabled(), c.delimitedEnabled);
        EXPECT_EQ(window->windowTitle(), TextByNumber(128));
        EXPECT_EQ(window->optCommaDelimited->text(), TextByNumber(1813));
        EXPECT_FALSE(window->cmdExport->isEnabled());
        EXPECT_FALSE(window->cmdPreview->isEnabled());
    }
}

TEST_F(ExportWindowTest, TheConfigurationMayWithholdAllAbstracts)
{
    // Only 2 withholds the box; 0 and 1 leave it enabled.
    for (int preference : {0, 1, 2}) {
        ExportAllPref = preference;
        window = std::make_unique<frmExport>();
        EXPECT_EQ(window->chkAll->isEnabled(), preference != 2) << preference;
    }
}
