// Values entered on the entry window through its real controls: typed keys
// and the one acceptance path, Cancel and Erase, the pick list and its
// search, the county list, the movement and function keys, the free-text
// items.

#include "EntryFixture.h"

#include "CollabStaging.h"
#include "EntryWindow.h"
#include "FieldIndexes.h"
#include "HLFlexGrid.h"
#include "LookupsRoom.h"
#include "MlStringModule.h"
#include "NAACCRParameters.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "FakeRooms.h"
#include "VisualRoutines.h"
#include "frmAbsGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace {

// These are NAACCR item numbers, not layout indexes or grid rows; fieldOf turns them into indexes.
constexpr int Sex = 220, DxDate = 390, BirthDate = 240, Age = 230, MedRecNum = 2300, SeqNumCentral = 380;
constexpr int LastName = 2230, Comorbid1 = 3110, CountyCurrent = 1840, StateCurrent = 1820;
constexpr int PhysicianManaging = 2460, CsExtension = 2810, DerivedT = 2940;

// The physician search: its Select hands the chosen id back.
class PickingDoctorSearch : public FakeSearchWindows
{
public:
    void ShowDoctorSearch() override
    {
        ++shown;
        // The id goes to whatever entry screen is installed, so load must have run before this
        // search is shown.
        if (DoctorQueryActive)
            subsystems::entry().SetValueText(QStringLiteral("D1234"));
    }
    int shown = 0;
};

// Records each F4 the lookups are asked to serve.
class RecordingLookups : public FakeCodeLookups
{
public:
    bool OpenFieldLookup() override
    {
        // The current item is recorded at the moment of the call, which shows both how often and
        // for which field the window asked.
        asked << CurItemNo;
        return true;
    }
    QList<int> asked;
};

// The staging room's item test, with the computation recorded.
class RecordingStaging : public FakeCodeLookups
{
public:
    // The leading :: calls the program's own function, so the real rule decides which items are
    // derived. Without it the method would call itself without end.
    bool IsCsDerivedItem(int itemNo) override { return ::IsCsDerivedItem(itemNo); }
    void ComputeStagingFromEntry() override { ++computed; }
    int computed = 0;
};

} // namespace

class ValueEntryTest : public EntryFixture
{
protected:
    // The entry screen is taken out of the registry before the window is destroyed, so no pointer
    // to a dead window stays behind. The stubs some tests install are locals and already gone by
    // now, so their pointers are cleared too. The data folder goes last, after the window that
    // works on it. The casts pick the install overload, which a bare nullptr cannot do.
    void TearDown() override
    {
        subsystems::install(static_cast<EntryScreen *>(nullptr));
        entry.reset();
        subsystems::install(static_cast<CodeLookups *>(nullptr));
        subsystems::install(static_cast<SearchWindows *>(nullptr));
        EntryFixture::TearDown();
    }
    // Builds and shows the window in the given language. The language, the parameters, the prompt
    // tables and the field indexes are in place before the window is made. Field values a test
    // sets beforehand are therefore there when the window first shows them.
    frmAbsGrid &load(int language = 1033)
    {
        LanguageID = language;
        TextLanguage = language;
        // The program's own lookups go in here; a test that needs a stub in their place installs
        // it after load.
        InstallLookups();
        LoadNAACCRParameters();
        RoomLookups().LoadPromptTables();
        CacheFieldIndexes([](int item) { return int(CurrentLayout->IndexByNAACCRItemNo(item)); });
        AbstractOpen = true;
        entry = std::make_unique<EntryWindow>();
        subsystems::install(entry.get());
        frmAbsGrid &form = entry->form();
        form.resize(1200, 800);
        form.show();
        form.activateWindow();
        // An expectation and not an assertion, because ASSERT_TRUE can only leave a function that
        // returns nothing. Key tests need the window active, since press sends to the focused
        // widget.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        FieldMoveGuard = 0;
        ShowCaseCaption(1, 1);
        return form;
    }
    frmAbsGrid &form() { return entry->form(); }
    QLineEdit *valueBox() { return form().msktxtItem; }
    // Goes from item to layout index to grid row and then calls the click handler directly. The
    // check of CurItemNo makes sure the field was really reached, and the value box gets the focus
    // for the typing that follows. An assertion failing here leaves this helper only, not the test
    // that called it.
    void selectField(int item)
    {
        const int row = CurrentLayout->FieldRow(fieldOf(item));
        ASSERT_GT(row, 0) << "item " << item << " is not on the grid";
        form().grdAbstract->setRow(row);
        form().grdAbstract_Click();
        ASSERT_EQ(CurItemNo, item);
        valueBox()->setFocus();
    }
    void type(const QString &keys) { QTest::keyClicks(valueBox(), keys); }
    // The key goes to the widget that has the focus, not to the value box as in type. Tests use
    // this to send a key from the grid.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    QString stored(int item) { return CurrentLayout->fieldvalue(fieldOf(item)); }

    std::unique_ptr<EntryWindow> entry;
};

TEST_F(ValueEntryTest, TypedKeysAreTestedAndStoredOrRefused)
{
    // The same keys can be right in one language and wrong in the other: 03152005 is 15 March
    // month first, but day first it asks for month 15 and is refused. A coded field also takes the
    // beginning of a label, so "fem" stores 2. Padding follows the field: 5 becomes 05 and 12
    // becomes 12000.
    const struct {
        const char *what;
        int language, item;
        const char *keys, *stored;
        int refusal; // the text a refusal begins with, 0 when the value is taken
    } cases[] = {
        {"date, month first", 1033, DxDate, "03152005", "03/15/2005", 0},
        {"date, day first", 1034, DxDate, "15032005", "15/03/2005", 0},
        {"month 15 in Spanish", 1034, DxDate, "03152005", "", 407},
        {"date cut short", 1033, DxDate, "0315", "", 407},
        {"date in a later year", 1033, DxDate, "01012999", "", 408},
        {"blanks on the left", 1033, MedRecNum, "7", "          7", 0},
        {"zeros on the left", 1033, SeqNumCentral, "5", "05", 0},
        {"zeros on the right", 1033, Comorbid1, "12", "12000", 0},
        {"letters upper-cased", 1033, LastName, "smith", "SMITH", 0},
        {"coded, by its code", 1033, Sex, "2", "2", 0},
        {"coded, by its label", 1033, Sex, "fem", "2", 0},
        {"coded, not listed", 1033, Sex, "6", "", 392},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new window in its own language, so the old one is first uninstalled and
        // destroyed. The field, the messages and the changed flag are reset before load, or one
        // case would colour the next.
        subsystems::install(static_cast<EntryScreen *>(nullptr));
        entry.reset();
        CurrentLayout->setFieldvalue(fieldOf(c.item), QString());
        messages.clear();
        AbstractChanged = false;
        load(c.language);
        selectField(c.item);
        // Kept from before the key, because accepting a value changes CurGridRow.
        const int row = CurGridRow;
        type(QString::fromLatin1(c.keys));
        press(Qt::Key_Return);
        EXPECT_EQ(stored(c.item), QString::fromLatin1(c.stored));
        if (c.refusal) {
            ASSERT_EQ(messages.shown().size(), 1);
            // A refusal shows one box. Only the beginning of its text is compared, since more may
            // follow the numbered text.
            EXPECT_EQ(messages.shown().front().title, TextByNumber(387));
            EXPECT_TRUE(messages.shown().front().text.startsWith(TextByNumber(c.refusal)))
                << messages.shown().front().text.toStdString();
            EXPECT_EQ(CurGridRow, row) << "a refused value stays on its field";
            EXPECT_FALSE(AbstractChanged);
        } else {
            EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join('\n').toStdString();
            EXPECT_EQ(form().grdAbstract->TextMatrix(row, 1), QString::fromLatin1(c.stored));
            EXPECT_EQ(CurGridRow, row + 1) << "an accepted value moves on";
            EXPECT_TRUE(AbstractChanged);
            // The star at the end of the case caption is the visible side of AbstractChanged.
            EXPECT_TRUE(form().pnlCase->text().endsWith('*'));
        }
    }
}

TEST_F(ValueEntryTest, CancelRestoresTheBoxAndEraseLetsADateBeEmptied)
{
    CurrentLayout->setFieldvalue(fieldOf(DxDate), "03/15/2005");
    load();
    selectField(DxDate);
    EXPECT_EQ(form().ValueBoxText(), "03/15/2005");
    valueBox()->selectAll();
    type("01012006");
    // Cancel puts back the stored value, not the text typed since, and stores nothing itself.
    QTest::mouseClick(form().cmdFldCancel, Qt::LeftButton);
    EXPECT_EQ(form().ValueBoxText(), "03/15/2005");
    EXPECT_EQ(stored(DxDate), "03/15/2005");

    // The empty mask stores nothing; after Erase, OK stores the empty date.
    valueBox()->setText(QString());
    // Under the date mask an emptied box still reads as underscores and slashes, never as an empty
    // text.
    EXPECT_EQ(form().ValueBoxText(), "__/__/____");
    const int row = CurGridRow;
    QTest::mouseClick(form().cmdFldOk, Qt::LeftButton);
    EXPECT_EQ(stored(DxDate), "03/15/2005");
    EXPECT_FALSE(AbstractChanged);
    EXPECT_EQ(CurGridRow, row + 1) << "an unchanged value still moves on";

    selectField(DxDate);
    QTest::mouseClick(form().cmdFldErase, Qt::LeftButton);
    // Erase takes the mask off. That is how OK tells a date meant to be emptied from a mask left
    // blank, which keeps the stored date.
    EXPECT_FALSE(form().HasDateMask());
    QTest::mouseClick(form().cmdFldOk, Qt::LeftButton);
    EXPECT_EQ(stored(DxDate), "");
    EXPECT_TRUE(AbstractChanged);

    // Without the mask a date is still tested.
    selectField(DxDate);
    QTest::mouseClick(form().cmdFldErase, Qt::LeftButton);
    // Without the mask the slashes have to be typed as well.
    type("13/45/2005");
    press(Qt::Key_Return);
    EXPECT_EQ(stored(DxDate), "");
    EXPECT_TRUE(messages.shown().back().text.startsWith(TextByNumber(407)));
}

TEST_F(ValueEntryTest, ThePickListFollowsTheTypedTextAndAClickTakesACode)
{
    CurrentLayout->setFieldvalue(fieldOf(Sex), "2");
    load();
    selectField(Sex);
    QListWidget *list = form().lstItems;
    ASSERT_GT(list->count(), 2);
    // The prompts of a field lie one after another from PromptFirst, so code 2 is at the first
    // plus one. A line holds a blank, the code, a tab and the label.
    EXPECT_EQ(list->currentItem()->text(), " 2\t" + RoomLookups().PromptLabel(RoomLookups().PromptFirst() + 1));
    valueBox()->selectAll();
    type("M");
    EXPECT_EQ(list->currentRow(), 0) << "code 1, Male";
    // The X is added to the M, so the search is now for MX.
    type("X");
    EXPECT_EQ(list->currentRow(), -1) << "nothing begins with MX";

    // A click on a line copies its code; a double click accepts it.
    list->setFocus();
    // Making a line current stands in for the click. It only fills the value box; the double click
    // called below is what stores the code and moves on.
    list->setCurrentRow(2);
    EXPECT_EQ(valueBox()->text(), "3");
    const int row = CurGridRow;
    form().lstItems_DblClick();
    EXPECT_EQ(stored(Sex), "3");
    EXPECT_EQ(CurGridRow, row + 1);

    // A hint line is never taken.
    selectField(DxDate);
    // A date field has no codes to offer, and its list holds a single line of advice instead.
    ASSERT_EQ(form().lstItems->count(), 1);
    EXPECT_EQ(form().lstItems->item(0)->text(), TextByNumber(390));
}

TEST_F(ValueEntryTest, TheCountyListOffersTheStatesCountiesOrTakesAnyCountyWithoutAState)
{
    CatvalsConnection.Execute("DELETE FROM countytab"); // the shipped counties give way to a small list
    // The state * marks a county offered with every state: CA gets its own two and 999, while the
    // county of NV stays out.
    for (const auto &row : {QVariantList{"CA", "001", "Alameda"}, QVariantList{"CA", "005", "Amador"},
                            QVariantList{"NV", "003", "Clark"}, QVariantList{"*", "999", "Unknown"}})
        CatvalsConnection.Execute("INSERT INTO countytab (countystate, countynum, countyname) VALUES (?, ?, ?)", row);
    CurrentLayout->setFieldvalue(fieldOf(StateCurrent), "CA");
    CurrentLayout->setFieldvalue(fieldOf(CountyCurrent), "5");
    load();
    selectField(CountyCurrent);
    QStringList lines;
    for (int i = 0; i < form().lstItems->count(); ++i)
        lines << form().lstItems->item(i)->text();
    EXPECT_EQ(lines, QStringList({" 001\tAlameda", " 005\tAmador", " 999\tUnknown"}));
    EXPECT_EQ(form().lstItems->currentRow(), 1) << "5 is county 005";
    valueBox()->selectAll();
    // The search also goes by the name: "ala" finds Alameda, and Return stores its code 001 and
    // not the typed letters.
    type("ala");
    EXPECT_EQ(form().lstItems->currentRow(), 0);
    press(Qt::Key_Return);
    EXPECT_EQ(stored(CountyCurrent), "001");

    CurrentLayout->setFieldvalue(fieldOf(StateCurrent), "XX");
    selectField(CountyCurrent);
    // With XX there is no state to take counties from. The list is marked unavailable and 123 is
    // stored unchecked, without a message.
    EXPECT_TRUE(CountyListUnavailable);
    valueBox()->selectAll();
    type("123");
    press(Qt::Key_Return);
    EXPECT_EQ(stored(CountyCurrent), "123");
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join('\n').toStdString();
}

// A residence outside the states (a Canadian province here): the shipped
// table has no county of it. The box says so once each time the field is
// reached, however often the field is prepared; the typing goes on in the
// value box, which takes the codes offered with every state only.
TEST_F(ValueEntryTest, AStateWithoutCountiesIsToldOnceAndTakesTheSpecialCodes)
{
    CurrentLayout->setFieldvalue(fieldOf(StateCurrent), "ON");
    load();
    QWidget elsewhere; // the message box takes the activation while it is shown
    // The activation is taken away here and given back at the end of reach. This shows that coming
    // back to the window neither repeats the message nor leaves the focus in the grid.
    messages.onShow = [&](const ScriptedMessages::Shown &) {
        elsewhere.show();
        elsewhere.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    };
    // The focus is put on the grid first, so finding it in the value box afterwards proves that
    // the form moved it there.
    const auto reach = [&](int item) {
        form().grdAbstract->setFocus();
        form().grdAbstract->setRow(CurrentLayout->FieldRow(fieldOf(item)));
        form().grdAbstract_Click();
        form().PrepTxtItem(); // prepared again, as the section chooser does
        form().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form()));
    };
    // The message ends with the state as it is stored, then a full stop.
    const QString told = TextByNumber(1339) + " ON.";

    reach(CountyCurrent);
    EXPECT_EQ(shownTexts(), QStringList{told});
    EXPECT_EQ(QApplication::focusWidget(), valueBox()) << "typed digits must not go to the grid";
    QStringList lines;
    for (int i = 0; i < form().lstItems->count(); ++i)
        lines << form().lstItems->item(i)->text().left(5);
    EXPECT_EQ(lines, QStringList({" 999\t", " 998\t"})) << "the codes offered with every state, by name";
    type("999");
    press(Qt::Key_Return);
    EXPECT_EQ(stored(CountyCurrent), "999");

    // Going to another field and back counts as a new reach, so the message comes a second time.
    reach(Sex);
    reach(CountyCurrent);
    EXPECT_EQ(shownTexts(), QStringList({told, told})) << "told again on the next reach";
    valueBox()->selectAll();
    type("123");
    press(Qt::Key_Return);
    EXPECT_EQ(stored(CountyCurrent), "999") << "a code no list offers is refused";
    // Two boxes told of the missing counties and the third is the refusal of 123.
    EXPECT_EQ(shownTexts().size(), 3);
}

TEST_F(ValueEntryTest, EachMovementKeyMovesOnceAndPagesByThePageSize)
{
    load();
    HLFlexGrid *grid = form().grdAbstract;
    const int page = form().GridPageSize;
    // A page of one or two rows could not be told from single steps.
    ASSERT_GT(page, 2);
    selectField(Sex);
    const int start = CurGridRow;
    press(Qt::Key_Down);
    EXPECT_EQ(CurGridRow, start + 1);
    press(Qt::Key_Up);
    // From the row below the start, two steps up must end one above it; a key handled twice would
    // end elsewhere.
    press(Qt::Key_Up);
    EXPECT_EQ(CurGridRow, start - 1);
    press(Qt::Key_Home);
    EXPECT_EQ(CurGridRow, 1);
    press(Qt::Key_Up);
    // At the first row there is nowhere to go up to, and the grid stays; the last row behaves the
    // same for Down.
    EXPECT_EQ(CurGridRow, 1);
    press(Qt::Key_PageDown);
    EXPECT_EQ(CurGridRow, 1 + page);
    press(Qt::Key_PageUp);
    EXPECT_EQ(CurGridRow, 1);
    press(Qt::Key_End);
    EXPECT_EQ(CurGridRow, grid->Rows() - 1);
    press(Qt::Key_Down);
    EXPECT_EQ(CurGridRow, grid->Rows() - 1);
    press(Qt::Key_Down, Qt::ShiftModifier);
    // A plain Up would leave the last row, so staying there shows that the modifier is heeded.
    press(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(CurGridRow, grid->Rows() - 1) << "other modifiers do nothing";

    // Alt moves the pick list instead.
    selectField(Sex);
    const int row = CurGridRow;
    form().lstItems->setCurrentRow(0);
    // The list goes from its first line to its second while the grid row stays the same.
    press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(form().lstItems->currentRow(), 1);
    EXPECT_EQ(CurGridRow, row);
}

TEST_F(ValueEntryTest, F4OnAPhysicianFieldAcceptsTheSearchesChoiceAndOtherwiseAsksTheLookups)
{
    PickingDoctorSearch search;
    subsystems::install(&search);
    load();
    selectField(PhysicianManaging);
    // F4 shows the search, and the stub answers at once with D1234. The value is stored without
    // Return being pressed, and DoctorQueryActive is down again afterwards.
    press(Qt::Key_F4);
    EXPECT_EQ(search.shown, 1);
    EXPECT_FALSE(DoctorQueryActive);
    EXPECT_EQ(stored(PhysicianManaging), "D1234");

    // Every other lookup is the lookups room's, with any modifiers, and only
    // from the value box.
    RecordingLookups lookups;
    subsystems::install(&lookups);
    selectField(CsExtension);
    press(Qt::Key_F4);
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(lookups.asked, QList<int>({CsExtension, CsExtension}));
    // With the focus in the grid the key goes there, and the count of requests stays at two.
    form().grdAbstract->setFocus();
    press(Qt::Key_F4);
    EXPECT_EQ(lookups.asked.size(), 2);
}

TEST_F(ValueEntryTest, TheAgeIsFilledWhenADateIsAcceptedAndOnF5)
{
    CurrentLayout->setFieldvalue(fieldOf(BirthDate), "15/03/1950");
    load(1034);
    // With 1 the age is filled in as soon as the diagnosis date is accepted; with 2, used further
    // down, F5 on the age field fills it.
    AutoFillAgePref = 1;
    selectField(DxDate);
    type("03042000");
    press(Qt::Key_Return);
    // The age is stored with three digits. Month first the date would be 4 March, before the
    // birthday, and give 049, so 050 also proves the day-first reading.
    EXPECT_EQ(stored(Age), "050") << "born 15 March 1950, diagnosed 3 April 2000";

    AutoFillAgePref = 2;
    CurrentLayout->setFieldvalue(fieldOf(Age), QString());
    selectField(Age);
    EXPECT_EQ(form().lstItems->item(0)->text(), TextByNumber(433));
    press(Qt::Key_F5);
    // F5 puts the age into the value box, where it can still be changed before it is accepted.
    EXPECT_EQ(valueBox()->text(), "050");
    CurrentLayout->setFieldvalue(fieldOf(BirthDate), QString());
    press(Qt::Key_F5);
    // Without a birth date there is nothing to compute from, and the key answers with a message.
    EXPECT_EQ(messages.shown().back().text, TextByNumber(415));
}

TEST_F(ValueEntryTest, AFreeTextItemIsStoredOnLeaveWithItsMark)
{
    load();
    QTabWidget *tabs = form().tabMainText;
    // Choosing the tab that is already current sends no signal. Going by way of tab 1 makes sure
    // the change to tab 0 is handled.
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    QListWidget *items = form().lstTextItems;
    ASSERT_EQ(items->count(), 9);
    EXPECT_EQ(items->item(0)->text(), TextByNumber(455));
    form().txtAllText->setFocus();
    QTest::keyClicks(form().txtAllText, "LUMP");
    QTest::keyClick(form().txtAllText, Qt::Key_Return);
    QTest::keyClicks(form().txtAllText, "L");
    // The Return counts as one character: LUMP, a blank and L make 6, and 6 of 200 is 3 percent.
    EXPECT_EQ(form().pnlTextPercent->text(), "3") << "6 of 200 characters";
    EXPECT_EQ(CurrentLayout->fieldvalue(fieldOf(2520)), "") << "nothing stored while typing";
    form().grdAbstract->setFocus(); // leaving the text box
    EXPECT_EQ(CurrentLayout->fieldvalue(fieldOf(2520)), "LUMP L") << "Enter typed as a blank";
    EXPECT_EQ(items->item(0)->text(), "*" + TextByNumber(455));
    EXPECT_TRUE(AbstractChanged);
    EXPECT_EQ(tabs->tabText(0), TextByNumber(448)) << "the tab's mark waits for the next choice of a tab";
    tabs->setCurrentIndex(2);
    // The texts 448 and 451 are the tab's caption without and with its mark; the caption is only
    // brought up to date when a tab is chosen.
    EXPECT_EQ(tabs->tabText(0), TextByNumber(451));

    // Down in the text box stores the text and shows the next item.
    tabs->setCurrentIndex(0);
    form().txtAllText->setFocus();
    form().txtAllText->clear();
    // Leaving an item with Down stores it just as losing the focus does. The emptied text takes
    // the star off the first line, and item 2530 becomes current.
    QTest::keyClick(form().txtAllText, Qt::Key_Down);
    EXPECT_EQ(CurrentLayout->fieldvalue(fieldOf(2520)), "");
    EXPECT_EQ(items->item(0)->text(), TextByNumber(455));
    EXPECT_EQ(items->currentRow(), 1);
    EXPECT_EQ(CurTextItemNo, 2530);
}

// F5 on a derived staging field computes while the configuration's staging
// setting is on; while it is off, the status panel says so and where it is
// switched on, in the language of the texts.
TEST_F(ValueEntryTest, F5OnADerivedStagingFieldComputesOrSaysTheComputationIsOff)
{
    QLabel status;
    // The label is not handed to the window; its object name is what makes it the status panel.
    status.setObjectName(QStringLiteral("pnlStatus"));
    load();
    RecordingStaging staging;
    subsystems::install(&staging);
    // 0 is off, while 4 and 7 both compute. An item that is not derived neither computes nor says
    // anything, whatever the status of the others.
    const struct {
        int pref, language, item;
        int computed;  // computations after the key
        bool told;     // the status panel names the setting
    } cases[] = {
        {0, 1033, DerivedT, 0, true},    {0, 1034, DerivedT, 0, true},  {0, 1033, CsExtension, 0, false},
        {4, 1033, DerivedT, 1, false},   {7, 1034, DerivedT, 1, false},
    };
    for (const auto &c : cases) {
        // Setting and language are changed with the window already open, so the key has to read
        // them afresh each time.
        CSCalculationPref = c.pref;
        TextLanguage = c.language;
        // Cleared for each case, or a text from the case before would pass for a new one.
        status.clear();
        staging.computed = 0;
        selectField(c.item);
        press(Qt::Key_F5);
        EXPECT_EQ(staging.computed, c.computed) << "setting " << c.pref << ", item " << c.item;
        EXPECT_EQ(status.text(), c.told ? TextByNumber(2234) : QString()) << "setting " << c.pref;
    }
    CSCalculationPref = 0;
    TextLanguage = 1034;
    const QString spanish = TextByNumber(2234);
    TextLanguage = 1033;
    // If both languages had the same text, the comparisons above could not show that the language
    // was followed.
    EXPECT_NE(spanish, TextByNumber(2234));
}

TEST_F(ValueEntryTest, F5OnACurrentStreetCopiesTheAddressAtDiagnosisAsItStands)
{
    // Each pair leads from an item of the address at diagnosis to the current one. The blank
    // before APT 4 is there on purpose: it has to arrive untrimmed.
    const struct {
        int from, to;
        const char *value;
    } parts[] = {{2330, 2350, "12 MAIN ST"}, {70, 1810, "SPRINGFIELD"}, {90, 1840, "167"},
                 {80, 1820, "IL"},           {100, 1830, "62704"},     {2335, 2355, " APT 4"}};
    for (const auto &p : parts)
        CurrentLayout->setFieldvalue(fieldOf(p.from), p.value);
    load();
    // The key is pressed on the same field first with the setting off and then with it on, so the
    // setting alone makes the difference.
    CopyDxPref = false;
    selectField(2350);
    press(Qt::Key_F5);
    EXPECT_EQ(stored(2350), "") << "nothing without the setting";
    CopyDxPref = true;
    press(Qt::Key_F5);
    // One F5 on the street fills all six current items, and each must show both in the layout and
    // in its grid row.
    for (const auto &p : parts) {
        EXPECT_EQ(stored(p.to), p.value) << p.to;
        EXPECT_EQ(form().grdAbstract->TextMatrix(CurrentLayout->FieldRow(fieldOf(p.to)), 1), p.value) << p.to;
    }
    EXPECT_EQ(valueBox()->text(), "12 MAIN ST") << "the street's panel shows the copy";
    EXPECT_FALSE(AbstractChanged) << "a copy marks nothing";
}
