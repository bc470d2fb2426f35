// Print runs end to end: a range to the printer, a range into the print
// text file, the preview of the open abstract, and a run stopped by a
// failing lookup.
#include "AbstractPrintReport.h"
#include "PrintFileBuilder.h"
#include "PrintTables.h"
#include "MlStringModule.h"
#include "ProgramPrinter.h"
#include "ProgramState.h"
#include "ReportOutput.h"

#include "Abstract.h"
#include "HLDataSets.h"

#include "ReportFixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

// "Page n of N" as the PDF's text shows the four labels of the page footer.
QRegularExpression pageOf(int page, int pages)
{
    // The footer's parts are separate labels, so the gaps between them may vary. The closing \b
    // keeps "of 1" from matching "of 12".
    return QRegularExpression(QString("Page\\s+%1\\s+of\\s+%2\\b").arg(page).arg(pages));
}

// Stores abstracts, selects them and reads back what the run left in the log. The order matters:
// storeThree() first, then selectAll(), then the run, since the selection is made from stored
// rows.
class PrintRuns : public ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        labels.prompts = {{540, "General"}, {220, "Female"}};
    }

    // Abstracts 12, 15 and 20 of one hospital, named by their ids.
    void storeThree()
    {
        // Three fields keep an abstract's job to a single page, which the "Page 1 of 1" check
        // relies on. Making it the default configuration's display type lets a range run find it
        // without the entry screen.
        addDisplayType("SMALL", {{2230, "NAMES"}, {2240, "NAMES"}, {220, "PATIENT"}});
        RegistryConnection.Execute("UPDATE Preferences SET DisplayName = 'SMALL' WHERE TVDefault <> 0");
        for (qint32 id : {12, 15, 20}) {
            storeAbstract({{2230, QString("NAME%1").arg(id)}, {2240, "ANN"}, {220, "2"}, {540, "123"}}, id);
            // Sets the name that the page header shows to a known text.
            setColumn(id, "NameX", QString("NAME%1,ANN").arg(id));
        }
    }
    void selectAll()
    {
        AbstractRecords = DataGateway->GetAbstract(-1, -1, -1, "AbsRefID IN (12, 15, 20)");
        AbstractRecords->setAutoFormatValues(true);
    }
    QList<QStringList> printLog()
    {
        QList<QStringList> rows;
        QSqlQuery q(RegistryConnection.database());
        EXPECT_TRUE(q.exec("SELECT DATEPRINTED, ABSCOUNT, REGIDS, AUTHID FROM PRINTLOG"));
        while (q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
        return rows;
    }
};

TEST_F(PrintRuns, ARangeToThePrinterPrintsOneJobPerAbstractAndLogsTheRunOnce)
{
    storeThree();
    selectAll();
    // Decides where a range goes: true sends it to the printer, false into the text file.
    PrintToPrinter = true;
    ASSERT_TRUE(GeneratePrintFile());

    ASSERT_EQ(output->jobs.size(), 3);
    const QList<qint32> ids{12, 15, 20};
    for (int k = 0; k < 3; ++k) {
        const QString &job = output->jobs[k];
        EXPECT_TRUE(job.contains(QString("NAME%1,ANN").arg(ids[k]))) << job.toStdString();
        EXPECT_TRUE(job.contains(QRegularExpression(QString("AbsRefID:\\s+%1\\b").arg(ids[k]))));
        EXPECT_TRUE(job.contains(pageOf(1, 1))) << "each job numbers its own pages";
        EXPECT_EQ(job.count(">>> END OF ABSTRACT (DEFAULT) <<<"), 1);
        // Finds an abstract's fields that slipped into another one's job.
        for (qint32 other : ids) {
            if (other != ids[k]) {
                EXPECT_FALSE(job.contains(QString("NAME%1").arg(other)));
            }
        }
    }
    const QList<QStringList> log = printLog();
    ASSERT_EQ(log.size(), 1);
    // One row for the whole range: the day, the count, the ids in brackets with a blank after
    // each, and the user the fixture signed in.
    EXPECT_EQ(log[0], (QStringList{QDate::currentDate().toString(Qt::ISODate), "3", "[12] [15] [20] ", "ABC"}));
    // After a run to the printer the work table is empty, whereas a run into the text file leaves
    // its rows there.
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM PrtFile").toInt(), 0);
    EXPECT_TRUE(AbstractRecords->EOF_()) << "the selection is left past its last abstract";
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Where no print service runs the program's printer is the PDF printer,
// which has no file of its own: each abstract of the range becomes a PDF
// file in the print folder, and the window says where they went. A print
// that writes nothing is not reported as done.
class PdfPrinterRuns : public PrintRuns
{
protected:
    void SetUp() override
    {
        // The base installs the recording output, so it has to run before that is replaced.
        PrintRuns::SetUp();
        report::installReportOutput(nullptr); // the program's own output
        kept = ProgramPrinter().outputFormat();
        keptFile = ProgramPrinter().outputFileName();
        ProgramPrinter().setOutputFileName(QString()); // the printer setup's PDF printer names no file
        // Clearing the file name puts a QPrinter back to its native format, so the PDF format must
        // be set after it.
        ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
        panels.search = &search;
        panels.status = &status;
    }
    void TearDown() override
    {
        // Name before format here too, because setting a name can change the format.
        ProgramPrinter().setOutputFileName(keptFile);
        ProgramPrinter().setOutputFormat(kept);
        // Put back so that the base finds the output it installed when it clears up.
        report::installReportOutput(output);
        PrintRuns::TearDown();
    }
    // The printer is shared by the tests, so its settings are kept here and restored afterwards.
    QPrinter::OutputFormat kept = QPrinter::NativeFormat;
    QString keptFile;
    QLabel search, status;
    PrintPanels panels;
};

TEST_F(PdfPrinterRuns, EachAbstractOfTheRangeBecomesAPdfFileInThePrintFolder)
{
    storeThree();
    selectAll();
    PrintToPrinter = true;
    ASSERT_TRUE(GeneratePrintFile(panels));

    const QDir folder(QDir(AppPath).filePath("PRINT"));
    const QStringList files = folder.entryList({"*.pdf"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 3) << files.join(", ").toStdString();
    for (qint32 id : {12, 15, 20}) {
        // The id must be followed by a blank, four digits and a hyphen, so an id matches as a
        // whole and not as the start of a longer one.
        const QStringList named = files.filter(QRegularExpression(QString("^Print Abstract %1 \\d{4}-").arg(id)));
        // Also guards named[0] below.
        ASSERT_EQ(named.size(), 1) << id;
        const QString text = PdfText(folder.filePath(named[0]));
        EXPECT_TRUE(text.contains(QString("NAME%1,ANN").arg(id))) << named[0].toStdString();
    }
    // The search panel tells how many files were written and where, the status panel how many
    // abstracts were printed.
    EXPECT_EQ(search.text(), " 3 PDF file(s) written in " + folder.absolutePath() + TextByNumber(1387));
    EXPECT_EQ(status.text(), " 3" + TextByNumber(1422));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(PdfPrinterRuns, APrintThatWritesNothingIsNotDone)
{
    storeThree();
    // With a file of that name in the way the folder cannot be made, and no PDF can be written.
    QFile blocker(QDir(AppPath).filePath("PRINT")); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    selectAll();
    PrintToPrinter = true;
    EXPECT_FALSE(GeneratePrintFile(panels));
    // The status must not claim three printed abstracts, and one message has to tell the user.
    EXPECT_NE(status.text(), " 3" + TextByNumber(1422));
    EXPECT_FALSE(search.text().endsWith(TextByNumber(1387)));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, TextByNumber(1363));
    // A run that failed leaves no trace in the log.
    EXPECT_TRUE(printLog().isEmpty());
}

TEST_F(PrintRuns, ARangeIntoTheTextFileReplacesItWithOneReportAndOneEndLine)
{
    storeThree();
    // The file exists under another spelling; the run replaces that file.
    const QString folder = QDir(AppPath).filePath("print");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile old(QDir(folder).filePath("prtfile.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("OLD CONTENT\n");
    old.close();

    selectAll();
    PrintToPrinter = false;
    ASSERT_TRUE(GeneratePrintFile());
    EXPECT_TRUE(output->jobs.isEmpty());
    // Where file names are case-sensitive, a run that ignored the existing spelling would leave a
    // second file, PrtFile.txt, beside this one.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"prtfile.txt"});
    QFile file(QDir(folder).filePath("prtfile.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(text.contains("OLD CONTENT"));
    EXPECT_FALSE(text.contains("Page"));
    EXPECT_FALSE(text.contains("Name:")) << "no page header";
    // Three abstracts share one end line here, while on the printer every job has its own.
    EXPECT_EQ(text.count("END OF ABSTRACT"), 1);
    EXPECT_TRUE(text.trimmed().endsWith(">>> END OF ABSTRACT (DEFAULT) <<<"));
    // With the multiline option ^ matches at each line start, so this counts one last-name line
    // per abstract.
    EXPECT_EQ(text.count(QRegularExpression("^Name--Last:\\s+NAME", QRegularExpression::MultilineOption)), 3);
    EXPECT_LT(text.indexOf("NAME12"), text.indexOf("NAME15"));
    EXPECT_LT(text.indexOf("NAME15"), text.indexOf("NAME20"));
    EXPECT_TRUE(text.contains(QRegularExpression("^Sex:\\s+2 \\(Female\\)$", QRegularExpression::MultilineOption)));
    EXPECT_EQ(printLog().size(), 1);
    EXPECT_GT(RegistryConnection.scalar("SELECT COUNT(*) FROM PrtFile").toInt(), 0) << "the table keeps the range";
}

TEST_F(PrintRuns, AMissingPrintFolderIsCreated)
{
    storeThree();
    // The test is worth something only if the scratch folder starts without it.
    ASSERT_FALSE(QDir(QDir(AppPath).filePath("PRINT")).exists());
    selectAll();
    PrintToPrinter = false;
    ASSERT_TRUE(GeneratePrintFile());
    EXPECT_TRUE(QFile::exists(QDir(AppPath).filePath("PRINT/PrtFile.txt")));
}

TEST_F(PrintRuns, ThePreviewOfTheOpenAbstractShowsItsHeaderPagesAndEndLine)
{
    storeThree();
    entry.loaded = true;
    // The open entry screen's display type wins over the SMALL one that storeThree() made the
    // default, and gives enough rows for several pages.
    entry.displayType = "DEFAULT";
    AbstractRecords = DataGateway->GetAbstract(15);
    AbstractRecords->setAutoFormatValues(true);
    PrintCurrentAbstract = true;
    ASSERT_TRUE(ShowAbstractPrintReport());

    ASSERT_EQ(output->previews.size(), 1);
    const QString text = PdfText(output->previews[0]);
    EXPECT_TRUE(text.contains(QRegularExpression("Name:\\s+NAME15,ANN"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("AbsRefID:\\s+15")));
    EXPECT_TRUE(text.contains(QRegularExpression("Hospital ID:\\s+123")));
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    const int pages = text.count('\f');
    ASSERT_GE(pages, 2) << "the default display type fills several pages";
    for (int p = 1; p <= pages; ++p)
        EXPECT_TRUE(text.contains(pageOf(p, pages))) << p;
    EXPECT_EQ(text.count(">>> END OF ABSTRACT (DEFAULT) <<<"), 1);
    EXPECT_TRUE(text.contains(QRegularExpression("Sex:\\s+2 \\(Female\\)")));
    // A preview is not a print run and is not logged.
    EXPECT_EQ(printLog().size(), 0);
}

TEST_F(PrintRuns, AFailingLookupStopsTheRunNamingTheAbstractAndLogsNothing)
{
    storeThree();
    // Only abstract 15 gets the code the fake labels fail on; 12 and 20 keep "2". Abstract 12
    // therefore prints, 15 stops the run, and 20 is not reached.
    RegistryConnection.Execute("UPDATE Abstracts SET Sex = '9' WHERE AbsRefID = 15");
    labels.failOnItem = 220;
    labels.failOnCode = "9";
    selectAll();
    PrintToPrinter = true;
    EXPECT_FALSE(GeneratePrintFile());

    EXPECT_EQ(output->jobs.size(), 1) << "abstract 12 was printed before the failure";
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Printing stopped at abstract 15: "))
        << messages.shown()[0].text.toStdString();
    // The reason given by the failed lookup has to reach the user along with the abstract's
    // number.
    EXPECT_TRUE(messages.shown()[0].text.contains("item 220"));
    EXPECT_EQ(printLog().size(), 0);
}

} // namespace
