// Rows a record set reads of a table (packed into one value inside SQLite
// where the layout allows) must come out exactly as Qt's driver gives
// them column by column: Null apart from '', whole numbers apart from
// text, every REAL to the last bit, any character.
#include "DbFixture.h"
#include "KeyedRows.h"
#include "PackedRows.h"
#include "Recordset.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cstring>

using namespace db;

namespace {

// A value with everything that tells two values apart.
QString describe(const QVariant &v)
{
    QString out = QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "invalid");
    out += v.isNull() ? " null" : " set";
    if (v.isNull())
        return out;
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        quint64 bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        return out + " bits " + QString::number(bits, 16);
    }
    const QString s = v.toString();
    return out + (s.isNull() ? " nulltext " : " text ") + QString::number(s.size()) + ":" + s;
}

// One value of each case in every column: each kind of declared type, so
// every affinity SQLite has is met.
const char *const kColumns = "(Id INTEGER PRIMARY KEY, Txt VARCHAR(40), Whole INTEGER, Real DOUBLE, Num NUMERIC, "
                             "Memo MEMO, Bare)";
const QList<QPair<const char *, const char *>> kCases = {
    {"Null", "NULL"},
    {"empty text", "''"},
    {"plain text", "'Smith'"},
    {"quotes and backslashes", "'it''s \"quoted\" \\ back\\\\slash /'"},
    {"control characters", "char(1)||char(8)||char(9)||char(10)||char(12)||char(13)||char(31)||char(127)"},
    {"a Nul inside text", "'ab'||char(0)||'cd'"},
    {"non-Latin text", "'Ñandú — 中文 — 😀'"},
    {"text that reads as a number", "'007'"},
    {"text that reads as a REAL", "'1.50'"},
    {"whole numbers at the ends", "9223372036854775807"},
    {"whole numbers at the ends", "-9223372036854775808"},
    {"zero", "0"},
    {"a REAL without a short form", "0.1 + 0.2"},
    {"a REAL with a whole value", "2.0"},
    {"a tiny REAL", "4.9e-324"},
    {"infinity", "1e308 * 10"},
    {"minus infinity", "-1e308 * 10"},
    {"text that looks like JSON", "'[[\"x\"],null]'"},
    {"text that is not valid UTF-8", "CAST(x'61ff62c3' AS TEXT)"},
};

class PackedRowsTest : public DbFixture
{
protected:
    // Every column of every row as Qt's driver reads it, by rowid.
    QMap<qint64, QStringList> byDriver(const QString &table)
    {
        QMap<qint64, QStringList> out;
        QSqlQuery q(conn.database());
        EXPECT_TRUE(q.exec("SELECT rowid, * FROM " + table));
        while (q.next()) {
            QStringList row;
            for (int c = 1; c < q.record().count(); ++c)
                row << describe(q.value(c));
            out.insert(q.value(0).toLongLong(), row);
        }
        return out;
    }
    QStringList current(const Recordset &rs)
    {
        QStringList row;
        for (int c = 0; c < rs.FieldCount(); ++c)
            row << describe(rs.Fields(c).Value());
        return row;
    }
    // The rows of `table` walked through a record set, keyed by Id.
    QMap<qint64, QStringList> walk(Recordset rs)
    {
        QMap<qint64, QStringList> out;
        for (; !rs.EOF_(); rs.MoveNext())
            out.insert(rs.value("Id").toLongLong(), current(rs));
        return out;
    }
    // Each row opened on its own from one read of the range of all keys.
    QMap<qint64, QStringList> fromRange(const QString &table, const QList<qint64> &keys)
    {
        const auto range = Recordset::readKeyRange(conn, table, "Id", keys.first(), keys.last());
        QMap<qint64, QStringList> out;
        for (qint64 id : keys) {
            Recordset rs;
            rs.OpenFromRange({table, "Id = ?", {id}, QString(), QString()}, *range, id, conn);
            if (!rs.EOF_())
                out.insert(id, current(rs));
        }
        return out;
    }
    void fill(const QString &table, bool withBlob)
    {
        exec("CREATE TABLE " + table + " " + kColumns);
        for (const auto &c : kCases) {
            const QString v = QString::fromUtf8(c.second);
            exec(QString("INSERT INTO %1 (Txt, Whole, Real, Num, Memo, Bare) VALUES (%2, %2, %2, %2, %2, %2)").arg(table, v));
        }
        if (withBlob)
            exec("INSERT INTO " + table + " (Txt, Bare) VALUES (x'00ff41', x'')");
    }
    void expectSameAsDriver(const QString &table)
    {
        const auto expected = byDriver(table);
        ASSERT_EQ(expected.size(), kCases.size() + (table == "WithBlob" ? 1 : 0));
        const QList<QMap<qint64, QStringList>> seen = {
            walk([&] { Recordset rs; rs.Open(table, conn, adOpenDynamic, adLockOptimistic, adCmdTable); return rs; }()),
            walk([&] { Recordset rs; rs.OpenRows({table, "Id > ?", {0}, "Id", QString()}, conn); return rs; }()),
            walk([&] { Recordset rs; rs.OpenKeyBlocks({table, QString(), {}, QString(), QString()}, "Id", 4, conn); return rs; }()),
            fromRange(table, expected.keys()),
        };
        for (int way = 0; way < seen.size(); ++way)
            for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                const int caseNo = int(it.key()) - 1;
                const QString name = caseNo < kCases.size() ? kCases[caseNo].first : "a BLOB";
                EXPECT_EQ(seen[way].value(it.key()), it.value()) << "read " << way << ", " << name.toStdString();
            }
    }
};

} // namespace

TEST_F(PackedRowsTest, EveryKindOfValueReadsAsTheDriverGivesIt)
{
    fill("Plain", false);
    expectSameAsDriver("Plain");
    // A BLOB cannot be packed: its table is read column by column, the same.
    fill("WithBlob", true);
    expectSameAsDriver("WithBlob");
}

TEST_F(PackedRowsTest, ARowWrittenOrReadAgainComesBackExactly)
{
    fill("Plain", false);
    const auto expected = byDriver("Plain");
    Recordset rs;
    rs.OpenRows({"Plain", QString(), {}, "Id", QString()}, conn, adOpenDynamic, adLockOptimistic);
    for (; !rs.EOF_(); rs.MoveNext()) {
        // The written row is read back; the other columns keep their kinds.
        rs.setValue("Memo", "changed");
        rs.Update();
        QStringList row = expected.value(rs.value("Id").toLongLong());
        row[5] = describe(QVariant(QString("changed")));
        EXPECT_EQ(current(rs), row);
        rs.Resync();
        EXPECT_EQ(current(rs), row);
    }
}

TEST_F(PackedRowsTest, AWideTableAndALayoutChangeReadExactly)
{
    // More columns than one SQLite function takes arguments.
    QStringList cols{"Id INTEGER PRIMARY KEY"};
    for (int c = 1; c <= 300; ++c)
        cols << QString("C%1 %2").arg(c).arg(c % 3 == 0 ? "INTEGER" : c % 3 == 1 ? "VARCHAR(5)" : "");
    exec("CREATE TABLE Wide (" + cols.join(", ") + ")");
    for (int r = 0; r < 5; ++r) {
        QStringList values;
        for (int c = 1; c <= 300; ++c)
            values << (c % 7 == r ? "NULL" : c % 2 ? QString("'%1-%2'").arg(r).arg(c) : QString::number(r * 1000 + c));
        exec("INSERT INTO Wide VALUES (NULL, " + values.join(", ") + ")");
    }
    auto byWalk = [&] {
        Recordset rs;
        rs.OpenKeyBlocks({"Wide", QString(), {}, QString(), QString()}, "Id", 2, conn);
        return walk(rs);
    };
    EXPECT_EQ(byWalk(), byDriver("Wide"));
    // Rows read after the table gained a column show it, with its default.
    const auto before = byWalk();
    exec("ALTER TABLE Wide ADD COLUMN Later REAL DEFAULT 0.5");
    exec("UPDATE Wide SET Later = 1e-7 WHERE Id = 2");
    const auto after = byWalk();
    EXPECT_EQ(after, byDriver("Wide"));
    ASSERT_EQ(after.value(1).size(), 302);
    EXPECT_EQ(after.value(1).mid(0, 301), before.value(1));
}

// Where a packed row's values stand: a text of ASCII characters without
// escapes is exactly the characters the decoder makes its value of, a
// Null is a Null; anything else is left to the decoder.
TEST_F(PackedRowsTest, TheSpansOfAPackedRowAreItsValues)
{
    fill("Plain", false);
    const auto range = Recordset::readKeyRange(conn, "Plain", "Id", 1, kCases.size());
    const int columns = db::shapeOf(*range)->count();
    int texts = 0;
    for (qint64 id = 1; id <= kCases.size(); ++id) {
        const QByteArray *packed = db::packedRowIn(*range, id);
        ASSERT_NE(packed, nullptr) << id;
        QVector<QVariant> values;
        std::vector<db::PackedSpan> spans;
        // Bytes SQLite would turn into other characters are left to the driver.
        if (QByteArray(kCases[id - 1].first) == "text that is not valid UTF-8") {
            EXPECT_FALSE(db::unpackRow(*packed, columns, values));
            continue;
        }
        ASSERT_TRUE(db::unpackRow(*packed, columns, values)) << kCases[id - 1].first;
        ASSERT_TRUE(db::scanRow(*packed, columns, spans)) << packed->toStdString();
        for (int c = 0; c < columns; ++c) {
            const std::string where = std::string(kCases[id - 1].first) + ", column " + std::to_string(c);
            if (spans[c].kind == db::PackedSpan::Null) {
                EXPECT_TRUE(values[c].isNull()) << where;
            }
            if (spans[c].kind == db::PackedSpan::Text) {
                ++texts;
                EXPECT_EQ(values[c].typeId(), QMetaType::QString) << where;
                EXPECT_EQ(QString::fromUtf8(packed->mid(spans[c].from, spans[c].length)), values[c].toString()) << where;
            }
        }
        for (const QByteArray &bad : {packed->chopped(1), *packed + ",", packed->left(packed->size() / 2)})
            EXPECT_FALSE(db::scanRow(bad, columns, spans)) << bad.toStdString();
    }
    EXPECT_GT(texts, kCases.size());
    fill("WithBlob", true); // not packed: no row's text is held
    const auto unpacked = Recordset::readKeyRange(conn, "WithBlob", "Id", 1, kCases.size() + 1);
    EXPECT_EQ(db::packedRowIn(*unpacked, 1), nullptr);
}

// A row read by key for comparing (KeyedRows.h): every value comes out as
// the driver gives it, a text is held only by a column that holds that
// very text (not a Null, a number or another case), a row that cannot be
// read packed or holds text that is not UTF-8 says so, and a write changes
// exactly the columns given.
TEST_F(PackedRowsTest, ARowReadByKeyGivesItsValuesAndComparesTextsAsUpdateDoes)
{
    fill("Plain", false);
    const auto expected = byDriver("Plain");
    const KeyedTable table(conn, "plain", "id");
    PackedRow row;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const std::string name = kCases[int(it.key()) - 1].first;
        if (name == "text that is not valid UTF-8") { // left to the ordinary way, which reads it as SQLite translates it
            EXPECT_EQ(table.read(conn, it.key(), row), KeyedTable::Unreadable);
            continue;
        }
        ASSERT_EQ(table.read(conn, it.key(), row), KeyedTable::Found) << name;
        EXPECT_EQ(row.rowid, it.key());
        for (int c = 0; c < it.value().size(); ++c) {
            QVariant v;
            ASSERT_TRUE(row.value(c, v)) << name << ", column " << c;
            EXPECT_EQ(describe(v), it.value()[c]) << name << ", column " << c;
            const bool text = v.typeId() == QMetaType::QString && !v.isNull();
            const QString s = v.toString();
            EXPECT_EQ(row.holdsText(c, s), std::optional<bool>(text)) << name << ", column " << c;
            EXPECT_EQ(row.holdsText(c, s + "x"), std::optional<bool>(false)) << name << ", column " << c;
            if (text && s.toUpper() != s) {
                EXPECT_EQ(row.holdsText(c, s.toUpper()), std::optional<bool>(false)) << name << ", column " << c;
            }
        }
    }
    EXPECT_EQ(table.read(conn, 999, row), KeyedTable::Missing);
    EXPECT_TRUE(table.isCurrent(conn));

    fill("WithBlob", true); // a change of the schema: layouts are read again
    EXPECT_FALSE(table.isCurrent(conn));
    const KeyedTable withBlob(conn, "WithBlob", "Id");
    EXPECT_EQ(withBlob.read(conn, kCases.size() + 1, row), KeyedTable::Unreadable);
    EXPECT_EQ(withBlob.read(conn, 3, row), KeyedTable::Found);

    const QStringList before = byDriver("Plain").value(3);
    table.update(conn, 3, {1, 6}, {"new", 5});
    const QStringList after = byDriver("Plain").value(3);
    for (int c = 0; c < before.size(); ++c) {
        if (c == 1 || c == 6)
            EXPECT_NE(after[c], before[c]) << c;
        else
            EXPECT_EQ(after[c], before[c]) << c;
    }
    EXPECT_EQ(after[1], describe(QString("new")));
    EXPECT_THROW(table.update(conn, 999, {1}, {"x"}), DbError);
}
