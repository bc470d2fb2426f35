// tblControl of the master lists every table that the master supplies to the
// three databases, so that creation forgets none: each table created by a
// data/master/schema/<db>-*.sql file (db tavrin, catvals or control; common
// for all three) needs a COPY row for its database, and every COPY row names
// such a table.
#include "MasterBuilder.h"

#include "Connection.h"
#include "Recordset.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QStringList databases = {"TAVRIN", "CATVALS", "CONTROL"};

// "DATABASE.TABLE" in upper case, for every table a schema file gives a database.
QSet<QString> tablesFromSchemaFiles()
{
    static const QRegularExpression createTable(
        R"re(^\s*CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(?:\[([^\]]+)\]|"((?:[^"]|"")+)"|`([^`]+)`|([\w$]+)))re",
        QRegularExpression::CaseInsensitiveOption);
    const QDir schema(QString(TAVRIN_SOURCE_DIR) + "/data/master/schema");
    QSet<QString> out;
    for (const QString &name : schema.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
        const QString prefix = name.section('-', 0, 0).toUpper();
        QStringList owners;
        if (prefix == "COMMON")
            owners = databases;
        else if (databases.contains(prefix))
            owners = {prefix};
        else
            continue;
        QFile f(schema.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "cannot read " << name.toStdString();
        for (const QString &statement : MasterBuilder::splitSql(QString::fromUtf8(f.readAll()))) {
            const auto m = createTable.match(statement);
            if (!m.hasMatch())
                continue;
            QString table;
            for (int i = 1; i <= 4 && table.isEmpty(); ++i)
                table = m.captured(i);
            table.replace("\"\"", "\"");
            for (const QString &db : owners)
                out.insert(db + "." + table.toUpper());
        }
    }
    return out;
}

} // namespace

TEST(TblControlTest, EveryTableOfTheThreeDatabasesHasItsCopyRowAndNoMore)
{
    const QSet<QString> fromSchema = tablesFromSchemaFiles();
    ASSERT_FALSE(fromSchema.isEmpty());

    // A copy: opening a file through the record-set layer puts it in WAL
    // mode, and the build's master must stay as it ships.
    QTemporaryDir dir;
    const QString copy = dir.filePath("MASTER.MDB");
    ASSERT_TRUE(QFile::copy(QDir(TAVRIN_APP_DIR).filePath("MDBS/MASTER.MDB"), copy));
    db::Connection master = db::Connection::create();
    master.Open(copy);
    db::Recordset rs;
    rs.Open("SELECT database_name, table_name, action, parameter FROM tblControl", master);
    QSet<QString> listed;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString action = rs.value("action").toString();
        const QString key = rs.value("database_name").toString().toUpper() + "." + rs.value("table_name").toString().toUpper();
        if (action == "COPY") {
            EXPECT_TRUE(fromSchema.contains(key)) << key.toStdString() << " is listed but no schema file gives it";
            const QString parameter = rs.value("parameter").toString();
            EXPECT_TRUE(parameter == "Y" || parameter == "N") << key.toStdString() << " has parameter " << parameter.toStdString();
            EXPECT_FALSE(listed.contains(key)) << key.toStdString() << " is listed twice";
            listed.insert(key);
        } else {
            EXPECT_EQ(action, "RENAME") << key.toStdString();
        }
    }
    for (const QString &key : fromSchema)
        EXPECT_TRUE(listed.contains(key)) << key.toStdString()
                                          << " has no COPY row in data/master/rows/tblControl.csv";
    master.Close();
}
