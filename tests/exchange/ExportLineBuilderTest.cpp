// The export's line written straight from the stored text gives the bytes
// of the general way (BuildExportRecord and CompleteNAACCRRecord) on odd
// stored values: dates of every special and broken form, texts with blanks
// around them, characters beyond ASCII, quotes and control characters,
// Nulls, numbers in text columns, project flags of any value; in either
// language, with and without the mark's date, and with a date met again
// (the kept conversion) in another field and another abstract.
#include "ExportFixture.h"

#include "ExportLineBuilder.h"
#include "ExportRecord.h"

namespace {

class ExportLineBuilderTest : public ExportFixture
{
protected:
    // Each odd value once, spread over dates, justified fields and texts.
    void storeOddAbstracts()
    {
        const QVariantList dates = {"20031205", "00000000", "88888888", "99999999", "2003  05", "200312", "",
                                    "        ", "abcdefgh", "20031305", "19000229", "20000229", "20100199",
                                    "20059999", QVariant(), " 2003120", "2003120 "};
        const QVariantList texts = {"  LEADING", "TRAIL  ", QString::fromUtf8("MU\xc3\x91OZ"), "TAB\tIN",
                                    "", QVariant(), "A\"QUOTE\\BACK", "   ", 42, "LINE\r\nBREAK",
                                    QString::fromUtf8("\xe2\x82\xac EURO"), "X"};
        const QVariantList codes = {"1", " 7", "12345", "123456", "AB", "", QVariant(), "  3  ", -4, "0"};
        const QVariantList flags = {-1, 0, 1, "-1", " -1", "X", -1.0, 2};
        const QStringList types = {"A", "C", "I", "a", " M", "", "ZZ"};
        for (int k = 0; k < 40; ++k) {
            QVariantMap v;
            v["RecordType"] = types[k % types.size()];
            v["DxDate"] = dates[k % dates.size()];
            v["BirthDate"] = dates[(k + 3) % dates.size()];
            v["Date1stCont"] = dates[(k * 7) % dates.size()];
            v["DateExported"] = dates[(k * 5 + 1) % dates.size()];
            v["LastName"] = texts[k % texts.size()];
            v["FirstName"] = texts[(k + 5) % texts.size()];
            v["MedRecNum"] = codes[k % codes.size()];           // R
            v["RegistryID"] = codes[(k + 1) % codes.size()];     // Y, table 1
            v["ComorbidComplication1"] = codes[(k + 2) % codes.size()]; // Z, table 2
            v["ComorbidComplication3"] = codes[(k + 3) % codes.size()];
            v["TextRemarks"] = texts[(k + 2) % texts.size()];
            v["TextDXProcPE"] = texts[(k + 9) % texts.size()];
            for (int p = 1; p <= 20; p += 3)
                v[QString("Project%1").arg(p)] = flags[(k + p) % flags.size()];
            store(k + 1, v);
        }
    }

    // Every abstract's line both ways, walking as the export does.
    void expectSameLines(const ExportMarkDate &mark)
    {
        ExportLineBuilder builder(mark);
        auto a = DataGateway->GetAbstract(-1, -1, -1, "AbsRefID > ?", {0});
        a->setAutoFormatValues(true);
        int seen = 0;
        for (; !a->EOF_(); a->MoveNext(), ++seen) {
            QList<int> generalSteps, fastSteps;
            // The straight way first: the general way opens the split tables on the row.
            const QByteArray fast = builder.line(*a, [&](int p) { fastSteps << p; });
            const QByteArray general = ExportFileLine(
                CompleteNAACCRRecord(BuildExportRecord(*a, mark, [&](int p) { generalSteps << p; }), *a).chopped(2));
            const int id = a->Fields("AbsRefID").toInt();
            ASSERT_EQ(fast.size(), general.size()) << "abstract " << id;
            for (int c = 0; c < general.size(); ++c)
                ASSERT_EQ(fast[c], general[c]) << "abstract " << id << " column " << c + 1;
            EXPECT_EQ(fastSteps, generalSteps) << "abstract " << id;
        }
        EXPECT_EQ(seen, 40);
    }
};

TEST_F(ExportLineBuilderTest, GivesTheGeneralWaysBytesOnOddValues)
{
    storeOddAbstracts();
    struct Case {
        int language;
        QString mark;
    };
    for (const Case &c : {Case{1033, ""}, Case{1033, "06/03/2024"}, Case{1034, ""}, Case{1034, "03/06/2024"}}) {
        SCOPED_TRACE(QString("language %1, mark \"%2\"").arg(c.language).arg(c.mark).toStdString());
        useLanguage(c.language);
        expectSameLines(ExportMarkDate{c.mark});
    }
}

} // namespace
