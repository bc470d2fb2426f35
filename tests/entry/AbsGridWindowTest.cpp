// The data-entry window driven by its controls' names: its load, the grid a
// display type builds, the field-row mapping, computed values, projects and
// the display defaults offered after a configuration change.

#include "EntryFixture.h"

#include "EntryWindow.h"
#include "HLFlexGrid.h"
#include "ListRoutines.h"
#include "MlStringModule.h"
#include "NAACCRLayout.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "frmAbsGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {
// These are item numbers, not positions in the layout. fieldOf() turns one into the layout index
// that FieldRow, fieldvalue and CurFieldIndex work with, so the two must not be mixed.
constexpr int Sex = 220, Race = 160, Grade = 440, Surgery = 1290, Age = 230, RecordType = 10;
} // namespace

// A test prepares layout values, display types or projects, calls load(), then finds controls by
// object name and compares them with the layout and the program's global state. control(), grid(),
// chooseType() and selectField() all go through the window, so load() must come before them.
class AbsGridWindowTest : public EntryFixture
{
protected:
    // The window is destroyed while the state set up by the base fixture is still there. Left to
    // the member's own destructor, it would go only after EntryFixture::TearDown() had run.
    void TearDown() override
    {
        entry.reset();
        EntryFixture::TearDown();
    }
    frmAbsGrid &load()
    {
        // The new window is built before the assignment destroys an old one. A test that loads
        // twice therefore calls entry.reset() first, or two windows would exist for a moment.
        entry = std::make_unique<EntryWindow>();
        frmAbsGrid &form = entry->form();
        form.resize(1200, 800);
        form.show();
        // Handles the events queued by show() before the test looks at the window.
        QCoreApplication::processEvents();
        return form;
    }
    // Looks through the form's children at every depth for this object name and type. The check is
    // an EXPECT because an ASSERT needs a function without a result, so a wrong name or type is
    // reported here and null is handed to the caller.
    template <typename T>
    T *control(const char *name)
    {
        T *found = entry->form().findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    HLFlexGrid &grid() { return *control<HLFlexGrid>("grdAbstract"); }
    // Every field row names its field in column 3 and the field's FieldRow
    // names the row back; fields off the grid have -1; rows run 1..n.
    void expectRowMapping()
    {
        const hl::NAACCRLayout &l = *CurrentLayout;
        QVector<int> seen(grid().Rows(), 0);
        for (int r = 1; r < grid().Rows(); ++r) {
            // An empty or non-numeric cell converts to 0, and fields count from 1, so the next
            // check stops the helper before a false index reaches the layout. That ASSERT leaves
            // this helper, not the calling test.
            const int i = grid().TextMatrix(r, 3).toInt();
            ASSERT_GT(i, 0) << "row " << r;
            EXPECT_EQ(l.FieldRow(i), r);
            EXPECT_EQ(grid().TextMatrix(r, 0), l.FieldName(i));
            EXPECT_EQ(grid().TextMatrix(r, 2).toInt(), l.FieldNumber(i));
            EXPECT_EQ(grid().TextMatrix(r, 1), l.fieldvalue(i));
        }
        // The way back from field to row: a field that kept an old row number would pass the loop
        // above, since no row names it. With four data rows, one leftover field makes onGrid 5
        // instead of 4.
        int onGrid = 0;
        for (int i = 1; i <= l.FieldsCount(); ++i)
            if (l.FieldRow(i) != -1) {
                ++onGrid;
                EXPECT_EQ(grid().TextMatrix(l.FieldRow(i), 3).toInt(), i);
            }
        EXPECT_EQ(onGrid, grid().Rows() - 1);
        // GridRowCount leaves out the heading row 0, while Rows() includes it.
        EXPECT_EQ(GridRowCount, grid().Rows() - 1);
    }
    void chooseType(const QString &name)
    {
        // The configuration gets the name before the window switches, so that both agree on the
        // chosen type.
        CurrentConfig.DisplayName = name;
        ASSERT_TRUE(entry->SelectDisplayType(name)) << name.toStdString();
    }
    // Makes the field current through the grid, as a click on its row does.
    void selectField(int item)
    {
        // The click handler takes no arguments, so the row has to be set before the call. The
        // field must be on the grid: for one that is not, FieldRow gives -1.
        grid().setRow(CurrentLayout->FieldRow(fieldOf(item)));
        entry->form().grdAbstract_Click();
    }

    std::unique_ptr<EntryWindow> entry;
};

TEST_F(AbsGridWindowTest, AFreshStartShowsTheShippedTypeWithTheAbstractsValues)
{
    // Both values are in the layout before load(), so finding them in the cells shows that loading
    // takes over what the abstract already holds.
    CurrentLayout->setFieldvalue(fieldOf(Sex), "2");
    CurrentLayout->setFieldvalue(fieldOf(Age), "061");
    load();
    EXPECT_TRUE(messages.shown().isEmpty()) << shownTexts().join('\n').toStdString();

    auto *display = control<QComboBox>("cmbDisplay");
    EXPECT_FALSE(display->isEnabled());
    EXPECT_EQ(display->currentText(), "DEFAULT");
    QStringList types;
    for (int i = 0; i < display->count(); ++i)
        types << display->itemText(i);
    EXPECT_EQ(types, QStringList({"ALL FIELDS", "DEFAULT"}));
    auto *config = control<QComboBox>("cmbConfig");
    EXPECT_EQ(config->currentText(), "Default   - The configuration shipped with the program");

    auto *sections = control<QComboBox>("cmbSections");
    ASSERT_EQ(sections->count(), 13);
    EXPECT_EQ(sections->itemText(0), "RECORD ID");
    EXPECT_EQ(sections->itemText(1), "DEMOGRAPHIC");

    // DEFAULT gives a row to each field whose type does not begin with X. The comparison adds 1 or
    // 0 to the count, and the heading row accounts for the 1 added below.
    int nonText = 0;
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        nonText += CurrentLayout->FieldType(i).left(1).toUpper() != "X";
    EXPECT_EQ(grid().Rows(), nonText + 1);
    EXPECT_EQ(grid().TextMatrix(0, 0), TextByNumber(440));
    EXPECT_EQ(grid().TextMatrix(0, 1), TextByNumber(441));
    EXPECT_EQ(grid().TextMatrix(CurrentLayout->FieldRow(fieldOf(Sex)), 1), "2");
    expectRowMapping();

    // Without the engine the edits panel says so; row 1 is current.
    auto *errors = control<QComboBox>("cmbErrors");
    EXPECT_EQ(errors->currentText(), TextByNumber(361));
    EXPECT_TRUE(control<QLabel>("lbEditSet")->text().isEmpty());
    EXPECT_EQ(control<QTabWidget>("tabAbstrEdits")->currentIndex(), 0);
    EXPECT_EQ(CurGridRow, 1);
    EXPECT_EQ(CurFieldIndex, grid().TextMatrix(1, 3).toInt());
    EXPECT_GT(entry->form().GridPageSize, 5);
}

TEST_F(AbsGridWindowTest, ADisplayTypeShowsItsFieldsHidesTheInvisibleAndProtectsTheProtected)
{
    // An entry gives section, item, protected, hidden and, in other tests, a default value. Grade
    // is protected and Surgery hidden, so five entries make four data rows, and Rows() is 5 with
    // the heading.
    storeDisplayType(7, "BRIEF", {{"TUMOR", Grade, true}, {"PATIENT", Sex}, {"PATIENT", Surgery, false, true},
                                  {"PATIENT", Race}, {"PATIENT", RecordType, false, false}});
    load();
    chooseType("BRIEF");
    ASSERT_EQ(grid().Rows(), 5);
    QStringList names;
    for (int r = 1; r < grid().Rows(); ++r)
        names << grid().TextMatrix(r, 0);
    // Rows follow the order stored in the type, not the item numbers: Grade (440) stands before
    // Sex (220).
    EXPECT_EQ(names, QStringList({"Grade", "Sex", "Race1", "RecordType"}));
    EXPECT_EQ(CurrentLayout->FieldRow(fieldOf(Surgery)), -1);
    expectRowMapping();

    auto *caption = control<QLabel>("pnlFldUpdate");
    auto *valueBox = control<QFrame>("picitems");
    const struct {
        int item;
        bool editable;
        QString suffix;
    } cases[] = {
        {Grade, false, TextByNumber(442)},
        {Sex, true, QString()},
        {RecordType, true, QString()}, // protected by the layout, not by this type
    };
    for (const auto &c : cases) {
        selectField(c.item);
        EXPECT_EQ(CurFieldIndex, fieldOf(c.item));
        EXPECT_EQ(valueBox->isEnabled(), c.editable) << c.item;
        EXPECT_EQ(caption->text(), CurrentLayout->FieldDescription(fieldOf(c.item)) + c.suffix);
    }
    // A hidden field made current from code says it is not on the grid.
    CurFieldIndex = fieldOf(Surgery);
    // PrepTxtItem works from CurFieldIndex, which is set directly because a hidden field has no
    // row that selectField() could use.
    entry->PrepTxtItem();
    EXPECT_EQ(caption->text(), CurrentLayout->FieldDescription(fieldOf(Surgery)) + TextByNumber(446));
}

TEST_F(AbsGridWindowTest, TheFieldRowMappingHoldsAcrossDisplayTypesAndSections)
{
    // The stored order differs from the item order, and one field is hidden under a null section
    // name. A mapping that merely followed the layout's order would fail here.
    storeDisplayType(7, "SHUFFLED", {{"B", Race}, {"A", Sex}, {"B", Grade}, {"A", Age}, {QVariant(), Surgery, false, true}});
    load();
    // SHUFFLED is chosen again after the larger ALL FIELDS, so the fields that drop off the grid
    // must have their rows set back to -1.
    for (const char *type : {"SHUFFLED", "ALL FIELDS", "SHUFFLED", "DEFAULT"}) {
        chooseType(type);
        SCOPED_TRACE(type);
        expectRowMapping();
    }
    chooseType("SHUFFLED");
    // The argument is the display type's id, the 7 it was stored under.
    entry->form().LoadSectionList(7);
    auto *sections = control<QComboBox>("cmbSections");
    QStringList listed;
    for (int i = 0; i < sections->count(); ++i)
        listed << sections->itemText(i);
    EXPECT_EQ(listed, QStringList({"B", "A", "B", "A"}));
}

TEST_F(AbsGridWindowTest, SectionsAreListedInFieldOrderSkippingNullNames)
{
    // A section is listed when its name differs from the one listed before it: A, A, B, A, null, B
    // gives A, B, A, B. A name can thus appear twice, and the null name adds no entry.
    storeDisplayType(7, "SPLIT", {{"A", Sex}, {"A", Race}, {"B", Grade}, {"A", Age}, {QVariant(), Surgery}, {"B", RecordType}});
    load();
    entry->form().LoadSectionList(7);
    auto *sections = control<QComboBox>("cmbSections");
    QStringList listed;
    for (int i = 0; i < sections->count(); ++i)
        listed << sections->itemText(i);
    EXPECT_EQ(listed, QStringList({"A", "B", "A", "B"}));
    // No fields are stored under this id, so the four entries from the call above stay instead of
    // being emptied.
    entry->form().LoadSectionList(4242);
    EXPECT_EQ(sections->count(), 4) << "a type without fields leaves the list";
}

TEST_F(AbsGridWindowTest, TheAllFieldsGridLeavesOutTextExcludedAndListFields)
{
    load();
    chooseType("ALL FIELDS");
    const hl::NAACCRLayout &l = *CurrentLayout;
    int expectedRows = 0;
    for (int i = 1; i <= l.FieldsCount(); ++i) {
        const QString kind = l.FieldType(i).left(1).toUpper();
        // ALL FIELDS goes by a list of accepted kinds, unlike DEFAULT, which drops just the X
        // fields. The counts of the two types therefore need separate rules.
        const bool shown = QStringList({"S", "T", "F", "M"}).contains(kind);
        expectedRows += shown;
        if (!shown) {
            EXPECT_EQ(l.FieldRow(i), -1) << l.FieldName(i).toStdString();
        }
    }
    EXPECT_EQ(grid().Rows(), expectedRows + 1);
    expectRowMapping();
}

TEST_F(AbsGridWindowTest, ALoadWhoseConfigurationNamesNoTypeStopsWithTheMessage)
{
    // The stored preference is changed before load(), because loading the window is what looks up
    // the type by this name.
    RegistryConnection.Execute("UPDATE Preferences SET DisplayName = 'GONE' WHERE ConfigName = 'Default'");
    load();
    ASSERT_EQ(messages.shown().size(), 1);
    // The beginning alone is compared, since the message goes on after the quotation mark.
    EXPECT_TRUE(messages.shown()[0].text.startsWith(
        "Error displaying fields, check Display Type. Correct and close application. '"));
    EXPECT_EQ(messages.shown()[0].title, "Tavrin");
    EXPECT_EQ(control<QComboBox>("cmbErrors")->count(), 0) << "the steps after the failure did not run";
    EXPECT_EQ(control<QLabel>("Label1")->text(), TextByNumber(56)) << "captions come first";
}

TEST_F(AbsGridWindowTest, AComputedValueGoesIntoTheLayoutAndItsCell)
{
    storeDisplayType(7, "AGE", {{"A", Age}, {"A", Sex}});
    load();
    chooseType("AGE");
    frmAbsGrid &form = entry->form();
    // The current cell is put on row 2, away from the Age row that is about to be written, so that
    // a move of the selection would show.
    grid().setRow(2);
    grid().setCol(1);
    // With index 0 the field is found by the item number given as text. The four characters "0612"
    // are cut to the three the field holds, "061".
    form.UpdateGridField("0612", "230", 0);
    EXPECT_EQ(CurrentLayout->fieldvalue(fieldOf(Age)), "061") << "cut to the field's length";
    EXPECT_EQ(grid().TextMatrix(1, 1), "061");
    EXPECT_EQ(grid().Row(), 2) << "the current cell stays";
    // A computed value does not mark the abstract as changed.
    EXPECT_EQ(AbstractChanged, false);

    // A given index is used without an item number. Grade has no row in this type, so the layout
    // alone takes the value and the Sex cell in row 2 stays empty.
    form.UpdateGridField("3", "", fieldOf(Grade)); // by index, not on the grid
    EXPECT_EQ(CurrentLayout->fieldvalue(fieldOf(Grade)), "3");
    EXPECT_EQ(grid().TextMatrix(2, 1), "");
    // Fields count from 1, so slot 0 is where the value would land if a failed lookup were taken
    // for an index.
    const QString before = CurrentLayout->fieldvalue(0);
    EXPECT_ANY_THROW(form.UpdateGridField("1", "99999", 0)) << "an unknown item reaches the caller";
    EXPECT_EQ(CurrentLayout->fieldvalue(0), before) << "and is written nowhere";
}

TEST_F(AbsGridWindowTest, TheLoadListsTheStoredProjectsByName)
{
    // The projects are added out of alphabetical order and with unordered ids, so the list below
    // shows sorting by name while each entry keeps its own id in ItemDataRole.
    AddProject(QStringLiteral("FOLLOW-UP"), 4);
    AddProject(QStringLiteral("BREAST STUDY"), 12);
    load();
    auto *projects = control<QListWidget>("lstProjects");
    ASSERT_EQ(projects->count(), 3);
    EXPECT_EQ(projects->item(0)->text(), "BREAST STUDY");
    EXPECT_EQ(projects->item(0)->data(ItemDataRole).toInt(), 12);
    EXPECT_EQ(projects->item(1)->text(), "FOLLOW-UP");
    EXPECT_EQ(projects->item(1)->data(ItemDataRole).toInt(), 4);
    EXPECT_EQ(projects->item(2)->text(), "REGISTRY") << "the project a new data folder ships with";
    EXPECT_EQ(projects->item(2)->data(ItemDataRole).toInt(), 1);
}

TEST_F(AbsGridWindowTest, ProjectsOfTheAbstractAreHighlighted)
{
    load();
    auto *projects = control<QListWidget>("lstProjects");
    for (int p : {1, 3, 7}) {
        auto *item = new QListWidgetItem(QStringLiteral("Project %1").arg(p));
        item->setData(ItemDataRole, p);
        projects->addItem(item);
    }
    // This entry starts selected although its project's flag is not set, so the result {3, 7}
    // shows that highlighting also takes selections away.
    projects->item(0)->setSelected(true);
    // A flag of -1 marks the abstract as belonging to the project; 0 means it does not.
    ProjectFlags[3] = -1;
    ProjectFlags[7] = -1;
    entry->HighLightProjects();
    QList<int> selected;
    for (auto *item : projects->selectedItems())
        selected << item->data(ItemDataRole).toInt();
    // The order of selectedItems() is not something to rely on, so the ids are sorted before the
    // comparison.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, QList<int>({3, 7}));
    EXPECT_EQ(ProjectFlags[1], 0);
}

TEST_F(AbsGridWindowTest, AfterAConfigurationChangeTheTypesDefaultsAreOffered)
{
    storeDisplayType(7, "DEFAULTS", {{"A", Sex, false, false, "2"}, {"A", Race, false, false, "01"}});
    load();
    CurrentLayout->setFieldvalue(fieldOf(Sex), "1");
    CurrentLayout->setFieldvalue(fieldOf(Race), "03");
    ConfigChanged = true;
    AbstractIsNew = false;
    // The answers are used up in the order of the questions. Race is asked about first, although
    // the type lists Sex first, so No goes to Race and Yes to Sex.
    messages.answer(MsgAnswer::No).answer(MsgAnswer::Yes);
    chooseType("DEFAULTS");
    ASSERT_EQ(messages.shown().size(), 2);
    const QString race = CurrentLayout->FieldDescription(fieldOf(Race));
    EXPECT_EQ(messages.shown()[0].text,
              TextByNumber(367) + " \"" + race + "\"" + TextByNumber(368) + "\n\n" + TextByNumber(369) + " 03\n"
                  + TextByNumber(370) + " 01\n\n" + TextByNumber(371) + " \"" + race + "\"" + TextByNumber(372));
    EXPECT_EQ(messages.shown()[0].title, TextByNumber(373) + " Race1");
    EXPECT_EQ(CurrentLayout->fieldvalue(fieldOf(Race)), "03") << "No keeps the value";
    EXPECT_EQ(CurrentLayout->fieldvalue(fieldOf(Sex)), "2") << "Yes takes the default";
    EXPECT_EQ(grid().TextMatrix(CurrentLayout->FieldRow(fieldOf(Sex)), 1), "2");
    EXPECT_FALSE(AbstractChanged);

    // A new abstract takes them without asking.
    messages.clear();
    AbstractIsNew = true;
    // Race is put back to "03" because it must differ from the default "01" for the silent
    // replacement to be visible.
    CurrentLayout->setFieldvalue(fieldOf(Race), "03");
    chooseType("DEFAULTS");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(CurrentLayout->fieldvalue(fieldOf(Race)), "01");
}

TEST_F(AbsGridWindowTest, CaptionsComeInTheProgramsLanguage)
{
    for (int language : {1033, 1034}) {
        // The language must be set before load(), since the captions are filled in while the
        // window loads.
        TextLanguage = language;
        LanguageID = language;
        entry.reset();
        load();
        SCOPED_TRACE(language);
        const struct {
            const char *name;
            int text;
        } labels[] = {{"Label1", 56}, {"Label2", 55}, {"Label3", 66}, {"Label4", 78},   {"pnlSection", 58},
                      {"SSPanel10", 59}, {"SSPanel3", 82}, {"SSEdRsltHdr", 67}, {"pnlText", 75}, {"lbEditName", 81}};
        for (const auto &l : labels)
            EXPECT_EQ(control<QLabel>(l.name)->text(), TextByNumber(l.text)) << l.name;
        // The number in brackets is part of the object name, so findChild needs it written exactly
        // this way.
        const struct {
            const char *name;
            int text;
        } buttons[] = {{"cmdFldOk", 1779}, {"cmdFldCancel", 269}, {"cmdFldErase", 53}, {"cbReRunEdits(0)", 70},
                       {"cbReRunEdits(1)", 71}, {"cbEditDesc(2)", 69}, {"cbEditHelp(2)", 68}, {"cmdExpand", 64}};
        for (const auto &b : buttons)
            EXPECT_EQ(control<QPushButton>(b.name)->text(), TextByNumber(b.text)) << b.name;
        auto *tabs = control<QTabWidget>("tabAbstrEdits");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(tabs->tabText(i), TextByNumber(60 + i));
        EXPECT_EQ(control<QGroupBox>("SSFrame1")->title(), TextByNumber(1782));
        EXPECT_EQ(grid().TextMatrix(0, 1), TextByNumber(441));
        auto *display = control<QComboBox>("cmbDisplay");
        // findText gives -1 for a missing entry, so 0 or more means that the translated name is in
        // the list.
        EXPECT_GE(display->findText(TextByNumber(1343)), 0);
    }
    // Without this check the test would also pass if both rounds gave English texts, because the
    // expected captions come from the same TextByNumber.
    EXPECT_NE(TextByNumber(56), "Current Value:") << "the last round ran in Spanish";
}

TEST_F(AbsGridWindowTest, TheListsOfProjectsAndDisplayTypesAreFilledAgainOnRequest)
{
    AddProject(QStringLiteral("FOLLOW-UP"), 4);
    load();
    auto *projects = control<QListWidget>("lstProjects");
    auto *types = control<QComboBox>("cmbDisplay");
    ASSERT_EQ(projects->count(), 2); // with the shipped project
    const int typesBefore = types->count();

    AddProject(QStringLiteral("BREAST STUDY"), 12);
    entry->RefillProjectList();
    ASSERT_EQ(projects->count(), 3); // emptied first: no entry twice
    EXPECT_EQ(projects->item(0)->text(), "BREAST STUDY");

    // "Add" appends the newest display type and keeps the choice.
    const QString chosen = types->currentText();
    storeDisplayType(7, "NEWEST", {{"A", Sex}});
    // RefillDisplayTypeList takes its way of working from this global. It is cleared after the
    // call so that the later refill is a full one.
    DisplayListChange = QStringLiteral("Add");
    entry->RefillDisplayTypeList();
    DisplayListChange.clear();
    EXPECT_EQ(types->count(), typesBefore + 1);
    EXPECT_GE(types->findText("NEWEST"), 0);
    EXPECT_EQ(types->currentText(), chosen);

    // A full refill builds the list afresh with the configuration's type chosen.
    RegistryConnection.Execute("DELETE FROM DisplayTypes WHERE DisplayID = 7");
    // DisplayListChange is empty here, so the list is rebuilt from the table and the deleted type
    // drops out, which brings the count back to typesBefore.
    entry->RefillDisplayTypeList();
    EXPECT_EQ(types->count(), typesBefore);
    EXPECT_EQ(types->currentText(), CurrentConfig.DisplayName);
}

// The title column's heading: three clicks, the grid holding the focus,
// turn the section and configuration lists off and on again, the current
// field staying current; the rows keep their order, so each field keeps its
// row. Row clicks between them leave the lists off.
TEST_F(AbsGridWindowTest, ThreeHeadingClicksTurnTheSectionAndConfigurationListsOffAndOn)
{
    storeDisplayType(7, "SPLIT", {{"A", Sex}, {"A", Race}, {"B", Grade}, {"A", Age}});
    frmAbsGrid &form = load();
    chooseType("SPLIT");
    form.activateWindow();
    // A widget has the keyboard focus only while its window is active, and the steps below depend
    // on the grid's focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const hl::NAACCRLayout &l = *CurrentLayout;
    const int sex = l.IndexByNAACCRItemNo(Sex), grade = l.IndexByNAACCRItemNo(Grade);
    auto *sections = control<QComboBox>("cmbSections");
    auto *configs = control<QComboBox>("cmbConfig");
    QHeaderView *heading = grid().horizontalHeader();
    // Clicks 4 pixels inside the left edge of the column's heading, at half its height, on the
    // viewport that receives the header's mouse events.
    auto clickHeading = [&](int column) {
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                          QPoint(heading->sectionViewportPosition(column) + 4, heading->height() / 2));
    };
    auto clickRow = [&](int row) {
        grid().setFocus();
        // Grid rows count the heading as row 0 but the model does not, so grid row 1 is model row
        // 0.
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(grid().model()->index(row - 1, 1)).center());
    };

    clickRow(l.FieldRow(sex));
    ASSERT_EQ(CurFieldIndex, sex);
    // The steps build on one another and cannot be reordered. GridClickCount runs 1, 1, 1, 2, 0,
    // 1, 1: row clicks and the value column's heading leave it alone, and the third title click
    // resets it to 0 and turns the lists on.
    const struct {
        const char *name;
        bool gridFocused;
        // Each lambda has its own type, so std::function lets them share one array. They capture
        // by reference and run while the captured locals are still alive.
        std::function<void()> click;
        bool listsOn;
        int count;
        int field;
    } steps[] = {
        {"the first heading click", true, [&] { clickHeading(0); }, false, 1, sex},
        {"a row click after it", true, [&] { clickRow(l.FieldRow(grade)); }, false, 1, grade},
        {"the value column's heading", true, [&] { clickHeading(1); }, false, 1, grade},
        {"the second heading click", true, [&] { clickHeading(0); }, false, 2, grade},
        {"the third heading click", true, [&] { clickHeading(0); }, true, 0, grade},
        {"a fourth heading click starts again", true, [&] { clickHeading(0); }, false, 1, grade},
        // A call from code after it is a row click, whatever was clicked last.
        {"a call from code", false, [&] { form.grdAbstract_Click(); }, false, 1, grade},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        // A row click leaves the focus in the value box.
        if (step.gridFocused)
            grid().setFocus();
        else
            form.cmdFldOk->setFocus();
        // Checked before the click, so that a focus that did not arrive is reported as such and
        // not as a wrong click count.
        ASSERT_EQ(grid().hasFocus(), step.gridFocused);
        step.click();
        QCoreApplication::processEvents();
        EXPECT_EQ(sections->isEnabled(), step.listsOn);
        EXPECT_EQ(configs->isEnabled(), step.listsOn);
        EXPECT_EQ(GridClickCount, step.count);
        EXPECT_EQ(GridClickBusy, 0);
        // The current field, the grid's own row and CurGridRow must still agree after each step,
        // also when the click was on a heading and chose no row.
        EXPECT_EQ(CurFieldIndex, step.field);
        EXPECT_EQ(grid().Row(), l.FieldRow(step.field));
        EXPECT_EQ(CurGridRow, grid().Row());
        expectRowMapping();
    }
}
