/*
 * Gives each search test its own scratch folder with three open databases, and the helpers to fill
 * and read them. SetUp resets the program state, creates and opens the files, builds the abstract
 * tables from the schema scripts and installs a scripted admin gate; TearDown undoes this in
 * reverse. The tests share the global connections with the code they exercise, so the helpers see
 * the same rows as the windows. The reference tables are not part of SetUp and have to be added by
 * the tests that need them.
 */
#include "SearchFixture.h"

#include "MlStringModule.h"
#include "ProgramState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

// Counts the request and grants it or not as the test has set `open`, without showing a window.
void ScriptedGate::ShowAdminWindow()
{
    ++shown;
    AdminGranted = open;
}

void SearchFixture::SetUp()
{
    ASSERT_TRUE(root.isValid());
    ResetProgramState();
    LanguageID = 1033;
    TextLanguage = 1033;
    // Ends in a slash, unlike the path of the temporary folder.
    DatabasePath = root.path() + QLatin1Char('/');
    RegistryDbFile = QDir(root.path()).filePath(QStringLiteral("Tavrin.mdb"));
    CatvalsDbFile = QDir(root.path()).filePath(QStringLiteral("Catvals.mdb"));
    ControlDbFile = QDir(root.path()).filePath(QStringLiteral("Control.mdb"));
    db::createDatabase(RegistryDbFile);
    db::createDatabase(CatvalsDbFile);
    db::createDatabase(ControlDbFile);
    RegistryConnection = db::Connection::create();
    RegistryConnection.Open(RegistryDbFile);
    CatvalsConnection = db::Connection::create();
    CatvalsConnection.Open(CatvalsDbFile);
    ControlConnection = db::Connection::create();
    ControlConnection.Open(ControlDbFile);
    for (const char *table : {"Abstracts", "Abstracts_2", "Abstracts_3"})
        runSchema(RegistryConnection, QStringLiteral("tavrin-") + QLatin1String(table));
    PIDLabel = QStringLiteral("SSN");
    PIDColumn = QStringLiteral("SOCSEC");
    subsystems::install(&gate);
}

void SearchFixture::TearDown()
{
    // The gate belongs to the fixture, so the installed pointer is cleared first; the cast chooses
    // the overload.
    subsystems::install(static_cast<AdminWindows *>(nullptr));
    for (db::Connection *c : {&RegistryConnection, &CatvalsConnection, &ControlConnection})
        if (!c->isNull() && c->isOpen())
            c->Close();
    ResetProgramState();
}

void SearchFixture::runSchema(db::Connection &c, const QString &file)
{
    QFile sql(QStringLiteral(TAVRIN_SOURCE_DIR "/data/master/schema/%1.sql").arg(file));
    ASSERT_TRUE(sql.open(QIODevice::ReadOnly)) << file.toStdString();
    QString body;
    // Comment lines are dropped before the split, since a semicolon in one would cut a statement
    // in two. For the same reason a script must not have a semicolon inside a text value.
    for (const QString &line : QString::fromUtf8(sql.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            body += line + QLatin1Char('\n');
    for (const QString &statement : body.split(QLatin1Char(';')))
        if (!statement.trimmed().isEmpty())
            c.Execute(statement);
}

void SearchFixture::addAbstract(qint64 id, const QMap<QString, QVariant> &columns)
{
    QStringList names{QStringLiteral("AbsRefID")};
    QStringList marks{QStringLiteral("?")};
    QVariantList values{id};
    // Names, marks and values grow together, so the nth mark always belongs to the nth column.
    for (auto c = columns.begin(); c != columns.end(); ++c) {
        names << c.key();
        marks << QStringLiteral("?");
        values << c.value();
    }
    RegistryConnection.Execute(QStringLiteral("INSERT INTO Abstracts (%1) VALUES (%2)")
                                   .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                               values);
    // The abstract gets a row with the same id in each of the other two tables, so its three parts
    // can be joined.
    RegistryConnection.Execute(QStringLiteral("INSERT INTO Abstracts_2 (AbsRefID) VALUES (?)"), {id});
    RegistryConnection.Execute(QStringLiteral("INSERT INTO Abstracts_3 (AbsRefID) VALUES (?)"), {id});
}

QList<qint64> SearchFixture::ids(const QString &table)
{
    QList<qint64> found;
    QSqlQuery q(RegistryConnection.database());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT AbsRefID FROM \"%1\" ORDER BY AbsRefID").arg(table)));
    while (q.next())
        found << q.value(0).toLongLong();
    return found;
}

QStringList SearchFixture::shownTexts() const
{
    QStringList texts;
    for (const auto &s : messages.shown())
        texts << s.text;
    return texts;
}

void SearchFixture::whileModal(const std::function<void()> &open, const std::function<void(QWidget *)> &act)
{
    bool acted = false;
    std::function<void()> poll;
    // open() does not return while its modal window is up, so the action has to come from a timer
    // that runs in the window's own event loop. The poll repeats every 10 ms until a window is
    // there, acts once and stops. `act` has to get the window closed, or open() never returns.
    poll = [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            acted = true;
            act(modal);
            return;
        }
        QTimer::singleShot(10, poll);
    };
    QTimer::singleShot(0, poll);
    open();
    EXPECT_TRUE(acted) << "no modal window was shown";
}

void SearchFixture::addReferenceTables()
{
    runSchema(CatvalsConnection, QStringLiteral("catvals-RQSV1"));
    runSchema(CatvalsConnection, QStringLiteral("catvals-DOCTORQUERY"));
    runSchema(ControlConnection, QStringLiteral("control-DQSV1"));
    for (const auto &[connection, table] : {std::pair<db::Connection *, QString>{&CatvalsConnection, "RQSV1"},
                                            {&ControlConnection, "DQSV1"}}) {
        QFile csv(QStringLiteral(TAVRIN_SOURCE_DIR "/data/master/rows/%1.csv").arg(table));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The first line holds the headings. Cells are split at plain commas, so the rows must not
        // have quoted ones; trimming removes a CR at the line end.
        for (const QString &line : lines.mid(1)) {
            const QStringList cells = line.trimmed().split(QLatin1Char(','));
            connection->Execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?)").arg(table),
                                {cells[0], cells[1].toInt(), cells[2].toInt(), cells[3], cells[4].toInt()});
        }
    }
}

QString SearchFixture::writeFile(const QString &name, const QList<QByteArray> &records, const QByteArray &ending)
{
    const QString path = QDir(root.path()).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QByteArray &r : records)
        f.write(r + ending);
    return path;
}

QList<QStringList> SearchFixture::rows(db::Connection &c, const QString &sql)
{
    QList<QStringList> found;
    QSqlQuery q(c.database());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        found << cells;
    }
    return found;
}
