// The transmittal report of an export: its header from the log row and the
// query, one line per abstract in the query's order, page numbering; and a
// query that fails still shows the header; a long name stays in its column.
#include "RptTL.h"
#include "ReportLayout.h"

#include "MlStringModule.h"
#include "ProgramState.h"

#include "PdfWords.h"
#include "ReportFixture.h"

#include <QRegularExpression>

namespace {

class TransmittalReport : public ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        LanguageID = 1033;
        row.offloadId = 7;
        row.fileName = root.filePath("EXPORTS/june.txt");
        row.dateExported = "2024-06-03";
        row.authId = "ABC";
        row.absCount = 45;
        row.sqlText = query;
    }
    void add(int count)
    {
        for (int id = 1; id <= count; ++id)
            RegistryConnection.Execute("INSERT INTO Abstracts (AbsRefID, RepHosp, AccNumHosp, SeqNumHosp, NameX, "
                                       "PSite, MedRecNum, DxDate, DateOffLoaded) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                       {id, "0000000100", QString("2024%1").arg(1000 - id, 5, 10, QChar('0')), "00",
                                        QString("PATIENT%1,ANN").arg(id, 3, 10, QChar('0')), "C509",
                                        QString("MR%1").arg(id), "20031205", "2024-06-03 10:11:12"});
    }
    const QString query = "SELECT (substr(DxDate, 5, 2) || '/' || substr(DxDate, 7, 2) || '/' || substr(DxDate, 1, 4)) "
                          "AS D_DxDate, '' AS D_Date1stCont, '' AS D_DtCaseComp, * FROM ABSTRACTS "
                          "ORDER BY RepHosp, AccNumHosp, SeqNumHosp";
    ExportLogRow row;
};

TEST_F(TransmittalReport, TheHeaderComesFromTheLogRowAndTheLinesFollowTheQuery)
{
    add(45);
    RptTL(query, row);
    ASSERT_EQ(output->previews.size(), 1);
    const QString text = PdfText(output->previews[0]);
    EXPECT_TRUE(text.contains("Report of Export File for Transmit")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("File Name:\\s+\\S*june\\.txt")));
    EXPECT_TRUE(text.contains(QRegularExpression("Date Export File Created:\\s+06/03/2024")));
    EXPECT_TRUE(text.contains(QRegularExpression("Abstractor Creating File:\\s+ABC")));
    EXPECT_TRUE(text.contains(QRegularExpression("Count of Records in File:\\s+45")));
    EXPECT_TRUE(text.contains("Selection Used to Create Export"));
    EXPECT_TRUE(text.contains(QRegularExpression("ORDER BY RepHosp, AccNumHosp,\\s+SeqNumHosp\\s+Abstracts Included")))
        << "the list's heading under the whole query";
    EXPECT_TRUE(text.contains(QRegularExpression("PATIENT045,ANN\\s+202400955\\s*/\\s*00\\s+C509\\s+MR45\\s+12/05/2003"
                                                 "\\s+0000000100\\s+06/03/2024 10:11:12")));
    EXPECT_LT(text.indexOf("PATIENT045"), text.indexOf("PATIENT001")) << "accession order, not id order";
    EXPECT_TRUE(text.contains(QRegularExpression("Page 1 of 2")));
    EXPECT_TRUE(text.contains(QRegularExpression("Page 2 of 2")));
    EXPECT_EQ(text.count("Abstracts Included in Export File"), 1) << "the list's heading once";
    EXPECT_EQ(text.count("Accession # / Sequence #"), 2) << "the column heads on every page";
}

TEST_F(TransmittalReport, AQueryThatFailsShowsTheHeaderWithoutLines)
{
    add(2);
    RptTL("SELECT * FROM NoSuchTable", row);
    ASSERT_EQ(output->previews.size(), 1);
    const QString text = PdfText(output->previews[0]);
    EXPECT_TRUE(text.contains(QRegularExpression("Count of Records in File:\\s+45")));
    EXPECT_FALSE(text.contains("PATIENT001"));
    EXPECT_TRUE(text.contains("Page 1 of 1"));
}

TEST_F(TransmittalReport, SpanishCaptionsAndDayFirstDate)
{
    LanguageID = 1034;
    TextLanguage = 1034;
    add(1);
    RptTL(query, row);
    const QString text = PdfText(output->previews.value(0));
    EXPECT_TRUE(text.contains("Informe del archivo de exportación para transmisión")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Fecha de creación del archivo de exportación:\\s+03/06/2024")));
    EXPECT_TRUE(text.contains("03/06/2024 10:11:12")) << "the stamp day first too";
}

TEST_F(TransmittalReport, ALongNameWrapsInsideItsColumnWithEveryLetterPrinted)
{
    const QString name = "GONZALEZ-RODRIGUEZ DE LA FUENTE Y MONTENEGRO, MARIA GUADALUPE ALEJANDRA";
    RegistryConnection.Execute("INSERT INTO Abstracts (AbsRefID, RepHosp, AccNumHosp, SeqNumHosp, NameX, PSite) "
                               "VALUES (?, ?, ?, ?, ?, ?)",
                               {1, "0000000100", "202400001", "00", name, "C509"});
    RegistryConnection.Execute("INSERT INTO Abstracts (AbsRefID, RepHosp, AccNumHosp, SeqNumHosp, NameX, PSite) "
                               "VALUES (?, ?, ?, ?, ?, ?)",
                               {2, "0000000100", "202400002", "00", "NEXT,ROW", "C619"});
    RptTL(query, row);
    ASSERT_EQ(output->previews.size(), 1);
    const QList<PdfWord> words = PdfWords(output->previews[0]);

    // The name's column runs from the left margin to the accession column
    // (720 and 720 + 2560 twips; 20 twips to the point).
    const double nextColumn = (720 + 2560) / 20.0;
    const QStringList nameWords = name.split(' ');
    QStringList printed;
    QList<double> lineTops;
    const PdfWord *accession = nullptr, *nextRow = nullptr;
    for (const PdfWord &w : words) {
        if (nameWords.contains(w.text)) {
            printed << w.text;
            EXPECT_LE(w.xMax, nextColumn) << w.text.toStdString() << " reaches into the next column";
            if (!lineTops.contains(w.yMin))
                lineTops << w.yMin;
        }
        if (w.text == "202400001")
            accession = &w;
        if (w.text == "NEXT,ROW")
            nextRow = &w;
    }
    EXPECT_EQ(printed.join(' '), name) << "no letter lost";
    EXPECT_GT(lineTops.size(), 1) << "the name wraps";
    ASSERT_NE(accession, nullptr);
    EXPECT_GE(accession->xMin, nextColumn);
    EXPECT_NEAR(accession->yMin, lineTops.first(), 1.0) << "the row's other values on its first line";
    ASSERT_NE(nextRow, nullptr);
    EXPECT_GT(nextRow->yMin, lineTops.last()) << "the next row starts under the wrapped name";
}

} // namespace
