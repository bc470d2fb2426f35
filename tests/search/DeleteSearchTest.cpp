// The delete search: its criteria, the tick grid, and the Delete command
// with its administrator gate, its checked archive and its one transaction.
#include "SearchFixture.h"

#include "DeletionArchive.h"
#include "MlStringModule.h"
#include "ProgramState.h"
#include "TickGrid.h"
#include "ZipHost.h"
#include "frmDeleteSearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

const QString AreYouSure = "Are you sure you want to delete the selected Abstracts?";

QList<qint64> listedIds(const frmDeleteSearch &w)
{
    QList<qint64> listed;
    for (int r = 0; r < w.MSFlexGrid1->rowCount(); ++r)
        if (const QTableWidgetItem *id = w.MSFlexGrid1->item(r, 2))
            listed << id->text().toLongLong();
    return listed;
}

void untick(frmDeleteSearch &w, qint64 id)
{
    for (int r = 0; r < w.MSFlexGrid1->rowCount(); ++r)
        if (w.MSFlexGrid1->item(r, 2) && w.MSFlexGrid1->item(r, 2)->text().toLongLong() == id)
            w.MSFlexGrid1->setTicked(r, false);
}

} // namespace

class DeleteSearchTest : public SearchFixture
{
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        const char *names[] = {"ADAMS,A", "BAKER,B", "CLARK,C", "DAVIS,D", "EVANS,E", "FOX,F", "GREEN,G", "HILL,H", "IRWIN,I", "JONES,J"};
        for (int id = 1; id <= 10; ++id)
            addAbstract(id, {{"NameX", names[id - 1]}, {"Completed", id % 4}, {"RepHosp", id == 4 ? "0000000123" : "0000000999"},
                             {"Abstractor", id <= 2 ? "DOE" : "ROE"},
                             {"DateOffLoaded", id == 6 ? "2007-03-04 10:20:30" : "2007-03-05 00:00:00"}});
    }
    // Lists with the window's criteria as `fill` sets them.
    void list(frmDeleteSearch &w, const std::function<void(frmDeleteSearch &)> &fill = {})
    {
        w.show();
        if (fill)
            fill(w);
        w.cmdRetrieve->click();
    }
    QStringList allTables() { return {"Abstracts", "Abstracts_2", "Abstracts_3"}; }
    void expectEveryTableHolds(const QList<qint64> &expected)
    {
        for (const QString &t : allTables())
            EXPECT_EQ(ids(t), expected) << t.toStdString();
    }
};

TEST_F(DeleteSearchTest, CriteriaFindTheirAbstractsEveryRowTicked)
{
    struct Case {
        const char *what;
        std::function<void(frmDeleteSearch &)> fill;
        QList<qint64> found;
        bool unfiltered;
    } cases[] = {
        {"no criteria", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {"name", [](frmDeleteSearch &w) { w.txtNamex->setText("DAV*"); }, {4}, false},
        {"hospital 123", [](frmDeleteSearch &w) { w.txtHosp->setText("123"); }, {4}, false},
        {"one id", [](frmDeleteSearch &w) { w.txtCaseId->setText("5"); }, {5}, false},
        {"id range", [](frmDeleteSearch &w) { w.txtCaseId->setText("5"); w.txtCaseId2->setText("9"); }, {5, 6, 7, 8, 9}, false},
        {"last id alone", [](frmDeleteSearch &w) { w.txtCaseId2->setText("9"); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {"abstractor", [](frmDeleteSearch &w) { w.txtAbstractor->setText("DOE"); }, {1, 2}, false},
        {"date offloaded on its day", [](frmDeleteSearch &w) { w.txtDOff->setText("03/04/2007"); }, {6}, false},
        {"a partly filled date", [](frmDeleteSearch &w) { w.txtDOff->setText("03/04"); }, {}, false},
        {"complete only", [](frmDeleteSearch &w) { w.optAll[1]->setChecked(true); }, {1, 5, 9}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmDeleteSearch w;
        list(w, c.fill);
        EXPECT_EQ(listedIds(w), c.found);
        for (int r = 0; r < w.MSFlexGrid1->rowCount(); ++r)
            EXPECT_TRUE(w.MSFlexGrid1->isTicked(r));
        EXPECT_EQ(w.lastQuery() == "SELECT * FROM ABSTRACTS", c.unfiltered);
        EXPECT_EQ(SqlText, w.lastQuery());
    }
}

TEST_F(DeleteSearchTest, TheSelectHeadingInvertsAMixedGridRowByRow)
{
    frmDeleteSearch w;
    list(w, [](frmDeleteSearch &w) { w.txtCaseId->setText("1"); w.txtCaseId2->setText("3"); });
    ASSERT_EQ(w.MSFlexGrid1->rowCount(), 3);
    w.MSFlexGrid1->setTicked(1, false);
    emit w.MSFlexGrid1->horizontalHeader()->sectionClicked(0);
    EXPECT_FALSE(w.MSFlexGrid1->isTicked(0));
    EXPECT_TRUE(w.MSFlexGrid1->isTicked(1));
    EXPECT_FALSE(w.MSFlexGrid1->isTicked(2));
    emit w.MSFlexGrid1->cellClicked(2, 0);
    emit w.MSFlexGrid1->cellClicked(2, 5); // another column changes no tick
    EXPECT_TRUE(w.MSFlexGrid1->isTicked(2));
}

TEST_F(DeleteSearchTest, TickedIdsAreDeletedFromEveryTableAfterTheExactQuestion)
{
    frmDeleteSearch w;
    list(w, [](frmDeleteSearch &w) { w.txtCaseId->setText("3"); w.txtCaseId2->setText("9"); });
    for (qint64 id : {4, 5, 6, 7, 8})
        untick(w, id);
    messages.answer(MsgAnswer::Yes).answer(MsgAnswer::OK);
    w.cmdOk->click();
    EXPECT_EQ(shownTexts(), (QStringList{AreYouSure, "Will delete Abstracts where: \nAbsRefID = 3 or AbsRefID = 9\n\n"
                                                     "Can Restore(/MDBS/Tavrin_Deletion.zip)."}));
    EXPECT_EQ(messages.shown()[1].title, "Delete Search");
    EXPECT_EQ(messages.shown()[1].buttons(), MsgStyle::OKCancel);
    EXPECT_EQ(gate.shown, 1);
    expectEveryTableHolds({1, 2, 4, 5, 6, 7, 8, 10});
    // The grid is blank afterwards: a second Delete finds nothing ticked.
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 7);
    EXPECT_EQ(listedIds(w), QList<qint64>{});
    messages.clear();
    messages.answer(MsgAnswer::Yes);
    w.cmdOk->click();
    EXPECT_EQ(shownTexts(), (QStringList{AreYouSure, "No abstracts selected for deletion"}));
    expectEveryTableHolds({1, 2, 4, 5, 6, 7, 8, 10});
}

TEST_F(DeleteSearchTest, FiftyOneTickedDeleteExactlyTheFirstFifty)
{
    RegistryConnection.Execute("DELETE FROM Abstracts");
    RegistryConnection.Execute("DELETE FROM Abstracts_2");
    RegistryConnection.Execute("DELETE FROM Abstracts_3");
    for (int id = 1; id <= 52; ++id)
        addAbstract(id, {{"NameX", QString("N%1").arg(id, 3, 10, QChar('0'))}, {"Completed", 1}});
    frmDeleteSearch w;
    list(w, [](frmDeleteSearch &w) { w.optAll[1]->setChecked(true); });
    untick(w, 52);
    messages.answer(MsgAnswer::Yes).answer(MsgAnswer::OK).answer(MsgAnswer::OK);
    w.cmdOk->click();
    ASSERT_EQ(messages.shown().size(), 3);
    EXPECT_EQ(messages.shown()[1].text, "51 records to delete selected!\n\nOnly first 50 deleted.");
    EXPECT_EQ(messages.shown()[2].text.count("AbsRefID = "), 50);
    expectEveryTableHolds({51, 52});
}

TEST_F(DeleteSearchTest, AnUnfilteredListingWithEveryRowTickedDeletesAll)
{
    frmDeleteSearch w;
    list(w);
    messages.answer(MsgAnswer::Yes).answer(MsgAnswer::OK);
    w.cmdOk->click();
    EXPECT_EQ(shownTexts().value(1), "Deleted All Abstracts\n\nRecovery only available from last deletion.\n"
                                     "Can Restore (/MDBS/Tavrin_Deletion.zip) from the menu.");
    expectEveryTableHolds({});
}

TEST_F(DeleteSearchTest, AFailedListingNeverEmptiesTheTables)
{
    frmDeleteSearch w;
    w.show();
    RegistryConnection.Execute("ALTER TABLE Abstracts RENAME TO Abstracts_aside");
    w.cmdRetrieve->click(); // the query fails: nothing listed
    RegistryConnection.Execute("ALTER TABLE Abstracts_aside RENAME TO Abstracts");
    EXPECT_EQ(w.lastQuery(), "SELECT * FROM ABSTRACTS");
    messages.answer(MsgAnswer::Yes);
    w.cmdOk->click();
    EXPECT_EQ(shownTexts(), (QStringList{AreYouSure, "No abstracts selected for deletion"}));
    expectEveryTableHolds({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
}

TEST_F(DeleteSearchTest, NothingIsDeletedWhenTheGateStaysShutOrTheArchiveFails)
{
    struct Case {
        const char *what;
        std::function<void(SearchFixture &)> arrange;
        int expectedFaultText; // 0: no message after the question
    } cases[] = {
        {"the gate stays shut", [](SearchFixture &) {}, 0},
        {"the archive cannot be written",
         [](SearchFixture &) { QDir().mkpath(DeletionArchive::ArchivePath() + "/in-the-way"); }, 2350},
        {"the archive holds another entry",
         [](SearchFixture &) {
             DeletionArchive::afterWrite = [](const QString &archive) {
                 ZipHost::createArchive(archive, {{RegistryDbFile, "Other.mdb"}});
             };
         },
         2351},
        {"the archived database is no database",
         [](SearchFixture &) {
             DeletionArchive::afterWrite = [](const QString &archive) {
                 const QString junk = QFileInfo(archive).dir().filePath("junk");
                 QFile f(junk);
                 f.open(QIODevice::WriteOnly);
                 f.write("this is no database at all, only words");
                 f.close();
                 ZipHost::createArchive(archive, {{junk, "Tavrin.mdb"}});
             };
         },
         2351},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        gate.open = QString(c.what) != "the gate stays shut";
        c.arrange(*this);
        frmDeleteSearch w;
        list(w);
        messages.clear();
        messages.answer(MsgAnswer::Yes).answer(MsgAnswer::OK).answer(MsgAnswer::OK);
        w.cmdOk->click();
        DeletionArchive::afterWrite = nullptr;
        QDir(DeletionArchive::ArchivePath()).removeRecursively();
        if (c.expectedFaultText) {
            ASSERT_EQ(messages.shown().size(), 2);
            EXPECT_TRUE(messages.shown()[1].text.startsWith(TextByNumber(c.expectedFaultText)));
            EXPECT_EQ(messages.shown()[1].icon(), MsgStyle::Critical);
        } else {
            EXPECT_EQ(shownTexts(), QStringList{AreYouSure});
        }
        expectEveryTableHolds({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        EXPECT_EQ(listedIds(w).size(), 10) << "the grid stays for another try";
    }
}

TEST_F(DeleteSearchTest, AFailureOnTheThirdTableLeavesAllThreeAsTheyWere)
{
    RegistryConnection.Execute("CREATE TRIGGER refuse BEFORE DELETE ON Abstracts_3 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    frmDeleteSearch w;
    list(w, [](frmDeleteSearch &w) { w.txtCaseId->setText("3"); });
    messages.answer(MsgAnswer::Yes).answer(MsgAnswer::OK).answer(MsgAnswer::OK);
    w.cmdOk->click();
    ASSERT_EQ(messages.shown().size(), 3);
    EXPECT_TRUE(messages.shown()[2].text.startsWith(TextByNumber(2352)));
    expectEveryTableHolds({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
}

TEST_F(DeleteSearchTest, TheArchiveRestoresTheDatabaseAsItWasBeforeTheDeletion)
{
    frmDeleteSearch w;
    list(w, [](frmDeleteSearch &w) { w.txtCaseId->setText("2"); });
    messages.answer(MsgAnswer::Yes).answer(MsgAnswer::OK);
    w.cmdOk->click();
    expectEveryTableHolds({1, 3, 4, 5, 6, 7, 8, 9, 10});

    const QString folder = QDir(root.path()).filePath("restored");
    EXPECT_EQ(ZipHost::extractAll(DeletionArchive::ArchivePath(), folder),
              QStringList{QDir(folder).filePath("Tavrin.mdb")});
    {
        QSqlDatabase restored = QSqlDatabase::addDatabase("QSQLITE", "restored");
        restored.setDatabaseName(QDir(folder).filePath("Tavrin.mdb"));
        ASSERT_TRUE(restored.open());
        for (const QString &t : allTables()) {
            QSqlQuery q(restored);
            ASSERT_TRUE(q.exec("SELECT COUNT(*), SUM(AbsRefID) FROM " + t));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toInt(), 10) << t.toStdString();
            EXPECT_EQ(q.value(1).toInt(), 55) << t.toStdString();
        }
        restored.close();
    }
    QSqlDatabase::removeDatabase("restored");
}

TEST_F(DeleteSearchTest, TheNextDeletionClearsWhatAKilledOneLeftAndKeepsItsArchiveToItsOwner)
{
    // A deletion killed while it worked: its copy of the database and the
    // archive it was building, both with patient data in them.
    const QDir folder = QFileInfo(DeletionArchive::ArchivePath()).absoluteDir();
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QStringList leftovers = {".deletion-Ab12Cd/Tavrin.mdb", ".deletion-Ab12Cd/check/Tavrin.mdb",
                                   "Tavrin_Deletion.zip.building", "Tavrin_Deletion.zip.building.xYz123"};
    for (const QString &name : leftovers) {
        QDir().mkpath(QFileInfo(folder.filePath(name)).path());
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("patient data");
    }
    frmDeleteSearch w;
    list(w, [](frmDeleteSearch &w) { w.txtCaseId->setText("2"); });
    messages.answer(MsgAnswer::Yes).answer(MsgAnswer::OK);
    w.cmdOk->click();
    expectEveryTableHolds({1, 3, 4, 5, 6, 7, 8, 9, 10});
    for (const QString &name : leftovers)
        EXPECT_FALSE(QFile::exists(folder.filePath(name))) << name.toStdString();
    EXPECT_EQ(folder.entryList({".deletion-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_FALSE(QFile::permissions(DeletionArchive::ArchivePath()) & others) << "in a private folder";
}

TEST_F(DeleteSearchTest, NoAtTheFirstQuestionWritesNothingAndBlanksTheGrid)
{
    frmDeleteSearch w;
    list(w);
    messages.answer(MsgAnswer::No);
    w.cmdOk->click();
    EXPECT_EQ(gate.shown, 0);
    EXPECT_FALSE(QFile::exists(DeletionArchive::ArchivePath()));
    EXPECT_EQ(listedIds(w), QList<qint64>{});
    expectEveryTableHolds({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
}

namespace {

// The save prompt answers as told; closing the abstract is recorded.
class ScriptedAbstract : public FakeAbstractCommands
{
public:
    int prepFrmSave(int option) override
    {
        calls << QString("prepFrmSave(%1)").arg(option);
        return answer;
    }
    void CloseButton() override
    {
        calls << "CloseButton";
        AbstractOpen = false;
    }
    int answer = 1;
    QStringList calls;
};

} // namespace

TEST_F(DeleteSearchTest, AnOpenAbstractIsSettledAndClosedBeforeAnythingIsDeleted)
{
    ScriptedAbstract abstract;
    subsystems::install(&abstract);
    for (int answer : {3, 1}) {
        SCOPED_TRACE(answer);
        abstract.answer = answer;
        abstract.calls.clear();
        messages.clear();
        AbstractOpen = AbstractChanged = true;
        frmDeleteSearch w;
        list(w, [](frmDeleteSearch &w) { w.txtCaseId->setText("3"); });
        messages.answer(MsgAnswer::Yes).answer(MsgAnswer::OK);
        w.cmdOk->click();
        if (answer == 3) { // the save prompt cancelled: nothing written, nothing deleted
            EXPECT_EQ(abstract.calls, QStringList{"prepFrmSave(1)"});
            EXPECT_FALSE(QFile::exists(DeletionArchive::ArchivePath()));
            expectEveryTableHolds({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        } else {
            EXPECT_EQ(abstract.calls, (QStringList{"prepFrmSave(1)", "CloseButton"}));
            expectEveryTableHolds({1, 2, 4, 5, 6, 7, 8, 9, 10});
        }
    }
    subsystems::install(static_cast<AbstractCommands *>(nullptr));
}
