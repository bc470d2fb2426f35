#pragma once
#include <QString>
#include <QStringList>

// Builds a master database from its text form:
//   <dir>/schema/*.sql   statements run in file-name order;
//   <dir>/rows/<Table>.csv   seed rows, the header naming the columns.
// In a CSV cell, an empty unquoted value is Null and "" is the empty text.
// The database is written beside the target and renamed into place only
// when complete. Throws std::runtime_error naming the file and line at fault.
namespace MasterBuilder {
void build(const QString &masterDir, const QString &outputFile);
// Parses one CSV text into rows; Null cells are null QStrings.
QList<QStringList> parseCsv(const QString &text, const QString &fileName);
// Splits an SQL script into statements at semicolons outside quotes and comments.
QStringList splitSql(const QString &script);
}
