// The export field sets: the stored types, their items and the window that
// changes them.
#include "ExchangeFixture.h"

#include "ExportState.h"
#include "ExtractFieldSets.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "frmExtract.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// Drives the field set window, frmExtract, through its buttons and lists and checks what reaches
// the ExtractFields table. A test stores its types with storeType before it opens a window,
// because the window lists the stored types as soon as it is built. The lists show layout
// descriptions, so the tests turn item numbers into texts with describe and read the saved order
// back through ExportTypeItems. ExportTypeID and ExtractCancel live outside the window and carry
// its choice and its outcome.
class FieldSetsTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        useLanguage(1033);
    }
    // Seq starts at 1 and follows the order of the items: {400, 410} is stored as 400 with Seq 1
    // and 410 with Seq 2.
    void storeType(int type, const QList<int> &items)
    {
        int seq = 0;
        for (int item : items)
            RegistryConnection.Execute("INSERT INTO ExtractFields (ExtractID, Seq, Field) VALUES (?, ?, ?)", {type, ++seq, item});
    }
    QString describe(int item) const { return CurrentLayout->FieldDescription(CurrentLayout->IndexByNAACCRItemNo(item)); }
    static QStringList texts(const QListWidget *list)
    {
        QStringList t;
        for (int r = 0; r < list->count(); ++r)
            t << list->item(r)->text();
        return t;
    }
    void add(frmExtract &w, int item)
    {
        const auto found = w.lstFrom->findItems(describe(item), Qt::MatchExactly);
        // A fatal assertion leaves only this helper: the click is skipped, but the calling test
        // runs on with the item not added.
        ASSERT_EQ(found.size(), 1) << item;
        w.lstFrom->setCurrentItem(found.first());
        w.cmdAdd->click();
    }
};

TEST_F(FieldSetsTest, AnEmptyTableListsNoTypeRefusesOkAndSaveAsMakesTypeOne)
{
    frmExtract w;
    EXPECT_EQ(w.lstExtracts->count(), 0);
    EXPECT_EQ(w.lstTo->count(), 0);
    // With no stored type the chosen one is -1, so OK shows a message and the window stays open
    // with result 0.
    EXPECT_EQ(ExportTypeID, -1);
    w.cmdApply->click();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(1960));
    EXPECT_EQ(messages.shown()[0].title, TextByNumber(1961));
    EXPECT_EQ(w.result(), 0);

    add(w, 390);
    add(w, 2230);
    add(w, 400);
    EXPECT_EQ(texts(w.lstTo), (QStringList{describe(390), describe(2230), describe(400)}));
    w.cmdSaveAs->click();
    EXPECT_EQ(ExportTypeID, 1);
    EXPECT_EQ(ExportTypeItems(1), (QList<int>{390, 2230, 400}));
    EXPECT_EQ(texts(w.lstTo), (QStringList{describe(390), describe(2230), describe(400)})) << "reloaded";
    EXPECT_EQ(w.lblProject->text(), TextByNumber(107) + " #1");
}

TEST_F(FieldSetsTest, TextItemsExcludedFieldsAndNAFieldsAreNeverOffered)
{
    frmExtract w;
    const QStringList offered = texts(w.lstFrom);
    int expected = 0;
    // Layout positions count from 1 up to and including FieldsCount.
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i) {
        const QString type = CurrentLayout->FieldType(i).left(1);
        const QString description = CurrentLayout->FieldDescription(i);
        const bool kept = type != "X" && type != "E" && description != "NA";
        expected += kept;
        if (!kept) {
            EXPECT_FALSE(offered.contains(description)) << description.toStdString();
        }
    }
    EXPECT_EQ(offered.size(), expected);
    // Guards the loop above: on a layout with nothing to leave out it would prove nothing.
    EXPECT_LT(expected, CurrentLayout->FieldsCount());
    EXPECT_FALSE(offered.contains(describe(2170))) << "the vendor name is an E field";
}

TEST_F(FieldSetsTest, SaveAsAfterAGapNeverReplacesAType)
{
    // With types 1 and 3 stored the new number must be 4, one above the highest. Counting the
    // types would give 2 + 1 = 3 and hit type 3. The new type takes the list in the window, here
    // the {390} of type 1.
    storeType(1, {390});
    storeType(3, {400, 410});
    frmExtract w;
    EXPECT_EQ(w.lstExtracts->count(), 2);
    EXPECT_EQ(ExportTypeID, 1) << "the first type is chosen";
    w.cmdSaveAs->click();
    EXPECT_EQ(ExportTypeID, 4);
    EXPECT_EQ(ExportTypeItems(4), QList<int>{390});
    EXPECT_EQ(ExportTypeItems(3), (QList<int>{400, 410}));
    EXPECT_EQ(ExportTypeItems(1), QList<int>{390});
}

TEST_F(FieldSetsTest, OkWithAnEmptyListRemovesTheType)
{
    storeType(1, {390, 400});
    storeType(2, {410});
    {
        frmExtract w;
        ASSERT_EQ(texts(w.lstTo), (QStringList{describe(390), describe(400)}));
        EXPECT_FALSE(texts(w.lstFrom).contains(describe(390)));
        // Clear hands the items back to the offered list, and OK then saves the empty list, which
        // leaves type 1 without rows.
        w.cmdClear->click();
        EXPECT_EQ(w.lstTo->count(), 0);
        EXPECT_TRUE(texts(w.lstFrom).contains(describe(390)));
        w.cmdApply->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_FALSE(ExtractCancel);
    }
    EXPECT_TRUE(ExportTypeItems(1).isEmpty());
    frmExtract again;
    EXPECT_EQ(texts(again.lstExtracts), QStringList{"2"});
    again.cmdCancel->click();
    EXPECT_TRUE(ExtractCancel);
}

TEST_F(FieldSetsTest, UpAndDownStopAtTheEnds)
{
    storeType(1, {390, 400, 410});
    frmExtract w;
    const QStringList loaded = texts(w.lstTo);
    w.lstTo->setCurrentRow(0);
    w.cmdUp->click();
    EXPECT_EQ(texts(w.lstTo), loaded);
    w.lstTo->setCurrentRow(2);
    w.cmdDown->click();
    EXPECT_EQ(texts(w.lstTo), loaded);
    // The moved row stays current: Down turns rows 0, 1, 2 into 0, 2, 1 with row 2 current, so a
    // single Up undoes it.
    w.lstTo->setCurrentRow(1);
    w.cmdDown->click();
    EXPECT_EQ(texts(w.lstTo), (QStringList{loaded[0], loaded[2], loaded[1]}));
    EXPECT_EQ(w.lstTo->currentRow(), 2);
    w.cmdUp->click();
    EXPECT_EQ(texts(w.lstTo), loaded);
    w.cmdApply->click();
    EXPECT_EQ(ExportTypeItems(1), (QList<int>{390, 400, 410}));
}

TEST_F(FieldSetsTest, AnItemTheLayoutLacksIsSkippedAndKeptOutOfTheSave)
{
    storeType(1, {9999, 390});
    frmExtract w;
    EXPECT_EQ(texts(w.lstTo), QStringList{describe(390)});
    // The row's data is its place among the stored rows, counted from 0: 9999 took 0, so 390 holds
    // 1.
    EXPECT_EQ(w.lstTo->item(0)->data(Qt::UserRole).toInt(), 1) << "the skipped row still counts";
    w.lstTo->addItem("A DESCRIPTION NO FIELD HAS");
    w.cmdApply->click();
    EXPECT_EQ(ExportTypeItems(1), QList<int>{390});
    // The save numbers its rows afresh: 390 was stored with Seq 2 and comes back with Seq 1.
    EXPECT_EQ(count("SELECT MAX(Seq) FROM ExtractFields WHERE ExtractID = 1"), 1);
}

TEST_F(FieldSetsTest, AddAndRemoveWithoutASelectionAreRefused)
{
    frmExtract w;
    // Row -1 clears the selection; lstTo is empty here, so Remove has nothing selected either.
    w.lstFrom->setCurrentRow(-1);
    w.cmdAdd->click();
    w.cmdDel->click();
    EXPECT_EQ(shownTexts(), (QStringList{TextByNumber(1040), TextByNumber(1040)}));
    EXPECT_EQ(messages.shown()[0].title, TextByNumber(1041));
}
