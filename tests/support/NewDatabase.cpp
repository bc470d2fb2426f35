/*
 * The file is created before the connection opens on its path.
 */
#include "NewDatabase.h"

db::Connection OpenNewDatabase(const QString &path)
{
    db::createDatabase(path);
    db::Connection connection = db::Connection::create();
    connection.Open(path);
    return connection;
}
