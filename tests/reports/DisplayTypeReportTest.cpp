// The listing of a stored display type: fields in sequence with their
// column names, Yes/No marks and sections, joined through the attached
// control database; a field the control table lacks is left out.
#include "DisplayTypeReport.h"

#include "ProgramState.h"
#include "ReportToday.h"

#include "ReportFixture.h"

#include <QRegularExpression>

namespace {

using DisplayTypeReport = ReportFixture;

// Stores a display type with four fields, sets some of their flags and checks the listing twice:
// first as rows, then as text taken from the finished PDF. Both steps read the same stored type,
// so the flags must be set before the rows are fetched.
TEST_F(DisplayTypeReport, ListsTheStoredFieldsInSequenceWithYesNoMarks)
{
    // Fixes the report's date. It outlasts the call, so the null date at the end takes it back.
    SetReportToday(QDate(2024, 6, 15));
    // 9990 is in no layout: it must not reach the listing.
    const int id = addDisplayType("Short form", {{240, "PATIENT"}, {9990, "PATIENT"}, {20, "PATIENT"}, {390, "TUMOR"}});
    // -1 stands for a set flag and must come out as Yes.
    RegistryConnection.Execute("UPDATE DISPLAYFIELDS SET Protected = -1, defaultval = 'X' "
                               "WHERE displayid = ? AND NAACCR_item_no = 20", {id});
    RegistryConnection.Execute("UPDATE DISPLAYFIELDS SET Invisible = -1 WHERE displayid = ? AND NAACCR_item_no = 390",
                               {id});

    const report::ReportRows rows = DisplayTypeReportRows(id);
    QStringList got;
    for (int r = 0; r < rows.rows.size(); ++r)
        got << QStringList{rows.value(r, "FieldSequence").toString(), rows.value(r, "fieldname").toString(),
                           rows.value(r, "DefaultVal").toString(), rows.value(r, "Invisible2").toString(),
                           rows.value(r, "Protected2").toString()}
                   .join('|');
    // Sequence 2 belonged to item 9990. The field left out leaves a gap; the others aren't
    // renumbered.
    EXPECT_EQ(got, (QStringList{"1|BirthDate||No|No", "3|PID|X|No|Yes", "4|DxDate||Yes|No"}));
    // SQLite lists every attached database here. If ctl stayed attached, attaching under that name
    // again would fail.
    EXPECT_EQ(RegistryConnection.scalar("SELECT COUNT(*) FROM pragma_database_list WHERE name = 'ctl'").toInt(), 0)
        << "the control database is detached again";

    ASSERT_TRUE(ShowDisplayTypeReport(id, "Short form"));
    // An ASSERT, because the lines below read element 0.
    ASSERT_EQ(output->previews.size(), 1);
    EXPECT_GT(output->documents[0].pageWidth, output->documents[0].pageHeight) << "landscape";
    const QString pdf = PdfText(output->previews[0]);
    EXPECT_TRUE(pdf.contains("Short form")) << pdf.toStdString();
    // The spacing of extracted text depends on the page layout, so any run of white space is
    // accepted. BirthDate has no default value, so No follows its description directly.
    EXPECT_TRUE(pdf.contains(QRegularExpression("1\\s+240\\s+BirthDate\\s+Date of Birth\\s+No\\s+No\\s+PATIENT")));
    EXPECT_TRUE(pdf.contains(QRegularExpression("3\\s+20\\s+PID\\s+Patient ID Number\\s+X\\s+No\\s+Yes\\s+PATIENT")));
    EXPECT_TRUE(pdf.contains(QRegularExpression("4\\s+390\\s+DxDate\\s+Date of Diagnosis\\s+Yes\\s+No\\s+TUMOR")));
    EXPECT_FALSE(pdf.contains("9990"));
    EXPECT_LT(pdf.indexOf("BirthDate"), pdf.indexOf("DxDate"));
    EXPECT_TRUE(pdf.contains("Page 1 of 1"));
    SetReportToday(QDate());
}

} // namespace
