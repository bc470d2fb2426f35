// The NAACCR import into a data folder: ids and the counter, voided and
// refused records, values, projects, the log row, and a failure that keeps
// nothing.
#include "ExchangeFixture.h"

#include "AbsBaseId.h"
#include "Abstract.h"
#include "ExportRecord.h"
#include "HLDataSets.h"
#include "ImportDuplicates.h"
#include "MlStringModule.h"
#include "NAACCRImport.h"
#include "ProgramState.h"

#include <QDate>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

// Runs whole imports: a test builds records from blank ones, import writes them to a file, checks
// it and passes it to ImportNAACCRRecords, and the results are read back with SQL from the three
// abstract tables and IMPORTLOG. The id counter ties the tests together: an imported record takes
// the next number after ReadBaseId, so a test reads or sets the counter before the import to know
// which ids to look for. Database and counter are not reset within a test, so loops over cases
// work from the counter's value at the start of a pass.
class ImportTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        useLanguage(1033);
        // The vendor name test depends on this text: "TV " and the version, cut to ten characters,
        // give "TV 2.3.0 (".
        AppVersion = "2.3.0 (02/01/2008)";
    }

    // Checks the file before importing it, since the options carry the result of the check. The
    // set function runs last, so it can override the defaults. A failed check is only recorded and
    // the import still runs, so files meant to be refused do not go through here.
    ImportResult import(const QList<QByteArray> &records, bool lineEnds = true,
                        std::function<void(ImportOptions &)> set = {})
    {
        ImportOptions o;
        o.file = CheckImportFile(writeFile(QString("in%1.txt").arg(++files), records, lineEnds));
        EXPECT_TRUE(o.file.ok()) << o.file.refusal.toStdString();
        o.listProjects = {1, 2, 5};
        // The choices match listProjects by position: the second entry is chosen, which is project
        // 2.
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
    // VOID in column 4561 is what makes the import count a record as voided instead of storing it.
    QByteArray voided() const
    {
        QByteArray r = blankRecord('A');
        putColumn(r, 4561, "VOID");
        return r;
    }
    // An abstract is spread over three tables with the same AbsRefID. The first table that has
    // both the row and the column answers, so a caller need not know where a column lives. A null
    // comes back as "<null>", and "<no column>" also stands for an id that has no row.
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
        // A project flag is stored as -1 when set, in the columns Project1 to Project20.
        for (int n = 1; n <= 20; ++n)
            if (stored(id, QString("Project%1").arg(n)) == "-1")
                p << n;
        return p;
    }
    // Numbers the files, so that several imports in one test do not write to the same name.
    int files = 0;
};

TEST_F(ImportTest, IdsFollowTheCounterAndAVoidedRecordTakesNone)
{
    // The counter holds the last id used: from 120 the four stored records take 121 to 124. The
    // voided record in second place leaves no gap, so TWO gets 122.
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
    // ABSCOUNT covers the whole file, 4 imported + 1 voided = 5, and REJECTED stays null when
    // there is nothing to list.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IMPORTLOG WHERE ABSCOUNT = 5 AND ABSIMPORTED = 4 AND ABSVOIDED = 1 AND AUTHID = 'ABC' "
                    "AND DATEIMPORTED = ? AND REJECTED IS NULL", {QDate::currentDate().toString(Qt::ISODate)}),
              1);
}

TEST_F(ImportTest, AFileOfVoidedRecordsOnlyLogsAndKeepsTheCounter)
{
    WriteBaseId(7);
    // The import still completes and logs a row with 0 imported and 2 voided, but with no abstract
    // stored the counter must stay at 7.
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
        // With this preference on, the program's own vendor name replaces the OTHERVENDR that the
        // record brings.
        AutoFillVendorPref = true;
        QByteArray r = blankRecord('A');
        put(r, 390, "04152003");      // diagnosis date, MMDDYYYY
        put(r, 1750, "04992003");     // last contact: day unknown
        put(r, 2110, "01022004");     // date exported
        put(r, 2170, "OTHERVENDR");
        put(r, 580, "01012099");      // a year to come: the store refuses it
        QByteArray text = "LINE ONE\tTAB";
        // Takes the first text field of the layout instead of a fixed item number; 0 means there
        // is none, and the assertion below then ends the test.
        const int textItem = [&] {
            for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
                if (CurrentLayout->FieldType(i).startsWith("X"))
                    return int(CurrentLayout->FieldNumber(i));
            return 0;
        }();
        ASSERT_GT(textItem, 0);
        put(r, textItem, text);
        // The second language finds the abstracts of the first still stored, so the id is taken
        // from the counter on each pass.
        const qint32 first = ReadBaseId() + 1;
        const ImportResult result = import({r, blankRecord('A')}, true, [](ImportOptions &o) {
            o.useOffloadStatus = true;
            o.completedValue = 1;
        });
        ASSERT_TRUE(result.completed) << result.failure.toStdString();
        // The file has month, day, year and the store has year, month, day: 04152003 becomes
        // 20030415. The order is the same in both languages.
        EXPECT_EQ(stored(first, "DxDate"), "20030415");
        EXPECT_EQ(stored(first, "DateLastContact"), "20030499") << "the unknown day kept in its place";
        EXPECT_EQ(stored(first, "VendorName"), "TV 2.3.0 (");
        EXPECT_EQ(stored(first, "Date1stCont"), "<null>") << "a refused value leaves the field as the new abstract has it";
        // The record has no name at all, and the combined name then keeps just its two commas.
        EXPECT_EQ(stored(first, "NameX"), ",,");
        EXPECT_EQ(stored(first, "Completed"), "1");
        EXPECT_EQ(stored(first, "DateCreated"), QDate::currentDate().toString(Qt::ISODate));
        // With useOffloadStatus on, the export date of the file, item 2110, becomes the date the
        // abstract counts as exported.
        EXPECT_EQ(stored(first, "DateOffLoaded"), "2004-01-02");
        EXPECT_EQ(stored(first + 1, "DateOffLoaded"), "<null>") << "no export date, not exported";
        const QString remarks = stored(first, "Remarks");
        // The tab inside the text must arrive as a blank.
        EXPECT_TRUE(remarks.contains("LINE ONE TAB")) << remarks.toStdString();
    }
}

TEST_F(ImportTest, ProjectsComeFromEitherFlagRangeOrTheChosenEntries)
{
    // Column 0 stands for a record with no project flag.
    auto flagged = [&](int column) {
        QByteArray r = blankRecord('A');
        if (column)
            putColumn(r, column, "1");
        return r;
    };
    // A flag's column gives its project: 5925 is project 1, so 5944 is 5944 - 5925 + 1 = 20; 5197
    // starts a second range with project 1. When the file's flags are used but none is set, the
    // chosen entries count and project 1 is added, so choosing the third entry, project 5, gives
    // {1, 5}. Without the box the chosen entries alone count.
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

TEST_F(ImportTest, EachBadRecordIsStoredOrListedAsItsCaseSays)
{
    // A file of three records, the second spoiled as the case says: what
    // the import stores of it (its last name, "<none>" when it is not
    // imported) and the lines it lists; a file refused by the check keeps
    // nothing.
    const int name = CurrentLayout->FieldStart(CurrentLayout->IndexByNAACCRItemNo(2230));
    // The columns in the cases below rest on this start: the third letter of MIDDLE is in column
    // 1947 + 2 = 1949.
    ASSERT_EQ(name, 1947);
    const QString version = CurNAACCRVersion;
    const QString inName = "record 2: a control character in column %1 (item 2230, Name--Last) was stored as a blank";
    // Overwrites bytes from a column counted from 1, so the record keeps its length and the size
    // check still passes. A NUL at the third letter turns MIDDLE into "MI DLE"; CR LF there
    // replaces two letters but is listed once, with its first column.
    auto at = [](int column, QByteArray bytes) {
        return [column, bytes](QByteArray &r) { r.replace(column - 1, bytes.size(), bytes); };
    };
    const QString lengthRefusal = "%1 does not appear to contain records all of the same length.  File size is  %2"
                                  " and  record length seems to be  6696.  Tavrin cannot import this file.";
    // A record with a bad character is still stored, with a blank in its place and a line that
    // names the column. A wrong version or a missing CR LF drops the record alone and lists it. A
    // changed length makes the check refuse the whole file. The columns 6695 and 6696 lie just
    // behind the 6694 characters and hold CR and LF; only the first of them decides.
    const struct {
        const char *name;
        std::function<void(QByteArray &)> spoil; // on "MIDDLE" with CR LF after it
        QString stored;
        QStringList lines;
        QByteArray tail = {};     // bytes after the last record
        bool refusedFile = false; // the check refuses the file (lengthRefusal)
    } cases[] = {
        {"NUL inside a name", at(name + 2, QByteArray(1, '\0')), "MI DLE", {inName.arg(name + 2)}},
        {"tab before a name", at(name, "\tMIDDLE"), "MIDDLE", {inName.arg(name)}},
        {"DEL after a name", at(name + 6, "\x7f"), "MIDDLE", {inName.arg(name + 6)}},
        {"undefined 0x81", at(name + 2, "\x81"), "MI DLE", {inName.arg(name + 2)}},
        {"undefined 0x8D", at(name + 2, "\x8d"), "MI DLE", {inName.arg(name + 2)}},
        {"undefined 0x8F", at(name + 2, "\x8f"), "MI DLE", {inName.arg(name + 2)}},
        {"undefined 0x90", at(name + 2, "\x90"), "MI DLE", {inName.arg(name + 2)}},
        {"undefined 0x9D", at(name + 2, "\x9d"), "MI DLE", {inName.arg(name + 2)}},
        {"CR LF inside a name: one record", at(name + 2, "\r\n"), "MI  LE", {inName.arg(name + 2)}},
        {"Windows-1252 letters", at(name, "MU\xd1OZ \x8e\xc1K \x8a\x9f\x8c"), QString::fromUtf8("MUÑOZ ŽÁK ŠŸŒ"), {}},
        {"control byte in a column of no field", at(3, QByteArray(1, '\0')), "MIDDLE", {}},
        {"type letter C at full length", at(1, "C"), "MIDDLE", {}},
        {"type letter I at full length", at(1, "I"), "MIDDLE", {}},
        {"type letter M at full length", at(1, "M"), "MIDDLE", {}},
        {"blank type letter", at(1, " "), "MIDDLE", {}},
        {"another version", at(19, "Z"), "<none>", {"record 2: record version Z differs from the file's version " + version}},
        {"no line end after the record", at(6695, "XY"), "<none>", {"record 2: no line end follows its 6694 characters"}},
        {"LF where the CR belongs", at(6695, "\n\n"), "<none>", {"record 2: no line end follows its 6694 characters"}},
        {"second line-end byte not examined", at(6696, "X"), "MIDDLE", {}},
        {"short record", [](QByteArray &r) { r.remove(6000, 694); }, "<none>", {}, {}, true},
        {"long record", [](QByteArray &r) { r.insert(6694, "XX"); }, "<none>", {}, {}, true},
        {"stray byte after the last record", {}, "<none>", {}, "\x1a", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The abstracts and log rows of earlier cases are still there, so each case is measured
        // against the counts taken here.
        const qint32 before = ReadBaseId();
        const int abstracts = count("SELECT COUNT(*) FROM Abstracts"), logs = count("SELECT COUNT(*) FROM IMPORTLOG");
        QByteArray spoiled = named("MIDDLE") + "\r\n";
        // The case of the stray byte spoils no record and has an empty function, and calling that
        // would throw.
        if (c.spoil)
            c.spoil(spoiled);
        // The line ends are part of the records here, so that a case can spoil them too. The first
        // record stays good, so the check reads a sound version and type from it.
        const QString path = writeFile(QString("bad%1.txt").arg(++files),
                                       {named("GOOD1") + "\r\n", spoiled, named("GOOD2") + "\r\n" + c.tail}, false);
        ImportOptions o;
        o.file = CheckImportFile(path);
        if (c.refusedFile) {
            // The refusal comes from the check alone: the import is not called, and abstracts, log
            // and counter must be as before.
            EXPECT_EQ(o.file.refusal, lengthRefusal.arg(path).arg(QFileInfo(path).size()));
            EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts"), abstracts);
            EXPECT_EQ(count("SELECT COUNT(*) FROM IMPORTLOG"), logs);
            EXPECT_EQ(ReadBaseId(), before);
            continue;
        }
        ASSERT_TRUE(o.file.ok()) << o.file.refusal.toStdString();
        o.listProjects = {1};
        o.projectChoice = {true};
        const ImportResult r = ImportNAACCRRecords(o);
        ASSERT_TRUE(r.completed) << r.failure.toStdString();
        EXPECT_EQ(r.notes, c.lines);
        // The highest IMPORTID is the row of this case. A null REJECTED reads as an empty string,
        // the same as an empty list joined.
        EXPECT_EQ(value("SELECT REJECTED FROM IMPORTLOG ORDER BY IMPORTID DESC LIMIT 1").toString(), c.lines.join("\n"));
        const bool imported = c.stored != "<none>";
        EXPECT_EQ(r.created, imported ? 3 : 2);
        EXPECT_EQ(stored(before + 1, "LastName"), "GOOD1");
        // A refused record takes no id, so the third record moves up to the second number.
        EXPECT_EQ(stored(before + 2, "LastName"), imported ? c.stored : "GOOD2");
    }
}

TEST_F(ImportTest, AControlCharacterIsNamedInTheLanguageOfTheProgram)
{
    // The program started in Spanish: the layout's names are Spanish too.
    useLanguage(1034);
    // The field name in the note comes from the layout, so the layout is read again after the
    // change of language.
    CurrentLayout = DataGateway->GetNAACCRLayout(-1, "Description");
    // The literal is split because a hex escape takes in all the hex digits that follow, and A is
    // one. The control character is the third byte of the name, hence column 1949.
    QByteArray r = named("PE\x01" "A");
    const ImportResult result = import({r});
    ASSERT_TRUE(result.completed) << result.failure.toStdString();
    EXPECT_EQ(result.notes, QStringList{QString::fromUtf8("registro 1: un carácter de control en la columna 1949 "
                                                          "(ítem 2230, Nombre--Apellido) se guardó como un blanco")});
}

TEST_F(ImportTest, PossibleDuplicatesAreListedAndStillImported)
{
    // Patient ID, accession and sequence number against the abstracts
    // already stored and the earlier records of the same file.
    WriteBaseId(50);
    // This abstract takes id 51, the one the first record of the second file must be matched with.
    ASSERT_TRUE(import({[&] {
                           QByteArray r = named("STORED");
                           put(r, 20, "12345");
                           put(r, 550, "200400001");
                           put(r, 560, "01");
                           return r;
                       }()})
                    .completed);
    // A match needs all three identifiers to agree, so a different sequence or patient alone is no
    // duplicate, and blank identifiers match nothing. The seven records take the ids 52 to 58.
    const struct {
        const char *last, *pid, *accession, *sequence;
    } records[] = {
        {"SAME AS STORED", "00012345", "200400001", "01"}, // 52: the record writes the zeros the store adds
        {"OTHER SEQUENCE", "12345", "200400001", "02"},    // 53
        {"NEW", "777", "200400002", "00"},                 // 54
        {"NEW AGAIN", "777", "200400002", "00"},           // 55: repeats record 3 of this file
        {"BLANK", "", "", ""},                             // 56
        {"BLANK AGAIN", "", "", ""},                       // 57: no identifiers, no duplicate
        {"OTHER PATIENT", "12346", "200400001", "01"},     // 58
    };
    QList<QByteArray> file;
    for (const auto &d : records) {
        QByteArray r = named(d.last);
        put(r, 20, d.pid);
        put(r, 550, d.accession);
        put(r, 560, d.sequence);
        file << r;
    }
    const ImportResult r = import(file);
    ASSERT_TRUE(r.completed) << r.failure.toStdString();
    EXPECT_EQ(r.created, 7) << "a possible duplicate is still imported";
    // Record 3 became abstract 54 in this same import, so record 4 is matched with it, which shows
    // that abstracts stored earlier in the run are compared too.
    EXPECT_EQ(r.notes, (QStringList{"record 1: possible duplicate of abstract 51", "record 4: possible duplicate of abstract 54"}));
    EXPECT_EQ(value("SELECT REJECTED FROM IMPORTLOG ORDER BY IMPORTID DESC LIMIT 1").toString(), r.notes.join("\n"));
    useLanguage(1034);
    // Only the wording depends on the language; record number and abstract id keep their places.
    EXPECT_EQ(DuplicateLine(4, 54), "registro 4: posible duplicado del resumen 54");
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
    auto otherVersion = [&](QByteArray r) {
        // Index 18 is column 19, where the version stands.
        r[18] = 'Z';
        return r;
    };
    for (int n = 1; n <= 420; ++n) {
        if (refused.contains(n))
            records << otherVersion(named(QByteArray("BAD") + QByteArray::number(n)));
        else if (voidedAt.contains(n))
            records << voided();
        else
            records << named(QByteArray("REC") + QByteArray::number(n));
    }
    const ImportResult r = import(records);
    ASSERT_TRUE(r.completed) << r.failure.toStdString();
    // 420 records less 4 refused and 2 voided leave 414, and 120 + 414 = 534 is the last id.
    EXPECT_EQ(r.created, 414);
    EXPECT_EQ(r.voided, 2);
    QStringList expectedRefusals;
    // The two-text form of arg fills both markers in one step, after the record number has taken
    // the first.
    for (int n : refused)
        expectedRefusals << TextByNumber(2254).arg(n).arg("Z", CurNAACCRVersion);
    EXPECT_EQ(r.notes, expectedRefusals);
    EXPECT_EQ(r.lastId, 534);
    EXPECT_EQ(ReadBaseId(), 534);
    qint32 id = 120;
    for (int n = 1; n <= 420; ++n) {
        if (refused.contains(n) || voidedAt.contains(n))
            continue;
        // The expected id moves on only for a stored record: records 1 to 198 take 121 to 318, and
        // record 203, after four refused and one voided, takes 319.
        ++id;
        ASSERT_EQ(stored(id, "LastName"), QString("REC%1").arg(n)) << "id " << id;
    }
    // An abstract needs its row in all three tables, so each must hold the same 414 ids.
    for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3"})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 WHERE AbsRefID BETWEEN 121 AND 534").arg(table)), 414) << table;
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts WHERE LastName LIKE 'BAD%'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IMPORTLOG WHERE ABSCOUNT = 420 AND ABSIMPORTED = 414 AND ABSVOIDED = 2"), 1);
}

TEST_F(ImportTest, AFailureAtARecordKeepsNothingOfTheFile)
{
    WriteBaseId(120);
    import({named("EARLIER")});
    // EARLIER takes id 121 and A1, A2, A3 would take 122, 123, 124, so the trigger makes the
    // import fail at its third record, after two have gone through.
    RegistryConnection.Execute("CREATE TRIGGER refuse BEFORE INSERT ON Abstracts_3 WHEN NEW.AbsRefID = 124 "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const ImportResult r = import({named("A1"), named("A2"), named("A3"), named("A4")});
    EXPECT_FALSE(r.completed);
    // The failure text opens with the number of the record in the file, 3, and also carries the
    // database's own message.
    EXPECT_TRUE(r.failure.startsWith(TextByNumber(2256).arg(3))) << r.failure.toStdString();
    EXPECT_TRUE(r.failure.contains("disk full"));
    // Back at 121 the counter shows that the ids of A1 and A2 were given back along with their
    // rows; the abstract and the log row of the earlier import remain.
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
    // The last argument is an SQL condition that picks the abstracts from fromId on.
    auto selection = DataGateway->GetAbstract(-1, -1, -1, QString("AbsRefID >= %1").arg(fromId));
    selection->setAutoFormatValues(true);
    // The finished record ends with a two-character line end, which is cut so that the line has
    // its bare 6694 characters and import can add the line ends itself.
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
            // The justification decides what a field can hold: D gets a date, in the third record
            // one with the unknown day 99; Y, Z and R get a number filled with zeros, 1 to 3 by
            // record, which also keeps the patients apart; the rest gets letters. For a length of
            // 25 the ten letters are repeated 25 / 10 + 1 = 3 times and cut to 25.
            if (just == "D")
                v = k == 2 ? "04992003" : "04152003";
            else if (just == "Y" || just == "Z" || just == "R")
                v = QByteArray::number(k + 1).rightJustified(length, '0');
            else
                v = QByteArray("ABCDEFGHIJ").repeated(length / 10 + 1).left(length);
            putColumn(r, CurrentLayout->FieldStart(i), v);
        }
        // The loop has also filled the type and version fields, and the check would refuse the
        // file without these two values, so they are set after it.
        r[0] = 'A';
        put(r, 50, CurNAACCRVersion.toLatin1());
        // Twenty project flags from column 5925 on: projects 1, 3 and 20 are set. The export must
        // bring them back in the same columns, which start at index 5924.
        putColumn(r, 5925, "10100000000000000001");
        fixture << r;
    }
    auto settings = [](ImportOptions &o) { o.useFileProjects = true; };
    const qint32 first = ReadBaseId() + 1;
    ASSERT_TRUE(import(fixture, true, settings).completed);
    // The two exports are compared with each other and not with the fixture, so a value the first
    // import changes does not count as a difference.
    const QList<QByteArray> exported = exportFrom(first);
    ASSERT_EQ(exported.size(), 3);
    EXPECT_EQ(exported[0].size(), 6694);
    EXPECT_EQ(exported[0].mid(5924, 20), "10100000000000000001");

    const qint32 second = ReadBaseId() + 1;
    const ImportResult again = import(exported, true, settings);
    ASSERT_TRUE(again.completed);
    // The same patients, accessions and sequences as the first import's.
    EXPECT_EQ(again.notes, (QStringList{QString("record 1: possible duplicate of abstract %1").arg(first),
                                        QString("record 2: possible duplicate of abstract %1").arg(first + 1),
                                        QString("record 3: possible duplicate of abstract %1").arg(first + 2)}));
    const QList<QByteArray> reexported = exportFrom(second);
    ASSERT_EQ(reexported.size(), 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The scan below looks for a differing byte, so equal lines have to be passed over first.
        if (reexported[k] == exported[k])
            continue;
        int c = 0;
        while (reexported[k][c] == exported[k][c])
            ++c;
        // The index counts from 0 and columns from 1, hence c + 1; twenty characters of both lines
        // show the place.
        ADD_FAILURE() << "first difference at column " << c + 1 << ": " << exported[k].mid(c, 20).constData() << " / "
                      << reexported[k].mid(c, 20).constData();
    }
}
