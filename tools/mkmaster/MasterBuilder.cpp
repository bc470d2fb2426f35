/*
 * Builds a SQLite database from a directory of SQL scripts and CSV files. build() works on a
 * temporary file beside the target, runs the scripts in "schema" and then fills the tables from
 * "rows", all in one transaction, and replaces the target once that is committed. The schema has
 * to come first because each CSV file is inserted into a table that must already exist. Errors
 * travel as exceptions that name the file concerned.
 */
#include "MasterBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

namespace {

// Returns the exception instead of throwing it, so the throw stays visible at the place of the
// error.
std::runtime_error fail(const QString &where, const QString &what)
{
    return std::runtime_error((where + ": " + what).toStdString());
}

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw fail(path, "cannot be read: " + f.errorString());
    return QString::fromUtf8(f.readAll());
}

// Quotes an SQL identifier, doubling quotes inside it: a"b becomes "a""b". Table and column names
// cannot be bound as parameters, so they pass through here.
QString quoteName(const QString &name)
{
    QString n = name;
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

} // namespace

namespace MasterBuilder {

// Cuts a script at semicolons outside quotes and brackets, because a query object runs one
// statement at a time. Pieces are trimmed and empty ones dropped.
QStringList splitSql(const QString &script)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (int i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (!quote.isNull()) {
            cur += c;
            // A doubled quote inside a string closes it here and reopens it with the next
            // character, so 'it''s; ok' stays in one piece.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
            while (i < script.size() && script[i] != '\n')
                ++i;
            // The loop above stops on the line break, which the for loop then skips; this one
            // replaces it so that the words on either side of the comment stay apart.
            cur += '\n';
            continue;
        }
        if (c == '\'' || c == '"' || c == '[') {
            quote = (c == '[') ? QChar(']') : c;
            cur += c;
            continue;
        }
        if (c == ';') {
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

// Parses CSV with quoted cells that may hold commas, line breaks and doubled quotes. An empty cell
// without quotes becomes a null string and "" an empty one; loadRows turns that difference into
// NULL and empty text.
QList<QStringList> parseCsv(const QString &text, const QString &fileName)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false, wasQuoted = false, inQuotes = false;
    int line = 1;
    auto endCell = [&] {
        row << ((cell.isEmpty() && !wasQuoted) ? QString() : (cell.isNull() ? QString("") : cell));
        cell = QString();
        wasQuoted = quoted = false;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                if (c == '\n')
                    ++line;
                cell += c;
            }
            continue;
        }
        // A quote opens a quoted cell only at its start; in ab"c it is an ordinary character.
        if (c == '"' && cell.isEmpty() && !quoted) {
            inQuotes = quoted = wasQuoted = true;
            cell = QString("");
        } else if (c == ',') {
            endCell();
        } else if (c == '\n') {
            endCell();
            rows << row;
            row.clear();
            // Carriage returns outside quotes are dropped below, so files with CR LF and with LF
            // parse alike.
            ++line;
        } else if (c != '\r') {
            if (quoted)
                throw fail(fileName + ":" + QString::number(line), "text after a closing quote");
            cell += c;
        }
    }
    if (inQuotes)
        throw fail(fileName + ":" + QString::number(line), "quote not closed");
    // Adds a last row that has no line break after it. A text ending in a line break has nothing
    // pending here and gets no extra row.
    if (!cell.isEmpty() || wasQuoted || !row.isEmpty()) {
        endCell();
        rows << row;
    }
    return rows;
}

static void runSchema(QSqlDatabase &db, const QString &dir)
{
    // Files run in name order, so a script may rely on tables created by those sorted before it.
    const QStringList files = QDir(dir).entryList({"*.sql"}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString path = QDir(dir).filePath(name);
        for (const QString &stmt : splitSql(readText(path))) {
            QSqlQuery q(db);
            if (!q.exec(stmt))
                throw fail(path, q.lastError().text() + " in: " + stmt.left(200));
        }
    }
}

static void loadRows(QSqlDatabase &db, const QString &dir)
{
    const QStringList files = QDir(dir).entryList({"*.csv"}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString path = QDir(dir).filePath(name);
        // The file name without .csv is the table name, and the first row names the columns, so
        // columns left out of the file take their defaults.
        const QString table = QFileInfo(name).completeBaseName();
        const QList<QStringList> rows = parseCsv(readText(path), path);
        if (rows.isEmpty())
            continue;
        const QStringList header = rows.first();
        QStringList cols, marks;
        for (const QString &h : header) {
            cols << quoteName(h.trimmed());
            marks << "?";
        }
        QSqlQuery q(db);
        if (!q.prepare("INSERT INTO " + quoteName(table) + " (" + cols.join(',') + ") VALUES ("
                       + marks.join(',') + ")"))
            throw fail(path, q.lastError().text());
        for (int r = 1; r < rows.size(); ++r) {
            const QStringList &row = rows[r];
            // A blank line parses as a single null cell. In a table of one column it is therefore
            // skipped too, not inserted as NULL.
            if (row.size() == 1 && row[0].isNull())
                continue; // blank line
            if (row.size() != header.size())
                throw fail(path + ":" + QString::number(r + 1),
                           QString("%1 cells where the header has %2").arg(row.size()).arg(header.size()));
            // Every value is bound as text, and SQLite converts it by the affinity of the column:
            // "12" is stored as a number in an INTEGER column.
            for (int c = 0; c < row.size(); ++c)
                q.bindValue(c, row[c].isNull() ? QVariant() : QVariant(row[c]));
            if (!q.exec())
                throw fail(path + ":" + QString::number(r + 1), q.lastError().text());
        }
    }
}

void build(const QString &masterDir, const QString &outputFile)
{
    QDir().mkpath(QFileInfo(outputFile).absolutePath());
    const QString temp = outputFile + ".building";
    // A file left by an interrupted run would still hold its tables and make the schema fail.
    QFile::remove(temp);
    // A fresh name keeps this connection from replacing another one registered in the program.
    const QString conn = "mkmaster-" + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", conn);
        db.setDatabaseName(temp);
        if (!db.open())
            throw fail(temp, db.lastError().text());
        try {
            // Rollback-journal mode: the program copies the file alone, and
            // no write-ahead file ever belongs to it.
            QSqlQuery(db).exec("PRAGMA journal_mode=DELETE");
            // One transaction makes the load all or nothing and spares a disk sync for each row.
            // The journal mode is set before it because SQLite does not change that mode inside a
            // transaction.
            db.transaction();
            runSchema(db, QDir(masterDir).filePath("schema"));
            loadRows(db, QDir(masterDir).filePath("rows"));
            if (!db.commit())
                throw fail(temp, db.lastError().text());
        } catch (...) {
            // The connection is closed first, since Windows does not delete an open file.
            db.close();
            QFile::remove(temp);
            throw;
        }
        db.close();
    }
    // Qt wants no QSqlDatabase object left when a connection is removed; the block above ends the
    // life of db before this call.
    QSqlDatabase::removeDatabase(conn);
    // QFile::rename does not overwrite, so the old file has to go first. By now the new one is
    // complete and closed.
    QFile::remove(outputFile);
    if (!QFile::rename(temp, outputFile))
        throw fail(outputFile, "cannot be replaced");
}

} // namespace MasterBuilder
