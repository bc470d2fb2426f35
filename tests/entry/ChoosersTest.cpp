// The choosers over the grid (configuration, display type, section) and
// the window's fit to the screen.

#include "EntryFixture.h"

#include "EntryWindow.h"
#include "HLFlexGrid.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "Recordset.h"
#include "ScreenScaling.h"
#include "frmAbsGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int Sex = 220, Race = 160, Grade = 440, Age = 230, Surgery = 1290, RecordType = 10;
// The background that column 0 gets on the rows of the chosen section; the tests recognise
// highlighted rows by comparing with it.
const QColor SectionColour(0xFF, 0xFF, 0xC0);
} // namespace

TEST(ScreenScaling, FactorsFollowTheScreenAndFontsGrowOnlyAt120DotsPerInch)
{
    // The expected numbers follow from the metrics. Across: 1280 * 12 / (800 * 15) = 1.28. Down:
    // the height less the last metric and 55, so 768 - 19 - 55 = 694, times 15 / 7185. The font
    // factor is the larger of the two: the down factor in the second and third rows, but 2.4
    // across against about 2.01 down in the last.
    const struct {
        const char *screen;
        ScreenMetrics metrics;
        double x, y, font;
        bool fonts;
    } cases[] = {
        {"reference", {15, 15, 800, 553, 19}, 1.0, 1.0, 1.0, false},
        {"1024x768", {15, 15, 1024, 768, 19}, 1.28, 15.0 * 694 / 7185, 15.0 * 694 / 7185, false},
        {"1280x1024, large fonts", {12, 12, 1280, 1024, 19}, 1.28, 12.0 * 950 / 7185, 12.0 * 950 / 7185, true},
        {"1920x1080", {15, 15, 1920, 1040, 20}, 2.4, 15.0 * 965 / 7185, 2.4, false},
    };
    for (const auto &c : cases) {
        const ScaleFactors f = ScreenScaleFactors(c.metrics);
        EXPECT_DOUBLE_EQ(f.x, c.x) << c.screen;
        EXPECT_DOUBLE_EQ(f.y, c.y) << c.screen;
        EXPECT_DOUBLE_EQ(f.font, c.font) << c.screen;
        EXPECT_EQ(f.scaleFonts, c.fonts) << c.screen;
    }
}

TEST(ScreenScaling, LayoutsGrowByTheFactorsAndFontsOnlyWhenAsked)
{
    QWidget form;
    auto *row = new QHBoxLayout(&form);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(6);
    auto *button = new QPushButton(&form);
    QFont f = button->font();
    f.setPointSizeF(8.25);
    button->setFont(f);
    row->addWidget(button);
    // scaleFonts keeps its default in this first half, so the font factor of 2.0 must have no
    // effect on the button.
    ScaleFactors factors;
    factors.x = 1.5;
    factors.y = 2.0;
    factors.font = 2.0;
    ResizeContents(&form, factors);
    // Left and right margins take the x factor (10 * 1.5 = 15), top and bottom the y factor (10 *
    // 2 = 20). The spacing of a horizontal row runs across, so it takes x as well: 6 * 1.5 = 9.
    EXPECT_EQ(row->contentsMargins(), QMargins(15, 20, 15, 20));
    EXPECT_EQ(row->spacing(), 9);
    EXPECT_DOUBLE_EQ(button->font().pointSizeF(), 8.25);

    // A second form is used because the first has already been resized, and resizing works on the
    // current sizes.
    QWidget other;
    auto *plain = new QPushButton(&other);
    plain->setFont(f);
    factors.scaleFonts = true;
    factors.font = 1.024;
    ResizeContents(&other, factors);
    // With fonts asked for, a further 1.2 is applied on top of the font factor: 8.25 * 1.2 * 1.024
    // is about 10.14 points.
    EXPECT_NEAR(plain->font().pointSizeF(), 8.25 * 1.2 * 1.024, 0.01);
}

TEST(ScreenScaling, AWindowLargerThanTheWorkAreaIsPulledInside)
{
    const QRect work(0, 0, 1000, 700);
    // Each axis is judged by itself. A width of 1200 exceeds 1000, so the left edge moves to 0 and
    // the width is cut, while the top and the height stay.
    EXPECT_EQ(FitToWorkArea(QRect(50, 20, 1200, 600), work), QRect(0, 20, 1000, 600));
    EXPECT_EQ(FitToWorkArea(QRect(50, 20, 900, 800), work), QRect(50, 0, 900, 700));
    // Only the size is compared, not the position: a width of exactly 1000 is not larger than the
    // area, so the left edge stays at 50.
    EXPECT_EQ(FitToWorkArea(QRect(50, 20, 1000, 700), work), QRect(50, 20, 1000, 700)) << "an exact fit stays";
    // The window moves to the work area's own corner, not to 0,0, which matters when a taskbar or
    // a second screen offsets the area.
    EXPECT_EQ(FitToWorkArea(QRect(50, 20, 1100, 900), QRect(10, 30, 1000, 700)), QRect(10, 30, 1000, 700));
}

// The window is built by load() and not in SetUp, so that a test can first store display types and
// configurations for it to read.
class ChoosersTest : public EntryFixture
{
protected:
    void TearDown() override
    {
        entry.reset();
        EntryFixture::TearDown();
    }
    frmAbsGrid &load()
    {
        // Set before the window is constructed, so that the window comes up with an abstract
        // already open.
        AbstractOpen = true;
        entry = std::make_unique<EntryWindow>();
        frmAbsGrid &form = entry->form();
        form.resize(1200, 800);
        form.show();
        return form;
    }
    frmAbsGrid &form() { return entry->form(); }
    HLFlexGrid &grid() { return *form().grdAbstract; }
    void chooseType(const QString &name)
    {
        // The configuration's name is set along with the grid's type, so the two agree. The
        // assertion leaves only this helper when it fails; the calling test carries on.
        CurrentConfig.DisplayName = name;
        ASSERT_TRUE(entry->SelectDisplayType(name));
    }
    // Imitates a pick by the user: the flag has to be up before the text changes, since the change
    // is handled during setCurrentText. Without it the change would look like one made by the
    // program.
    void chooseSection(const QString &name)
    {
        form().SectionPickByUser = true;
        form().cmbSections->setCurrentText(name);
    }
    // Reads the order back from the database, so it shows what was stored and not what the grid
    // displays.
    QList<QVariantList> storedOrder(int displayId)
    {
        db::Recordset rs;
        rs.OpenWith("SELECT NAACCR_item_no, fieldsequence, Sectionname FROM DISPLAYFIELDS WHERE displayid = ? "
                    "ORDER BY fieldsequence",
                    {displayId}, RegistryConnection, db::adOpenStatic, db::adLockReadOnly);
        QList<QVariantList> rows;
        for (; !rs.EOF_(); rs.MoveNext())
            rows << QVariantList{rs.value("NAACCR_item_no").toInt(), rs.value("fieldsequence").toInt(),
                                 rs.value("Sectionname")};
        return rows;
    }
    void addConfiguration(const QString &name, const QString &display, int autoFillAge, int copyDx)
    {
        // The new configuration is stored unmarked (TVDefault 0), so it becomes the default only
        // if the code under test marks it.
        RegistryConnection.Execute("INSERT INTO Preferences (ConfigName, \"Desc\", DisplayName, EditSetName, "
                                   "AutoFillAge, CopyDx, TVDefault) VALUES (?, 'Second', ?, 'Other Edits', ?, ?, 0)",
                                   {name, display, autoFillAge, copyDx});
    }
    // Names of all marked rows are joined with commas, so a comparison with one name also fails
    // when two configurations carry the mark.
    QString defaultConfiguration()
    {
        db::Recordset rs;
        rs.Open("SELECT ConfigName FROM Preferences WHERE TVDefault <> 0", RegistryConnection, db::adOpenStatic,
                db::adLockReadOnly);
        QStringList names;
        for (; !rs.EOF_(); rs.MoveNext())
            names << rs.value("ConfigName").toString();
        return names.join(',');
    }

    std::unique_ptr<EntryWindow> entry;
};

TEST_F(ChoosersTest, ChoosingASectionRenumbersTheTypeHighlightsItsRowsAndGoesToItsFirst)
{
    // Five visible fields and one hidden one. The visible fields take rows 1 to 5 in this order,
    // so section B holds rows 3 (Grade) and 4 (Age), and section A is split around it.
    storeDisplayType(7, "SPLIT", {{"A", Sex}, {QVariant(), Surgery, false, true}, {"A", Race}, {"B", Grade},
                                  {"B", Age}, {"A", RecordType}});
    CurrentConfig.DisplayName = "SPLIT";
    load();
    chooseType("SPLIT");
    form().LoadSectionList(7);
    // Five field rows plus the heading row 0; the hidden Surgery has no row.
    ASSERT_EQ(grid().Rows(), 6);
    chooseSection("B");
    EXPECT_EQ(CurGridRow, 3);
    EXPECT_EQ(CurItemNo, Grade);
    // The pick is used up by handling it; a flag left set would make the next change by the
    // program count as the user's.
    EXPECT_FALSE(form().SectionPickByUser);
    // Checked in both directions: rows 3 and 4 must be coloured and the others must not.
    for (int r = 1; r < grid().Rows(); ++r)
        EXPECT_EQ(grid().gridModel()->cellBackground(r, 0) == SectionColour, r == 3 || r == 4) << "row " << r;
    // Visible fields keep their order; the hidden one goes behind them in a section of its own.
    EXPECT_EQ(storedOrder(7), (QList<QVariantList>{{Sex, 1, "A"}, {Race, 2, "A"}, {Grade, 3, "B"}, {Age, 4, "B"},
                                                    {RecordType, 5, "A"}, {Surgery, 6, "SYSTEM FIELDS"}}));

    // A row of another section, clicked, names its section without moving.
    grid().setRow(1);
    form().grdAbstract_Click();
    EXPECT_EQ(form().cmbSections->currentText(), "A");
    EXPECT_EQ(CurGridRow, 1);
    EXPECT_EQ(grid().gridModel()->cellBackground(1, 0), SectionColour);
    // Moving to section A must also take the colour off the rows of B.
    EXPECT_NE(grid().gridModel()->cellBackground(3, 0), SectionColour);

    // The chooser now offers a section that no field of the type belongs to, so the pick finds no
    // row to go to and is answered with a message.
    form().cmbSections->addItem("GONE");
    chooseSection("GONE");
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_EQ(messages.shown().back().text, TextByNumber(380));
    EXPECT_EQ(messages.shown().back().title, TextByNumber(381));
}

// A field the program makes current (an edit message's field through
// PrepTxtItem, the save's Date Case Completed through the grid's row) brings
// the chooser to its section, highlighted, without moving anything; a field
// of the section shown keeps it.
TEST_F(ChoosersTest, TheSectionChooserFollowsAFieldTheProgramMakesCurrent)
{
    storeDisplayType(7, "SPLIT", {{"A", Sex}, {"A", Race}, {"B", Grade}, {"B", Age}, {"C", RecordType}});
    CurrentConfig.DisplayName = "SPLIT";
    load();
    chooseType("SPLIT");
    form().LoadSectionList(7);
    // The section expected for each item, kept apart from the grid so that the highlighting is not
    // checked against itself.
    const QHash<int, QString> sectionOf = {{Sex, "A"}, {Race, "A"}, {Grade, "B"}, {Age, "B"}, {RecordType, "C"}};
    enum class Way { EditMessage, SavedRow };
    struct Case {
        const char *what;
        Way way;
        int itemNo, row;
        const char *section;
    } cases[] = {
        {"an edit message's field", Way::EditMessage, Age, 4, "B"},
        {"the row a save made current", Way::SavedRow, RecordType, 5, "C"},
        {"a field of the section shown", Way::EditMessage, Race, 2, "A"},
        {"a row of the section shown", Way::SavedRow, Sex, 1, "A"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from section A, so the first two have to move the chooser and the last
        // two have to leave it.
        chooseSection("A");
        ASSERT_EQ(form().cmbSections->currentText(), "A");
        // Taken after the pick above, which may itself renumber the type; only what follows must
        // leave the stored order alone.
        const QList<QVariantList> order = storedOrder(7);
        if (c.way == Way::EditMessage) {
            // PrepTxtItem works from the current field index, so the item number is turned into an
            // index first. The other way hands over a grid row directly.
            CurFieldIndex = CurrentLayout->IndexByNAACCRItemNo(c.itemNo);
            entry->PrepTxtItem();
        } else {
            entry->SetGridCurrentRow(c.row);
        }
        EXPECT_EQ(form().cmbSections->currentText(), c.section);
        EXPECT_EQ(grid().Row(), c.row) << "the current row stays";
        for (int r = 1; r < grid().Rows(); ++r) {
            // Column 2 of the grid holds the item number, which ties each row to its section
            // whatever the row order.
            const int item = grid().TextMatrix(r, 2).trimmed().toInt();
            const QString section = sectionOf.value(item);
            EXPECT_EQ(grid().gridModel()->cellBackground(r, 0) == SectionColour, section == c.section) << "row " << r;
        }
        EXPECT_EQ(storedOrder(7), order) << "nothing stored";
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join('\n').toStdString();
}

TEST_F(ChoosersTest, ChoosingAConfigurationTakesItsSettingsTypeAndDefaultMark)
{
    storeDisplayType(7, "BRIEF", {{"A", Sex}, {"A", Race}, {"B", Grade}});
    // The values differ from what is checked for by default: an age setting of 2, and -1 for the
    // copy setting, which has to read as true.
    addConfiguration("Second", "BRIEF", 2, -1);
    AbstractIsNew = true;
    load();
    ASSERT_EQ(form().cmbConfig->count(), 2);
    // The index alone is not relied on to apply the configuration; the handler is called
    // explicitly and reads the selected entry.
    form().cmbConfig->setCurrentIndex(1);
    form().cmbConfig_Click();
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join('\n').toStdString();
    EXPECT_EQ(CurrentConfig.ConfigName, "Second");
    EXPECT_EQ(CurrentConfig.DisplayName, "BRIEF");
    EXPECT_EQ(CurrentConfig.EditSetName, "Other Edits");
    EXPECT_EQ(form().lbEditSet->text(), TextByNumber(342) + " Other Edits");
    EXPECT_EQ(AutoFillAgePref, 2);
    EXPECT_TRUE(CopyDxPref);
    EXPECT_TRUE(ConfigChanged);
    EXPECT_EQ(form().cmbDisplay->currentText(), "BRIEF");
    // Three fields plus the heading row.
    EXPECT_EQ(grid().Rows(), 4);
    EXPECT_EQ(form().cmbSections->count(), 2);
    EXPECT_EQ(CurGridRow, 1);
    // The mark moves: the configuration that had it before must lose it, or both names would be
    // listed.
    EXPECT_EQ(defaultConfiguration(), "Second");

    // The one in use again: nothing is read or marked.
    AutoFillAgePref = 3;
    form().cmbConfig_Click();
    // The database still holds 2, so a 3 that survives shows that the settings were not read
    // again.
    EXPECT_EQ(AutoFillAgePref, 3);
    EXPECT_EQ(defaultConfiguration(), "Second");
}

TEST_F(ChoosersTest, AConfigurationRemovedSinceTheLoadLeavesTheFirstRowAsTheDefault)
{
    addConfiguration("Second", "DEFAULT", 1, 0);
    load();
    // Deleted after the window filled its chooser, so the entry can still be picked although its
    // row is gone.
    RegistryConnection.Execute("DELETE FROM Preferences WHERE ConfigName = 'Second'");
    form().cmbConfig->setCurrentIndex(1);
    form().cmbConfig_Click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().front().text, "Exit program to update configurations");
    EXPECT_EQ(messages.shown().front().title, "Configuration Update Available");
    // The failed choice must not leave the table without a default, and the configuration in use
    // stays the earlier one.
    EXPECT_EQ(defaultConfiguration(), "Default");
    EXPECT_EQ(CurrentConfig.ConfigName, "Default");
}

TEST(ConfigurationEntries, TheNameEndsBeforeTheDescription)
{
    // The name is cut before the dash and loses its padding blanks; an entry without a description
    // is returned whole.
    EXPECT_EQ(frmAbsGrid::ConfigNameOfEntry("Default   - The configuration shipped"), "Default");
    EXPECT_EQ(frmAbsGrid::ConfigNameOfEntry("Hospital"), "Hospital");
}
