// The export writer: what it marks and logs, and that a cancelled or failed
// export leaves no file, no mark and no log row.
#include "ExportFixture.h"

#include "MlStringModule.h"

#include <QSaveFile>

namespace {

// A file that fails at one line: a full disk or another write error.
class FailingSink : public ExportFileSink
{
public:
    // failAt counts write() calls from 1; full chooses whether the failure is reported as a full
    // disk or as another error.
    FailingSink(int failAt, bool full) : failAt(failAt), full(full) {}
    // QSaveFile writes to a temporary file and puts it in place of the target only on commit(), so
    // an existing file survives until then. The line count is not reset here, so a sink serves one
    // export.
    bool open(const QString &target) override
    {
        file = std::make_unique<QSaveFile>(target);
        return file->open(QIODevice::WriteOnly);
    }
    bool write(const QByteArray &line) override
    {
        // With failAt 57, 56 lines are written and the 57th is refused. Only that one call fails,
        // so the caller has to stop at the first false.
        if (++lines == failAt) {
            failed = true;
            return false;
        }
        // A short write counts as a failure too.
        return file->write(line) == line.size();
    }
    bool commit() override { return file->commit(); }
    // Cancelling and then destroying the QSaveFile removes the temporary file and leaves the
    // target untouched. Does nothing if no file was opened.
    void discard() override
    {
        if (file)
            file->cancelWriting();
        file.reset();
    }
    // True only after the failing line has been reached, never beforehand.
    bool diskFull() const override { return failed && full; }
    QString errorString() const override { return failed ? "device error" : QString(); }

    std::unique_ptr<QSaveFile> file;
    int failAt, lines = 0;
    bool full, failed = false;
};

// Each test stores abstracts, runs ExportDBRecs and then compares the places an export touches:
// the file, the marks in Abstracts and Abstracts_3, the EXPORTLOG row and the messages. These have
// to change together or not at all.
class ExportWriterTest : public ExportFixture
{
protected:
    // Gives both marks as one string, DateExported first. IFNULL is needed because joining NULL
    // with || would make the whole result NULL.
    QString marks(qint32 id)
    {
        return value("SELECT IFNULL(a3.DateExported, 'null') || ' ' || IFNULL(a.DateOffLoaded, 'null') FROM Abstracts a "
                     "JOIN Abstracts_3 a3 ON a3.AbsRefID = a.AbsRefID WHERE a.AbsRefID = ?",
                     {id})
            .toString();
    }
    // The columns of item 2110 (DateExported) in line k of the file.
    QByteArray exportedDateInLine(int k) { return file().mid(k * 6696 + 1071, 8); }
};

TEST_F(ExportWriterTest, MarksAreWrittenOnceAndKeptByLaterExports)
{
    store(12, {{"LastName", "NEVER"}});
    store(7, {{"LastName", "EARLIER"}, {"DateExported", "20010102"}, {"DateOffLoaded", "2001-01-02 08:00:00"}});
    store(30, {{"LastName", "THIRD"}});

    // The second argument decides about marks: 1 writes them where they are missing, 0 leaves the
    // abstracts alone.
    ASSERT_TRUE(ExportDBRecs(false, 1));
    EXPECT_EQ(marks(12), "20240603 2024-06-03 10:11:12");
    EXPECT_EQ(marks(7), "20010102 2001-01-02 08:00:00") << "an earlier export's marks stay";
    // Stored year first as 20010102, written to the file month first as 01022001.
    EXPECT_EQ(exportedDateInLine(0), "01022001");
    EXPECT_EQ(exportedDateInLine(1), "06032024") << "the line carries the mark it is given";
    EXPECT_EQ(value("SELECT DATEEXPORTED || '|' || MARKED || '|' || TYPE || '|' || ABSCOUNT || '|' || AUTHID || '|' || "
                    "REGIDS || '|' || SQLTEXT FROM EXPORTLOG")
                  .toString(),
              "2024-06-03|1|8|3|ABC|[7] [12] [30] |SELECT * FROM ABSTRACTS ORDER BY RepHosp, AccNumHosp, SeqNumHosp");
    EXPECT_EQ(value("SELECT FILENAME FROM EXPORTLOG").toString(), QDir::toNativeSeparators(dialog.answer));
    EXPECT_EQ(dialog.lastFolder, QDir(programFolder).filePath("EXPORTS"));
    EXPECT_EQ(dialog.lastTitle, "Save NAACCR File As");

    // A later stamp, so that an overwritten mark would show up as July.
    ExportStamp = QDateTime(QDate(2024, 7, 1), QTime(9, 0, 0));
    // Set before select(), which puts the default order back; further down it is set after
    // select() and therefore reaches the logged SQL.
    ExportOrder = "NameX";
    select("AbsRefID = 12", "6");
    ASSERT_TRUE(ExportDBRecs(false, 1));
    EXPECT_EQ(marks(12), "20240603 2024-06-03 10:11:12") << "a second export keeps the first one's marks";
    EXPECT_EQ(value("SELECT SQLTEXT FROM EXPORTLOG WHERE OFFLOADID = 2").toString(),
              "SELECT * FROM ABSTRACTS WHERE AbsRefID = 12 ORDER BY RepHosp, AccNumHosp, SeqNumHosp")
        << "a Select starts from the default order";

    store(31, {{"LastName", "LATER"}});
    select("AbsRefID = 31", "6");
    ExportOrder = "NameX";
    ASSERT_TRUE(ExportDBRecs(false, 0));
    EXPECT_EQ(marks(31), "null null") << "an export without marks leaves the abstract as it was";
    // Without a mark the item is filled with eight spaces, which keeps the columns behind it in
    // place.
    EXPECT_EQ(exportedDateInLine(0), "        ");
    EXPECT_EQ(value("SELECT MARKED || ' ' || SQLTEXT FROM EXPORTLOG WHERE OFFLOADID = 3").toString(),
              "0 SELECT * FROM ABSTRACTS WHERE AbsRefID = 31 ORDER BY NameX");
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(ExportWriterTest, CancellingTheDialogChangesNothing)
{
    store(1, {{"LastName", "ONE"}});
    // An empty answer from the dialog means it was cancelled.
    dialog.answer.clear();
    EXPECT_FALSE(ExportDBRecs(false, 1));
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_EQ(marks(1), "null null");
    EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORTLOG"), 0);
    EXPECT_TRUE(exportFolderFiles().isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(ExportWriterTest, AFailureAtAbstract57Of120LeavesNoFileNoMarkAndNoLogRow)
{
    for (int id = 1; id <= 120; ++id)
        store(id, {{"LastName", QString("P%1").arg(id)}});
    // A file of that name exists: it stays as it was.
    QFile old(dialog.answer);
    // Old content at the target path lets the test tell an untouched file from a replaced or
    // deleted one.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("OLD EXPORT\r\n");
    old.close();

    struct Case {
        bool full;
        QString message;
    };
    const QString path = QDir::toNativeSeparators(dialog.answer);
    const Case cases[] = {
        {true, "Export aborted due to insufficient space on selected drive.\n\nYou have attempted to offload  120 "
               "records to a drive that can only hold  57 records. Please reselect to get a smaller number of "
               "records.\n\nAs an alternative, you may  offload to your hard drive and then compress or split the "
               "file for transfer to diskette(s).\n\nSelect Close to return to the Export window."},
        {false, TextByNumber(2500).arg(path, "57", "57", "120", "device error")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.full ? "full disk" : "write error");
        messages.clear();
        installExportSinkFactory([&] { return std::make_unique<FailingSink>(57, c.full); });
        EXPECT_FALSE(ExportDBRecs(false, 1));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].text, c.message);
        EXPECT_EQ(messages.shown()[0].title, "Tavrin Export");
        EXPECT_EQ(file(), "OLD EXPORT\r\n") << "the old file is not replaced";
        // The listing would also show a temporary file left behind by the sink.
        EXPECT_EQ(exportFolderFiles(), QStringList{"out.txt"}) << "no partial file beside it";
        EXPECT_EQ(count("SELECT COUNT(*) FROM EXPORTLOG"), 0);
        // The export got through 56 abstracts before the failure, and not even those may carry a
        // mark.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts WHERE DateOffLoaded IS NOT NULL"), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts_3 WHERE DateExported IS NOT NULL"), 0);
    }

    // The same export without the failure replaces the whole old file.
    installExportSinkFactory({});
    ASSERT_TRUE(ExportDBRecs(false, 1));
    // 120 lines of 6696 bytes make 803520, so nothing of the old text is left before or after
    // them.
    EXPECT_EQ(file().size(), 120 * 6696);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Abstracts WHERE DateOffLoaded IS NOT NULL"), 120);
}

TEST_F(ExportWriterTest, ALogRowTheDatabaseRefusesUndoesTheMarksAndTheFile)
{
    store(1, {{"LastName", "ONE"}});
    // Makes SQLite abort the insert of the log row, so the export fails although the file itself
    // can be written.
    RegistryConnection.Execute("CREATE TRIGGER refuse BEFORE INSERT ON EXPORTLOG BEGIN SELECT RAISE(ABORT, 'disk I/O'); END");
    EXPECT_FALSE(ExportDBRecs(false, 1));
    ASSERT_EQ(messages.shown().size(), 1);
    // With an empty reason and the end trimmed, text 2502 gives the fixed beginning of the
    // message; the database's own reason is looked for separately.
    EXPECT_TRUE(messages.shown()[0].text.startsWith(
        TextByNumber(2502).arg(QDir::toNativeSeparators(dialog.answer), QString()).trimmed()));
    EXPECT_TRUE(messages.shown()[0].text.contains("disk I/O"));
    EXPECT_EQ(marks(1), "null null");
    EXPECT_TRUE(exportFolderFiles().isEmpty());
}

// Cut to 16 bits, 70000 would become 4464, and 40000 would turn into -25536 if signed.
TEST_F(ExportWriterTest, IdsBeyond16BitsAreWrittenWhole)
{
    store(70000, {{"LastName", "HIGH"}});
    store(40000, {{"LastName", "LOW"}});
    ASSERT_TRUE(ExportDBRecs(false, 0));
    EXPECT_EQ(value("SELECT REGIDS FROM EXPORTLOG").toString(), "[40000] [70000] ");
    EXPECT_EQ(file().mid(6696 + 1946, 4), "HIGH");
}

} // namespace
