// The NAACCR import into a data folder: ids and the counter, voided and
// refused records, values, projects, the log row, and a failure that keeps
// nothing.
#include "ExchangeFixture.h"

#include "AbsBaseId.h"
#include "Abstract.h"
#include "ExportRecord.h"
#include "HLDataSets.h"
#include "MlStringModule.h"
#include "NAACCRImport.h"
#include "ProgramState.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

class ImportTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        useLanguage(1033);
        AppVersion = "2.3.0 (02/01/2008)";
    }

    ImportResult import(const QList<QByteArray> &records, bool lineEnds = true,
                        std::function<void(ImportOptions &)> set = {})
    {
        ImportOptions o;
        o.file = CheckImportFile(writeFile(QString("in%1.txt").arg(++files), records, lineEnds));
        EXPECT_TRUE(o.file.ok()) << o.file.refusal.toStdString();
        o.listProjects = {1, 2, 5};
        o.projectChoice = {false, true, false};
        if (set)
            set(o);
        return ImportNAACCRRecords(o);
    }
    QByteArray named(const char *last, char type = 'A') const
    {
        QByteArray r = blankRecord(type);
        put(r, 2230, last);
        return r;
    }
    QByteArray voided() const
    {
        QByteArray r = blankRecord('A');
        putColumn(r, 4561, "VOID");
        return r;
    }
    QString stored(qint32 id, const QString &column)
    {
        for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3"}) {
            QSqlQuery q(RegistryConnection.database());
            q.prepare(QString("SELECT * FROM %1 WHERE AbsRefID = ?").arg(table));
            q.addBindValue(id);
            if (q.exec() && q.next() && q.record().indexOf(column) >= 0)
                return q.value(column).isNull() ? "<null>" : q.value(column).toString();
        }
        return "<no column>";
    }
    QList<int> projectsOf(qint32 id)
    {
        QList<int> p;
        for (int n = 1; n <= 20; ++n)
            if (stored(id, QString("Project%1").arg(n)) == "-1")
                p << n;
        return p;
    }
    int files = 0;
};

TEST_F(ImportTest, IdsFollowTheCounterAndAVoidedRecordTakesNone)
{
    WriteBaseId(120);
    const ImportResult r = import({named("ONE"), voided(), named("TWO"), named("THREE"), named("FOUR")});
    ASSERT_TRUE(r.completed) << r.failure.toStdString();
    EXPECT_EQ(r.created, 4);
    EXPECT_EQ(r.voided, 1);
    EXPECT_EQ(ReadBaseId(), 124);
    const QStringList names = {"ONE", "TWO", "THREE", "FOUR"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(stored(121 + k, "LastName"), names[k]);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IMPORTLOG WHERE ABSCOUNT = 5 AND ABSIMPORTED = 4 AND ABSVOIDED = 1 AND AUTHID = 'ABC' "
                    "AND DATEIMPORTED = ? AND REJECTED IS NULL", {QDate::currentDate().toString(Qt::ISODate)}),
              1);
}

TEST_F(ImportTest, AFileOfVoidedRecordsOnlyLogsAndKeepsTheCounter)
{
    WriteBaseId(7);
    const ImportResult r = import({voided(), voided()}, false);
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(ReadBaseId(), 7);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts"), 0);
    EXPECT_EQ(count("SELECT ABSIMPORTED FROM IMPORTLOG"), 0);
    EXPECT_EQ(count("SELECT ABSVOIDED FROM IMPORTLOG"), 2);
}

TEST_F(ImportTest, ValuesReachTheAbstractAsTheStoreKeepsThem)
{
    for (int language : {1033, 1034}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        AutoFillVendorPref = true;
        QByteArray r = blankRecord('A');
        put(r, 390, "04152003");      // diagnosis date, MMDDYYYY
        put(r, 1750, "04992003");     // last contact: day unknown
        put(r, 2110, "01022004");     // date exported
        put(r, 2170, "OTHERVENDR");
        put(r, 580, "01012099");      // a year to come: the store refuses it
        QByteArray text = "LINE ONE\tTAB";
        const int textItem = [&] {
            for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
                if (CurrentLayout->FieldType(i).startsWith("X"))
                    return int(CurrentLayout->FieldNumber(i));
            return 0;
        }();
        ASSERT_GT(textItem, 0);
        put(r, textItem, text);
        const qint32 first = ReadBaseId() + 1;
        const ImportResult result = import({r, blankRecord('A')}, true, [](ImportOptions &o) {
            o.useOffloadStatus = true;
            o.completedValue = 1;
        });
        ASSERT_TRUE(result.completed) << result.failure.toStdString();
        EXPECT_EQ(stored(first, "DxDate"), "20030415");
        EXPECT_EQ(stored(first, "DateLastContact"), "20030499") << "the unknown day kept in its place";
        EXPECT_EQ(stored(first, "VendorName"), "TV 2.3.0 (");
        EXPECT_EQ(stored(first, "Date1stCont"), "<null>") << "a refused value leaves the field as the new abstract has it";
        EXPECT_EQ(stored(first, "NameX"), ",,");
        EXPECT_EQ(stored(first, "Completed"), "1");
        EXPECT_EQ(stored(first, "DateCreated"), QDate::currentDate().toString(Qt::ISODate));
        EXPECT_EQ(stored(first, "DateOffLoaded"), "2004-01-02");
        EXPECT_EQ(stored(first + 1, "DateOffLoaded"), "<null>") << "no export date, not exported";
        const QString remarks = stored(first, "Remarks");
        EXPECT_TRUE(remarks.contains("LINE ONE TAB")) << remarks.toStdString();
    }
}

TEST_F(ImportTest, ProjectsComeFromEitherFlagRangeOrTheChosenEntries)
{
    auto flagged = [&](int column) {
        QByteArray r = blankRecord('A');
        if (column)
            putColumn(r, column, "1");
        return r;
    };
    const struct {
        const char *name;
        int column;
        bool useFile;
        QVector<bool> chosen; // entries 1, 2, 5
        QList<int> projects;
    } cases[] = {
        {"5925 only", 5925, true, {false, false, false}, {1}},
        {"5197 only", 5197, true, {false, false, false}, {1}},
        {"5944 is project 20", 5944, true, {false, false, false}, {20}},
        {"none flagged: chosen plus the first", 0, true, {false, false, true}, {1, 5}},
        {"file flags ignored without the box", 5925, false, {false, true, true}, {2, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qint32 id = ReadBaseId() + 1;
        const ImportResult r = import({flagged(c.column)}, true, [&](ImportOptions &o) {
            o.useFileProjects = c.useFile;
            o.projectChoice = c.chosen;
        });
        ASSERT_TRUE(r.completed);
        EXPECT_EQ(projectsOf(id), c.projects);
    }
}

TEST_F(ImportTest, BadRecordsAreReportedByNumberAndTheRestImported)
{
    QByteArray shortLine = named("SHORT").left(6000);
    QByteArray longLine = named("LONG") + "XX";
    QByteArray typeC = named("TYPEC");
    typeC[0] = 'C';
    QByteArray accented = named("ACCENT");
    accented[2300] = char(0xE9);
    const ImportResult r = import({named("GOOD1"), shortLine, named("GOOD2"), longLine, typeC, accented, named("GOOD3")});
    ASSERT_TRUE(r.completed) << r.failure.toStdString();
    EXPECT_EQ(r.rejected, (QStringList{TextByNumber(2253).arg(2).arg(6000).arg(6694),
                                       TextByNumber(2253).arg(4).arg(6696).arg(6694),
                                       TextByNumber(2254).arg(5).arg('C').arg('A'),
                                       TextByNumber(2255).arg(6).arg(2301)}));
    EXPECT_EQ(r.rejected[0], "record 2: the record holds 6000 characters instead of 6694");
    EXPECT_EQ(r.created, 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts WHERE LastName IN ('GOOD1', 'GOOD2', 'GOOD3')"), 3);
    EXPECT_EQ(value("SELECT REJECTED FROM IMPORTLOG").toString(), r.rejected.join("\n"));
    EXPECT_EQ(count("SELECT ABSCOUNT FROM IMPORTLOG"), 7);
}

TEST_F(ImportTest, RecordsAcrossSelectionBlocksKeepTheirIdsAndOrder)
{
    // Over four hundred records the import passes from one selection of new
    // abstracts to the next; refused and voided records near and across
    // that edge take no id, and every other record is stored once, whole,
    // with the next id in file order.
    WriteBaseId(120);
    QList<QByteArray> records;
    QList<int> refused = {199, 200, 201, 405}, voidedAt = {202, 398};
    for (int n = 1; n <= 420; ++n) {
        if (refused.contains(n))
            records << named(QByteArray("BAD") + QByteArray::number(n)).left(6000);
        else if (voidedAt.contains(n))
            records << voided();
        else
            records << named(QByteArray("REC") + QByteArray::number(n));
    }
    const ImportResult r = import(records);
    ASSERT_TRUE(r.completed) << r.failure.toStdString();
    EXPECT_EQ(r.created, 414);
    EXPECT_EQ(r.voided, 2);
    QStringList expectedRefusals;
    for (int n : refused)
        expectedRefusals << TextByNumber(2253).arg(n).arg(6000).arg(6694);
    EXPECT_EQ(r.rejected, expectedRefusals);
    EXPECT_EQ(r.lastId, 534);
    EXPECT_EQ(ReadBaseId(), 534);
    qint32 id = 120;
    for (int n = 1; n <= 420; ++n) {
        if (refused.contains(n) || voidedAt.contains(n))
            continue;
        ++id;
        ASSERT_EQ(stored(id, "LastName"), QString("REC%1").arg(n)) << "id " << id;
    }
    for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3"})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 WHERE AbsRefID BETWEEN 121 AND 534").arg(table)), 414) << table;
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts WHERE LastName LIKE 'BAD%'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IMPORTLOG WHERE ABSCOUNT = 420 AND ABSIMPORTED = 414 AND ABSVOIDED = 2"), 1);
}

TEST_F(ImportTest, AFailureAtARecordKeepsNothingOfTheFile)
{
    WriteBaseId(120);
    import({named("EARLIER")});
    RegistryConnection.Execute("CREATE TRIGGER refuse BEFORE INSERT ON Abstracts_3 WHEN NEW.AbsRefID = 124 "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const ImportResult r = import({named("A1"), named("A2"), named("A3"), named("A4")});
    EXPECT_FALSE(r.completed);
    EXPECT_TRUE(r.failure.startsWith(TextByNumber(2256).arg(3))) << r.failure.toStdString();
    EXPECT_TRUE(r.failure.contains("disk full"));
    EXPECT_EQ(ReadBaseId(), 121);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts_2"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IMPORTLOG"), 1);
}

namespace {

// Writes the lines of every stored abstract from `fromId` on, in id order.
QList<QByteArray> exportFrom(qint32 fromId)
{
    QList<QByteArray> lines;
    auto selection = DataGateway->GetAbstract(-1, -1, -1, QString("AbsRefID >= %1").arg(fromId));
    selection->setAutoFormatValues(true);
    for (; !selection->EOF_(); selection->MoveNext())
        lines << CompleteNAACCRRecord(BuildExportRecord(*selection), *selection).toLatin1().chopped(2);
    return lines;
}

} // namespace

TEST_F(ImportTest, ExportImportExportGivesTheSameLines)
{
    // Every field filled: dates, zero-filled numbers, codes and text items.
    QList<QByteArray> fixture;
    for (int k = 0; k < 3; ++k) {
        QByteArray r = blankRecord('A');
        for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i) {
            const int length = CurrentLayout->FieldLength(i);
            const QString just = CurrentLayout->FieldJustification(i);
            QByteArray v;
            if (just == "D")
                v = k == 2 ? "04992003" : "04152003";
            else if (just == "Y" || just == "Z" || just == "R")
                v = QByteArray::number(k + 1).rightJustified(length, '0');
            else
                v = QByteArray("ABCDEFGHIJ").repeated(length / 10 + 1).left(length);
            putColumn(r, CurrentLayout->FieldStart(i), v);
        }
        r[0] = 'A';
        put(r, 50, CurNAACCRVersion.toLatin1());
        putColumn(r, 5925, "10100000000000000001");
        fixture << r;
    }
    auto settings = [](ImportOptions &o) { o.useFileProjects = true; };
    const qint32 first = ReadBaseId() + 1;
    ASSERT_TRUE(import(fixture, true, settings).completed);
    const QList<QByteArray> exported = exportFrom(first);
    ASSERT_EQ(exported.size(), 3);
    EXPECT_EQ(exported[0].size(), 6694);
    EXPECT_EQ(exported[0].mid(5924, 20), "10100000000000000001");

    const qint32 second = ReadBaseId() + 1;
    const ImportResult again = import(exported, true, settings);
    ASSERT_TRUE(again.completed);
    EXPECT_TRUE(again.rejected.isEmpty()) << again.rejected.join("\n").toStdString();
    const QList<QByteArray> reexported = exportFrom(second);
    ASSERT_EQ(reexported.size(), 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        if (reexported[k] == exported[k])
            continue;
        int c = 0;
        while (reexported[k][c] == exported[k][c])
            ++c;
        ADD_FAILURE() << "first difference at column " << c + 1 << ": " << exported[k].mid(c, 20).constData() << " / "
                      << reexported[k].mid(c, 20).constData();
    }
}
