#pragma once
// Deleting abstracts from every abstract table (Abstracts, Abstracts_2, ...
// up to AbstractTableCount), all tables in one transaction: a failure on any
// table leaves every table as it was.

#include "Connection.h"

#include <QList>
#include <QStringList>

QStringList AbstractTableNames();
// Throws DbError; nothing is deleted then.
void DeleteAbstractRows(const db::Connection &connection, const QList<qint64> &ids);
void DeleteAllAbstractRows(const db::Connection &connection);
