// Every help context id the program can ask for opens a topic, in both
// languages: the item numbers of the layout, the fixed ids of the windows
// and the help numbers of the lookup tables.
#include "HelpContexts.h"
#include "HelpFixture.h"

#include <QDir>
#include <QFile>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Splits one line at the commas outside quotes and drops the quotes themselves: a,"b,c","d""e"
// gives the three cells a then b,c then d"e. An empty line gives one empty cell.
QStringList SplitCsvLine(const QString &line)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // A doubled quote inside a quoted cell stands for one quote. This has to be tested before
        // the plain quote below, which would otherwise end the cell; the extra step of i skips the
        // second of the pair.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            cell += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    // No comma follows the last cell, so it is added here: two commas make three cells.
    cells << cell;
    return cells;
}

// The whole numbers of one column of a table under data/master/rows.
QList<int> NumbersOfColumn(const QString &table, const QString &column)
{
    QFile file(QString(TAVRIN_SOURCE_DIR) + "/data/master/rows/" + table + ".csv");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // A column that the heading lacks gives -1, which keeps the loop from running, and the result
    // is an empty list.
    const int at = SplitCsvLine(lines.value(0).trimmed()).indexOf(column);
    QList<int> numbers;
    for (int i = 1; i < lines.size() && at >= 0; ++i) {
        bool ok = false;
        // value() gives an empty string for a row too short to reach the column. That fails to
        // convert, as a blank cell does, and the row is passed over.
        const int n = SplitCsvLine(lines[i].trimmed()).value(at).toInt(&ok);
        if (ok)
            numbers << n;
    }
    return numbers;
}

// The parameter is the language code. Each test gets a new help collection with just that
// language's file registered, so an id can't be answered by the other language.
class HelpContextsTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        engine = std::make_unique<QHelpEngineCore>(dir.filePath("check.qhc"));
        // Registering a help file writes to the collection, so it must be writable before it is
        // set up.
        engine->setReadOnly(false);
        ASSERT_TRUE(engine->setupData());
        ASSERT_TRUE(engine->registerDocumentation(BuiltHelpFile(GetParam())))
            << engine->error().toStdString();
    }
    // The page an id opens; empty when none.
    QString PageOf(int id) const
    {
        const QList<QHelpLink> links = engine->documentsForIdentifier(QString("ctx.%1").arg(id));
        // Only the file name is kept, without the folder, so the tests compare with the same names
        // in both languages.
        return links.isEmpty() ? QString() : links.first().url.fileName();
    }

    // Declared before the engine so that it is destroyed after it: the collection file is let go
    // before its folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<QHelpEngineCore> engine;
};

TEST_P(HelpContextsTest, EveryItemOfTheLayoutHasItsOwnPage)
{
    const QList<int> items = NumbersOfColumn("NAACCRLayout11", "NAACCR_Item_No");
    // An unreadable table gives an empty list, with which the loop below would pass without
    // checking anything.
    ASSERT_GT(items.size(), 300);
    QStringList wrong;
    for (int item : items)
        if (PageOf(item) != QString("item-%1.html").arg(item))
            wrong << QString("%1 -> '%2'").arg(item).arg(PageOf(item));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
}

TEST_P(HelpContextsTest, EveryFixedIdOfTheWindowsHasItsOwnTopic)
{
    QStringList wrong;
    for (int id : help_context::All)
        if (PageOf(id) != QString("topic-%1.html").arg(id))
            wrong << QString("%1 -> '%2'").arg(id).arg(PageOf(id));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
}

// Several lookup numbers may share one page, so this asks just that some page opens, not one named
// after the number.
TEST_P(HelpContextsTest, EveryHelpNumberOfTheLookupTablesOpensAPage)
{
    QStringList wrong;
    for (const char *table : {"HLSites", "Histology2", "Histology3"})
        for (int id : NumbersOfColumn(table, "HelpID"))
            if (PageOf(id).isEmpty())
                wrong << QString("%1 of %2").arg(id).arg(table);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, HelpContextsTest, ::testing::Values("en", "es"));

} // namespace
