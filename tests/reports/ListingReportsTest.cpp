// The accession register and the patient index: order, groups, the worked
// out columns, and the PDF they print.
#include "ListingReports.h"
#include "ReportLayout.h"
#include "ReportText.h"

#include "MlStringModule.h"
#include "ProgramState.h"

#include "ReportFixture.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Four abstracts in two hospitals, laid out so that the order of entry, the register's order and
// the index's order all differ: 1 2 3 4 as added, 4 3 2 1 in the register, 3 4 1 2 by name. A
// query that lost its sorting would therefore show up in either listing.
class ListingReports : public ReportFixture
{
protected:
    void SetUp() override
    {
        // The base opens the registry that add() inserts into, so it has to run first.
        ReportFixture::SetUp();
        LanguageID = 1033;
        PIDLabel = "SSN";
        // Names the column that fills the person id. add() stores both SOCSEC and PID, so a test
        // can switch between them without new rows.
        PIDColumn = "SOCSEC";
        // id, hospital, accession, sequence, name, birth date, vital status
        add(1, "0000000200", "2024000002", "00", "JONES,ANN", "19500314", "1");
        add(2, "0000000100", "2024000005", "00", "SMITH,BOB", QVariant(), "0");
        // Shares its accession number with the next abstract, so the sequence alone decides: 00
        // (abstract 4) comes before 01 (abstract 3). Its birth date is an empty string where
        // abstract 2 has a Null.
        add(3, "0000000100", "2024000001", "01", "ADAMS,CAROL", "", "9");
        add(4, "0000000100", "2024000001", "00", "BROWN,DAN", "19611201", QVariant());
    }
    void add(int id, const QString &hospital, const QString &accession, const QString &sequence,
             const QString &name, const QVariant &birth, const QVariant &vital)
    {
        // Both person ids end in the abstract's id, so abstract 4 gets 123456784 and P4, the
        // values looked for in the PDFs.
        RegistryConnection.Execute(
            "INSERT INTO Abstracts (AbsRefID, RepHosp, AccNumHosp, SeqNumHosp, NameX, BirthDate, VitalStatus, "
            "SOCSEC, PID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, hospital, accession, sequence, name, birth, vital, QString("12345678%1").arg(id), QString("P%1").arg(id)});
    }
    // Runs the query again on every call, so a changed LanguageID takes effect. A Null turns into
    // an empty string here, and the two can no longer be told apart.
    QStringList column(Listing listing, const QString &name)
    {
        const report::ReportRows rows = ListingRows(listing);
        QStringList out;
        for (int r = 0; r < rows.rows.size(); ++r)
            out << rows.value(r, name).toString();
        return out;
    }
};

TEST_F(ListingReports, TheRegisterGroupsByHospitalInAccessionOrderAndTheIndexGoesByName)
{
    // Hospital outranks accession: abstract 1 has 2024000002, lower than abstract 2's 2024000005,
    // yet comes last because its hospital is 0000000200.
    EXPECT_EQ(column(Listing::AccessionRegister, "AbsRefID"), (QStringList{"4", "3", "2", "1"}));
    EXPECT_EQ(column(Listing::PatientIndex, "AbsRefID"), (QStringList{"3", "4", "1", "2"}));

    const report::ReportDocument doc =
        report::LayOutReport(ListingDefinition(Listing::AccessionRegister), ListingRows(Listing::AccessionRegister));
    EXPECT_GT(doc.pageWidth, doc.pageHeight) << "landscape";
    QStringList groups;
    for (const report::BandInstance &band : doc.flow)
        if (band.role == report::BandInstance::Role::GroupHeader)
            groups << band.items[0].text;
    EXPECT_EQ(groups, (QStringList{"0000000100", "0000000200"}));
}

TEST_F(ListingReports, VitalStatusAndDatesAreWorkedOutByTheQuery)
{
    // In index order the stored codes are 9, Null, 1 and 0; the first two have no text.
    EXPECT_EQ(column(Listing::PatientIndex, "VS"), (QStringList{"", "", "Alive", "Dead"}));
    EXPECT_EQ(column(Listing::AccessionRegister, "D_BirthDate"), (QStringList{"12/01/1961", "//", "", "03/14/1950"}))
        << "a Null date is empty in the register, an empty one reads //";
    // The last entry is abstract 2, whose Null date reads // here although the register leaves it
    // empty.
    EXPECT_EQ(column(Listing::PatientIndex, "D_BirthDate"), (QStringList{"//", "12/01/1961", "03/14/1950", "//"}));
    EXPECT_EQ(column(Listing::PatientIndex, "VitalStatus"), (QStringList{"9", "", "1", "0"}))
        << "the stored vital status keeps its own name";
    // Spanish puts the day first, so 19611201 changes from 12/01/1961 to 01/12/1961.
    LanguageID = 1034;
    EXPECT_EQ(column(Listing::AccessionRegister, "D_BirthDate")[0], "01/12/1961");
}

TEST_F(ListingReports, ThePdfsShowTheirColumnsAndThePersonIdHeading)
{
    ASSERT_TRUE(ShowListingReport(Listing::AccessionRegister));
    // Changed between the two reports: the first PDF must carry the SSN heading and the second the
    // PID heading.
    PIDLabel = "PID";
    PIDColumn = "PID";
    ASSERT_TRUE(ShowListingReport(Listing::PatientIndex));
    ASSERT_EQ(output->previews.size(), 2);

    const QString reg = PdfText(output->previews[0]);
    EXPECT_TRUE(reg.contains("Accession Register")) << reg.toStdString();
    EXPECT_TRUE(reg.contains("SSN"));
    EXPECT_TRUE(reg.contains("123456784"));
    // The dot does not match a line break, so name and date have to stand on the same line of the
    // text.
    EXPECT_TRUE(reg.contains(QRegularExpression("BROWN,DAN.*12/01/1961")));
    EXPECT_TRUE(reg.contains(QRegularExpression("SMITH,BOB.*Dead")));
    EXPECT_LT(reg.indexOf("BROWN,DAN"), reg.indexOf("SMITH,BOB"));
    EXPECT_LT(reg.indexOf("SMITH,BOB"), reg.indexOf("JONES,ANN"));
    EXPECT_TRUE(reg.contains(QRegularExpression("Page\\s+1\\s+of\\s+1")));

    const QString idx = PdfText(output->previews[1]);
    EXPECT_TRUE(idx.contains("Patient Index Report"));
    EXPECT_TRUE(idx.contains(QRegularExpression("\\bPID\\b")));
    EXPECT_TRUE(idx.contains("P4"));
    EXPECT_TRUE(idx.contains(QRegularExpression("JONES,ANN.*03/14/1950.*Alive")));
    EXPECT_LT(idx.indexOf("ADAMS,CAROL"), idx.indexOf("BROWN,DAN"));
}

TEST_F(ListingReports, EveryHeadingWrapsInsideItsBoxBetweenWordsOrAfterASlashInBothLanguages)
{
    for (const int language : {1033, 1034}) {
        LanguageID = TextLanguage = language;
        for (const Listing listing : {Listing::AccessionRegister, Listing::PatientIndex}) {
            SCOPED_TRACE(language * 10 + int(listing));
            const report::ReportDocument doc = report::LayOutReport(ListingDefinition(listing), ListingRows(listing));
            // Takes the first page header in the flow; later pages are not looked at.
            const auto header = std::find_if(doc.flow.begin(), doc.flow.end(), [](const report::BandInstance &band) {
                return band.role == report::BandInstance::Role::PageHeader;
            });
            ASSERT_NE(header, doc.flow.end());
            int headings = 0;
            for (const report::PlacedItem &heading : header->items) {
                if (heading.item.rule)
                    continue;
                SCOPED_TRACE(heading.text.toStdString());
                ++headings;
                EXPECT_LE(heading.lines.size(), 3);
                QString joined;
                for (const QString &line : heading.lines) {
                    // Wrapping a finished line again with the same font and width must give it
                    // back as one line; two would mean it does not fit.
                    EXPECT_EQ(report::WrapToWidth(line, report::ItemFont(heading.item), heading.rect.width()).size(), 1)
                        << line.toStdString() << " is wider than its box";
                    // Puts the heading together again with a space between lines, except after a
                    // slash: "Vital" and "Status" give "Vital Status", "City/" and "State" give
                    // "City/State". A word cut in the middle would gain a space and no longer
                    // equal the heading.
                    joined += (joined.isEmpty() || joined.endsWith('/') ? "" : " ") + line;
                }
                EXPECT_EQ(joined.toStdString(), heading.text.toStdString()) << "no word broken between its letters";
            }
            // Keeps the loop from passing on a header with no headings in it.
            EXPECT_EQ(headings, 16);
        }
    }
    TextLanguage = 1033;
}

} // namespace
