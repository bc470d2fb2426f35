// The find window of the Open command: its query as a table of criteria
// over a small abstract table, the display rules of its list, the choice
// handed back in CurrentAbsRefID, and the classic Val it matches medical
// record numbers by.
#include "SearchFixture.h"

#include "AbsFindQuery.h"
#include "AbsFindRows.h"
#include "JetVal.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "Recordset.h"
#include "RowValues.h"
#include "SearchRoom.h"
#include "SearchWidgets.h"
#include "frmAbsSearch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using Columns = QMap<QString, QVariant>;

QList<qint64> listedIds(const frmAbsSearch &w)
{
    QList<qint64> listed;
    for (int i = 0; i < w.lstResults->topLevelItemCount(); ++i)
        listed << w.lstResults->topLevelItem(i)->text(1).toLongLong();
    std::sort(listed.begin(), listed.end());
    return listed;
}

} // namespace

TEST(JetValTest, ReadsTheLeadingNumberAsTheClassicValDid)
{
    struct Case {
        const char *text;
        double value;
    } cases[] = {{"00123", 123},   {" 123 ", 123},   {"1 2 3", 123},  {"123ABC", 123}, {"ABC", 0},
                 {"", 0},          {"-12.5", -12.5}, {"1.2.3", 1.2},  {"1E3", 1000},  {"1D2X", 100},
                 {"2E", 2},        {"&HFF", 255},    {"&HFFFF", -1},  {"&O17", 15},   {".5", 0.5},
                 {"\t7\n", 7}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(JetVal(QString::fromLatin1(c.text)), c.value) << c.text;
}

class FindWindowTest : public SearchFixture
{
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        addAbstract(1, {{"NameX", "SMITH,JOHN"}, {"Completed", 0}, {"MedRecNum", "00123"}, {"BirthDate", "19501231"},
                        {"RepHosp", "0000000123"}, {"SOCSEC", "111223333"}, {"PID", "P1"}});
        addAbstract(2, {{"NameX", "SMYTHE,ANN"}, {"Completed", 1}, {"MedRecNum", "123"}, {"BirthDate", "19501230"},
                        {"RepHosp", "000000000123"}, {"SOCSEC", ""}, {"PID", "111223333"}});
        addAbstract(3, {{"NameX", "SMART,TOM"}, {"Completed", 2}, {"MedRecNum", " 123 "}, {"SOCSEC", "999"}});
        addAbstract(5, {{"NameX", "DOE,JANE"}, {"Completed", 3}, {"MedRecNum", QVariant()}});
        addAbstract(7, {{"NameX", "DOE,JOHN"}, {"Completed", 1}, {"MedRecNum", ""}});
        addAbstract(9, {{"NameX", "SMITHSON,AL"}, {"Completed", 0}, {"MedRecNum", "124"}});
        addAbstract(12, {{"NameX", "BROWN,ED"}, {"Completed", 0}, {"MedRecNum", "ABC"}});
    }
};

TEST_F(FindWindowTest, CriteriaFindTheirAbstracts)
{
    struct Case {
        const char *what;
        std::function<void(frmAbsSearch &)> fill;
        QList<qint64> found;
        const char *nameBox; // the name box after the query, when it is checked
    } cases[] = {
        {"all, no criterion", [](frmAbsSearch &) {}, {1, 2, 3, 5, 7, 9, 12}, nullptr},
        {"SMITH* by leading letters", [](frmAbsSearch &w) { w.chkNamex->setChecked(true); w.txtNamex->setText("  SMITH*"); }, {1, 9}, "SMITH"},
        {"SM*TH keeps its inner asterisk", [](frmAbsSearch &w) { w.chkNamex->setChecked(true); w.txtNamex->setText("SM*TH"); }, {1, 2, 3, 9}, "SM*T"},
        {"hospital 123 filled to ten", [](frmAbsSearch &w) { w.chkHosp->setChecked(true); w.txtHosp->setText("123"); }, {1}, nullptr},
        {"one id", [](frmAbsSearch &w) { w.chkCaseID->setChecked(true); w.txtCaseId->setText("5"); }, {5}, nullptr},
        {"an id range", [](frmAbsSearch &w) { w.chkCaseID->setChecked(true); w.txtCaseId->setText("3"); w.txtCaseID2->setText("9"); }, {3, 5, 7, 9}, nullptr},
        {"an id that is no number", [](frmAbsSearch &w) { w.chkCaseID->setChecked(true); w.txtCaseId->setText("1.2.3"); }, {}, nullptr},
        {"the last id alone", [](frmAbsSearch &w) { w.txtCaseID2->setText("9"); }, {1, 2, 3, 5, 7, 9, 12}, nullptr},
        {"birth date month first", [](frmAbsSearch &w) { w.chkDOB->setChecked(true); w.txtDOB->setText("12/31/1950"); }, {1}, nullptr},
        {"a partly filled birth date", [](frmAbsSearch &w) { w.chkDOB->setChecked(true); w.txtDOB->setText("12/3"); }, {}, nullptr},
        {"medical record 00123", [](frmAbsSearch &w) { w.txtMedRec->setText("00123"); }, {1, 2, 3, 5, 7}, nullptr},
        {"medical record of letters reads 0", [](frmAbsSearch &w) { w.txtMedRec->setText("XYZ"); }, {5, 7, 12}, nullptr},
        {"complete only", [](frmAbsSearch &w) { w.optAll[1]->setChecked(true); }, {2, 7}, nullptr},
        {"incomplete only", [](frmAbsSearch &w) { w.optAll[2]->setChecked(true); }, {1, 3, 5, 9, 12}, nullptr},
        {"SSN", [](frmAbsSearch &w) { w.chkSSN->setChecked(true); w.txtSSN->setText("111223333"); }, {1}, nullptr},
        {"SSN empty finds the abstracts without one", [](frmAbsSearch &w) { w.chkSSN->setChecked(true); w.txtSSN->setText(""); }, {2, 5, 7, 9, 12}, nullptr},
        {"two criteria", [](frmAbsSearch &w) { w.chkNamex->setChecked(true); w.txtNamex->setText("SM"); w.optAll[2]->setChecked(true); }, {1, 3, 9}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmAbsSearch w;
        w.show();
        c.fill(w);
        w.cmdRetrieve->click();
        EXPECT_EQ(listedIds(w), c.found);
        if (c.nameBox) {
            EXPECT_EQ(w.txtNamex->text(), QString::fromLatin1(c.nameBox));
        }
        const int n = c.found.size();
        EXPECT_EQ(w.lblQueryStatus->text(),
                  n == 0 ? TextByNumber(728) : n == 1 ? TextByNumber(729) : QString::number(n) + TextByNumber(730));
        EXPECT_EQ(SearchSql.endsWith(" ORDER BY NAMEX"), true);
    }
}

TEST_F(FindWindowTest, TheBoxesAreRewrittenAndTheBirthDateIsReadMonthFirstInBothLanguages)
{
    for (int language : {1033, 1034}) {
        SCOPED_TRACE(language);
        LanguageID = TextLanguage = language;
        frmAbsSearch w;
        w.show();
        w.chkHosp->setChecked(true);
        w.txtHosp->setText("123");
        w.chkDOB->setChecked(true);
        w.txtDOB->setText("12/31/1950");
        w.cmdRetrieve->click();
        EXPECT_EQ(w.txtHosp->text(), "0000000123");
        EXPECT_EQ(listedIds(w), QList<qint64>{1});
        // The list shows the stored date in the order of the language.
        ASSERT_EQ(w.lstResults->topLevelItemCount(), 1);
        EXPECT_EQ(w.lstResults->topLevelItem(0)->text(2), language == 1033 ? "12/31/1950" : "31/12/1950");
    }
}

TEST_F(FindWindowTest, ThePidColumnReplacesTheSsnWhenTheSiteUsesIt)
{
    UsePID = true;
    PIDColumn = "PID";
    PIDLabel = "PID";
    frmAbsSearch w;
    w.show();
    w.chkSSN->setChecked(true);
    w.txtSSN->setText("111223333");
    w.cmdRetrieve->click();
    EXPECT_EQ(listedIds(w), QList<qint64>{2});
    EXPECT_EQ(w.lstResults->headerItem()->text(3), "PID");
    EXPECT_EQ(w.lstResults->topLevelItem(0)->text(3), "111223333");
}

TEST_F(FindWindowTest, TheListShowsEachColumnByItsRule)
{
    for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3"})
        RegistryConnection.Execute(QString("DELETE FROM ") + table);
    addAbstract(12, {{"NameX", "A"}, {"Sex", "1"}, {"VitalStatus", "0"}, {"Completed", 2}, {"HistTypeICDO3", "8500"},
                     {"BehaviorICDO3", "3"}, {"HistTypeICDO2", QVariant()}, {"BehaviorICDO2", QVariant()}});
    addAbstract(13, {{"NameX", "B"}, {"Sex", "3"}, {"VitalStatus", "1"}, {"Completed", 1}, {"HistTypeICDO2", ""},
                     {"BehaviorICDO2", ""}, {"HistTypeICDO3", ""}, {"BehaviorICDO3", ""}});
    addAbstract(14, {{"NameX", "C"}, {"Sex", "2"}, {"VitalStatus", ""}, {"Completed", 0}});
    frmAbsSearch w;
    w.show();
    w.cmdRetrieve->click();
    ASSERT_EQ(w.lstResults->topLevelItemCount(), 3);
    const QStringList headers = {TextByNumber(89), TextByNumber(691), TextByNumber(149), "SSN", TextByNumber(178)};
    for (int i = 0; i < headers.size(); ++i)
        EXPECT_EQ(w.lstResults->headerItem()->text(i), headers[i]);
    EXPECT_EQ(w.lstResults->headerItem()->text(17), "Held by Abstractor");
    struct Row {
        const char *id, *sex, *histo2, *histo3;
        QString vital;
        const char *held;
    } rows[] = {{"0000000012", "M", "    / ", "8500/3", TextByNumber(733), "Yes"},
                {"0000000013", "3", "/", "/", TextByNumber(732), "No"},
                {"0000000014", "F", "    / ", "    / ", "", "No"}};
    for (int r = 0; r < 3; ++r) {
        const QTreeWidgetItem *item = w.lstResults->topLevelItem(r);
        EXPECT_EQ(item->text(1), rows[r].id);
        EXPECT_EQ(item->text(4), rows[r].sex);
        EXPECT_EQ(item->text(12), rows[r].histo2);
        EXPECT_EQ(item->text(13), rows[r].histo3);
        EXPECT_EQ(item->text(16), rows[r].vital);
        EXPECT_EQ(item->text(17), rows[r].held);
        EXPECT_EQ(item->textAlignment(1) & Qt::AlignRight, Qt::AlignRight);
    }
}

TEST_F(FindWindowTest, HeadingClicksSortWithOneDirectionForTheList)
{
    frmAbsSearch w;
    w.show();
    w.cmdRetrieve->click();
    auto firstName = [&] { return w.lstResults->topLevelItem(0)->text(0); };
    w.lstResults->sortByColumn(0);
    EXPECT_EQ(firstName(), "BROWN,ED");
    w.lstResults->sortByColumn(0);
    EXPECT_EQ(firstName(), "SMYTHE,ANN");
    w.lstResults->sortByColumn(1); // another column reverses the one direction again
    EXPECT_EQ(w.lstResults->topLevelItem(0)->text(1), "0000000001");
}

TEST_F(FindWindowTest, AChosenRowIsHandedBackAndNoChoiceLeavesTheIdAlone)
{
    SearchRoom room;
    subsystems::install(&room);
    // No selected row: the message, the window stays.
    {
        frmAbsSearch w;
        w.show();
        w.cmdRetrieve->click();
        w.cmdOk->click();
        EXPECT_EQ(shownTexts(), QStringList{TextByNumber(688)});
        EXPECT_EQ(messages.shown()[0].title, TextByNumber(689));
        EXPECT_TRUE(w.isVisible());
    }
    // Through the Open command's call: a double click on the row of id 7.
    CurrentAbsRefID = 0;
    whileModal([] { subsystems::search().ShowAbsSearch(); },
               [](QWidget *modal) {
                   auto *w = static_cast<frmAbsSearch *>(modal);
                   w->cmdRetrieve->click();
                   for (int i = 0; i < w->lstResults->topLevelItemCount(); ++i)
                       if (w->lstResults->topLevelItem(i)->text(1) == "0000000007") {
                           w->lstResults->setCurrentItem(w->lstResults->topLevelItem(i));
                           emit w->lstResults->itemDoubleClicked(w->lstResults->topLevelItem(i), 0);
                       }
               });
    EXPECT_EQ(CurrentAbsRefID, 7);
    EXPECT_TRUE(SearchSql.isEmpty());
    // Closed after a query without a choice: still 0.
    CurrentAbsRefID = 0;
    whileModal([] { subsystems::search().ShowAbsSearch(); },
               [](QWidget *modal) {
                   auto *w = static_cast<frmAbsSearch *>(modal);
                   w->cmdRetrieve->click();
                   w->cmdCancel->click();
               });
    EXPECT_EQ(CurrentAbsRefID, 0);
    subsystems::install(static_cast<SearchWindows *>(nullptr));
}

TEST_F(FindWindowTest, TypedLettersBecomeUpperCaseAndNumericBoxesTakeOnlyNumbers)
{
    frmAbsSearch w;
    w.show();
    QTest::keyClicks(w.txtNamex, "smith*");
    QTest::keyClicks(w.txtCaseId, "12a.5");
    QTest::keyClicks(w.txtMedRec, "ab1");
    EXPECT_EQ(w.txtNamex->text(), "SMITH*");
    EXPECT_EQ(w.txtCaseId->text(), "12.5");
    EXPECT_EQ(w.txtMedRec->text(), "AB1");
}

// The list reads only the columns it shows: each row is the row
// FindListRow makes of the same abstract read with every column, over odd
// values (Nulls, blanks, texts beyond ASCII, dates of broken forms, both
// identifier columns); the rows read for the list are not kept once it is
// filled.
TEST_F(FindWindowTest, TheListRowsAreThoseOfEveryColumnAndTheRowsGoOnceShown)
{
    const QVariantList texts = {QVariant(), "", " 7 ", QString::fromUtf8("MUÑOZ"), "20041301", "abc", "0", "2"};
    for (int id = 20; id < 20 + 2 * texts.size(); ++id) {
        Columns c{{"NameX", QString("ODD,%1").arg(id)}, {"Completed", id % 4}};
        int k = id;
        for (const char *column : {"BirthDate", "SOCSEC", "PID", "Sex", "AccNumHosp", "SeqNumHosp", "Date1stCont",
                                   "DxDate", "PSite", "RepHosp", "Lateral", "HistTypeICDO2", "BehaviorICDO2",
                                   "HistTypeICDO3", "BehaviorICDO3", "MedRecNum", "DateLastContact", "VitalStatus"})
            c[column] = texts[k++ % texts.size()];
        addAbstract(id, c);
    }
    for (const QString &pid : {QString(), QString("PID")}) {
        SCOPED_TRACE(pid.toStdString());
        PIDColumn = pid;
        frmAbsSearch w;
        w.show();
        w.txtNamex->setText("ODD");
        w.chkNamex->setChecked(true);
        w.cmdRetrieve->click();
        EXPECT_FALSE(SharedRecordset.isOpen()) << "the rows read for the list are kept";
        ASSERT_EQ(w.lstResults->topLevelItemCount(), 2 * texts.size());
        db::Recordset every;
        every.OpenWith("SELECT * FROM ABSTRACTS WHERE NAMEX LIKE 'ODD%' ORDER BY NAMEX", {}, RegistryConnection);
        for (int r = 0; !every.EOF_(); every.MoveNext(), ++r) {
            const QStringList expected = FindListRow(every);
            const QTreeWidgetItem *item = w.lstResults->topLevelItem(r);
            for (int c = 0; c < expected.size(); ++c)
                EXPECT_EQ(item->text(c), expected[c]) << "row " << r << " column " << c;
        }
    }
    PIDColumn.clear();
}

// A name search reads the name index (a range over its leading letters)
// whatever other criteria come with it, and finds over odd names exactly
// the abstracts a walk of the whole table finds.
TEST_F(FindWindowTest, ANameSearchUsesTheNameIndexAndFindsWhatAFullWalkFinds)
{
    const QVariantList names = {QVariant(), "", "smith,al", "Smith,Bo", " SMITH,LEAD", "SMITH_X", "SMITHAX",
                                QString::fromUtf8("SMÍTH,EVA"), QString::fromUtf8("smíth,eva"), "SMITH%1", "SM"};
    for (int i = 0; i < names.size(); ++i)
        addAbstract(30 + i, {{"NameX", names[i]}, {"Completed", i % 3}, {"RepHosp", "0000000123"}});
    RegisterValFunction(RegistryConnection);

    auto ids = [](const QString &sql, const QVariantList &params) {
        QList<qint64> found;
        db::Recordset rows;
        rows.OpenWith(sql, params, RegistryConnection);
        for (; !rows.EOF_(); rows.MoveNext())
            found << RowText(rows, "ABSREFID").toLongLong();
        return found;
    };
    struct Case {
        const char *name;
        int completion;
        bool hosp;
        const char *medRec;
    } cases[] = {{"SMITH", 0, false, ""}, {"smith", 0, false, ""}, {"SM*T", 0, false, ""},
                 {"SMITH_", 0, false, ""}, {"SMÍ", 0, false, ""}, {"SMITH", 2, true, ""},
                 {"S", 1, false, "123"}, {"SMITH%", 0, false, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FindCriteria criteria;
        criteria.name = true;
        criteria.nameText = QString::fromUtf8(c.name);
        criteria.completion = c.completion;
        criteria.hosp = c.hosp;
        criteria.hospText = "0000000123";
        criteria.medRecText = QString::fromLatin1(c.medRec);
        const SearchQuery query = BuildFindQuery(criteria);

        QString plan;
        db::Recordset steps;
        steps.OpenWith("EXPLAIN QUERY PLAN " + query.sql, query.params, RegistryConnection);
        for (; !steps.EOF_(); steps.MoveNext())
            plan += RowText(steps, "detail") + '\n';
        EXPECT_TRUE(plan.contains("INDEX Abstracts_NameX (NameX>? AND NameX<?)")) << plan.toStdString();

        QString walk = query.sql;
        walk.replace("FROM ABSTRACTS", "FROM ABSTRACTS NOT INDEXED");
        ASSERT_NE(walk, query.sql);
        const QList<qint64> found = ids(query.sql, query.params);
        EXPECT_FALSE(found.isEmpty());
        EXPECT_EQ(found, ids(walk, query.params));
    }
}
