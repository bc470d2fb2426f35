// The check of a chosen import file, in its order, with its exact texts.
#include "ExchangeFixture.h"

#include "MlStringModule.h"
#include "NAACCRImport.h"
#include "ProgramState.h"

#include <QFile>
#include <QFileInfo>

// Writes small import files, runs CheckImportFile on them and compares the refusal text or the
// measurements it returns. The check looks at the version in column 19 first, then at the type
// letter in column 1, then at whether the file size fits records of one length, and it reports the
// first of these that fails. A record has 6694 characters for type A and 2644 for type C, and the
// bytes of its line end are added to that. SetUp fixes the language because the expected texts are
// English.
class ImportFileTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        useLanguage(1033);
    }
};

TEST_F(ImportFileTest, RefusalsComeInTheirOrderWithTheirTexts)
{
    QByteArray wrongVersion = blankRecord('A');
    // Index 18 is column 19, the version, and index 0 is column 1, the type letter. The record
    // with both spoiled shows that the version is reported first.
    wrongVersion[18] = 'Z';
    QByteArray wrongVersionAndType = wrongVersion;
    wrongVersionAndType[0] = 'X';
    QByteArray unknownType = blankRecord('A');
    unknownType[0] = 'X';
    const QByteArray a = blankRecord('A');
    const QString cannot = TextByNumber(1099);
    // The sizes in the length messages follow from the records: 3 x 6694 + 1 = 20083 without line
    // ends, 3 x 6696 + 1 = 20089 with them, and 6696 + 6002 + 6696 = 19394 when the middle record
    // is cut to 6000 characters plus its line end.
    const struct {
        const char *name;
        QList<QByteArray> records;
        bool lineEnds;
        QByteArray extra;
        QString message; // %1 the path
    } cases[] = {
        {"version", {wrongVersion}, true, {}, "Cannot import this version of Abstracts: NAACCR Record Version (Z)"},
        {"version before type", {wrongVersionAndType}, false, {}, "Cannot import this version of Abstracts: NAACCR Record Version (Z)"},
        {"empty file", {}, false, {}, "Cannot import this version of Abstracts: NAACCR Record Version ()"},
        {"shorter than 19 bytes", {}, false, "A234567", "Cannot import this version of Abstracts: NAACCR Record Version ()"},
        {"type", {unknownType}, false, {}, "Unknown record type  X.  Tavrin cannot import this file."},
        {"length", {a, a, a}, false, "Z",
         "%1 does not appear to contain records all of the same length.  File size is  20083 and  record length seems to be  6694.  " + cannot.trimmed()},
        {"length with line ends", {a, a, a}, true, "Z",
         "%1 does not appear to contain records all of the same length.  File size is  20089 and  record length seems to be  6696.  " + cannot.trimmed()},
        {"a record cut short with line ends", {a, a.left(6000), a}, true, {},
         "%1 does not appear to contain records all of the same length.  File size is  19394 and  record length seems to be  6696.  " + cannot.trimmed()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(QString(c.name) + ".txt", c.records, c.lineEnds);
        // The extra bytes go in after the last line end, so they belong to no record; with an
        // empty record list they are the whole file.
        if (!c.extra.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(c.extra);
        }
        const ImportFileCheck check = CheckImportFile(path);
        // Only the length messages hold %1, and QString::arg warns about a text that has no place
        // marker.
        EXPECT_EQ(check.refusal, c.message.contains("%1") ? QString(c.message).arg(path) : c.message);
        EXPECT_FALSE(check.ok());
    }
    const QString missing = root.filePath("missing.txt");
    EXPECT_EQ(CheckImportFile(missing).refusal, "Unable to open  " + missing + ".  Tavrin cannot import this file.");
}

// The flag tells only whether there is a line end: 2 for CR LF and for LF alone, 1 for none. The
// byte count tells the first two apart and makes the record lengths 6696, 6695 and 6694.
TEST_F(ImportFileTest, LineEndsOfEachKindGiveTheRecordLength)
{
    const QByteArray a = blankRecord('A');
    const struct {
        const char *name, *end;
        int bytes, flag;
    } cases[] = {{"CR LF", "\r\n", 2, 2}, {"LF alone", "\n", 1, 2}, {"none", "", 0, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The records already carry their line ends, so writeFile is told to add none.
        const QString path = writeFile(QString(c.name) + ".txt", {a + c.end, a + c.end}, false);
        const ImportFileCheck check = CheckImportFile(path);
        ASSERT_TRUE(check.ok()) << check.refusal.toStdString();
        EXPECT_EQ(check.lineEndBytes, c.bytes);
        EXPECT_EQ(check.lineEndFlag, c.flag);
        EXPECT_EQ(check.importRecordLength, 6694 + c.bytes);
        EXPECT_EQ(check.recordCount, 2);
    }
}

TEST_F(ImportFileTest, TenCRecordsWithAndWithoutLineEnds)
{
    QList<QByteArray> records;
    for (int i = 0; i < 10; ++i)
        records << blankRecord('C');
    // The type letter sets the shorter length: ten records take 10 x 2644 = 26440 bytes, or 10 x
    // 2646 = 26460 with CR LF, and both files must count as ten records.
    for (bool lineEnds : {false, true}) {
        SCOPED_TRACE(lineEnds);
        const QString path = writeFile(lineEnds ? "c-crlf.txt" : "c.txt", records, lineEnds);
        EXPECT_EQ(QFileInfo(path).size(), lineEnds ? 26460 : 26440);
        const ImportFileCheck check = CheckImportFile(path);
        ASSERT_TRUE(check.ok()) << check.refusal.toStdString();
        EXPECT_EQ(check.recordType, QChar('C'));
        EXPECT_EQ(check.recordCount, 10);
        EXPECT_EQ(check.lineEndFlag, lineEnds ? 2 : 1);
        EXPECT_EQ(check.importRecordLength, lineEnds ? 2646 : 2644);
        EXPECT_EQ(check.version, CurNAACCRVersion);
    }
}
