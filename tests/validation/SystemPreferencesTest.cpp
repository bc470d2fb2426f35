// The System Preferences window driven by its controls: opening and closing,
// the change marks and the save question, reduced mode with an abstract
// open, the review of the edit activity, the date bounds, the commands and
// the change of edit set with its carried-over options.
#include "BridgeFixture.h"

#include "BoundDates.h"
#include "BridgeState.h"
#include "Catalogue.h"
#include "ConfigStore.h"
#include "DateMask.h"
#include "Description.h"
#include "EngineLibrary.h"
#include "MetafileWriter.h"
#include "MlStringModule.h"
#include "PreferencesTab.h"
#include "ProgramState.h"
#include "frmEdSetOptions.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QDir>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// The window with the two windows it opens recorded instead of shown.
class PreferencesWindow : public frmEdSetOptions
{
public:
    using frmEdSetOptions::frmEdSetOptions;
    // Counters raised by the two overrides below. A test reads them after a click to learn whether
    // the window asked for one of its further windows.
    int individualShown = 0, reviewShown = 0;

protected:
    void ShowIndividualEdits() override { ++individualShown; }
    void ShowEditActivity() override { ++reviewShown; }
};

// Searches from index 1 and gives 0 when no edit has the name, so 0 means "not found". Tests index
// EditList with the result directly, which makes it a precondition that the named edit is in the
// loaded set. Only the list's names are trimmed, so pass the name without outer blanks.
int editNamed(const QString &name)
{
    for (int i = 1; i < EditList.size(); ++i)
        if (EditList[i].EditName.trimmed() == name)
            return i;
    return 0;
}

// A column name cannot be bound as an SQL parameter, so it is put into the statement text, while
// the configuration name is bound. That lets a caller pass a column already in double quotes, as
// the save test does for Desc.
QVariant stored(const char *column, const QString &config = QStringLiteral("Default"))
{
    return RegistryConnection.scalar(QStringLiteral("SELECT %1 FROM Preferences WHERE ConfigName = ?").arg(column),
                                     {config});
}

} // namespace

class SystemPreferences : public BridgeFixture
{
protected:
    void SetUp() override
    {
        BridgeFixture::SetUp();
        startEngine();
        // A failed ASSERT in SetUp keeps the test body from running, so each test can rely on
        // starting from the Default configuration.
        ASSERT_EQ("Default", CurrentConfig.ConfigName.toStdString());
    }
    // Runs the record edits once, so that the engine has results to review.
    void openAbstract()
    {
        putAbstract();
        subsystems::validation().LoadAbstractIntoEngine(0);
        // Tests call openAbstract before they construct the window meant to find an abstract open;
        // the reduced mode test checks the disabled controls straight after construction.
        AbstractOpen = true;
    }
};

TEST_F(SystemPreferences, OpeningAndClosingWithNoChangeAsksNothing)
{
    // The window is not shown: click() works on a hidden button as long as it is enabled, and
    // result() tells afterwards how the window was closed.
    PreferencesWindow window;
    EXPECT_EQ(TextByNumber(891) + " Default", window.windowTitle());
    EXPECT_EQ(2, window.SSTab1->currentIndex());
    EXPECT_EQ(QStringList({"V&etra options", TextByNumber(228), TextByNumber(227)}),
              QStringList({window.SSTab1->tabText(0), window.SSTab1->tabText(1), window.SSTab1->tabText(2)}));
    EXPECT_EQ("Default", window.cmbConfig->currentText().toStdString());
    EXPECT_EQ(stored("Desc").toString(), window.txtDesc->text());
    EXPECT_EQ("NAACCR 11 Edits", window.txtEditSets2->text().toStdString());
    // The choice is held twice, in a combo box and in a text box, and the two must agree once the
    // form is filled.
    EXPECT_EQ(window.cmbDisplay->currentText(), window.txtDisplay->text());
    EXPECT_TRUE(window.cbDefault->isChecked());
    // The mark of the default configuration can be seen but not taken off here.
    EXPECT_FALSE(window.cbDefault->isEnabled());
    // Filling the controls while the window opens must not count as a change. If one of these
    // marks stayed set, the close below could ask about saving although the user touched nothing.
    EXPECT_FALSE(window.OptionsChanged);
    EXPECT_FALSE(window.EditSetChanged);
    EXPECT_FALSE(CurrentConfig.Changed);
    EXPECT_TRUE(window.cmdNew->isEnabled());

    window.cmdClose->click();
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join(" | ").toStdString();
    EXPECT_EQ(QDialog::Accepted, window.result());
    EXPECT_EQ("Default", CurrentConfig.ConfigName.toStdString());
    EXPECT_FALSE(CurrentConfig.Changed);
}

// Spanish has the longest captions: the window still fits a screen 1024
// pixels wide (with room for its frame), and on every tab each caption has
// the room it asks for.
TEST_F(SystemPreferences, InSpanishTheWindowFitsA1024PixelScreenWithNoCaptionCut)
{
    // Both globals are set before the window is constructed, so that its captions are built and
    // measured in Spanish.
    TextLanguage = LanguageID = 1034;
    {
        // The inner block destroys the window before the language is put back.
        PreferencesWindow window;
        window.show();
        // Layout happens in the event loop; without this pass the widths read below would not be
        // the final ones.
        QCoreApplication::processEvents();
        // 1010 leaves 14 of the 1024 pixels for the window frame.
        EXPECT_LE(window.width(), 1010);
        for (int tab = 0; tab < window.SSTab1->count(); ++tab) {
            // The controls of a tab are visible only while it is the current one, and the checks
            // below skip hidden controls, so each tab is brought to the front first.
            window.SSTab1->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            QWidget *page = window.SSTab1->widget(tab);
            for (QAbstractButton *b : page->findChildren<QAbstractButton *>()) {
                // A push button needs room for its text (the help buttons are
                // narrower than a push button's usual width); a box or an
                // option button for its mark and its text.
                const int needed = qobject_cast<QPushButton *>(b)
                                       ? b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&'))
                                       : b->sizeHint().width();
                if (b->isVisible()) {
                    EXPECT_GE(b->width(), needed) << b->objectName().toStdString();
                }
            }
            for (QGroupBox *g : page->findChildren<QGroupBox *>()) {
                if (g->isVisible()) {
                    EXPECT_GE(g->width(), g->minimumSizeHint().width()) << g->objectName().toStdString();
                }
            }
            for (QLabel *l : page->findChildren<QLabel *>()) {
                // A label with word wrap may be narrower than its hint, since its text goes on to
                // another line; only single-line labels can be cut this way.
                if (l->isVisible() && !l->wordWrap()) {
                    EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
                }
            }
        }
    }
    // The language globals outlive this test, so they go back to English for the tests that
    // follow. The EXPECT checks above do not leave the function on failure, so this line is still
    // reached.
    TextLanguage = LanguageID = 1033;
}

TEST_F(SystemPreferences, CloseAsksAboutAChangeAndThenDropsWhatWasNotSaved)
{
    PreferencesWindow window;
    window.cbSkipEmpty->click();
    EXPECT_TRUE(window.OptionsChanged);
    EXPECT_TRUE(CurrentConfig.Changed);

    const QString question = "Default\n\n" + TextByNumber(888) + "\n" + TextByNumber(889);
    // The answer is prepared before the click because the question is put and answered within the
    // click itself.
    messages.answer(MsgAnswer::Cancel);
    window.cmdClose->click();
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ(question, messages.shown()[0].text);
    EXPECT_EQ(TextByNumber(890), messages.shown()[0].title);
    EXPECT_EQ(MsgStyle::YesNoCancel, messages.shown()[0].buttons());
    EXPECT_NE(QDialog::Accepted, window.result()); // still open
    // The controls are written to CurrentConfig before the question is answered: cbSkipEmpty gives
    // 1 in RunFlags even though Cancel leaves the window open.
    EXPECT_EQ(1, CurrentConfig.RunFlags);           // applied all the same

    messages.clear();
    messages.answer(MsgAnswer::No);
    window.cmdClose->click();
    EXPECT_EQ(1, messages.shown().size());
    EXPECT_EQ(QDialog::Accepted, window.result());
    // Answering No reloads the configuration, which takes RunFlags from 1 back to 0; the next
    // check shows that the row itself was not written.
    EXPECT_EQ(0, CurrentConfig.RunFlags); // the stored default row is in force again
    EXPECT_EQ(0, stored("SkipEmpty").toInt());
}

TEST_F(SystemPreferences, SaveStoresTheOptionsAndTheFollowingCloseAsksNothing)
{
    PreferencesWindow window;
    // These clicks give the numbers checked below: cbSkipFail alone makes RunFlags 2, and Check1
    // with Check3 makes the staging preference 5.
    window.cbSkipFail->click();
    window.Check1->click();
    window.Check3->click();
    window.txtDesc->setText("Registry edits");
    window.cmdSave->click();
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join(" | ").toStdString();
    EXPECT_EQ(TextByNumber(922) + " Default", window.windowTitle());
    EXPECT_NE(0, stored("SkipFail").toInt());
    EXPECT_EQ(5, stored("CSCalculation").toInt());
    EXPECT_EQ("Registry edits", stored("\"Desc\"").toString().toStdString());
    // A set mark is stored as -1, not 1.
    EXPECT_EQ(-1, stored("TVDefault").toInt()); // cbDefault kept the mark
    EXPECT_FALSE(CurrentConfig.Changed);
    EXPECT_FALSE(window.OptionsChanged);

    window.cmdClose->click();
    EXPECT_TRUE(messages.shown().isEmpty());
    // Close reads the configuration back from its row, so the 2 here and the 5 below also show
    // that what was saved can be loaded again.
    EXPECT_EQ(2, CurrentConfig.RunFlags); // the saved row reloaded
    EXPECT_EQ(5, CSCalculationPref);
}

TEST_F(SystemPreferences, SaveAsNewNameThenChooseTheOtherConfiguration)
{
    PreferencesWindow window;
    window.cbSuppressWarn->click();
    window.UpperDXDt->setText("12/31/2009");
    messages.onShow = nullptr;
    // The save-as dialog is modal: answer it as it opens.
    QTimer::singleShot(0, [] {
        // The click on cmdSaveAs does not return until the dialog is answered, so the answer is
        // queued beforehand and runs in the dialog's own event loop. The test holds no pointer to
        // the dialog and finds it by object name among the visible top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmSaveConfig" && w->isVisible()) {
                w->findChild<QLineEdit *>("ConfigName")->setText("Strict");
                w->findChild<QPushButton *>("cmdOK")->click();
            }
    });
    window.cmdSaveAs->click();
    EXPECT_EQ(TextByNumber(891) + " Strict", window.windowTitle());
    EXPECT_EQ("Strict", window.cmbConfig->currentText().toStdString());
    EXPECT_EQ(128, stored("SuppressWarn", "Strict").toInt());
    // The bound is stored as digits alone: "12/31/2009" becomes "12312009". The slashes come back
    // when the configuration is shown again further down.
    EXPECT_EQ("12312009", stored("UpperDXDt", "Strict").toString().toStdString());
    // Saving under a new name does not make the new configuration the default one.
    EXPECT_EQ(0, stored("TVDefault", "Strict").toInt());
    EXPECT_FALSE(CurrentConfig.Changed);

    // The other configuration, chosen from the refilled list, is loaded and shown.
    window.cmbConfig_DropDown();
    // The two entries are Default and the Strict just saved.
    ASSERT_EQ(2, window.cmbConfig->count());
    // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // test emits the signal itself to reach the window's handler.
    window.cmbConfig->activated(window.cmbConfig->findText("Default"));
    EXPECT_EQ("Default", CurrentConfig.ConfigName.toStdString());
    EXPECT_FALSE(window.cbSuppressWarn->isChecked());
    // cbDefault follows the configuration shown: marked for Default here, unmarked for Strict
    // below.
    EXPECT_TRUE(window.cbDefault->isChecked());
    window.cmbConfig->activated(window.cmbConfig->findText("Strict"));
    EXPECT_TRUE(window.cbSuppressWarn->isChecked());
    EXPECT_EQ("12/31/2009", window.UpperDXDt->text().toStdString());
    EXPECT_FALSE(window.cbDefault->isChecked());
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join(" | ").toStdString();
}

TEST_F(SystemPreferences, SaveAsCancelledKeepsTheNameAndClearsTheMark)
{
    PreferencesWindow window;
    window.cbRunOnOpen->click();
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmSaveConfig" && w->isVisible())
                w->findChild<QPushButton *>("cmdCancel")->click();
    });
    window.cmdSaveAs->click();
    EXPECT_EQ("Default", CurrentConfig.ConfigName.toStdString());
    // Cancelling the dialog clears the change mark too, which is why the close below asks nothing.
    // The row count of 1 shows that no configuration was added.
    EXPECT_FALSE(CurrentConfig.Changed);
    EXPECT_EQ(1, RegistryConnection.scalar("SELECT COUNT(*) FROM Preferences").toInt());
    window.cmdClose->click();
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(SystemPreferences, NewWithUnsavedChangesOnlyOffersSaveAsThenStartsUntitled)
{
    PreferencesWindow window;
    // This unsaved change is what makes cmdNew ask instead of clearing the form.
    window.cbSkipEmpty->click();
    messages.answer(MsgAnswer::No);
    window.cmdNew->click();
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ("Do you wish to save changes as a new configuration name?", messages.shown()[0].text.toStdString());
    EXPECT_EQ("Default", window.cmbConfig->currentText().toStdString()); // nothing cleared
    EXPECT_TRUE(window.cbSkipEmpty->isChecked());

    // The test takes the mark off by hand; with OptionsChanged false, cmdNew goes on to clear the
    // form.
    window.OptionsChanged = false;
    window.cmdNew->click();
    EXPECT_EQ(TextByNumber(891) + " Untitled", window.windowTitle());
    EXPECT_TRUE(window.cmbConfig->currentText().isEmpty());
    EXPECT_TRUE(window.txtDesc->text().isEmpty());
    // A new configuration starts from set values, not from an empty form: the lower birth date is
    // filled in and cbRunOnOpen is marked, while the description and cbSkipEmpty are cleared.
    EXPECT_EQ("01/01/1973", window.LowerBDt->text().toStdString());
    EXPECT_FALSE(window.cbSkipEmpty->isChecked());
    EXPECT_TRUE(window.cbRunOnOpen->isChecked());
    // An untitled configuration counts as changed from the start, before the user sets anything.
    EXPECT_TRUE(CurrentConfig.Changed);
    EXPECT_TRUE(window.OptionsChanged);
}

TEST_F(SystemPreferences, WithAnAbstractOpenCloseAppliesAndReloadsNothing)
{
    openAbstract();
    // This value exists only in memory, so a reload from the stored row would overwrite it. The
    // last check of the test finds it still there.
    CurrentConfig.LowerBDt = "02/02/1999"; // differs from the stored row
    PreferencesWindow window;
    // With an abstract open, the controls that save, remove or switch a configuration, or change
    // the edit set or display, are disabled; the edit options checked below stay usable.
    for (QWidget *w : std::initializer_list<QWidget *>{window.cmdNew, window.cmdSave, window.cmdSaveAs,
                                                      window.cmdRemove, window.cmbEditSets, window.cmbDisplay,
                                                      window.cmbConfig, window.txtDesc})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(window.cbSkipFail->isEnabled());
    EXPECT_TRUE(window.cmdIndividualEdits->isEnabled());
    window.cbSkipFail->click();
    window.cmdIndividualEdits->click();
    EXPECT_EQ(1, window.individualShown);
    window.cmdClose->click();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(QDialog::Accepted, window.result());
    // Applying the click on cbSkipFail would have given 2, as in the save test; 0 shows that Close
    // left the click out.
    EXPECT_EQ(0, CurrentConfig.RunFlags);
    EXPECT_EQ("02/02/1999", CurrentConfig.LowerBDt.toStdString());
}

TEST_F(SystemPreferences, ReviewEditActivityAsksByMarkAndCancelStillApplies)
{
    {
        // No edits have been run for an abstract yet, so the click gives a message and opens no
        // review. The block ends this window before openAbstract changes the state.
        PreferencesWindow window;
        window.cmdResults->click();
        ASSERT_EQ(1, messages.shown().size());
        EXPECT_EQ(TextByNumber(911), messages.shown()[0].text);
        EXPECT_EQ(TextByNumber(912), messages.shown()[0].title);
        EXPECT_EQ(0, window.reviewShown);
    }
    openAbstract();
    const QString question = TextByNumber(915) + "\n" + TextByNumber(916) + "\n" + TextByNumber(917);
    // Cancel opens no review, No opens it on the results already there, and Yes runs the edits
    // again first. "ran" is the expected outcome of that run.
    struct Case {
        MsgAnswer answer;
        int reviews;
        bool ran;
    } cases[] = {{MsgAnswer::Cancel, 0, false}, {MsgAnswer::No, 1, false}, {MsgAnswer::Yes, 1, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.answer));
        // A count of errors cannot be negative, so -5 can be left at the end only if no run took
        // place.
        EditErrorCount = -5; // what a run overwrites
        messages.clear();
        // Each round starts from 0. Otherwise the second window would begin with the 1 left by the
        // first, and the click would take the mark off instead of setting it.
        CurrentConfig.RunFlags = 0;
        PreferencesWindow window;
        window.cbSkipEmpty->click();
        messages.answer(c.answer);
        window.cmdResults->click();
        // At least one message, not exactly one: the question must come first, and further
        // messages do not fail the test.
        ASSERT_LE(1, messages.shown().size());
        EXPECT_EQ(question, messages.shown()[0].text);
        EXPECT_EQ(MsgStyle::YesNoCancel, messages.shown()[0].buttons());
        EXPECT_EQ(c.reviews, window.reviewShown);
        EXPECT_EQ(1, CurrentConfig.RunFlags); // applied after every answer
        // The options have been applied, so the mark is off even after Cancel.
        EXPECT_FALSE(window.OptionsChanged);
        EXPECT_EQ(c.ran, EditErrorCount != -5);
    }

    // Nothing changed: the review opens without a question.
    messages.clear();
    PreferencesWindow window;
    window.cmdResults->click();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(1, window.reviewShown);
}

TEST(BoundDates, TheDisplayOrderOfTheLanguageIsChecked)
{
    // Result 0 means no fault, 926 a date that is not complete, 927 a month and 928 a day out of
    // range. English reads the month first, Spanish the day, so "12/31/2003" in Spanish has month
    // 31 and gives 927. The day is held against 31 whatever the month, which is why "02/31/2003"
    // gives 0.
    struct Case {
        int language;
        const char *text;
        int fault;
    } cases[] = {
        {1033, "02/31/2003", 0},   {1033, "13/01/2003", 927}, {1033, "00/15/2003", 927}, {1033, "01/00/2003", 928},
        {1033, "01/32/2003", 928}, {1033, "01/01/203", 926},  {1033, "//", 926},         {1034, "31/12/2003", 0},
        {1034, "12/31/2003", 927}, {1034, "00/12/2003", 928},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        LanguageID = c.language;
        EXPECT_EQ(c.fault, BoundDateFault(c.text));
    }
    // LanguageID is global and the last rows left it at Spanish.
    LanguageID = 1033;
    // The title number is 928 plus the number of the box; box 2, UpperDXDt, gets 930 in the test
    // of a refused bound below.
    EXPECT_EQ(929, BoundDateTitle(1));
    EXPECT_EQ(931, BoundDateTitle(3));
}

TEST_F(SystemPreferences, TheDateBoundBoxesTakeTheProgramsOneDateMask)
{
    PreferencesWindow window;
    // The expected mask is taken from SetDateInputMask and not written out here, so the test keeps
    // holding if the shared mask changes, as long as the boxes follow it.
    QLineEdit shared;
    SetDateInputMask(&shared, DatePlaces::DigitOnly);
    for (QLineEdit *box : {window.LowerBDt, window.UpperDXDt, window.UpperFUDt}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->inputMask(), shared.inputMask());
    }
}

TEST_F(SystemPreferences, ADateBoundOutOfRangeIsRefusedUntilCorrected)
{
    PreferencesWindow window;
    // The bound is checked when its box loses focus, and focus moves properly only in a shown,
    // active window. Most other tests here can leave the window hidden.
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.SSTab1->setCurrentIndex(0);
    window.UpperDXDt->setFocus();
    // Typing starts at the first place of the mask, which steps over the slashes: the eight digits
    // "13012003" read "13/01/2003".
    window.UpperDXDt->setCursorPosition(0);
    QTest::keyClicks(window.UpperDXDt, "13012003");
    EXPECT_EQ("13/01/2003", window.UpperDXDt->text().toStdString());
    EXPECT_TRUE(CurrentConfig.Changed);
    window.UpperFUDt->setFocus(); // leaving the box checks it
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ(TextByNumber(927), messages.shown()[0].text);
    EXPECT_EQ(TextByNumber(930), messages.shown()[0].title);
    // After a refusal only the faulty box stays enabled and it gets the focus back, so the user
    // cannot move on to another bound first.
    EXPECT_TRUE(window.UpperDXDt->isEnabled());
    EXPECT_FALSE(window.LowerBDt->isEnabled());
    EXPECT_FALSE(window.UpperFUDt->isEnabled());
    EXPECT_TRUE(window.UpperDXDt->hasFocus());

    // Neither Close nor Save applies or stores the refused bound.
    messages.clear();
    window.cmdClose->click();
    window.cmdSave->click();
    // Close and Save each check the bound again and each give one message, hence two.
    EXPECT_EQ(2, messages.shown().size());
    EXPECT_NE(QDialog::Accepted, window.result());
    EXPECT_NE("13/01/2003", CurrentConfig.UpperDXDt.toStdString());
    EXPECT_TRUE(stored("UpperDXDt").toString().isEmpty());

    messages.clear();
    window.UpperDXDt->setCursorPosition(0);
    QTest::keyClicks(window.UpperDXDt, "12312010");
    // Calls the check directly, with 2 for UpperDXDt, instead of moving the focus. True means the
    // bound was accepted, and the other boxes are enabled again.
    EXPECT_TRUE(window.DateBox_LostFocus(2));
    EXPECT_TRUE(window.LowerBDt->isEnabled());
    window.cmdSave->click();
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join(" | ").toStdString();
    EXPECT_EQ("12312010", stored("UpperDXDt").toString().toStdString());
}

TEST_F(SystemPreferences, PreferenceChoicesWriteTheirSettingAndMarkOnlyRealChanges)
{
    PreferencesWindow window;
    PreferencesTab &tab = *window.tabPreferences;
    // Starting from 2 makes the first row a real change, since optAgeDx[2] writes 3; ShowSettings
    // brings the option buttons in line with the new value.
    AutoFillAgePref = 2;
    tab.ShowSettings();
    // The expected marks are worked out while the table is built, before any click, so
    // "!AutoFillVendorPref" looks at the value before the change. Row order matters: the second
    // row repeats the first choice to show that choosing the same again marks nothing. The written
    // value is not uniformly the index: optAgeDx[2] writes 3, optProtectExport[2] writes 2.
    struct Case {
        QRadioButton *choice;
        bool marks;
        std::function<bool()> holds;
    } cases[] = {
        {tab.optAgeDx[2], true, [] { return AutoFillAgePref == 3; }},
        {tab.optAgeDx[2], false, [] { return AutoFillAgePref == 3; }},
        {AutoFillAbstractorPref ? tab.optAbstractorAutoYes : tab.optAbstractorAutoNo, false, [] { return true; }},
        {tab.optVendorAutoYes, !AutoFillVendorPref, [] { return AutoFillVendorPref; }},
        {tab.optProtectExport[2], ExportAllPref != 2, [] { return ExportAllPref == 2; }},
        {tab.optDtCaseCompleted[0], !ChangeDtCaseCompletedPref, [] { return ChangeDtCaseCompletedPref; }},
        {tab.optDtCaseCompleted[0], false, [] { return ChangeDtCaseCompletedPref; }},
        {tab.optEditFollowsDisplay[1], true, [] { return !SelectFolderPref; }}, // always marks
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice->objectName().toStdString());
        // Both marks are cleared in each round, so that a mark found afterwards comes from this
        // click alone.
        window.OptionsChanged = CurrentConfig.Changed = false;
        c.choice->click();
        EXPECT_EQ(c.marks, window.OptionsChanged);
        EXPECT_EQ(c.marks, CurrentConfig.Changed);
        EXPECT_TRUE(c.holds());
    }

    // The three boxes show the low three bits of the preference: 7 marks them all, and 5 marks
    // Check1 and Check3 without Check2. The value 8 lies above those bits and shows no mark, just
    // as 0 does.
    const struct {
        int pref;
        bool check1, check2, check3;
    } staging[] = {{5, true, false, true}, {8, false, false, false}, {7, true, true, true}, {0, false, false, false}};
    for (const auto &s : staging) {
        CSCalculationPref = s.pref;
        // Refills the form from the global just set; the opposite way, from the boxes to the
        // stored value, is covered by the save test.
        window.FillForm();
        EXPECT_EQ(s.check1, window.Check1->isChecked()) << s.pref;
        EXPECT_EQ(s.check2, window.Check2->isChecked()) << s.pref;
        EXPECT_EQ(s.check3, window.Check3->isChecked()) << s.pref;
    }
}

TEST_F(SystemPreferences, FoldersComeFromTheSettingsAndADriveIsCheckedByItsKind)
{
    const QString dbFolder = QDir(root.path()).filePath("data");
    const QString backupFolder = QDir(root.path()).filePath("backup");
    ASSERT_TRUE(QDir().mkpath(dbFolder) && QDir().mkpath(backupFolder));
    // Both settings are made before the window is constructed, because the tab shows them in its
    // text boxes as it opens.
    DefaultDbFolder = dbFolder;
    DefaultBackupFolder = backupFolder;
    PreferencesWindow window;
    PreferencesTab &tab = *window.tabPreferences;
    EXPECT_EQ(dbFolder, tab.txtDefDB->text());
    EXPECT_EQ(backupFolder, tab.txtDefBK->text());
    // isHidden() is used because the window is not shown: isVisible() would be false for its
    // controls in any case, whether or not cbBrws had revealed them.
    EXPECT_TRUE(tab.Drive1->isHidden());
    tab.cbBrws->click();
    EXPECT_FALSE(tab.Drive1->isHidden());
    EXPECT_FALSE(tab.Dir1->isHidden());

    // A drive with nothing behind it is refused for the database and fails for the backup.
    tab.Drive1->addItem("/no/such/drive", "/no/such/drive");
    // The added entry is the last one in the list, hence count() - 1. The change handler is then
    // called by hand.
    tab.Drive1->setCurrentIndex(tab.Drive1->count() - 1);
    tab.Drive1_Change();
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ("Drive is not allowed.", messages.shown()[0].text.toStdString());
    EXPECT_EQ(TextByNumber(894), messages.shown()[0].title);
    EXPECT_EQ(dbFolder, DefaultDbFolder);
    // The refused drive does not stay selected, and neither the setting nor the change mark is
    // touched.
    EXPECT_NE("/no/such/drive", tab.Drive1->currentData().toString().toStdString());
    EXPECT_FALSE(window.OptionsChanged);

    messages.clear();
    tab.Drive2->addItem("/no/such/drive", "/no/such/drive");
    tab.Drive2->setCurrentIndex(tab.Drive2->count() - 1);
    tab.Drive2_Change();
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ(TextByNumber(897) + " /no/such/drive (" + TextByNumber(899) + ") " + TextByNumber(906),
              messages.shown()[0].text);
    EXPECT_EQ(TextByNumber(907), messages.shown()[0].title);
    EXPECT_EQ(backupFolder, DefaultBackupFolder);

    // A folder chosen in a list is the setting at once and is stored with the next save.
    window.OptionsChanged = CurrentConfig.Changed = false;
    const QString other = QDir(root.path()).filePath("program");
    EXPECT_TRUE(tab.Dir1_Change(other));
    EXPECT_EQ(other, DefaultDbFolder);
    EXPECT_EQ(other, tab.txtDefDB->text());
    EXPECT_TRUE(window.OptionsChanged && CurrentConfig.Changed);
    window.cmdSave->click();
    // The folders are kept in DBOption and not in the configuration's row in Preferences, yet the
    // same Save writes them, including the backup folder that was not changed.
    EXPECT_EQ(other, RegistryConnection.scalar("SELECT defaultdb FROM DBOption").toString());
    EXPECT_EQ(backupFolder, RegistryConnection.scalar("SELECT defaultbk FROM DBOption").toString());
}

// A metafile whose second edit set holds two edits of the first.
class EditSetChange : public SystemPreferences
{
protected:
    void SetUp() override
    {
        // Calls the base fixture directly and passes over SystemPreferences::SetUp, so that the
        // engine is started below with the metafile built here instead of the usual one.
        BridgeFixture::SetUp();
        QFile sample(QDir(TAVRIN_SOURCE_DIR).filePath("data/vetra/TAVRIN11.desc"));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        // The sample description gets one more line that defines "Short Set" from two edits the
        // first set already has, so their names occur in both sets.
        const std::string description =
            sample.readAll().toStdString() + "editset \"Short Set\" \"Sex (NAACCR)\" \"Grade (NAACCR)\"\n";
        const QString metafile = QDir(root.path()).filePath("TWOSETS.RMF");
        metabuild::writeFile(metafile.toStdString(), metabuild::buildMetafile(metabuild::parseDescription(description)));
        // Cleared first, so that a true value in the ASSERT below can come only from this
        // InitEdits call.
        EngineReady = false;
        subsystems::validation().InitEdits(metafile);
        ASSERT_TRUE(EngineReady) << shownTexts().join(" | ").toStdString();
        // The list of names is one longer than the number of edit sets; the combo box in the next
        // test shows two entries.
        ASSERT_EQ(3, CurrentConfig.EditSetNames.size());
    }
};

TEST_F(EditSetChange, TheOptionsOfTheSetLeftCarryOverToEditsOfTheSameName)
{
    // An edit without options of its own holds 512, as the checks further down show. Both 8 and 0
    // differ from it, so the first message counts 2 edits. Only "Sex (NAACCR)" is also in Short
    // Set, so the second message counts 1 carried over.
    EditList[editNamed("Sex (NAACCR)")].OptionWord = 8;
    EditList[editNamed("Primary Site (NAACCR)")].OptionWord = 0;
    PreferencesWindow window;
    ASSERT_EQ(2, window.cmbEditSets->count());

    messages.answer(MsgAnswer::Yes);
    window.cmbEditSets->setCurrentIndex(1);
    window.cmbEditSets->activated(1);
    ASSERT_EQ(2, messages.shown().size());
    EXPECT_EQ(TextByNumber(883) + " 2" + TextByNumber(884) + "\n\n" + TextByNumber(885), messages.shown()[0].text);
    EXPECT_EQ(TextByNumber(886) + " 1" + TextByNumber(887), messages.shown()[1].text);
    EXPECT_EQ("Short Set", CurrentConfig.EditSetName.toStdString());
    EXPECT_EQ(1, CurrentConfig.EditSetIndex);
    EXPECT_EQ(2, CurrentConfig.EditCount);
    // The list was filled anew with the other set, so each edit is looked up by name again; its
    // earlier index no longer holds.
    EXPECT_EQ(8, EditList[editNamed("Sex (NAACCR)")].OptionWord);
    // This edit had no options in the set that was left, so it keeps the 512 it was loaded with.
    EXPECT_EQ(512, EditList[editNamed("Grade (NAACCR)")].OptionWord);
    EXPECT_EQ("Short Set", window.txtEditSets2->text().toStdString());
    EXPECT_TRUE(window.EditSetChanged && window.OptionsChanged && CurrentConfig.Changed);

    // The carried word reaches the engine when the options are applied.
    window.ApplyOptions();
    // Until ApplyOptions runs, the new word is only in OptionWord; SavedWord is where it is found
    // once applied.
    EXPECT_EQ(8, EditList[editNamed("Sex (NAACCR)")].SavedWord);

    // The set already loaded loads nothing and asks nothing.
    messages.clear();
    // All three marks are cleared by hand, because the change above set them and they would hide
    // whether the second activation marks anything.
    window.EditSetChanged = window.OptionsChanged = CurrentConfig.Changed = false;
    window.cmbEditSets->activated(1);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(window.EditSetChanged || window.OptionsChanged || CurrentConfig.Changed);
}

TEST_F(EditSetChange, ASetLeftWithoutOptionsAsksNothingButIsMarked)
{
    PreferencesWindow window;
    window.cmbEditSets->activated(1);
    // Every edit still has the word it was loaded with, so there is nothing to offer for carrying
    // over; the change of set is marked all the same.
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(window.EditSetChanged && window.OptionsChanged && CurrentConfig.Changed);

    // Going back with the carried options refused keeps the new set's own words.
    EditList[1].OptionWord = 8;
    messages.answer(MsgAnswer::No);
    window.cmbEditSets->activated(0);
    // Only the question appears: after No nothing is carried over, so the second message with the
    // count is left out.
    ASSERT_EQ(1, messages.shown().size());
    EXPECT_EQ("NAACCR 11 Edits", CurrentConfig.EditSetName.toStdString());
    EXPECT_EQ(512, EditList[editNamed("Sex (NAACCR)")].OptionWord);
}
