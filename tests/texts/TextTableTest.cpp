/*
 * Checks the program's text table from three sides: the numbers used in the sources, the choice of
 * language, and the reading of table files. The first two tests use the shared table and call
 * InitTextTable before asking it for anything. The last one loads small files of its own into
 * separate MlStringTable objects, so the shared table is not touched.
 */
#include "MlStringModule.h"
#include "MlStringTable.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Puts English back when the test ends, even by a failed ASSERT, because TextLanguage is shared by
// all tests in the program.
struct LanguageGuard {
    ~LanguageGuard() { TextLanguage = MlStringTable::English; }
};

// Each call overwrites the same t.tsv, so a table must be loaded before the next is written. The
// text reaches the disk when f closes on return.
QString writeTable(QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath("t.tsv");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

} // namespace

TEST(TextTable, EveryNumberTheProgramAsksForHasAnEnglishText)
{
    InitTextTable();
    // Finds only calls with a literal number; a number held in a variable or computed is not
    // checked.
    static const QRegularExpression call(R"(TextByNumber\(\s*(\d+)\s*\))");
    QStringList missing;
    int calls = 0;
    for (const char *area : {"app", "objects"}) {
        QDirIterator it(QString(TAVRIN_SOURCE_DIR) + "/" + area, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            auto m = call.globalMatch(QString::fromUtf8(f.readAll()));
            while (m.hasNext()) {
                const int n = m.next().captured(1).toInt();
                ++calls;
                if (!TextTable().HasEnglish(n))
                    missing << QString::number(n) + " in " + it.fileName();
            }
        }
    }
    // Without this the test would pass on finding no calls at all, for instance with a wrong
    // source folder.
    EXPECT_GT(calls, 0);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}

TEST(TextTable, LanguageChoosesTheText)
{
    LanguageGuard guard;
    InitTextTable();
    InitTextTable(); // a second call loads nothing again
    struct Case {
        int language;
        int number;
        QString expected;
    } cases[] = {
        {1033, 0, "English (United States)"},
        {1034, 0, "Spanish (Traditional Sort)"},
        {1033, 1866, "SELECT value, label, HelpID from "},
        {1034, 1866, "SELECT value, Rótulo, HelpID from "},
        {1033, 360, " Ready"},
        {1034, 1801, "##/##/####"},
        {1034, 65, " "}, // no Spanish text: the English one
        {1033, 99999, ""},
    };
    for (const Case &c : cases) {
        TextLanguage = c.language;
        EXPECT_EQ(TextByNumber(c.number), c.expected) << c.number << " in " << c.language;
    }
}

TEST(TextTable, MalformedRowsAreNamedByFileAndLine)
{
    QTemporaryDir dir;
    struct Case {
        QByteArray text;
        const char *fault;
    } cases[] = {
        {"number\tenglish\tspanish\n1\tOne\n", ":2 is malformed"},
        {"number\tenglish\tspanish\n1\tOne\tUno\nx\tTwo\tDos\n", ":3 is malformed"},
        {"number\tenglish\tspanish\n1\tOne\tUno\n1\tAgain\tOtra\n", ":3 repeats number 1"},
    };
    for (const Case &c : cases) {
        MlStringTable table;
        try {
            table.LoadFile(writeTable(dir, c.text));
            // Reached only when LoadFile accepted the faulty table without throwing.
            ADD_FAILURE() << c.fault;
        } catch (const std::runtime_error &e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
    MlStringTable table;
    // The file holds backslash escapes, which loading turns into a tab, a line break and a single
    // backslash. The Spanish column is empty, so asking for 1034 also shows the fall back to
    // English.
    table.LoadFile(writeTable(dir, "number\tenglish\tspanish\n7\tA\\tB\\nC\\\\\t\n"));
    EXPECT_EQ(table.GetString(7, 1034), "A\tB\nC\\");
}
