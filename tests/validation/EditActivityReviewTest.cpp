// The review of the latest edit activity over real runs of the sample edit
// set: the header, the project rows, the result columns and their totals,
// the edit chosen for tracing and the Close button.
#include "BridgeFixture.h"
#include "EditGridDriving.h"

#include "BridgeState.h"
#include "EditConfigWindows.h"
#include "ProgramState.h"
#include "ProjectTables.h"
#include "frmEdSetRslt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The result columns of the grid. Column 0 holds the project or edit name, and row 0 the titles
// with their totals.
enum { Pass = 1, Fail = 2, Warn = 3, Invisible = 4, SkipEmpty = 5, SkipFail = 6, SupprWarn = 7, NoField = 8, Missing = 9 };

class EditActivityReview : public BridgeFixture
{
protected:
    // The label's lines: the edit set with its number of edits, then the kind of the last run,
    // then its options if it had some.
    QStringList header(const frmEdSetRslt &window) const
    {
        return window.findChild<QLabel *>("pnlESRslt")->text().split('\n');
    }
    QStringList comboItems(const frmEdSetRslt &window) const
    {
        auto *combo = window.findChild<QComboBox *>("cbDebugEdit");
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
};

} // namespace

TEST_F(EditActivityReview, ARecordRunWithProjectsShowsEveryResultAndItsTotals)
{
    startEngine();
    // Two bad values make three edits fail: the sex edit, the laterality edit and the one that
    // compares primary site with laterality.
    putAbstract({{220, "7"}, {410, "x"}});
    // Projects 3 and 7; project 7 misses its critical field.
    ProjectFlags.fill(0);
    ProjectFlags[3] = ProjectFlags[7] = -1;
    CriticalProjectMasks = QVector<quint32>(CurrentLayout->FieldsCount() + 1, 0);
    // Project n uses bit n - 1, so project 7 is 1 << 6 = 64. Item 20 is not among the sample
    // values and stays empty, which fails project 7; project 3 has no critical field and passes.
    CriticalProjectMasks[indexOf(20)] = 1u << 6;
    subsystems::validation().LoadAbstractIntoEngine(0);
    subsystems::validation().RunRecordEdits(false);

    frmEdSetRslt window;
    window.show();
    EXPECT_EQ(TextByNumber(272), window.windowTitle());
    const int edits = CurrentConfig.EditCount;
    ASSERT_EQ(45, edits);
    EXPECT_EQ(QStringList({TextByNumber(862) + " NAACCR 11 Edits (45" + TextByNumber(864),
                           TextByNumber(933) + " " + TextByNumber(936)}),
              header(window));

    EditGrid &grid = *window.findChild<EditGrid *>("grdEdSet");
    // One title row, two project rows and 45 edits make 48, with the first edit in row 3.
    ASSERT_EQ(edits + 3, grid.Rows());
    EXPECT_EQ(TextByNumber(949) + " " + GetProjectName(3), grid.TextMatrix(1, 0));
    EXPECT_EQ(TextByNumber(949) + " " + GetProjectName(7), grid.TextMatrix(2, 0));
    EXPECT_EQ(QList<int>{Pass}, yesColumns(grid, 1));
    EXPECT_EQ(QList<int>{Fail}, yesColumns(grid, 2));
    EXPECT_EQ(EditList[1].EditName, grid.TextMatrix(3, 0));

    QStringList failed;
    for (int r : yesRows(grid, Fail))
        failed << grid.TextMatrix(r, 0).trimmed();
    EXPECT_EQ(QStringList({TextByNumber(949) + " " + GetProjectName(7), "Sex (NAACCR)", "Laterality (NAACCR)",
                           "Primary Site, Laterality (NAACCR)"}),
              failed);
    // Every other edit of the valid abstract passes.
    EXPECT_EQ(1 + edits - 3, titleCount(grid, Pass));
    // Project 7 and the three failed edits. The passes are project 3 and the other 42 edits, 43 in
    // all.
    EXPECT_EQ(4, titleCount(grid, Fail));
    // Each title's total must equal the number of "Yes" cells under it. A title without a number
    // gives -1 and fails here too.
    for (int c = Pass; c <= Missing; ++c)
        EXPECT_EQ(yesRows(grid, c).size(), titleCount(grid, c)) << "column " << c;
    EXPECT_TRUE(grid.TextMatrix(0, 0).endsWith(TextByNumber(938)));
    EXPECT_TRUE(grid.TextMatrix(0, NoField).startsWith(TextByNumber(946) + "\n" + TextByNumber(872) + "\n" + TextByNumber(947)));
}

// Options of the last run, its kind and the field it ran on.
TEST_F(EditActivityReview, TheHeaderNamesTheLastRunAndItsOptions)
{
    startEngine();
    putAbstract();
    assignProject({});
    subsystems::validation().LoadAbstractIntoEngine(0);
    const int sex = indexOf(220);
    const QString sexName = CurrentLayout->FieldDescription(sex);
    // Run flags 0x81 = 128 + 1 show as SKIPEMPTY and SUPPRESSWARN, and 2 as SKIPFAIL. With 0 there
    // is no options line at all, so the field runs expect a single line.
    struct Case {
        const char *name;
        int runFlags;
        int runType; // -1 the record edits
        QStringList lines;
    } cases[] = {
        {"record run with options", 0x81, -1,
         {TextByNumber(933) + " " + TextByNumber(936), TextByNumber(868) + " SKIPEMPTY SUPPRESSWARN "}},
        {"record run, skip failed", 2, -1, {TextByNumber(933) + " " + TextByNumber(936), TextByNumber(868) + " SKIPFAIL "}},
        {"single-field run", 0, 0, {TextByNumber(933) + " " + TextByNumber(935) + " " + sexName}},
        {"multi-field run", 0, 1, {TextByNumber(933) + " " + TextByNumber(934) + " " + sexName}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CurrentConfig.RunFlags = c.runFlags;
        // RunFieldEdits is given a value and a run type but no field, so the field the header
        // names has to come from this global.
        CurFieldIndex = sex;
        if (c.runType < 0) {
            subsystems::validation().RunRecordEdits(false);
        } else {
            subsystems::validation().RunFieldEdits("2", c.runType);
            subsystems::validation().ShowEditResults(c.runType);
        }
        frmEdSetRslt window;
        window.show();
        // The first line, with the set and its number of edits, is left out here; the other tests
        // check it.
        EXPECT_EQ(c.lines, header(window).mid(1));
    }
}

TEST_F(EditActivityReview, ASetNotRunSinceItWasLoadedShowsNoResultsButInvisibleFields)
{
    startEngine();
    ProjectFlags.fill(0);
    // The ampersand has to reach the header as it is, neither dropped nor doubled.
    CurrentConfig.EditSetName = "Tom & Jerry";
    frmEdSetRslt window;
    window.show();
    // Even with nothing run yet, the header gives the record run as its kind.
    EXPECT_EQ(QStringList({TextByNumber(862) + " Tom & Jerry (45" + TextByNumber(864), TextByNumber(933) + " " + TextByNumber(936)}),
              header(window));
    EditGrid &grid = *window.findChild<EditGrid *>("grdEdSet");
    ASSERT_EQ(46, grid.Rows()) << "no project, no critical-fields row";
    for (int c = Pass; c <= Missing; ++c) {
        // Invisible is passed over because that column can hold results before a run. The others
        // must show a written 0, as a missing total would give -1.
        if (c != Invisible) {
            EXPECT_EQ(0, titleCount(grid, c)) << "column " << c;
        }
    }
}

// The edit to trace is remembered for the run; Close says tracing is not
// there and closes, the window frame closes quietly.
TEST_F(EditActivityReview, TheDebugChoiceIsKeptAndCloseSaysTracingIsMissing)
{
    startEngine();
    ProjectFlags.fill(0);
    {
        // This window is gone before the next one opens, so the choice can only survive in
        // CurrentConfig.DebugEdit.
        frmEdSetRslt window;
        window.show();
        const QStringList items = comboItems(window);
        // The 45 edits and text 932, the entry shown while no edit is chosen. It is sorted in
        // among the names, not kept at the top.
        EXPECT_EQ(46, items.size());
        EXPECT_EQ(1, items.count(TextByNumber(932)));
        QStringList sorted = items;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        EXPECT_EQ(sorted, items);
        auto *combo = window.findChild<QComboBox *>("cbDebugEdit");
        EXPECT_EQ(TextByNumber(932), combo->currentText());
        EXPECT_TRUE(CurrentConfig.DebugEdit.isEmpty());
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), "Sex (NAACCR)");
        // Read before the window closes: the choice is taken over as it is typed, not on Close.
        EXPECT_EQ("Sex (NAACCR)", CurrentConfig.DebugEdit);
        window.findChild<QPushButton *>("cmdClose")->click();
        EXPECT_FALSE(window.isVisible());
        ASSERT_EQ(1, messages.shown().size());
        EXPECT_EQ("Feature not available in this version.", messages.shown()[0].text);
        EXPECT_EQ("Trace Function", messages.shown()[0].title);
        EXPECT_EQ(MsgStyle::Critical, messages.shown()[0].icon());
    }
    messages.clear();
    frmEdSetRslt again;
    again.show();
    EXPECT_EQ("Sex (NAACCR)", again.findChild<QComboBox *>("cbDebugEdit")->currentText());
    // Closing by the frame skips the button's message, hence the empty list below.
    again.close();
    EXPECT_TRUE(messages.shown().isEmpty());

    // Escape is the Close button.
    messages.clear();
    // ShowEditActivityReview does not return until its window closes, so the key press is queued
    // beforehand and runs inside its event loop.
    QTimer::singleShot(0, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            QTest::keyClick(w, Qt::Key_Escape);
    });
    ShowEditActivityReview();
    EXPECT_EQ(1, messages.shown().size());
}

// Option words confirmed in the individual window and not yet applied to
// the engine survive the review's refresh of the edit list.
TEST_F(EditActivityReview, TheReviewKeepsOptionWordsNotYetApplied)
{
    startEngine();
    ProjectFlags.fill(0);
    // Set in EditList only, so the engine still has 512 for this edit. If opening the window
    // simply copied the engine's words back, the 8 would be lost.
    EditList[2].OptionWord = 8;
    frmEdSetRslt window;
    window.show();
    EXPECT_EQ(8, EditList[2].OptionWord);
    // An edit nobody touched keeps reading 512.
    EXPECT_EQ(512, EditList[1].OptionWord);
}
