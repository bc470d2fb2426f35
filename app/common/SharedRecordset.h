#pragma once
// The one program-wide query result (SharedRecordset, ProgramState.h) that
// searches, selections and print queries reuse.

#include "Connection.h"

#include <QString>
#include <QVariantList>

// Closes SharedRecordset when it is open, opens it read-only on the query
// and returns its number of rows, the rows left open on the first one for
// the caller to read. Values a user typed go in `params`, one per "?" of the
// query, never into its text. Any failure (a query the database refuses, a
// closed connection) gives 0 and leaves the record set closed; it is not
// reported, callers show it as finding nothing.
int OpenSharedRecordset(const db::Connection &connection, const QString &sql, const QVariantList &params = {});
