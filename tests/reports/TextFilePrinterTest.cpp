// The text printer's plan of a print text file.
#include "TextFilePrinter.h"

#include "MlStringModule.h"

#include <gtest/gtest.h>

namespace {

QStringList abstractLines(const QString &name, int bodyLines)
{
    QStringList lines{"   " + name, "   HEADER TWO", "   HEADER THREE", "   HEADER FOUR"};
    for (int k = 0; k < bodyLines; ++k)
        lines << QString("Field %1:   value %1").arg(k);
    lines << "                                         >>> END OF ABSTRACT (DEFAULT) <<<";
    return lines;
}

TEST(TextPrinterPlan, HeadersCentredBodyInColumnsAndANewPageAfterEachAbstract)
{
    QStringList lines = abstractLines("FIRST", 1);
    lines.insert(5, "   continued value");
    lines << abstractLines("SECOND", 1);
    const QList<TextPrintPage> pages = PlanTextPrint(lines);
    ASSERT_EQ(pages.size(), 2);
    const QList<TextPrintLine> &first = pages[0].lines;
    // Two empty lines, then the headers: three bold and underlined, the fourth plain.
    ASSERT_GE(first.size(), 9);
    EXPECT_EQ(first[2].text, "FIRST");
    EXPECT_EQ(first[2].column, 0);
    EXPECT_TRUE(first[2].bold && first[2].underline);
    EXPECT_EQ(first[5].text, "HEADER FOUR");
    EXPECT_FALSE(first[5].bold);
    EXPECT_EQ(first[6].text, "Field 0:");
    EXPECT_EQ(first[6].column, 5);
    EXPECT_EQ(first[6].valueText, "  value 0");
    EXPECT_EQ(first[6].valueColumn, 40);
    EXPECT_EQ(first[7].text, "continued value");
    EXPECT_EQ(first[7].column, 40);
    EXPECT_EQ(first.last().text, ">>> END OF ABSTRACT (DEFAULT) <<<");
    EXPECT_TRUE(first.last().bold);
    EXPECT_EQ(pages[1].lines[2].text, "SECOND");
}

TEST(TextPrinterPlan, ALongAbstractEndsEachPageWithItsNumberAndRepeatsTheHeaders)
{
    const QList<TextPrintPage> pages = PlanTextPrint(abstractLines("LONG", 100));
    ASSERT_EQ(pages.size(), 2);
    const QList<TextPrintLine> &first = pages[0].lines;
    EXPECT_EQ(first.last().text, "Page 1");
    EXPECT_EQ(first.last().column, 0);
    const QList<TextPrintLine> &second = pages[1].lines;
    EXPECT_EQ(second[2].text, "LONG");
    EXPECT_EQ(second[3].text, "HEADER TWO");
    EXPECT_EQ(second[4].text, "HEADER THREE");
    EXPECT_EQ(second.last().text, ">>> END OF ABSTRACT (DEFAULT) <<<");
}

TEST(TextPrinterPlan, TheSpanishEndLineEndsAnAbstractToo)
{
    TextLanguage = 1034;
    QStringList lines = abstractLines("UNO", 1);
    lines.last() = ">>> FIN DEL RESUMEN (DEFAULT) <<<";
    lines << abstractLines("DOS", 1);
    const QList<TextPrintPage> pages = PlanTextPrint(lines);
    TextLanguage = 1033;
    EXPECT_EQ(pages.size(), 2);
}

} // namespace
