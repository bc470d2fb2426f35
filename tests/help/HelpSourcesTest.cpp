// The writer of the help pages (tools/mkhelp.py) on small inputs: the
// summary rebuilt from our layout, an item without a NAACCR page, a lookup
// help number without a page of its own, and the refusals of bad input.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test runs the writer as a separate process on a small set of inputs in a folder of its own.
// The tests may overwrite these inputs before a run, and read the pages and project files from its
// out folder afterwards.
class HelpSourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("pages");
        // Item 2830 starts at column 955 with length 3, and its page below claims 992-994, so the
        // two sources can be told apart. Item 9990 has no page at all, which exercises the text
        // for a lacking description.
        write("layout.csv",
              "FieldName,NAACCR_Item_No,Description,Descripción,Prompting,PromptingValue,"
              "Justification,FieldLength,ColumnStart,Section\n"
              "CSLymphNodes,2830,CS Lymph Nodes,CS Ganglios linfáticos,F,,L,3,955,Stage\n"
              "OldItem,9990,Old Item,Elemento antiguo,T,,Y,2,990,Special Use\n");
        write("pages/csLymphNodes.html",
              "<table class=\"naaccr-summary-table\"><tr><td class=\"naaccr-summary-centered\">"
              "2830</td><td>992-994</td></tr></table>\n<b>Description</b> lymph nodes\n");
        // A topic line has five fields parted by tabs: the id, then a title and a text for each
        // language. The line starting with # is there to be skipped.
        write("topics.tsv", "# comment\n10217\tEdit results\tResultados\t<p>x</p>\t<p>y</p>\n");
        // The second row has an empty HelpID, so a run that succeeds also shows that such a row is
        // accepted.
        write("sites.csv", "value,label,HelpID\nC000,Lip,12345\nC001,Lip,\n");
    }
    void write(const QString &name, const QByteArray &text)
    {
        // Opening for writing empties an existing file, which lets a test replace an input under
        // the same name. A failed assertion here leaves this helper but doesn't stop the test that
        // called it.
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString read(const QString &name) const
    {
        QFile f(dir.filePath("out/" + name));
        // A page that wasn't written reads as empty text, so the checks for expected words fail on
        // it.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Runs the writer; returns its exit code, its error text in *error.
    int run(QString *error = nullptr, const QString &topics = "topics.tsv")
    {
        QProcess p;
        // The last argument joins a lookup table and an item number with a colon. Help numbers in
        // that table without a page of their own open the page of that item, here 2830.
        p.start(PYTHON3, {QString(TAVRIN_SOURCE_DIR) + "/tools/mkhelp.py",
                          dir.filePath("layout.csv"), dir.filePath("pages"),
                          dir.filePath(topics), dir.filePath("out"),
                          dir.filePath("sites.csv") + ":2830"});
        p.waitForFinished(60000);
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }

    QTemporaryDir dir;
};

TEST_F(HelpSourcesTest, ItemPagesTakeTheirSummaryFromTheProgramsLayout)
{
    ASSERT_EQ(run(), 0);
    const QString page = read("en/item-2830.html");
    EXPECT_TRUE(page.contains("<title>CS Lymph Nodes (2830)</title>"));
    // The columns are worked out from the layout: 955 + 3 - 1 = 957.
    EXPECT_TRUE(page.contains("<td>955-957</td>")) << page.toStdString();
    EXPECT_TRUE(page.contains("lymph nodes"));
    EXPECT_FALSE(page.contains("992-994"));
    EXPECT_TRUE(read("es/item-2830.html").contains("<title>CS Ganglios linfáticos (2830)</title>"));

    const QString lacking = read("en/item-9990.html");
    EXPECT_TRUE(lacking.contains("NAACCR gives no description")) << lacking.toStdString();
    // Again from the layout: 990 + 2 - 1 = 991, and the justification code Y is spelled out in
    // words.
    EXPECT_TRUE(lacking.contains("<td>990-991</td><td>Right, zero-filled</td>"));
    EXPECT_TRUE(read("es/item-9990.html").contains("Derecha, con ceros"));
}

TEST_F(HelpSourcesTest, ProjectGivesEveryContextAKeywordAndLookupNumbersTheirItem)
{
    ASSERT_EQ(run(), 0);
    const QString qhp = read("tavrin-en.qhp");
    // The keywords cover each kind of id: two items, a topic, the contents page, and 12345 from
    // the lookup table, which leads to the page of item 2830.
    for (const char *keyword : {"id=\"ctx.2830\" ref=\"en/item-2830.html\"",
                                "id=\"ctx.9990\" ref=\"en/item-9990.html\"",
                                "id=\"ctx.10217\" ref=\"en/topic-10217.html\"",
                                "id=\"ctx.12345\" ref=\"en/item-2830.html\"",
                                "id=\"ctx.contents\" ref=\"en/index.html\""})
        EXPECT_TRUE(qhp.contains(keyword)) << keyword;
    EXPECT_TRUE(read("tavrin-es.qhp").contains("id=\"ctx.10217\" ref=\"es/topic-10217.html\""));
    // The contents page lists the items by section.
    const QString contents = read("en/index.html");
    // Compares first positions in the page, so the section's heading has to come before the item
    // listed under it.
    EXPECT_LT(contents.indexOf("Stage"), contents.indexOf("item-2830.html"));
    EXPECT_LT(contents.indexOf("Special Use"), contents.indexOf("item-9990.html"));
}

TEST_F(HelpSourcesTest, BadInputIsRefusedNamingWhatIsWrong)
{
    struct Case {
        const char *topics;
        const char *error;
    };
    // The first line has four fields instead of five, and the message must name the file and the
    // line. The second is well formed, but its id 2830 is already that of a layout item.
    const Case cases[] = {
        {"10217\tEdit results\tResultados\t<p>x</p>\n", "topics.tsv:1: expected 5"},
        {"2830\tClash\tChoque\t<p>x</p>\t<p>y</p>\n", "already used by NAACCR items: [2830]"},
    };
    for (const Case &c : cases) {
        write("topics.tsv", c.topics);
        QString error;
        EXPECT_NE(run(&error), 0) << c.topics;
        EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
    }
    // With no topics left, neither of the refusals above can occur, and the run can fail only over
    // the lookup table.
    write("topics.tsv", "");
    write("sites.csv", "value,label,HelpID\nC000,Lip,12345\n");
    QString error;
    QProcess p;
    // A lookup table pointing at an item the layout lacks.
    p.start(PYTHON3, {QString(TAVRIN_SOURCE_DIR) + "/tools/mkhelp.py", dir.filePath("layout.csv"),
                      dir.filePath("pages"), dir.filePath("topics.tsv"), dir.filePath("out"),
                      dir.filePath("sites.csv") + ":420"});
    // Started by hand because run() always ties the table to item 2830, while this case needs 420,
    // which the layout doesn't have.
    p.waitForFinished(60000);
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("not in the layout: [420]"));
}

} // namespace
