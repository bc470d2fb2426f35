#pragma once
// A selection query kept in the export log (SQLTEXT) is run again when the
// log is read. The text comes back from the database, which a restore or an
// outside edit may have changed, so it runs only when SQLite itself finds it
// one read-only SELECT with nothing after it.

#include "Connection.h"

#include <QString>

// Empty when `sql` may run on the connection; otherwise why it may not.
QString StoredSelectionRefusal(const db::Connection &connection, const QString &sql);
