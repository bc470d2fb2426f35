/*
 * Gives a report test a running program on a scratch data folder, with fakes where the program
 * would ask a person, look up code tables or print. SetUp() puts the fakes in before it starts the
 * data folder, and TearDown() takes them out again, so nothing passes to the next test. Reports
 * end up as PDF files, and their text is read back with pdftotext. Abstracts are stored through
 * the program's own save routine, while display types and single columns are written straight to
 * the registry.
 */
#include "ReportFixture.h"

#include "AbstractSave.h"
#include "AbsBaseId.h"
#include "DataFolderStart.h"
#include "DatabaseOpening.h"
#include "MlStringModule.h"
#include "ProgramPrinter.h"
#include "ProgramState.h"
#include "ScratchDataFolder.h"
#include "ReportPainter.h"

#include "Abstract.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QSqlQuery>

namespace {
// Answers at once without opening a window, so a test cannot hang waiting for someone to choose.
class NoFolderDialog : public DatabaseFolderDialog
{
public:
    QString chooseFolder(const QString &) override { return QString(); }
};
NoFolderDialog noFolder;
} // namespace

QString FakeLabels::CountyLabel(const QString &county, const QString &state)
{
    if (state.trimmed().isEmpty())
        return " (State not specified)";
    return county.trimmed() == "001" ? " (Adams)" : " (County code not found)";
}

QString FakeLabels::CodeLabel(const QString &table, const QString &code)
{
    return table.trimmed().isEmpty() ? QString() : " (" + table + ":" + code + ")";
}

QString FakeLabels::SurgeryTableForSite(const QString &site, const QString &histology)
{
    return "Surgery_" + site.trimmed() + "_" + histology.trimmed();
}

QString FakeLabels::PromptLabel(int itemNo, const QString &code)
{
    // Comes before the other checks, so a test can make a lookup fail in the middle of a run for
    // one item and code.
    if (failOnItem == itemNo && code.trimmed() == failOnCode)
        throw std::runtime_error("the code table of item " + std::to_string(itemNo) + " cannot be read");
    if (code.trimmed().isEmpty() || !prompts.contains(itemNo))
        return QString();
    return " (" + prompts[itemNo] + ")";
}

QString FakeLabels::CsDisplayText(int, const QString &code)
{
    return stagingTexts.value(code.trimmed());
}

// If the PDF cannot be written, ASSERT_TRUE leaves this function: the document is listed but no
// path is, so the two lists then differ in length.
void PdfOutput::Preview(const report::ReportDocument &doc)
{
    const QString path = QDir(m_folder).filePath(QString("preview-%1.pdf").arg(previews.size() + 1));
    documents << doc;
    ASSERT_TRUE(report::WriteReportPdf(doc, path));
    previews << path;
}

bool PdfOutput::Print(const report::ReportDocument &doc)
{
    const bool printed = ReportOutput::Print(doc);
    // Read straight after printing, because the next job goes to the same file and replaces it.
    jobs << PdfText(ProgramPrinter().outputFileName());
    return printed;
}

QString PdfText(const QString &path, bool layout)
{
    QProcess p;
    QStringList args;
    if (layout)
        args << "-layout";
    args << path << "-";
    p.start("pdftotext", args);
    // Gives an empty text if pdftotext does not start or takes over 30 seconds, so a check for
    // contained text fails rather than hangs.
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

void ReportFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    ResetProgramState();
    InitTextTable();
    TextLanguage = 1033;
    programFolder = InstallScratchProgram(root.path());
    ASSERT_FALSE(programFolder.isEmpty());
    installDatabaseFolderDialog(&noFolder);
    installDatabaseDisplay(&display);
    subsystems::install(&entry);
    installPrintLabels(&labels);
    // Owned by the fixture; TearDown() uninstalls it before deleting it.
    output = new PdfOutput(root.path());
    report::installReportOutput(output);
    ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
    ProgramPrinter().setOutputFileName(QDir(root.path()).filePath("printer.pdf"));
    startUp();
    // The user name a run writes to the print log.
    CurrentUserID = "ABC";
    CurrentConfig.DisplayName = "DEFAULT";
}

void ReportFixture::TearDown()
{
    report::installReportOutput(nullptr);
    delete output;
    installPrintLabels(nullptr);
    // The cast tells install() which kind of subsystem to clear, which a bare nullptr does not.
    subsystems::install(static_cast<EntryScreen *>(nullptr));
    EndScratchDataFolder([this] { shutDown(); });
    installDatabaseDisplay(nullptr);
    installDatabaseFolderDialog(nullptr);
    TextLanguage = 1033;
}

void ReportFixture::startUp()
{
    StartDataFolder(programFolder);
}

void ReportFixture::shutDown()
{
    // The records are let go before the databases they were read from are closed.
    AbstractRecords.reset();
    CloseDatabases();
}

int ReportFixture::indexOf(int itemNo) const
{
    const int i = CurrentLayout->IndexByNAACCRItemNo(itemNo);
    // Does not stop the test, so an unknown item still returns its index to the caller.
    EXPECT_GT(i, 0) << "item " << itemNo;
    return i;
}

qint32 ReportFixture::storeAbstract(const QMap<int, QString> &values, qint32 id)
{
    // The layout is shared, so values of the abstract stored before would otherwise be saved again
    // with this one.
    for (int i = 1; i <= CurrentLayout->FieldsCount(); ++i)
        CurrentLayout->setFieldvalue(i, QString());
    for (auto it = values.begin(); it != values.end(); ++it)
        CurrentLayout->setFieldvalue(indexOf(it.key()), it.value());
    AbstractOpen = true;
    AbstractIsNew = true;
    CurrentAbsRefID = 0;
    // Without an id from the caller, takes the one after the stored base id.
    NewAbsRefID = id > 0 ? id : ReadBaseId() + 1;
    const qint32 stored = NewAbsRefID;
    EXPECT_TRUE(SaveAbsRtn());
    AbstractOpen = false;
    return stored;
}

void ReportFixture::setColumn(qint32 id, const QString &column, const QVariant &value)
{
    // A placeholder cannot stand for a column name, so the name goes into the text and must be a
    // real column.
    RegistryConnection.Execute("UPDATE Abstracts SET " + column + " = ? WHERE AbsRefID = ?", {value, id});
}

int ReportFixture::addDisplayType(const QString &name, const QList<QPair<int, QVariant>> &fields)
{
    // Takes the highest id below 9999 plus one: 12 gives 13, and with no such rows the Null counts
    // as 0 and gives 1.
    const int id = RegistryConnection.scalar("SELECT MAX(DisplayID) FROM DisplayTypes WHERE DisplayID < 9999").toInt() + 1;
    RegistryConnection.Execute("INSERT INTO DisplayTypes (DisplayID, DisplayName) VALUES (?, ?)", {id, name});
    int sequence = 0;
    // The fields print in list order, numbered from 1. Each pair holds the item first and the
    // section second, the reverse of the columns below.
    for (const auto &f : fields)
        RegistryConnection.Execute("INSERT INTO DISPLAYFIELDS (displayid, Sectionname, NAACCR_item_no, fieldsequence) "
                                   "VALUES (?, ?, ?, ?)",
                                   {id, f.second, f.first, ++sequence});
    return id;
}

QList<QStringList> ReportFixture::prtFile()
{
    QList<QStringList> rows;
    QSqlQuery q(RegistryConnection.database());
    // Sorted by row id, the order in which the builder wrote them. Tests use the positions in this
    // list: 0 is the group number, 1 the section, 2 the label, 3 the value and 5 the abstract's
    // id.
    EXPECT_TRUE(q.exec("SELECT Num, Section, Label, Value, Name, AbsRefID, RepHosp FROM PrtFile ORDER BY PrtFileID"));
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < 7; ++c)
            row << q.value(c).toString();
        rows << row;
    }
    return rows;
}
