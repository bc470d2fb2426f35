// The bytes of export files: NAACCR lines against lines worked out by hand
// (tests/data/export), delimited files, and the single-byte character set.
#include "ExportFixture.h"

#include "ExportRecord.h"
#include "NAACCRText.h"

#include <QTextStream>

namespace {

// The line a hand-worked file describes: its pieces at their columns,
// blanks elsewhere, CR LF after column 6694.
QByteArray expectedLine(const QString &name)
{
    // Each row is a column, a tab and the text; empty rows and rows starting with # are skipped. A
    // row of 5, tab, AB fills columns 5 and 6, which are offsets 4 and 5 of the line.
    QFile f(QDir(TAVRIN_TEST_DATA_DIR).filePath("export/" + name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    QByteArray line(6694, ' ');
    for (const QByteArray &row : f.readAll().split('\n')) {
        if (row.isEmpty() || row.startsWith('#'))
            continue;
        // The first tab alone divides the row, so the text may hold tabs and trailing blanks of
        // its own.
        const int tab = row.indexOf('\t');
        const int column = row.left(tab).toInt();
        const QByteArray text = row.mid(tab + 1);
        line.replace(column - 1, text.size(), text);
    }
    return line + "\r\n";
}

// The first column where two lines differ, for a readable failure.
QString firstDifference(const QByteArray &a, const QByteArray &b)
{
    for (int i = 0; i < qMin(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return QString("column %1: got \"%2\", expected \"%3\"")
                .arg(i + 1)
                .arg(QString::fromLatin1(a.mid(i, 12)), QString::fromLatin1(b.mid(i, 12)));
    return QString("lengths %1 and %2").arg(a.size()).arg(b.size());
}

// Stores the abstracts and export types whose files the tests compare byte by byte. ExportDBRecs
// takes true for a delimited file and false for NAACCR lines.
class ExportFileTest : public ExportFixture
{
protected:
    void storeRecords()
    {
        // Stored out of id order: the file follows the ids.
        store(30, {{"RecordType", "C"}, {"LastName", "CONSOLIDATED"}, {"DxDate", "20100199"}, {"Project3", -1},
                   {"Project20", -1}});
        // This record gathers the awkward values: unusual dates, an empty first complication
        // before a filled third, a last name of 29 letters, and a text with a line break and a
        // tab. What each becomes in the file is laid down in record-A.txt.
        store(7, {{"RecordType", "A"},
                  {"RegistryID", "123"},
                  {"DxDate", "20031205"},
                  {"DateOfConclusiveDX", "20991231"},
                  {"Date1stCont", "00000000"},
                  {"DateOfInpatientAdm", "20059999"},
                  {"DateOfInpatientDisch", "88888888"},
                  {"ComorbidComplication1", ""},
                  {"ComorbidComplication3", "4011"},
                  {"LastName", "ABCDEFGHIJKLMNOPQRSTUVWXYZABC"},
                  {"FirstName", "ANN"},
                  {"TextDXProcPE", "LINE ONE\r\nLINE\tTWO"},
                  {"Project1", -1}});
        store(12, {{"RecordType", "I"}, {"LastName", "IRECORD"}, {"TextRemarks", "LAST TEXT OF THE RECORD"}});
    }
    // Seq counts from 1 in the order of the list, which is the order of the columns in the file.
    // Setting ExportTypeID makes this type the one the next delimited export uses.
    void addExportType(int type, const QList<int> &items)
    {
        for (int s = 0; s < items.size(); ++s)
            RegistryConnection.Execute("INSERT INTO ExtractFields (ExtractID, Seq, Field) VALUES (?, ?, ?)",
                                       {type, s + 1, items[s]});
        ExportTypeID = type;
    }
};

TEST_F(ExportFileTest, NaaccrLinesMatchTheHandWorkedRecords)
{
    storeRecords();
    ASSERT_TRUE(ExportDBRecs(false, 0));
    const QByteArray bytes = file();
    // A line is 6694 columns plus CR LF, so 6696 bytes, whatever the record type. The size is
    // asserted first because the slices below rely on it. Ids 7, 12 and 30 put the records in the
    // order A, I, C.
    ASSERT_EQ(bytes.size(), 3 * 6696);
    const char *const expected[] = {"record-A.txt", "record-I.txt", "record-C.txt"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(expected[k]);
        const QByteArray line = bytes.mid(k * 6696, 6696);
        const QByteArray want = expectedLine(expected[k]);
        EXPECT_EQ(line, want) << firstDifference(line, want).toStdString();
    }
}

TEST_F(ExportFileTest, DelimitedFileHasItsHeaderAndOneLinePerAbstract)
{
    // FirstName empty first, LastName with a comma or a quote, an item
    // the layout lacks (9999), the record type.
    store(1, {{"LastName", "SMITH, JR"}, {"RecordType", "A"}});
    store(2, {{"FirstName", "ANN"}, {"LastName", "O\"NEIL"}, {"RecordType", "I"}});
    store(3, {{"FirstName", "BOB"}, {"TextDXProcPE", "A\r\nB"}});
    // The list sets the column order, and 9999 drops out without leaving an empty column: five
    // items give four names in the header.
    addExportType(4, {2240, 2230, 9999, 10, 2520});
    ASSERT_TRUE(ExportDBRecs(true, 0));
    const QByteArray bytes = file();
    ASSERT_EQ(bytes.size(), 4 * 6696) << "a header and three lines";
    auto line = [&](int k) { return bytes.mid(k * 6696, 6696); };
    auto padded = [](const QByteArray &text) { return text + QByteArray(6694 - text.size(), ' ') + "\r\n"; };
    EXPECT_EQ(line(0), padded("FirstName|LastName|RecordType|TextDXProcPE"));
    // The header is divided by bars, the values by commas. A comma inside a value brings quotes
    // around it, and the empty last item still gets its separator.
    EXPECT_EQ(line(1), padded(",\"SMITH, JR\",A,")) << "an empty first value keeps its place";
    // A quote inside a name does not cause quoting and is not doubled.
    EXPECT_EQ(line(2), padded("ANN,O\"NEIL,I,"));
    // CR and LF each turn into one blank, hence the two between A and B.
    EXPECT_EQ(line(3), padded("BOB,,,A  B")) << "a line break inside a text item would split the line";
}

TEST_F(ExportFileTest, LinesAreCutAtTheirLengthInSingleBytes)
{
    EXPECT_EQ(ExportFileLine(QString(7000, 'x')), QByteArray(6694, 'x') + "\r\n");
    EXPECT_EQ(ExportFileLine("JOSÉ €").left(6), QByteArray("JOS\xC9 \x80")) << "Windows-1252, one byte each";
    // The literal is split before B, which is a hex digit and would otherwise be read as part of
    // the escape. The character between A and B has no place in Windows-1252 and becomes one
    // question mark.
    EXPECT_EQ(ExportFileLine(QString::fromUtf8("A\xE4\xB8\x80" "B")).left(3), QByteArray("A?B"));
    // Each character is replaced by one blank, so the length stays at 8. The accented letter goes
    // too, although Windows-1252 has a byte for it.
    EXPECT_EQ(ReplaceNonPrintable("a\tb\r\nc\x7f\u00e9"), QString("a b  c  "));
    // The character lies outside the basic plane and takes two UTF-16 units, so two bytes come
    // out.
    EXPECT_EQ(SingleByteText(QString::fromUtf8("\xF0\x9F\x98\x80")).size(), 2) << "one byte per UTF-16 unit";
}

TEST_F(ExportFileTest, EveryByteReadsBackAsTheCharacterTheExportWrote)
{
    // Windows-1252 both ways; the five bytes it leaves undefined and the
    // C0 controls and DEL are control bytes, nothing else is.
    const QList<int> undefined = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char byte = char(b);
        const QString text = TextOfSingleBytes(&byte, 1);
        ASSERT_EQ(text.size(), 1);
        // That makes 38 control bytes: 32 below the blank, DEL and the five undefined ones. The
        // cast to uchar keeps bytes from 128 up from arriving as negative numbers.
        EXPECT_EQ(IsControlByte(uchar(b)), b < 32 || b == 127 || undefined.contains(b));
        if (!undefined.contains(b))
            EXPECT_EQ(SingleByteText(text), QByteArray(1, byte));
    }
    EXPECT_EQ(TextOfSingleBytes("\x80\x8a\x92\x9f\xd1\xe9", 6), QString::fromUtf8("€Š’ŸÑé")) << "not Latin-1 at 0x80 to 0x9F";
}

TEST_F(ExportFileTest, AnEmptySelectionGivesAnEmptyFileAndALogRow)
{
    // No abstract has an id below 0, so the export runs to its end with no rows.
    select("AbsRefID < 0", "6");
    ASSERT_TRUE(ExportDBRecs(false, 1));
    // Checked apart from the size, because file() also returns no bytes when the file cannot be
    // opened.
    EXPECT_TRUE(QFile::exists(dialog.answer));
    EXPECT_EQ(file().size(), 0);
    EXPECT_EQ(count("SELECT ABSCOUNT FROM EXPORTLOG"), 0);
    EXPECT_EQ(value("SELECT REGIDS FROM EXPORTLOG").toString(), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORTLOG"), 1);
}


TEST_F(ExportFileTest, TheFileIsKeptToItsOwnerOrTheSharedFoldersGroup)
{
    store(1, {{"LastName", "SMITH"}, {"RecordType", "A"}});
    struct Case {
        const char *folder;
        QFile::Permissions folderRights;
        QFile::Permissions fileRights;
    };
    // On Unix, permissions() reports the current user's rights beside the owner's, so both sets
    // are needed for the exact comparison at the end.
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    const QFile::Permissions group = QFile::ReadGroup | QFile::WriteGroup;
    const Case cases[] = {
        {"private", owner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther, owner},
        {"group-writable", owner | QFile::ExeOwner | group | QFile::ExeGroup, owner | group},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        // Both cases keep the owner's execute right on the folder, without which the files inside
        // could not be opened.
        ASSERT_TRUE(QFile::setPermissions(exports, c.folderRights));
        // A file of an earlier export, readable by everyone, is replaced.
        QFile old(dialog.answer);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.close();
        ASSERT_TRUE(QFile::setPermissions(dialog.answer, owner | QFile::ReadGroup | QFile::ReadOther));
        ASSERT_TRUE(ExportDBRecs(false, 1));
        EXPECT_FALSE(file().isEmpty());
        // Equality also shows that the old file's wider rights are gone. The private folder can be
        // read by others, yet its file is not; the group gets access just where it may write to
        // the folder.
        EXPECT_EQ(QFile::permissions(dialog.answer), c.fileRights);
    }
}

} // namespace
